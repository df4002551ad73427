/*
 * Finds receivable patients, lists them and hands the picked one to the rest of the program
 * through the gRecv globals. Load_ReceivablePatients runs the search from the three text boxes,
 * fills the grid and has Mark_PatientRows colour it; an empty result disables the grid and shows
 * the text from Explain_NoResult instead. Pick_Patient checks the chosen row against the database
 * again before it fills the globals, enables the main window's commands and hides the window. The
 * patient type is fixed in m_patientType when a search runs, and the explanation, the colouring
 * and the pick all read it from there, so a search has to come first.
 */
#include "receivables/frmSearchRecievable.h"
#include "components/keypreview.h"

#include "components/clsPatientSearch.h"
#include "shared/windowlinks.h"
#include "platform/db/connection.h"
#include "platform/ui/msgbox.h"
#include "platform/vb/vb.h"
#include "shared/globals.h"
#include "shared/modAdmissionLookups.h"
#include "shared/modCommon.h"

#include <QAction>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString kNotification = QStringLiteral("Notification");

// The main window's patient commands while a receivable patient is picked:
// the ledger and the request status read it, the personal information
// does not.
void setPatientCommands(bool info, bool ledger, bool requestStatus)
{
    // Pick_Patient passes false, true, true and Form_Unload passes false three times. Every call
    // sets all three items, so no state is left over from an earlier pick.
    const std::pair<const char*, bool> items[] = {{"mnuInfo", info}, {"mnuLedger", ledger}, {"mnuRS", requestStatus}};
    for (const auto& [name, on] : items)
        mainWindowLink().enableMenuItem(QString::fromLatin1(name), on);
}

// The order has to match the headings in setupGrid's format string. The three date columns must
// stay adjacent, because setupGrid sizes them in one loop, and srcColumns must stay last, as it
// serves as the column count.
enum SearchCol { srcBlank = 0,
                 srcHospNum,
                 srcIdNum,
                 srcName,
                 srcAdmDate,
                 srcDcrDate,
                 srcBillDate,
                 srcColumns };

// A database null becomes an empty string, which Mark_PatientRows relies on to tell an account
// without a billing date. Date-times are written in the C locale, so the text is the same whatever
// the workstation's regional settings: half past two in the afternoon ends in "02:30:00 PM".
QString cellText(const RecordSet& rs, const char* field)
{
    const QVariant v = rs.Fields(QString::fromLatin1(field)).Value();
    if (v.isNull())
        return QString();
    if (v.metaType().id() == QMetaType::QDateTime)
        return QLocale::c().toString(v.toDateTime(), QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
    return v.toString();
}

} // namespace

QWidget* frmSearchRecievable::createWindow()
{
    return new QDialog;
}

// Answers null for an index outside 0 to 2, and also for a box that buildControls has not created
// yet; eventFilter tests for that before it clears a box.
QLineEdit* frmSearchRecievable::txtSearch(int index) const
{
    switch (index) {
    case 0:
        return txtSearch0;
    case 1:
        return txtSearch1;
    case 2:
        return txtSearch2;
    default:
        return nullptr;
    }
}

