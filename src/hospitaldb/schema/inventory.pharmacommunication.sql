-- INVENTORY: the requests the pharmacy ("PC") and the central supply ("CC")
-- have received for a visit. isPosted stays NULL until the request is
-- posted as a charge; RecordStatus "R" marks a revoked request.
CREATE TABLE INVENTORY..tbPharmaCommunication (
    idNum VARCHAR(20) NOT NULL,
    RevenueID VARCHAR(10),
    isPosted BIT,
    RecordStatus VARCHAR(1)
);
CREATE INDEX ix_inventory_tbpharmacommunication_idnum ON INVENTORY..tbPharmaCommunication (idNum);
