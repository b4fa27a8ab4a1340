/*
 * Drives the group and library-card windows through their widgets in a program session started
 * with a company database, and checks what reaches the database, the prompts and the window
 * registry. The session's scripted prompts record every message shown and hand out queued answers,
 * chosen files and opened paths, so a test queues what the user would pick before the click that
 * asks, and reads the last message after it. Helpers insert Group1, Card and Voucher rows straight
 * into the database, read values back, and write files that are not usable pictures.
 */
#include "catalogue/rules/CardStore.h"
#include "catalogue/windows/SheetImportPanel.h"
#include "catalogue/windows/frmGroup.h"
#include "catalogue/windows/frmLibraryCard.h"
#include "core/windows/controls/RecordList.h"
#include "core/windows/preview/frmPrint1.h"
#include "core/windows/shell/MDIForm1.h"
#include "platform/data/Settings.h"
#include "platform/widgets/WindowRegistry.h"
#include "tests/catalogue/BookFixture.h"
#include "tests/support/DateBoxWays.h"
#include "tests/support/ListClicks.h"
#include "tests/support/PythonScript.h"
#include "tests/support/ScratchDisk.h"
#include "tests/support/WindowKeys.h"

#include <QComboBox>
#include <QDataStream>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>

using namespace pagelark;
using namespace booktest;

namespace {

using pltest::focus;
using pltest::pressEnter;

// Clicks the middle of a widget, which is how labels that act as buttons, such as Add Picture,
// Export and Import, are used here.
void click(QWidget *label)
{
    QTest::mouseClick(label, Qt::LeftButton);
}

// Selects the row of this key and presses Enter in the list, as a user opens a row; false when no row has it.
bool openRow(RecordList *list, qint64 key)
{
    // Rows are searched by key, not position, since the list orders rows itself.
    for (int i = 0; i < list->rowCount(); ++i)
        if (list->keyAt(i) == key) {
            list->selectRow(i);
            pressEnter(list);
            return true;
        }
    return false;
}

// The texts of one column, counting the text columns from 0.
QStringList column(const RecordList *list, int index)
{
    QStringList texts;
    for (int i = 0; i < list->rowCount(); ++i)
        texts << list->text(i, index);
    return texts;
}

// Writes a group directly, with a fine of 1 per day and 7 days fixed; maxBooks defaults to 0.
void addGroup(qint64 id, const QString &name, double maxBooks = 0)
{
    db().execute(
        QStringLiteral("INSERT INTO Group1 (GroupID, GroupName, FinePerDay, MaxBooks, MaxDays) VALUES (?, ?, 1, ?, 7)"),
        {id, name, maxBooks});
}

// The card's GroupName is copied by a subquery from Group1 at insert time, so it is empty when
// groupId is null or names no group; valid is the OD1 text, given here as yyyy-MM-dd.
void addCard(qint64 id, qint64 cardNo, const QString &name, const QVariant &groupId = {}, const QVariant &valid = {})
{
    db().execute(QStringLiteral("INSERT INTO Card (CardID, CardNo, Name, GroupID, GroupName, OD1) "
                                "VALUES (?, ?, ?, ?, (SELECT GroupName FROM Group1 WHERE GroupID = ?), ?)"),
                 {id, cardNo, name, groupId, groupId, valid});
}

// An Issue voucher naming the card, which is what makes a card delete refuse.
void addCardVoucher(qint64 voucherId, qint64 cardId)
{
    db().execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, CardID) VALUES (?, 'Issue', ?)"),
                 {voucherId, cardId});
}

qint64 rows(const QString &table)
{
    return db().scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toLongLong();
}

QVariant cardValue(qint64 id, const QString &name)
{
    return db().scalar(QStringLiteral("SELECT %1 FROM Card WHERE CardID = ?").arg(name), {id});
}

// CRC-32 of a PNG chunk's type and data.
quint32 pngCrc(const QByteArray &bytes)
{
    // Each byte is folded into the low bits and shifted out one bit at a time; 0u - (crc & 1u) is
    // all ones when the bit shifted out is 1 and zero otherwise, so the constant is applied only
    // then, and the register is inverted at the start and the end.
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

// QDataStream writes big-endian by default, so the chunk is the data's length as four big-endian
// bytes, the type, the data, and the checksum over type and data only.
QByteArray pngChunk(const QByteArray &type, const QByteArray &data)
{
    QByteArray chunk;
    QDataStream out(&chunk, QIODevice::WriteOnly);
    out << quint32(data.size());
    out.writeRawData(type.constData(), int(type.size()));
    out.writeRawData(data.constData(), int(data.size()));
    out << pngCrc(type + data);
    return chunk;
}

// Files a librarian might pick by mistake, or an attacker leave for them.
void writeHostileFile(const QString &path, const QString &kind)
{
    // A kind matching no branch below, such as "empty", leaves the file opened for writing and
    // closed with nothing in it.
    QFile file(path);
    // QVERIFY in a void helper only returns from the helper on failure; the caller goes on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    if (kind == QLatin1String("text")) {
        file.write("Books to order next term:\nGitanjali\nGodan\n");
    } else if (kind == QLatin1String("random")) {
        // One 1 MiB block is refilled with fresh random words and written 200 times, 200 MiB in
        // all; fillRange counts quint32 words, hence the size divided by four.
        QByteArray block(1024 * 1024, Qt::Uninitialized);
        for (int i = 0; i < 200; ++i) {
            QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(block.data()),
                                                  block.size() / int(sizeof(quint32)));
            file.write(block);
        }
    } else if (kind == QLatin1String("huge")) {
        // A valid header for 30000 x 30000 pixels and a few bytes of image data: small on disk, but it
        // asks for 3.6 GB when decoded.
        QByteArray header;
        QDataStream out(&header, QIODevice::WriteOnly);
        out << quint32(30000) << quint32(30000) << quint8(8) << quint8(6) << quint8(0) << quint8(0) << quint8(0);
        file.write(QByteArray::fromHex("89504e470d0a1a0a"));
        file.write(pngChunk("IHDR", header));
        // qCompress puts the uncompressed length in front of its output, so mid(4) keeps only the
        // compressed stream; 4096 zero bytes are far fewer than the declared size needs.
        file.write(pngChunk("IDAT", qCompress(QByteArray(4096, 0)).mid(4)));
        file.write(pngChunk("IEND", {}));
    }
    file.close();
}

// Pixels dark enough to be text.
int darkPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    }
    return count;
}
} // namespace

class CardWindowsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<pltest::ProgramSession> m_session;

    pltest::ScriptedPrompts &prompts() { return m_session->prompts(); }

    frmGroup *groupWindow() { return showWindow<frmGroup>(); }
    // After the card window is shown the main window is activated and waited for, so key and focus
    // events reach the widgets; a failure only warns.
    frmLibraryCard *cardWindow()
    {
        frmLibraryCard *form = showWindow<frmLibraryCard>();
        mainWindow()->activateWindow();
        if (!QTest::qWaitForWindowActive(mainWindow()))
            qWarning("main window not active");
        return form;
    }

    // The file name carries the colour's enum value, so each colour has its own file; the 90 by
    // 110 picture is one solid colour.
    QString photoFile(Qt::GlobalColor colour)
    {
        const QString path = m_session->home().file(QStringLiteral("photo-%1.jpg").arg(int(colour)));
        QImage photo(90, 110, QImage::Format_RGB32);
        photo.fill(colour);
        photo.save(path, "PNG"); // a picture whose name says otherwise still loads
        return path;
    }

private slots:
    void init() { m_session = startWithCompany(); }
    // The registry is reset and deferred deletes flushed while the session still exists, so
    // windows are gone before the session itself goes.
    void cleanup()
    {
        pl::WindowRegistry::instance().reset();
        pltest::ProgramSession::flushDeletes();
        m_session.reset();
    }

    void theCardBoxesAreBold12Points()
    {
        frmLibraryCard *form = cardWindow();
        // Every text box of the card window has the same bold 12-point font.
        for (QLineEdit *box : {form->txtCardNo, form->txtRollNo, form->txtName, form->txtFatherName, form->txtaddress,
                               form->txtCity, form->txtDistt, form->txtContact1, form->txtContact2, form->txtRemarks}) {
            QCOMPARE(box->font().family(), QStringLiteral("Calibri"));
            QVERIFY(box->font().bold());
            QCOMPARE(box->font().pointSizeF(), 12.0);
        }
        // The card number is drawn bold while it has the focus: more ink than in the regular weight.
        form->txtCardNo->setText(QStringLiteral("12345678"));
        form->txtCardNo->setFocus();
        QApplication::processEvents();
        // Four pixels are trimmed on each side so the frame is not counted, only the text.
        const QRect inside = form->txtCardNo->rect().adjusted(4, 4, -4, -4);
        const int bold = darkPixels(form->txtCardNo->grab(inside).toImage());
        QFont regular = form->txtCardNo->font();
        regular.setBold(false);
        form->txtCardNo->setFont(regular);
        const int thin = darkPixels(form->txtCardNo->grab(inside).toImage());
        // Integer arithmetic: with 500 dark pixels in the regular weight, bold needs more than
        // 600.
        QVERIFY2(bold > thin * 6 / 5, qPrintable(QStringLiteral("bold %1, regular %2").arg(bold).arg(thin)));
    }

    void menuButtonsOpenBothWindows()
    {
        // showWindow by name must create a window of the class with that name.
        QVERIFY(qobject_cast<frmGroup *>(showWindow(QStringLiteral("frmGroup"))));
        QVERIFY(qobject_cast<frmLibraryCard *>(showWindow(QStringLiteral("frmLibraryCard"))));
    }

    void groupsAreEnteredChangedAndDeleted()
    {
        frmGroup *form = groupWindow();
        QCOMPARE(form->cmdsave->text(), QStringLiteral("&Save"));
        // Save with no group name only warns and writes nothing.
        form->cmdsave->click();
        QCOMPARE(prompts().lastMessage().text, QStringLiteral("Enter Group Name"));
        QCOMPARE(rows("Group1"), 0);

        // The quote and the percent sign check the name is stored as text.
        form->txtGroupName->setText(QStringLiteral("O'Neil's 10%"));
        pressEnter(form->txtGroupName);
        // Enter in the name moves on to Fine Per Day rather than saving.
        QCOMPARE(QApplication::focusWidget(), form->txtFinePerDay);
        form->txtFinePerDay->setText(QStringLiteral("2.5"));
        // "3 books" is saved as 3 and "abc" as 0: the number at the front of the text counts, and
        // text with none counts as 0.
        form->txtMaxBooks->setText(QStringLiteral("3 books"));
        form->txtMaxDay->setText(QStringLiteral("abc"));
        pressEnter(form->txtRemarks);
        // Enter in Remarks, the last box, moves to Save.
        QCOMPARE(QApplication::focusWidget(), form->cmdsave);
        QCOMPARE(rows("Group1"), 0);                    // Enter only moves the focus
        QTest::keyClick(form->cmdsave, Qt::Key_Return); // and the next Enter saves
        QCOMPARE(prompts().lastMessage().text, QStringLiteral("Group has been Saved sucessfully"));
        QCOMPARE(db().scalar("SELECT FinePerDay FROM Group1 WHERE GroupID = 1").toDouble(), 2.5);
        QCOMPARE(db().scalar("SELECT MaxBooks FROM Group1 WHERE GroupID = 1").toDouble(), 3.0);
        QCOMPARE(db().scalar("SELECT MaxDays FROM Group1 WHERE GroupID = 1").toDouble(), 0.0);
        QVERIFY(form->txtGroupName->text().isEmpty());
        QCOMPARE(form->groupId(), 0); // no stale key after the save

        form->txtGroupName->setText(QStringLiteral("Arts"));
        form->cmdsave->click();
        // The list is sorted by name, so Arts, key 2, comes before the first group, key 1.
        QCOMPARE(column(form->Lv1, 0), (QStringList{"Arts", "O'Neil's 10%"}));
        QCOMPARE(form->Lv1->keyAt(0), 2);
        QCOMPARE(form->Lv1->keyAt(1), 1);
        // A row shows name, fine, books, days and remarks, the numbers without trailing zeros.
        QCOMPARE(form->Lv1->rowTexts().at(1), (QStringList{"O'Neil's 10%", "2.5", "3", "0", ""}));

        // Opening from the list, then changing keeps the key.
        QVERIFY(openRow(form->Lv1, 1));
        // Opening a group turns Save into Update, fills every box including the key, and puts the
        // focus in the name.
        QCOMPARE(form->cmdsave->text(), QStringLiteral("&Update"));
        QCOMPARE(form->txtGroupName->text(), QStringLiteral("O'Neil's 10%"));
        QCOMPARE(form->txtFinePerDay->text(), QStringLiteral("2.5"));
        QCOMPARE(form->txtMaxDay->text(), QStringLiteral("0"));
        QCOMPARE(form->txtGroupID->text(), QStringLiteral("1"));
        QCOMPARE(QApplication::focusWidget(), form->txtGroupName);
        form->txtGroupName->setText(QStringLiteral("Commerce"));
        form->cmdsave->click();
        // Update rewrites group 1 in place: still two rows.
        QCOMPARE(rows("Group1"), 2);
        QCOMPARE(db().scalar("SELECT GroupName FROM Group1 WHERE GroupID = 1").toString(), QStringLiteral("Commerce"));
        QCOMPARE(column(form->Lv1, 0), (QStringList{"Arts", "Commerce"}));

        // Delete with nothing opened does nothing and says so.
        form->cmdDelete_Click();
        QCOMPARE(prompts().lastMessage().text, QStringLiteral("Open a group from the list to delete it"));
        QCOMPARE(rows("Group1"), 2);

        // A group a card uses is refused before the question.
        addCard(1, 1, QStringLiteral("Asha"), 2);
        // Card 1, added with group 2, makes Arts a group in use.
        QVERIFY(openRow(form->Lv1, 2));
        form->cmdDelete->click();
        QCOMPARE(prompts().lastMessage().text,
                 QStringLiteral("This Group has been use in Transaction Can't be Deleted"));
        QCOMPARE(prompts().lastMessage().title, std::optional<QString>(QStringLiteral("Can't be Delete")));
        QCOMPARE(rows("Group1"), 2);

        QVERIFY(openRow(form->Lv1, 1));
        // Answers are queued before the click: No keeps the group, then Yes deletes it.
        prompts().answers.push_back(pl::MessageAnswer::No);
        form->cmdDelete->click();
        QCOMPARE(prompts().lastMessage().text, QStringLiteral("Are You Sure To Delete this Group"));
        QCOMPARE(rows("Group1"), 2);
        prompts().answers.push_back(pl::MessageAnswer::Yes);
        form->cmdDelete->click();
        QCOMPARE(prompts().lastMessage().text, QStringLiteral("Group Deleted Sucessfully"));
        QCOMPARE(rows("Group1"), 1);
        // After a delete no key is left and Save is back to adding.
        QCOMPARE(form->groupId(), 0);
        QCOMPARE(form->cmdsave->text(), QStringLiteral("&Save"));

        // Esc closes the window; flushing deferred deletes lets the registry see it gone.
        QTest::keyClick(form->txtGroupName, Qt::Key_Escape);
        pltest::ProgramSession::flushDeletes();
        QVERIFY(!pl::WindowRegistry::instance().isLoaded(QStringLiteral("frmGroup")));
    }

    // A group another program wrote without its terms lists them empty, not as 0 that would read as a rule;
    // opened, its boxes show 0, what saving the empty boxes would store.
    void aGroupWithoutItsTermsListsThemEmpty()
    {
        // Raw inserts leave the terms NULL, unlike addGroup, which writes all three.
        db().execute(QStringLiteral("INSERT INTO Group1 (GroupID, GroupName) VALUES (1, 'Night Class')"));
        db().execute(QStringLiteral("INSERT INTO Group1 (GroupID, GroupName, MaxDays) VALUES (2, 'Evening', 10)"));
        addGroup(3, QStringLiteral("Day Class"), 3);
        frmGroup *form = groupWindow();
        QCOMPARE(form->Lv1->rowTexts(), (std::vector<QStringList>{{"Day Class", "1", "3", "7", ""},
                                                                  {"Evening", "", "", "10", ""},
                                                                  {"Night Class", "", "", "", ""}}));
        // Group 1 is Night Class, whose terms are all NULL.
        QVERIFY(openRow(form->Lv1, 1));
        QCOMPARE((QStringList{form->txtFinePerDay->text(), form->txtMaxBooks->text(), form->txtMaxDay->text()}),
                 (QStringList{"0", "0", "0"}));
    }

    // Group key 70000 is beyond 16 bits and card key 5000000000 beyond 32 bits; each must survive
    // the list, opening and, for the card, the update.
    void keysBeyondSixteenBitsOpen()
    {
        addGroup(70000, QStringLiteral("Wide"));
        addCard(5000000000LL, 3, QStringLiteral("Far key"), 70000);
        frmGroup *groups = groupWindow();
        QVERIFY(openRow(groups->Lv1, 70000));
        QCOMPARE(groups->groupId(), 70000);
        QCOMPARE(groups->txtGroupName->text(), QStringLiteral("Wide"));
        frmLibraryCard *cards = cardWindow();
        QVERIFY(openRow(cards->Lv1, 5000000000LL));
        QCOMPARE(cards->cardId(), 5000000000LL);
        // The opened card shows its group by the group's name, Wide.
        QCOMPARE(cards->cboGroupName->currentText(), QStringLiteral("Wide"));
        cards->txtName->setText(QStringLiteral("Far key, changed"));
        cards->cmdsave->click();
        // Saving the opened card updates it in place under its wide key.
        QCOMPARE(cardValue(5000000000LL, "Name").toString(), QStringLiteral("Far key, changed"));
    }

    void aFailedGroupSaveKeepsTheWindow()
    {
        frmGroup *form = groupWindow();
        // The trigger aborts every insert into Group1 with its own message.
        db().executeScript(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON Group1 "
                                          "BEGIN SELECT RAISE(ABORT, 'disk is full'); END;"));
        form->txtGroupName->setText(QStringLiteral("Staff"));
        form->cmdsave->click();
        // The window shows the database's message followed by " \r\n" and keeps the typed name for
        // another try.
        QCOMPARE(prompts().lastMessage().text, QStringLiteral("disk is full \r\n"));
        QCOMPARE(form->txtGroupName->text(), QStringLiteral("Staff"));
    }

    // The engine says only "database or disk is full": the save names the folder that has no room left.
    void aSaveOnAFullDiskNamesTheFolder()
    {
        // A small scratch disk of 2m holds a copy of the company file, opened as the program's
        // company database.
        pltest::ScratchDisk disk(QStringLiteral("2m"));
        PLTEST_NEED_SCRATCH_DISK(disk);
        const QString file = disk.filePath(QStringLiteral("Quillon12.mdb"));
        QVERIFY(QFile::copy(db().path(), file));
        program().CompanyDb = pl::Database::open(file, pl::Settings::dataPassword());
        // Declared after disk, the guard is destroyed first, so the database is closed before the
        // scratch disk goes.
        const auto closeFirst = qScopeGuard([] { program().CompanyDb.reset(); });
        frmGroup *form = groupWindow();
        // Filling the disk leaves no room, so the next save fails for lack of space.
        disk.fill();
        form->txtGroupName->setText(QStringLiteral("Staff"));
        form->cmdsave->click();
        QCOMPARE(prompts().lastMessage().text,
                 QStringLiteral("Disk full: no room left in %1\n\nThe data file Quillon12.mdb could not be written. "
                                "Free some space on that disk, then try again. \r\n")
                     .arg(disk.path()));
        QCOMPARE(form->txtGroupName->text(), QStringLiteral("Staff"));
        // Removing the filler frees room again before the count is read; it shows the failed save
        // left no group.
        QFile::remove(disk.filePath(QStringLiteral("filler")));
        QCOMPARE(rows("Group1"), 0);
    }

    void cardRights_data()
    {
        // Rights run Add, Modify, Delete, Print. As the rows show, only an exact "Y" grants, no
        // profile row grants everything, and Save on an opened card needs both Add and Modify.
        QTest::addColumn<QStringList>("row"); // Add, Modify, Delete, Print; empty: no row
        QTest::addColumn<bool>("saveAtLoad");
        QTest::addColumn<bool>("saveWhenOpened");
        QTest::addColumn<bool>("deleteWhenOpened");
        QTest::addColumn<bool>("printWhenOpened");
        QTest::newRow("no row") << QStringList{} << true << true << true << true;
        QTest::newRow("all granted") << QStringList{"Y", "Y", "Y", "Y"} << true << true << true << true;
        QTest::newRow("no adding") << QStringList{"N", "Y", "Y", "Y"} << false << false << true << true;
        QTest::newRow("no modifying") << QStringList{"Y", "N", "Y", "Y"} << true << false << true << true;
        QTest::newRow("no deleting") << QStringList{"Y", "Y", "N", "Y"} << true << true << false << true;
        QTest::newRow("no printing") << QStringList{"Y", "Y", "Y", "N"} << true << true << true << false;
        QTest::newRow("only Y grants") << QStringList{"y", "", "Yes", "n"} << false << false << false << false;
    }
    void cardRights()
    {
        QFETCH(QStringList, row);
        QFETCH(bool, saveAtLoad);
        QFETCH(bool, saveWhenOpened);
        QFETCH(bool, deleteWhenOpened);
        QFETCH(bool, printWhenOpened);
        // Rights are looked up by the user's position and the entry 'Card'; "Add" and "Delete" are
        // quoted since they are SQL keywords.
        program().CurrentUserPosition = QStringLiteral("Clerk");
        if (!row.isEmpty())
            db().execute(QStringLiteral("INSERT INTO UserProfile (Position, Entry, \"Add\", Modify, \"Delete\", Print) "
                                        "VALUES ('Clerk', 'Card', ?, ?, ?, ?)"),
                         {row[0], row[1], row[2], row[3]});
        addCard(1, 5, QStringLiteral("Asha"));
        frmLibraryCard *form = cardWindow();
        QCOMPARE(!form->cmdsave->isHidden(), saveAtLoad);
        // Delete is disabled until a card is opened, whatever the rights.
        QVERIFY(!form->cmdDelete->isEnabled());
        QVERIFY(openRow(form->Lv1, 1));
        QCOMPARE(!form->cmdsave->isHidden(), saveWhenOpened);
        QCOMPARE(!form->cmdDelete->isHidden(), deleteWhenOpened);
        QCOMPARE(!form->cmdPrint->isHidden(), printWhenOpened);
        QCOMPARE(form->cmdsave->text(), QStringLiteral("&Update"));

        // The Enter walk never lands on a hidden Save.
        pressEnter(form->dtpValidDate);
        if (saveWhenOpened)
            QCOMPARE(QApplication::focusWidget(), form->cmdsave);
        else
            QVERIFY(QApplication::focusWidget() != form->cmdsave);

        // The import adds cards like the Save does, so it needs the same right.
        form->fraImport->txtFromRow->setText(QStringLiteral("4"));
        form->fraImport->txtToRow->setText(QStringLiteral("5"));
        form->fraImport->txtPath->setText(m_session->home().file(QStringLiteral("none.xlsx")));
        form->fraImport->cmdImportData->click();
        // Without the Add right the import is refused before the file is looked at; with it, the
        // missing file produces a message starting "Error 53".
        if (!saveAtLoad)
            QCOMPARE(prompts().lastMessage().text, QStringLiteral("You have no right to add cards"));
        else
            QVERIFY(prompts().lastMessage().text.startsWith(QStringLiteral("Error 53")));
    }

    void cardsAreEnteredChangedAndDeleted()
    {
        addGroup(1, QStringLiteral("Staff"));
        addGroup(2, QStringLiteral("O'Neil's"));
        addCard(7, 41, QStringLiteral("Existing"));
        frmLibraryCard *form = cardWindow();
        // The combo lists both groups with O'Neil's first, and a new card starts with it and
        // today's date.
        QCOMPARE(form->cboGroupName->count(), 2);
        QCOMPARE(form->cboGroupName->currentText(), QStringLiteral("O'Neil's"));
        QCOMPARE(form->dtpValidDate->date(), QDate::currentDate());
        // Leaving Card No. and coming back proposes 42, one above the highest number, 41.
        focus(form->txtRollNo);
        focus(form->txtCardNo);
        QCOMPARE(form->txtCardNo->text(), QStringLiteral("42"));

        // Numbers circulation could never find are refused.
        for (const auto &[typed, message] :
             std::vector<std::pair<QString, QString>>{{QStringLiteral(""), QStringLiteral("Enter Card No.")},
                                                      {QStringLiteral("12A"),
                                                       QStringLiteral("Card No. must be a whole number")},
                                                      {QStringLiteral("0"),
                                                       QStringLiteral("Card No. must be greater than 0")}}) {
            // Each refusal is tried with a name filled in, so only the number is wrong; no card is
            // added.
            form->txtCardNo->setText(typed);
            form->txtName->setText(QStringLiteral("Binu"));
            form->cmdsave->click();
            QCOMPARE(prompts().lastMessage().text, message);
        }
        QCOMPARE(rows("Card"), 1);

        // Five billion passes the number check, so the missing name is what is refused.
        form->txtCardNo->setText(QStringLiteral("5000000000"));
        form->txtName->clear();
        form->cmdsave->click();
        QCOMPARE(prompts().lastMessage().text, QStringLiteral("Enter Card Name"));

        const QString photo = photoFile(Qt::blue);
        form->txtName->setText(QStringLiteral("Binu"));
        form->txtFatherName->setText(QStringLiteral("Ravi"));
        form->txtCity->setText(QStringLiteral("Ludhiana"));
        form->txtRemarks->setText(QStringLiteral("kept"));
        form->cboGroupName->setCurrentIndex(0);
        form->dtpValidDate->setDate(QDate(2031, 3, 31));
        // The queued path is what the picture choice receives when the Add Picture label is
        // clicked.
        prompts().files.push_back(photo);
        click(form->lblAddPicture);
        QCOMPARE(form->txtPhoto->text(), photo);
        QVERIFY(!form->imgHappy->pixmap().isNull());
        form->cmdsave->click();
        QCOMPARE(prompts().lastMessage().text, QStringLiteral("New Card has been Added"));
        // The new card takes key 8, after the existing 7; index 0 in the combo is group 2,
        // O'Neil's.
        QCOMPARE(cardValue(8, "CardNo").toLongLong(), 5000000000LL);
        QCOMPARE(cardValue(8, "GroupID").toLongLong(), 2);
        QCOMPARE(cardValue(8, "GroupName").toString(), QStringLiteral("O'Neil's"));
        QCOMPARE(cardValue(8, "OD1").toString(), QStringLiteral("2031-03-31"));
        // The photo's path is stored in OT15.
        QCOMPARE(cardValue(8, "OT15").toString(), photo);
        // Cleared for the next card, keeping remarks, group and date; no key left behind.
        QVERIFY(form->txtName->text().isEmpty());
        QVERIFY(form->txtPhoto->text().isEmpty());
        QCOMPARE(form->txtRemarks->text(), QStringLiteral("kept"));
        QCOMPARE(form->cardId(), 0);
        // Column 1 is the name; the new card appears after Existing.
        QCOMPARE(column(form->Lv1, 1), (QStringList{"Existing", "Binu"}));

        // Opened from the list: every field, the group by its current name, the date and the photo.
        db().execute(QStringLiteral("UPDATE Group1 SET GroupName = 'Renamed' WHERE GroupID = 2"));
        // Clearing the picture first means the blue pixel below can only come from opening the
        // card.
        form->imgHappy->clear();
        QVERIFY(openRow(form->Lv1, 8));
        QCOMPARE(form->cmdsave->text(), QStringLiteral("&Update"));
        QVERIFY(form->cmdDelete->isEnabled());
        QCOMPARE(form->txtCardNo->text(), QStringLiteral("5000000000"));
        QCOMPARE(form->txtFatherName->text(), QStringLiteral("Ravi"));
        QCOMPARE(form->cboGroupName->currentText(), QStringLiteral("Renamed"));
        QCOMPARE(form->dtpValidDate->date(), QDate(2031, 3, 31));
        QCOMPARE(form->imgHappy->pixmap().toImage().pixelColor(5, 5), QColor(Qt::blue));
        form->txtName->setText(QStringLiteral("Binu Rani"));
        form->cmdsave->click();
        QCOMPARE(rows("Card"), 2);
        QCOMPARE(cardValue(8, "Name").toString(), QStringLiteral("Binu Rani"));
        // Saving rewrites the card's GroupName with the group's current name.
        QCOMPARE(cardValue(8, "GroupName").toString(), QStringLiteral("Renamed"));

        // A card without a group or photo opens with none shown.
        QVERIFY(openRow(form->Lv1, 7));
        // Index -1: no group selected.
        QCOMPARE(form->cboGroupName->currentIndex(), -1);
        QVERIFY(form->imgHappy->pixmap().isNull());

        // Delete: guarded by vouchers, and no key once done.
        addCardVoucher(1, 7);
        // Card 7 is still open from the list; its voucher makes the delete refuse.
        form->cmdDelete->click();
        QCOMPARE(prompts().lastMessage().text,
                 QStringLiteral("This Card has been use in Transaction Can't be Deleted"));
        QCOMPARE(rows("Card"), 2);
        QVERIFY(openRow(form->Lv1, 8));
        prompts().answers.push_back(pl::MessageAnswer::Yes);
        form->cmdDelete->click();
        QCOMPARE(prompts().lastMessage().text, QStringLiteral("Card Deleted Sucessfully"));
        QCOMPARE(rows("Card"), 1);
        QCOMPARE(form->cardId(), 0);
        // After the delete no key is left and Delete is disabled again; called directly, its
        // handler says why nothing happens.
        QVERIFY(!form->cmdDelete->isEnabled());
        form->cmdDelete_Click();
        QCOMPARE(prompts().lastMessage().text, QStringLiteral("Open a card from the list to delete it"));
    }

    // However the focus lands in Card No. of a new card, the proposed number is selected and the number typed
    // replaces it (35001 and 501 typed once stored 35001501); leaving and coming back proposes afresh.
    void theCardNumberTypedIsTheOneStored_data()
    {
        QTest::addColumn<QString>("way");
        for (const char *way : {"opening", "Shift+Tab from Group", "click", "given back", "after a save",
                                "after a delete", "after Validity and Search", "typed, left and come back to"})
            QTest::newRow(way) << QString::fromLatin1(way);
    }
    // Cards numbered 34999 and 35000 make 35001 the proposal. After a save the saved card takes
    // 35001 and 35002 is next; deleting 34999 leaves the highest, 35000, so the proposal stays
    // 35001.
    void theCardNumberTypedIsTheOneStored()
    {
        QFETCH(QString, way);
        addCard(6, 34999, QStringLiteral("Older"));
        addCard(7, 35000, QStringLiteral("Existing"));
        frmLibraryCard *form = cardWindow();
        QString proposed = QStringLiteral("35001");
        if (way == QLatin1String("after a save")) {
            form->txtName->setText(QStringLiteral("First"));
            form->cmdsave->click();
            QCOMPARE(cardValue(8, "CardNo").toLongLong(), 35001);
            proposed = QStringLiteral("35002");
        } else if (way == QLatin1String("after a delete")) {
            // openForUpdate opens key 6 without going through the list.
            form->openForUpdate(6);
            prompts().answers.push_back(pl::MessageAnswer::Yes);
            form->cmdDelete->click();
            QCOMPARE(prompts().lastMessage().text, QStringLiteral("Card Deleted Sucessfully"));
        } else if (way == QLatin1String("Shift+Tab from Group")) {
            focus(form->cboGroupName);
            // Shift+Tab from the group box goes back to Card No.
            QTest::keyClick(form->cboGroupName, Qt::Key_Tab, Qt::ShiftModifier);
        } else if (way == QLatin1String("click")) {
            focus(form->txtName);
            QTest::mouseClick(form->txtCardNo, Qt::LeftButton);
        } else if (way == QLatin1String("given back")) {
            focus(form->txtName);
            form->focusControl(form->txtCardNo);
        } else if (way == QLatin1String("after Validity and Search")) {
            // Validity puts the focus in From Date; after Search the focus must come back to Card
            // No.
            form->cmdValidity->click();
            QVERIFY(form->dtpFromDate->hasFocus());
            form->cmdSearch->click();
        }
        QCOMPARE(QApplication::focusWidget(), form->txtCardNo);
        QCOMPARE(form->txtCardNo->text(), proposed);
        // The whole proposal is selected, so the digits typed replace it instead of joining it.
        QCOMPARE(form->txtCardNo->selectedText(), proposed);
        QTest::keyClicks(form->txtCardNo, QStringLiteral("501"));
        if (way == QLatin1String("typed, left and come back to")) {
            QTest::keyClick(form->txtCardNo, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), form->cboGroupName);
            QTest::keyClick(form->cboGroupName, Qt::Key_Tab, Qt::ShiftModifier);
            QCOMPARE(QApplication::focusWidget(), form->txtCardNo);
            // Come back from another control, the box proposes afresh and the number is typed again.
            QCOMPARE(form->txtCardNo->selectedText(), proposed);
            QTest::keyClicks(form->txtCardNo, QStringLiteral("501"));
        }
        QCOMPARE(form->txtCardNo->text(), QStringLiteral("501"));
        form->txtName->setText(QStringLiteral("Binu"));
        form->cmdsave->click();
        QCOMPARE(prompts().lastMessage().text, QStringLiteral("New Card has been Added"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT CardNo FROM Card WHERE Name = 'Binu'")).toLongLong(), 501);
    }

    // A file that is not a picture the program can show: a message, and the earlier photo stays.
    void aFileThatIsNoPictureKeepsTheEarlierPhoto_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("text named .jpg") << "text";
        QTest::newRow("200 MB of random bytes") << "random";
        QTest::newRow("30000x30000 PNG") << "huge";
        QTest::newRow("empty file") << "empty";
    }
    // A good photo is loaded first, so the bad file can be shown to leave both the path and the
    // picture unchanged.
    void aFileThatIsNoPictureKeepsTheEarlierPhoto()
    {
        QFETCH(QString, kind);
        frmLibraryCard *form = cardWindow();
        const QString earlier = photoFile(Qt::blue);
        prompts().files.push_back(earlier);
        // Clicking the picture itself starts the same choice as the Add Picture label.
        click(form->imgHappy);
        QCOMPARE(form->txtPhoto->text(), earlier);
        const QImage shown = form->imgHappy->pixmap().toImage();
        QVERIFY(!shown.isNull());

        const QString bad = m_session->home().file(QStringLiteral("bad-%1.jpg").arg(kind));
        writeHostileFile(bad, kind);
        prompts().files.push_back(bad);
        click(form->lblAddPicture);
        // The refusal is an information message with the file's path after "\r".
        QCOMPARE(prompts().lastMessage().text,
                 QStringLiteral("This file is not a picture the program can show:\r%1").arg(bad));
        QCOMPARE(prompts().lastMessage().icon, pl::MessageIcon::Information);
        QCOMPARE(form->txtPhoto->text(), earlier);
        QCOMPARE(form->imgHappy->pixmap().toImage(), shown);
        QFile::remove(bad);

        // Cancelling the file choice changes nothing either, and says nothing.
        const int before = int(prompts().shown.size());
        // An empty path is how a cancelled choice reaches the window.
        prompts().files.push_back(QString());
        click(form->lblAddPicture);
        QCOMPARE(form->txtPhoto->text(), earlier);
        QCOMPARE(int(prompts().shown.size()), before);
    }

    void aLargePhotoIsShownWithinItsBox()
    {
        frmLibraryCard *form = cardWindow();
        const QString path = m_session->home().file(QStringLiteral("large.jpg"));
        QImage photo(4000, 3000, QImage::Format_RGB32);
        photo.fill(Qt::darkGreen);
        QVERIFY(photo.save(path, "JPG"));
        prompts().files.push_back(path);
        click(form->imgHappy);
        QCOMPARE(form->txtPhoto->text(), path);
        const QSize decoded = form->imgHappy->pixmap().size();
        // The shown picture is at most twice the box in each direction, so a 4000 by 3000 photo is
        // not kept at full size.
        QVERIFY2(decoded.width() <= form->imgHappy->width() * 2 && decoded.height() <= form->imgHappy->height() * 2,
                 qPrintable(QStringLiteral("%1x%2").arg(decoded.width()).arg(decoded.height())));
    }

    void theValidityPanelFiltersTheList()
    {
        // Dates are stored as yyyy-MM-dd text; card 3 has none.
        addCard(1, 1, QStringLiteral("Ends in March"), {}, QStringLiteral("2025-03-31"));
        addCard(2, 2, QStringLiteral("Ends in April"), {}, QStringLiteral("2024-04-01"));
        addCard(3, 3, QStringLiteral("No date"));
        addCard(4, 4, QStringLiteral("Ends later"), {}, QStringLiteral("2026-01-01"));
        frmLibraryCard *form = cardWindow();
        QCOMPARE(form->Lv1->rowCount(), 4);
        // The Valid column shows dates as dd-MMM-yy.
        QCOMPARE(form->Lv1->text(0, int(CardListColumn::Valid)), QStringLiteral("31-Mar-25"));
        form->cmdValidity->click();
        QVERIFY(form->fraValidity->isVisible());
        QCOMPARE(QApplication::focusWidget(), form->dtpFromDate);
        form->dtpFromDate->setDate(QDate(2024, 4, 1));
        form->dtpToDate->setDate(QDate(2025, 3, 31));
        // Enter walks From, To, then Search.
        pressEnter(form->dtpFromDate);
        QCOMPARE(QApplication::focusWidget(), form->dtpToDate);
        pressEnter(form->dtpToDate);
        QCOMPARE(QApplication::focusWidget(), form->cmdSearch);
        form->cmdSearch->click();
        QVERIFY(!form->fraValidity->isVisible());
        // Both ends of the range count; the card without a date and the one ending in 2026 are
        // left out, and Search hides the panel.
        QCOMPARE(column(form->Lv1, 1), (QStringList{"Ends in March", "Ends in April"}));

        // Esc with the panel open closes the whole window.
        form->cmdValidity->click();
        QTest::keyClick(form->dtpFromDate, Qt::Key_Escape);
        pltest::ProgramSession::flushDeletes();
        QVERIFY(!pl::WindowRegistry::instance().isLoaded(QStringLiteral("frmLibraryCard")));
    }

    // However the focus arrives in Valid Upto, the date typed (whole, a day, a day and month, a two-digit year)
    // or stepped with a key or the wheel is the card's; a date the box cannot take is refused before the card
    // is saved with the date from before.
    void aTypedOrSteppedValidUptoIsStoredHoweverTheFocusArrives_data()
    {
        QTest::addColumn<pltest::WayIn>("way");
        // Digits typed, or the name of a step.
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("stored");
        // The date shown is 15-07-2026.
        const std::vector<std::pair<QString, QString>> typed{{"10122026", "2026-12-10"}, {"5-1-2027", "2027-01-05"},
                                                             {"25", "2026-07-25"},       {"5-1", "2027-01-05"},
                                                             {"25 3", "2026-03-25"},     {"1/2", "2026-02-01"},
                                                             {"10-12-26", "2026-12-10"}};
        // Enter is appended to every way allWaysIn gives; n cycles through the typed list so each
        // way is paired with the next typing in turn.
        std::vector<pltest::WayIn> ways = pltest::allWaysIn();
        ways.push_back(pltest::WayIn::Enter);
        std::size_t n = 0;
        for (const pltest::WayIn way : ways) {
            const auto &[keys, stored] = typed[n++ % typed.size()];
            QTest::addRow("%s, %s", pltest::wayName(way), qPrintable(keys)) << way << keys << stored;
        }
        // A stepped row puts the step's name in keys, so typeOrStep steps instead of typing.
        const auto stepped = [](pltest::WayIn way, pltest::Step step, const char *stored) {
            QTest::addRow("%s, %s", pltest::wayName(way), pltest::stepName(step))
                << way << QString::fromLatin1(pltest::stepName(step)) << QString::fromLatin1(stored);
        };
        // From 15-07-2026 the expected dates show Up moves one day on, the wheel down one day
        // back, PageUp on the year ten years on and PageDown on the month ten months back.
        stepped(pltest::WayIn::Enter, pltest::Step::Up, "2026-07-16");
        stepped(pltest::WayIn::ShiftTab, pltest::Step::WheelDown, "2026-07-14");
        stepped(pltest::WayIn::ClickYear, pltest::Step::PageUp, "2036-07-15");
        stepped(pltest::WayIn::ClickMonth, pltest::Step::PageDown, "2025-09-15");
        // An empty stored value marks the row whose first date, 31 February 2027, must be refused.
        QTest::addRow("no such day, then a date") << pltest::WayIn::ClickYear << "31022027"
                                                  << "";
    }
    void aTypedOrSteppedValidUptoIsStoredHoweverTheFocusArrives()
    {
        QFETCH(pltest::WayIn, way);
        QFETCH(QString, keys);
        QFETCH(QString, stored);
        frmLibraryCard *form = cardWindow();
        form->dtpValidDate->setDate(QDate(2026, 7, 15));
        form->txtCardNo->setText(QStringLiteral("60"));
        form->txtName->setText(QStringLiteral("Typed Date"));
        // arriveIn moves the focus into the date box the given way, starting from Remarks; if that
        // already failed the test stops.
        pltest::arriveIn(form->dtpValidDate, way, form->txtRemarks);
        if (QTest::currentTestFailed())
            return;
        // Only messages shown after this point are compared.
        const qsizetype told = prompts().shown.size();
        // typeOrStep types the digits, or performs the step whose name keys holds.
        pltest::typeOrStep(form->dtpValidDate, keys);
        QTest::mouseClick(form->cmdsave, Qt::LeftButton);
        QApplication::processEvents();
        const QString read = QStringLiteral("SELECT OD1 FROM Card WHERE Name = 'Typed Date'");
        // On refusal no card is saved and the focus stays in the date box, so a valid date typed
        // there saves the card with it.
        if (stored.isEmpty()) {
            QCOMPARE(prompts().shownTexts().mid(told),
                     QStringList({QStringLiteral("Invalid Date: 31-02-2027\r\nType a day from 1 to 28: February 2027 "
                                                 "has 28 days.")}));
            QCOMPARE(rows("Card"), 0);
            QVERIFY(form->dtpValidDate->hasFocus());
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("28022027"));
            QTest::mouseClick(form->cmdsave, Qt::LeftButton);
            stored = QStringLiteral("2027-02-28");
        }
        QCOMPARE(prompts().lastMessage().text, QStringLiteral("New Card has been Added"));
        // The date is stored as yyyy-MM-dd text.
        QCOMPARE(db().scalar(read).toString(), stored);
    }

    void tickedCardsArePrinted()
    {
        db().execute(QStringLiteral("INSERT INTO Company (CompanyName, city) VALUES ('Sunrise Library', 'Ludhiana')"));
        addGroup(1, QStringLiteral("Staff"));
        // Cards 1 to 5 take numbers 1 to 5 and dates 1 to 5 January 2030.
        for (int i = 1; i <= 5; ++i)
            addCard(i, i, QStringLiteral("Member %1").arg(i), 1, QStringLiteral("2030-01-0%1").arg(i));
        frmLibraryCard *form = cardWindow();
        // Tick boxes count rows from 0, so rows 1 and 3 are cards 2 and 4.
        pltest::clickTickBox(form->Lv1, 1);
        pltest::clickTickBox(form->Lv1, 3);
        QCOMPARE(form->Lv1->tickedRows(), (std::vector<int>{1, 3}));
        form->cmdPrint->click();
        pl::Database &registry = *program().RegistryDb;
        // One row per ticked card goes into the registry database's Printing table, with the name
        // in T2.
        QCOMPARE(registry.scalar("SELECT count(*) FROM Printing").toInt(), 2);
        QCOMPARE(registry.scalar("SELECT group_concat(T2, '|') FROM Printing").toString(),
                 QStringLiteral("Member 2|Member 4"));
        // The preview is found through the window registry by its name.
        auto *preview = qobject_cast<frmPrint1 *>(
            pl::WindowRegistry::instance().window<frmPrint1>(QStringLiteral("frmPrint1")));
        QVERIFY(preview->isVisible());
        QVERIFY(preview->lblRPTFileName->text().startsWith(QStringLiteral("RPT File :")));
        QVERIFY(preview->lblRPTFileName->text().endsWith(QStringLiteral("Card.rpt")));
        // The preview shows a Card.rpt report of one page for the two cards.
        QCOMPARE(preview->report()->pageCount(), 1);
    }

    void cardsGoToASheetAndComeBack()
    {
        // The company name set here becomes the sheet's title in A1.
        program().CurrentCompanyName = QStringLiteral("Sunrise Library");
        addGroup(1, QStringLiteral("Staff"));
        addCard(1, 11, QStringLiteral("Asha"), 1);
        addCard(2, 12, QStringLiteral("Binu"));
        frmLibraryCard *form = cardWindow();
        click(form->lblExport);
        // The export saves into an Exports folder and asks to open the file; opened records that
        // path.
        QCOMPARE(prompts().opened.size(), 1);
        const QString sheet = prompts().opened.first();
        QVERIFY2(sheet.contains(QStringLiteral("/Exports/")), qPrintable(sheet));
        const QJsonObject cells = pltest::runPythonJson(QStringLiteral("tests/support/xlsx_describe.py"), {sheet})
                                      .object()
                                      .value("cells")
                                      .toObject();
        QCOMPARE(cells.value("A1").toObject().value("v").toString(), QStringLiteral("Sunrise Library"));
        // E5 is the second card row, Binu.
        QCOMPARE(cells.value("E5").toObject().value("v").toString(), QStringLiteral("Binu"));

        // The card open in the window stays as it is while the import adds cards.
        QVERIFY(openRow(form->Lv1, 2));
        // An edit not yet saved stays in the form while the import runs.
        form->txtName->setText(QStringLiteral("Binu, being changed"));
        click(form->lblImport);
        QVERIFY(form->fraImport->isVisible());
        prompts().files.push_back(sheet);
        form->fraImport->cmdSelectExcelFile->click();
        QCOMPARE(form->fraImport->txtPath->text(), sheet);
        // Choosing the file fills To Row with its last used row: two cards after three heading
        // rows give 5.
        QCOMPARE(form->fraImport->txtToRow->text(), QStringLiteral("5"));
        form->fraImport->cmdImportData->click();
        QCOMPARE(prompts().lastMessage().text, QStringLiteral("Enter From Row No. of Entries"));
        form->fraImport->txtFromRow->setText(QStringLiteral("6"));
        form->fraImport->cmdImportData->click();
        QCOMPARE(prompts().lastMessage().text, QStringLiteral("From Row No. cannot be greater than To Row No."));
        // After both refusals nothing has been imported.
        QCOMPARE(rows("Card"), 2);
        form->fraImport->txtFromRow->setText(QStringLiteral("4"));
        form->fraImport->cmdImportData->click();
        QCOMPARE(prompts().lastMessage().text,
                 QStringLiteral("2 records sucessfully fetched\r1 of them has no group: its group name was not found"));
        QVERIFY(!form->fraImport->isVisible());
        QCOMPARE(rows("Card"), 4);
        // The imported cards take keys 3 and 4; Asha's copy finds Staff again, while Binu's has no
        // group and is the one counted.
        QCOMPARE(cardValue(3, "GroupID").toLongLong(), 1);
        QCOMPARE(cardValue(4, "Name").toString(), QStringLiteral("Binu"));
        // The open card keeps its key and its unsaved edit, and saving updates card 2 instead of
        // adding a fifth.
        QCOMPARE(form->cardId(), 2);
        QCOMPARE(form->txtName->text(), QStringLiteral("Binu, being changed"));
        form->cmdsave->click();
        QCOMPARE(cardValue(2, "Name").toString(), QStringLiteral("Binu, being changed"));
        QCOMPARE(rows("Card"), 4);
    }

    void anExportNoProgramOpensSaysWhereItIs()
    {
        addGroup(1, QStringLiteral("Staff"));
        addCard(1, 11, QStringLiteral("Asha"), 1);
        frmLibraryCard *form = cardWindow();
        // With shellOpens false, opening the saved file fails, so the window says where it was
        // saved.
        prompts().shellOpens = false;
        click(form->lblExport);
        QCOMPARE(prompts().opened.size(), 1);
        const QString path = prompts().opened.first();
        // The same name form as the book list's export.
        static const QRegularExpression name(
            QStringLiteral("^Card List \\d{4}-\\d\\d-\\d\\d \\d\\d\\.\\d\\d\\.\\d\\d\\.xlsx$"));
        // The name holds "Card List" and the date and time, with dots between hours, minutes and
        // seconds.
        QVERIFY2(name.match(QFileInfo(path).fileName()).hasMatch(), qPrintable(path));
        // The message gives the full path after "\r".
        QCOMPARE(prompts().lastMessage().text, QStringLiteral("The card list has been saved as\r") + path);
        QCOMPARE(prompts().lastMessage().icon, pl::MessageIcon::Information);
        // The file exists and is not empty.
        QVERIFY(QFileInfo(path).size() > 0);
    }

    // The import's progress bar and message leave the window without a focused control: the focus comes
    // back, so Esc closes the window at once.
    void escClosesTheWindowAtOnceAfterAnImport_data()
    {
        QTest::addColumn<bool>("readable");
        QTest::newRow("imported, the panel gone: the first control") << true;
        QTest::newRow("no workbook, the panel open: the Import Data button") << false;
    }
    void escClosesTheWindowAtOnceAfterAnImport()
    {
        // readable uses the sample workbook from the template folder; otherwise a text file with
        // an .xlsx name is imported.
        QFETCH(bool, readable);
        addGroup(1, QStringLiteral("Class 10"));
        QString path = QDir(qEnvironmentVariable("PAGELARK_TEMPLATE_HOME"))
                           .filePath(QStringLiteral("Cards Data Import.xlsx"));
        if (!readable) {
            path = m_session->home().file(QStringLiteral("Cards.xlsx"));
            writeHostileFile(path, QStringLiteral("text"));
        }
        frmLibraryCard *form = cardWindow();
        QPointer<frmLibraryCard> guard(form);
        click(form->lblImport);
        form->fraImport->txtPath->setText(path);
        form->fraImport->txtFromRow->setText(QStringLiteral("4"));
        form->fraImport->txtToRow->setText(QStringLiteral("6"));
        QTest::mouseClick(form->fraImport->cmdImportData, Qt::LeftButton);
        // The sample's rows 4 to 6 add three cards; the text file adds none and leaves the panel
        // open.
        QCOMPARE(rows("Card"), readable ? 3 : 0);
        QCOMPARE(form->fraImport->isVisible(), !readable);
        // The list is not refilled by an import.
        QCOMPARE(form->Lv1->rowCount(), 0);
        // QTRY_VERIFY waits until the focus has come back to a control inside the window.
        QTRY_VERIFY(form->isAncestorOf(QApplication::focusWidget()));
        if (!readable)
            QCOMPARE(QApplication::focusWidget(), form->fraImport->cmdImportData);
        // One Esc must close the window; the QPointer guard turns null once it is deleted.
        pltest::pressKey(Qt::Key_Escape);
        pltest::ProgramSession::flushDeletes();
        QVERIFY(!guard);
    }

    void theSampleCardSheetImports()
    {
        addGroup(1, QStringLiteral("Class 10"));
        const QString sample = QDir(qEnvironmentVariable("PAGELARK_TEMPLATE_HOME"))
                                   .filePath(QStringLiteral("Cards Data Import.xlsx"));
        QVERIFY2(QFileInfo::exists(sample), qPrintable(sample));
        frmLibraryCard *form = cardWindow();
        click(form->lblImport);
        prompts().files.push_back(sample);
        form->fraImport->cmdSelectExcelFile->click();
        // Choosing the sample sets To Row to 6, its last used row.
        QCOMPARE(form->fraImport->txtToRow->text(), QStringLiteral("6"));
        form->fraImport->txtFromRow->setText(QStringLiteral("4"));
        form->fraImport->cmdImportData->click();
        QCOMPARE(rows("Card"), 3);
        QCOMPARE(cardValue(1, "Name").toString(), QStringLiteral("Asha Verma"));
        // The first card's group name matches the added group, key 1.
        QCOMPARE(cardValue(1, "GroupID").toLongLong(), 1);
    }
};

QTEST_MAIN(CardWindowsTest)
#include "tst_cardwindows.moc"