// The order matters at the end: Reset_PatientGrid reads the grid's minimum width and hides
// lblNoResult, so both controls must exist before it is called.
void frmSearchRecievable::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("Search Patient"));
    auto* v = new QVBoxLayout(w);
    auto* top = new QHBoxLayout;
    auto* category = new QGroupBox(QStringLiteral("Search Category"), w);
    auto* fc = new QGridLayout(category);
    const char* names[] = {"txtSearch_0", "txtSearch_1", "txtSearch_2"};
    const char* captions[] = {"Enter Lastname :", "Enter Hospital Number :", "Enter Admission Number :"};
    Ctl<QLineEdit>* boxes[] = {&txtSearch0, &txtSearch1, &txtSearch2};
    for (int i = 0; i < 3; ++i) {
        auto* box = addControl<QLineEdit>(category, names[i]);
        *boxes[i] = box;
        fc->addWidget(new QLabel(QString::fromLatin1(captions[i]), category), 0, i);
        fc->addWidget(box, 1, i);
        // The filter gives the box its key handling and empties the other two boxes when this one
        // gets the focus.
        box->installEventFilter(this);
        // Command1 is created only after this loop. The lambda captures the form and looks the
        // button up when the text changes, so connecting this early works as long as no box is
        // given text before the button exists.
        connect(box, &QLineEdit::textChanged, this, [this](const QString& t) { Command1->setEnabled(!t.isEmpty()); });
    }
    Command1 = addControl<QPushButton>(category, "Command1");
    Command1->setText(QStringLiteral("&Search"));
    Command1->setEnabled(false);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // one. Enter is handled in eventFilter instead, where its effect depends on the control that
    // has the focus.
    Command1->setAutoDefault(false);
    Command2 = addControl<QPushButton>(category, "Command2");
    Command2->setText(QStringLiteral("&Close"));
    Command2->setAutoDefault(false);
    fc->addWidget(Command1, 1, 3);
    fc->addWidget(Command2, 1, 4);
    top->addWidget(category, 1);
    auto* type = new QGroupBox(QStringLiteral("Patient Type"), w);
    auto* ft = new QVBoxLayout(type);
    optPatientType0 = addControl<QRadioButton>(type, "optPatientType_0");
    optPatientType0->setText(QStringLiteral("In Patient"));
    optPatientType0->setChecked(true);
    optPatientType1 = addControl<QRadioButton>(type, "optPatientType_1");
    optPatientType1->setText(QStringLiteral("Out Patient"));
    ft->addWidget(optPatientType0);
    ft->addWidget(optPatientType1);
    top->addWidget(type);
    v->addLayout(top);
    v->addWidget(new QLabel(QStringLiteral("Patient Searching"), w));
    MSHFlexList = addControl<FlexGrid>(w, "MSHFlexList");
    MSHFlexList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSHFlexList->setMinimumSize(820, 300);
    // Lets Enter on the list pick the current row, as a double click does.
    MSHFlexList->installEventFilter(this);
    v->addWidget(MSHFlexList, 1);
    lblNoResult = addControl<QLabel>(w, "lblNoResult");
    lblNoResult->setWordWrap(true);
    lblNoResult->hide();
    v->addWidget(lblNoResult);
    auto* legend = new QHBoxLayout;
    auto* billed = new QLabel(QStringLiteral("Billed Patient"), w);
    billed->setStyleSheet(QStringLiteral("color: rgb(0,0,255)"));
    auto* cash = new QLabel(QStringLiteral("Cash Basis Patient"), w);
    cash->setStyleSheet(QStringLiteral("color: rgb(255,0,0)"));
    auto* blueBox = new QLabel(w);
    blueBox->setFixedSize(14, 14);
    blueBox->setStyleSheet(QStringLiteral("background: rgb(0,0,255)"));
    auto* redBox = new QLabel(w);
    redBox->setFixedSize(14, 14);
    redBox->setStyleSheet(QStringLiteral("background: rgb(255,0,0)"));
    legend->addWidget(blueBox);
    legend->addWidget(billed);
    legend->addWidget(redBox);
    legend->addWidget(cash);
    legend->addStretch();
    ProgressBar1 = addControl<QProgressBar>(w, "ProgressBar1");
    ProgressBar1->hide();
    lblMessage = addControl<QLabel>(w, "lblMessage");
    lblMessage->setText(QStringLiteral("Loading..."));
    lblMessage->hide();
    legend->addWidget(lblMessage);
    legend->addWidget(ProgressBar1);
    v->addLayout(legend);

    connect(Command1, &QPushButton::clicked, this, [this] { Load_ReceivablePatients(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Hide(); });
    // Changing the patient type empties the list, so rows found as in-patients never stay on
    // screen under "Out Patient". The clicked signal comes from the user's click, not from
    // setChecked.
    connect(optPatientType0, &QRadioButton::clicked, this, [this] { Reset_PatientGrid(); });
    connect(optPatientType1, &QRadioButton::clicked, this, [this] { Reset_PatientGrid(); });
    connect(MSHFlexList, &FlexGrid::DblClick, this, [this] { Pick_Patient(); });
    w->installEventFilter(this);
    Reset_PatientGrid();
}

