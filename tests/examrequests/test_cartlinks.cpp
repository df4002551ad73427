// The chart's order cart as the examination dialogs reach it, driven over
// the real chart: the lines a typed request, a departmental list and the
// chart's own lists put into the cart, every column of them; the typed
// request's refusals that ask the cart and the chart's ordered profiles; a
// typed profile taking its examinations out of the cart; unticking a list
// entry taking its own line out; and a first row that a profile emptied
// only in part.
#include "orders/orders_fixture.h"

#include "examrequests/frmExamLists.h"
#include "examrequests/frmRequest.h"
#include "platform/ui/flexgrid.h"
#include "support/press.h"

#include <QtTest>

using namespace ordersfixture;

namespace {

frmRequest& request() { return form<frmRequest>(); }

void typeEnter(const QString& text)
{
    QLineEdit* box = request().txtEntry;
    box->clear();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

// Answers the remarks dialog as the user does. `flags`: stat, ampickup,
// portable, toinclude (the boxes pressed), transplant, predialysis,
// postdialysis (the choices made).
void expectAnswers(MessageScript& ms, const QString& flags, const QString& remarks = QString(), const QString& reason = QString())
{
    ms.expectModal(QStringLiteral("frmRemarks"), [=](QDialog* dlg) {
        const QStringList f = flags.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const std::pair<const char*, const char*> boxes[] = {
            {"ampickup", "chkAMPickUp"}, {"stat", "optStat_1"}, {"portable", "chkPortable"}, {"toinclude", "chkToInclude"}};
        for (const auto& [flag, name] : boxes)
            if (f.contains(QLatin1String(flag)))
                ui::press(dlg, QString::fromLatin1(name));
        frmRemarks& r = form<frmRemarks>();
        // Shown to one client only; the choice counts for every one.
        r.cboTransplant->setCurrentText(f.contains(QLatin1String("transplant")) ? QStringLiteral("Transplant")
                                                                                : QStringLiteral("Non-Transplant"));
        r.cboDialysis->setCurrentText(f.contains(QLatin1String("postdialysis"))      ? QStringLiteral("Post-Dialysis")
                                          : f.contains(QLatin1String("predialysis")) ? QStringLiteral("Pre-Dialysis")
                                                                                     : QStringLiteral("None"));
        ui::typeInto(dlg, QStringLiteral("txtRemarks"), remarks);
        ui::typeInto(dlg, QStringLiteral("txtReason"), reason);
        ui::press(dlg, QStringLiteral("cmdEnter"));
        return int(QDialog::Accepted);
    });
}

} // namespace

class TestCartLinks : public QObject {
    Q_OBJECT

    ChartSession m_session;

    pgChartOrders& orders() { return *m_session.chart->Orders; }
    FlexGrid& cart() { return *orders().mshflexOrders; }

    // Columns DEPT to the last of a cart row.
    QStringList cartRow(int row)
    {
        QStringList cells;
        for (int c = cart::Dept; c < cart::Columns; ++c)
            cells << cart().TextMatrix(row, c);
        return cells;
    }
    // "DEPT CODE" of every line of the cart.
    QStringList cartLines()
    {
        QStringList lines;
        for (int r = 1; r < cart().Rows(); ++r)
            if (!cart().TextMatrix(r, cart::Dept).isEmpty())
                lines << cart().TextMatrix(r, cart::Dept) + QLatin1Char(' ') + cart().TextMatrix(r, cart::Code);
        return lines;
    }
    QStringList chartProfiles()
    {
        QStringList codes;
        const FlexGrid& p = *orders().mshflexProfileList;
        for (int r = 1; r < p.Rows(); ++r)
            if (!p.TextMatrix(r, 1).isEmpty())
                codes << p.TextMatrix(r, 1) + QLatin1Char(' ') + p.TextMatrix(r, 3);
        return codes;
    }

    QPushButton* requestButton(const QString& dept)
    {
        return dept == QLatin1String("LB") ? orders().cmdLabMore : dept == QLatin1String("XR") ? orders().cmdXrayMore
                                                                                               : orders().cmdUltraMore;
    }
    QListWidget* chartList(const QString& dept)
    {
        return dept == QLatin1String("LB") ? orders().lstListLaboratory : dept == QLatin1String("XR") ? orders().lstListXray
                                                                                                      : orders().lstListUltra;
    }

