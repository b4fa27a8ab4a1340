-- Schema upgrade of a company data file, run each time a company is opened.
-- One statement per column, in this order. Each runs on its own: a column
-- that is already there makes its statement fail and is no error.
-- Comments never hold a semicolon, so the file can be split statement by statement.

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
