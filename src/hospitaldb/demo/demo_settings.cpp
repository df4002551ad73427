// The demo hospital's settings: its identity, the hospital-wide and station
// switches, the operating room's department switches and the holidays.
#include "hospitaldb/demo/democlient.h"
#include "hospitaldb/hospitaldb.h"
#include "platform/db/clock.h"
#include "platform/db/connection.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>

#include <utility>

namespace hospitaldb {

// Loads the settings under the default client code; the work and the transaction belong to the
// overload below.
void loadDemoSettings(Connection& c) { loadDemoSettings(c, QString::fromLatin1(kDemoDefaultClient)); }

// Writes one row to each of the two settings tables, then the named switches and the holidays, in
// a single transaction. The client code is stored as given and is not compared with demoClients()
// here; demoClient() turns typed text into a listed code.
void loadDemoSettings(Connection& c, const QString& clientCode)
{
    Transaction t(c);

    // Values match the columns by position alone, 49 of each, so a column added in the middle
    // needs its value at the same place. The value groups follow the column list; for example the
    // line of thirteen runs from AllowZeroOnHand to IsAllowOPDShowLabSpecimen.
    c.execute(QStringLiteral(
                  "insert into PATIENT_DATA..tbHospitalInfo (Company, Address1, Address2, Bygeneric, MTSServerName, "
                  "IsNursePrint, PhoneNum, clientname, IsLBDirectCharging, IsXRDirectCharging, IsUSDirectCharging, "
                  "IsCTDirectCharging, IsHSDirectCharging, IsShowAmount, IsPrintChargeSlip, IsCutoffClearance, "
                  "CutoffClearanceTime, IsValidateRoomTransfer, IsShowBillClaimSlip, "
                  "IsAllowRoomTransferWithPendingRequest, IsAllowBillingCheckListEntry, "
                  "IsAllowZeroAmountForORProcedures, IsAllowORPostChargesIfCashBasis, "
                  "IsAllowSupervisorCodeForCancellationOfCharges, IsAllowPostReturnMedicinesInOR, "
                  "IsAllowClinicalAssessmentWithoutValidation, IsAllowEntryOfReasonForCancellation, "
                  "IsAllowByPassClinicalDepartmentCashBasis, PSIOxygenComputationType, isallowopenclosetank, isstat, "
                  "CashStatRate, chargeStatRate, AllowZeroOnHand, isORTechPrint, isListCost, IsCompanyPrice, "
                  "IsAllowEditAmount, IsAllowTaggingORPrc, IsShowMarkUp, IsAllowOREntry, IsAntiBiotic, "
                  "isAllowLowerUnitPrice, blnRequireRadioReason, HighAlert, IsAllowOPDShowLabSpecimen, "
                  "OREditSchedProcedure, OR_AllowEditScheduleDateTime, VSAllowINC) "
                  "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                  "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {QStringLiteral("St. Brigid Quillmere Medical Center"),
               QStringLiteral("1200 Harbor View Road, Port Ellery"), QStringLiteral("Port Ellery 8100"),
               0, QStringLiteral("APPSRV01"), 1, QStringLiteral("(082) 555-0142 loc. 210"), clientCode,
               1, 1, 0, 0, 0, // direct charging: laboratory and X-ray
               1, 1, 0, // show amounts, print the charge slip, no clearance cut-off
               QDateTime(QDate(1900, 1, 1), QTime(17, 0)),
               0, 0, 0, 0, // room transfer and billing checklist rules
               1, 0, 1, 1, 0, 1, 0, // zero-amount OR procedures, supervisor code, returns, reasons
               1, 0, 1, // oxygen by quantity, no open/close tank, STAT rate asked
               30.0, 0.0, // STAT/holiday rate
               0, 1, 0, 0, 1, 1, 1, 0, 1, 0, 0, 1, 0, // stock, printing, pricing and entry rules
               1, 1, 0}); // schedule editing, incomplete vital signs refused

    // Again matched by position, 23 of each. Read against the column list, the less obvious values
    // are ORAfterTime "1700" as text, ORAfterTimeRate 30, AfterTimeStatHours 24,
    // SecProcPercentDiscount 50 and AssessmentMaxItems 15.
    c.execute(QStringLiteral(
                  "insert into STATION..tbNursing_Settings (ORNoPreprinted, ValidateUnusedMedClearance, "
                  "isRequireAdmittingDiagnosis, AllowAfterTimeRate, ORAfterTime, ORAfterTimeRate, AutoORMarkUp, "
                  "AfterTimeStatHours, SecProcPercentDiscount, ORProceduresAllSection, ShowPrecautions, ORCategoryAuto, "
                  "NoRequestingAfterFinalNotice, PrintPHCSRequest, AppendDrugDescCharge, AssessmentMaxItems, "
                  "ORHidePatientClass, EditVSByAuthor, AllowEditDeleteVitalSigns, ORDRMealDoctors, "
                  "OREditSchedProcedure, OR_AllowEditScheduleDateTime, RequireDcrInstructionsBeforeClearance) "
                  "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {1, 0, 1, 1, QStringLiteral("1700"), 30, 0, 24, 50, 0, 1, 1, 1, 1, 0, 15, 0, 1, 1, 0, 1, 1, 0});

    // A switch kept as a row instead of a column, so a new one needs no change to a table.
    struct Row {
        const char* field;
        // Always text, whatever the switch means: "1", "280" and "A" share the column, and
        // "000000" keeps its leading zeros.
        const char* value;
        // Mostly a label, but a few rows hold a sentence addressed to the user here, such as
        // ORUnderMaintenance. That is one reason setDemoSwitch carries the description over when
        // it replaces a value.
        const char* description;
    };
    // A field must not share its name with a column of the two settings tables, because
    // setDemoSwitch looks for a column first and would then never reach the row.
    const Row rows[] = {
        {"ORShowSCNurseinSchedule", "1", "Scrub and circulating nurses on the schedule"},
        {"ORRequireAnestSchedule", "1", "An anesthesiologist is required to confirm a schedule"},
        {"ORRequireOperativeDiagnosis", "1", "Operative diagnosis required on the operation record"},
        {"ORShowSpecimen", "1", "Specimen shown on the operation record"},
        {"ORShowOperationDone", "1", "Operation-done field on the operation record"},
        {"ORShowAnesthesiaDone", "1", "Anesthesia-done field on the operation record"},
        {"ORShowCompleteInc", "1", "Complete/incomplete choice on the operation record"},
        {"ORShowStocksMonitoring", "1", "Stocks monitoring menu item"},
        {"ClinicalOperationWithNoPostCharge", "1", "An operation is recorded before its charges are posted"},
        {"ORShowSignature", "1", "Signature buttons on the operation record"},
        {"ORShowReprintLab", "1", "Reprint of laboratory request forms"},
        {"ORShowLBAbnormal", "1", "Poll abnormal laboratory results"},
        {"ORNotifyRevokedRequests", "1", "Poll revoked requests"},
        {"NurseNotifyRevokedNote", "1", "Please check the revoked requests before posting charges."},
        {"EnableLabResultRelease", "1", "Poll released laboratory results"},
        {"OREnableChargeSlipPrinting", "1", "Print the charge slip after posting"},
        {"OREnableChangeDiet", "1", "Change diet from the chart"},
        {"OREnableNewPrecaution", "1", "New precaution column on the patient list"},
        {"ORDecimalQty", "1", "Decimal quantities"},
        {"ORRateIforER", "1", "Emergency patients at rate class I"},
        {"UseNewORMarkUp", "1", "Newer mark-up computation"},
        {"ExpandPostChargeList", "1", "Expanded charge posting list"},
        {"SearchAffiliatedOnly", "1", "Doctor search limited to affiliated doctors"},
        {"ShowNewFormatIncomeReport", "1", "New-format income reports"},
        {"ORClinicalAssessmentRate", "A", "Rate class of clinical assessments"},
        {"ORClinicalAssessmentRateByAccomodation", "1", "Clinical assessment priced by accommodation"},
        {"ORRoomForEndo", "4", "Endoscopy room"},
        {"ORAllowEndoScheduling", "1", "Endoscopy scheduling"},
        {"ORRevenueForRequestingDoctor", "PF", "Items that need a requesting doctor"},
        {"CSlipFormat", "000000", "Counter of the charge-slip number"},
        {"ORInstrumentRevID", "ORIHF", "Instrument handling fee item"},
        {"ORInstrumentHandlingFeeRate", "5", "Instrument handling fee rate"},
        {"SystolicMax", "280", "Highest systolic pressure accepted"},
        {"DiastolicMin", "40", "Lowest diastolic pressure accepted"},
        {"TestServerIP", "QM-TEST", "Test database server"},
        {"LiveServerIP", "QM-LIVE", "Live database server"},
        {"HideServerIP", "1", "Status bar names the server's kind"},
        {"ORAllowZeroOnHand", "0", "Stock on hand is required for posting"},
        {"ORUnderMaintenance", "0", "Sorry, Quillmere is under maintenance. Please try again after 6:00 PM."},
        // Switches that only add a window, a page or a column: on, so that
        // the demo shows what they add.
        {"EnableWCResult", "1", "Women's-center result page of the chart"},
        {"EnablePulmoResultPrint", "1", "Pulmonary result page and its print"},
        {"EnableCVORTag", "1", "CVOR tag and the CVOR census report"},
        {"NurseShowDosage", "1", "Dosage column of the pharmacy request"},
        {"NurseShowRoute", "1", "Route column of the pharmacy request"},
        {"ShowEquipmentChargesReport", "1", "Equipment charges report"},
        {"ORShowCSFTemplate", "1", "PhilHealth CSF template report"},
        {"ORPrintCSF", "1", "PhilHealth CSF of the Inquiry menu"},
    };
    // These texts are read as Latin-1, unlike the holiday texts below, which are read as UTF-8; a
    // character outside ASCII has to be written accordingly.
    for (const Row& r : rows)
        c.execute(QStringLiteral("insert into STATION..tbNurseSetup (Field, value, Description) values (?, ?, ?)"),
                  {QString::fromLatin1(r.field), QString::fromLatin1(r.value), QString::fromLatin1(r.description)});

    // Fixed-date holidays of this year and the next.
    struct Holiday {
        // Counted from 1, as QDate expects.
        int month;
        int day;
        const char* name;
        const char* greeting;
    };
    // Only days with the same date each year fit here, since the loop changes nothing but the
    // year.
    const Holiday holidays[] = {
        {1, 1, "New Year's Day", "Happy New Year! Thank you for a year of caring for our patients."},
        {5, 1, "Labor Day", "Happy Labor Day to everyone on duty today!"},
        {11, 1, "All Saints' Day", "A peaceful All Saints' Day to all of you."},
        {12, 25, "Christmas Day", "Merry Christmas from the hospital family!"},
        {12, 31, "New Year's Eve", "Have a safe and happy New Year's Eve!"},
    };
    const int year = Clock::today().year();
    // Five holidays over two years make ten rows: a load in 2030 writes those of 2030 and 2031.
    // Each is stored as the start of its day.
    for (int y : {year, year + 1})
        for (const Holiday& h : holidays)
            c.execute(QStringLiteral("insert into BUILD_FILE..tbHoliday (HolidayDate, HolidayName, HolidayGreeting) "
                                     "values (?, ?, ?)"),
                      {QDate(y, h.month, h.day).startOfDay(), QString::fromUtf8(h.name),
                       QString::fromUtf8(h.greeting)});

    t.commit();
}

namespace {

// The table and the exact name of a column of the hospital's or the
// station's settings, empty when `key` names none.
std::pair<QString, QString> settingsColumn(Connection& c, const QString& key)
{
    // The hospital's table is searched first, so a name found in both, such as
    // OREditSchedProcedure, resolves to PATIENT_DATA..tbHospitalInfo.
    for (const char* table : {"PATIENT_DATA..tbHospitalInfo", "STATION..tbNursing_Settings"}) {
        const QString t = QString::fromLatin1(table);
        // The condition is never true, so no rows come back, yet the record set still names the
        // columns. The lookup thus follows the actual table and needs no list kept here.
        const RecordSet columns = c.open(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(t));
        for (const QString& column : columns.FieldNames())
            if (column.compare(key, Qt::CaseInsensitive) == 0)
                return {t, column};
    }
    return {};
}

} // namespace

// Tells a column of the two settings tables from a switch kept in tbNurseSetup. An empty table
// name is the sign that no column matched.
bool isSettingsColumn(Connection& c, const QString& key) { return !settingsColumn(c, key).first.isEmpty(); }

// Checks a value against the type of its column and returns a sentence for the user, or an empty
// string when there is no objection. It only reads; setDemoSwitch does not call it, so a caller
// wanting the check has to make it beforehand.
QString settingsValueProblem(Connection& c, const QString& key, const QString& value)
{
    const auto [table, column] = settingsColumn(c, key);
    // A key that names no column also gives an empty string, since tbNurseSetup values are free
    // text to this check. Use isSettingsColumn() to tell the two cases apart.
    if (table.isEmpty())
        return {};
    // Shortens only the copy quoted in the message: 30 characters become the first 20 and three
    // dots, while 24 are shown whole. The tests below use the full value.
    const QString shown = value.size() > 24 ? value.left(20) + QStringLiteral("...") : value;
    const QString type = columnType(table, column);
    if (type == QLatin1String("BIT")) {
        // Compared without trimming, so "true", an empty text and "1" with a blank beside it are
        // all refused.
        if (value == QLatin1String("1") || value == QLatin1String("0"))
            return {};
        return QStringLiteral("%1 is switched with 1 or 0, not \"%2\".").arg(column, shown);
    }
    if (type == QLatin1String("INT") || type == QLatin1String("INTEGER") || type == QLatin1String("SMALLINT")) {
        bool ok = false;
        // Parsed as 64 bits so that a number slightly too large, such as 2147483648, is still read
        // and then refused by the range test. Empty text fails the parse itself.
        const qlonglong n = value.trimmed().toLongLong(&ok);
        // The lower bound is -limit - 1, as signed integers reach one further down: for SMALLINT
        // that is -32768 to 32767.
        const qlonglong limit = type == QLatin1String("SMALLINT") ? 32767 : 2147483647;
        if (ok && n >= -limit - 1 && n <= limit)
            return {};
        return QStringLiteral("%1 takes a whole number from %2 to %3, not \"%4\".")
            .arg(column, QString::number(-limit - 1), QString::number(limit), shown);
    }
    if (type == QLatin1String("FLOAT") || type == QLatin1String("REAL") || type == QLatin1String("MONEY")
        || type == QLatin1String("NUMERIC") || type == QLatin1String("DECIMAL")) {
        bool ok = false;
        const double d = value.trimmed().toDouble(&ok);
        if (ok && std::isfinite(d))
            return {};
        return QStringLiteral("%1 takes a number, not \"%2\".").arg(column, shown);
    }
    // The prefix covers DATE and DATETIME, the second test names such as SMALLDATETIME that merely
    // contain TIME.
    if (type.startsWith(QLatin1String("DATE")) || type.contains(QLatin1String("TIME"))) {
        // Seconds, or the whole time, may be left out. The entire text must fit one format and be
        // a real date: 2026-01-31 17:00 passes by the second, 2026-02-30 by none.
        for (const QString& format : {QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-dd HH:mm"), QStringLiteral("yyyy-MM-dd")})
            if (QDateTime::fromString(value.trimmed(), format).isValid())
                return {};
        return QStringLiteral("%1 takes a date and time written 2026-01-31 17:00, not \"%2\".").arg(column, shown);
    }
    // What remains is treated as text and limited by length. A width of zero or less sets no limit
    // here, and a value exactly as long as the column passes.
    const int width = columnwidths::width(table, column);
    if (width > 0 && columnwidths::characters(value) > width)
        return QStringLiteral("%1 holds at most %2 characters.").arg(column).arg(width);
    return {};
}

// The client codes the demo knows, in the spelling that demoClient() returns. The order is
// alphabetical, but the lookup does not depend on it.
QStringList demoClients()
{
    return {QStringLiteral("BELD"), QStringLiteral("CADO"), QStringLiteral("DRESK"), QStringLiteral("FYLK"), QStringLiteral("GLOY"),
            QStringLiteral("HOJ"), QStringLiteral("JORVA"), QStringLiteral("KXV"), QStringLiteral("MURG"), QStringLiteral("NUBEK"),
            QStringLiteral("OSKAL"), QStringLiteral("PIMTA"), QStringLiteral("QUELB"), QStringLiteral("SBQ"), QStringLiteral("STRUV"),
            QStringLiteral("TAVO"), QStringLiteral("TEVRIN"), QStringLiteral("TOQ"), QStringLiteral("VIK"), QStringLiteral("WEGLO"),
            QStringLiteral("XQ"), QStringLiteral("YAV"), QStringLiteral("ZEP"), QStringLiteral("ZUB")};
}

// Resolves typed text to a listed code, ignoring case and surrounding blanks: " beld " gives BELD.
// Unknown or blank text gives an empty string, which the caller must test for.
QString demoClient(const QString& code)
{
    for (const QString& client : demoClients())
        if (client.compare(code.trimmed(), Qt::CaseInsensitive) == 0)
            return client;
    return {};
}

// Sets one switch wherever it lives: a matching column of the settings tables is updated, and
// otherwise the row in tbNurseSetup is replaced or created. An unknown key is therefore not an
// error but becomes a new row.
void setDemoSwitch(Connection& c, const QString& key, const QString& value)
{
    Transaction t(c);
    // The column's name comes from the table itself, never from the caller.
    const auto [table, column] = settingsColumn(c, key);
    if (!table.isEmpty()) {
        // No WHERE is needed for a settings table with one row, as loadDemoSettings fills it; with
        // more rows, all would change. The names are put into the text, the value is bound.
        c.execute(QStringLiteral("UPDATE %1 SET %2 = ?").arg(table, column), {value});
        // This branch returns early, so it needs its own commit.
        t.commit();
        return;
    }
    // A padded key cannot have matched a column, so it arrives here. Stored as it is, "
    // ORDecimalQty" would become a second switch beside the real one; throwing comes before any
    // write.
    if (key.trimmed().isEmpty() || key != key.trimmed())
        throw DbError(QStringLiteral("A switch needs a key without blanks around it."));
    // Read before the delete, which would lose it. MAX yields a single value even if the field has
    // several rows, and null for a new key.
    const QVariant description =
        c.scalar(QStringLiteral("SELECT MAX(Description) FROM STATION..tbNurseSetup WHERE Field = ?"), {key});
    // Deleting and inserting serves a missing, a single and a repeated field alike, and leaves
    // exactly one row. Both steps stand in the same transaction, so the switch is not meant to be
    // missing in between.
    c.execute(QStringLiteral("DELETE FROM STATION..tbNurseSetup WHERE Field = ?"), {key});
    c.execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value, Description) VALUES (?, ?, ?)"),
              {key, value, description});
    t.commit();
}

} // namespace hospitaldb
