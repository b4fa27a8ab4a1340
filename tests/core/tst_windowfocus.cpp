// The focus at the desk: every window opens with the focus inside it, so Esc closes it at once; a
// window whose print or import has ended is the one in front with the focus.

#include "administration/windows/frmCreateCompany.h"
#include "administration/windows/frmPosition.h"
#include "administration/windows/frmUsers.h"
#include "app/Windows.h"
#include "catalogue/windows/SheetImportPanel.h"
#include "catalogue/windows/frmBook.h"
#include "catalogue/windows/frmBookList.h"
#include "catalogue/windows/frmLibraryCard.h"
#include "circulation/windows/frmBookIssue.h"
#include "circulation/windows/frmBookReceipt.h"
#include "core/rules/session/ProgramState.h"
#include "core/windows/company/frmCompanyList.h"
#include "core/windows/company/frmLogin.h"
#include "core/windows/controls/ChildWindow.h"
#include "core/windows/controls/RecordList.h"
#include "core/windows/preview/frmPrint1.h"
#include "core/windows/shell/MDIForm1.h"
#include "platform/widgets/WindowRegistry.h"
#include "registers/windows/frmBookIssueRegister.h"
#include "registers/windows/frmBookReceiptRegister.h"
#include "ribbon/KiteRibbon.h"
#include "tests/support/AtRest.h"
#include "tests/support/ProgramSession.h"
#include "tests/support/WindowKeys.h"

#include <QComboBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyleOptionTitleBar>
#include <QToolTip>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

using namespace pagelark;

namespace {

// True when the focused widget is the window itself or any widget inside it; false when nothing in
// the application has the focus.
bool holdsFocus(const QWidget *window)
{
    // The application's focus widget is used, not the window's own focus child, so a window that
    // merely remembers a focus child but is not active does not count.
    const QWidget *focus = QApplication::focusWidget();
    return focus && window->isAncestorOf(focus);
}

bool isLoaded(const QString &name)
{
    // Deferred deletions are flushed first, so a window closed a moment ago is not still found in
    // the registry.
    pltest::ProgramSession::flushDeletes();
    // Loaded means the registry still returns a window for the name, not that the window is
    // visible.
    return pl::WindowRegistry::instance().loaded(name) != nullptr;
}

QWidget *activeChild()
{
    // Returns null when no child window is active; otherwise it returns the form inside the active
    // frame, which is what the tests compare with their windows.
    QMdiSubWindow *frame = mainWindow()->workspace()->activeSubWindow();
    return frame ? frame->widget() : nullptr;
}

QMdiSubWindow *frameOf(const QWidget *window)
{
    // A child window's parent is its MDI frame; the cast gives null for a widget that is not shown
    // in the workspace.
    return qobject_cast<QMdiSubWindow *>(window->parentWidget());
}

// The title bar of a window's frame as its style lays it out.
QStyleOptionTitleBar titleBarOf(const QMdiSubWindow *frame)
{
    // The option is filled the way the frame's style expects, so the style's own geometry and hit
    // testing can be asked about the close button.
    QStyleOptionTitleBar bar;
    bar.initFrom(frame);
    bar.subControls = QStyle::SC_All;
    bar.titleBarFlags = frame->windowFlags();
    bar.titleBarState = frame->windowState();
    // Inside the frame's border, when the style draws one.
    const int border = frame->style()->styleHint(QStyle::SH_TitleBar_NoBorder, &bar, frame) ? 0 : 4;
    // Example: a frame 400 pixels wide with a border gets a title bar rectangle at (4, 4), 392
    // wide, as tall as the style's title bar height.
    bar.rect = QRect(border, border, frame->width() - 2 * border,
                     frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, frame));
    return bar;
}

// Where the frame's X is, in the main window.
QPoint closeButtonOf(const QMdiSubWindow *frame)
{
    const QStyleOptionTitleBar bar = titleBarOf(frame);
    // The close button's rectangle comes from the style, so the point follows whatever style the
    // test runs under.
    const QRect button = frame->style()->subControlRect(QStyle::CC_TitleBar, &bar, QStyle::SC_TitleBarCloseButton,
                                                        frame);
    // Frame coordinates are mapped into the main window, because the clicks are sent to the main
    // window's native window.
    return frame->mapTo(mainWindow(), button.center());
}

