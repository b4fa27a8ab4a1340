// Window sizes and looks at the desk: the main window is maximised, every child fits its
// workspace at the usual screen sizes, the preview fills it, and the sign-in reads well.

#include "app/Windows.h"
#include "catalogue/windows/BookWindowLinks.h"
#include "catalogue/windows/PictureBox.h"
#include "catalogue/windows/frmBook.h"
#include "catalogue/windows/frmBookList.h"
#include "core/rules/session/ProgramState.h"
#include "core/windows/company/frmLogin.h"
#include "core/windows/controls/ChildWindow.h"
#include "core/windows/preview/frmPrint1.h"
#include "core/windows/shell/MDIForm1.h"
#include "core/windows/shell/MenuModel.h"
#include "platform/crypto/PasswordHash.h"
#include "platform/widgets/WindowRegistry.h"
#include "tests/support/ProgramSession.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using namespace pagelark;

namespace {

QRect workspaceRect()
{
    // The viewport's own rectangle from 0,0, the space that subwindow frames are placed in, so
    // frame geometries compare with it directly.
    return QRect(QPoint(0, 0), mainWindow()->workspace()->viewport()->size());
}

QMdiSubWindow *frameOf(QWidget *child)
{
    // Null when the child is not shown inside the workspace, which the callers check.
    return qobject_cast<QMdiSubWindow *>(child->parentWidget());
}

} // namespace

class DeskLooksTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<pltest::ProgramSession> m_session;

