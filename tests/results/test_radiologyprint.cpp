// The print of a radiology result without a window: every value in its
// column of the print rows, the result's fields as stored or trimmed, the
// user's earlier rows of the admission replaced and nobody else's, and the
// report opened on the rows with its five values.
#include "platform/db/connection.h"
#include "platform/reports/report.h"
#include "results/radiologyprint.h"
#include "shared/globals.h"
#include "shared/modReports.h"
#include "support/testdb.h"
#include "support/testuser.h"

#include <QtTest>

namespace {

// The order matters: the rows are read back by position, and the expected lists in printRows_data
// follow these 24 names. Moving a name here means moving its value in both lists.
const QString kColumns = QStringLiteral(
    "PatientName, HospNum, AttendingDr, ExamName, CivilStatus, Age, Sex, AdmNum, XrayNum, RoomID, TransDate, Interpretation, "
    "Radiologist, Address, TelNum, FilmNum, ControlNum, UserID, Radiologist2, Remarks, Reserved, RadCode, Radiologist3, Radiologist4");

// A result record with blanks around each of its texts.
RecordSet result()
{
    // The blanks make a trimmed value differ from a stored one. There is no FilmNum field here;
    // the expected rows show that column filled from XrayNum.
    return RecordSet({QStringLiteral("XrayNum"), QStringLiteral("Interpretation"), QStringLiteral("TelNum"), QStringLiteral("ControlNum"),
                      QStringLiteral("Radiologist2"), QStringLiteral("Remarks"), QStringLiteral("RadCode"), QStringLiteral("Radiologist3"),
                      QStringLiteral("Radiologist4")},
                     {{QStringLiteral(" X-100 "), QStringLiteral(" No active disease. "), QStringLiteral(" 555-0101 "),
                       QStringLiteral(" C-7 "), QStringLiteral(" LUNA, ROSA "), QStringLiteral(" Repeat in a week "),
                       QStringLiteral(" R1 "), QStringLiteral(" TAN, LEO "), QStringLiteral(" GO, ANA ")}});
}

} // namespace

class TestRadiologyPrint : public QObject {
    Q_OBJECT

private slots:
    // The user and the address are set after Reset_Globals, so the reset can't undo them. The
    // address has blanks on both sides, while the report must receive "PASIG CITY" without them.
    void init()
    {
        testdb::fresh();
        Reset_Globals();
        testuser::signIn(QStringLiteral("NURSE01"));
        gHospitalAddress = QStringLiteral(" PASIG CITY ");
    }
    // Drops the report after each row, so the next row's check that gReport is set can't be met by
    // a report left over from this one.
    void cleanup()
    {
        gReport.reset();
    }

    void printRows_data()
    {
        QTest::addColumn<bool>("trimmed");
        QTest::addColumn<QStringList>("row"); // the 24 values in the columns' order
        // These eight values come from the caller and are the same in both rows: the blank after
        // "SANTOS, ANA " stays even when trimming is on.
        const QStringList patient{"SANTOS, ANA ", "H1", "VILLA, RAMON", "CHEST PA", "S", "43", "F", "A1"};
        // RadCode is the exception in this row: it is stored as " R1 " but written as "R1" even
        // without trimming. The empty text before it belongs to Reserved.
        QTest::newRow("as stored") << false
                                   << patient + QStringList{" X-100 ", "301", "03/02/2024 10:00:00 AM", " No active disease. ", "REYES, JO M", "PASIG", " 555-0101 ", " X-100 ", " C-7 ", "NURSE01", " LUNA, ROSA ", " Repeat in a week ", "", "R1", " TAN, LEO ", " GO, ANA "};
        // The number, telephone, remarks and radiologists trimmed; the
        // reading, the film number and the control number as stored.
        QTest::newRow("trimmed") << true
                                 << patient + QStringList{"X-100", "301", "03/02/2024 10:00:00 AM", " No active disease. ", "REYES, JO M", "PASIG", "555-0101", " X-100 ", " C-7 ", "NURSE01", "LUNA, ROSA", "Repeat in a week", "", "R1", "TAN, LEO", "GO, ANA"};
    }
    void printRows()
    {
        QFETCH(bool, trimmed);
        QFETCH(QStringList, row);
        // Three rows are there beforehand: one by the same user for the same admission, and two
        // that differ in the user or in the admission. Only the first may be replaced.
        db().execute(QStringLiteral("INSERT INTO RADIOLOGY..tbRadioResult (UserID, AdmNum, ExamName) VALUES "
                                    "('NURSE01', 'A1', 'OLD PRINT'), ('NURSE02', 'A1', 'ANOTHER USER''S'), ('NURSE01', 'A2', 'ANOTHER ADMISSION')"));
        // The twelve values in braces are matched by position, so their order must follow the
        // fields of the argument's type. The last two texts come back as the report's first two
        // parameters.
        Open_RadiologyPrint(result(),
                            {QStringLiteral("SANTOS, ANA "), QStringLiteral("H1"), QStringLiteral("VILLA, RAMON"), QStringLiteral("CHEST PA"),
                             QStringLiteral("S"), QStringLiteral("43"), QStringLiteral("F"), QStringLiteral("A1"), QStringLiteral("301"),
                             QStringLiteral("03/02/2024 10:00:00 AM"), QStringLiteral("REYES, JO M"), QStringLiteral("PASIG")},
                            trimmed, QStringLiteral("X-RAY SECTION"), QStringLiteral("SECOND VALUE"));

        const RecordSet rows = db().open(QStringLiteral("SELECT %1 FROM RADIOLOGY..tbRadioResult WHERE UserID = 'NURSE01' AND AdmNum = 'A1'")
                                             .arg(kColumns));
        // A count of 2 would mean that OLD PRINT was kept beside the new row.
        QCOMPARE(rows.RecordCount(), 1);
        QStringList written;
        for (int i = 0; i < rows.FieldCount(); ++i)
            written << rows.Fields(i).toString();
        QCOMPARE(written, row);
        // Three rows before, one removed and one added leave three. Deleting by user alone or by
        // admission alone would leave two.
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY..tbRadioResult")).toInt(), 3);

        QVERIFY(gReport);
        QStringList parameters;
        // Reads the values in the report's own parameter order: the two texts passed in, the
        // trimmed hospital address, then the user and the admission that the new row was stored
        // under.
        for (const QString& name : gReport->parameterNames())
            parameters << gReport->parameter(name).toString();
        QCOMPARE(parameters, (QStringList{"X-RAY SECTION", "SECOND VALUE", "PASIG CITY", "NURSE01", "A1"}));
    }
};

QTEST_MAIN(TestRadiologyPrint)
#include "test_radiologyprint.moc"
