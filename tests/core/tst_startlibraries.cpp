// What the start loads before its first window is painted. A process of its own: a data file opened earlier in
// the same process would have loaded the data engine already.
#include "app/Windows.h"
#include "core/rules/session/ProgramState.h"
#include "core/windows/shell/KeptSplashPicture.h"
#include "core/windows/shell/Startup.h"
#include "core/windows/shell/frmSplash.h"
#include "platform/widgets/WindowRegistry.h"
#include "tests/support/LoadedLibraries.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestProgramFolder.h"

#include <QtTest>

using namespace pagelark;

class StartLibrariesTest : public QObject
{
    Q_OBJECT

private slots:
    // With the splash picture kept from an earlier start, the splash is on screen before SQLCipher and OpenSSL,
    // the largest libraries the program needs, are loaded; they come with Package.mdb right after.
    void theSplashShowsBeforeTheDataEngineIsLoaded()
    {
        const QStringList engine{QStringLiteral("libsqlcipher.so"), QStringLiteral("libcrypto.so")};
        for (const QString &library : engine)
            QVERIFY2(!pltest::isLoaded(library), qPrintable(library));
        pltest::TestProgramFolder home;
        auto *prompts = pltest::ScriptedPrompts::install();
        resetProgramState();
        pl::WindowRegistry::instance().reset();
        registerProgramWindows();
        QImage kept(40, 30, QImage::Format_RGB32);
        kept.fill(Qt::darkGreen);
        KeptSplashPicture::inProgramFolder().keep(kept, "the bytes of a picture of an earlier start");

        struct FirstPaint : QObject
        {
            std::optional<QStringList> loaded;
            bool eventFilter(QObject *watched, QEvent *event) override
            {
                if (event->type() == QEvent::Paint && !loaded && qobject_cast<frmSplash *>(watched))
                    loaded = pltest::loadedLibraries();
                return false;
            }
        } firstPaint;
        qApp->installEventFilter(&firstPaint);
        startOpeningSplashDataFile();
        const bool started = Main();
        qApp->removeEventFilter(&firstPaint);

        QVERIFY(started);
        QVERIFY(prompts->shown.empty());
        QVERIFY(firstPaint.loaded);
        const QString atFirstPaint = firstPaint.loaded->join(QLatin1Char(' '));
        QVERIFY2(atFirstPaint.contains(QLatin1String("libQt6Widgets.so")), qPrintable(atFirstPaint));
        for (const QString &library : engine) {
            QVERIFY2(!atFirstPaint.contains(library), qPrintable(library));
            QVERIFY2(pltest::isLoaded(library), qPrintable(library));
        }
        QVERIFY(program().PackageDb && program().RegistryDb && program().LabelDb);
    }
};

QTEST_MAIN(StartLibrariesTest)
#include "tst_startlibraries.moc"