bool isCloseButtonAt(const QMdiSubWindow *frame, QPoint inMainWindow)
{
    const QStyleOptionTitleBar bar = titleBarOf(frame);
    // The point is mapped back into frame coordinates before the style's hit test, the reverse of
    // closeButtonOf.
    return frame->style()->hitTestComplexControl(QStyle::CC_TitleBar, &bar, frame->mapFrom(mainWindow(), inMainWindow),
                                                 frame)
           == QStyle::SC_TitleBarCloseButton;
}

} // namespace

class WindowFocusTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<pltest::ProgramSession> m_session;

    void activateMainWindow()
    {
        // The main window is shown only on the first call; later calls just make it active again.
        if (!mainWindow()->isVisible())
            mainWindow()->showMaximized();
        QApplication::setActiveWindow(mainWindow());
        // The focus checks below rely on an active main window, because the application's focus
        // widget is empty while no window is active.
        QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
    }

    // After showing, the focus is inside the window and Esc there closes it.
    void verifyFocusedAndClosedByEsc(const QString &name)
    {
        // The window is looked up by name in the registry, so any window that registers under that
        // name can be checked.
        QWidget *window = pl::WindowRegistry::instance().loaded(name);
        QVERIFY2(window && window->isVisible(), qPrintable(name));
        QVERIFY2(holdsFocus(window), qPrintable(name + QStringLiteral(" opened without the focus")));
        // Esc goes to whatever has the focus, which holdsFocus has just placed inside the window.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY2(!isLoaded(name), qPrintable(name + QStringLiteral(" stayed open after Esc")));
    }

