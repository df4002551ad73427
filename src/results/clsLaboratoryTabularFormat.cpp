/*
 * Builds an admission's laboratory results into a grid of exams by day. One procedure gives the
 * number of days and the first date, which fix the columns; a second gives the results, which are
 * walked once while rows are added as needed. The walk relies on results of a section, and of an
 * exam within it, arriving next to each other, since it compares each record only with the one
 * before. Columns without a result are hidden at the end.
 */
#include "results/clsLaboratoryTabularFormat.h"

#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "results/boundlist.h"
#include "shared/globals.h"

#include <QHash>

#include <memory>

namespace {

// An invalid date becomes "01/01/00", the marker Load_Results checks before it writes headings.
// The same text is the key that leads a result to its day column, so headings and look-ups must
// share this format.
QString dayText(const QDateTime& d)
{
    return d.isValid() ? d.toString(QStringLiteral("MM/dd/yy")) : QStringLiteral("01/01/00");
}

} // namespace

clsLaboratoryTabularFormat& LabTabular()
{
    static std::unique_ptr<clsLaboratoryTabularFormat> instance;
    // The static pointer owns the object and the global only refers to it; a global that is
    // already set is used as it stands.
    if (!gLabTabular) {
        instance = std::make_unique<clsLaboratoryTabularFormat>();
        gLabTabular = instance.get();
    }
    return *gLabTabular;
}

void clsLaboratoryTabularFormat::Load_Results(FlexGrid* g)
{
    const QString a = m_admission.trimmed();
    int days = 0;
    QDateTime start;
    {
        const RecordSet span = db().call(QStringLiteral("STATION..sp_Nurse_GetPatient_LabResult_MaxCol"), {a});
        if (!span.Eof()) {
            days = span.Fields(QStringLiteral("maxcol")).toInt();
            start = span.Fields(QStringLiteral("StartDate")).toDateTime();
        }
    }
    // Both procedures are called before the grid is touched, so a failure in either leaves the
    // previous table in place.
    RecordSet rs = db().call(QStringLiteral("STATION..sp_Nurse_GetPatient_LabResult_NormalValues"), {a});
    // With 3 days the grid has 6 columns: exam, normal values, days in 2 to 4, and the hidden exam
    // code in 5.
    const int last = days + 2;
    g->beginFill();
    g->Clear();
    g->setCols(days + 3);
    g->setRows(rs.Eof() ? 3 : 2);
    g->setFixedCols(2);
    g->setColWidth(0, 3500);
    g->setColWidth(1, 2000);
    g->setColWidth(last, 0);
    if (!rs.Eof()) {
        for (int i = 2; i <= days + 1; ++i) {
            g->setColWidth(i, 800);
            if (dayText(start) != QLatin1String("01/01/00"))
                g->setTextMatrix(0, i, dayText(start.addDays(i - 2)));
        }
        // The day columns by their heading: one look-up per result.
        QHash<QString, int> dayColumn;
        // Runs from right to left because insert replaces an equal key: should a heading occur
        // twice, the leftmost column wins.
        for (int i = days + 1; i >= 2; --i)
            if (!g->TextMatrix(0, i).isEmpty())
                dayColumn.insert(g->TextMatrix(0, i), i);
        // ... and by the day itself, so that the many results of a day find
        // their heading once.
        QHash<QDate, int> columnOfDay;
        // Gives 0 for a day without a heading; the day > 0 tests below then skip the cell, which
        // would otherwise overwrite the exam's name.
        const auto columnOf = [&](const QDateTime& d) {
            const auto known = columnOfDay.constFind(d.date());
            if (known != columnOfDay.constEnd())
                return known.value();
            return *columnOfDay.insert(d.date(), dayColumn.value(dayText(d)));
        };
        g->setTextMatrix(0, 0, QStringLiteral("             EXAMINATION"));
        g->setTextMatrix(0, 1, QStringLiteral("NORMAL VALUES"));

        // The fields by position, found once by name.
        const int fSection = results::FieldOrdinal(rs, QStringLiteral("Section"));
        const int fExam = results::FieldOrdinal(rs, QStringLiteral("Exam"));
        const int fNormal = results::FieldOrdinal(rs, QStringLiteral("NormalValue"));
        const int fDate = results::FieldOrdinal(rs, QStringLiteral("Resultdate"));
        const int fResult = results::FieldOrdinal(rs, QStringLiteral("result"));
        const int fExamID = results::FieldOrdinal(rs, QStringLiteral("LabExamID"));

        QString section = rs.Fields(fSection).toString();
        bool headed = false;
        QString previous;
        // The row for the next section heading. After each new exam it equals the empty spare row
        // at the bottom: the first section takes row 1, its exam row 2, and both the spare row and
        // heading are then 3.
        int heading = 1;
        bool coloured = false;
        while (!rs.Eof()) {
            const QString s = rs.Fields(fSection).toString();
            // A new section only adds a row and goes round again without MoveNext, so the same
            // record is then written under its heading.
            if (s.trimmed() != section.trimmed()) {
                section = s;
                g->setRows(g->Rows() + 1);
                headed = false;
                continue;
            }
            if (!headed) {
                g->setTextMatrix(heading, 0, s.trimmed());
                ++heading;
                headed = true;
            }
            if (g->Rows() == 2)
                g->setRows(3);
            if (!coloured) {
                g->setStyleSheet(QStringLiteral("QTableView { background-color: rgb(%1,%2,%3); }").arg(kBackRed).arg(kBackGreen).arg(kBackBlue));
                coloured = true;
            }
            const QString exam = rs.Fields(fExam).toString();
            const int day = columnOf(rs.Fields(fDate).toDateTime());
            const QString result = rs.Fields(fResult).toString().trimmed();
            // A repeated exam belongs to the row above the spare one, hence Rows() - 2. Two
            // results of one day share a cell, as in "5.1, 5.4".
            if (exam == previous) {
                const int r = g->Rows() - 2;
                g->setTextMatrix(r, 0, QStringLiteral(" ") + exam);
                g->setTextMatrix(r, 1, rs.Fields(fNormal).toString().trimmed());
                if (day > 0) {
                    const QString before = g->TextMatrix(r, day);
                    g->setTextMatrix(r, day, before.isEmpty() ? result : before.trimmed() + QStringLiteral(", ") + result);
                }
            } else {
                previous = exam;
                const int r = g->Rows() - 1;
                g->setTextMatrix(r, 0, QStringLiteral(" ") + exam);
                g->setTextMatrix(r, 1, rs.Fields(fNormal).toString());
                g->setTextMatrix(r, last, rs.Fields(fExamID).toString());
                if (day > 0)
                    g->setTextMatrix(r, day, result);
                g->setRows(g->Rows() + 1);
                ++heading;
            }
            rs.MoveNext();
        }
        // Drops the spare row left after the last exam.
        if (g->Rows() > 2)
            g->setRows(g->Rows() - 1);
    }
    // Days without a single result take no room.
    for (int c = 2; c < g->Cols(); ++c) {
        bool filled = false;
        for (int r = 1; r < g->Rows() && !filled; ++r)
            filled = !g->TextMatrix(r, c).isEmpty();
        // Widths are only ever set to 0 here, so the exam-code column stays hidden although it is
        // filled.
        if (!filled)
            g->setColWidth(c, 0);
    }
    g->endFill();
}
