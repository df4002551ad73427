/*
 * Rebuilds an old schedule table in place, step by step, and does nothing when the old surgeon
 * column is gone. The column names are read once at the start and steer the later renames,
 * additions and drops. The order matters: Description has to exist before it is filled, and the
 * name columns can go only after their text has been copied into it.
 */
#include "hospitaldb/schedule_rowcolumns.h"

#include "hospitaldb/hospitaldb.h"
#include "platform/db/connection.h"

namespace hospitaldb {

namespace {

const QString kTable = QStringLiteral("SCHEDULE..TBORSCHEDULEDETAILS");

// The condition 1 = 0 brings back the column names without reading a row. They are lower-cased
// because engines differ in the letter case they report, so callers must compare in lower case
// too.
QStringList columnsOf(Connection& c)
{
    QStringList names;
    for (const QString& n : c.open(QStringLiteral("SELECT * FROM ") + kTable + QStringLiteral(" WHERE 1 = 0")).FieldNames())
        names << n.toLower();
    return names;
}

} // namespace

void convertScheduleRowColumns(Connection& c)
{
    // A snapshot of the layout before the changes; it is not refreshed, so the tests below do not
    // see columns renamed or added meanwhile.
    const QStringList before = columnsOf(c);
    if (!before.contains(QStringLiteral("surgeoncode")))
        return;
    const int engine = int(c.engine());
    auto ddl = [&](const QString& statement) { c.execute(toDialect(statement, engine)); };

    Transaction t(c);
    const QList<QPair<QString, QString>> renamed{{QStringLiteral("SurgeonCode"), QStringLiteral("DoctorID1")},
                                                 {QStringLiteral("AnesthesiologistCode"), QStringLiteral("DoctorID2")},
                                                 {QStringLiteral("CoSurgeon1Code"), QStringLiteral("AsstSurgeon1")},
                                                 {QStringLiteral("CoSurgeon2Code"), QStringLiteral("AsstSurgeon2")},
                                                 {QStringLiteral("CoSurgeon3Code"), QStringLiteral("AsstSurgeon3")}};
    for (const auto& [from, to] : renamed)
        if (before.contains(from.toLower()))
            ddl(QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3").arg(kTable, from, to));

    const QList<QPair<QString, QString>> added{
        {QStringLiteral("Room"), QStringLiteral("VARCHAR(20)")},         {QStringLiteral("Sex"), QStringLiteral("VARCHAR(1)")},
        {QStringLiteral("Age"), QStringLiteral("VARCHAR(10)")},          {QStringLiteral("PatientClass"), QStringLiteral("VARCHAR(50)")},
        {QStringLiteral("Description"), QStringLiteral("VARCHAR(1000)")}, {QStringLiteral("ScrubNurse"), QStringLiteral("VARCHAR(20)")},
        {QStringLiteral("CirculatingNurse"), QStringLiteral("VARCHAR(20)")},
        {QStringLiteral("ScheduledBy"), QStringLiteral("VARCHAR(20)")},  {QStringLiteral("ScheduledDate"), QStringLiteral("DATETIME")}};
    // Adding just what is absent lets a table that already has some of these columns pass through.
    for (const auto& [name, type] : added)
        if (!before.contains(name.toLower()))
            ddl(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(kTable, name, type));

    // The names the rows kept beside the codes live on in the description,
    // so a doctor typed without a code is not lost.
    const QString crlf = QStringLiteral("\r\n");
    // ISNULL matters because joining a NULL would make the whole text NULL. The six placeholders
    // take the line breaks: three fixed ones and one in each CASE, so an empty co-surgeon adds
    // neither a line nor a label. Descriptions already present are kept.
    c.execute(QStringLiteral("UPDATE ") + kTable
                  + QStringLiteral(" SET Description = 'Patient Name :' || ISNULL(PatientName, '')"
                                   " || ? || 'Procedure :' || ISNULL(ProcedureDesc, '')"
                                   " || ? || 'Surgeon:' || ISNULL(SurgeonName, '')"
                                   " || ? || 'Anesthesiologist :' || ISNULL(AnesthesiologistName, '')"
                                   " || CASE WHEN ISNULL(CoSurgeon1Name, '') = '' THEN '' ELSE ? || 'Co-Surgeon :' || CoSurgeon1Name END"
                                   " || CASE WHEN ISNULL(CoSurgeon2Name, '') = '' THEN '' ELSE ? || 'Co-Surgeon :' || CoSurgeon2Name END"
                                   " || CASE WHEN ISNULL(CoSurgeon3Name, '') = '' THEN '' ELSE ? || 'Co-Surgeon :' || CoSurgeon3Name END"
                                   " WHERE Description IS NULL"),
              {crlf, crlf, crlf, crlf, crlf, crlf});
    for (const char* dropped : {"SurgeonName", "AnesthesiologistName", "CoSurgeon1Name", "CoSurgeon2Name", "CoSurgeon3Name"})
        if (before.contains(QString::fromLatin1(dropped).toLower()))
            ddl(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(kTable, QString::fromLatin1(dropped)));
    // Index statements run last, when the columns they may name carry their new names.
    for (const QString& statement : schemaStatements(engine))
        if (statement.contains(QStringLiteral("orscheduledetails"), Qt::CaseInsensitive)
            && statement.contains(QStringLiteral("INDEX"), Qt::CaseInsensitive))
            c.execute(statement);
    // A step that throws before this point leaves the conversion uncommitted.
    t.commit();
}

} // namespace hospitaldb