// Sets headings and column widths only; both callers clear the rows and set the row count first.
// With the minimum width of 820 set in buildControls, W is 820 * 15 / 13 + 350 = 1296 after
// rounding, which makes the name column 5184 and each date column 2346.
void frmSearchRecievable::setupGrid()
{
    FlexGrid& g = *MSHFlexList;
    g.setFormatString(QStringLiteral("  |<Hospital #|<ADM. Num.|< Patient Name                    |<Admission Date     "
                                     "|<Discharged Date    |<Billing Date       "));
    g.setCols(srcColumns);
    // From the grid's laid-out width, not its current one: the window grows
    // to show its columns, and columns taken from that grown width would
    // widen it again at each search, past the screen's edge.
    const int W = static_cast<int>(std::lround(g.minimumWidth() * 15 / 13.0 + 350));
    g.setColWidth(srcBlank, 300);
    g.setColWidth(srcHospNum, W);
    g.setColWidth(srcIdNum, W);
    g.setColWidth(srcName, 4 * W);
    for (int c = srcAdmDate; c <= srcBillDate; ++c)
        g.setColWidth(c, W + 1050);
}

// Leaves the heading row and one blank row in a disabled grid. Pick_Patient refuses a disabled
// grid, so nothing can be picked until a search has found something.
void frmSearchRecievable::Reset_PatientGrid()
{
    FlexGrid& g = *MSHFlexList;
    g.clearRows();
    g.setRows(2);
    setupGrid();
    g.setEnabled(false);
    lblNoResult->hide();
}

void frmSearchRecievable::Load_ReceivablePatients()
{
    FlexGrid& g = *MSHFlexList;
    // An earlier reset or empty search may have left the grid disabled.
    g.setEnabled(true);
    g.beginFill();
    g.clearRows();
    g.setRows(2);
    setupGrid();
    // Taken once per search, so that later steps use the type the rows were loaded with rather
    // than the radio button's present state. The search procedures expect "A" for in-patients,
    // while the cash basis check is given this "I" or "O".
    m_patientType = optPatientType0->isChecked() ? QStringLiteral("I") : QStringLiteral("O");
    lblNoResult->hide();
    try {
        RecordSet rs = db().call(QStringLiteral("STATION..sp_Get_Recievable_DRPatient"),
                                 {m_patientType == QLatin1String("I") ? QStringLiteral("A") : QStringLiteral("O"), txtSearch0->text(),
                                  txtSearch1->text(), txtSearch2->text()});
        if (rs.Eof()) {
            g.setEnabled(false);
            // The list holds billed accounts only; an empty grid alone would
            // leave the user guessing whether the patient exists at all.
            lblNoResult->setText(Explain_NoResult());
            lblNoResult->show();
        } else {
            ProgressBar1->show();
            lblMessage->show();
            for (; !rs.Eof(); rs.MoveNext()) {
                // The first record goes into the blank row 1 that setRows(2) left, and later ones
                // add a row each: three records take Rows from 2 to 3 to 4, filling rows 1, 2 and
                // 3.
                if (!g.TextMatrix(1, srcHospNum).isEmpty())
                    g.setRows(g.Rows() + 1);
                const int r = g.Rows() - 1;
                g.setTextMatrix(r, srcHospNum, cellText(rs, "Hospital #"));
                g.setTextMatrix(r, srcIdNum, cellText(rs, "Admission #"));
                g.setTextMatrix(r, srcName, cellText(rs, "Patient Name"));
                g.setTextMatrix(r, srcAdmDate, cellText(rs, "Admission Date"));
                g.setTextMatrix(r, srcDcrDate, cellText(rs, "Discharged Date"));
                g.setTextMatrix(r, srcBillDate, cellText(rs, "Billing Date"));
            }
            // With the focus on the list, the user can press Enter straight away to pick a
            // patient.
            g.setFocus();
        }
        // Runs after an empty search too, where it skips the one blank row.
        Mark_PatientRows();
    } catch (const std::exception& e) {
        Show_Error(e);
    }
    // Placed after the catch so that a failed query also ends the fill begun above and hides the
    // progress controls.
    g.endFill();
    ProgressBar1->hide();
    lblMessage->hide();
}

