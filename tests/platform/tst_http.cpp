#include "platform/net/Http.h"
#include "tests/support/LocalHttpServer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class HttpTest : public QObject
{
    Q_OBJECT

private slots:
    void getReturnsTheBodyWhateverTheStatus()
    {
        pltest::LocalHttpServer server;
        server.setRoute(QStringLiteral("/notice"), {200, "null"});
        server.setRoute(QStringLiteral("/broken"), {500, "oops"});
        const pl::HttpReply ok = pl::Http::get(server.url(QStringLiteral("/notice?type=releasedetails")));
        QVERIFY(ok.ok);
        QCOMPARE(ok.status, 200L);
        QCOMPARE(ok.body, QByteArray("null"));
        const pl::HttpReply broken = pl::Http::get(server.url(QStringLiteral("/broken")));
        QVERIFY(broken.ok);
        QCOMPARE(broken.status, 500L);
        QCOMPARE(server.requests().first(), QStringLiteral("GET /notice?type=releasedetails"));
    }

    void aCappedReplyLongerThanTheCapFails()
    {
        pltest::LocalHttpServer server;
        server.setRoute(QStringLiteral("/list"), {200, QByteArray(1000, 'x')});
        const QString url = server.url(QStringLiteral("/list"));
        QCOMPARE(pl::Http::get(url, pl::Http::TotalTimeoutMs, 1000).body.size(), 1000);
        const pl::HttpReply over = pl::Http::get(url, pl::Http::TotalTimeoutMs, 999);
        QVERIFY(!over.ok);
        QVERIFY(over.body.isEmpty());
    }

    void aStalledHostGivesUpQuickly()
    {
        pltest::LocalHttpServer server;
        server.setRoute(QStringLiteral("/slow"), {200, {}, "text/plain", true});
        QElapsedTimer clock;
        clock.start();
        const pl::HttpReply reply = pl::Http::get(server.url(QStringLiteral("/slow")), 500);
        QVERIFY(!reply.ok);
        QVERIFY(reply.body.isEmpty());
        // The limit is what ends the wait, not the server.
        QVERIFY(clock.elapsed() < 5000);
    }

    void onlyWebAddressesAreFetched()
    {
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
        QVERIFY(pl::Http::download(server.url(QStringLiteral("/tool")), target));
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("binary-bytes"));

        const QString missing = dir.filePath(QStringLiteral("missing.bin"));
        QVERIFY(!pl::Http::download(server.url(QStringLiteral("/nothing-here")), missing));
        QVERIFY(!pl::Http::download(QStringLiteral("http://127.0.0.1:1/x"), missing));
        QVERIFY(!QFile::exists(missing));
    }
};

QTEST_GUILESS_MAIN(HttpTest)
#include "tst_http.moc"
