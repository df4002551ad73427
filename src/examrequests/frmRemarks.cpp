/*
 * Collects the remark, reason, urgency, specimen and schedule that go with one exam request, and
 * hands them over through shared globals instead of a return value. Form_Load clears most of those
 * globals and prepares the specimen for laboratory exams, and Form_Activate sets the window up
 * again at each showing according to department, client and settings. DeptID, ExamID and
 * gRemarkDept must therefore be set beforehand. cmdEnter_Click checks the entries, copies them
 * into the globals and closes, while Cancel raises gRemarkCancel. Key presses, focus changes and
 * the showing itself all arrive through eventFilter.
 */
#include "examrequests/frmRemarks.h"
#include "components/keypreview.h"

#include "components/clsCodeSearch.h"
#include "examrequests/modExamChart.h"
#include "examrequests/modOrderCart.h"
#include "platform/db/connection.h"
#include "platform/ui/guard.h"
#include "platform/vb/vb.h"
#include "components/clsKeyPress.h"
#include "shared/clientprofile.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "shared/modClinicalLookups.h"
#include "shared/modCommon.h"
#include "shared/modExamChecks.h"
#include "shared/modLookups.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QString kNotification = QStringLiteral("Notification");

// Both answer boxes are editable, so their text is trimmed and upper-cased before it is compared:
// " pre-dialysis " becomes "PRE-DIALYSIS".
QString comboKey(const QComboBox* box)
{
    return box->currentText().trimmed().toUpper();
}

// The schedule as the chart's save reads it back.
QString scheduleText(const QDateTime& when)
{
    // hh together with AP gives a two-digit twelve-hour clock, so a quarter past three in the
    // afternoon is written 03:15:00 PM. Milliseconds are dropped.
    return when.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
}
QDateTime parseScheduleText(const QString& text)
{
    // The caller must test isValid() before using the result, as Form_Activate does before it
    // replaces its preset.
    return vb::CDate(text);
}
} // namespace

QWidget* frmRemarks::createWindow()
{
    auto* dialog = new QDialog;
    // No close button: Enter and Escape are the only ways out.
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    return dialog;
}

