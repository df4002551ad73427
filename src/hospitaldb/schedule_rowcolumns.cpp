#include "hospitaldb/schedule_rowcolumns.h"

#include "hospitaldb/hospitaldb.h"
#include "hospitaldb/migrations.h"
#include "platform/db/connection.h"

namespace hospitaldb {

namespace {

const QString kTable = QStringLiteral("SCHEDULE..TBORSCHEDULEDETAILS");

QStringList columnsOf(Connection& c)
{
    // The record set must outlive the loop: FieldNames() is its own list.
    const RecordSet rs = c.open(QStringLiteral("SELECT * FROM ") + kTable + QStringLiteral(" WHERE 1 = 0"));
    QStringList names;
    for (const QString& n : rs.FieldNames())
        names << n.toLower();
    return names;
}

} // namespace

void convertScheduleRowColumns(Connection& c)
{
    const QStringList before = columnsOf(c);
    if (!before.contains(QStringLiteral("surgeoncode")))
        return;
    const int engine = int(c.engine());

    Transaction t(c);
    // A rename keeps every row's code in place on both engines, with no copy
    // of the table.
    const QList<QPair<QString, QString>> renamed{{QStringLiteral("SurgeonCode"), QStringLiteral("DoctorID1")},
                                                 {QStringLiteral("AnesthesiologistCode"), QStringLiteral("DoctorID2")},
                                                 {QStringLiteral("CoSurgeon1Code"), QStringLiteral("AsstSurgeon1")},
                                                 {QStringLiteral("CoSurgeon2Code"), QStringLiteral("AsstSurgeon2")},
                                                 {QStringLiteral("CoSurgeon3Code"), QStringLiteral("AsstSurgeon3")}};
    for (const auto& [from, to] : renamed)
        if (before.contains(from.toLower()) && !before.contains(to.toLower()))
            c.execute(toDialect(QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3").arg(kTable, from, to), engine));

    for (const char* definition : {"Room VARCHAR(20)", "Sex VARCHAR(1)", "Age VARCHAR(10)", "PatientClass VARCHAR(50)",
                                   "Description VARCHAR(1000)", "ScrubNurse VARCHAR(20)", "CirculatingNurse VARCHAR(20)",
                                   "ScheduledBy VARCHAR(20)", "ScheduledDate DATETIME"})
        addColumn(c, kTable, QString::fromLatin1(definition));

    // The names the rows kept beside the codes go into the description the
    // board shows, so a doctor typed without a code is still seen. The name
    // columns themselves stay: the new code neither reads nor fills them, and
    // keeping them loses nothing should a site's own report still use them.
    // The line breaks are cast so that PostgreSQL knows their type.
    const QString br = QStringLiteral("CAST(? AS VARCHAR(2))");
    c.execute(QStringLiteral("UPDATE ") + kTable
                  + QStringLiteral(" SET Description = 'Patient Name :' || ISNULL(PatientName, '')"
                                   " || %1 || 'Procedure :' || ISNULL(ProcedureDesc, '')"
                                   " || %1 || 'Surgeon:' || ISNULL(SurgeonName, '')"
                                   " || %1 || 'Anesthesiologist :' || ISNULL(AnesthesiologistName, '')"
                                   " || CASE WHEN ISNULL(CoSurgeon1Name, '') = '' THEN '' ELSE %1 || 'Co-Surgeon :' || CoSurgeon1Name END"
                                   " || CASE WHEN ISNULL(CoSurgeon2Name, '') = '' THEN '' ELSE %1 || 'Co-Surgeon :' || CoSurgeon2Name END"
                                   " || CASE WHEN ISNULL(CoSurgeon3Name, '') = '' THEN '' ELSE %1 || 'Co-Surgeon :' || CoSurgeon3Name END"
                                   " WHERE Description IS NULL")
                        .arg(br),
              QVariantList(6, QStringLiteral("\r\n")));
    for (const QString& statement : schemaStatements(engine))
        if (statement.contains(QStringLiteral("orscheduledetails"), Qt::CaseInsensitive)
            && statement.contains(QStringLiteral("INDEX"), Qt::CaseInsensitive))
            c.execute(statement);
    t.commit();
}

} // namespace hospitaldb

REGISTER_MIGRATION(2, "Schedule: doctors by code in the schedule row, with room, sex, age and description",
                   hospitaldb::convertScheduleRowColumns);
