/*
 * Prepares one radiology result for printing: the result is fetched by a stored call, rewritten as
 * a print row keyed by user and admission, and a report is opened with those same keys as
 * parameters.
 */
#include "results/radiologyprint.h"

#include "components/clsCurrentuser.h"
#include "platform/db/connection.h"
#include "shared/globals.h"
#include "shared/modReports.h"

RecordSet Get_RadiologyResult(const QString& request, const QString& kind)
{
    return db().call(QStringLiteral("STATION..sp_Nurse_Get_RadiologyResults"), {request.trimmed(), kind});
}

void Open_RadiologyPrint(const RecordSet& result, const RadiologyPrintPatient& p, bool trimmed, const QString& section,
                         const QString& second)
{
    const QString user = gCurrentUser ? gCurrentUser->EmployeeCode() : QString();
    // A field the result lacks prints empty.
    auto field = [&result](const char* name) { return result.Fields(QString::fromLatin1(name)).toString(); };
    auto kept = [&](const char* name) { return trimmed ? field(name).trimmed() : field(name); };
    const QString admission = p.admission.trimmed();
    Transaction t;
    db().execute(QStringLiteral("DELETE FROM RADIOLOGY..tbRadioResult WHERE UserID = ? AND AdmNum = ?"), {user, admission});
    // The values go by position, so their order must match the parameters the procedure registers.
    // XrayNum goes twice: ninth as the X-ray number, trimmed when asked, and sixteenth as the film
    // number, as stored. The twenty-first value is the reserved one and stays empty.
    db().call(QStringLiteral("RADIOLOGY..SPRADIO_ResultPrint"),
              {p.name, p.hospNum, p.attending, p.exam, p.civilStatus, p.age, p.sex, p.admission, kept("XrayNum"), p.room, p.date,
               field("Interpretation"), p.readingDoctor, p.address, kept("TelNum"), field("XrayNum"), field("ControlNum"), user,
               kept("Radiologist2"), kept("Remarks"), QString(), field("RadCode").trimmed(), kept("Radiologist3"), kept("Radiologist4")});
    // The rows are committed before the report is opened on them.
    t.commit();
    Open_Report(Report_Path(QStringLiteral("RadioResult.Rpt")), {section, second, gHospitalAddress.trimmed(), user.trimmed(), admission});
}
