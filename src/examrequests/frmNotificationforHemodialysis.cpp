/*
 * Enters a hemodialysis request for one patient, stores it, and lists requests so that one can be
 * revoked. Loading proposes a treatment time and fills the patient block from the admission or the
 * visit, as the number handed to the form decides. Saving goes from the pending check through the
 * required entries and the user's validation to one transaction that also checks the room. A
 * dialyzer or doctor is shown by name in one box while a hidden partner holds the code, and the
 * code is what is stored. Saving and revoking both record m_signer, so a validation has to set it
 * first.
 */
#include "examrequests/frmNotificationforHemodialysis.h"

#include "components/clsCodeSearch.h"
#include "components/clsPatientSearch.h"
#include "hospitaldb/visitnumber.h"
#include "shared/gridbinding.h"
#include "platform/db/connection.h"
#include "platform/ui/fit.h"
#include "platform/ui/guard.h"
#include "platform/vb/vb.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/globals.h"
#include "shared/modCommon.h"
#include "shared/modPatientRoom.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const QString kNotification = QStringLiteral("Notification");
const QString kConfirmation = QStringLiteral("Confirmation");

// Patient block, captions 0..8 and the values of the same index.
enum PatientValue { LastName,
                    FirstName,
                    MiddleName,
                    BirthDate,
                    Age,
                    Sex,
                    Ward,
                    Room,
                    Classification };

// The order must match PatientValue, because one index picks both the caption and the value label.
const char* const kPatientCaptions[frmNotificationforHemodialysis::kPatientValues] = {
    "Lastname", "Firstname", "Middlename", "BirthDate", "Age", "Sex", "Ward No.", "Room No.", "Classification"};

// Captions 9..25 of the entries, in screen order.
enum EntryCaption {
    // The numbering goes on from the nine patient captions 0 to 8, since both sets share the
    // lblInfo array.
    capDate = 9,
    capTime,
    capDuration,
    capAccess,
    capDialyzer,
    capConsultant,
    capResident,
    capDiagnosis,
    capDialyzate,
    capHeparin,
    capPS,
    capBFR,
    capDFR,
    capTreatment,
    capLevel,
    capOthers,
    capTransaction
};
// Read as kEntryCaptions[i - capDate], so the first text belongs to caption 9 and the seventeenth
// to caption 25. A value added to EntryCaption needs its text at the same place here.
const char* const kEntryCaptions[] = {
    "Hemodialysis Date", "Hemodialysis Time", "Duration", "Type of Access", "Dialyzer", "Consultant", "Nephro- fellow",
    "Diagnosis", "Dialyzate", "Heparin", "Protamine Sulfate", "Blood Flow Rate/BFR", "Dialysis Flow Rate/DFR",
    "Type of Treatment", "Priority Level",
    ("Others: Please include precaution to observe during HD, Medication, oxygen treatment, patient on ventilator, blood "
     "transfusion, other equipment needed, etc."),
    "Transaction Type"};

// Saving sends just the first letter of the label shown, "P" or "S", so a change of wording must
// keep that letter.
const QString kPay = QStringLiteral("P-ay Patient");
const QString kService = QStringLiteral("S-ervice Patient");

// Columns of the dialyzer picker.
enum { DialyzerCode = 1,
       DialyzerDescription };
// The list's key: the notice's number, the second column of the list.
constexpr int kListKey = 2;
// Widths are applied by column index, and there must be kListColumns of them. Column 0 gets no
// width.
const int kListWidths[] = {0, 1000, 1000, 2500, 2000, 2000, 1000, 1000, 1500, 1500, 1000};
constexpr int kListColumns = 11;

// The option of a group that is chosen, as its index in text; "" for none.
template <std::size_t N>
int chosen(Ctl<QRadioButton> (&group)[N])
{
    // Buttons not yet created are skipped. When none is checked the answer is -1, which the
    // required-entry checks test as less than zero.
    for (std::size_t i = 0; i < N; ++i)
        if (group[i] && group[i]->isChecked())
            return int(i);
    return -1;
}

bool blank(const QString& text) { return Is_Blank(text); }

// The kind of patient is the notice's own: the chart that opens it may show
// another kind of patient than the one the patient list lists now, so the
// number it was handed decides (a visit's number ends in its letter), and a
// visit is an emergency one where it has an emergency-room number.
bool isAdmission(const QString& idNum) { return !isVisitNumber(idNum); }

bool isERVisit(const OutPatientVisit& visit) { return !visit.ERNum.trimmed().isEmpty(); }

// The match is exact: any code other than "P", an empty one included, gives the service label.
QString classOf(const QString& code) { return code == QLatin1String("P") ? kPay : kService; }

// Text for a LIKE pattern that matches itself, so a name holding "%" or
// "_" lists what begins with exactly that name.
QString likeBeginning(const QString& text)
{
    QString escaped = text;
    // The backslash has to be doubled first; done later, it would also double the ones put before
    // "%" and "_". A typed "F_8" becomes "F\_8%", and an empty text becomes "%", which matches
    // every description.
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('%'), QLatin1String("\\%"));
    escaped.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return escaped + QLatin1Char('%');
}

