// Keys at the desk with the real Qt boxes: a box owns its keys, Enter presses the default or the
// focused button.

#include "app/Windows.h"
#include "catalogue/windows/frmBook.h"
#include "core/company/frmCompanyList.h"
#include "core/company/frmLogin.h"
#include "core/controls/ChildWindow.h"
#include "core/shell/MDIForm1.h"
#include "core/session/ProgramState.h"
#include "platform/data/PasswordHash.h"
#include "platform/widgets/Prompts.h"
#include "platform/widgets/WindowRegistry.h"
#include "tests/support/ProgramSession.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace pagelark;

namespace {

// Answers every real box that opens with one key, and writes down what each box said.
class BoxAnswerer : public QObject
{
public:
    explicit BoxAnswerer(Qt::Key key) : m_key(key)
    {
        connect(&m_timer, &QTimer::timeout, this, &BoxAnswerer::poll);
        m_timer.start(20);
    }

    QStringList texts;
    // Titles of boxes too narrow to show them whole beside the frame's buttons.
    QStringList cutTitles;

private:
    void poll()
    {
        QWidget *box = QApplication::activeModalWidget();
        if (!box || box == m_last)
            return;
        m_last = box;
        QFont titleFont = box->font();
        titleFont.setBold(true);
        if (box->width() < QFontMetrics(titleFont).horizontalAdvance(box->windowTitle()) + 100)
            cutTitles << box->windowTitle();
        if (auto *message = qobject_cast<QMessageBox *>(box))
            texts << message->text();
        else if (auto *input = qobject_cast<QInputDialog *>(box))
            texts << input->labelText();
        // Boxes that pile up are closed without keys, so a fault ends instead of looping.
        if (texts.size() > 4) {
            static_cast<QDialog *>(box)->reject();
            return;
        }
        QWidget *target = box->focusWidget() ? box->focusWidget() : box;
        QTest::keyClick(target, m_key);
    }

    Qt::Key m_key;
    QTimer m_timer;
    QPointer<QWidget> m_last;
};

} // namespace

class DeskKeysTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<pltest::ProgramSession> m_session;

    frmLogin *openLogin()
    {
        auto *login = showWindow<frmLogin>();
        QApplication::setActiveWindow(mainWindow());
        if (!QTest::qWaitForWindowActive(mainWindow()))
            qWarning("main window not active");
        return login;
    }

private slots:
    void init()
    {
        m_session = std::make_unique<pltest::ProgramSession>([] {
            registerProgramWindows();
            pltest::ProgramSession::registerStandIn(frmCompanyList::WindowName);
        });
        m_session->openTemplateCompany();
        program().CompanyDb->insert(QStringLiteral("Users"),
                                    {{QStringLiteral("UserID"), 2},
                                     {QStringLiteral("UserName"), QStringLiteral("ADMIN")},
                                     {QStringLiteral("UserPosition"), QStringLiteral("SUPER USER")},
                                     {QStringLiteral("Password"), pl::PasswordHash::hash(QStringLiteral("secret"))}});
        // The real boxes, as the program shows them.
        pl::Prompts::install(std::make_unique<pl::QtPrompts>());
    }
    void cleanup()
    {
        pl::WindowRegistry::instance().reset();
        pltest::ProgramSession::flushDeletes();
        m_session.reset();
    }

    void aKeyInAMessageBoxBelongsToTheBox_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Esc") << int(Qt::Key_Escape);
        QTest::newRow("Enter") << int(Qt::Key_Return);
    }
    void aKeyInAMessageBoxBelongsToTheBox()
    {
        QFETCH(int, key);
        QPointer<frmLogin> login = openLogin();
        login->txtUserName->setText(QStringLiteral("ADMIN"));
        login->txtPassword->setText(QStringLiteral("wrong"));
        login->cmdLogin->setFocus();
        BoxAnswerer answerer{Qt::Key(key)};
        QTest::keyClick(login->cmdLogin, Qt::Key_Return);
        pltest::ProgramSession::flushDeletes();
        // One box, closed by its own key; the window behind it stays as it was.
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("Invalid Password")});
        QVERIFY(login);
        QVERIFY(login->isVisible());
        QVERIFY(program().CurrentUserName.isEmpty());
    }

    void boxesShowTheirWholeTitle()
    {
        QWidget *window = showWindow<frmBook>();
        BoxAnswerer answerer(Qt::Key_Return);
        pl::showMessage(window, QStringLiteral("Pls Enter State Name"), pl::MessageIcon::Information,
                        QStringLiteral("Don't Create Company"));
        pl::Prompts::instance().input(window, pl::InputRequest{QStringLiteral("No."),
                                                               QStringLiteral("Enter the Accession Number of the Book"),
                                                               {},
                                                               false});
        QCOMPARE(answerer.texts.size(), 2);
        QCOMPARE(answerer.cutTitles, QStringList());
    }

    void escInAnInputBoxLeavesTheWindowOpen()
    {
        QPointer<frmBook> form = showWindow<frmBook>();
        BoxAnswerer answerer(Qt::Key_Escape);
        const QString typed = pl::Prompts::instance().input(
            form, pl::InputRequest{QStringLiteral("Enter Accession No."), {}, QStringLiteral("7"), false});
        pltest::ProgramSession::flushDeletes();
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("Enter Accession No.")});
        QVERIFY(typed.isEmpty());
        QVERIFY(form);
    }

    void enterOnAQuestionPressesItsDefaultButton_data()
    {
        QTest::addColumn<pl::MessageButtons>("buttons");
        QTest::addColumn<pl::MessageAnswer>("answer");
        QTest::newRow("Yes/No") << pl::MessageButtons::YesNo << pl::MessageAnswer::Yes;
        QTest::newRow("Yes/No/Cancel") << pl::MessageButtons::YesNoCancel << pl::MessageAnswer::Yes;
        QTest::newRow("OK/Cancel") << pl::MessageButtons::OkCancel << pl::MessageAnswer::Ok;
        QTest::newRow("Retry/Cancel") << pl::MessageButtons::RetryCancel << pl::MessageAnswer::Retry;
    }
    void enterOnAQuestionPressesItsDefaultButton()
    {
        QFETCH(pl::MessageButtons, buttons);
        QFETCH(pl::MessageAnswer, answer);
        QPointer<frmBook> form = showWindow<frmBook>();
        BoxAnswerer answerer(Qt::Key_Return);
        const auto given = pl::showMessage(form, QStringLiteral("Are You Sure To Delete this Book"),
                                           pl::MessageIcon::Question, QString(), buttons);
        QCOMPARE(answerer.texts.size(), 1);
        QCOMPARE(given, answer);
        QVERIFY(form);
    }

    void enterOnAFocusedButtonPressesIt()
    {
        // The book window's Enter order ends on its main button: Enter there saves.
        frmBook *form = showWindow<frmBook>();
        QApplication::setActiveWindow(mainWindow());
        QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
        form->cmdNew->click();
        form->txtTitle->setFocus();
        form->txtAccessionNo->setFocus();
        form->txtTitle->setText(QStringLiteral("Gitanjali"));
        form->cmdNew->setFocus();
        BoxAnswerer answerer(Qt::Key_Return);
        QTest::keyClick(form->cmdNew, Qt::Key_Return);
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("New Book has been Added")});
        QCOMPARE(program().CompanyDb->scalar(QStringLiteral("SELECT count(*) FROM Book")).toLongLong(), 1LL);
        QCOMPARE(form->cmdNew->text(), QStringLiteral("&New"));
    }
};

QTEST_MAIN(DeskKeysTest)
#include "tst_deskkeys.moc"
