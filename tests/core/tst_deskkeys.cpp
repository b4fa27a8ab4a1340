// Keys at the desk with the real Qt boxes: a box owns its keys, Enter presses the default or the
// focused button.

#include "app/Windows.h"
#include "catalogue/windows/frmBook.h"
#include "core/rules/session/ProgramState.h"
#include "core/windows/company/frmCompanyList.h"
#include "core/windows/company/frmLogin.h"
#include "core/windows/controls/ChildWindow.h"
#include "core/windows/shell/MDIForm1.h"
#include "platform/crypto/PasswordHash.h"
#include "platform/widgets/Prompts.h"
#include "platform/widgets/WindowRegistry.h"
#include "tests/support/ProgramSession.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QInputDialog>
#include <QLabel>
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
    // What a message box's label reads, as a screen reader gets it.
    QStringList readTexts;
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
        if (auto *message = qobject_cast<QMessageBox *>(box)) {
            texts << message->text();
            if (auto *label = message->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
                readTexts << QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
        } else if (auto *input = qobject_cast<QInputDialog *>(box))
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

    // The book window in "&Save" mode with an empty accession field that has the focus, and one
    // book stored with the accession number 100.
    frmBook *newBookWithOneStored()
    {
        program().CompanyDb->insert(QStringLiteral("Book"), {{QStringLiteral("BookID"), 1},
                                                             {QStringLiteral("AccessionNo"), QStringLiteral("100")},
                                                             {QStringLiteral("title"), QStringLiteral("Stored")}});
        frmBook *form = showWindow<frmBook>();
        QApplication::setActiveWindow(mainWindow());
        if (!QTest::qWaitForWindowActive(mainWindow()))
            qWarning("main window not active");
        form->cmdNew->click();
        QApplication::processEvents();
        return form;
    }

    // What the window manager does once a box has closed, after the handler that showed it has ended:
    // the main window is active again and its focused control gets the focus back.
    static void windowBackFromTheBox()
    {
        mainWindow()->activateWindow();
        if (!QTest::qWaitForWindowActive(mainWindow()))
            qWarning("main window not active");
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

    // A stored title quoted in a message reads as stored, even one that looks like markup.
    void aMessageShowsItsTextAsItStands()
    {
        QWidget *window = showWindow<frmBook>();
        BoxAnswerer answerer(Qt::Key_Return);
        const QString text = QStringLiteral("Title: <b>Physics</b> <i>Part 1</i>\rAcc. No. 5");
        pl::showMessage(window, text, pl::MessageIcon::Information);
        QCOMPARE(answerer.readTexts, QStringList{text});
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

    // The save command sends the user back to the accession field offered the next number, selected so
    // that typing replaces it, whether the save was pressed from the field or on the button.
    void aRefusedSaveOffersTheNextAccessionNoToTypeOver_data()
    {
        QTest::addColumn<QString>("accession");
        QTest::addColumn<bool>("fromTheButton");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty, key in the field") << "" << false << "Enter Accession No.";
        QTest::newRow("empty, button clicked") << "" << true << "Enter Accession No.";
        QTest::newRow("stored, key in the field") << "100" << false << "Accession No. Already Exits";
    }
    void aRefusedSaveOffersTheNextAccessionNoToTypeOver()
    {
        QFETCH(QString, accession);
        QFETCH(bool, fromTheButton);
        QFETCH(QString, message);
        frmBook *form = newBookWithOneStored();
        QCOMPARE(QApplication::focusWidget(), form->txtAccessionNo);
        QTest::keyClicks(form->txtAccessionNo, accession);
        form->txtTitle->setText(QStringLiteral("Gitanjali"));
        BoxAnswerer answerer(Qt::Key_Return);
        if (fromTheButton)
            QTest::mouseClick(form->cmdNew, Qt::LeftButton);
        else
            QTest::keyClick(form->txtAccessionNo, Qt::Key_S, Qt::AltModifier);
        // A button's key clicks it a moment later.
        QTRY_COMPARE(answerer.texts, QStringList{message});
        windowBackFromTheBox();
        QCOMPARE(QApplication::focusWidget(), form->txtAccessionNo);
        QCOMPARE(form->txtAccessionNo->text(), QStringLiteral("101"));
        QTest::keyClicks(form->txtAccessionNo, QStringLiteral("205"));
        QCOMPARE(form->txtAccessionNo->text(), QStringLiteral("205"));
    }

    // A box over the window or a context menu takes the focus and gives it back: that is no new visit
    // to the field, so the number typed there stays.
    void theFocusComingBackKeepsTheTypedAccession_data()
    {
        QTest::addColumn<bool>("throughAMenu");
        QTest::newRow("box after Enter on a stored number") << false;
        QTest::newRow("context menu") << true;
    }
    void theFocusComingBackKeepsTheTypedAccession()
    {
        QFETCH(bool, throughAMenu);
        frmBook *form = newBookWithOneStored();
        QCOMPARE(QApplication::focusWidget(), form->txtAccessionNo);
        QTest::keyClicks(form->txtAccessionNo, QStringLiteral("100"));
        if (throughAMenu) {
            const QPoint inside(5, 5);
            QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, inside, form->txtAccessionNo->mapToGlobal(inside));
            QApplication::sendEvent(form->txtAccessionNo, &menuKey);
            QTRY_VERIFY(QApplication::activePopupWidget());
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
            QTRY_VERIFY(!QApplication::activePopupWidget());
        } else {
            BoxAnswerer answerer(Qt::Key_Return);
            QTest::keyClick(form->txtAccessionNo, Qt::Key_Return);
            QCOMPARE(answerer.texts, QStringList{QStringLiteral("Accession No. Already Exits")});
            QCOMPARE(form->txtBarcode->text(), QStringLiteral("100"));
            windowBackFromTheBox();
        }
        QCOMPARE(QApplication::focusWidget(), form->txtAccessionNo);
        QCOMPARE(form->txtAccessionNo->text(), QStringLiteral("100"));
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
