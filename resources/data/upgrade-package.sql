-- Schema upgrade of Package.mdb, run each time a company is opened.
-- Every statement runs on its own. A table that is already there is left
-- alone together with its rows.
-- Comments never hold a semicolon, so the file can be split statement by statement.

-- Help-video list, refreshed from the video-link service.
CREATE TABLE IF NOT EXISTS VideosLink (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,  -- counter, never reused
    SerialNo    INTEGER,
    Title       TEXT COLLATE NOCASE,
    VideoLink   TEXT COLLATE NOCASE,
    Description TEXT COLLATE NOCASE,
    ReleaseDate TEXT                                -- date and time, ISO "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss"
);

-- The list is shown in SerialNo order.
CREATE INDEX IF NOT EXISTS VideosLink_SerialNo ON VideosLink (SerialNo);

-- Featured video of the home screen.
CREATE TABLE IF NOT EXISTS MainVideos (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,  -- counter, never reused
    SerialNo    INTEGER,
    Title       TEXT COLLATE NOCASE,
    VideoLink   TEXT COLLATE NOCASE,
    Description TEXT COLLATE NOCASE,
    ReleaseDate TEXT,                               -- date and time, ISO "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss"
    ON1         REAL
);
