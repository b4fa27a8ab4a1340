-- DB/Quillon12_Backup.mdb: the template every company data file is copied
-- from. It holds the tables of a company and only the rows a new company
-- needs before creation writes its own (the Account row 1).
-- The columns the schema upgrade adds on opening a company are in
-- upgrade-company.sql, not here, except those it adds to files made before
-- this template had them (Book.AccessionVal and BarcodeVal, the Book
-- indexes that hold them, the triggers, Voucher_Type_SrNo).
-- Statements are separated by semicolons and run in order. The trigger
-- bodies hold semicolons of their own: run the file whole (sqlite3_exec),
-- or split it only where sqlite3_complete() says a statement ends.

------------------------------------------------------------------------------
-- Catalogue
------------------------------------------------------------------------------

-- One row per copy of a book. The defaults of the circulation columns are
-- the "on the shelf" state: the spreadsheet import leaves those columns out.
CREATE TABLE Book (
    BookID      INTEGER PRIMARY KEY,        -- largest plus one
    Date        TEXT COLLATE NOCASE,        -- free text as typed (no date check)
    AccessionNo TEXT COLLATE NOCASE,
    title       TEXT COLLATE NOCASE,
    Author      TEXT COLLATE NOCASE,
    Subject     TEXT COLLATE NOCASE,
    Publisher   TEXT COLLATE NOCASE,
    Edition     TEXT COLLATE NOCASE,
    Year        TEXT COLLATE NOCASE,
    Pages       TEXT COLLATE NOCASE,
    VOL         TEXT COLLATE NOCASE,
    Source      TEXT COLLATE NOCASE,
    BillNo      TEXT COLLATE NOCASE,
    Cost        REAL,
    Class       TEXT COLLATE NOCASE,
    BookNo      TEXT COLLATE NOCASE,
    WithdrawlNo TEXT COLLATE NOCASE,
    Remarks     TEXT COLLATE NOCASE,
    OT11        TEXT COLLATE NOCASE,        -- location or rack
    OT12        TEXT COLLATE NOCASE,        -- topic
    OT13        TEXT COLLATE NOCASE,        -- ISBN
    OT14        TEXT COLLATE NOCASE,        -- barcode text
    OT15        TEXT COLLATE NOCASE,        -- category
    OT16        TEXT COLLATE NOCASE,        -- stream
    Status      TEXT COLLATE NOCASE DEFAULT 'Available',  -- "Available" or "Issue"
    IssueID     INTEGER DEFAULT 0,          -- VoucherID of the open issue voucher, 0 on the shelf
    Name        TEXT COLLATE NOCASE DEFAULT '',
    RollNo      TEXT COLLATE NOCASE DEFAULT '',
    CardID      INTEGER DEFAULT 0,
    CardNo      INTEGER DEFAULT 0,
    IssueDate   TEXT COLLATE NOCASE DEFAULT '', -- text date "dd-MMM-yy" (kept as text on purpose), empty on the shelf
    AccessionVal REAL,                      -- Val(AccessionNo), 0 for none: the list order and the next accession
    BarcodeVal  REAL                        -- Val(OT14), 0 for none: the list order by barcode
);

-- The book list's five prefix filters (a range on the NOCASE text) and the duplicate checks (=).
-- Each also holds both order values, so the matches of a filter are sorted from the index alone.
CREATE INDEX Book_Filter_AccessionNo ON Book (AccessionNo, AccessionVal, BarcodeVal);
CREATE INDEX Book_Filter_title ON Book (title, AccessionVal, BarcodeVal);
CREATE INDEX Book_Filter_Subject ON Book (Subject, AccessionVal, BarcodeVal);
CREATE INDEX Book_Filter_Edition ON Book (Edition, AccessionVal, BarcodeVal);
CREATE INDEX Book_Filter_OT11 ON Book (OT11, AccessionVal, BarcodeVal);
CREATE INDEX Book_OT14 ON Book (OT14);
-- The list's two orders (ties by BookID, which each index holds) and the largest accession.
CREATE INDEX Book_AccessionVal ON Book (AccessionVal);
CREATE INDEX Book_BarcodeVal ON Book (BarcodeVal);
CREATE INDEX Book_CardID ON Book (CardID);
CREATE INDEX Book_Status ON Book (Status);
-- The books out in the pending list's order: a few thousand entries of a catalogue of any size.
CREATE INDEX Book_Out ON Book (AccessionVal, title) WHERE Status < 'Available' OR Status > 'Available';

-- The two triggers that keep AccessionVal and BarcodeVal in step with their texts, whoever writes a
-- book. The build writes them here from tools/mkbooktriggers.cpp, as it does in upgrade-company.sql,
-- so a new company file and an upgraded one hold the same triggers.
-- @book-numbers-triggers