    // One step of the user's, "<how> <dept> <code>": "request" types the code
    // into the department's request window and accepts it (a refusal is
    // `message`, and no remarks are asked then); "exit" types it and leaves
    // with Exit; "tick" and "untick" work the department's examination
    // list; "chart" ticks it in the chart's own list.
    void step(const QString& what, const QString& flags = QString(), const QString& message = QString())
    {
        const QStringList parts = what.split(QLatin1Char(' '));
        QCOMPARE(parts.size(), 3);
        const QString& how = parts[0];
        const QString& dept = parts[1];
        const QString& code = parts[2];
        MessageScript ms;
        if (how == QLatin1String("request") || how == QLatin1String("exit")) {
            ms.expectModal(QStringLiteral("frmRequest"), [&](QDialog*) -> int {
                typeEnter(code);
                QTest::mouseClick(request().cmdOption[how == QLatin1String("request") ? 0 : 1], Qt::LeftButton);
                return int(QDialog::Rejected);
            });
            if (message.isEmpty())
                expectAnswers(ms, flags, QStringLiteral("REMARK ") + code, QStringLiteral("REASON ") + code);
            else
                ms.expect(message, QStringLiteral("Notification"), vbExclamation, vbOK);
            QTest::mouseClick(requestButton(dept), Qt::LeftButton);
        } else if (how == QLatin1String("chart")) {
            expectAnswers(ms, flags, QStringLiteral("REMARK ") + code, QStringLiteral("REASON ") + code);
            QListWidgetItem* item = examItem(chartList(dept), code);
            QVERIFY2(item, qPrintable(what));
            item->setCheckState(Qt::Checked);
        } else {
            const bool tick = how == QLatin1String("tick");
            if (tick)
                expectAnswers(ms, flags, QStringLiteral("REMARK ") + code, QStringLiteral("REASON ") + code);
            QListWidgetItem* item = examItem(ExamList_OfDept(dept)->List, code);
            QVERIFY2(item, qPrintable(what));
            item->setCheckState(tick ? Qt::Checked : Qt::Unchecked);
        }
        ms.verifyDone();
    }

private slots:
    void init()
    {
        m_session.setUp();
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoLabExam (LabExamID, Description, LabSectionID, Status, Common, RateC) VALUES "
                                    "('PF1', 'PRE-OP PROFILE', 'CH', 'A', 'N', 900), ('201', 'LAB TWO-O-ONE', 'CH', 'A', 'N', 120)"));
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoLabProfile (ProfileID, ProfileName) VALUES ('PF1', 'PRE-OP PROFILE')"));
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoLabProfileExam (ProfileID, LabExamID, SortOrder) VALUES "
                                    "('PF1', '101', 1), ('PF1', '102', 2)"));
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoCTExam (CTExamID, Description, Status, RateC, Unrestricted) VALUES "
                                    "('CT01', 'HEAD PLAIN', 'A', 1500, '1')"));
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoRtsExam (RtsExamID, Description, Status, RateC, Unrestricted) VALUES "
                                    "('PA01', 'SPIROMETRY', 'A', 700, '1')"));
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseOtherDepartments (RevenueID, ItemName) VALUES ('PA', 'PULMONARY')"));
        m_session.open();
    }
    void cleanup()
    {
        gHospitalCode.clear();
        gRemarkReqDoctor.clear();
        gRemarkOnCall.clear();
        m_session.tearDown();
    }

    // Every column of the line each way puts into the cart, from DEPT to the
    // last: DEPT, CODE, DESCRIPTION, QTY, AMOUNT, SECTION, STAT, REMARKS;
    // LIST, STRING, INDEX; SPECIMEN, TRANSPLANT, DIALYSIS, AM pick-up,
    // portable, reason; requesting doctor, on-call, to include. "<entry>"
    // stands for the list entry's text.
    void linesReachTheCart_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QStringList>("row");
        QTest::newRow("typed X-ray, portable, STAT") << ""
                                                     << "request XR 201"
                                                     << "stat portable transplant postdialysis"
                                                     << QStringList{"XR", "201", "CHEST PA", "1", "450", "", "Y", "REMARK 201", "", "", "",
                                                                    "0", "1", "2", "0", "1", "REASON 201",
                                                                    "", "", "0"};
        QTest::newRow("typed laboratory, AM pick-up") << ""
                                                      << "request LB 101"
                                                      << "ampickup predialysis"
                                                      << QStringList{"LB", "101", "COMPLETE BLOOD COUNT", "1", "250", "HE", "N", "REMARK 101", "", "", "",
                                                                     "0", "0", "1", "1", "0", "REASON 101",
                                                                     "", "", "0"};
        QTest::newRow("CT list, reader columns") << ""
                                                 << "tick CT CT01"
                                                 << "stat transplant predialysis"
                                                 << QStringList{"CT", "CT01", "Head plain", "1", " 1500", "", "Y", "REMARK CT01", "lstListCT", "<entry>",
                                                                "0", "0", "1", "1", "0", "", "REASON CT01", "DR7", "CALL AFTER 5",
                                                                ""};
        QTest::newRow("chart's laboratory list") << ""
                                                 << "chart LB 102"
                                                 << "transplant postdialysis"
                                                 << QStringList{"LB", "102", "Sodium", "1", "280", "CH", "N", "REMARK 102", "lstListLaboratory", "<entry>",
                                                                "1", "0", "1", "2", "0", "", "REASON 102", "", "",
                                                                "0"};
        QTest::newRow("typed laboratory, to include") << "TAVO"
                                                      << "request LB 102"
                                                      << "toinclude transplant"
                                                      << QStringList{"LB", "102", "SODIUM", "1", "280", "CH", "N", "REMARK 102", "", "", "",
                                                                     "0", "1", "0", "0", "0", "REASON 102",
                                                                     "", "", "1"};
    }

    void linesReachTheCart()
    {
        QFETCH(QString, client);
        QFETCH(QString, what);
        QFETCH(QString, flags);
        QFETCH(QStringList, row);
        // Left by the reader's last answer; the CT list carries them.
        gRemarkReqDoctor = QStringLiteral("DR7");
        gRemarkOnCall = QStringLiteral("CALL AFTER 5");
        gHospitalCode = client;
        step(what, flags);
        const QStringList parts = what.split(QLatin1Char(' '));
        if (const int at = row.indexOf(QStringLiteral("<entry>")); at >= 0) {
            QListWidget* list = parts[0] == QLatin1String("chart") ? chartList(parts[1]) : ExamList_OfDept(parts[1])->List.data();
            row[at] = examItem(list, parts[2])->text();
        }
        QCOMPARE(cart().Rows(), 2);
        QCOMPARE(cartRow(1), row);
    }

    // What is in the cart and the chart's ordered profiles before, one step
    // of the user's with the message that refuses it, and the cart's lines
    // and the ordered profiles after.
    void cartAndProfiles_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("profiles");
        QTest::newRow("examination already in the cart")
            << QStringList{"chart XR 201"} << "request XR 201"
            << "Examination is already in the Orders List." << QStringList{"XR 201"} << QStringList{};
        QTest::newRow("the same code of another department goes in")
            << QStringList{"chart XR 201"} << "request LB 201"
            << "" << QStringList{"XR 201", "LB 201"} << QStringList{};
        QTest::newRow("a profile takes its examinations out of the cart")
            << QStringList{"chart LB 101", "chart XR 201", "request LB 102"} << "request LB PF1"
            << "The Exam COMPLETE BLOOD COUNT in the ORDER LIST is included in this Profile(PRE-OP PROFILE)"
            << QStringList{"XR 201", "LB PF1"} << QStringList{"101 PF1", "102 PF1"};
        QTest::newRow("a profile none of whose examinations is in the cart")
            << QStringList{"chart XR 201"} << "request LB PF1"
            << "" << QStringList{"XR 201", "LB PF1"}
            << QStringList{"101 PF1", "102 PF1"};
        QTest::newRow("an examination of a profile ordered before")
            << QStringList{"request LB PF1"} << "request LB 102"
            << "This Exam SODIUM is included in this Profile(PRE-OP PROFILE)"
            << QStringList{"LB PF1"} << QStringList{"101 PF1", "102 PF1"};
        QTest::newRow("an examination of no ordered profile")
            << QStringList{"request LB PF1"} << "request LB 201"
            << "" << QStringList{"LB PF1", "LB 201"}
            << QStringList{"101 PF1", "102 PF1"};
        QTest::newRow("a typed profile left with Exit orders nothing")
            << QStringList{"chart XR 201"} << "exit LB PF1"
            << "" << QStringList{"XR 201"} << QStringList{};
        QTest::newRow("unticking takes out the entry's own line")
            << QStringList{"chart XR 201", "tick CT CT01", "tick PA PA01"} << "untick CT CT01"
            << "" << QStringList{"XR 201", "PA PA01"}
            << QStringList{};
    }

    void cartAndProfiles()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, what);
        QFETCH(QString, message);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, profiles);
        for (const QString& s : before) {
            step(s);
            if (QTest::currentTestFailed())
                return;
        }
        step(what, QString(), message);
        QCOMPARE(cartLines(), lines);
        QCOMPARE(chartProfiles(), profiles);
    }

    // A profile that takes the cart's only line out empties its first row
    // up to the AM pick-up; the next line written there keeps nothing of
    // the removed one, so a "to include" mark does not pass to another
    // examination.
    void aLineInAPartlyEmptiedRowIsWhole()
    {
        gHospitalCode = QStringLiteral("TAVO");
        step(QStringLiteral("request LB 101"), QStringLiteral("toinclude"));
        QCOMPARE(cart().TextMatrix(1, cart::ToInclude), QStringLiteral("1"));
        step(QStringLiteral("exit LB PF1"), QString(),
             QStringLiteral("The Exam COMPLETE BLOOD COUNT in the ORDER LIST is included in this Profile(PRE-OP PROFILE)"));
        QVERIFY(Cart_IsEmpty(cart()));
        step(QStringLiteral("tick PA PA01"));
        QCOMPARE(cart().Rows(), 2);
        QCOMPARE(cart().TextMatrix(1, cart::Code), QStringLiteral("PA01"));
        QCOMPARE(cart().TextMatrix(1, cart::Portable), QString());
        QCOMPARE(cart().TextMatrix(1, cart::ToInclude), QString());
    }
};

QTEST_MAIN(TestCartLinks)
#include "test_cartlinks.moc"
