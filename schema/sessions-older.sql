-- The sessions of packages made before FavouriteBased, FavouriteFileName,
-- PrescriptionID and IsReported existed.
CREATE TABLE [Sessions] (
    [ClientID] INTEGER NOT NULL,
    [SessionID] INTEGER NOT NULL,
    [DateTime] DATETIME,
    [FileName] VARCHAR(255),
    [Duration] SINGLE DEFAULT 0,
    [CPTCode] VARCHAR(20),
    [FullSaving] YESNO DEFAULT 1,
    [OpenSession] YESNO DEFAULT 0,
    [Description] MEMO,
    [Screen1FileName] VARCHAR(255),
    [Screen2FileName] VARCHAR(255),
    [Screen3FileName] VARCHAR(255),
    [Screen4FileName] VARCHAR(255),
    [Screen5FileName] VARCHAR(255),
    [Notes] MEMO,
    [TemporaryMarkerVChannel] SMALLINT DEFAULT 0,
    [TemporaryMarkerCondition] SMALLINT DEFAULT 0
);
CREATE INDEX [SessionsByClient] ON [Sessions] ([ClientID], [SessionID]);
