// The code search's station and dosage lists, used by the charge screens.
#include "components/clsCodeSearch.h"
#include "components/codesearchkinds.h"

REGISTER_CODE_SEARCH_KIND(stations)
{
    CodeSearchKind k;
    k.number = 10;
    k.title = QStringLiteral("Stations");
    k.record = QStringLiteral("StationRecord");
    k.select = QStringLiteral("SELECT StationID AS ResultCode, Station FROM BUILD_FILE..tbCoStation");
    k.codeColumn = QStringLiteral("StationID");
    k.nameColumns = {QStringLiteral("Station")};
    k.orderBy = QStringLiteral("Station, StationID");
    k.columns = {{QStringLiteral("ResultCode"), QStringLiteral("Code")}, {QStringLiteral("Station"), QStringLiteral("Station")}};
    return k;
}

// Dosages of a medicine charge: the code and how many units a day it gives.
REGISTER_CODE_SEARCH_KIND(dosages)
{
    CodeSearchKind k;
    k.number = 16;
    k.title = QStringLiteral("Dosages");
    k.record = QStringLiteral("DosageRecord");
    k.select = QStringLiteral("SELECT DosageID AS ResultCode, Dosage, Frequency FROM BUILD_FILE..tbCoDosage");
    k.codeColumn = QStringLiteral("DosageID");
    k.nameColumns = {QStringLiteral("Dosage")};
    k.orderBy = QStringLiteral("Dosage, DosageID");
    k.columns = {{QStringLiteral("ResultCode"), QStringLiteral("Code")},
                 {QStringLiteral("Dosage"), QStringLiteral("Dosage")},
                 {QStringLiteral("Frequency"), QStringLiteral("Frequency")}};
    return k;
}