// Builds the controls with the optional ones hidden; Form_Load and Form_Activate decide later
// which of them this exam, client and setting need. A control added here needs the same treatment
// if it does not apply to every request.
void frmRemarks::buildControls(QWidget* window)
{
    window->setWindowTitle(QStringLiteral("Remarks Entry"));
    auto* layout = new QVBoxLayout(window);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Examination Type"), window));
    static const char* const names[3] = {"optStat_0", "optStat_1", "optStat_2"};
    static const char* const captions[3] = {"Routine", "Stat", ""};
    for (int i = 0; i < 3; ++i) {
        optStat[i] = addControl<QRadioButton>(window, names[i]);
        optStat[i]->setText(QString::fromLatin1(captions[i]));
        top->addWidget(optStat[i]);
        // clicked is emitted for the user's press and not for setChecked, so choosing the default
        // below leaves the remark text alone. The lambda copies i, so each button reports its own
        // index.
        connect(optStat[i], &QRadioButton::clicked, this, [this, i] { optStat_Click(i); });
    }
    // The third button has no caption and stays hidden; the rest of the form works only with 0
    // (Routine) and 1 (Stat).
    optStat[2]->hide();
    optStat[0]->setChecked(true);
    chkAMPickUp = addControl<QCheckBox>(window, "chkAMPickUp");
    chkAMPickUp->setText(QStringLiteral("In AM Pick UP"));
    top->addWidget(chkAMPickUp);
    layout->addLayout(top);

    fraSpecimen = addControl<QFrame>(window, "fraSpecimen");
    auto* specimen = new QHBoxLayout(fraSpecimen);
    specimen->setContentsMargins(0, 0, 0, 0);
    auto* lblSpecimen0 = new QLabel(QStringLiteral("Specimen"), fraSpecimen);
    lblSpecimen0->setObjectName(QStringLiteral("lblSpecimen_0"));
    specimen->addWidget(lblSpecimen0);
    lblSpecimen1 = addControl<QLabel>(fraSpecimen, "lblSpecimen_1");
    lblSpecimen1->setAutoFillBackground(true);
    lblSpecimen1->setStyleSheet(QStringLiteral("background-color: #ffc0c0;"));
    specimen->addWidget(lblSpecimen1, 1);
    cmdSpecimen = addControl<QPushButton>(fraSpecimen, "cmdSpecimen");
    cmdSpecimen->setText(QStringLiteral("..."));
    // Push buttons in a QDialog are auto-default, so Enter pressed in a line edit could press one
    // of them. It is switched off on the buttons here, leaving Enter in the reader's boxes to
    // eventFilter.
    cmdSpecimen->setAutoDefault(false);
    specimen->addWidget(cmdSpecimen);
    layout->addWidget(fraSpecimen);

    picSpecimen = addControl<QFrame>(window, "picSpecimen");
    picSpecimen->setFrameShape(QFrame::Box);
    auto* pic = new QVBoxLayout(picSpecimen);
    pic->addWidget(new QLabel(QStringLiteral("Click on the list to select specimen"), picSpecimen));
    mshflexSpecimen = addControl<FlexGrid>(picSpecimen, "mshflexSpecimen");
    pic->addWidget(mshflexSpecimen);
    picSpecimen->hide();
    layout->addWidget(picSpecimen);

    chkPortable = addControl<QCheckBox>(window, "chkPortable");
    chkPortable->setText(QStringLiteral("Use Portable Machine"));
    chkPortable->hide();
    layout->addWidget(chkPortable);

    auto* td = new QHBoxLayout;
    lblTransplant = addControl<QLabel>(window, "lblTransplant");
    lblTransplant->setText(QStringLiteral("Transplant"));
    cboTransplant = addControl<QComboBox>(window, "cboTransplant");
    // An editable combo box takes any text through setCurrentText, so Form_Load can show a stored
    // status that is not among the listed choices. It also means that the user may type something
    // else, which cmdEnter_Click has to allow for.
    cboTransplant->setEditable(true);
    cboTransplant->addItems({QStringLiteral("Non-Transplant"), QStringLiteral("Transplant")});
    lblDialysis = addControl<QLabel>(window, "lblDialysis");
    lblDialysis->setText(QStringLiteral("Dialysis"));
    cboDialysis = addControl<QComboBox>(window, "cboDialysis");
    cboDialysis->setEditable(true);
    cboDialysis->addItems({QStringLiteral("None"), QStringLiteral("Pre-Dialysis"), QStringLiteral("Post-Dialysis")});
    // The four widgets appear and disappear together; Form_Load shows them only for a laboratory
    // exam at one client.
    for (QWidget* w : {static_cast<QWidget*>(lblTransplant.data()), static_cast<QWidget*>(cboTransplant.data()),
                       static_cast<QWidget*>(lblDialysis.data()), static_cast<QWidget*>(cboDialysis.data())}) {
        td->addWidget(w);
        w->hide();
    }
    layout->addLayout(td);

    auto* lblRemarks0 = new QLabel(QStringLiteral("Remarks (PLS. CONFIRM TO NURSE ON DUTY)"), window);
    lblRemarks0->setObjectName(QStringLiteral("lblRemarks_0"));
    layout->addWidget(lblRemarks0);
    txtRemarks = addControl<QPlainTextEdit>(window, "txtRemarks");
    layout->addWidget(txtRemarks);
    auto* lblRemarks1 = new QLabel(QStringLiteral("Reason of Procedure ( Excluding Additional Requests )"), window);
    lblRemarks1->setObjectName(QStringLiteral("lblRemarks_1"));
    layout->addWidget(lblRemarks1);
    txtReason = addControl<QPlainTextEdit>(window, "txtReason");
    layout->addWidget(txtReason);
    for (QPlainTextEdit* t : {txtRemarks.data(), txtReason.data()}) {
        // Tab moves to the next control instead of putting a tab character into the text.
        t->setTabChangesFocus(true);
        t->setMaximumHeight(60);
    }

    fmaTestDateandTime = addControl<QFrame>(window, "fmaTestDateandTime");
    auto* sched = new QHBoxLayout(fmaTestDateandTime);
    sched->setContentsMargins(0, 0, 0, 0);
    auto* lblRemarks3 = new QLabel(QStringLiteral("Date and Time to be Tested"), fmaTestDateandTime);
    lblRemarks3->setObjectName(QStringLiteral("lblRemarks_3"));
    sched->addWidget(lblRemarks3);
    dtpDateSched = addControl<QDateEdit>(fmaTestDateandTime, "dtpDateSched");
    dtpDateSched->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    dtpDateSched->setCalendarPopup(true);
    dtpDateSched->setMinimumDate(QDate(1900, 1, 1));
    sched->addWidget(dtpDateSched);
    dtpTimeSched = addControl<QTimeEdit>(fmaTestDateandTime, "dtpTimeSched");
    dtpTimeSched->setDisplayFormat(QStringLiteral("hh:mm:ss AP"));
    sched->addWidget(dtpTimeSched);
    fmaTestDateandTime->hide();
    layout->addWidget(fmaTestDateandTime);

    auto* enter = new QHBoxLayout;
    chkToInclude = addControl<QCheckBox>(window, "chkToInclude");
    chkToInclude->setText(QStringLiteral("To Include (Previous Sample)"));
    chkToInclude->setStyleSheet(QStringLiteral("color: blue;"));
    chkToInclude->hide();
    enter->addWidget(chkToInclude);
    enter->addStretch(1);
    cmdEnter = addControl<QPushButton>(window, "cmdEnter");
    cmdEnter->setText(QStringLiteral("Enter"));
    cmdEnter->setAutoDefault(false);
    enter->addWidget(cmdEnter);
    layout->addLayout(enter);

    Frame2 = addControl<QFrame>(window, "Frame2");
    Frame2->setFrameShape(QFrame::Box);
    auto* reader = new QHBoxLayout(Frame2);
    reader->addWidget(new QLabel(QStringLiteral("Reader"), Frame2));
    txtRequestingDoctor2 = addControl<QLineEdit>(Frame2, "txtRequestingDoctor_2");
    txtRequestingDoctor2->setMaximumWidth(80);
    reader->addWidget(txtRequestingDoctor2);
    reader->addWidget(new QLabel(QStringLiteral("-"), Frame2));
    txtRequestingDoctor3 = addControl<QLineEdit>(Frame2, "txtRequestingDoctor_3");
    reader->addWidget(txtRequestingDoctor3, 1);
    cmdReqDoc = addControl<QPushButton>(Frame2, "cmdReqDoc");
    cmdReqDoc->setText(QStringLiteral("..."));
    cmdReqDoc->setAutoDefault(false);
    reader->addWidget(cmdReqDoc);
    layout->addWidget(Frame2);
    lblOnCall = addControl<QLabel>(window, "lblRemarks_2");
    lblOnCall->setText(QStringLiteral("On-Call(Remarks)"));
    layout->addWidget(lblOnCall);
    txtOnCall = addControl<QPlainTextEdit>(window, "txtOnCall");
    txtOnCall->setTabChangesFocus(true);
    txtOnCall->setMaximumHeight(60);
    layout->addWidget(txtOnCall);

    lblDept = addControl<QLabel>(window, "lblDept");
    lblDept->hide();
    lblLBExamID = addControl<QLabel>(window, "lblLBExamID");
    lblLBExamID->hide();

    connect(cmdEnter, &QPushButton::clicked, this, [this] { Guarded([this] { cmdEnter_Click(); }); });
    connect(cmdSpecimen, &QPushButton::clicked, this, &frmRemarks::cmdSpecimen_Click);
    connect(mshflexSpecimen, &FlexGrid::Click, this, &frmRemarks::mshflexSpecimen_Click);
    connect(chkAMPickUp, &QCheckBox::clicked, this, [this] { Guarded([this] { chkAMPickUp_Click(); }); });
    connect(chkToInclude, &QCheckBox::clicked, this, &frmRemarks::chkToInclude_Click);
    connect(cmdReqDoc, &QPushButton::clicked, this, [this] { Guarded([this] { cmdReqDoc_Click(); }); });
    // Escape on the dialog itself (its reject) is a cancel as well.
    connect(static_cast<QDialog*>(window), &QDialog::rejected, this, [] { gRemarkCancel = true; });

    // This has to stay after the last control is made, because findChildren sees only widgets that
    // already exist. A control added below it would miss the Escape, upper-case and focus handling
    // of eventFilter.
    for (QWidget* w : window->findChildren<QWidget*>())
        w->installEventFilter(this);
}