private slots:
    void init()
    {
        // Each test function gets a fresh session with the program's windows registered and
        // cleanup destroys it, so no window or row leaks from one test into the next.
        m_session = std::make_unique<pltest::ProgramSession>(registerProgramWindows);
        m_session->openTemplateCompany();
        ProgramState &state = program();
        // The user is set up as a super user, so the menu windows, the users window and the
        // company windows can all be opened.
        state.CurrentUserId = QStringLiteral("2");
        state.CurrentUserName = QStringLiteral("ADMIN");
        state.CurrentUserPosition = QStringLiteral("SUPER USER");
        state.LoginPosition = QStringLiteral("SUPER USER");
        // One book with accession number '1'; the book list's first row and the issue test's
        // accession number both rely on it.
        state.CompanyDb->execute(
            QStringLiteral("INSERT INTO Book (BookID, AccessionNo, title) VALUES (1, '1', 'Gitanjali')"));
    }
    void cleanup()
    {
        // Windows are dropped from the registry and their deletions flushed before the session
        // goes.
        pl::WindowRegistry::instance().reset();
        pltest::ProgramSession::flushDeletes();
        m_session.reset();
    }

    void everyMenuWindowOpensWithTheFocusInside_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("window");
        // The ribbon key for each row is its index in this list, so the test expects the ribbon to
        // open the window at that index: for example "frmBookIssue" is entry 4 and gets key "4".
        const QStringList windows{"frmBook",         "frmLibraryCard",         "frmGroup",
                                  "frmBookList",     "frmBookIssue",           "frmBookIssueRegister",
                                  "frmBookReceipt",  "frmBookReceiptRegister", "frmLedger",
                                  "frmPendingBooks", "frmCompanyInformation",  "frmUsers"};
        for (int i = 0; i < windows.size(); ++i)
            QTest::newRow(qPrintable(windows[i])) << QString::number(i) << windows[i];
    }
    void everyMenuWindowOpensWithTheFocusInside()
    {
        QFETCH(QString, key);
        QFETCH(QString, window);
        activateMainWindow();
        // The signal is emitted directly, as a ribbon click would emit it.
        emit mainWindow()->KiteRibbon1()->ButtonClick(key, QString());
        verifyFocusedAndClosedByEsc(window);
    }

    void positionsOpenFromTheUsersWindowWithTheFocusInTheName()
    {
        activateMainWindow();
        auto *users = showWindow<frmUsers>();
        // When the add button reads "&New", the window is not yet taking an entry; clicking it is
        // expected to enable the position list, which the next line checks.
        if (users->cmdAdd->text() == QLatin1String("&New"))
            users->cmdAdd->click();
        QVERIFY(users->cboPosition->isEnabled());
        users->cboPosition->setFocus();
        // F3 on the position list opens the positions window over the users window.
        QTest::keyClick(users->cboPosition, Qt::Key_F3);
        auto *positions = pl::WindowRegistry::instance().loaded<frmPosition>();
        QVERIFY(positions);
        // The focus must be on the position name box itself, not just somewhere in the window.
        QCOMPARE(QApplication::focusWidget(), positions->txtPositionName);
        verifyFocusedAndClosedByEsc(QString(frmPosition::WindowName));
    }

    void companyCreationOpensFromTheCompanyListWithTheFocusInside()
    {
        activateMainWindow();
        auto *list = showWindow<frmCompanyList>();
        QVERIFY(holdsFocus(list));
        // F3 is sent to whatever holds the focus inside the company list.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
        verifyFocusedAndClosedByEsc(QString(frmCreateCompany::WindowName));
    }

    void bothRegistersOpenOnTheFromPicker_data()
    {
        QTest::addColumn<QString>("key");
        // Keys "5" and "7" are the indexes of frmBookIssueRegister and frmBookReceiptRegister in
        // the list of menu windows above.
        QTest::newRow("issue register") << "5";
        QTest::newRow("received register") << "7";
    }
    void bothRegistersOpenOnTheFromPicker()
    {
        QFETCH(QString, key);
        activateMainWindow();
        emit mainWindow()->KiteRibbon1()->ButtonClick(key, QString());
        // Both registers must be VoucherRegisterWindow forms; the cast fails for any other window.
        auto *w = qobject_cast<VoucherRegisterWindow *>(activeChild());
        QVERIFY(w);
        QCOMPARE(QApplication::focusWidget(), w->dtpFromDate);
        // Each Enter moves the focus one step: from the from-date to the to-date, then to OK.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w->dtpToDate);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w->cmdOK);
    }

    void theLabelPreviewOpensWithTheFocusAndGivesItBack()
    {
        activateMainWindow();
        // Another window open behind, which must not come forward when the preview closes.
        showWindow<frmBookIssueRegister>();
        auto *list = showWindow<frmBookList>();
        // One checked row gives the label print something to print; with nothing checked it would
        // be refused with a message.
        list->Lv1->topLevelItem(0)->setCheckState(0, Qt::Checked);
        QPushButton *print = list->cmdSticker;
        print->setFocus();
        QCOMPARE(QApplication::focusWidget(), print);
        print->click();
        // Any message shown at all counts as a refusal.
        QVERIFY2(m_session->prompts().shown.empty(), "the labels were refused");
        verifyFocusedAndClosedByEsc(QString(frmPrint1::WindowName));
        // Retried, because the window that comes forward after the preview closes may not be
        // active at once.
        QTRY_COMPARE(activeChild(), static_cast<QWidget *>(list));
        QVERIFY(holdsFocus(list));
    }

    void theRegisterThatPrintedComesBackInFront()
    {
        activateMainWindow();
        auto *received = showWindow<frmBookReceiptRegister>();
        showWindow<frmBookIssueRegister>();
        // The receipt register comes back in front of the issue register before printing, so the
        // window that printed is not the most recently opened one.
        received->Show();
        received->cmdPrint->setFocus();
        received->cmdPrint->click();
        auto *preview = pl::WindowRegistry::instance().loaded<frmPrint1>();
        QVERIFY(preview && holdsFocus(preview));
        preview->cmdClose->click();
        // The receipt register, not the issue register opened later, must come forward, with the
        // focus back on its print button.
        QTRY_COMPARE(activeChild(), static_cast<QWidget *>(received));
        QCOMPARE(QApplication::focusWidget(), received->cmdPrint);
    }

    // Book Issue, then the book list, then a book opened from the list: Esc in the book goes back to the
    // list, with the focus on the row it was on, and the next Esc closes the list, not Book Issue.
    void closingABookOpenedFromTheListGoesBackToTheList()
    {
        activateMainWindow();
        auto *issue = showWindow<frmBookIssue>();
        auto *list = showWindow<frmBookList>();
        QTreeWidgetItem *row = list->Lv1->topLevelItem(0);
        QVERIFY(row);
        list->Lv1->setFocus();
        // The row is made current and focused before the clicks, so the list has a row to return
        // the focus to.
        list->Lv1->setCurrentItem(row);
        const QRect cell = list->Lv1->visualItemRect(row);
        // A single click first and then a double click at the row's centre; the double click is
        // what is expected to open the book.
        QTest::mouseClick(list->Lv1->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(list->Lv1->viewport(), Qt::LeftButton, {}, cell.center());
        QWidget *book = pl::WindowRegistry::instance().loaded(QStringLiteral("frmBook"));
        QVERIFY(book && book->isVisible());
        QTRY_COMPARE(activeChild(), book);
        QVERIFY(holdsFocus(book));

        pltest::pressKey(Qt::Key_Escape);
        // The book must be closed by Esc, not just hidden.
        QVERIFY(!isLoaded(QStringLiteral("frmBook")));
        QTRY_COMPARE(activeChild(), static_cast<QWidget *>(list));
        // The focus must go back to the tree itself, not only somewhere in the list window.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(list->Lv1));
        pltest::pressKey(Qt::Key_Escape);
        QVERIFY(!isLoaded(QString(frmBookList::WindowName)));
        // Book Issue, opened first, must survive both Esc presses and become active again.
        QVERIFY(isLoaded(QString(frmBookIssue::WindowName)));
        QTRY_COMPARE(activeChild(), static_cast<QWidget *>(issue));
    }

    // The book list, then Book Entry in front of it at the same place; Book Entry closed with its frame's X.
    // The list's X is now under the pointer, and a click there without moving the pointer closes the list.
    void theXUncoveredUnderThePointerTakesTheFirstClick()
    {
        activateMainWindow();
        auto *list = showWindow<frmBookList>();
        auto *book = showWindow<frmBook>();
        // A frame lays out its title bar's buttons on a timer, a moment after it was sized.
        QTRY_VERIFY(!pltest::timerRuns(frameOf(list)) && !pltest::timerRuns(frameOf(book)));
        QWindow *desk = mainWindow()->windowHandle();
        // The X is taken from the book's frame only after both frames have laid out their buttons,
        // so the point is stable.
        const QPoint x = closeButtonOf(frameOf(book));
        // The pointer is moved there first, so the second click later happens without any move of
        // the pointer.
        QTest::mouseMove(desk, x);
        QTest::mouseClick(desk, Qt::LeftButton, {}, x);
        QVERIFY(!isLoaded(QString(frmBook::WindowName)));
        QTRY_COMPARE(activeChild(), static_cast<QWidget *>(list));
        // The second click only tests the uncovered X if the list's X really lies at the same
        // point.
        QVERIFY2(isCloseButtonAt(frameOf(list), x), "both windows open at the top left, their X at one place");

        QTest::mouseClick(desk, Qt::LeftButton, {}, x);
        QVERIFY(!isLoaded(QString(frmBookList::WindowName)));
    }

    // Book Received, then Book Issue; a book issued and its slip previewed. The preview's Esc goes back to
    // Book Issue, where the focus was, and the next Esc closes Book Issue: Book Received keeps its entries.
    void closingTheSlipPreviewGoesBackToTheIssueWindow()
    {
        pl::Database &db = *program().CompanyDb;
        // Company, group and card rows are set up so that card 7 can borrow book '1'; the group
        // allows 2 books for 14 days.
        db.execute(
            QStringLiteral("INSERT INTO Company (CompanyName, city) VALUES ('Harbour School Library', 'Kochi')"));
        db.execute(QStringLiteral("INSERT INTO Group1 (GroupID, GroupName, FinePerDay, MaxBooks, MaxDays) "
                                  "VALUES (1, 'Class X', 2.5, 2, 14)"));
        db.execute(QStringLiteral("INSERT INTO Card (CardID, CardNo, GroupID, GroupName, RollNo, Name) "
                                  "VALUES (1, 7, 1, 'Class X', 'R-1', 'Asha Rao')"));
        activateMainWindow();
        auto *received = showWindow<frmBookReceipt>();
        received->txtCardNo->setFocus();
        // A card number typed into Book Received, checked at the end to show that closing Book
        // Issue left that window alone.
        QTest::keyClicks(received->txtCardNo, QStringLiteral("7"));
        auto *issue = showWindow<frmBookIssue>();
        issue->txtCardNo->setFocus();
        issue->txtCardNo->setText(QStringLiteral("7"));
        // Enter in the card box accepts card 7; Enter in the accession box accepts book '1' and
        // moves the focus to save.
        QTest::keyClick(issue->txtCardNo, Qt::Key_Return);
        issue->txtAccessionNo->setText(QStringLiteral("1"));
        QTest::keyClick(issue->txtAccessionNo, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(issue->cmdsave));
        // A message box is a window of its own: the main window is active again only some time after the
        // box has gone, as the window manager hands it back.
        m_session->prompts().whileShown = [](const pl::Message &) { QApplication::setActiveWindow(nullptr); };
        // The answers are used in order: Ok for "Book has been Issued", then Yes for "Do You Want
        // to Print", which opens the slip preview.
        m_session->prompts().answers = {pl::MessageAnswer::Ok, pl::MessageAnswer::Yes};
        QTest::keyClick(issue->cmdsave, Qt::Key_Return);
        // Cleared so later prompts do not deactivate the main window.
        m_session->prompts().whileShown = nullptr;
        // Activating the main window again after the boxes have gone stands in for the window
        // manager handing the activation back.
        activateMainWindow();
        QCOMPARE(m_session->prompts().shownTexts(), QStringList({"Book has been Issued", "Do You Want to Print"}));
        auto *preview = pl::WindowRegistry::instance().loaded<frmPrint1>();
        QVERIFY(preview && preview->isVisible());
        QTRY_COMPARE(activeChild(), static_cast<QWidget *>(preview));

        pltest::pressKey(Qt::Key_Escape);
        QVERIFY(!isLoaded(QString(frmPrint1::WindowName)));
        QTRY_COMPARE(activeChild(), static_cast<QWidget *>(issue));
        // The voucher saved, the window had put its focus on the date for the next one.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(issue->dtpDate));
        pltest::pressKey(Qt::Key_Escape);
        QVERIFY(!isLoaded(QString(frmBookIssue::WindowName)));
        QVERIFY(isLoaded(QString(frmBookReceipt::WindowName)));
        QCOMPARE(received->txtCardNo->text(), QStringLiteral("7"));
    }

    void aPanelHiddenWithTheFocusLeavesItInItsWindow()
    {
        activateMainWindow();
        showWindow<frmBookIssueRegister>();
        auto *cards = showWindow<frmLibraryCard>();
        // A click on the import caption shows the import panel inside the library card window.
        QTest::mouseClick(cards->lblImport, Qt::LeftButton);
        QVERIFY(cards->fraImport->isVisible());
        cards->fraImport->cmdImportData->setFocus();
        // The panel is hidden while one of its buttons has the focus; the card window, not the
        // register behind it, must stay active and keep the focus.
        hidePanel(cards->fraImport);
        QCOMPARE(activeChild(), static_cast<QWidget *>(cards));
        QVERIFY(holdsFocus(cards));
    }

    void openingACardLeavesTheFocusInTheList()
    {
        program().CompanyDb->execute(
            QStringLiteral("INSERT INTO Card (CardID, CardNo, Name, RollNo) VALUES (1, 7, 'Binu', '12')"));
        activateMainWindow();
        auto *cards = showWindow<frmLibraryCard>();
        QCOMPARE(cards->Lv1->rowCount(), 1);
        cards->Lv1->setFocus();
        cards->Lv1->selectRow(0);
        // Enter on the selected row loads that card into the boxes; the save button then reads
        // "&Update".
        QTest::keyClick(cards->Lv1, Qt::Key_Return);
        QCOMPARE(cards->txtName->text(), QStringLiteral("Binu"));
        QCOMPARE(cards->cmdsave->text(), QStringLiteral("&Update"));
        // Loading the card must not move the focus out of the list.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(cards->Lv1));
    }

    void aFocusedButtonShowsAFrame_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("the desktop's button") << QString(frmBookIssue::WindowName);
        QTest::newRow("a coloured button") << QString(frmLogin::WindowName);
    }
    void aFocusedButtonShowsAFrame()
    {
        QFETCH(QString, window);
        activateMainWindow();
        QWidget *shown = showWindow(window);
        QPushButton *button = nullptr;
        // The first visible, enabled button in child order is the one checked.
        for (QPushButton *candidate : shown->findChildren<QPushButton *>()) {
            if (candidate->isVisible() && candidate->isEnabled()) {
                button = candidate;
                break;
            }
        }
        QVERIFY(button);
        // The focus is moved to a line edit first, so the first image shows the button without the
        // focus.
        shown->findChild<QLineEdit *>()->setFocus();
        const QImage plain = button->grab().toImage();
        button->setFocus();
        QVERIFY(button->hasFocus());
        const QImage focused = button->grab().toImage();
        // A frame that stands out: a line of pixels clearly lighter or darker than before.
        int changed = 0;
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x)
                changed += std::abs(plain.pixelColor(x, y).lightness() - focused.pixelColor(x, y).lightness()) > 60;
        // Example: an 80-pixel-wide button needs at least 40 changed pixels, about one full line
        // of a frame across it.
        QVERIFY2(changed >= button->width() / 2, qPrintable(QStringLiteral("%1 pixels changed").arg(changed)));
    }

    void theFineReceiptCaptionKeepsAwayFromItsBox()
    {
        auto *w = showWindow<frmBookReceipt>();
        const QList<QPair<QString, QLineEdit *>> captions{{QStringLiteral("No. of Days Delayed"), w->txtDaysDelayed},
                                                          {QStringLiteral("Total Fine"), w->txtTotalFine},
                                                          {QStringLiteral("Fine Receipt No."), w->txtFineReceiptNo}};
        for (const auto &[text, box] : captions) {
            const QLabel *caption = nullptr;
            // If several labels share the text, the last one found is checked.
            for (const QLabel *label : w->findChildren<QLabel *>())
                if (label->text() == text)
                    caption = label;
            QVERIFY2(caption, qPrintable(text));
            const int textEnd = caption->x() + caption->fontMetrics().horizontalAdvance(text);
            // Example: a caption at x 10 whose text is 120 wide ends at 130, so its box must start
            // at 136 or later.
            QVERIFY2(textEnd + 6 <= box->x(), qPrintable(text));
        }
    }

    void searchListColumnsWidenAndShowCutTexts()
    {
        program().CompanyDb->execute(QStringLiteral("INSERT INTO Card (CardID, CardNo, Name, RollNo) VALUES (1, 7, "
                                                    "'Bhagyashree Venkatalakshmi Ramanathan Subramaniam', '12')"));
        activateMainWindow();
        auto *w = showWindow<frmBookIssue>();
        w->txtCardNo->setFocus();
        QTest::keyClick(w->txtCardNo, Qt::Key_F4);
        QTest::keyClicks(w->txtSearch, QStringLiteral("B"));
        QTreeView *list = w->LvSearch;
        QTRY_COMPARE(list->model()->rowCount(), 1);
        // The name column keeps its width and the user may widen it.
        const int nameWidth = list->columnWidth(1);
        QCOMPARE(list->header()->sectionResizeMode(1), QHeaderView::Interactive);
        list->header()->resizeSection(1, nameWidth + 40);
        QCOMPARE(list->columnWidth(1), nameWidth + 40);
        list->header()->resizeSection(1, nameWidth);
        // The cut name shows whole as a tooltip; a short roll number needs none.
        const auto tipAt = [list](int column) {
            // Any tooltip left from an earlier call is hidden first, so only this call's result is
            // read.
            QToolTip::hideText();
            const QRect cell = list->visualRect(list->model()->index(0, column));
            // A tooltip help event is sent to the viewport at the cell's centre, as hovering there
            // would.
            QHelpEvent help(QEvent::ToolTip, cell.center(), list->viewport()->mapToGlobal(cell.center()));
            QApplication::sendEvent(list->viewport(), &help);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        QCOMPARE(tipAt(1), QStringLiteral("Bhagyashree Venkatalakshmi Ramanathan Subramaniam"));
        int rollColumn = -1;
        // The roll number column is found by its header text, not by a fixed index.
        for (int c = 0; c < list->model()->columnCount(); ++c)
            if (list->model()->headerData(c, Qt::Horizontal).toString() == QLatin1String("Roll No"))
                rollColumn = c;
        QVERIFY(rollColumn > 0);
        tipAt(rollColumn);
        // Retried, since a tooltip still shown would only be hidden some time after the event.
        QTRY_VERIFY(!QToolTip::isVisible());
    }
};

// QTEST_MAIN runs init before each test function and cleanup after it.
QTEST_MAIN(WindowFocusTest)
#include "tst_windowfocus.moc"
