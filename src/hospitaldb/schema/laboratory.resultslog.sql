-- LABORATORY: the print log of released results, one row per request.
-- PrintedByStation is 'Y' once a nursing station printed the result.
CREATE TABLE LABORATORY..TBLABLOGBOOK (
    LogID IDENTITY,
    RequestNum VARCHAR(20),
    IdNum VARCHAR(20),
    PrintedByStation VARCHAR(1),
    PrintedBy VARCHAR(20),
    PrintedDate DATETIME
);
CREATE INDEX ix_laboratory_tblablogbook_request ON LABORATORY..TBLABLOGBOOK (RequestNum);
