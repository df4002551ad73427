// The results component: an admission's examination results as the chart's
// result pages and the clinical summary read them.
#include "components/clsRequest.h"
#include "platform/db/connection.h"

#include <QTextDocumentFragment>

namespace {

// The radiology section's result table by the chart's kind number.
QString radiologyTable(const QString& kind)
{
    // These numbers are the chart's own. GetConfinementResults counts its sections differently and
    // converts them before it calls here.
    if (kind == QLatin1String("1"))
        return QStringLiteral("RADIOLOGY..tbXRResult");
    if (kind == QLatin1String("2"))
        return QStringLiteral("RADIOLOGY..tbUlResult");
    if (kind == QLatin1String("3"))
        return QStringLiteral("RADIOLOGY..tbCTResult");
    // An unknown kind gives an empty name, which the caller must test for before it builds a query
    // from it.
    return QString();
}

// The record set with its interpretation column read as plain text: the
// summary is a plain-text document.
RecordSet withPlainInterpretation(const RecordSet& rs, int column)
{
    // The set passed in is const, so the change is made on a copy of the rows and a new set is
    // built with the same field names. The column is a position in the select list, counted from
    // 0.
    QVector<QVector<QVariant>> rows = rs.rows();
    for (auto& row : rows) {
        const QString text = row[column].toString();
        // Only text that looks like markup is converted. Plain text read as HTML would lose its
        // line breaks, and a Null gives empty text here and so stays Null.
        if (Qt::mightBeRichText(text))
            row[column] = QTextDocumentFragment::fromHtml(text).toPlainText();
    }
    return RecordSet(rs.FieldNames(), rows);
}

// The summary writes its dates as the ward reads them, "mm/dd/yyyy"; a
// missing date stays Null.
RecordSet withDayText(const RecordSet& rs, int column)
{
    QVector<QVector<QVariant>> rows = rs.rows();
    for (auto& row : rows) {
        // The unnamed Field serves only for its date conversion. A value that does not convert is
        // left as it was, and one that does loses its time: March 5, 2024 14:30 becomes
        // "03/05/2024". Rows must be sorted before this step, since the text would sort by month
        // first.
        const QDateTime d = Field(QString(), row[column]).toDateTime();
        if (d.isValid())
            row[column] = d.toString(QStringLiteral("MM/dd/yyyy"));
    }
    return RecordSet(rs.FieldNames(), rows);
}

} // namespace

RecordSet clsResults::GetResults(const QString& connectionString, const QString& idNum, const QString& kind)
{
    Q_UNUSED(connectionString); // every list runs on the program's one connection
    const QString k = kind.trimmed();
    // Laboratory results are read straight from their table. Every other kind goes, trimmed, to
    // the stored procedure, which gets no check of the number here.
    if (k == QLatin1String("4"))
        return db().open(QStringLiteral(
                             "SELECT R.RequestNum, R.ResultDate AS Resultdate, R.LabExamID, R.ExamName AS LabExam,"
                             " R.Section AS SectionName, R.Reference"
                             " FROM LABORATORY..tbLabResults R"
                             " WHERE R.IdNum = ? ORDER BY R.ResultDate, R.ResultID"),
                         {idNum});
    return db().call(QStringLiteral("STATION..Nurse_GetRadiologyList"), {idNum, k});
}

// Kind 1 gives the medicines and kinds 2 to 4 the radiology sections. Anything else returns an
// empty record set without running a query.
RecordSet clsConfinementResults::GetConfinementResults(const QString& connectionString, const QString& idNum,
                                                       const QString& kind)
{
    Q_UNUSED(connectionString);
    const QString k = kind.trimmed();
    // UNION ALL keeps identical lines, so a medicine entered twice is listed twice. Source and
    // Line exist only for the sort: on equal dates the log book's lines come before the
    // communication file's. The admission number is bound twice, once for each half, and the 0 at
    // the end is the position of TransDate.
    if (k == QLatin1String("1"))
        return withDayText(db().open(QStringLiteral(
                                         "SELECT TransDate, \"Drug Name\", Dosage, Quantity FROM ("
                                         " SELECT L.TransDate AS TransDate, L.Description AS \"Drug Name\", L.Frequency AS Dosage,"
                                         " L.Quantity AS Quantity, L.LineID AS Line, 0 AS Source"
                                         " FROM STATION..tbNurseLogBook L"
                                         " WHERE L.IDNum = ? AND L.RevenueID = 'PH' AND ISNULL(L.RecordStatus, '') <> 'R'"
                                         " UNION ALL"
                                         " SELECT F.RequestDate, F.Description, F.Dosage, F.Quantity, F.LineID, 1"
                                         " FROM STATION..tbNurseCommunicationFile F"
                                         " WHERE F.IDNum = ? AND F.RevenueID = 'PH' AND ISNULL(F.RecordStatus, '') = ''"
                                         ") M ORDER BY TransDate, Source, Line"),
                                     {idNum.trimmed(), idNum.trimmed()}),
                           0);
    // The summary numbers its sections one above the chart's kinds.
    const QString table = k == QLatin1String("2") ? radiologyTable(QStringLiteral("1"))
        : k == QLatin1String("3")                 ? radiologyTable(QStringLiteral("2"))
        : k == QLatin1String("4")                 ? radiologyTable(QStringLiteral("3"))
                                                  : QString();
    // Without this stop an unknown kind would leave the FROM clause below with no table. Kind "4",
    // for example, passes "3" to radiologyTable and reads tbCTResult.
    if (table.isEmpty())
        return {};
    // A table name cannot be a bound parameter, so it is put into the text; it comes only from the
    // fixed names in radiologyTable.
    const RecordSet rs = db().open(QStringLiteral("SELECT ExamName AS Examination, ResultDate AS \"Exam. Date\", Interpretation"
                                                  " FROM %1 WHERE IdNum = ? ORDER BY ResultDate, ResultID")
                                       .arg(table),
                                   {idNum.trimmed()});
    // The 2 and the 1 are the positions of Interpretation and the examination date in the select
    // list above, and must change with it.
    return withDayText(withPlainInterpretation(rs, 2), 1);
}