QComboBox* typedChoices(QWidget* parent, const char* name, const QStringList& items)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    box->addItems(items);
    // Starting with no choice lets the blank checks at saving tell an untouched box from an
    // answered one.
    box->setCurrentIndex(-1);
    // A typed value is accepted as the entry but is not added to the choices.
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

QPushButton* lookUpButton(QWidget* parent, const char* name, const QString& tip)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(parent->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    b->setToolTip(tip);
    b->setAutoDefault(false);
    return b;
}

} // namespace

QWidget* frmNotificationforHemodialysis::createWindow()
{
    return new QDialog;
}

void frmNotificationforHemodialysis::buildControls(QWidget* window)
{
    window->setWindowTitle(QStringLiteral("Notification for Hemodialysis"));
    auto* outer = new QVBoxLayout(window);
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    // The builders create fraHemodialysis and fraList, so each has to run before its frame is
    // added to the layout.
    buildPatientBlock(page);
    layout->addWidget(fraHemodialysis);
    // This one adds its columns to the page layout itself, so the order of these calls is what
    // places the entries between the two frames.
    buildEntries(page);
    buildList(page);
    layout->addWidget(fraList);
    // A click on a picture button or between the boxes leaves the focus
    // where it was (the dialyzer list stays open under such a click).
    QScrollArea* area = scrolling(page);
    area->setFocusPolicy(Qt::NoFocus);
    outer->addWidget(area, 1);

    auto* buttons = new QHBoxLayout;
    cmdList = addControl<QPushButton>(window, "cmdList");
    cmdList->setText(QStringLiteral("&List of Requests Entered"));
    buttons->addWidget(cmdList);
    buttons->addStretch(1);
    static const char* const names[2] = {"cmdOption_0", "cmdOption_1"};
    static const char* const captions[2] = {"&Save && Send Notification to Hemo", "&Exit"};
    for (int i = 0; i < 2; ++i) {
        cmdOption[i] = addControl<QPushButton>(window, names[i]);
        cmdOption[i]->setText(QString::fromLatin1(captions[i]));
        buttons->addWidget(cmdOption[i]);
        // The index is captured by value, as the loop variable is gone when the button is clicked:
        // 0 saves and 1 leaves.
        connect(cmdOption[i], &QPushButton::clicked, this, [this, i] { cmdOption_Click(i); });
    }
    // Enter belongs to the look-up boxes, never to a button.
    for (QPushButton* b : window->findChildren<QPushButton*>())
        b->setAutoDefault(false);
    outer->addLayout(buttons);
    connect(cmdList, &QPushButton::clicked, this, [this] { cmdList_Click(); });
    window->resize(980, 700);
}

void frmNotificationforHemodialysis::buildPatientBlock(QWidget* parent)
{
    fraHemodialysis = addControl<QGroupBox>(parent, "fraHemodialysis");
    auto* grid = new QGridLayout(fraHemodialysis);
    for (int i = 0; i < kPatientValues; ++i) {
        lblInfo[i] = new QLabel(QString::fromLatin1(kPatientCaptions[i]), fraHemodialysis);
        lblInfo[i]->setObjectName(QStringLiteral("lblInfo_%1").arg(i));
        lblData[i] = new QLabel(fraHemodialysis);
        lblData[i]->setObjectName(QStringLiteral("lblData_%1").arg(i));
        // Patient data is shown literally, even where a value happens to look like rich text.
        lblData[i]->setTextFormat(Qt::PlainText);
        lblData[i]->setFrameShape(QFrame::Panel);
        lblData[i]->setFrameShadow(QFrame::Sunken);
        lblData[i]->setMinimumWidth(150);
        // Three rows of three: names, then birth date, age and sex, then the room.
        const int row = i / 3, col = (i % 3) * 2;
        // An entry takes two grid columns, caption then value. Index 7, the room, lands in row 7 /
        // 3 = 2, with its caption in column (7 % 3) * 2 = 2 and its value in column 3.
        grid->addWidget(lblInfo[i], row, col);
        grid->addWidget(lblData[i], row, col + 1);
        grid->setColumnStretch(col + 1, 1);
    }
}

