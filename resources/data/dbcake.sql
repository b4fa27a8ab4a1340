-- BarDb/dbCake.mdb: the barcode-label work rows that the label catalogue
-- report reads. Shipped empty. Each label run empties the table and writes
-- one row per labelled book, so no key: two labels may carry the same
-- accession number or file name.
-- Statements are separated by semicolons. Comments never hold a semicolon.

CREATE TABLE Cake (
    CakeID   TEXT COLLATE NOCASE,           -- accession number
    CakeName TEXT COLLATE NOCASE,           -- title
    FileName TEXT COLLATE NOCASE,           -- barcode text followed by ".jpg"
    OT2      TEXT COLLATE NOCASE,           -- full path of the label picture in Bar/
    OT3      TEXT COLLATE NOCASE,           -- author
    OT4      TEXT COLLATE NOCASE,           -- subject
    OT5      TEXT COLLATE NOCASE,           -- publisher
    OT6      TEXT COLLATE NOCASE,           -- location or rack
    OT7      TEXT COLLATE NOCASE,           -- edition
    Span     TEXT COLLATE NOCASE            -- label columns the label takes: 1, or 2 and 3 for a long barcode
);