-- Member groups.
CREATE TABLE Group1 (
    GroupID    INTEGER PRIMARY KEY,         -- largest plus one
    GroupName  TEXT COLLATE NOCASE,
    FinePerDay REAL,
    MaxBooks   INTEGER,                     -- 0 or NULL: no limit
    MaxDays    INTEGER,
    Remarks    TEXT COLLATE NOCASE
);

CREATE INDEX Group1_GroupName ON Group1 (GroupName);

-- Member cards.
CREATE TABLE Card (
    CardID    INTEGER PRIMARY KEY,          -- largest plus one
    CardNo    INTEGER,                      -- number text converts, other text is refused (triggers below)
    GroupID   INTEGER,                      -- NULL when no group of the picked name existed
    GroupName TEXT COLLATE NOCASE,          -- copy of the group's name at the save
    RollNo    TEXT COLLATE NOCASE,
    Name      TEXT COLLATE NOCASE,
    Contact1  TEXT COLLATE NOCASE,
    Contact2  TEXT COLLATE NOCASE,
    OT11      TEXT COLLATE NOCASE,          -- father's name
    OT12      TEXT COLLATE NOCASE,          -- address
    OT13      TEXT COLLATE NOCASE,          -- city or village
    OT14      TEXT COLLATE NOCASE,          -- district or tehsil
    OT15      TEXT COLLATE NOCASE,          -- full path of the photo file
    Remarks   TEXT COLLATE NOCASE,
    OD1       TEXT                          -- valid-until date, ISO "yyyy-MM-dd"
);

-- The spreadsheet import writes the cell text as it stands. Text that reads
-- as a number is converted by the column's affinity, any other text must be
-- refused rather than stored. A CHECK sees the value before that conversion
-- and would refuse "12" as well, so the stored value is tested after it.
CREATE TRIGGER Card_CardNo_number_insert AFTER INSERT ON Card
WHEN typeof(NEW.CardNo) NOT IN ('integer', 'real', 'null')
BEGIN
    SELECT RAISE(ABORT, 'Data type conversion error');
END;

CREATE TRIGGER Card_CardNo_number_update AFTER UPDATE OF CardNo ON Card
WHEN typeof(NEW.CardNo) NOT IN ('integer', 'real', 'null')
BEGIN
    SELECT RAISE(ABORT, 'Data type conversion error');
END;

CREATE INDEX Card_CardNo ON Card (CardNo);
CREATE INDEX Card_Name ON Card (Name);
CREATE INDEX Card_GroupID ON Card (GroupID);
CREATE INDEX Card_OD1 ON Card (OD1);

------------------------------------------------------------------------------
-- Circulation
------------------------------------------------------------------------------

-- Issue and return vouchers. One VoucherID counter for both types, SrNo
-- counts per type. Card, group and book columns are copies taken at the save.
-- The four return-only columns stay NULL on issue rows.
CREATE TABLE Voucher (
    VoucherID       INTEGER PRIMARY KEY,    -- largest plus one over both types
    TransactionType TEXT COLLATE NOCASE,    -- "Issue" or "Receipt"
    Date            TEXT,                   -- voucher date, ISO "yyyy-MM-dd"
    SrNo            INTEGER,
    CardID          INTEGER,
    CardNo          INTEGER,
    AccessionNo     TEXT COLLATE NOCASE,
    GroupID         INTEGER,
    GroupName       TEXT COLLATE NOCASE,
    Name            TEXT COLLATE NOCASE,
    RollNo          TEXT COLLATE NOCASE,
    Contact1        TEXT COLLATE NOCASE,
    Contact2        TEXT COLLATE NOCASE,
    BookID          INTEGER,
    title           TEXT COLLATE NOCASE,
    Author          TEXT COLLATE NOCASE,
    Subject         TEXT COLLATE NOCASE,
    Publisher       TEXT COLLATE NOCASE,
    Edition         TEXT COLLATE NOCASE,
    Year            TEXT COLLATE NOCASE,
    Pages           TEXT COLLATE NOCASE,
    VOL             TEXT COLLATE NOCASE,
    IssueID         INTEGER,                -- return rows: VoucherID of the issue it closes
    DaysDelayed     INTEGER,
    TotalFine       REAL,
    FineReceiptNo   INTEGER,
    Remarks         TEXT COLLATE NOCASE
);