void frmNotificationforHemodialysis::buildEntries(QWidget* parent)
{
    auto* columns = new QHBoxLayout;
    auto* left = new QGridLayout;
    auto* right = new QGridLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    // The cast holds because buildControls gives the page a QVBoxLayout; with another layout type
    // there, this line would have undefined behaviour.
    static_cast<QVBoxLayout*>(parent->layout())->addLayout(columns);

    for (int i = capDate; i <= capTransaction; ++i) {
        lblInfo[i] = new QLabel(QString::fromLatin1(kEntryCaptions[i - capDate]), parent);
        lblInfo[i]->setObjectName(QStringLiteral("lblInfo_%1").arg(i));
    }
    auto put = [](QGridLayout* g, int row, QLabel* caption, QWidget* field) {
        g->addWidget(caption, row, 0, Qt::AlignTop);
        g->addWidget(field, row, 1);
    };

    dtpHemoDate = addControl<QDateEdit>(parent, "dtpHemo_0");
    dtpHemoDate->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    dtpHemoDate->setCalendarPopup(true);
    dtpHemoTime = addControl<QTimeEdit>(parent, "dtpHemo_1");
    dtpHemoTime->setDisplayFormat(QStringLiteral("hh:mm:ss AP"));
    cboDuration = typedChoices(parent, "cboDuration", {"2", "3", "4", "5", "6"});
    cboAccessType = addControl<QComboBox>(parent, "cboAccessType");

    auto* dialyzer = new QWidget(parent);
    auto* dl = new QHBoxLayout(dialyzer);
    dl->setContentsMargins(0, 0, 0, 0);
    txtDialyzer[0] = addControl<QLineEdit>(dialyzer, "txtDialyzer_0");
    // The context menu could paste free text past the key handler that keeps this box to picked
    // names.
    txtDialyzer[0]->setContextMenuPolicy(Qt::NoContextMenu);
    txtDialyzer[0]->installEventFilter(this);
    // Holds the code of the picked dialyzer, which is the value saved; the box beside it shows the
    // description.
    txtDialyzer[1] = addControl<QLineEdit>(dialyzer, "txtDialyzer_1");
    txtDialyzer[1]->hide();
    // A picture button does not take the focus, so pressing it while the
    // list shows closes the list instead of the list closing itself first.
    cmdDialyzer = lookUpButton(dialyzer, "cmdDialyzer", QStringLiteral("Dialyzers"));
    cmdDialyzer->setFocusPolicy(Qt::NoFocus);
    dl->addWidget(txtDialyzer[0], 1);
    dl->addWidget(cmdDialyzer);

    Picture6 = addControl<QFrame>(parent, "Picture6");
    Picture6->setFrameShape(QFrame::Box);
    auto* pl = new QVBoxLayout(Picture6);
    pl->setContentsMargins(1, 1, 1, 1);
    mshflexDialyzer = addControl<FlexGrid>(Picture6, "mshflexDialyzer");
    mshflexDialyzer->setMinimumHeight(140);
    // The grid's own loss of focus is watched here, since that is what closes the panel.
    mshflexDialyzer->installEventFilter(this);
    pl->addWidget(mshflexDialyzer);
    Picture6->hide();

    // Builds a visible name box, a hidden code box and a look-up button for one doctor. The boxes
    // and the button are passed by reference, so the form's own members are filled.
    auto doctorBox = [&](Ctl<QLineEdit>(&boxes)[2], Ctl<QPushButton>& button, const char* visible, const char* hidden,
                         const char* buttonName, const QString& tip) {
        auto* w = new QWidget(parent);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        boxes[0] = addControl<QLineEdit>(w, visible);
        boxes[1] = addControl<QLineEdit>(w, hidden);
        boxes[1]->hide();
        button = lookUpButton(w, buttonName, tip);
        h->addWidget(boxes[0], 1);
        h->addWidget(button);
        return w;
    };
    QWidget* consultant = doctorBox(txtConsultant, cmdConsultant, "txtConsultant_0", "txtConsultant_1", "cmdConsultant",
                                    QStringLiteral("Doctors"));
    QWidget* resident = doctorBox(txtResident, cmdResident, "txtResident_0", "txtResident_1", "cmdResident",
                                  QStringLiteral("Doctors"));

    txtDiagnosis = addControl<QPlainTextEdit>(parent, "txtDiagnosis");
    txtDiagnosis->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtDiagnosis->setTabChangesFocus(true);
    txtDiagnosis->setFixedHeight(70);

    put(left, 0, lblInfo[capDate], dtpHemoDate);
    put(left, 1, lblInfo[capTime], dtpHemoTime);
    put(left, 2, lblInfo[capDuration], cboDuration);
    put(left, 3, lblInfo[capAccess], cboAccessType);
    put(left, 4, lblInfo[capDialyzer], dialyzer);
    // The picker has a grid row of its own below the dialyzer box and takes no room there while
    // hidden.
    left->addWidget(Picture6, 5, 1);
    put(left, 6, lblInfo[capConsultant], consultant);
    put(left, 7, lblInfo[capResident], resident);
    put(left, 8, lblInfo[capDiagnosis], txtDiagnosis);
    left->setRowStretch(9, 1);

    cboDialyzate = typedChoices(parent, "cboDialyzate", {"Bicarb", "Bicarb with incorporation", "Low Calcium"});
    cboHeparin = typedChoices(parent, "cboHeparin", {"LMWH/dose", "Regular/dose", "NSS flushing/dose"});
    txtPS = addControl<QLineEdit>(parent, "txtPS");
    cboBFR = typedChoices(parent, "cboBFR", {"200", "300", "400"});
    cboDFR = typedChoices(parent, "cboDFR", {"0", "100", "300", "500", "700"});

    // Each option group in a box of its own, so that the groups do not
    // exclude one another.
    auto options = [&](auto& group, const QStringList& captions, const char* stem) {
        auto* w = new QWidget(parent);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        for (int i = 0; i < captions.size(); ++i) {
            // The position in the captions becomes the array index, and chosen() later reports
            // that same index.
            group[i] = new QRadioButton(captions.at(i), w);
            group[i]->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(stem)).arg(i));
            h->addWidget(group[i]);
        }
        h->addStretch(1);
        return w;
    };
    // The button order is stored data, because saving sends the index: SLED goes out as "2" and
    // level B as "1". New choices belong at the end, or the numbers of the existing ones would
    // shift.
    QWidget* treatment = options(optTreatment, {"HD", "HDF", "SLED", "CRRT"}, "optTreatment");
    QWidget* level = options(optLevel, {"A", "B", "C"}, "optLevel");
    QWidget* transaction = options(optTransaction, {"Cash", "Charge"}, "optTransaction");

    txtOthers = addControl<QPlainTextEdit>(parent, "txtOthers");
    txtOthers->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtOthers->setTabChangesFocus(true);
    txtOthers->setFixedHeight(70);
    lblInfo[capOthers]->setWordWrap(true);

    put(right, 0, lblInfo[capDialyzate], cboDialyzate);
    put(right, 1, lblInfo[capHeparin], cboHeparin);
    put(right, 2, lblInfo[capPS], txtPS);
    put(right, 3, lblInfo[capBFR], cboBFR);
    put(right, 4, lblInfo[capDFR], cboDFR);
    put(right, 5, lblInfo[capTreatment], treatment);
    put(right, 6, lblInfo[capLevel], level);
    right->addWidget(lblInfo[capOthers], 7, 0, 1, 2);
    right->addWidget(txtOthers, 8, 0, 1, 2);
    put(right, 9, lblInfo[capTransaction], transaction);
    right->setRowStretch(10, 1);

    // The filter gives Enter in a doctor's box its look-up; other keys reach the box as usual.
    txtConsultant[0]->installEventFilter(this);
    txtResident[0]->installEventFilter(this);
    connect(cmdDialyzer, &QPushButton::clicked, this, [this] { cmdDialyzer_Click(); });
    connect(cmdConsultant, &QPushButton::clicked, this, [this] { cmdConsultant_Click(); });
    connect(cmdResident, &QPushButton::clicked, this, [this] { cmdResident_Click(); });
    connect(mshflexDialyzer, &FlexGrid::Click, this, [this] { mshflexDialyzer_Click(); });
    connect(mshflexDialyzer, &FlexGrid::KeyPress, this, &frmNotificationforHemodialysis::mshflexDialyzer_KeyPress);
}

