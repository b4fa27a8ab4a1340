/*
 * Checks pl::Http against a local test server whose routes give a fixed status and body, hold a
 * request open without answering, or stream without end. The tests cover what ok, status, tooLarge
 * and body report for whole, oversized, stalled, cancelled and refused transfers. They also check
 * that download leaves a file only after a whole, successful transfer, and that runOffThread
 * delivers its result on the receiver's thread or drops it when the receiver is deleted first.
 * Each test that needs a server starts its own, so no route or open request carries over.
 */
#include "platform/net/Http.h"
#include "tests/support/LocalHttpServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#include <thread>

class HttpTest : public QObject
{
    Q_OBJECT

private slots:
    void getReturnsTheBodyWhateverTheStatus()
    {
        pltest::LocalHttpServer server;
        // The two fields of a route are the status and the body.
        server.setRoute(QStringLiteral("/notice"), {200, "null"});
        server.setRoute(QStringLiteral("/broken"), {500, "oops"});
        const pl::HttpReply ok = pl::Http::get(server.url(QStringLiteral("/notice?type=releasedetails")));
        QVERIFY(ok.ok);
        QCOMPARE(ok.status, 200L);
        QCOMPARE(ok.body, QByteArray("null"));
        const pl::HttpReply broken = pl::Http::get(server.url(QStringLiteral("/broken")));
        // ok means the transfer finished, not that the status was a success, so the 500 reply
        // arrives with ok set and its status kept.
        QVERIFY(broken.ok);
        QCOMPARE(broken.status, 500L);
        // The server records each request as its method and target, query included.
        QCOMPARE(server.requests().first(), QStringLiteral("GET /notice?type=releasedetails"));
    }

    void aCappedReplyLongerThanTheCapFails()
    {
        pltest::LocalHttpServer server;
        server.setRoute(QStringLiteral("/list"), {200, QByteArray(1000, 'x')});
        const QString url = server.url(QStringLiteral("/list"));
        // The cap is inclusive: a 1000-byte body passes a cap of 1000, and the same body under a
        // cap of 999 fails with no partial body.
        QCOMPARE(pl::Http::get(url, pl::Http::TotalTimeoutMs, 1000).body.size(), 1000);
        const pl::HttpReply over = pl::Http::get(url, pl::Http::TotalTimeoutMs, 999);
        QVERIFY(!over.ok);
        QVERIFY(over.body.isEmpty());
    }

    void aStalledHostGivesUpQuickly()
    {
        pltest::LocalHttpServer server;
        // A true last field makes the route hold the request open without answering, and
        // openStalledRequests counts such requests.
        server.setRoute(QStringLiteral("/slow"), {200, {}, "text/plain", true});
        QElapsedTimer clock;
        clock.start();
        const pl::HttpReply reply = pl::Http::get(server.url(QStringLiteral("/slow")), 500);
        QVERIFY(!reply.ok);
        QVERIFY(reply.body.isEmpty());
        // The limit is what ends the wait, not the server.
        QVERIFY(clock.elapsed() < 5000);
    }

