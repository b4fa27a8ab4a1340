-- Companies12.mdb: the registry of created companies, the company-folder
-- settings and the report staging table.
-- Statements are separated by semicolons and run in order. Comments never
-- hold a semicolon, so the file can also be split statement by statement.

-- One row per company ever created. Company creation is the only writer.
CREATE TABLE Company (
    CompanyID   INTEGER PRIMARY KEY,        -- the company number, equal to the folder number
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
    path        TEXT COLLATE NOCASE,        -- the company folder: root, "\Data ", number
    StartDate   TEXT,                       -- date, ISO "yyyy-MM-dd"
    EndDate     TEXT                        -- date, ISO "yyyy-MM-dd"
);

-- Settings of the company folders. One row is expected, nothing adds or
-- deletes rows. Readers take the last row read.
CREATE TABLE Path (
    Defaultpath TEXT COLLATE NOCASE,        -- root of the company folders, "Data" = the program folder's Data folder
    OD1         TEXT                        -- time of the last backup, ISO "yyyy-MM-dd HH:mm:ss"
);

INSERT INTO Path (Defaultpath, OD1) VALUES ('Data', NULL);

-- Report staging rows: every print command empties the table and writes one
-- row per printed line. No key, no order relied on. Numbers written into the
-- T columns are kept as their decimal text (text affinity does that).
CREATE TABLE Printing (
    T1  TEXT COLLATE NOCASE,
    T2  TEXT COLLATE NOCASE,
    T3  TEXT COLLATE NOCASE,
    T4  TEXT COLLATE NOCASE,
    T5  TEXT COLLATE NOCASE,
    T6  TEXT COLLATE NOCASE,
    T7  TEXT COLLATE NOCASE,
    T8  TEXT COLLATE NOCASE,
    T9  TEXT COLLATE NOCASE,
    T10 TEXT COLLATE NOCASE,
    T11 TEXT COLLATE NOCASE,
    T12 TEXT COLLATE NOCASE,
    T13 TEXT COLLATE NOCASE,
    T14 TEXT COLLATE NOCASE,
    T15 TEXT COLLATE NOCASE,
    T16 TEXT COLLATE NOCASE,
    T17 TEXT COLLATE NOCASE,
    T18 TEXT COLLATE NOCASE,
    T19 TEXT COLLATE NOCASE,
    T20 TEXT COLLATE NOCASE,
    T21 TEXT COLLATE NOCASE,
    T22 TEXT COLLATE NOCASE,
    T23 TEXT COLLATE NOCASE,
    T24 TEXT COLLATE NOCASE,
    T25 TEXT COLLATE NOCASE,
    T26 TEXT COLLATE NOCASE,
    N1  INTEGER,                            -- the row number of the register prints
    c1  TEXT COLLATE NOCASE,                -- company header: CompanyName
    c2  TEXT COLLATE NOCASE,                -- Address
    c3  TEXT COLLATE NOCASE,                -- Address2
    c4  TEXT COLLATE NOCASE,                -- city
    c5  TEXT COLLATE NOCASE,                -- phone
    c6  TEXT COLLATE NOCASE,                -- mobile
    c7  TEXT COLLATE NOCASE                 -- TINNo
);