// Enter in the list picks its current dialyzer, as a click does.
void frmNotificationforHemodialysis::mshflexDialyzer_KeyPress(int& KeyAscii)
{
    if (KeyAscii == 13)
        mshflexDialyzer_Click();
}

// The list closes when the user leaves it for anything outside it.
void frmNotificationforHemodialysis::Picture6_LostFocus()
{
    // No focus widget at all, as when another application comes to the front, counts as outside,
    // so the list closes then too.
    QWidget* next = QApplication::focusWidget();
    if (!next || !Picture6->isAncestorOf(next))
        Picture6->hide();
}

void frmNotificationforHemodialysis::buildList(QWidget* parent)
{
    fraList = addControl<QGroupBox>(parent, "fraList");
    fraList->setTitle(QStringLiteral("List of Notification for Hemodialysis"));
    auto* l = new QVBoxLayout(fraList);
    mshflexLsitHemodialysis = addControl<FlexGrid>(fraList, "mshflexLsitHemodialysis");
    mshflexLsitHemodialysis->setMinimumHeight(160);
    // A double click on this grid means revoking a request, so it must not open a cell for
    // editing.
    mshflexLsitHemodialysis->setEditTriggers(QAbstractItemView::NoEditTriggers);
    l->addWidget(mshflexLsitHemodialysis);
    connect(mshflexLsitHemodialysis, &FlexGrid::DblClick, this, [this] { mshflexLsitHemodialysis_DblClick(); });
    // The list is read when the user unfolds it.
    fraList->hide();
}

bool frmNotificationforHemodialysis::ListShown() const
{
    // isHidden reads the frame's own state, whereas isVisible would also answer false while the
    // window itself is not shown.
    return fraList && !fraList->isHidden();
}

void frmNotificationforHemodialysis::Form_Load()
{
    try {
        // Sets gServerDate, from which the earliest date and the proposed time are worked out, so
        // the workstation's clock plays no part.
        Get_ServerDate();
        // The proposed time is an hour from now; late in the evening that
        // is tomorrow, which the date shows too.
        const QDateTime proposed = gServerDate.addSecs(3600);
        // The earliest date is the server's today, not the proposed day. At 23:30 the proposal is
        // 00:30 of the next day, and the user may still go back to today.
        dtpHemoDate->setMinimumDate(gServerDate.date());
        dtpHemoDate->setDate(proposed.date());
        // Rebuilding the time from hour, minute and second drops the milliseconds.
        dtpHemoTime->setTime(QTime(proposed.time().hour(), proposed.time().minute(), proposed.time().second()));
        // Reports its own errors and returns normally, so a patient who cannot be read does not
        // close the window through the handler below.
        Load_HemoPatientInfo(m_idNum);
        mshflexLsitHemodialysis->setCols(kListColumns);
        mshflexLsitHemodialysis->setRows(2);
        // The grid stays disabled until a read brings rows; its double-click handler tests this.
        mshflexLsitHemodialysis->setEnabled(false);
    } catch (const std::exception& e) {
        Show_Error(e);
        Unload();
        return;
    }
    Get_AccessType();
}