// Repeats the search, with the same type and texts, among unbilled accounts. Errors are not caught
// here: they reach the handler in Load_ReceivablePatients, and the label then stays hidden.
QString frmSearchRecievable::Explain_NoResult()
{
    const bool in = m_patientType == QLatin1String("I");
    RecordSet unbilled = db().call(QStringLiteral("STATION..sp_Get_Recievable_UnbilledPatient"),
                                   {in ? QStringLiteral("A") : QStringLiteral("O"), txtSearch0->text(), txtSearch1->text(),
                                    txtSearch2->text()});
    if (unbilled.Eof())
        return in ? QStringLiteral("No in-patient matches the search.") : QStringLiteral("No out-patient matches the search.");
    // Name what was found, so the user sees the patient exists and why the
    // list still leaves the account out.
    QStringList found;
    // Names at most three patients. With five matches the text lists three and then "..."; with
    // exactly three the record set is at its end and no dots are added.
    for (; !unbilled.Eof() && found.size() < 3; unbilled.MoveNext())
        found << cellText(unbilled, "Patient Name") + QStringLiteral(" (") + cellText(unbilled, "Admission #").trimmed() + QStringLiteral(")");
    if (!unbilled.Eof())
        found << QStringLiteral("...");
    return QStringLiteral("The search finds only accounts not billed yet: ") + found.join(QStringLiteral(", "))
        + QStringLiteral(". Late charges go only to accounts already billed; a patient not yet billed is charged through Post Charges.");
}

// A billing date turns the row blue. Only rows without one are checked for cash basis, at one
// database call each, and turn red when the procedure returns a record; the others keep the normal
// text colour. A billed cash basis patient therefore shows blue.
void frmSearchRecievable::Mark_PatientRows()
{
    FlexGrid& g = *MSHFlexList;
    const QColor text = g.palette().color(QPalette::WindowText);
    for (int r = 1; r < g.Rows(); ++r) {
        if (g.TextMatrix(r, srcHospNum).trimmed().isEmpty())
            continue;
        QColor colour = text;
        if (!g.TextMatrix(r, srcBillDate).trimmed().isEmpty())
            colour = QColor(0, 0, 255);
        else if (!db().call(QStringLiteral("STATION..sp_Nurse_Check_Patient_If_CashBasis"),
                            {g.TextMatrix(r, srcIdNum).trimmed(), m_patientType})
                      .Eof())
            colour = QColor(255, 0, 0);
        // Starts after the blank first column, which holds no text to colour.
        for (int c = srcHospNum; c < srcColumns; ++c)
            g.setCellForeColor(r, c, colour);
    }
}