private slots:
    void init()
    {
        // Each test starts a fresh session with the program's windows and the template company.
        m_session = std::make_unique<pltest::ProgramSession>(registerProgramWindows);
        m_session->openTemplateCompany();
    }
    void cleanup()
    {
        // The windows are released before the deferred deletes run and the session ends.
        pl::WindowRegistry::instance().reset();
        pltest::ProgramSession::flushDeletes();
        m_session.reset();
    }

    void theMainWindowOpensMaximisedAndResizable()
    {
        showWindow<frmBook>();
        MDIForm1 *main = mainWindow();
        QVERIFY(main->windowState() & Qt::WindowMaximized);
        // Equal minimum and maximum sizes would fix the window's size; differing ones leave it
        // resizable.
        QVERIFY(main->minimumSize() != main->maximumSize());
    }

    void childWindowsFitTheWorkspace_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("1024x768") << QSize(1024, 768);
        QTest::newRow("1366x768") << QSize(1366, 768);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
    }
    void childWindowsFitTheWorkspace()
    {
        QFETCH(QSize, screen);
        MDIForm1 *main = mainWindow();
        // A maximised window ignores resize, so it is restored first.
        main->showNormal();
        // The screen less the window manager's title bar.
        main->resize(screen.width(), screen.height() - 30);
        QApplication::processEvents();
        // The sign-in, every window of the menu, and the preview.
        QList<ChildWindow *> windows{showWindow<frmLogin>()};
        for (const MenuButton &button : MenuModel::library().buttons) {
            // Each menu button names its window in the registry; a name with no window fails with
            // that name.
            auto *window = qobject_cast<ChildWindow *>(pl::WindowRegistry::instance().window(button.windowName));
            QVERIFY2(window, qPrintable(button.windowName));
            window->Show();
            windows.append(window);
        }
        windows.append(showWindow<frmPrint1>());
        QApplication::processEvents();
        for (ChildWindow *window : windows) {
            QMdiSubWindow *frame = frameOf(window);
            QVERIFY(frame);
            const QRect area = workspaceRect();
            const QString name = QString::fromLatin1(window->metaObject()->className());
            // Frames must start inside the workspace and end at or left of its right edge.
            QVERIFY2(frame->x() >= 0 && frame->geometry().right() <= area.right(),
                     qPrintable(name + QStringLiteral(" is cut at the right")));
            QVERIFY(frame->y() >= 0);
            // A window whose minimum height already exceeds the workspace cannot fit, so only its
            // top is checked; smaller ones must end above the workspace's bottom.
            if (window->minimumHeight() < area.height())
                QVERIFY2(frame->geometry().bottom() <= area.bottom(),
                         qPrintable(name + QStringLiteral(" is cut below")));
        }
        // The sign-in window is as wide as it wants on a wide screen and gives way on a narrow one.
        QWidget *login = windows.first();
        // At 1920 wide the sign-in reaches its maximum width; on narrower screens it stays below
        // it.
        if (screen.width() >= 1920)
            QCOMPARE(login->width(), login->maximumWidth());
        else
            QVERIFY(login->width() < login->maximumWidth());
    }

    void thePreviewKeepsItsButtonsInSight_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("1024x768") << QSize(1024, 768);
        QTest::newRow("1366x768") << QSize(1366, 768);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
    }
    void thePreviewKeepsItsButtonsInSight()
    {
        QFETCH(QSize, screen);
        MDIForm1 *main = mainWindow();
        main->showNormal();
        main->resize(screen.width(), screen.height() - 30);
        QApplication::processEvents();
        frmPrint1 *preview = showWindow<frmPrint1>();
        // An 80-character file name is long enough to push the buttons if the label did not give
        // way.
        preview->lblRPTFileName->setText(QStringLiteral("RPT File :") + QString(80, u'x') + QStringLiteral(".rpt"));
        QApplication::processEvents();
        QWidget *viewport = main->workspace()->viewport();
        const QRect area = workspaceRect();
        QRect previous;
        // The buttons are checked left to right: each lies in the workspace, does not overlap the
        // one before (an empty rectangle overlaps none), and is wide enough for its caption
        // without the access-key ampersand.
        for (QPushButton *button : {preview->cmdPrint, preview->cmdPrinterSetup, preview->cmdWhatsapp, preview->cmdPDF,
                                    preview->cmdEmail, preview->cmdClose}) {
            const QRect place(button->mapTo(viewport, QPoint(0, 0)), button->size());
            QVERIFY2(area.contains(place), qPrintable(button->text() + QStringLiteral(" is out of sight")));
            QVERIFY2(!place.intersects(previous), qPrintable(button->text()));
            QVERIFY(button->width() >= button->fontMetrics().horizontalAdvance(button->text().remove(u'&')));
            previous = place;
        }
        // The template's name gives way to the buttons.
        const QRect name(preview->lblRPTFileName->mapTo(viewport, QPoint(0, 0)), preview->lblRPTFileName->size());
        // The label's right edge ends before the first button begins.
        QVERIFY(name.right() < preview->cmdPrint->mapTo(viewport, QPoint(0, 0)).x());
    }

    void theBookEntryAtTheDesk()
    {
        frmBook *form = showWindow<frmBook>();
        QApplication::processEvents();
        // The frame fits the form: no strip of the workspace beside or below it.
        QMdiSubWindow *frame = frameOf(form);
        QVERIFY(frame);
        const QRect inside = frame->contentsRect();
        // A 1 px tolerance lets the form's edge sit one pixel short of the frame's inside.
        QVERIFY2(form->geometry().right() >= inside.right() - 1, "a strip at the right of the form");
        QVERIFY2(form->geometry().bottom() >= inside.bottom() - 1, "a strip under the form");
        // Heading bands are as high as their text, with a little room.
        for (QLabel *label : form->findChildren<QLabel *>()) {
            if (label->text() == QLatin1String("Books Details")
                || label->text().startsWith(QLatin1String("Purchase / Stock")))
                QVERIFY2(label->height() <= label->fontMetrics().height() + 12, qPrintable(label->text()));
        }
        // A 13-digit ISBN fits its box.
        form->cmdNew->click();
        form->txtISBN->setText(QStringLiteral("9788171673407"));
        const QMargins margins = form->txtISBN->textMargins() + form->txtISBN->contentsMargins();
        // The text width plus the box's text and contents margins and 8 px must fit the box's
        // width.
        QVERIFY(form->txtISBN->fontMetrics().horizontalAdvance(form->txtISBN->text()) + margins.left() + margins.right()
                    + 8
                <= form->txtISBN->width());
        // The barcode preview appears without moving the fields.
        const QPoint title = form->txtTitle->mapTo(form, QPoint());
        const QPoint cost = form->txtCost->mapTo(form, QPoint());
        // A barcode shows the preview picture; the title and cost fields must not move when it
        // appears.
        form->txtBarcode->setText(QStringLiteral("12345"));
        QApplication::processEvents();
        QVERIFY(form->Picture2->isVisible());
        QCOMPARE(form->txtTitle->mapTo(form, QPoint()), title);
        QCOMPARE(form->txtCost->mapTo(form, QPoint()), cost);
    }

    // However long the barcode, the fields keep their places and widths: the preview shows a long code
    // smaller in its own place. Also after the save and New, and for a book opened with one.
    void theBookEntryKeepsItsColumnsForAnyBarcode_data()
    {
        QTest::addColumn<int>("characters");
        QTest::newRow("an ISBN") << 13;
        QTest::newRow("40 characters") << 40;
        QTest::newRow("49 characters") << 49;
    }
    void theBookEntryKeepsItsColumnsForAnyBarcode()
    {
        QFETCH(int, characters);
        // Each row takes a prefix of one 49-character code: 13, 40 or all 49.
        const QString barcode = QStringLiteral("1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ-1234567890ABC").left(characters);
        frmBook *form = showWindow<frmBook>();
        form->cmdNew->click();
        const auto fields = [form] {
            // Events are processed first so the layout has settled before the places are read.
            QApplication::processEvents();
            QList<QRect> places;
            // Only the fields visible in the form are counted, each as its rectangle in form
            // coordinates.
            for (QLineEdit *field : form->fraForm->findChildren<QLineEdit *>()) {
                if (field->isVisibleTo(form))
                    places << QRect(field->mapTo(form, QPoint()), field->size());
            }
            return places;
        };
        const QList<QRect> designed = fields();
        // 23 visible fields make up the designed layout; any added or hidden field changes the
        // count.
        QCOMPARE(designed.size(), 23);
        const QRect room = form->Picture2->geometry();

        form->txtBarcode->setText(barcode);
        QCOMPARE(fields(), designed);
        QCOMPARE(form->Picture2->geometry(), room);
        // The part of the picture the code is drawn in must lie inside the picture box.
        const QRect shown = form->Picture2->shownRect();
        const QSize drawn = form->Picture2->image().size();
        QVERIFY2(form->Picture2->rect().contains(shown),
                 qPrintable(QStringLiteral("%1 px shown in %2 px").arg(shown.width()).arg(form->Picture2->width())));
        // Scaled keeping its shape: the whole code, not a slice of it.
        QVERIFY(std::abs(shown.width() * drawn.height() - shown.height() * drawn.width())
                <= drawn.width() + drawn.height());

        form->txtAccessionNo->setText(QStringLiteral("77"));
        form->txtTitle->setText(QStringLiteral("Long Barcode"));
        // In entry mode the New button saves; the session's scripted prompts record the message.
        form->cmdNew->click();
        QCOMPARE(m_session->prompts().lastMessage().text, QStringLiteral("New Book has been Added"));
        QCOMPARE(fields(), designed);
        // A second click starts a fresh entry, which must keep the same field places.
        form->cmdNew->click();
        QCOMPARE(fields(), designed);

        // The stored book's id is set as the one to edit, and LoadBookForEdit fills the window
        // with it and its long barcode.
        program().EditRecordID = program()
                                     .CompanyDb
                                     ->scalar(QStringLiteral("SELECT BookID FROM Book WHERE AccessionNo = '77'"))
                                     .toLongLong();
        LoadBookForEdit();
        QCOMPARE(form->txtBarcode->text(), barcode);
        QCOMPARE(fields(), designed);
        // Saving the edited book must again leave the layout as designed.
        form->cmdNew->click();
        QCOMPARE(m_session->prompts().lastMessage().text, QStringLiteral("New Book has been Added"));
        QCOMPARE(fields(), designed);
    }

    void theBookListAtTheDesk()
    {
        auto &db = *program().CompanyDb;
        // The first row has a long author, a cost with decimals and a 13-digit value, wide enough
        // to test the column widths.
        db.execute(QStringLiteral("INSERT INTO Book (BookID, AccessionNo, title, Author, Cost, OT14) VALUES "
                                  "(1, '1', 'Gitanjali', 'Rabindranath Tagore', 1250.75, '1234567890123'), "
                                  "(2, '2', 'Godan', 'Premchand', 99.5, '2')"));
        frmBookList *list = showWindow<frmBookList>();
        // Alt+S belongs to one control.
        int withAltS = 0;
        // Only buttons visible in the list whose text contains "&S" are counted.
        for (const QAbstractButton *button : list->findChildren<QAbstractButton *>())
            withAltS += button->isVisibleTo(list) && button->text().contains(QLatin1String("&S")) ? 1 : 0;
        QCOMPARE(withAltS, 1);
        // Author, cost and barcode fit their usual content; the user may resize the columns.
        const QTreeWidgetItem *row = list->Lv1->topLevelItem(0);
        QVERIFY(row);
        // The narrow tick column shows the tick box alone, no cut-off text.
        QVERIFY(row->text(0).isEmpty());
        for (int column = 1; column < list->Lv1->columnCount(); ++column) {
            // The title column is skipped because only the title may be cut.
            if (column == 2) // the title may be long: it is cut, not the others
                continue;
            // Each other column needs its first row's text width plus 12 px.
            const int needed = list->Lv1->fontMetrics().horizontalAdvance(row->text(column)) + 12;
            QVERIFY2(list->Lv1->columnWidth(column) >= needed, qPrintable(list->Lv1->headerItem()->text(column)));
        }
        QCOMPARE(list->Lv1->header()->sectionResizeMode(3), QHeaderView::Interactive);
        // Enter in a search box runs the search.
        list->cmdSearch->click();
        list->txtSearch1->setFocus();
        QTest::keyClicks(list->txtSearch1, QStringLiteral("God"));
        QTest::keyClick(list->txtSearch1, Qt::Key_Return);
        QCOMPARE(list->Lv1->topLevelItemCount(), 1);
    }

    void signInReadsWell()
    {
        auto &db = *program().CompanyDb;
        // A long user name and a stored sign-in for user 2 give the last-login label text long
        // enough to wrap.
        db.insert(QStringLiteral("Users"),
                  {{QStringLiteral("UserID"), 2},
                   {QStringLiteral("UserName"), QStringLiteral("ADMINISTRATOR OF THE LIBRARY")},
                   {QStringLiteral("UserPosition"), QStringLiteral("SUPER USER")},
                   {QStringLiteral("Password"), pl::PasswordHash::hash(QStringLiteral("pw"))}});
        db.insert(QStringLiteral("Login"), {{QStringLiteral("LoginNo"), 1},
                                            {QStringLiteral("UserID"), 2},
                                            {QStringLiteral("LoginTime"), QStringLiteral("2026-12-12 10:15:00")}});
        frmLogin *login = showWindow<frmLogin>();
        // The last sign-in is shown whole.
        QLabel *last = login->lblLastLogin;
        QVERIFY(!last->text().isEmpty());
        QVERIFY(last->wordWrap());
        // heightForWidth gives the height the wrapped text needs at the label's current width.
        QVERIFY(last->height() >= last->heightForWidth(last->width()));
        // Both lines sit inside the white card, clear of its rounded corners.
        QVERIFY(last->text().contains(u'\n'));
        const QRect card = login->cardRect();
        // The bottom strip of the card, as high as its corner radius, is excluded so the text
        // stays clear of the rounded corners.
        const QRect inner = card.adjusted(0, 0, 0, -frmLogin::CardCornerRadius);
        QVERIFY2(inner.contains(last->geometry()), qPrintable(QStringLiteral("card %1,%2 %3x%4, text %5,%6 %7x%8")
                                                                  .arg(card.x())
                                                                  .arg(card.y())
                                                                  .arg(card.width())
                                                                  .arg(card.height())
                                                                  .arg(last->x())
                                                                  .arg(last->y())
                                                                  .arg(last->width())
                                                                  .arg(last->height())));
        // The text also ends at least 2 px inside the card's right edge.
        QVERIFY(last->geometry().right() <= card.right() - 2);
        // The card still ends above the decorations under it.
        QVERIFY(card.bottom() < login->lblH1->y());
        // What is painted there is the card's white, down to the new edge.
        const QImage drawn = login->grab().toImage();
        // The pixel one corner radius below the text must still be the card's white.
        const QPoint belowText(card.center().x(), last->geometry().bottom() + frmLogin::CardCornerRadius);
        QCOMPARE(drawn.pixelColor(belowText), QColor(Qt::white));
        // Typed text is clearly darker than the hint.
        const int hint = login->txtUserName->palette().color(QPalette::Text).lightness();
        login->txtUserName->setFocus();
        login->txtUserName->selectAll();
        QTest::keyClicks(login->txtUserName, QStringLiteral("ADMIN"));
        const int typed = login->txtUserName->palette().color(QPalette::Text).lightness();
        QVERIFY2(hint - typed >= 80, qPrintable(QStringLiteral("hint %1, typed %2").arg(hint).arg(typed)));
        // The link hotspots carry captions that look like links.
        for (const QLabel *link : login->lblFacebook) {
            // Each label in lblFacebook needs a caption, an underline, and the width to show the
            // caption whole.
            QVERIFY(!link->text().isEmpty());
            QVERIFY(link->font().underline());
            QVERIFY(link->width() >= link->fontMetrics().horizontalAdvance(link->text()));
        }
    }
};

QTEST_MAIN(DeskLooksTest)
#include "tst_desklooks.moc"