void frmNotificationforHemodialysis::Get_AccessType()
{
    try {
        cboAccessType->clear();
        // Only kinds with status 1 are offered. The cast sorts the identifiers as numbers, so 10
        // comes after 9 and not after 1.
        const RecordSet rs = db().open(QStringLiteral("SELECT ISNULL(Description,'') AS Description FROM HEMODIALYSIS..tbHemoAccess "
                                                      "WHERE ISNULL(STATUS,0) = 1 ORDER BY CAST(AccessID AS INT) ASC"));
        for (const auto& row : rs.rows())
            cboAccessType->addItem(row.at(0).toString());
        // A combo box that cannot be typed in selects its first item once it is filled. Clearing
        // that makes the user choose, and the required check depends on it.
        cboAccessType->setCurrentIndex(-1);
    } catch (const std::exception& e) {
        Show_Error(e);
        Unload();
    }
}

void frmNotificationforHemodialysis::Load_HemoPatientInfo(const QString& admission)
{
    try {
        // The window's own patient, read into a search of its own: the
        // shared search holds the patient list's pick.
        clsPatientSearch search;
        // Shared by the two sources of personal data; a later call overwrites the labels set by an
        // earlier one.
        auto show = [this](const PatientRecord& p) {
            lblData[LastName]->setText(p.LastName.trimmed());
            lblData[FirstName]->setText(p.FirstName.trimmed());
            lblData[MiddleName]->setText(p.MiddleName.trimmed());
            lblData[BirthDate]->setText(p.BirthDate.isValid() ? p.BirthDate.toString(QStringLiteral("MM/dd/yyyy")) : QString());
            lblData[Sex]->setText(p.Sex == QLatin1String("M") ? QStringLiteral("MALE") : QStringLiteral("FEMALE"));
        };
        // The master record is shown first, so the names are there even if the admission is not
        // found. For an admission that is found, its own patient data then replaces them.
        if (search.ValidatePatient(m_hospNum.trimmed()))
            show(search.PatientMaster());

        if (isAdmission(m_idNum)) {
            QString id = m_idNum.trimmed();
            if (search.ValidateAdmission(id)) {
                const AdmissionRecord& a = search.Admission();
                show(a.Patient);
                lblData[Ward]->setText(a.Room.Station.Code);
                lblData[Room]->setText(a.Room.RoomID);
                txtDiagnosis->setPlainText(a.History.AdmittingDiagnosis);
                lblData[Age]->setText(a.Age);
            }
            // The classification comes from a query of its own; when there is no row the label is
            // left as it was.
            const RecordSet rs = db().open(QStringLiteral("SELECT ISNULL(PatientClass,'') AS PatientClass FROM PATIENT_DATA..tbPatient2 "
                                                          "WHERE IdNum = ?"),
                                           {admission.trimmed()});
            if (!rs.Eof())
                lblData[Classification]->setText(classOf(rs.Fields(QStringLiteral("PatientClass")).toString()));
            // Ends the admission path; what follows reads visits only.
            return;
        }

        QString id = m_idNum, hosp = m_hospNum;
        // The reference points into the local search object, so it must not be kept beyond this
        // method.
        OutPatientVisit& visit = search.PatientClass().clsOutPatient();
        if (!visit.OpenOutPatient(id, hosp)) {
            MsgBox(QStringLiteral("No record found."), vbInformation, kNotification);
            return;
        }
        // A visit gets these fixed texts for ward and room. They are also what saving sends and
        // what the room check compares with.
        lblData[Ward]->setText(QStringLiteral("OR"));
        lblData[Room]->setText(QStringLiteral("ER/OPD"));
        // No diagnosis is taken over for a visit, so the user has to type one before the request
        // can be saved.
        txtDiagnosis->clear();
        lblData[Age]->setText(visit.Patient.Age);
        // Emergency and out-patient visits keep the classification in different tables and
        // columns.
        if (isERVisit(visit)) {
            const RecordSet rs = db().open(QStringLiteral("SELECT ISNULL(PatientClassification,'') AS PatientClassification "
                                                          "FROM PATIENT_DATA..tbErMaster WHERE IdNum = ?"),
                                           {m_idNum.trimmed()});
            if (!rs.Eof())
                lblData[Classification]->setText(classOf(rs.Fields(QStringLiteral("PatientClassification")).toString()));
        } else {
            const RecordSet rs = db().open(QStringLiteral("SELECT ISNULL(PatientType,'') AS PatientType FROM PATIENT_DATA..tbOutPatient "
                                                          "WHERE IdNum = ?"),
                                           {m_idNum.trimmed()});
            if (!rs.Eof()) {
                // Only the first letter counts, in either case: "pay" gives the pay label. A value
                // starting with neither P nor S leaves the label unchanged.
                const QString first = rs.Fields(QStringLiteral("PatientType")).toString().left(1).toUpper();
                if (first == QLatin1String("P"))
                    lblData[Classification]->setText(kPay);
                else if (first == QLatin1String("S"))
                    lblData[Classification]->setText(kService);
            }
        }
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

// Only a picked name goes into the dialyzer box: Backspace shortens it, Enter
// lists the dialyzers that begin with what is left. True when the key goes no
// further.
bool frmNotificationforHemodialysis::txtDialyzer_KeyPress(QKeyEvent* key)
{
    // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter, so both are
    // tested.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        Search_Dialyzers();
        return true;
    }
    // False hands the key on to the box, which then deletes as usual. With a modifier held,
    // Backspace is swallowed like other keys.
    if (key->key() == Qt::Key_Backspace && key->modifiers() == Qt::NoModifier)
        return false;
    // These keys must pass, or the user could not leave the box or the dialog by keyboard. The
    // rest are swallowed, including Delete and the arrows.
    const bool moves = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Escape;
    return !moves;
}

void frmNotificationforHemodialysis::txtDialyzer_DblClick()
{
    // With the whole name selected, one Backspace empties the box, and Enter then lists every
    // active dialyzer.
    txtDialyzer[0]->selectAll();
}

// Enter in a doctor's box looks the doctor up.
bool frmNotificationforHemodialysis::txtConsultant_KeyPress(QKeyEvent* key)
{
    // False lets ordinary typing through, since what is typed here is the text the doctor search
    // starts from.
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    cmdConsultant_Click();
    return true;
}

bool frmNotificationforHemodialysis::txtResident_KeyPress(QKeyEvent* key)
{
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    cmdResident_Click();
    return true;
}

bool frmNotificationforHemodialysis::eventFilter(QObject* watched, QEvent* event)
{
    // The control is tested before its address is compared, because events can arrive while the
    // window has no such box.
    if (txtDialyzer[0] && watched == txtDialyzer[0].data()) {
        if (event->type() == QEvent::KeyPress)
            return txtDialyzer_KeyPress(static_cast<QKeyEvent*>(event));
        if (event->type() == QEvent::MouseButtonDblClick) {
            txtDialyzer_DblClick();
            // Stops the box from handling the double click itself, which would select a single
            // word instead of the whole text.
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (txtConsultant[0] && watched == txtConsultant[0].data() && txtConsultant_KeyPress(key))
            return true;
        if (txtResident[0] && watched == txtResident[0].data() && txtResident_KeyPress(key))
            return true;
    }
    // The panel's focus is its list's.
    if (mshflexDialyzer && watched == mshflexDialyzer.data() && event->type() == QEvent::FocusOut && Picture6)
        Picture6_LostFocus();
    // The loss of focus is not consumed above, so the grid still gets the event and can finish its
    // own handling.
    return Form::eventFilter(watched, event);
}

void frmNotificationforHemodialysis::cmdDialyzer_Click()
{
    // The button works as a switch: with the list open it only closes it and makes no new search.
    if (Picture6->isVisible()) {
        Picture6->hide();
        return;
    }
    Search_Dialyzers();
}

void frmNotificationforHemodialysis::Search_Dialyzers()
{
    FlexGrid& g = *mshflexDialyzer;
    // Each way out of this method, be it no rows, success or an error, has to call endFill to
    // match this.
    g.beginFill();
    try {
        g.Clear();
        g.setRows(2);
        g.setCols(3);
        g.setFormatString(QStringLiteral(" |<Code  |<Description"));
        g.setColWidth(0, 1);
        g.setColWidth(DialyzerCode, 600);
        g.setColWidth(DialyzerDescription, 2500);
        // The ESCAPE clause belongs to likeBeginning: without it the backslashes put into the
        // pattern would not be read as escapes.
        const RecordSet rs = db().open(QStringLiteral("SELECT DialyzerID AS Code, Description FROM HEMODIALYSIS..tbHemoDialyzer "
                                                      "WHERE Status = 1 AND Description LIKE ? ESCAPE '\\' ORDER BY Description"),
                                       {likeBeginning(txtDialyzer[0]->text())});
        if (rs.RecordCount() == 0) {
            // Ends the filling before the message opens, so the grid is not left in that state
            // while the user reads it.
            g.endFill();
            Picture6->hide();
            MsgBox(QStringLiteral("Please check build file of dialyzers."), vbInformation, kNotification);
            return;
        }
        // One row more than the records, for the heading; record r is therefore written to row r +
        // 1.
        g.setRows(rs.RecordCount() + 1);
        for (int r = 0; r < rs.RecordCount(); ++r) {
            g.setTextMatrix(r + 1, DialyzerCode, rs.value(r, 0).toString());
            g.setTextMatrix(r + 1, DialyzerDescription, rs.value(r, 1).toString());
        }
        g.fitColumns();
        g.endFill();
        // The panel must be visible before its grid can take the focus, and the grid needs the
        // focus for the panel to close when the user goes elsewhere.
        Picture6->show();
        g.setRow(1);
        g.setFocus();
    } catch (const std::exception& e) {
        g.endFill();
        Show_Error(e);
    }
}

void frmNotificationforHemodialysis::mshflexDialyzer_Click()
{
    FlexGrid& g = *mshflexDialyzer;
    const int row = g.Row();
    // The heading row and a row without a code choose nothing; the panel still closes and the
    // earlier choice stays.
    if (row > 0 && !g.TextMatrix(row, DialyzerCode).isEmpty()) {
        // Name and code are set together, as saving demands both and stores the code.
        txtDialyzer[0]->setText(g.TextMatrix(row, DialyzerDescription));
        txtDialyzer[1]->setText(g.TextMatrix(row, DialyzerCode));
    }
    Picture6->hide();
}

void frmNotificationforHemodialysis::Look_UpDoctor(Ctl<QLineEdit> (&boxes)[2])
{
    try {
        // Thrown inside the try block, so a missing search is reported the same way as a database
        // error.
        if (!gCodeSearch)
            throw DbError(QStringLiteral("The code search is not available."));
        clsDoctorRecord* doctor = gCodeSearch->DoctorRecord();
        // When the search ends without a choice, both boxes keep what they held.
        if (!gCodeSearch->SearchListing(boxes[0]->text(), clsCodeSearch::kDoctors))
            return;
        // The result is read only after the search has succeeded. The code goes to the hidden box,
        // and the visible one shows the last name, a comma and the first name.
        boxes[1]->setText(doctor->ResultCode().trimmed());
        boxes[0]->setText(doctor->LastName().trimmed() + QStringLiteral(", ") + doctor->FirstName().trimmed());
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

void frmNotificationforHemodialysis::cmdConsultant_Click() { Look_UpDoctor(txtConsultant); }
void frmNotificationforHemodialysis::cmdResident_Click() { Look_UpDoctor(txtResident); }

bool frmNotificationforHemodialysis::Check_PendingHemoRequest(const QString& admission)
{
    // A request counts as pending while its status is null or blank; the first such row is enough
    // to stop a new one.
    const RecordSet rs = db().open(QStringLiteral("SELECT Transdate FROM HEMODIALYSIS..tbHemo_Communication "
                                                  "WHERE IdNum = ? AND ISNULL(RecordStatus,'') = ''"),
                                   {admission.trimmed()});
    if (rs.Eof())
        return false;
    const Field sent = rs.Fields(QStringLiteral("Transdate"));
    const QDateTime at = sent.toDateTime();
    // A value that cannot be read as a date and time is shown as the text it came as.
    MsgBox(QStringLiteral("A notification was previously sent to HEMODIALYSIS at ") + (at.isValid() ? vb::CStr(at) : sent.toString()).trimmed()
               + QStringLiteral("  and it is Pending."),
           vbQuestion | vbOKOnly, kConfirmation);
    return true;
}

void frmNotificationforHemodialysis::cmdOption_Click(int index)
{
    if (index == 1) {
        Unload();
        return;
    }
    // Built first so that this line heads the message, yet it is shown only after the pending
    // check has let the request through.
    QString message = chosen(optTransaction) < 0 ? QStringLiteral("Please enter Transaction Type.") : QString();
    try {
        // Asked before the entries are judged, so the user is not made to complete a form that
        // cannot be sent anyway.
        if (Check_PendingHemoRequest(m_idNum))
            return;
    } catch (const std::exception& e) {
        // Without the check a second notice could reach the unit: stop here.
        Show_Error(e);
        return;
    }
    // All conditions are evaluated at once and the missing ones gathered into a single message.
    // The consultant, the resident and the free remarks have no line here and may stay blank. The
    // dialyzer needs both its name and its hidden code.
    const struct {
        bool missing;
        const char* line;
    } checks[] = {
        {blank(cboDuration->currentText()), "Please enter Duration."},
        {blank(cboAccessType->currentText()), "Please enter Type of Access."},
        {blank(txtDiagnosis->toPlainText()), "Please enter Diagnosis."},
        {blank(cboDialyzate->currentText()), "Please enter Dialyzate."},
        {blank(txtPS->text()), "Please enter Protamine Sulfate."},
        {blank(cboBFR->currentText()), "Please enter Blood Flow Rate/BFR."},
        {blank(cboDFR->currentText()), "Please enter Dialysis Flow Rate/DFR."},
        {chosen(optLevel) < 0, "Please enter Priority Level."},
        {chosen(optTreatment) < 0, "Please enter Type of Treatment."},
        {blank(txtDialyzer[1]->text()) || blank(txtDialyzer[0]->text()), "Please choose Dialyzer."},
        {blank(cboHeparin->currentText()), "Please enter Heparin."},
    };
    for (const auto& c : checks)
        if (c.missing)
            message += vbCrLf + QString::fromLatin1(c.line);
    if (!message.isEmpty()) {
        MsgBox(message, vbInformation, kNotification);
        return;
    }
    // Credentials are asked for only once the entries are complete. An empty answer stops here
    // with nothing saved and the entries kept.
    m_signer = form<frmTransaction_UserValidation>().Validate();
    if (m_signer.isEmpty())
        return;
    try {
        Save_Notification();
    } catch (const PatientTransferred& moved) {
        // Rolled back: the treatment would be asked for a room the patient left.
        Show_PatientTransferred(moved);
        return;
    } catch (const std::exception& e) {
        // Nothing was written; the entries stay for another try.
        Show_Error(e);
        return;
    }
    MsgBox(QStringLiteral("Notification for Hemodialysis saved."), vbInformation, kNotification);
    // Closing after a successful save keeps the same entries from being sent again.
    Unload();
}

void frmNotificationforHemodialysis::Save_Notification()
{
    // Read again here, so the request carries the time of saving and not the time the window was
    // opened.
    Get_ServerDate();
    const QString classification = lblData[Classification]->text().left(1);
    // Date and time are joined into one text on the twelve-hour clock: 14:30 is sent as 02:30:00
    // PM after the date.
    const QString when = dtpHemoDate->date().toString(QStringLiteral("MM/dd/yyyy"))
        + dtpHemoTime->time().toString(QStringLiteral(" hh:mm:ss AP"));
    // The room shown is the one the window read at its opening: the request
    // is kept only while the patient is still there.
    Transaction t;
    // The arguments are matched by position, so their order must follow the procedure's
    // parameters. Cash is sent as "0" and charge as "1"; the required check has made sure that one
    // of them is chosen. "I" marks an admission and "O" a visit.
    db().call(QStringLiteral("HEMODIALYSIS..sp_Save_Hemodialysis_Request"),
              {m_hospNum, m_idNum, gServerDate.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP")), lblData[Ward]->text(),
               lblData[Room]->text(), classification, when, cboDuration->currentText(), cboAccessType->currentText(),
               txtDialyzer[1]->text(), txtConsultant[1]->text(), txtResident[1]->text(), txtDiagnosis->toPlainText(),
               cboDialyzate->currentText(), cboHeparin->currentText(), txtOthers->toPlainText(), txtPS->text(),
               optTransaction[0]->isChecked() ? QStringLiteral("0") : QStringLiteral("1"),
               isAdmission(m_idNum) ? QStringLiteral("I") : QStringLiteral("O"), QString::number(chosen(optTreatment)),
               QString::number(chosen(optLevel)), cboBFR->currentText(), cboDFR->currentText(), m_signer,
               gStationID.toString()});
    // Runs inside the transaction and before the commit, so when it throws, the request just
    // written is not kept.
    Check_PatientRoom(db(), m_idNum.trimmed(), m_hospNum, lblData[Room]->text());
    t.commit();
}

void frmNotificationforHemodialysis::cmdList_Click()
{
    fraList->setVisible(!ListShown());
    Load_HemoRequests();
}

void frmNotificationforHemodialysis::Load_HemoRequests()
{
    FlexGrid& g = *mshflexLsitHemodialysis;
    try {
        // Read before the grid is cleared, so a failed call leaves the earlier rows on the screen.
        const RecordSet rs = db().call(QStringLiteral("HEMODIALYSIS..sp_Get_Hemodialysis_Request"), {gStationID.toString()});
        g.beginFill();
        g.Clear();
        g.setRows(2);
        g.setCols(kListColumns);
        Bind_Grid(g, rs);
        // Binding may change the number of columns, so the loop is held to both the width table
        // and the columns really there.
        for (int c = 0; c < kListColumns && c < g.Cols(); ++c)
            g.setColWidth(c, kListWidths[c]);
        // Without records the grid keeps its heading and one blank row.
        if (rs.RecordCount() == 0)
            g.setRows(2);
        g.fitColumns({0});
        g.endFill();
        // Disabling an empty list is what makes a double click on its blank row do nothing.
        g.setEnabled(rs.RecordCount() > 0);
    } catch (const std::exception& e) {
        g.endFill();
        Show_Error(e);
    }
}

void frmNotificationforHemodialysis::mshflexLsitHemodialysis_DblClick()
{
    FlexGrid& g = *mshflexLsitHemodialysis;
    // Headings and a disabled grid are ignored, so a request is asked about only from a real data
    // row.
    if (!g.isEnabled() || !g.isDataRow(g.Row()))
        return;
    // The notice's number identifies the request to the revoke procedure; a row without one cannot
    // be revoked.
    const QString key = g.TextMatrix(g.Row(), kListKey).trimmed();
    if (key.isEmpty())
        return;
    if (MsgBox(QStringLiteral("Are you sure you want to revoke this request?"), vbQuestion | vbYesNo, kConfirmation) != vbYes)
        return;
    // Validated anew for each revocation, so the log names the user who confirms this one and not
    // an earlier signer.
    m_signer = form<frmTransaction_UserValidation>().Validate();
    if (m_signer.isEmpty())
        return;
    try {
        Revoke_Notification(key);
    } catch (const std::exception& e) {
        Show_Error(e);
        return;
    }
    MsgBox(QStringLiteral("Request successfully revoked."), vbInformation, kNotification);
    // The list is read again after the change, so it shows the requests as the database now
    // returns them.
    Load_HemoRequests();
}

void frmNotificationforHemodialysis::Revoke_Notification(const QString& key)
{
    // Committed, with its audit row, before the user is told it is done.
    Transaction t;
    // The revocation and its log entry share one transaction: if either fails, the commit is not
    // reached and neither is kept.
    db().call(QStringLiteral("HEMODIALYSIS..sp_Revoke_Hemodialysis_Request"), {key});
    Save_StationLog(key, QStringLiteral("Revoked Hemo Notification"), m_signer, gStationID.toString());
    t.commit();
}