// Returns true only when the patient has been handed over. On false the window stays open for
// another choice.
bool frmSearchRecievable::Pick_Patient()
{
    FlexGrid& g = *MSHFlexList;
    const int r = g.Row();
    // Comes before the globals are cleared, so a double click on a heading or a blank row leaves
    // the previous pick as it was.
    if (!g.isEnabled() || !g.isDataRow(r) || g.TextMatrix(r, srcIdNum).trimmed().isEmpty())
        return false;
    // Cleared before the checks below, so a refused or failed pick leaves no earlier patient
    // behind for other windows to charge.
    gRecvHospNum.clear();
    gRecvIdNum.clear();
    gRecvCompanyName.clear();
    gRecvMembership.clear();
    gRecvAdmType.clear();
    const QString hospNum = g.TextMatrix(r, srcHospNum).trimmed();
    QString idNum = g.TextMatrix(r, srcIdNum).trimmed();
    try {
        // A false answer means the account can no longer take charges, and the pick stops with a
        // message.
        if (!Check_ReceivableUpdate(idNum)) {
            MsgBox(QStringLiteral("Record indicates that the patient's account was already been invoiced! ") + vbCrLf + QStringLiteral(" Please contact Accounts Receivable section."),
                   vbInformation, kNotification);
            return false;
        }
        // The account's existence is checked straight on the database: the
        // shared patient search stays on the program's current patient.
        const QString table = m_patientType == QLatin1String("I") ? QStringLiteral("PATIENT_DATA..tbPatient")
                                                                  : QStringLiteral("PATIENT_DATA..tbOutPatient");
        // A table name cannot be a bound parameter, so it is put in from the two fixed names
        // above; the numbers from the grid are bound. Both must match, so an admission number
        // listed under another hospital number finds nothing.
        RecordSet rs = db().open(QStringLiteral("SELECT P.HospNum, ISNULL(P.AccountNum, '') AS AccountNum FROM %1 P "
                                                "WHERE P.IdNum = ? AND P.HospNum = ?")
                                     .arg(table),
                                 {idNum, hospNum});
        if (rs.Eof()) {
            MsgBox(QStringLiteral("No records found."), vbInformation, kNotification);
            return false;
        }
        // Only in-patients get a company name; for out-patients it stays empty.
        if (m_patientType == QLatin1String("I")) {
            QString account = rs.Fields(QStringLiteral("AccountNum")).toString().trimmed();
            // An empty account number counts as the patient's own account. Hospital number 1001
            // with an empty account, or with account 1001, gives "PERSONAL"; any other account is
            // looked up in the company table.
            if (account.isEmpty())
                account = hospNum;
            if (account == hospNum) {
                gRecvCompanyName = QStringLiteral("PERSONAL");
            } else {
                gRecvCompanyName = db().scalar(QStringLiteral("SELECT Company FROM BUILD_FILE..tbCoCompany WHERE AccountNum = ?"),
                                               {account})
                                       .toString();
            }
        }
    } catch (const std::exception& e) {
        Show_Error(e);
        return false;
    }
    // The two numbers are set only once every check has passed.
    gRecvHospNum = hospNum;
    gRecvIdNum = idNum;
    setPatientCommands(false, true, true);
    Hide();
    return true;
}

// Turns off the commands that Pick_Patient enabled. The cancel flag is left untouched, so this
// handler does not hold the window open.
void frmSearchRecievable::Form_Unload(bool& cancel)
{
    Q_UNUSED(cancel);
    setPatientCommands(false, false, false);
}

bool frmSearchRecievable::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        // Entering one box empties the other two, so a typed search goes by a single criterion.
        // Clearing them also fires textChanged, which disables Command1 until something is typed
        // in the box just entered.
        for (int i = 0; i < 3; ++i)
            if (watched == txtSearch(i))
                for (int j = 0; j < 3; ++j)
                    if (j != i && txtSearch(j))
                        txtSearch(j)->clear();
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString t = key->text();
        if (Is_SwallowedKey(key))
            return true;
        // Returning true drops the key, so digits cannot be typed into the last name box.
        if (watched == txtSearch0 && t.size() == 1 && t.at(0).isDigit())
            return true;
        // The capital is inserted here, at the cursor and over any selection, and the original key
        // is then dropped. Without the return, typing "a" would give "Aa".
        if (watched == txtSearch0 && t.size() == 1 && t.at(0).isLower()) {
            txtSearch0->insert(t.toUpper());
            return true;
        }
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && (watched == txtSearch0 || watched == txtSearch1 || watched == txtSearch2)) {
            Load_ReceivablePatients();
            return true;
        }
        if (enter && watched == MSHFlexList) {
            Pick_Patient();
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}