// Leaves a header row and one blank data row. Column 1 holds the specimen's code at zero width and
// column 2 shows its description; cmdSpecimen_Click relies on the blank row to place its first
// record, and mshflexSpecimen_Click on the column order.
void frmRemarks::resetSpecimenGrid()
{
    FlexGrid& g = *mshflexSpecimen;
    g.Clear();
    g.setCols(3);
    g.setRows(2);
    g.setFixedRows(1);
    g.setTextMatrix(0, 2, QStringLiteral("List of Specimens"));
    g.setColWidth(0, 0);
    g.setColWidth(1, 0);
    g.setColWidth(2, 3000);
}

// Resets the results of the previous request before anything is shown, so that a cancelled window
// does not leave an old remark, reason or specimen behind.
void frmRemarks::Form_Load()
{
    lblSpecimen1->setEnabled(true);
    cmdSpecimen->setEnabled(true);
    gRemarkText.clear();
    gRemarkReason.clear();
    // "0" means that no row was picked from the list. It is not empty, so the specimen check in
    // cmdEnter_Click accepts it as long as lblSpecimen_1 shows a specimen.
    gSpecimenCode = QStringLiteral("0");
    gRemarkCancel = false;
    m_readerRefused = false;
    resetSpecimenGrid();
    cboDialysis->setCurrentText(gDialysisStatus);
    cboTransplant->setCurrentText(gTransplantStatus);
    gRemarkAMPickUp = false;
    gRemarkToInclude = false;
    // The requesting doctor and the on-call remark are left as the last
    // Enter wrote them: only the clients that ask for them write them, and
    // every such Enter writes both afresh.
    if (DeptID == QLatin1String("LB")) {
        lblDept->setText(DeptID);
        // The hidden label keeps the exam's ID for chkAMPickUp_Click, which reads it from here and
        // not from the global that cmdEnter_Click empties.
        lblLBExamID->setText(ExamID);
        try {
            QString code;
            // Only the returned description is used; the code goes into a local variable, so
            // gSpecimenCode stays "0" until the user picks a row. If the lookup throws, the error
            // is shown and loading continues.
            lblSpecimen1->setText(Get_LabExamSpecimen(ExamID.trimmed(), code));
        } catch (const std::exception& e) {
            Show_Error(e);
        }
        cmdSpecimen_Click();
        const bool tavo = isClient("TAVO");
        chkToInclude->setVisible(tavo);
        for (QWidget* w : {static_cast<QWidget*>(lblTransplant.data()), static_cast<QWidget*>(cboTransplant.data()),
                           static_cast<QWidget*>(lblDialysis.data()), static_cast<QWidget*>(cboDialysis.data())})
            w->setVisible(tavo);
    }
    fraSpecimen->setEnabled(true);
    fraSpecimen->show();
}

