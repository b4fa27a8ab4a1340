// Modules loaded at their first use: found in the program folder the build made, refused with a run-time error
// when missing or of another kind, and loaded once for the process whichever thread asks first.

#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/RuntimeError.h"
#include "platform/libraries/LoadedModule.h"
#include "platform/sheets/ZipModule.h"

#include <QThread>
#include <QtTest>

#include <memory>

using pl::sheets::ZipModule;

class ModulesTest : public QObject
{
    Q_OBJECT

private slots:
    void aModuleThatCannotServeIsAnError_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("iid");
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing") << "libpagelark_no_such_module.so" << PAGELARK_ZIP_MODULE_IID
                                 << "The module libpagelark_no_such_module.so is missing (looked in ";
        QTest::newRow("a library but no module")
            << "libCRUFLKestrel.so" << PAGELARK_ZIP_MODULE_IID << "/libCRUFLKestrel.so cannot be loaded: ";
        QTest::newRow("a module of another interface")
            << ZIP_MODULE_FILE << "org.pagelark.NoSuchInterface/1"
            << "cannot be loaded: it is a " PAGELARK_ZIP_MODULE_IID " module, not a org.pagelark.NoSuchInterface/1 one";
    }
    void aModuleThatCannotServeIsAnError()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, iid);
        QFETCH(QString, expected);
        try {
            pl::loadModule(fileName, iid.toLatin1().constData());
            QFAIL("the module must be refused");
        } catch (const pl::RuntimeError &error) {
            QCOMPARE(error.number(), long(pl::ErrorNumber::FileNotFound));
            QVERIFY2(error.description().contains(expected), qPrintable(error.description()));
        }
    }

    void aFailedLoadIsNotKeptAndTheModuleIsLoadedOnce()
    {
        QVERIFY_THROWS_EXCEPTION(pl::RuntimeError,
                                 pl::loadedModule<ZipModule>(QStringLiteral("libpagelark_no_such_module.so")));

        // The first use may come from a worker thread; the module then belongs with the application all the same.
        ZipModule *fromWorker = nullptr;
        const std::unique_ptr<QThread> worker(QThread::create([&fromWorker] { fromWorker = &ZipModule::loaded(); }));
        worker->start();
        QVERIFY(worker->wait(30000));
        QVERIFY(fromWorker);
        QCOMPARE(&ZipModule::loaded(), fromWorker);
        QObject *root = pl::loadModule(QStringLiteral(ZIP_MODULE_FILE), PAGELARK_ZIP_MODULE_IID);
        QCOMPARE(qobject_cast<ZipModule *>(root), fromWorker);
        QCOMPARE(root->thread(), thread());
    }
};

QTEST_GUILESS_MAIN(ModulesTest)
#include "tst_modules.moc"