    void repliesLongerThanTheCapAreRefused_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("endless");
        QTest::addColumn<bool>("refused");
        QTest::newRow("at the cap") << QByteArray(4096, 'n') << false << false;
        // 4097 bytes with the length given are refused. An endless reply has no length, so the cap
        // must cut it off while reading.
        QTest::newRow("one byte over, length given") << QByteArray(4097, 'n') << false << true;
        QTest::newRow("endless") << QByteArray("more ") << true << true;
    }
    void repliesLongerThanTheCapAreRefused()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, endless);
        QFETCH(bool, refused);
        pltest::LocalHttpServer server;
        pltest::HttpRoute route{200, body};
        route.endless = endless;
        server.setRoute(QStringLiteral("/reply"), route);
        // A time limit far beyond the test: only the cap can end an endless reply.
        constexpr long Patient = 10 * 60 * 1000;
        const pl::HttpReply reply = pl::Http::get(server.url(QStringLiteral("/reply")), Patient, 4096);
        QCOMPARE(reply.ok, !refused);
        QCOMPARE(reply.tooLarge, refused);
        QCOMPARE(reply.body, refused ? QByteArray() : body);

        // download must keep the same cap. On refusal it returns false and leaves no file in the
        // directory, hidden files included, so no partial or temporary file remains.
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("tool.bin"));
        QCOMPARE(pl::Http::download(server.url(QStringLiteral("/reply")), target, 4096, Patient), !refused);
        QCOMPARE(QFile::exists(target), !refused);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 refused ? QStringList() : QStringList{"tool.bin"});
    }

    void aCancelledTransferEnds()
    {
        pltest::LocalHttpServer server;
        server.setRoute(QStringLiteral("/slow"), {200, {}, "text/plain", true});
        // HttpCancel is a shared atomic flag. The test keeps one copy and sets it while the other
        // thread is inside get.
        const pl::HttpCancel cancel = std::make_shared<std::atomic<bool>>(false);
        pl::HttpReply reply;
        std::thread asker([&] {
            reply = pl::Http::get(server.url(QStringLiteral("/slow")), 10 * 60 * 1000, 4096, cancel);
        });
        // Waiting until the server holds the request open makes the cancel hit a transfer in
        // progress rather than one that has not started.
        QTRY_COMPARE(server.openStalledRequests(), 1);
        cancel->store(true);
        asker.join();
        QVERIFY(!reply.ok);
        // Once the cancelled transfer ends, the server sees its held request closed.
        QTRY_COMPARE(server.openStalledRequests(), 0);
    }

    void workOffThreadReportsToItsReceiverOrIsCancelledWithIt()
    {
        pltest::LocalHttpServer server;
        server.setRoute(QStringLiteral("/notice"), {200, "null"});
        server.setRoute(QStringLiteral("/slow"), {200, {}, "text/plain", true});
        const QString notice = server.url(QStringLiteral("/notice"));
        const QString slow = server.url(QStringLiteral("/slow"));

        QObject receiver;
        QByteArray answer;
        bool called = false;
        // The work runs on another thread with a cancel flag, and its result is handed to the
        // callback on the receiver's thread.
        pl::runOffThread<pl::HttpReply>(
            &receiver, [notice](const pl::HttpCancel &cancel) { return pl::Http::get(notice, 60000, 4096, cancel); },
            [&](const pl::HttpReply &reply) {
                called = true;
                answer = reply.body;
                QCOMPARE(QThread::currentThread(), receiver.thread());
            });
        // The callback is not run inside runOffThread itself; QTRY_VERIFY processes events until
        // it arrives.
        QVERIFY(!called);
        QTRY_VERIFY(called);
        QCOMPARE(answer, QByteArray("null"));

        // A receiver gone first is never called, and its transfer is ended.
        bool lateCall = false;
        auto gone = std::make_unique<QObject>();
        pl::runOffThread<pl::HttpReply>(
            gone.get(),
            [slow](const pl::HttpCancel &cancel) { return pl::Http::get(slow, 10 * 60 * 1000, 4096, cancel); },
            [&](const pl::HttpReply &) { lateCall = true; });
        QTRY_COMPARE(server.openStalledRequests(), 1);
        // Deleting the receiver cancels its transfer, which the server sees as the held request
        // closing.
        gone.reset();
        QTRY_COMPARE(server.openStalledRequests(), 0);
        // Waiting for the pool and then processing events delivers any callback still queued, so
        // lateCall would be set if one had been sent.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QVERIFY(!lateCall);
    }

    void onlyWebAddressesAreFetched()
    {
        // A file URL and an empty address both fail, and so does a local port with nothing
        // listening.
        QVERIFY(!pl::Http::get(QStringLiteral("file:///etc/passwd")).ok);
        QVERIFY(!pl::Http::get(QString()).ok);
        QVERIFY(!pl::Http::get(QStringLiteral("http://127.0.0.1:1/")).ok);
    }

    void downloadWritesOnlyAWholeSuccessfulFile()
    {
        pltest::LocalHttpServer server;
        server.setRoute(QStringLiteral("/tool"), {200, "binary-bytes"});
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("tool.bin"));
        QVERIFY(pl::Http::download(server.url(QStringLiteral("/tool")), target, 4096));
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("binary-bytes"));

        const QString missing = dir.filePath(QStringLiteral("missing.bin"));
        // A path with no route and a closed port both make download fail, and no file is created
        // at the target.
        QVERIFY(!pl::Http::download(server.url(QStringLiteral("/nothing-here")), missing, 4096));
        QVERIFY(!pl::Http::download(QStringLiteral("http://127.0.0.1:1/x"), missing, 4096));
        QVERIFY(!QFile::exists(missing));
    }
};

QTEST_GUILESS_MAIN(HttpTest)
#include "tst_http.moc"
