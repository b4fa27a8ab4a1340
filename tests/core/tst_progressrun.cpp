#include "core/windows/controls/ProgressRun.h"
#include "platform/errors/RuntimeError.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QtTest>

using namespace pagelark;

namespace {

// The progress bar the run shows now, if any.
QProgressDialog *shownProgress()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QProgressDialog *>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

} // namespace

class ProgressRunTest : public QObject
{
    Q_OBJECT

private slots:
    void theWorkSaysHowItEnded_data()
    {
        QTest::addColumn<bool>("ranToItsEnd");
        QTest::newRow("ran to its end") << true;
        QTest::newRow("stopped") << false;
    }
    void theWorkSaysHowItEnded()
    {
        QFETCH(bool, ranToItsEnd);
        QWidget window;
        QThread *workThread = nullptr;
        const bool finished = runWithProgress(&window, QStringLiteral("Working ..."), [&](const ProgressReport &) {
            workThread = QThread::currentThread();
            return ranToItsEnd;
        });
        QCOMPARE(finished, ranToItsEnd);
        // Off the window's thread, so the program keeps answering meanwhile.
        QVERIFY(workThread && workThread != QThread::currentThread());
        QVERIFY(!shownProgress());
    }

    // Cancel on the progress bar makes the report say stop; the work stops and the run says so.
    void cancelStopsTheWork()
    {
        QWidget window;
        QStringList labels;
        QTimer cancel;
        cancel.setInterval(20);
        connect(&cancel, &QTimer::timeout, [&labels] {
            if (QProgressDialog *progress = shownProgress(); progress && !progress->wasCanceled()) {
                labels << progress->labelText();
                progress->findChild<QPushButton *>()->click();
                labels << progress->labelText();
            }
        });
        cancel.start();
        const bool finished = runWithProgress(&window, QStringLiteral("Counting ..."),
                                              [](const ProgressReport &report) {
                                                  QElapsedTimer waited;
                                                  waited.start();
                                                  // Ends on its own after ten seconds: a run that never hears of the Cancel returns true.
                                                  for (int share = 0; waited.elapsed() < 10000;
                                                       share = (share + 1) % 100) {
                                                      if (!report(share))
                                                          return false;
                                                      QThread::msleep(5);
                                                  }
                                                  return true;
                                              });
        QVERIFY(!finished);
        QCOMPARE(labels, (QStringList{"Counting ...", "Cancelling ..."}));
        QVERIFY(!shownProgress());
    }

    // A run-time error of the work comes back on the window's thread as it was raised.
    void anErrorOfTheWorkIsRaisedAgain()
    {
        QWidget window;
        try {
            runWithProgress(&window, QStringLiteral("Working ..."), [](const ProgressReport &report) -> bool {
                report(50);
                throw pl::RuntimeError(pl::ErrorNumber::FileNotFound, QStringLiteral("File not found"));
            });
            QFAIL("no error raised");
        } catch (const pl::RuntimeError &error) {
            QCOMPARE(error.number(), long(pl::ErrorNumber::FileNotFound));
            QCOMPARE(error.description(), QStringLiteral("File not found"));
        }
        QVERIFY(!shownProgress());
    }
};

QTEST_MAIN(ProgressRunTest)
#include "tst_progressrun.moc"
