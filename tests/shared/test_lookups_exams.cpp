// Checks made before an examination or item enters a grid or a request is
// revoked: pending and posted requests, specimens, the STAT default, profiles,
// quantities and the item look-ups.
#include "chart/frmFinal.h"
#include "examrequests/frmRemarks.h"
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "shared/modExamChecks.h"
#include "shared/modLookups.h"
#include "support/messagescript.h"
#include "support/testdb.h"

#include <QListWidget>
#include <QTest>

namespace {

void exec(const QString& sql, const QVariantList& values = {})
{
    db().execute(sql, values);
}

// Adds the row and reloads gSettings, so that the setting is in force before the check under test
// is called.
void setSwitch(const QString& key, const QString& value)
{
    exec(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value) VALUES (?, ?)"), {key, value});
    gSettings->LoadParameters();
}

// A grid with columns 0..cols-1 holding the given rows from row 1.
void fill(FlexGrid& g, int cols, const QList<QStringList>& rows)
{
    g.setCols(cols);
    // At least one line is kept below the heading, as in an empty grid on screen: no rows give 2
    // grid rows, three rows give 4. The type is named because size() and the literal 1 differ in
    // type and std::max could not deduce one.
    g.setRows(1 + std::max<qsizetype>(1, rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            g.setTextMatrix(r + 1, c, rows[r][c]);
}

// Reads one column from row 1 down and skips the heading in row 0, so an empty grid yields a
// single empty text and not an empty list.
QStringList column(const FlexGrid& g, int col)
{
    QStringList out;
    for (int r = 1; r < g.Rows(); ++r)
        out << g.TextMatrix(r, col);
    return out;
}

// Controls of the chart that its ordering side brings; made here while the
// chart does not have them yet.
template <class T>
T* chartControl(const char* name)
{
    // The chart must be loaded before its window is searched. A control that is made here gets the
    // window as its parent, which then owns and deletes it.
    frmFinal& chart = form<frmFinal>();
    chart.Load();
    T* c = chart.window()->findChild<T*>(QString::fromLatin1(name));
    if (!c) {
        c = new T(chart.window());
        // The object name is what the search above goes by. Without it the next call would create
        // a second control, and code that looks the control up by name would not find this one.
        c->setObjectName(QString::fromLatin1(name));
    }
    return c;
}

QStringList items(const QListWidget* l)
{
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}

const QString kId = QStringLiteral("240301");

} // namespace

// Checks the questions and look-ups that guard an examination order. The database is filled again
// before each case, and a case then adds requests, grid lines or settings of its own. Where a
// check talks to the user, the MessageScript is told the expected text and the answer before the
// call, and verifyDone afterwards confirms that the message came up. Grid tests hand over small
// FlexGrids whose column positions are part of the contract, and the cart test also needs a list
// on the chart form.
class TestLookupsExams : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function and each data row, so the requests and globals of one case do
    // not reach the next.
    void init()
    {
        testdb::fresh();
        Reset_Globals();
        Reset_LookupGlobals();
        Forms::destroyAll();
        // The pending message is put together as head, request time and tail. These texts are set
        // after the resets so that the resets cannot wipe them.
        gExamPendingMsgHead = QStringLiteral("The same exam had been requested at ");
        gExamPendingMsgTail = QStringLiteral(" and it is pending.");
        // The rows differ on purpose. LB006 is a procedure with open quantity and a maximum, and
        // LB007, LB008 and LB009 each lack one of these three. Stat covers empty, N, Y, NULL and a
        // small y. The section of LB006 has blanks around it to show that they are trimmed.
        exec(QStringLiteral("INSERT INTO BUILD_FILE..tbCoLabExam (LabExamID, Description, LabSectionID, Stat, Isprocedure, Openquantity, MaxQty) VALUES "
                            "('LB001', 'COMPLETE BLOOD COUNT', 'HEMA', '', 0, 0, NULL), "
                            "('LB003', 'PROTHROMBIN TIME', 'HEMA', 'N', 0, 0, NULL), "
                            "('LB006', 'CROSSMATCHING', ' BB ', 'Y', 1, 1, 5), "
                            "('LB007', 'URINALYSIS', NULL, NULL, 1, 0, 5), "
                            "('LB008', 'FBS', 'CHEM', 'y', 0, 1, 5), "
                            "('LB009', 'ABG', 'CHEM', '', 1, 1, NULL)"));
        exec(QStringLiteral("INSERT INTO BUILD_FILE..tbCoLabProfile (ProfileID, ProfileName) VALUES ('PF001', 'PRE-OPERATIVE PROFILE'), ('PF002', 'EMPTY')"));
        // Inserted out of order: LB003 comes first but has sort order 2, so a list that ignores
        // SortOrder shows up. PF002 gets no examination at all.
        exec(QStringLiteral("INSERT INTO BUILD_FILE..tbCoLabProfileExam (ProfileID, LabExamID, SortOrder) VALUES "
                            "('PF001', 'LB003', 2), ('PF001', 'LB001', 1), ('PF001', 'LB007', 3)"));
    }

    void pendingRequest()
    {
        // R1 has a NULL status and counts as pending. R0 has status X, which means processed, and
        // must not raise the message.
        exec(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, IDNum, RevenueID, ItemID, RequestDate, RecordStatus) VALUES "
                            "('R1', ?, 'LB', 'LB001', ?, NULL), ('R0', ?, 'LB', 'LB003', ?, 'X')"),
             {kId, QDateTime(QDate(2026, 3, 10), QTime(8, 30)), kId, QDateTime(QDate(2026, 3, 9), QTime(8, 30))});
        MessageScript ms;
        // The time is shown without leading zeros, and the caption ends in a blank that belongs to
        // the expected text.
        ms.expect(QStringLiteral("The same exam had been requested at 3/10/2026 8:30:00 AM and it is pending."), QStringLiteral("Message "), vbOKOnly, vbOK);
        // Blanks around the admission and the item must not prevent the match.
        QVERIFY(Check_ExamStatus(QStringLiteral(" 240301 "), QStringLiteral("LB001 "), QStringLiteral("LB")));
        ms.verifyDone();
        QVERIFY(!Check_ExamStatus(kId, QStringLiteral("LB003"), QStringLiteral("LB"))); // processed, not pending
        // The same examination under another revenue ID is a different request, so the revenue ID
        // has to be compared as well.
        QVERIFY(!Check_ExamStatus(kId, QStringLiteral("LB001"), QStringLiteral("XR")));
        // The two later checks must stay silent; only the first call may have shown a message.
        QVERIFY(ms.calls().size() == 1);
    }

    // The result is true when the order has to stop: answering No to the repeat question refuses
    // it, Yes lets it through.
    void postedToday_data()
    {
        QTest::addColumn<bool>("item");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("refused");
        QTest::newRow("exam, repeat it") << false << vbYes << false;
        QTest::newRow("exam, don't") << false << vbNo << true;
        QTest::newRow("item, don't") << true << vbNo << true;
    }
    void postedToday()
    {
        QFETCH(bool, item);
        QFETCH(int, answer);
        QFETCH(bool, refused);
        // Today is taken from the database and not from the test machine, so the rows carry the
        // same day as the server's clock.
        const QDate today = db().scalar(QStringLiteral("SELECT GETDATE()")).toDateTime().date();
        // Five minutes past midnight is an edge of the twelve-hour clock: hour 0 has to appear as
        // 12:05:09 AM, with the minutes and seconds padded.
        const QDateTime processed(today, QTime(0, 5, 9));
        // Only LB001 meets both conditions, status X and processed today. LB003 was processed a
        // day earlier, and LB007 has today's date but an empty status.
        exec(QStringLiteral("INSERT INTO STATION..tbNurseLogBook (IDNum, RevenueID, ItemID, RecordStatus, ProcessDate) VALUES "
                            "(?, 'LB', 'LB001', 'X', ?), (?, 'LB', 'LB003', 'X', ?), (?, 'LB', 'LB007', '', ?)"),
             {kId, processed, kId, processed.addDays(-1), kId, processed});
        MessageScript ms;
        const QString lead = item ? QStringLiteral("This item has been POSTED TODAY AT ") : QStringLiteral("This Request has been PROCCESSED TODAY AT ");
        ms.expect(lead + today.toString(QStringLiteral("M/d/yyyy")) + QStringLiteral(" 12:05:09 AM! Do you wish to REPEAT it ?"),
                  QStringLiteral("Message "), vbYesNo | vbCritical, answer);
        // Both checks read the same log rows and differ in the opening words of the question.
        const bool result = item ? Check_ItemPosted(kId, QStringLiteral("LB001"), QStringLiteral("LB"))
                                 : Check_ExamPosted(kId, QStringLiteral("LB001"), QStringLiteral("LB"));
        QCOMPARE(result, refused);
        ms.verifyDone();
        // Processed yesterday, or still pending: no question.
        QVERIFY(!Check_ExamPosted(kId, QStringLiteral("LB003"), QStringLiteral("LB")));
        QVERIFY(!Check_ItemPosted(kId, QStringLiteral("LB007"), QStringLiteral("LB")));
    }

    void specimen_data()
    {
        QTest::addColumn<QStringList>("specimens");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("multiple");
        QTest::newRow("one") << QStringList{"BLD"} << "WHOLE BLOOD"
                             << "BLD" << false;
        // Without a specimen the caller still gets usable values: the description None and the
        // code 0.
        QTest::newRow("none") << QStringList{} << "None"
                              << "0" << false;
        // With more than one specimen none is picked. Description and code come back empty and the
        // global flag tells the caller to ask.
        QTest::newRow("several") << QStringList{"BLD", "URN"} << ""
                                 << "" << true;
    }
    void specimen()
    {
        QFETCH(QStringList, specimens);
        QFETCH(QString, description);
        QFETCH(QString, code);
        QFETCH(bool, multiple);
        exec(QStringLiteral("INSERT INTO BUILD_FILE..tbCoSpecimen (SpecimenID, Description) VALUES ('BLD', 'WHOLE BLOOD'), ('URN', 'URINE')"));
        for (const QString& s : specimens)
            exec(QStringLiteral("INSERT INTO BUILD_FILE..tbCoLabExamSpecimen (LabExamID, SpecimenID) VALUES ('LB001', ?)"), {s});
        // The outputs start with wrong values, the flag even with the opposite of what is
        // expected, so leaving any of them unset fails the case.
        gSpecimenCode = QStringLiteral("earlier");
        gMultiSpecimen = !multiple;
        QString out = QStringLiteral("earlier");
        QCOMPARE(Get_LabExamSpecimen(QStringLiteral(" LB001 "), out), description);
        QCOMPARE(out, code);
        QCOMPARE(gSpecimenCode, code);
        QCOMPARE(gMultiSpecimen, multiple);
    }

    void statDefault_data()
    {
        QTest::addColumn<QString>("stat");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("chooseStat");
        // The dates are fixed because the weekday matters: 10 March 2026 is a Tuesday and 14 March
        // a Saturday.
        const QDate tuesday(2026, 3, 10), saturday(2026, 3, 14);
        // An examination whose Stat is neither Y nor N follows the clock. On a weekday 17:00:00
        // still gives the ordinary option, and one second later STAT is chosen.
        QTest::newRow("free, weekday 17:00:00") << "" << QDateTime(tuesday, QTime(17, 0, 0)) << false;
        QTest::newRow("free, weekday 17:00:01") << "" << QDateTime(tuesday, QTime(17, 0, 1)) << true;
        QTest::newRow("free, Saturday 08:00") << "" << QDateTime(saturday, QTime(8, 0)) << true;
        // Sunday does not follow Saturday's rule: at 08:00 Saturday chooses STAT and Sunday does
        // not.
        QTest::newRow("free, Sunday 08:00") << "" << QDateTime(saturday.addDays(1), QTime(8, 0)) << false;
        // A capital Y or N overrides the clock: Y gives STAT on a weekday morning, N prevents it
        // on a Saturday night.
        QTest::newRow("Y, weekday morning") << "Y" << QDateTime(tuesday, QTime(9, 0)) << true;
        QTest::newRow("N, Saturday night") << "N" << QDateTime(saturday, QTime(22, 0)) << false;
        // The comparison is case-sensitive. A small y is not the fixed Y, so at 09:00 on a Tuesday
        // the ordinary option is chosen.
        QTest::newRow("y in small letters is free") << "y" << QDateTime(tuesday, QTime(9, 0)) << false;
    }
    void statDefault()
    {
        QFETCH(QString, stat);
        QFETCH(QDateTime, now);
        QFETCH(bool, chooseStat);
        frmRemarks& dlg = form<frmRemarks>();
        dlg.Load();
        // All options start disabled, so the function must enable the one it checks.
        for (auto& o : dlg.optStat)
            o->setEnabled(false);
        Choose_LabStatOption(dlg, stat, now);
        // Index 1 is the STAT option and index 0 the ordinary one; exactly one of them may be
        // checked.
        QCOMPARE(dlg.optStat[1]->isChecked(), chooseStat);
        QCOMPARE(dlg.optStat[0]->isChecked(), !chooseStat);
        QVERIFY(dlg.optStat[chooseStat ? 1 : 0]->isEnabled());
        QVERIFY(!dlg.optStat[2]->isEnabled()); // Schedule is left alone
    }

    void statFromTheCatalogue()
    {
        frmRemarks& dlg = form<frmRemarks>();
        dlg.Load();
        // The third option is checked first, so it can be seen that an unknown examination leaves
        // the choice alone.
        dlg.optStat[2]->setChecked(true);
        Set_LabStatOption(QStringLiteral("LB999"), dlg); // no row: nothing changes
        QVERIFY(dlg.optStat[2]->isChecked());
        // LB006 has Stat Y and LB003 has N. Both are independent of the clock, which keeps this
        // test stable at whatever hour it runs.
        Set_LabStatOption(QStringLiteral("LB006"), dlg);
        QVERIFY(dlg.optStat[1]->isChecked());
        Set_LabStatOption(QStringLiteral("LB003"), dlg);
        QVERIFY(dlg.optStat[0]->isChecked());
    }

    void profileList()
    {
        FlexGrid grid;
        // Starts with the heading and one blank line, which the first profile must fill instead of
        // leaving it above its examinations.
        fill(grid, 5, {});
        // A profile without examinations returns false and must not disturb the grid, since the
        // next checks expect PF001 to begin in row 1.
        QVERIFY(!Get_ProfileList(QStringLiteral("PF002"), grid));
        QVERIFY(Get_ProfileList(QStringLiteral(" PF001 "), grid));
        // The order follows SortOrder 1, 2, 3 and not the order of insertion.
        QCOMPARE(column(grid, 1), (QStringList{"LB001", "LB003", "LB007"}));
        QCOMPARE(grid.TextMatrix(2, 2), QStringLiteral("PROTHROMBIN TIME"));
        QCOMPARE(grid.TextMatrix(3, 4), QStringLiteral("PRE-OPERATIVE PROFILE"));
        // A second profile is added below the first.
        QVERIFY(Get_ProfileList(QStringLiteral("PF001"), grid));
        // One heading and twice three examinations make 7 rows. The repeated profile is added
        // again, not merged.
        QCOMPARE(grid.Rows(), 7);
    }

    void examInProfile()
    {
        FlexGrid profile, orders;
        // Columns of a profile grid: 1 examination, 2 its description, 3 profile ID, 4 profile
        // name. The messages take their names from columns 2 and 4.
        fill(profile, 5, {{"", "LB001", "COMPLETE BLOOD COUNT", "PF001", "PRE-OPERATIVE PROFILE"}, {"", "LB003", "PROTHROMBIN TIME", "PF001", "PRE-OPERATIVE PROFILE"}});
        // The match is in the second line and has blanks around it, so the search must go past the
        // first line and trim.
        fill(orders, 4, {{"1", "LB008"}, {"2", " LB003 "}});
        MessageScript ms;
        ms.expect(QStringLiteral("The Exam PROTHROMBIN TIME in the ORDER LIST is included in this Profile(PRE-OPERATIVE PROFILE)"),
                  QStringLiteral("Notification"), vbExclamation, vbOK);
        // The last argument is the column of the order grid that holds the examination code.
        QVERIFY(Check_ExamInProfile(profile, orders, 1));
        ms.verifyDone();
        fill(orders, 4, {{"1", "LB008"}});
        QVERIFY(!Check_ExamInProfile(profile, orders, 1));
        // Nothing ordered yet: the blank line matches nothing.
        fill(orders, 4, {});
        // This grid has a blank line as well. Two empty codes are equal as text, so they must be
        // left out of the comparison or an empty order would raise the message.
        FlexGrid emptyProfile;
        fill(emptyProfile, 5, {});
        QVERIFY(!Check_ExamInProfile(emptyProfile, orders, 1));

        ms.expect(QStringLiteral("This Exam COMPLETE BLOOD COUNT is included in this Profile(PRE-OPERATIVE PROFILE)"), vbOK);
        // The opposite direction: a single examination is checked against the profile grid, with
        // its own wording.
        QVERIFY(Check_ProfileExam(QStringLiteral("LB001"), profile));
        ms.verifyDone();
        QVERIFY(!Check_ProfileExam(QStringLiteral("LB008"), profile));
    }

    void removeProfileExamsFromTheCart()
    {
        // The removal puts examinations back into this list on the chart, so the list must exist
        // under this name before the call.
        QListWidget* list = chartControl<QListWidget>("lstListLaboratory");
        // The chart keeps the list sorted; here the positions are the fixture's own.
        list->setSortingEnabled(false);
        list->clear();
        // Position 1 holds another text at first. After the removal it reads LB001 CBC, so the
        // item at the stored position is overwritten and nothing is inserted.
        list->addItems({QStringLiteral("LB002 PLATELET"), QStringLiteral("LB009 ABG")});
        FlexGrid profile, cart;
        fill(profile, 5, {{"", "LB001", "CBC", "PF001", "PRE-OP"}, {"", "LB003", "PT", "PF001", "PRE-OP"}});
        // Column 10 the list text, 11 its position in the laboratory list.
        QStringList cbc(16), fbs(16), pt(16);
        cbc[2] = QStringLiteral("LB001");
        cbc[10] = QStringLiteral("LB001 CBC");
        // Positions count from 0, so 1 means the second item. The PT line has no position, and the
        // expected list shows that this blank is not taken as position 0.
        cbc[11] = QStringLiteral("1");
        fbs[2] = QStringLiteral("LB008");
        pt[2] = QStringLiteral("LB003");
        for (QStringList* r : {&cbc, &fbs, &pt})
            (*r)[1] = QStringLiteral("LB");
        // The two profile examinations stand on either side of FBS. Deleting row 1 moves the later
        // rows up, and the PT line must still be found.
        fill(cart, 16, {cbc, fbs, pt});
        // Here the code column of the cart is 2, unlike the order grid above, where it is 1.
        Remove_ProfileExams(profile, cart, 2);
        QCOMPARE(column(cart, 2), QStringList{"LB008"});
        QCOMPARE(items(list), (QStringList{"LB002 PLATELET", "LB001 CBC"}));

        // The only line of the cart is cleared, not removed.
        list->clear();
        list->addItems({QStringLiteral("LB002 PLATELET"), QStringLiteral("LB001 CBC (ORDERED)")});
        // The cart now has a single line. The grid keeps its blank line below the heading, so the
        // row count stays at 2 and columns 1 to 15 are emptied.
        fill(cart, 16, {cbc});
        Remove_ProfileExams(profile, cart, 2);
        QCOMPARE(cart.Rows(), 2);
        for (int c = 1; c <= 15; ++c)
            QVERIFY2(cart.TextMatrix(1, c).isEmpty(), qPrintable(QString::number(c)));
        // The marked text at position 1 is replaced by the plain text from column 10 of the cart,
        // so the ORDERED mark disappears.
        QCOMPARE(items(list), (QStringList{"LB002 PLATELET", "LB001 CBC"}));
    }

    void removeGridExam()
    {
        FlexGrid profile;
        // Two lines of PF001 enclose one of PF002, and one of the IDs starts with a blank. The
        // argument below ends with one, so both sides have to be trimmed.
        fill(profile, 5, {{"", "LB001", "CBC", "PF001", "PRE-OP"}, {"", "LB012", "CHOL", "PF002", "LIPID"}, {"", "LB003", "PT", " PF001", "PRE-OP"}});
        Remove_GridExam(QStringLiteral("PF001 "), profile);
        QCOMPARE(column(profile, 1), QStringList{"LB012"});
        // Only LB012 is left at this point. Removing the last profile empties the line but keeps
        // it, hence 2 rows.
        Remove_GridExam(QStringLiteral("PF002"), profile);
        QCOMPARE(profile.Rows(), 2);
        QCOMPARE(profile.TextMatrix(1, 1), QString());
        QCOMPARE(profile.TextMatrix(1, 4), QString());
    }

    void requestStatus_data()
    {
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("message"); // "" none
        QTest::newRow("pending here") << "OR"
                                      << ""
                                      << "";
        // The station is tested before the status: the request is revoked as well, but the message
        // is about the other station.
        QTest::newRow("other station, also revoked") << "2W"
                                                     << "R"
                                                     << "You can't revoked item(s)/exam(s) requested from station: 2W";
        // These messages pad day, month and hour to two digits, unlike the pending message with
        // its 3/10/2026 8:30:00 AM.
        QTest::newRow("revoked") << "OR"
                                 << "R"
                                 << "Item(s)/exam(s) requested has been revoked By: NURSE02 at 03/10/2026 02:15:00 PM";
        QTest::newRow("processed") << "OR"
                                   << "X"
                                   << "Item(s)/exam(s) requested has been processed By: LAB01 at 03/10/2026 09:05:30 AM";
    }
    void requestStatus()
    {
        QFETCH(QString, station);
        QFETCH(QString, status);
        QFETCH(QString, message);
        // The user's own station. A request from another one, such as 2W, cannot be revoked here.
        gStationID = QStringLiteral("OR");
        // The revoking and the processing columns are filled in all cases, so only RecordStatus
        // can decide which name and time the message shows.
        exec(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, IDNum, ItemID, StationID, RecordStatus, "
                            "RevokeBy, RevokeDate, ProcessBy, ProcessDate) VALUES ('R1', ?, 'LB001', ?, ?, 'NURSE02', ?, 'LAB01', ?)"),
             {kId, station, status, QDateTime(QDate(2026, 3, 10), QTime(14, 15)), QDateTime(QDate(2026, 3, 10), QTime(9, 5, 30))});
        MessageScript ms;
        if (!message.isEmpty())
            ms.expect(message, QStringLiteral("Notification"), vbInformation, vbOK);
        // The result is true exactly when a message is shown, which means that the request cannot
        // be revoked.
        QCOMPARE(Check_RequestStatus(QStringLiteral(" R1 ")), !message.isEmpty());
        ms.verifyDone();
        QVERIFY(!Check_RequestStatus(QStringLiteral("R2")));
    }

    // The stored maximum applies only to a procedure with open quantity and a maximum of its own.
    // If one of these is missing, or the examination is unknown, the limit is 1.
    void maxQty_data()
    {
        QTest::addColumn<QString>("exam");
        QTest::addColumn<double>("max");
        QTest::newRow("procedure with open quantity") << "LB006" << 5.0;
        QTest::newRow("procedure, quantity not open") << "LB007" << 1.0;
        QTest::newRow("open quantity, not a procedure") << "LB008" << 1.0;
        QTest::newRow("procedure, open, no maximum") << "LB009" << 1.0;
        QTest::newRow("no such examination") << "LB999" << 1.0;
    }
    void maxQty()
    {
        QFETCH(QString, exam);
        QFETCH(double, max);
        QCOMPARE(Get_LabMaxQty(exam), max);
    }

    void maxQtyOfXrayAndUltrasound()
    {
        exec(QStringLiteral("INSERT INTO BUILD_FILE..tbCoXrayExam (XrayExamID, Isprocedure, Openquantity, MaxQty) VALUES ('XR007', 1, 1, 6)"));
        exec(QStringLiteral("INSERT INTO BUILD_FILE..tbCoUltraExam (UltraExamID, Isprocedure, Openquantity, MaxQty) VALUES ('US006', 1, 1, 3)"));
        QCOMPARE(Get_XrayMaxQty(QStringLiteral(" XR007 ")), 6.0);
        QCOMPARE(Get_UltraMaxQty(QStringLiteral("US006")), 3.0);
        // US006 exists only in the ultrasound table, so the X-ray look-up falls back to 1 and does
        // not find the 3.
        QCOMPARE(Get_XrayMaxQty(QStringLiteral("US006")), 1.0);
    }

    void qtyDigits_data()
    {
        QTest::addColumn<bool>("decimals");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::newRow("digits") << false << "120" << true;
        // An empty text passes, because it holds no character that is not a digit.
        QTest::newRow("empty") << false << "" << true;
        QTest::newRow("decimal point") << false << "1.5" << false;
        QTest::newRow("sign") << false << "-1" << false;
        // The text is not trimmed: a single trailing blank is enough to refuse it.
        QTest::newRow("blank") << false << "1 " << false;
        // These are Arabic-Indic digits. Unicode-aware tests such as QChar::isDigit accept them,
        // so the check has to be limited to 0 to 9.
        QTest::newRow("other digits") << false << QString::fromUtf8("١٢") << false;
        // With the decimal setting on, the check is skipped altogether; even 1.5x passes here.
        QTest::newRow("decimals allowed: anything") << true << "1.5x" << true;
    }
    void qtyDigits()
    {
        QFETCH(bool, decimals);
        QFETCH(QString, text);
        QFETCH(bool, ok);
        if (decimals)
            setSwitch(QStringLiteral("ORDecimalQty"), QStringLiteral("1"));
        QCOMPARE(Check_QtyDigits(text), ok);
    }

    void itemLookUps()
    {
        // A NULL in toinclude counts as not included, the same as the missing request R3.
        exec(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, ItemID, toinclude) VALUES ('R1', 'LB001', 1), ('R2', 'LB001', NULL)"));
        QVERIFY(Check_CommunicationInclude(QStringLiteral("R1")));
        QVERIFY(!Check_CommunicationInclude(QStringLiteral("R2")));
        QVERIFY(!Check_CommunicationInclude(QStringLiteral("R3")));

        // Both items have a quantity of 3 and differ in the flag. The third argument asks for flag
        // 2, so PH002 with flag 1 must not be found.
        exec(QStringLiteral("INSERT INTO STATION..tbNurseUnusedMeds (IDNum, ItemID, Flag, Quantity) VALUES (?, 'PH001', 2, 3), (?, 'PH002', 1, 3)"), {kId, kId});
        QVERIFY(Check_NotAdministeredMeds(kId, QStringLiteral("PH001"), 2));
        QVERIFY(!Check_NotAdministeredMeds(kId, QStringLiteral("PH002"), 2));

        // The section is stored with a blank on each side and comes back trimmed.
        QCOMPARE(Get_LabSection(QStringLiteral("LB006")), QStringLiteral("BB"));
        QCOMPARE(Get_LabSection(QStringLiteral("LB007")), QString());
        QCOMPARE(Get_LabSection(QStringLiteral("LB999")), QString());

        // Both items exist in this table, so it is the transaction type that decides, not the mere
        // presence of a row.
        exec(QStringLiteral("INSERT INTO CAPD..tbCAPDWare_Invent (ItemID, TransType) VALUES ('CS002', 'ZPACKAGE AND CASERATE'), ('CS003', 'REGULAR')"));
        QVERIFY(Check_ZPackageItem(QStringLiteral("CS002")));
        QVERIFY(!Check_ZPackageItem(QStringLiteral("CS003")));

        // Here presence alone decides: the item is in the table or it is not.
        exec(QStringLiteral("INSERT INTO INVENTORY..tbInvPNF (ItemID) VALUES ('PH001')"));
        QVERIFY(Check_PNF(QStringLiteral("PH001")));
        QVERIFY(!Check_PNF(QStringLiteral("PH009")));
    }

    // The department selects the table that is searched: LB reads the laboratory examinations and
    // OR the other revenues. An item that is not found counts as not fixed.
    void fixedRate_data()
    {
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("fixed");
        QTest::newRow("laboratory, fixed") << "LB"
                                           << "LB001" << true;
        QTest::newRow("laboratory, not fixed") << "LB"
                                               << "LB003" << false;
        QTest::newRow("operating room, not fixed") << "OR"
                                                   << "OR001" << false;
        QTest::newRow("unknown item is not fixed") << "XR"
                                                   << "XR999" << false;
    }
    void fixedRate()
    {
        QFETCH(QString, dept);
        QFETCH(QString, code);
        QFETCH(bool, fixed);
        // LB001 already exists from init, so it is updated. LB003 gets no FixRate and stands for
        // the unset value, whereas OR001 has an explicit N.
        exec(QStringLiteral("UPDATE BUILD_FILE..tbCoLabExam SET FixRate = 'Y' WHERE LabExamID = 'LB001'"));
        exec(QStringLiteral("INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, OtherSectionID, FixRate) VALUES ('OR001', 'OR', 'N')"));
        QCOMPARE(Check_ExamFixedRate(dept, code), fixed);
    }
};

// Creates the application object that the widgets and forms in these tests need and then runs the
// slots. The moc include must follow, as the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestLookupsExams)
#include "test_lookups_exams.moc"