-- Next serial number of a type: a seek at the end of the type's run.
CREATE INDEX Voucher_Type_SrNo ON Voucher (TransactionType, SrNo);
-- Registers: one type, a date range, ordered by date then serial number.
CREATE INDEX Voucher_Type_Date_SrNo ON Voucher (TransactionType, Date, SrNo);
-- Ledger: the return row that names an issue.
CREATE INDEX Voucher_Type_IssueID ON Voucher (TransactionType, IssueID);
-- Ledger by card, and the card delete guard.
CREATE INDEX Voucher_CardID_Type_Date ON Voucher (CardID, TransactionType, Date);
-- Book delete guard.
CREATE INDEX Voucher_BookID ON Voucher (BookID);

------------------------------------------------------------------------------
-- Administration
------------------------------------------------------------------------------

-- The company's details, one row written by company creation.
CREATE TABLE Company (
    CompanyName TEXT COLLATE NOCASE,
    DealsIn     TEXT COLLATE NOCASE,
    Address     TEXT COLLATE NOCASE,
    Address2    TEXT COLLATE NOCASE,
    city        TEXT COLLATE NOCASE,
    phone       TEXT COLLATE NOCASE,
    mobile      TEXT COLLATE NOCASE,
    email       TEXT COLLATE NOCASE,
    Website     TEXT COLLATE NOCASE,
    TINNo       TEXT COLLATE NOCASE,
    CSTNo       TEXT COLLATE NOCASE,
    ITPan       TEXT COLLATE NOCASE,
    DLNo1       TEXT COLLATE NOCASE,
    DLNo2       TEXT COLLATE NOCASE,
    SubName     TEXT COLLATE NOCASE,        -- GST state code
    EnableSED   TEXT COLLATE NOCASE,        -- state name
    DutyType    TEXT COLLATE NOCASE,        -- GST number
    OT3         TEXT COLLATE NOCASE,        -- sender mail address
    OT4         TEXT COLLATE NOCASE         -- password of that mail account (the file itself is encrypted)
);

CREATE INDEX Company_CompanyName ON Company (CompanyName);

-- The company's financial year, one row written by company creation.
CREATE TABLE FinancialYear (
    StartDate TEXT COLLATE NOCASE,          -- text date "dd-MMM-yy" (kept as text on purpose)
    EndDate   TEXT COLLATE NOCASE           -- text date "dd-MMM-yy" (kept as text on purpose)
);

-- Ledger-account rows. Company creation sets State and OT23 of row 1,
-- so the template ships that row.
CREATE TABLE Account (
    AccountID INTEGER PRIMARY KEY,
    State     TEXT COLLATE NOCASE,          -- state name
    OT23      TEXT COLLATE NOCASE           -- GST state code
);

INSERT INTO Account (AccountID, State, OT23) VALUES (1, NULL, NULL);

-- Sign-in accounts. Company creation writes the first user with UserID 2.
CREATE TABLE Users (
    UserID       INTEGER PRIMARY KEY,       -- largest plus one
    UserName     TEXT COLLATE NOCASE,
    UserFullName TEXT COLLATE NOCASE,
    UserPosition TEXT COLLATE NOCASE,       -- a position name, or "SUPER USER"
    Password     TEXT                       -- password hash string, never the password itself
);

CREATE INDEX Users_UserName ON Users (UserName);

-- Positions (named roles). "SUPER USER" needs no row.
CREATE TABLE Position (
    PositionID   INTEGER PRIMARY KEY,       -- largest plus one
    PositionName TEXT COLLATE NOCASE
);

CREATE INDEX Position_PositionName ON Position (PositionName);

-- Rights rows: five per position, one per entry ("Book", "Card", "User",
-- "Book Issue", "Book Receipt"). Flags are "Y" or "N".
CREATE TABLE UserProfile (
    PositionID INTEGER,
    Position   TEXT COLLATE NOCASE,
    Entry      TEXT COLLATE NOCASE,
    "Add"      TEXT COLLATE NOCASE,
    Modify     TEXT COLLATE NOCASE,
    "Delete"   TEXT COLLATE NOCASE,
    Print      TEXT COLLATE NOCASE
);

CREATE INDEX UserProfile_PositionID ON UserProfile (PositionID);
CREATE INDEX UserProfile_Entry_Position ON UserProfile (Entry, Position);

-- Sign-in log, one row per successful sign-in.
CREATE TABLE Login (
    LoginNo   INTEGER PRIMARY KEY,          -- largest plus one
    UserID    INTEGER,
    LoginTime TEXT                          -- date and time, ISO "yyyy-MM-dd HH:mm:ss"
);

------------------------------------------------------------------------------
-- Tables read or upgraded but not otherwise used
------------------------------------------------------------------------------

-- Read to its end when the menu is built, none of its values is used.
CREATE TABLE Options (
    OT10 TEXT COLLATE NOCASE
);

-- Its columns come from the schema upgrade. A table needs one column to
-- exist, hence the key.
CREATE TABLE DbInfo (
    DbInfoID INTEGER PRIMARY KEY
);