// Loads the form first because the buttons are needed. It only ever enables a button, never
// disables one, and then checks Stat or Routine. Form_Activate enables both and selects Routine at
// each showing, so a choice holds only when it is applied after that.
void frmRemarks::ApplyStatChoice(const LabStatChoice& choice)
{
    Load();
    if (choice.enableRoutine)
        optStat[0]->setEnabled(true);
    if (choice.enableStat)
        optStat[1]->setEnabled(true);
    optStat[choice.stat ? 1 : 0]->setChecked(true);
}

// Selects Routine on behalf of the code. While m_settingStat is up, optStat_Click returns at once,
// so a remark just written, such as the one from chkAMPickUp_Click, is not cleared.
void frmRemarks::selectRoutine()
{
    m_settingStat = true;
    optStat[0]->setChecked(true);
    m_settingStat = false;
}

// Called by eventFilter whenever the window is shown, so what is set here starts afresh at each
// showing, whereas Form_Load covers what is prepared once per load.
void frmRemarks::Form_Activate()
{
    gRemarkPortable = false;
    const bool lab = DeptID == QLatin1String("LB");
    if (lab)
        cmdSpecimen_Click();
    chkPortable->setVisible(DeptID == QLatin1String("US") || DeptID == QLatin1String("XR"));
    chkAMPickUp->setVisible(gSettings->EnableAMPickUPNonLB() || lab);
    selectRoutine();
    optStat[0]->setEnabled(true);
    optStat[1]->setEnabled(true);
    // The reader and on-call block needs both the client and the department to match. Otherwise it
    // is hidden and its code box and search button are disabled as well.
    const bool reader = isClient("KXV") && gRemarkDept == QLatin1String("HS");
    Frame2->setVisible(reader);
    lblOnCall->setVisible(reader);
    txtOnCall->setVisible(reader);
    txtRequestingDoctor2->setEnabled(reader);
    cmdReqDoc->setEnabled(reader);
    // Scheduling takes the place of the reader block: it hides that block even where the test
    // above has just shown it, so it must come after.
    if (gSettings->ShowSchedExamReq()) {
        Frame2->hide();
        lblOnCall->hide();
        txtOnCall->hide();
        fmaTestDateandTime->show();
        // The pickers start at the server's time unless an earlier schedule can be read back. A
        // blank or unreadable gRemarkSchedule leaves the server's time in place.
        QDateTime preset = gServerDate;
        if (!gRemarkSchedule.trimmed().isEmpty()) {
            const QDateTime scheduled = parseScheduleText(gRemarkSchedule);
            if (scheduled.isValid())
                preset = scheduled;
        }
        dtpDateSched->setDate(preset.date());
        dtpTimeSched->setTime(preset.time());
    }
    // Done last, once it is settled which parts are visible, so that the window fits the rows
    // actually shown.
    window()->adjustSize();
}

