-- Schema upgrade of a company data file, run each time a company is opened.
-- One statement per column, in this order. Each runs on its own: a column
-- that is already there makes its statement fail and is no error.
-- Comments never hold a semicolon. Statements end at a semicolon, a trigger
-- at the semicolon after its END.

ALTER TABLE DbInfo ADD COLUMN ON1 REAL;
ALTER TABLE DbInfo ADD COLUMN ON2 REAL;
ALTER TABLE DbInfo ADD COLUMN ON3 REAL;
ALTER TABLE DbInfo ADD COLUMN ON4 REAL;
ALTER TABLE DbInfo ADD COLUMN ON5 REAL;
ALTER TABLE FinancialYear ADD COLUMN OT1 TEXT COLLATE NOCASE;
ALTER TABLE FinancialYear ADD COLUMN OT2 TEXT COLLATE NOCASE;
ALTER TABLE FinancialYear ADD COLUMN OT3 TEXT COLLATE NOCASE;
ALTER TABLE FinancialYear ADD COLUMN OT4 TEXT COLLATE NOCASE;
ALTER TABLE FinancialYear ADD COLUMN OT5 TEXT COLLATE NOCASE;
ALTER TABLE FinancialYear ADD COLUMN OT6 TEXT COLLATE NOCASE;
ALTER TABLE FinancialYear ADD COLUMN OT7 TEXT COLLATE NOCASE;
ALTER TABLE FinancialYear ADD COLUMN OT8 TEXT COLLATE NOCASE;
ALTER TABLE FinancialYear ADD COLUMN OT9 TEXT COLLATE NOCASE;
ALTER TABLE FinancialYear ADD COLUMN OT10 TEXT COLLATE NOCASE;
ALTER TABLE FinancialYear ADD COLUMN ON1 REAL;
ALTER TABLE FinancialYear ADD COLUMN ON2 REAL;
ALTER TABLE FinancialYear ADD COLUMN ON3 REAL;
ALTER TABLE FinancialYear ADD COLUMN ON4 REAL;
ALTER TABLE FinancialYear ADD COLUMN ON5 REAL;
-- Company files made before the serial-number index get it here.
CREATE INDEX IF NOT EXISTS Voucher_Type_SrNo ON Voucher (TransactionType, SrNo);
-- The member ledger names the card index, and reads each issue's return through
-- the return index: every company file has them.
CREATE INDEX IF NOT EXISTS Voucher_CardID_Type_Date ON Voucher (CardID, TransactionType, Date);
CREATE INDEX IF NOT EXISTS Voucher_Type_IssueID ON Voucher (TransactionType, IssueID);

-- The stored numeric values of the accession number and the barcode, with the
-- indexes that the book list's filters and orders and the next numbers read.
ALTER TABLE Book ADD COLUMN AccessionVal REAL;
ALTER TABLE Book ADD COLUMN BarcodeVal REAL;
CREATE INDEX IF NOT EXISTS Book_AccessionVal ON Book (AccessionVal);
CREATE INDEX IF NOT EXISTS Book_BarcodeVal ON Book (BarcodeVal);
-- Fills the values of books written before the columns existed. Every write
-- stores them, so on later openings the two index look-ups find nothing to do.
UPDATE Book SET AccessionVal = IFNULL(val(AccessionNo), 0), BarcodeVal = IFNULL(val(OT14), 0)
WHERE AccessionVal IS NULL OR BarcodeVal IS NULL;
-- The filter indexes hold the order values, the plain ones they replace go.
DROP INDEX IF EXISTS Book_AccessionNo;
DROP INDEX IF EXISTS Book_title;
CREATE INDEX IF NOT EXISTS Book_Filter_AccessionNo ON Book (AccessionNo, AccessionVal, BarcodeVal);
CREATE INDEX IF NOT EXISTS Book_Filter_title ON Book (title, AccessionVal, BarcodeVal);
CREATE INDEX IF NOT EXISTS Book_Filter_Subject ON Book (Subject, AccessionVal, BarcodeVal);
CREATE INDEX IF NOT EXISTS Book_Filter_Edition ON Book (Edition, AccessionVal, BarcodeVal);
CREATE INDEX IF NOT EXISTS Book_Filter_OT11 ON Book (OT11, AccessionVal, BarcodeVal);
-- The books out in the pending list's order.
CREATE INDEX IF NOT EXISTS Book_Out ON Book (AccessionVal, title) WHERE Status < 'Available' OR Status > 'Available';
-- The triggers of older files called a function only this program has, which kept other
-- programs from writing books: they give way to ones that use SQLite's own functions.
DROP TRIGGER IF EXISTS Book_values_insert;
DROP TRIGGER IF EXISTS Book_values_update;
-- The build writes the new ones here from tools/mkbooktriggers.cpp, as it does in company.sql.
-- @book-numbers-triggers
-- Sign-in reads the sender address from email, the details window wrote it only to OT3: a company
-- whose email stayed empty takes the address given there.
UPDATE Company SET email = OT3 WHERE (email IS NULL OR email = '') AND OT3 IS NOT NULL AND OT3 <> '';
