// Alt chords at the desk: a chord that no button, label or window key answers types nothing into the box
// with the focus, in every kind of box of every window; a chord something answers acts as before, and
// AltGr characters still type.

#include "administration/windows/frmCreateCompany.h"
#include "administration/windows/frmUsers.h"
#include "app/Windows.h"
#include "catalogue/windows/BookWindowLinks.h"
#include "catalogue/windows/frmBook.h"
#include "catalogue/windows/frmBookList.h"
#include "catalogue/windows/frmGroup.h"
#include "catalogue/windows/frmLibraryCard.h"
#include "circulation/windows/frmBookIssue.h"
#include "core/rules/session/ProgramState.h"
#include "core/windows/company/frmCompanyList.h"
#include "core/windows/company/frmLogin.h"
#include "core/windows/controls/AltChordGuard.h"
#include "core/windows/controls/ChildWindow.h"
#include "core/windows/controls/DatePicker.h"
#include "core/windows/shell/MDIForm1.h"
#include "platform/crypto/PasswordHash.h"
#include "platform/widgets/WindowRegistry.h"
#include "registers/windows/frmBookIssueRegister.h"
#include "tests/support/ProgramSession.h"
#include "tests/support/WindowKeys.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>
#include <functional>
#include <memory>

using namespace pagelark;

namespace {

pl::Database &db()
{
    return *program().CompanyDb;
}

QString storedText(const QString &sql)
{
    const QVariant value = db().scalar(sql);
    return value.toString();
}

// What the box shows: a line's text, a date or number box's text, a combo box's current text.
QString boxText(QWidget *box)
{
    if (auto *line = qobject_cast<QLineEdit *>(box))
        return line->text();
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(box))
        return spin->text();
    if (auto *combo = qobject_cast<QComboBox *>(box))
        return combo->currentText();
    return {};
}

// A chord as the keyboard gives it: the key, the modifiers held and the character the layout makes.
void pressChord(QWidget *box, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    QTest::sendKeyEvent(QTest::Click, box, key, text, modifiers);
}

// The caret at the end of a line, as after a click past its text.
QWidget *atEnd(QLineEdit *box)
{
    pltest::focus(box);
    box->end(false);
    return box;
}

frmBook *bookOpenedForUpdate()
{
    program().EditRecordID = 1;
    LoadBookForEdit();
    return showWindow<frmBook>();
}

frmLibraryCard *cardOpenedForUpdate()
{
    auto *cards = showWindow<frmLibraryCard>();
    cards->openForUpdate(1);
    return cards;
}

using BoxOpener = std::function<QWidget *()>;

// A window showing a box with the focus in it, caret where a librarian would leave it.
struct BoxAtTheDesk
{
    const char *name;
    // Alt+S answers nothing here: the window has no Save or Search key, or does not offer it now.
    bool altSFree;
    BoxOpener open;
};

const std::vector<BoxAtTheDesk> &boxesAtTheDesk()
{
    static const std::vector<BoxAtTheDesk> boxes{
        {"Book Entry for update, Title", true, [] { return atEnd(bookOpenedForUpdate()->txtTitle); }},
        {"Book Entry for update, Accession No.", true, [] { return atEnd(bookOpenedForUpdate()->txtAccessionNo); }},
        {"Library Card opened, Name", true, [] { return atEnd(cardOpenedForUpdate()->txtName); }},
        {"Library Card opened, Group (a combo box without a line)", true,
         [] {
             QComboBox *group = cardOpenedForUpdate()->cboGroupName;
             pltest::focus(group);
             return group;
         }},
        {"Library Card opened, Valid Upto (a date box)", true,
         [] {
             DatePicker *date = cardOpenedForUpdate()->dtpValidDate;
             pltest::focus(date);
             return date;
         }},
        {"Book Issue, Card No.", false,
         [] {
             auto *issue = showWindow<frmBookIssue>();
             issue->txtCardNo->setText(QStringLiteral("7"));
             return atEnd(issue->txtCardNo);
         }},
        {"Book Issue, Date (a date box)", false,
         [] {
             auto *issue = showWindow<frmBookIssue>();
             pltest::focus(issue->dtpDate);
             return issue->dtpDate;
         }},
        {"Groups, Group Name", false,
         [] {
             LoadGroupForEdit(1);
             return atEnd(showWindow<frmGroup>()->txtGroupName);
         }},
        {"Users, User Name", false,
         [] {
             auto *users = showWindow<frmUsers>();
             users->cmdAdd->click();
             users->txtUserName->setText(QStringLiteral("CLERK"));
             return atEnd(users->txtUserName);
         }},
        {"List of Books, search box", false,
         [] {
             auto *list = showWindow<frmBookList>();
             list->cmdSearch->click();
             list->txtSearch->setText(QStringLiteral("Phy"));
             return atEnd(list->txtSearch);
         }},
        {"Issue Register, search box", false,
         [] {
             auto *reg = showWindow<frmBookIssueRegister>();
             reg->txtSearch->setText(QStringLiteral("Phy"));
             return atEnd(reg->txtSearch);
         }},
        {"Sign-in, User Name", false,
         [] {
             auto *login = showWindow<frmLogin>();
             login->txtUserName->setText(QStringLiteral("ADMIN"));
             return atEnd(login->txtUserName);
         }},
        {"Create Company, State (a combo box's line)", false,
         [] {
             auto *company = showWindow<frmCreateCompany>();
             company->txtState->setEditText(QStringLiteral("Kerala"));
             pltest::focus(company->txtState);
             company->txtState->lineEdit()->end(false);
             return company->txtState;
         }},
    };
    return boxes;
}

