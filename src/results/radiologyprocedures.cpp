// RADIOLOGY: a reader's result as the wards print it: the result record of
// one transaction, and the print rows of the result report. Registered by
// the results windows that print them rather than by hospitaldb: a reading
// in rich text becomes plain text through Qt's text document, which the
// database layers, built without Qt Gui, do not have.
#include "platform/db/connection.h"
#include "platform/db/procedures.h"

#include <QTextDocumentFragment>

namespace {

// The values of a print as texts; the reading (value 12) kept as its text
// when it came as rich text, which is what the report prints.
QVariantList printValues(const QVariantList& a, int count)
{
    QVariantList values;
    for (int i = 0; i < count; ++i)
        values << procedures::text(a, i);
    const QString reading = values.at(11).toString();
    if (Qt::mightBeRichText(reading))
        values[11] = QTextDocumentFragment::fromHtml(reading).toPlainText();
    return values;
}

} // namespace

REGISTER_PROCEDURES(radiology_results)
{
    // The result of a transaction number by the print's kind: 1 X-ray,
    // 2 CT scan, 3 ultrasound. Readers come as names.
    procedures::add(QStringLiteral("STATION..sp_Nurse_Get_RadiologyResults"), {QStringLiteral("@RequestNum"), QStringLiteral("@Kind")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        const QString kind = procedures::text(a, 1).trimmed();
                        const QString table = kind == QLatin1String("1") ? QStringLiteral("RADIOLOGY..tbXRResult")
                            : kind == QLatin1String("2")                 ? QStringLiteral("RADIOLOGY..tbCTResult")
                            : kind == QLatin1String("3")                 ? QStringLiteral("RADIOLOGY..tbUlResult")
                                                                         : QString();
                        if (table.isEmpty())
                            throw DbError(QStringLiteral("Unknown radiology result kind '%1'.").arg(kind));
                        const QString name = QStringLiteral("ISNULL(%1.LastName, '') || ', ' || ISNULL(%1.FirstName, '')");
                        return c.open(QStringLiteral("SELECT R.XrayNum, R.Interpretation, '' AS TelNum, R.ControlNum,"
                                                     " CASE WHEN D2.DoctorID IS NULL THEN NULL ELSE %2 END AS Radiologist2,"
                                                     " '' AS Remarks, R.RadCode, NULL AS Radiologist3, NULL AS Radiologist4"
                                                     " FROM %1 R LEFT JOIN BUILD_FILE..tbCoDoctor D2 ON D2.DoctorID = R.RadCode2"
                                                     " WHERE R.RequestNum = ? ORDER BY R.ResultID")
                                          .arg(table, name.arg(QStringLiteral("D2"))),
                                      {procedures::text(a, 0).trimmed()});
                    });

    // One print row of the result report.
    QStringList parameters;
    for (const char* p : {"@PatientName", "@HospNum", "@AttendingDr", "@ExamName", "@CivilStatus", "@Age", "@Sex", "@AdmNum",
                          "@XrayNum", "@RoomID", "@TransDate", "@Interpretation", "@Radiologist", "@Address", "@TelNum", "@FilmNum",
                          "@ControlNum", "@UserID", "@Radiologist2", "@Remarks", "@Reserved", "@RadCode", "@Radiologist3",
                          "@Radiologist4"})
        parameters << QString::fromLatin1(p);
    procedures::add(QStringLiteral("RADIOLOGY..SPRADIO_ResultPrint"), parameters, [](Connection& c, QVariantList& a) -> RecordSet {
        const QVariantList values = printValues(a, 24);
        c.execute(QStringLiteral("INSERT INTO RADIOLOGY..tbRadioResult (PatientName, HospNum, AttendingDr, ExamName, CivilStatus, Age, Sex,"
                                 " AdmNum, XrayNum, RoomID, TransDate, Interpretation, Radiologist, Address, TelNum, FilmNum, ControlNum,"
                                 " UserID, Radiologist2, Remarks, Reserved, RadCode, Radiologist3, Radiologist4)"
                                 " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  values);
        return {};
    });
}

// The MRI and women's-center prints hand over twenty values; each print
// replaces the user's earlier rows of the admission, so the report shows
// the one result just chosen.
REGISTER_PROCEDURES(radiology_sectionprints)
{
    QStringList parameters;
    for (const char* p : {"@PatientName", "@HospNum", "@AttendingDr", "@ExamName", "@CivilStatus", "@Age", "@Sex", "@AdmNum",
                          "@CTNum", "@RoomID", "@TransDate", "@Interpretation", "@Radiologist", "@Address", "@TelNum", "@FilmNum",
                          "@ControlNum", "@UserID", "@Radiologist2", "@Remarks"})
        parameters << QString::fromLatin1(p);
    auto print = [](Connection& c, QVariantList& a) -> RecordSet {
        QVariantList values = printValues(a, 20);
        Transaction t(c);
        c.execute(QStringLiteral("DELETE FROM RADIOLOGY..tbRadioResult WHERE UserID = ? AND AdmNum = ?"),
                  {values.at(17), values.at(7).toString().trimmed()});
        values[7] = values.at(7).toString().trimmed();
        c.execute(QStringLiteral("INSERT INTO RADIOLOGY..tbRadioResult (PatientName, HospNum, AttendingDr, ExamName, CivilStatus, Age, Sex,"
                                 " AdmNum, XrayNum, RoomID, TransDate, Interpretation, Radiologist, Address, TelNum, FilmNum, ControlNum,"
                                 " UserID, Radiologist2, Remarks) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  values);
        t.commit();
        return {};
    };
    procedures::add(QStringLiteral("RADIOLOGY..spMRI_ResultPrint"), parameters, print);
    procedures::add(QStringLiteral("RADIOLOGY..spWC_ResultPrint"), parameters, print);
}
