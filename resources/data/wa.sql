-- wa/WaDB.mdb: the message waiting for the external message sender.
-- Shipped empty. Each hand-off from the preview window replaces the one
-- row, and the sender program reads it on its own after it is started.
-- Statements are separated by semicolons. Comments never hold a semicolon.

CREATE TABLE wa (
    T1       TEXT COLLATE NOCASE,           -- always N/A
    wanumber TEXT COLLATE NOCASE,           -- 91 followed by the ten-digit number
    M1       TEXT COLLATE NOCASE,           -- full path of the report PDF
    Msg      TEXT COLLATE NOCASE            -- message text, lines separated by the two characters \n
);