// A window whose own key preview answers Alt+K, as a window's keys do.
class PreviewWindow : public ChildWindow
{
public:
    PreviewWindow() : box(new QLineEdit(this)) { (new QVBoxLayout(this))->addWidget(box); }

    QLineEdit *box;
    QList<QKeyCombination> seen;

protected:
    bool previewKey(QKeyEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || event->key() != Qt::Key_K)
            return false;
        seen.append(event->keyCombination());
        return true;
    }
};

// Counts the shortcut overrides and key presses of Q a box is sent, with the text each press carries.
class KeyCounter : public QObject
{
public:
    int overrides = 0;
    QStringList presses;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        const bool key = event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress;
        if (!key || static_cast<QKeyEvent *>(event)->key() != Qt::Key_Q)
            return false;
        if (event->type() == QEvent::ShortcutOverride)
            ++overrides;
        else
            presses.append(static_cast<QKeyEvent *>(event)->text());
        return false;
    }
};

} // namespace

class AltChordsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<pltest::ProgramSession> m_session;

    pltest::ScriptedPrompts &prompts() { return m_session->prompts(); }

private slots:
    void init()
    {
        m_session = std::make_unique<pltest::ProgramSession>([] {
            registerProgramWindows();
            pltest::ProgramSession::registerStandIn(frmCompanyList::WindowName);
        });
        m_session->openTemplateCompany();
        db().insert(QStringLiteral("Users"),
                    {{QStringLiteral("UserID"), 2},
                     {QStringLiteral("UserName"), QStringLiteral("ADMIN")},
                     {QStringLiteral("UserPosition"), QStringLiteral("SUPER USER")},
                     {QStringLiteral("Password"), pl::PasswordHash::hash(QStringLiteral("secret"))}});
        db().execute(QStringLiteral("INSERT INTO Group1 (GroupID, GroupName, FinePerDay, MaxBooks, MaxDays) VALUES "
                                    "(1, 'Arts', 2.5, 2, 14), (2, 'Science', 2.5, 2, 14)"));
        db().execute(QStringLiteral("INSERT INTO Card (CardID, CardNo, GroupID, GroupName, RollNo, Name) "
                                    "VALUES (1, 7, 1, 'Arts', 'R-1', 'Asha Patil')"));
        db().execute(QStringLiteral("INSERT INTO Book (BookID, AccessionNo, title) VALUES (1, '5', 'Physics Part 1')"));
        program().CurrentUserId = QStringLiteral("2");
        program().CurrentUserName = QStringLiteral("ADMIN");
        program().CurrentUserPosition = QStringLiteral("SUPER USER");
        mainWindow()->show();
        QApplication::setActiveWindow(mainWindow());
        QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
    }
    void cleanup()
    {
        pl::WindowRegistry::instance().reset();
        pltest::ProgramSession::flushDeletes();
        m_session.reset();
    }

    // Alt+S where Save is not offered, Alt+Q where nothing has that key, with Shift, an Alt+digit: the box
    // shows what it showed, and the focus stays in it.
    void anUnansweredChordTypesNothing_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        for (const BoxAtTheDesk &box : boxesAtTheDesk()) {
            const QString name = QString::fromLatin1(box.name);
            if (box.altSFree) {
                QTest::newRow(qPrintable(name + QStringLiteral(", Alt+S")))
                    << name << int(Qt::Key_S) << int(Qt::AltModifier) << QStringLiteral("s");
                QTest::newRow(qPrintable(name + QStringLiteral(", Alt+Shift+S")))
                    << name << int(Qt::Key_S) << int(Qt::AltModifier | Qt::ShiftModifier) << QStringLiteral("S");
            }
            QTest::newRow(qPrintable(name + QStringLiteral(", Alt+Q")))
                << name << int(Qt::Key_Q) << int(Qt::AltModifier) << QStringLiteral("q");
            QTest::newRow(qPrintable(name + QStringLiteral(", Alt+Shift+Q")))
                << name << int(Qt::Key_Q) << int(Qt::AltModifier | Qt::ShiftModifier) << QStringLiteral("Q");
            QTest::newRow(qPrintable(name + QStringLiteral(", Alt+3")))
                << name << int(Qt::Key_3) << int(Qt::AltModifier) << QStringLiteral("3");
        }
    }
    void anUnansweredChordTypesNothing()
    {
        QFETCH(QString, box);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        const auto found = std::find_if(boxesAtTheDesk().begin(), boxesAtTheDesk().end(),
                                        [&](const BoxAtTheDesk &known) { return box == QLatin1String(known.name); });
        QVERIFY(found != boxesAtTheDesk().end());
        QWidget *field = found->open();
        QCOMPARE(QApplication::focusWidget(), field);
        const QString before = boxText(field);
        QVERIFY(!before.isEmpty());

        pressChord(field, Qt::Key(key), Qt::KeyboardModifiers(modifiers), text);
        QCOMPARE(boxText(field), before);
        QCOMPARE(QApplication::focusWidget(), field);
        QCOMPARE(prompts().shownTexts(), QStringList());
    }

    // The chord the issue met is not stored by the next update either, while the update key still works.
    void anUpdateAfterUnansweredChordsStoresWhatWasTyped_data()
    {
        QTest::addColumn<bool>("card");
        QTest::newRow("Book Entry, Title") << false;
        QTest::newRow("Library Card, Name") << true;
    }
    void anUpdateAfterUnansweredChordsStoresWhatWasTyped()
    {
        QFETCH(bool, card);
        QLineEdit *box = card ? cardOpenedForUpdate()->txtName : bookOpenedForUpdate()->txtTitle;
        const QString sql = card ? QStringLiteral("SELECT Name FROM Card WHERE CardID = 1")
                                 : QStringLiteral("SELECT title FROM Book WHERE BookID = 1");
        const QString before = storedText(sql);
        atEnd(box);
        pressChord(box, Qt::Key_S, Qt::AltModifier, QStringLiteral("s"));
        QTest::keyClicks(box, QStringLiteral(" B"));
        pressChord(box, Qt::Key_Q, Qt::AltModifier, QStringLiteral("q"));
        QCOMPARE(box->text(), before + QStringLiteral(" B"));

        pressChord(box, Qt::Key_U, Qt::AltModifier, QStringLiteral("u"));
        QTRY_COMPARE(storedText(sql), before + QStringLiteral(" B"));
        QCOMPARE(prompts().shownTexts().size(), 1);
    }

    // Chords something answers act as they did: Alt+N starts a new book, a label's access key moves to its box,
    // a window's own key sees the chord, and none of them leaves its letter in the box.
    void answeredChordsStillAct()
    {
        auto *book = showWindow<frmBook>();
        QCOMPARE(book->cmdNew->text(), QStringLiteral("&New"));
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(focused);
        pressChord(focused, Qt::Key_N, Qt::AltModifier, QStringLiteral("n"));
        QTRY_COMPARE(book->cmdNew->text(), QStringLiteral("&Save"));
        book->Unload();
        pltest::ProgramSession::flushDeletes();

        auto *preview = new PreviewWindow;
        auto *name = new QLineEdit;
        auto *label = new QLabel(QStringLiteral("&Name"));
        label->setBuddy(name);
        preview->layout()->addWidget(label);
        preview->layout()->addWidget(name);
        preview->Show();
        preview->box->setText(QStringLiteral("Asha"));
        atEnd(preview->box);

        pressChord(preview->box, Qt::Key_K, Qt::AltModifier, QStringLiteral("k"));
        QCOMPARE(preview->seen, QList<QKeyCombination>{QKeyCombination(Qt::AltModifier, Qt::Key_K)});
        QCOMPARE(preview->box->text(), QStringLiteral("Asha"));

        pressChord(preview->box, Qt::Key_N, Qt::AltModifier, QStringLiteral("n"));
        QTRY_COMPARE(QApplication::focusWidget(), name);
        QCOMPARE(preview->box->text(), QStringLiteral("Asha"));
        QCOMPARE(name->text(), QString());
        preview->Unload();
    }

    // The box and the window see an unanswered chord once, as a key press without its letter, and are asked
    // once whether they keep it from the shortcuts: a box's own check runs a single time.
    void anUnansweredChordReachesTheBoxOnce()
    {
        auto *preview = new PreviewWindow;
        preview->Show();
        KeyCounter counter;
        preview->box->installEventFilter(&counter);
        atEnd(preview->box);
        pressChord(preview->box, Qt::Key_Q, Qt::AltModifier, QStringLiteral("q"));
        QCOMPARE(counter.overrides, 1);
        QCOMPARE(counter.presses, QStringList{QString()});
        preview->Unload();
    }

    // A date refused by its box is still refused once when an Alt chord ends the typing: the chord reaches
    // the date box's own key handling a single time.
    void aChordEndingARefusedDateIsRefusedOnce()
    {
        DatePicker *date = cardOpenedForUpdate()->dtpValidDate;
        pltest::focus(date);
        QTest::keyClicks(date, QStringLiteral("31-02"));
        pressChord(date, Qt::Key_U, Qt::AltModifier, QStringLiteral("u"));
        QTRY_COMPARE(prompts().shownTexts().size(), 1);
        QApplication::processEvents();
        QCOMPARE(prompts().shownTexts().size(), 1);
        QCOMPARE(storedText(QStringLiteral("SELECT Name FROM Card WHERE CardID = 1")), QStringLiteral("Asha Patil"));
    }

    // AltGr (the group switch), Ctrl+Alt where a keyboard makes AltGr that way, and a composed character
    // type as they always did; so do the characters of an input box.
    void altGrAndComposedCharactersStillType_data()
    {
        QTest::addColumn<bool>("inputBox");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::newRow("AltGr+E") << false << int(Qt::Key_E) << int(Qt::GroupSwitchModifier) << QStringLiteral("€");
        QTest::newRow("AltGr+Q") << false << int(Qt::Key_Q) << int(Qt::GroupSwitchModifier) << QStringLiteral("@");
        QTest::newRow("AltGr with Alt held")
            << false << int(Qt::Key_E) << int(Qt::AltModifier | Qt::GroupSwitchModifier) << QStringLiteral("€");
        QTest::newRow("Ctrl+Alt+E") << false << int(Qt::Key_E) << int(Qt::ControlModifier | Qt::AltModifier)
                                    << QStringLiteral("€");
        QTest::newRow("composed é") << false << int(Qt::Key_Eacute) << int(Qt::NoModifier) << QStringLiteral("é");
        QTest::newRow("input box, AltGr+E")
            << true << int(Qt::Key_E) << int(Qt::GroupSwitchModifier) << QStringLiteral("€");
    }
    void altGrAndComposedCharactersStillType()
    {
        QFETCH(bool, inputBox);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        std::unique_ptr<QInputDialog> dialog;
        QLineEdit *box = nullptr;
        if (inputBox) {
            dialog = std::make_unique<QInputDialog>(mainWindow());
            dialog->setTextValue(QStringLiteral("Physics"));
            dialog->show();
            QApplication::setActiveWindow(dialog.get());
            QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
            box = dialog->findChild<QLineEdit *>();
        } else {
            box = bookOpenedForUpdate()->txtTitle;
        }
        QVERIFY(box);
        const QString before = box->text();
        atEnd(box);
        pressChord(box, Qt::Key(key), Qt::KeyboardModifiers(modifiers), text);
        QCOMPARE(box->text(), before + text);
    }

    // The same box in an input box: an Alt chord types nothing there either.
    void anInputBoxTakesNoChord()
    {
        QInputDialog dialog(mainWindow());
        dialog.setTextValue(QStringLiteral("Physics"));
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto *box = dialog.findChild<QLineEdit *>();
        QVERIFY(box);
        atEnd(box);
        pressChord(box, Qt::Key_Q, Qt::AltModifier, QStringLiteral("q"));
        QCOMPARE(box->text(), QStringLiteral("Physics"));
        QVERIFY(dialog.isVisible());
    }
};

QTEST_MAIN(AltChordsTest)
#include "tst_altchords.moc"
