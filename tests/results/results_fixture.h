/*
 * Fills the tables that the result pages read and drives their grids. A test calls hospital()
 * first, adds rows with radiology() or lab() under admission A1 or A2, opens a form and compares
 * what rowsOf() reads from its grid. The rows go through the shared db() connection, so they have
 * to be stored before the page that should list them is loaded or refreshed.
 */
#pragma once
// What the result tests share: two admissions of one patient, two doctors
// who read results, and rows of the radiology and laboratory result tables.
#include "mainwindow/test_patientlist_fixture.h"
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"

#include <QAbstractItemView>
#include <QDateTime>
#include <QString>
#include <QTest>

namespace resultsfixture {

using fixture::at;

// Both admissions lie in room 301, and A1 belongs to H1 as A2 does to H2. Tests rely on the codes
// R1 and R2 turning into names such as "LUNA, ROSA".
inline void hospital()
{
    fixture::patient({"H1", "SANTOS", "ANA", "CRUZ", "F", at(1980, 5, 1), "MARRIED", "PASIG", "H1"});
    fixture::patient({"H2", "REYES", "LINA", "MARTIN", "F", at(1990, 7, 3), "SINGLE", "TAGUIG", "H2"});
    fixture::room("301", "C", 2800, "3P", "THIRD FLOOR PRIVATE");
    fixture::admission({"A1", "H1", at(2024, 3, 1, 8, 30), {}, {}, "301", "H1", {}, {}, {}, "PHIC"});
    fixture::admission({"A2", "H2", at(2024, 3, 2, 14), {}, {}, "301", "H2", {}, {}, {}, "PHIC"});
    db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) VALUES"
                                " ('R1', 'LUNA', 'ROSA', 'MAGNO'), ('R2', 'VILLA', 'RAMON', 'DIAZ')"));
}

inline void radiology(const QString& table, const QString& idNum, const QString& request, const QString& exam, const QDateTime& when,
                      const QString& reader, const QString& interpretation, const QString& itemCode = QString())
{
    // A table name cannot be a bound value, so it goes into the text with arg() while the rest is
    // bound. ResultDate is 7200 seconds after `when`: 09:00 gives 11:00.
    db().execute(QStringLiteral("INSERT INTO %1 (RequestNum, IdNum, ItemCode, ExamName, TransDate, ResultDate, RadCode, Interpretation,"
                                " Encoder) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'RADTECH1')")
                     .arg(table),
                 {request, idNum, itemCode, exam, when, when.addSecs(7200), reader, interpretation});
}

inline void lab(const QString& idNum, const QString& request, const QString& slip, const QString& code, const QString& exam,
                const QString& section, const QString& result, const QString& flag, const QDateTime& when)
{
    db().execute(QStringLiteral("INSERT INTO LABORATORY..tbLabResults (IdNum, RequestNum, Reference, LabExamID, ExamName, Section,"
                                " Result, Unit, NormalValues, Flag, ResultDate, MedTech, Pathologist)"
                                " VALUES (?, ?, ?, ?, ?, ?, ?, 'mmol/L', '3.5 - 5.1', ?, ?, 'REYES, RMT', 'TAN, MD')"),
                 {idNum, request, slip, code, exam, section, result, flag, when});
}

// Clicks a cell of a grid as the user does.
inline void clickCell(FlexGrid* g, int row, int col)
{
    // Brings the cell into view before its rectangle is taken, as a click outside the visible part
    // would miss it.
    g->scrollTo(g->cellIndex(row, col));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(row, col).center());
}

// The data rows of a grid, each as its cells from `first` to `last` joined by "|".
inline QStringList rowsOf(const FlexGrid* g, int first, int last)
{
    QStringList out;
    // Starting at FixedRows() leaves the headings out. An empty cell still gets its separators, as
    // in "MARTIN||SODIUM".
    for (int r = g->FixedRows(); r < g->Rows(); ++r) {
        QStringList cells;
        for (int c = first; c <= last; ++c)
            cells << g->TextMatrix(r, c);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

inline void setSwitch(const QString& key, const QString& value = QStringLiteral("1"))
{
    // The row takes effect once gSettings->LoadParameters() has run after it, so call that before
    // opening the form under test.
    db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value) VALUES (?, ?)"), {key, value});
}

} // namespace resultsfixture