// Rebuilds the specimen list from nothing, so it can be called repeatedly: on load, on showing,
// from the "..." button and after Enter finds no specimen. Without gMultiSpecimen the list is
// hidden and the database is not asked. A query with no rows does not open the list, and an error
// is reported here without reaching the caller.
void frmRemarks::cmdSpecimen_Click()
{
    try {
        resetSpecimenGrid();
        if (!gMultiSpecimen) {
            picSpecimen->hide();
            return;
        }
        FlexGrid& g = *mshflexSpecimen;
        RecordSet rs = db().call(QStringLiteral("STATION..sp_Nurse_GetLabExam_Specimen"), {ExamID.trimmed()});
        bool any = false;
        for (; !rs.Eof(); rs.MoveNext()) {
            // The first record fills the blank row left by resetSpecimenGrid and later ones are
            // appended. With three records, the first finds cell (1,1) empty and takes row 1; the
            // second raises Rows() from 2 to 3 and takes row 2; the third takes row 3.
            int row = 1;
            if (!g.TextMatrix(1, 1).isEmpty()) {
                g.AddItem(QString());
                row = g.Rows() - 1;
            }
            g.setTextMatrix(row, 1, rs.Fields(QStringLiteral("Code")).toString());
            g.setTextMatrix(row, 2, rs.Fields(QStringLiteral("Description")).toString());
            any = true;
        }
        if (any)
            picSpecimen->show();
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

void frmRemarks::mshflexSpecimen_Click()
{
    FlexGrid& g = *mshflexSpecimen;
    const int row = g.Row();
    // Row 0 is the header, so a click there, or with no valid current row, changes nothing and
    // leaves the list open.
    if (row < 1 || row >= g.Rows())
        return;
    // Code and description are set together, because cmdEnter_Click tests both and the label is
    // all the user sees of the choice.
    gSpecimenCode = g.TextMatrix(row, 1);
    lblSpecimen1->setText(g.TextMatrix(row, 2));
    picSpecimen->hide();
}

// Ticking the box replaces whatever remark was typed, closes Stat and selects Routine, since a
// morning pick-up is not urgent. Unticking empties the remark and opens Stat again.
void frmRemarks::chkAMPickUp_Click()
{
    if (chkAMPickUp->isChecked()) {
        txtRemarks->setPlainText(QStringLiteral("In AM PICK UP"));
        optStat[1]->setEnabled(false);
        selectRoutine();
        gRemarkAMPickUp = true;
        chkToInclude->hide();
        return;
    }
    txtRemarks->clear();
    optStat[1]->setEnabled(true);
    selectRoutine();
    gRemarkAMPickUp = false;
    if (DeptID == QLatin1String("LB")) {
        // Runs after Stat has been enabled and Routine selected, so that what it decides for this
        // exam is not overwritten by those defaults.
        Set_LabStatOption(lblLBExamID->text().trimmed(), *this);
        chkToInclude->show();
    }
}

void frmRemarks::chkToInclude_Click()
{
    // A previous sample and a morning pick-up exclude each other: ticking one hides the other's
    // box. chkAMPickUp_Click does the same in the opposite direction.
    chkAMPickUp->setVisible(!chkToInclude->isChecked());
}

// The choice overwrites the remark: Stat puts "STAT" there and Routine empties it, so text typed
// earlier is lost. Any other index does nothing.
void frmRemarks::optStat_Click(int index)
{
    if (m_settingStat)
        return;
    if (index == 0)
        txtRemarks->clear();
    else if (index == 1)
        txtRemarks->setPlainText(QStringLiteral("STAT"));
}

// Searches with the code box's text and, on success, writes back the code found and the name as
// "Last, First". The record is obtained before the search but read only after it succeeded. With
// no search object or no match it returns false and leaves both boxes as they were.
bool frmRemarks::lookUpDoctor()
{
    if (!gCodeSearch)
        return false;
    clsDoctorRecord* doctor = gCodeSearch->DoctorRecord();
    if (!gCodeSearch->SearchListing(txtRequestingDoctor2->text().trimmed(), clsCodeSearch::kDoctors))
        return false;
    txtRequestingDoctor2->setText(doctor->ResultCode());
    txtRequestingDoctor3->setText(doctor->LastName().trimmed() + QStringLiteral(", ") + doctor->FirstName().trimmed());
    return true;
}

void frmRemarks::cmdReqDoc_Click()
{
    if (!lookUpDoctor())
        MsgBox(QStringLiteral("Doctor code does not exist."), vbInformation, kNotification);
}

// The name box decides the path. Anything but "0", including an empty name, is looked up by code;
// "0" only requires the code box to be filled. The outcome is also kept in m_readerRefused, which
// makes cmdEnter_Click refuse until a later validation succeeds.
bool frmRemarks::txtRequestingDoctor_Validate()
{
    m_readerRefused = false;
    if (txtRequestingDoctor3->text().trimmed() != QLatin1String("0")) {
        // Disabling the box can take the focus from it. eventFilter tests isEnabled() for that
        // reason, so the resulting focus loss does not start a second validation.
        txtRequestingDoctor3->setEnabled(false);
        if (!lookUpDoctor()) {
            MsgBox(QStringLiteral("Doctor code does not exist."), vbInformation, kNotification);
            m_readerRefused = true;
        }
        return !m_readerRefused;
    }
    // A reader named "0" is typed in by hand: the code box must hold one.
    txtRequestingDoctor2->setEnabled(true);
    if (txtRequestingDoctor2->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Please enter name of requesting Doctor."), vbExclamation, kNotification);
        m_readerRefused = true;
    }
    return !m_readerRefused;
}

// accept() ends the dialog without emitting rejected, so gRemarkCancel stays false and the entries
// count as confirmed. Unload comes last because the dialog is still needed before it.
void frmRemarks::close()
{
    auto* dialog = static_cast<QDialog*>(window());
    dialog->accept();
    Unload();
}

void frmRemarks::Cancel()
{
    // Set before reject(), so the flag is already up when the dialog ends and whoever waits on it
    // continues.
    gRemarkCancel = true;
    auto* dialog = static_cast<QDialog*>(window());
    dialog->reject();
    Unload();
}

// Takes the entries over in steps. Each refusal returns before close(), which leaves the window
// open for the user to correct the entry.
void frmRemarks::cmdEnter_Click()
{
    // Returns silently because txtRequestingDoctor_Validate has already shown its message when it
    // raised the flag.
    if (m_readerRefused)
        return;
    // For this client the tag must come from the checkbox, since only that sets gRemarkToInclude.
    // Both texts are upper-cased first, so "to include" inside a longer sentence is caught too.
    if (isClient("TAVO")
        && (txtRemarks->toPlainText().toUpper().contains(QLatin1String("TO INCLUDE"))
            || txtReason->toPlainText().toUpper().contains(QLatin1String("TO INCLUDE")))) {
        MsgBox(QStringLiteral("Please use the checkbox below to tag exam as TO INCLUDE."), vbCritical, kNotification);
        return;
    }
    // A reason made only of blanks counts as missing, because the text is trimmed before the test.
    if (Requires_ProcedureReason(DeptID) && txtReason->toPlainText().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Please enter reason of procedure."), vbCritical, kNotification);
        txtReason->setFocus();
        return;
    }
    gRemarkPortable = chkPortable->isChecked();
    if (isClient("KXV")) {
        gRemarkReqDoctor = txtRequestingDoctor2->text();
        gRemarkOnCall = txtOnCall->toPlainText();
    }
    // Since the code starts as "0", it is normally the empty label that leads to a refusal here.
    // The list is then filled again so that the user can choose at once.
    if (DeptID == QLatin1String("LB") && (gSpecimenCode.isEmpty() || lblSpecimen1->text().isEmpty())) {
        MsgBox(QStringLiteral("Please select specimen."), vbExclamation, kNotification);
        cmdSpecimen_Click();
        return;
    }
    gRemarkStat = optStat[1]->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
    gRemarkText = txtRemarks->toPlainText();
    gRemarkReason = txtReason->toPlainText();
    // The whole text is compared, so "NON-TRANSPLANT" is not taken for "TRANSPLANT". Text that
    // matches neither choice leaves gTransplantID as it was.
    const QString transplant = comboKey(cboTransplant);
    if (transplant == QLatin1String("NON-TRANSPLANT"))
        gTransplantID = QStringLiteral("0");
    else if (transplant == QLatin1String("TRANSPLANT"))
        gTransplantID = QStringLiteral("1");
    // The three choices become "0", "1" and "2" in list order; "Post-Dialysis", for example, gives
    // "2". Other typed text keeps the earlier gDialysisID.
    const QString dialysis = comboKey(cboDialysis);
    if (dialysis == QLatin1String("NONE"))
        gDialysisID = QStringLiteral("0");
    else if (dialysis == QLatin1String("PRE-DIALYSIS"))
        gDialysisID = QStringLiteral("1");
    else if (dialysis == QLatin1String("POST-DIALYSIS"))
        gDialysisID = QStringLiteral("2");
    const QString idNum = examchart::admissionNumber();
    // Must follow the two choices above, because it sends gTransplantID and gDialysisID from the
    // globals and not from the boxes.
    Save_OtherInfo(idNum);
    Get_PatientPackageInfo(idNum);
    gRemarkAMPickUp = chkAMPickUp->isChecked();
    gRemarkToInclude = chkToInclude->isChecked();
    ExamID.clear();
    DeptID.clear();
    gRemarkDept.clear();
    if (gSettings->ShowSchedExamReq()) {
        const QDateTime scheduled(dtpDateSched->date(), dtpTimeSched->time());
        // With the server at 10:15:30.400 the limit becomes 10:15:30.000, so a picked 10:15:30 is
        // accepted and 10:15:29 is refused. Without the subtraction the current second itself
        // would count as past.
        const QDateTime now = gServerDate;
        // Compared to the second: the pickers carry no milliseconds.
        if (scheduled < now.addMSecs(-now.time().msec())) {
            MsgBox(QStringLiteral("Invalid date or time. Must not be earlier than the current date or time."), vbExclamation);
            return;
        }
        gRemarkSchedule = scheduleText(scheduled);
    }
    close();
}

// A click on the bare dialog closes the specimen list.
void frmRemarks::Form_Click()
{
    if (picSpecimen && picSpecimen->isVisible())
        picSpecimen->hide();
}

// The transplant and dialysis answers go on the admission at once; a
// failure is said and the request goes on.
void frmRemarks::Save_OtherInfo(const QString& idNum)
{
    try {
        db().call(QStringLiteral("STATION..sp_Nurse_Update_OtherInfo"), {idNum, gTransplantID, gDialysisID, QStringLiteral("I")});
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

// Handles keys in a fixed order: Escape, swallowed keys, upper-casing, then Enter in the reader's
// boxes. Returning true consumes the event, so the widget never sees it. The isLoaded() test keeps
// key and focus events away from controls while the form is not loaded.
bool frmRemarks::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && isLoaded()) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            // Cancel unloads the form, so the filter returns at once and touches no control
            // afterwards.
            Cancel();
            return true;
        }
        if (Is_SwallowedKey(key))
            return true;
        // The on-call remark is not in this group and keeps the case in which it is typed.
        const bool upper = watched == txtRemarks.data() || watched == txtReason.data() || watched == txtRequestingDoctor2.data()
            || watched == txtRequestingDoctor3.data();
        const QString typed = key->text();
        // Only a key press that yields one lower-case letter is converted; pasted text does not
        // come this way and keeps its case.
        if (upper && typed.size() == 1 && typed.at(0).isLower()) {
            int code = typed.at(0).unicode();
            // Without the shared key filter Qt's own upper-casing is used, which turns "a" (97)
            // into "A" (65). The letter is inserted at the cursor, replacing any selection, and
            // the original key press is consumed so that it is not typed a second time.
            const QString up(QChar(char16_t(gKeyFilter ? gKeyFilter->AllUppers(code) : typed.at(0).toUpper().unicode())));
            if (auto* edit = qobject_cast<QPlainTextEdit*>(watched))
                edit->insertPlainText(up);
            else if (auto* line = qobject_cast<QLineEdit*>(watched))
                line->insert(up);
            return true;
        }
        if (watched == txtRequestingDoctor2.data() && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            // An emptied name is not "0", so the validation always looks the code up here, even
            // when the reader was entered by hand before.
            txtRequestingDoctor3->clear();
            txtRequestingDoctor_Validate();
            return true;
        }
        if (watched == txtRequestingDoctor3.data() && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            txtRequestingDoctor3->nextInFocusChain()->setFocus();
            return true;
        }
    }
    if (event->type() == QEvent::FocusOut && isLoaded()
        && (watched == txtRequestingDoctor2.data() || watched == txtRequestingDoctor3.data())) {
        // Only the user moving on validates: a message box or another
        // window taking the focus does not, nor the name box losing it
        // because the code box's validation has just closed it.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // The validation stands last because it can show a message and change the boxes; the
        // cheaper tests before it must rule out every other kind of focus loss first.
        if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason)
            && static_cast<QWidget*>(watched)->isEnabled() && !txtRequestingDoctor_Validate()) {
            // Back to the box left, or to the code box when the name box is
            // closed or names the reader by hand.
            QLineEdit* back = static_cast<QLineEdit*>(watched);
            if (!back->isEnabled() || txtRequestingDoctor3->text().trimmed() == QLatin1String("0"))
                back = txtRequestingDoctor2;
            // The focus change is still under way here, so the return waits until control is back
            // in the event loop. With the box as context object, the call is dropped if the box is
            // destroyed in the meantime.
            QTimer::singleShot(0, back, [back] { back->setFocus(); });
        }
    }
    if (event->type() == QEvent::Show && watched == window())
        Form_Activate();
    if (event->type() == QEvent::MouseButtonPress && watched == window())
        Form_Click();
    if (watched == window() && event->type() == QEvent::WindowActivate)
        return false; // activation runs at every showing (above), not again here
    return Form::eventFilter(watched, event);
}
