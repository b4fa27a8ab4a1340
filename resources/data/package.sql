-- Package.mdb: the shipped product row (splash picture and support links).
-- The help-video tables are created later by upgrade-package.sql when a
-- company is opened, not here.
-- Statements are separated by semicolons and run in order. Comments never
-- hold a semicolon, so the file can also be split statement by statement.

CREATE TABLE Develop (
    SplashPicture BLOB,                     -- raw bytes of a picture file, filled in by the build
    OM2     TEXT COLLATE NOCASE,            -- web-site link (home screen)
    OM3     TEXT COLLATE NOCASE,            -- live-chat link (home screen)
    OM6     TEXT COLLATE NOCASE,            -- sign-in link 1
    OM7     TEXT COLLATE NOCASE,            -- sign-in link 2
    OM8     TEXT COLLATE NOCASE,            -- sign-in link 3
    Product TEXT COLLATE NOCASE,            -- product name
    ON10    INTEGER                         -- partner number for the video-link request
);

-- Links point at our own product site only. Empty or NULL means "no link".
INSERT INTO Develop (SplashPicture, OM2, OM3, OM6, OM7, OM8, Product, ON10)
VALUES (NULL,
        'https://pagelark.example/',
        'https://pagelark.example/support/chat',
        'https://pagelark.example/community',
        'https://pagelark.example/news',
        'https://pagelark.example/support',
        'Pagelark',
        0);
