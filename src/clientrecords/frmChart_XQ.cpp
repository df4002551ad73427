/*
 * Edits the nurses' record of one operation: it loads the stored record and its counts into boxes
 * and grids, checks the entries and writes record and counts in one transaction. The caller sets
 * the public keys and procedure fields before showing the window; Form_Load reads by them and lays
 * the stored values over fresh defaults. What was loaded is remembered beside the controls,
 * because a save also hands back columns that the window does not edit. Key presses pass through
 * eventFilter, which deals with the apostrophe first, then with Enter in the count editors, then
 * with the handlers of the single boxes. The numbers of the name labels link buildControls,
 * Form_Load and the key handlers and must agree in all three.
 */
#include "clientrecords/frmChart_XQ.h"

#include "components/clsCurrentuser.h"
#include "components/clsPatientSearch.h"
#include "components/keypreview.h"
#include "operationrecord/modORCodeSearch.h"
#include "operationrecord/modOperationRecord.h"
#include "platform/db/connection.h"
#include "platform/ui/celleditor.h"
#include "platform/ui/flexgrid.h"
#include "shared/clsSettings.h"
#include "shared/frmStaff.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/globals.h"
#include "shared/modCommon.h"
#include "shared/modHospitalInfo.h"
#include "shared/modReports.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

const QString kNotification = QStringLiteral("Notification");

QLineEdit* entry(QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

// The number in the object name is also the label's index in m_lblInfo.
QLabel* nameLabel(QWidget* parent, int i)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QStringLiteral("lblInfo_%1").arg(i));
    l->setMinimumWidth(160);
    l->setFrameShape(QFrame::StyledPanel);
    return l;
}

// Gives null for an index outside the array, and also for a widget that has been deleted, since a
// QPointer clears itself. The accessors below pass that null on to their callers.
template <class T, std::size_t N>
T* at(const std::array<QPointer<T>, N>& a, int i)
{
    return i >= 0 && i < int(N) ? a[std::size_t(i)].data() : nullptr;
}

// Entry r - 1 is the label of grid row r, so each table needs one entry for each data row: six for
// the sponge grid with its 7 rows, three for the other grid with its 4. The empty entries make
// rows without a preset label.
const char* const kSpongeLabels[] = {"8x4", "", "", "ABDOMINAL PACK", "CHERRIES", "PEANUTS"};
const char* const kOtherLabels[] = {"INSTRUMENT COUNT", "NEEDLE COUNT", "SUTURES"};

} // namespace

QLineEdit* frmChart_XQ::txtSurgeon(int i) const { return at(m_txtSurgeon, i); }
QLineEdit* frmChart_XQ::txtAnesth(int i) const { return at(m_txtAnesth, i); }
QLineEdit* frmChart_XQ::txtCNurse(int i) const { return at(m_txtCNurse, i); }
QLineEdit* frmChart_XQ::txtSNurse(int i) const { return at(m_txtSNurse, i); }
QLabel* frmChart_XQ::lblInfo(int i) const { return at(m_lblInfo, i); }
QPlainTextEdit* frmChart_XQ::txtEntry(int i) const { return at(m_txtEntry, i); }
QRadioButton* frmChart_XQ::optSponge(int i) const { return at(m_optSponge, i); }
QPushButton* frmChart_XQ::cmdOption(int i) const { return at(m_cmdOption, i); }

QWidget* frmChart_XQ::createWindow()
{
    return new QDialog;
}

// The order matters in places: dtpOperation5 is created with the anesthesia boxes and gets its
// display format later, among the date boxes; the cell editors need their grids; and the event
// filter goes on last, when the children exist.
void frmChart_XQ::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("Operation Room Nurses Record"));
    static_cast<QDialog*>(w)->resize(1250, 720);
    auto* outer = new QVBoxLayout(w);
    auto* scroll = new QScrollArea(w);
    scroll->setWidgetResizable(true);
    auto* page = new QWidget(scroll);
    scroll->setWidget(page);
    outer->addWidget(scroll);
    auto* main = new QHBoxLayout(page);
    auto* left = new QVBoxLayout;
    main->addLayout(left, 1);

    // Patient header.
    auto* header = new QGroupBox(page);
    auto* hg = new QGridLayout(header);
    // Pairs each header member with its caption and place so that one loop can create them all.
    // The column is that of the caption and the box sits one further right, which is why the
    // captions use columns 0, 2 and 4.
    struct Box {
        Ctl<QLineEdit>* box;
        const char* name;
        const char* caption;
        int row, col;
    };
    const Box boxes[] = {{&txtPatient, "txtPatient", "Patient Name", 0, 0}, {&txtId, "txtId", "Admission#", 0, 2}, {&txtPno, "txtPno", "Hospital#", 0, 4}, {&txtDoctor1, "txtDoctor1", "Admitting Dr.:", 1, 0}, {&txtDoctor2, "txtDoctor2", "Attending Dr.:", 1, 2}, {&txtDoctor3, "txtDoctor3", "", 1, 4}, {&txtDateAdmitted, "txtDateAdmitted", "ADM. Date", 2, 0}, {&txtDiagnosis, "txtDiagnosis", "ADM Diag.", 2, 2}, {&txtDob, "txtDob", "Birthdate", 2, 4}, {&txtRoom, "txtRoom", "Room #", 3, 0}, {&txtAge, "txtAge", "Age", 3, 2}, {&txtSex, "txtSex", "Sex", 3, 4}, {&txtStatus, "txtStatus", "Status", 4, 0}, {&txtDateDischarged, "txtDateDischarged", "DCR. Date", 4, 2}, {&txtBloodType, "txtBloodType", "B.T.", 4, 4}, {&txtAdiet, "txtAdiet", "Diet", 5, 0}};
    for (const Box& b : boxes) {
        *b.box = entry(header, QString::fromLatin1(b.name));
        (*b.box)->setReadOnly(true);
        hg->addWidget(new QLabel(QString::fromLatin1(b.caption), header), b.row, b.col);
        hg->addWidget(*b.box, b.row, b.col + 1);
    }
    left->addWidget(header);

    SSTab2 = addControl<QTabWidget>(page, "SSTab2");
    auto* details = new QWidget;
    auto* dg = new QGridLayout(details);
    // Lays out one row of caption, box and name label. The label argument is the index in
    // m_lblInfo that the key handlers later write the picked name to; -1 makes a row without a
    // name.
    auto staff = [&](QGroupBox* frame, QGridLayout* g, int row, const char* caption, QLineEdit* e, int label) {
        g->addWidget(new QLabel(QString::fromLatin1(caption), frame), row, 0);
        g->addWidget(e, row, 1);
        if (label >= 0) {
            m_lblInfo[std::size_t(label)] = nameLabel(frame, label);
            g->addWidget(m_lblInfo[std::size_t(label)], row, 2);
        }
    };
    auto frame = [&](const char* title) {
        auto* f = new QGroupBox(QString::fromLatin1(title), details);
        return f;
    };
    {
        QGroupBox* f = frame("Surgeons");
        auto* g = new QGridLayout(f);
        const char* const caps[] = {"Surgeon    :", "1st Asst. :", "2nd Asst. :"};
        for (int i = 0; i < 3; ++i) {
            m_txtSurgeon[std::size_t(i)] = entry(f, QStringLiteral("txtSurgeon_%1").arg(i));
            staff(f, g, i, caps[i], m_txtSurgeon[std::size_t(i)], i);
        }
        txtOtherSurgeons = entry(f, QStringLiteral("txtOtherSurgeons"));
        staff(f, g, 3, "Others:", txtOtherSurgeons, -1);
        dg->addWidget(f, 0, 0);
    }
    {
        QGroupBox* f = frame("Anesthesiologist");
        auto* g = new QGridLayout(f);
        txtAnesthesiologist = entry(f, QStringLiteral("txtAnesthesiologist"));
        staff(f, g, 0, "Anesthesiologist :", txtAnesthesiologist, 7);
        for (int i = 0; i < 2; ++i) {
            m_txtAnesth[std::size_t(i)] = entry(f, QStringLiteral("txtAnesth_%1").arg(i));
            // The assistants' names go to labels 10 and 12, the numbers that Form_Load and
            // txtAnesth_KeyPress use as well.
            staff(f, g, i + 1, i == 0 ? "1st Asst. :" : "2nd Asst. :", m_txtAnesth[std::size_t(i)], i == 0 ? 10 : 12);
        }
        txtAnesthesia = entry(f, QStringLiteral("txtAnesthesia"));
        staff(f, g, 3, "Anesthetic", txtAnesthesia, -1);
        txtAnesOthers = entry(f, QStringLiteral("txtAnesOthers"));
        staff(f, g, 4, "Others", txtAnesOthers, -1);
        dtpOperation5 = new QTimeEdit(f);
        dtpOperation5->setObjectName(QStringLiteral("dtpOperation_5"));
        g->addWidget(new QLabel(QStringLiteral("Time Began :"), f), 5, 0);
        g->addWidget(dtpOperation5, 5, 1);
        dg->addWidget(f, 0, 1);
    }
    {
        QGroupBox* f = frame("Circulating Nurse");
        auto* g = new QGridLayout(f);
        for (int i = 0; i < 2; ++i) {
            m_txtCNurse[std::size_t(i)] = entry(f, QStringLiteral("txtCNurse_%1").arg(i));
            // Circulating nurses take labels 5 and 6, while the scrub nurses below take 3 and 4.
            staff(f, g, i, i == 0 ? "C. Nurse - 1:" : "2:", m_txtCNurse[std::size_t(i)], 5 + i);
        }
        txtCOthers = entry(f, QStringLiteral("txtCOthers"));
        staff(f, g, 2, "Others:", txtCOthers, -1);
        dg->addWidget(f, 1, 0);
    }
    {
        QGroupBox* f = frame("Scrub Nurse");
        auto* g = new QGridLayout(f);
        for (int i = 0; i < 2; ++i) {
            m_txtSNurse[std::size_t(i)] = entry(f, QStringLiteral("txtSNurse_%1").arg(i));
            staff(f, g, i, i == 0 ? "S. Nurse - 1:" : "2:", m_txtSNurse[std::size_t(i)], 3 + i);
        }
        txtSOthers = entry(f, QStringLiteral("txtSOthers"));
        staff(f, g, 2, "Others:", txtSOthers, -1);
        dg->addWidget(f, 1, 1);
    }
    {
        QGroupBox* f = frame("Date/time of Operation");
        auto* g = new QGridLayout(f);
        auto date = [&](Ctl<QDateEdit>& d, const char* name) {
            d = new QDateEdit(f);
            d->setObjectName(QString::fromLatin1(name));
            d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        };
        auto time = [&](Ctl<QTimeEdit>& t, const char* name) {
            t = new QTimeEdit(f);
            t->setObjectName(QString::fromLatin1(name));
            t->setDisplayFormat(QStringLiteral("hh:mm:ss AP"));
        };
        date(dtpOperation0, "dtpOperation_0");
        time(dtpOperation1, "dtpOperation_1");
        date(dtpOperation4, "dtpOperation_4");
        time(dtpOperation2, "dtpOperation_2");
        time(dtpOperation7, "dtpOperation_7");
        time(dtpOperation8, "dtpOperation_8");
        time(dtpOperation3, "dtpOperation_3");
        // Kept out of sight: loading sets it to the server's time, but a save takes OperationTime3
        // from the loaded record and not from this box.
        dtpOperation3->hide();
        dtpOperation5->setDisplayFormat(QStringLiteral("hh:mm:ss AP"));
        g->addWidget(new QLabel(QStringLiteral("Operation Began:"), f), 0, 0);
        g->addWidget(dtpOperation0, 0, 1);
        g->addWidget(dtpOperation1, 0, 2);
        g->addWidget(new QLabel(QStringLiteral("Operation Ended:"), f), 1, 0);
        g->addWidget(dtpOperation4, 1, 1);
        g->addWidget(dtpOperation2, 1, 2);
        g->addWidget(new QLabel(QStringLiteral("Patient IN :"), f), 2, 0);
        g->addWidget(dtpOperation7, 2, 1);
        g->addWidget(new QLabel(QStringLiteral("Patient OUT :"), f), 3, 0);
        g->addWidget(dtpOperation8, 3, 1);
        dg->addWidget(f, 2, 0);
    }
    {
        QGroupBox* f = frame("Operating Procedure/Room");
        auto* g = new QGridLayout(f);
        txtOPerformed = entry(f, QStringLiteral("txtOPerformed"));
        // Read-only stops typing, but the event filter still sees Enter before the box does, and
        // setText still works, so a picked code can be placed here.
        txtOPerformed->setReadOnly(true);
        g->addWidget(new QLabel(QStringLiteral("Procedure"), f), 0, 0);
        g->addWidget(txtOPerformed, 0, 1);
        m_lblInfo[9] = nameLabel(f, 9);
        m_lblInfo[9]->setWordWrap(true);
        g->addWidget(m_lblInfo[9], 0, 2);
        txtORNumber = entry(f, QStringLiteral("txtORNumber"));
        g->addWidget(new QLabel(QStringLiteral("OR Rm#. :"), f), 1, 0);
        g->addWidget(txtORNumber, 1, 1);
        // The third scrub box sits in this frame, apart from the other two, yet it shares their
        // array and their key handler; its name goes to label 13.
        m_txtSNurse[2] = entry(f, QStringLiteral("txtSNurse_2"));
        m_lblInfo[13] = nameLabel(f, 13);
        g->addWidget(new QLabel(QStringLiteral("Nurse"), f), 2, 0);
        g->addWidget(m_txtSNurse[2], 2, 1);
        g->addWidget(m_lblInfo[13], 2, 2);
        cboCategory = addControl<QComboBox>(f, "cboCategory");
        // Editable so that a text outside the list can be shown and saved, such as "Open Heart",
        // which Save_OperationRecord knows but the list does not offer.
        cboCategory->setEditable(true);
        cboCategory->addItems({QStringLiteral("Major"), QStringLiteral("Medium"), QStringLiteral("Minor")});
        // A combo box selects its first item when it is filled; -1 takes that back, so that
        // "Major" is not recorded without a choice.
        cboCategory->setCurrentIndex(-1);
        g->addWidget(new QLabel(QStringLiteral("Category :"), f), 3, 0);
        g->addWidget(cboCategory, 3, 1);
        // A button group is exclusive by default, so checking one answer clears the other; the
        // code elsewhere only ever checks one.
        auto* bg = new QButtonGroup(f);
        m_optSponge[0] = new QRadioButton(QStringLiteral("YES"), f);
        m_optSponge[0]->setObjectName(QStringLiteral("optSponge_0"));
        m_optSponge[1] = new QRadioButton(QStringLiteral("NO"), f);
        m_optSponge[1]->setObjectName(QStringLiteral("optSponge_1"));
        bg->addButton(m_optSponge[0]);
        bg->addButton(m_optSponge[1]);
        g->addWidget(new QLabel(QStringLiteral("Sponge Count :"), f), 4, 0);
        g->addWidget(m_optSponge[0], 4, 1);
        g->addWidget(m_optSponge[1], 4, 2);
        dg->addWidget(f, 2, 1);
    }
    SSTab2->addTab(details, QStringLiteral("Operation Details"));

    auto* others = new QWidget;
    auto* ov = new QVBoxLayout(others);
    SSTab1 = addControl<QTabWidget>(others, "SSTab1");
    ov->addWidget(SSTab1);
    {
        auto* info = new QWidget;
        auto* ig = new QGridLayout(info);
        const char* const caps[] = {"Pre-Operative Diagnosis", "Post-Operative Diagnosis", "Material Forwared to Laboratory for Examination",
                                    "Medicine and Equipment", "Medical Supplies Surgical", "Drains (Kind and Number)"};
        for (int i = 0; i < 6; ++i) {
            m_txtEntry[std::size_t(i)] = new QPlainTextEdit(info);
            m_txtEntry[std::size_t(i)]->setObjectName(QStringLiteral("txtEntry_%1").arg(i));
            // Tab moves on to the next box instead of being typed into the text.
            m_txtEntry[std::size_t(i)]->setTabChangesFocus(true);
            // Two entries share a pair of grid rows, the caption above its text: entry 3 has its
            // caption at row 2, column 1 and its box at row 3, column 1.
            ig->addWidget(new QLabel(QString::fromLatin1(caps[i]), info), (i / 2) * 2, i % 2);
            ig->addWidget(m_txtEntry[std::size_t(i)], (i / 2) * 2 + 1, i % 2);
        }
        SSTab1->addTab(info, QStringLiteral("Other Information"));
        auto* remarks = new QWidget;
        auto* rv = new QVBoxLayout(remarks);
        m_txtEntry[6] = new QPlainTextEdit(remarks);
        m_txtEntry[6]->setObjectName(QStringLiteral("txtEntry_6"));
        rv->addWidget(m_txtEntry[6]);
        SSTab1->addTab(remarks, QStringLiteral("Remarks (Nurse)"));
        auto* counts = new QWidget;
        auto* cv = new QVBoxLayout(counts);
        mshSponge = addControl<FlexGrid>(counts, "mshSponge");
        mshOtherCount = addControl<FlexGrid>(counts, "mshOtherCount");
        cv->addWidget(mshSponge, 2);
        cv->addWidget(mshOtherCount, 1);
        SSTab1->addTab(counts, QStringLiteral("Sponge/Instrument Count"));
        auto* description = new QWidget;
        auto* dv = new QVBoxLayout(description);
        txtDescription = addControl<QPlainTextEdit>(description, "txtDescription");
        dv->addWidget(txtDescription);
        SSTab1->addTab(description, QStringLiteral("Description of Operation"));
    }
    SSTab2->addTab(others, QStringLiteral("Others"));
    left->addWidget(SSTab2, 1);

    auto* right = new QVBoxLayout;
    const char* const captions[] = {"&Save", "&Close", "Print OR Nurse Record", "Print Record of Operation"};
    for (int i = 0; i < 4; ++i) {
        m_cmdOption[std::size_t(i)] = new QPushButton(QString::fromLatin1(captions[i]), page);
        m_cmdOption[std::size_t(i)]->setObjectName(QStringLiteral("cmdOption_%1").arg(i));
        m_cmdOption[std::size_t(i)]->setAutoDefault(false);
        // The index is captured by copy, so each button keeps its own number for cmdOption_Click:
        // 0 saves, 1 closes, 2 and 3 print.
        connect(m_cmdOption[std::size_t(i)].data(), &QPushButton::clicked, this, [this, i] { cmdOption_Click(i); });
    }
    cmdReset = addControl<QPushButton>(page, "cmdReset");
    cmdReset->setText(QStringLiteral("&Delete"));
    cmdReset->setAutoDefault(false);
    connect(cmdReset.data(), &QPushButton::clicked, this, &frmChart_XQ::cmdReset_Click);
    right->addWidget(m_cmdOption[0]);
    right->addWidget(cmdReset);
    right->addWidget(m_cmdOption[1]);
    right->addStretch(1);
    right->addWidget(m_cmdOption[2]);
    right->addWidget(m_cmdOption[3]);
    main->addLayout(right);

    // The count grids are typed into cell by cell.
    for (FlexGrid* g : {mshSponge.data(), mshOtherCount.data()}) {
        auto* editor = new CellEditor(g);
        editor->setEditableColumns({0, 1, 2, 3, 4, 5, 6});
        editor->setKeyFilter(0, CellEditor::UpperCase);
        // Columns 1 to 6 hold counts and are limited to 10 characters; the label in column 0 has
        // no limit set here.
        for (int c = 1; c < 7; ++c)
            editor->setMaxLength(c, 10);
        // Counts take digits, the point and the slash only, also when pasted.
        editor->setValidation([](int, int col, QString& text) {
            if (col > 0) {
                QString kept;
                for (QChar ch : text)
                    if (ch.isDigit() || ch == QLatin1Char('.') || ch == QLatin1Char('/'))
                        kept += ch;
                text = kept;
            }
            return true;
        });
        // Enter writes the count and closes the editor on its cell; entering
        // or clicking a cell opens it there.
        editor->setEnterMove(CellEditor::StayPut);
        (g == mshSponge.data() ? m_spongeEditor : m_otherEditor) = editor;
    }
    // Set after the loop, when both editor pointers are filled. The handlers differ almost only in
    // letter case: the txtxt ones serve mshSponge, the TXTXTXT ones mshOtherCount.
    m_spongeEditor->setKeyHook([this](int& key) { txtxt_KeyPress(key); });
    m_otherEditor->setKeyHook([this](int& key) { TXTXTXT_KeyPress(key); });
    // textEdited fires for the user's edits and not for setText, so opening an editor on a cell
    // does not write to the grid through this path.
    connect(m_spongeEditor->lineEdit(), &QLineEdit::textEdited, this, &frmChart_XQ::txtxt_Change);
    connect(m_otherEditor->lineEdit(), &QLineEdit::textEdited, this, &frmChart_XQ::TXTXTXT_Change);
    connect(mshSponge, &FlexGrid::EnterCell, this, &frmChart_XQ::mshSponge_EnterCell);
    connect(mshSponge, &FlexGrid::Click, this, &frmChart_XQ::mshSponge_Click);
    connect(mshOtherCount, &FlexGrid::EnterCell, this, &frmChart_XQ::mshOtherCount_EnterCell);
    connect(mshOtherCount, &FlexGrid::Click, this, &frmChart_XQ::mshOtherCount_Click);
    // findChildren walks down through all levels but finds only the widgets that exist now. A
    // control created after this loop would miss the apostrophe and Enter handling.
    for (QWidget* child : w->findChildren<QWidget*>())
        child->installEventFilter(this);
}

// Fills in the defaults first and then the stored record over them, so an operation without a
// record simply keeps the defaults. An error on the way is shown and closes the window.
void frmChart_XQ::Form_Load()
{
    try {
        Load_HospitalInfo();
        cmdOption(2)->setVisible(gIsORTechPrint);
        Clear_OperationRecord();
        SSTab2->setCurrentIndex(0);
        // Runs before gServerDate is read: the boxes start from the server's clock.
        Get_ServerDate();
        dtpOperation0->setDate(gServerDate.date());
        dtpOperation4->setDate(gServerDate.date());
        for (QTimeEdit* t : {dtpOperation1.data(), dtpOperation2.data(), dtpOperation3.data(), dtpOperation5.data(),
                             dtpOperation7.data(), dtpOperation8.data()})
            t->setTime(gServerDate.time());
        // Forgets the last record before the query. If the query finds nothing, a later save must
        // not carry over columns that belong to another operation.
        m_loaded = {};
        m_isLoaded = false;
        for (recordargs::HeldMoment* m : {&m_operationDate, &m_operationDateEnd, &m_operationTime1, &m_operationTime2,
                                          &m_anesthesiaTime, &m_patientIn, &m_patientOut})
            m->release();
        RecordSet rs = db().call(QStringLiteral("STATION..sp_Get_ORDiagnosis"), {HospNum, IdNum, RecordNum});
        if (!rs.Eof()) {
            auto text = [&](const char* c) { return rs.Fields(QString::fromLatin1(c)).toString(); };
            auto when = [&](const char* c) { return rs.Fields(QString::fromLatin1(c)).toDateTime(); };
            const char* const surgeons[] = {"SurgeonID1", "SurgeonID2", "SurgeonID3"};
            const char* const surgeonNames[] = {"Surgeon1", "Surgeon2", "Surgeon3"};
            // The index of a surgeon box is also the index of its name label, 0 to 2.
            for (int i = 0; i < 3; ++i) {
                txtSurgeon(i)->setText(text(surgeons[i]));
                lblInfo(i)->setText(text(surgeonNames[i]));
            }
            txtSNurse(0)->setText(text("SnurseID1"));
            txtSNurse(1)->setText(text("SnurseID2"));
            txtCNurse(0)->setText(text("CnurseID1"));
            txtCNurse(1)->setText(text("CnurseID2"));
            lblInfo(3)->setText(text("SNurse1"));
            lblInfo(4)->setText(text("SNurse2"));
            lblInfo(5)->setText(text("CNurse1"));
            lblInfo(6)->setText(text("CNurse2"));
            txtAnesthesiologist->setText(text("AnestheID"));
            lblInfo(7)->setText(text("Anesthesiologist"));
            txtAnesthesia->setText(text("Anesthesia"));
            // The date boxes show the record's own days. A record saved by
            // the standard window keeps no end date: its end is the day of
            // its closing time (or of the patient's leaving), not today.
            auto firstDate = [&](std::initializer_list<const char*> columns) {
                for (const char* c : columns)
                    if (when(c).isValid())
                        return when(c).date();
                return QDate();
            };
            const QDate began = firstDate({"OperationDate", "OperationTime1", "PatientIn"});
            if (began.isValid())
                dtpOperation0->setDate(began);
            // Takes the first valid date in this order. With no end date and no closing time, but
            // a patient who left on the 4th, the box shows the 4th; the start date comes last, for
            // records that tell nothing about the end.
            const QDate ended = firstDate({"OperationDateEnd", "OperationTime2", "PatientOut", "OperationDate"});
            if (ended.isValid())
                dtpOperation4->setDate(ended);
            const std::pair<QTimeEdit*, const char*> times[] = {{dtpOperation1, "OperationTime1"}, {dtpOperation2, "OperationTime2"}, {dtpOperation5, "AnesthesiaTime"}, {dtpOperation7, "PatientIn"}, {dtpOperation8, "PatientOut"}};
            for (const auto& [t, c] : times)
                if (when(c).isValid())
                    t->setTime(when(c).time());
            auto stored = [&](const char* c) { return rs.Fields(QString::fromLatin1(c)); };
            // An empty date column whose day is shown from the record's times
            // is filled in with that day by the next save.
            if (!stored("OperationDate").isNull() || !began.isValid())
                m_operationDate.hold(stored("OperationDate"), dtpOperation0->date());
            if (!stored("OperationDateEnd").isNull() || !ended.isValid())
                m_operationDateEnd.hold(stored("OperationDateEnd"), dtpOperation4->date());
            // Each time is held with the day it belongs to: start, anesthesia and patient in with
            // the first date box, end and patient out with the second. Save_OperationRecord asks
            // for the values with the same pairs, so a change here has to be made there too. The
            // days are read back from the boxes because a date box keeps to its minimum and may
            // show another day than the one stored.
            m_operationTime1.hold(stored("OperationTime1"), dtpOperation0->date(), dtpOperation1->time());
            m_operationTime2.hold(stored("OperationTime2"), dtpOperation4->date(), dtpOperation2->time());
            m_anesthesiaTime.hold(stored("AnesthesiaTime"), dtpOperation0->date(), dtpOperation5->time());
            m_patientIn.hold(stored("PatientIn"), dtpOperation0->date(), dtpOperation7->time());
            m_patientOut.hold(stored("PatientOut"), dtpOperation4->date(), dtpOperation8->time());
            txtAnesth(0)->setText(text("Anesth1"));
            txtAnesth(1)->setText(text("Anesth2"));
            lblInfo(10)->setText(text("Anesth1Name"));
            lblInfo(12)->setText(text("Anesth2Name"));
            txtAnesOthers->setText(text("AnesOthers"));
            txtSNurse(2)->setText(text("Nurse3"));
            lblInfo(13)->setText(text("Nurse3Name"));
            lblInfo(9)->setText(text("Procedures"));
            txtCOthers->setText(text("CNOthers"));
            txtSOthers->setText(text("SNOthers"));
            txtORNumber->setText(text("ORNumber"));
            txtOtherSurgeons->setText(text("OtherSurgeons"));
            const char* const notes[] = {"prod", "psod", "procnd", "psoc", "meds", "drains", "Remarks"};
            for (int i = 0; i < 7; ++i)
                txtEntry(i)->setPlainText(text(notes[i]));
            // The description is read only when the result has that column.
            if (Has_RecordField(rs, QStringLiteral("OperationDescription")))
                txtDescription->setPlainText(text("OperationDescription"));
            // The category shown comes from the record's Unit column; when that gives no category,
            // the combo box is left as it is.
            const QString category = OR_CategoryOfUnit(text("Unit"));
            if (!category.isEmpty())
                cboCategory->setCurrentText(category);
            (text("SC") == QLatin1String("Y") ? optSponge(0) : optSponge(1))->setChecked(true);
            // Walks the record's field list by member pointer and copies the columns that are both
            // named there and present in the result. The other members keep their empty value. A
            // save draws on this copy for the columns that have no control in the window.
            for (const auto& f : recordargs::ORDiagnosis::commonFields())
                if (f.column && Has_RecordField(rs, QString::fromLatin1(f.column)))
                    m_loaded.*(f.member) = rs.Fields(QString::fromLatin1(f.column));
            m_isLoaded = true;
            // Taken after the controls are filled: a save compares against these two to tell
            // whether the user changed the category or the sponge answer.
            m_loadedCategoryText = cboCategory->currentText();
            m_loadedSponge = optSponge(0)->isChecked();
        }
        // The caller's procedure name and code have the last word, replacing the name just read
        // from the record and also serving an operation that has no record yet.
        lblInfo(9)->setText(ProcedureName);
        txtOPerformed->setText(ProcedureID);
    } catch (const std::exception& e) {
        // Returning here keeps the counts from being loaded into a window that has just been
        // closed.
        Show_Error(e);
        Unload();
        return;
    }
    Load_OperationCounts();
}

bool frmChart_XQ::Has_RecordField(const RecordSet& rs, const QString& name)
{
    return Has_Field(rs, name);
}

void frmChart_XQ::Clear_OperationRecord()
{
    // Comes first because the admission date tested next is read from a header box that this call
    // fills.
    Load_PatientHeader();
    const QDate admitted = OR_AdmissionDate(txtDateAdmitted);
    // Without an admission date there is no lower limit for the operation date. The error goes to
    // the catch in Form_Load, which shows it and closes the window.
    if (!admitted.isValid())
        throw DbError(QStringLiteral("Type mismatch"), 13);
    // Keeps the start of the operation from being set to a day before the admission.
    dtpOperation0->setMinimumDate(admitted);
    for (int i = 0; i < 3; ++i)
        txtSurgeon(i)->clear();
    for (int i = 0; i < 2; ++i) {
        txtSNurse(i)->clear();
        txtCNurse(i)->clear();
    }
    txtAnesthesiologist->clear();
    txtAnesthesia->clear();
    txtOPerformed->clear();
    for (int i = 0; i < 6; ++i)
        txtEntry(i)->clear();
    for (int i = 0; i <= 7; ++i)
        lblInfo(i)->clear();
    lblInfo(9)->clear();
    // YES is the answer for a new record; a loaded one sets its own afterwards.
    optSponge(0)->setChecked(true);
}

void frmChart_XQ::Load_PatientHeader()
{
    // The header boxes are handed over by position, so their order in this list must not be
    // changed on its own.
    const PatientRecord patient = Load_ORPatientHeader({txtId, txtPno, txtPatient, txtSex, txtDob, txtAge, txtRoom, txtDateAdmitted,
                                                        txtDateDischarged, txtDiagnosis, txtDoctor1, txtDoctor2, txtDoctor3, txtStatus},
                                                       HospNum, IdNum);
    // An empty admission date means that the header brought no admission, so the blood type is
    // left alone and Clear_OperationRecord decides by its own test of the date.
    if (txtDateAdmitted->text().isEmpty())
        return;
    // The header read the patient's master record with the admission or visit.
    if (patient.isLoaded())
        txtBloodType->setText(patient.BloodType);
}

// Rebuilds both count grids from their preset labels and then lays the stored rows over them, so a
// record without stored counts still shows its labels. It has its own error handling: a failure
// here is shown but leaves the window open.
void frmChart_XQ::Load_OperationCounts()
{
    try {
        struct Grid {
            FlexGrid* grid;
            QString format;
            int rows;
            const char* const* labels;
            int type;
        };
        // An edit left open on the last record's counts must not be written
        // into this one's.
        m_spongeEditor->cancel();
        m_otherEditor->cancel();
        // The last member is the TYPE under which a grid's rows are stored: 1 for sponges, 2 for
        // the other counts. Save_OperationRecord writes the same two numbers.
        const Grid grids[] = {
            {mshSponge,
             QStringLiteral("<     SPONGE COUNT      |<  ON TABLE  |<  ON FLOOR  |<     TOTAL      |<  ON TABLE  |<  ON FLOOR  |<     TOTAL      "),
             7, kSpongeLabels, 1},
            {mshOtherCount, QStringLiteral("<                    |<  BEFORE  |<  AFTER  |<     TOTAL      |<    |<    |<     "), 4,
             kOtherLabels, 2}};
        for (const Grid& gr : grids) {
            FlexGrid* g = gr.grid;
            g->clearRows();
            g->setFormatString(gr.format);
            g->setRows(gr.rows);
            for (int r = 1; r < gr.rows; ++r)
                g->setTextMatrix(r, 0, QString::fromLatin1(gr.labels[r - 1]));
            RecordSet rs = db().open(QStringLiteral("SELECT Column1, Column2, Column3, Column4, Column5, Column6, Column7, RowNo "
                                                    "FROM STATION..TBSPONGECOUNT WHERE IDNUM = ? AND OPERATINGNUM = ? AND TYPE = ?"),
                                     {txtId->text(), RecordNum, QString::number(gr.type)});
            for (; !rs.Eof(); rs.MoveNext()) {
                // The row number comes from the database, so it is checked before use: the sponge
                // grid takes 1 to 6 and the other grid 1 to 3. Row 0 is the heading and must not
                // be overwritten.
                const int r = rs.Fields(QStringLiteral("RowNo")).toInt();
                if (r < 1 || r >= gr.rows)
                    continue;
                // Fields 0 to 6 are Column1 to Column7 in the order of the SELECT, so a new column
                // belongs behind them. The stored Column1 replaces the preset label.
                for (int c = 0; c < 7; ++c)
                    g->setTextMatrix(r, c, rs.Fields(c).toString());
            }
            // Placed once the stored counts are in, so that the editor holds
            // the cell's text as loaded, never a label the rows replaced.
            CellEditor* editor = g == mshSponge.data() ? m_spongeEditor.data() : m_otherEditor.data();
            editor->cancel();
            // The column comes before the row in this call: it opens the editor at column 0 of row
            // 1.
            Place_CellEditor(0, 1, g, editor);
        }
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

// Entering a count cell opens its editor there; a click does the same, so
// that a click on the current cell shows the editor again.
void frmChart_XQ::mshSponge_EnterCell() { Place_CellEditor(mshSponge->Col(), mshSponge->Row(), mshSponge, m_spongeEditor); }
void frmChart_XQ::mshSponge_Click() { mshSponge_EnterCell(); }

void frmChart_XQ::mshOtherCount_EnterCell()
{
    Place_CellEditor(mshOtherCount->Col(), mshOtherCount->Row(), mshOtherCount, m_otherEditor);
}

void frmChart_XQ::mshOtherCount_Click() { mshOtherCount_EnterCell(); }

namespace {

// Copies what is being typed into the grid with each edit, so the grid already holds the text
// before the editor is committed. Without an open editor there is no cell to write to and nothing
// happens.
void writeEditorText(CellEditor* editor)
{
    if (editor && editor->isEditing())
        editor->grid()->setTextMatrix(editor->row(), editor->col(), editor->lineEdit()->text());
}

} // namespace

void frmChart_XQ::txtxt_Change()
{
    writeEditorText(m_spongeEditor);
}

void frmChart_XQ::TXTXTXT_Change()
{
    writeEditorText(m_otherEditor);
}

void frmChart_XQ::txtxt_KeyDown(int KeyCode)
{
    // 13 is the code for Enter; eventFilter calls this handler with it when the key is pressed in
    // the sponge editor.
    if (KeyCode == 13)
        m_spongeEditor->commit();
}

void frmChart_XQ::TXTXTXT_KeyDown(int KeyCode)
{
    if (KeyCode == 13)
        m_otherEditor->commit();
}

void frmChart_XQ::txtxt_KeyPress(int& KeyAscii)
{
    // The code is passed by reference; the filter sets it to 0 for a character that must not be
    // typed.
    Filter_CountKey(KeyAscii, mshSponge);
}

void frmChart_XQ::TXTXTXT_KeyPress(int& KeyAscii)
{
    Filter_CountKey(KeyAscii, mshOtherCount);
}

// A typed count takes digits, the point and the slash only; a typed label
// (column 0) also takes letters, which the editor puts in capitals, and the
// characters after the digits. Neither takes the blank or the punctuation
// from "!" to "-" (codes 9 to 45), nor a control code. Only typing is
// filtered: the labels the window writes itself, such as "ABDOMINAL PACK",
// and the stored ones keep their text.
void frmChart_XQ::Filter_CountKey(int& KeyAscii, const FlexGrid* grid)
{
    // In column 1, "5" (53), "." (46) and "/" (47) pass, while "A" (65) fails the first test; in
    // column 0 "A" passes. "-" (45) fails the second test in either column. Backspace (8) passes
    // all three tests, so that typing can be corrected.
    const int k = KeyAscii;
    if ((grid->Col() > 0 && k > '9') || (k > 8 && k < '.') || (k > 0 && k < 8))
        KeyAscii = 0;
}

void frmChart_XQ::Place_CellEditor(int col, int row, FlexGrid* grid, CellEditor* editor)
{
    // Entering the heading or a place outside the data rows opens no editor.
    if (grid->isDataRow(row))
        editor->edit(row, col);
}

void frmChart_XQ::Form_Unload(bool& cancel)
{
    Q_UNUSED(cancel);
}

// The window sees every key first: a typed apostrophe becomes a backquote
// in the box that has it. In a count editor the backquote is typed on, so
// that the editor's own filter decides on it (a count does not take it).
bool frmChart_XQ::Form_KeyPress(QObject* watched, const QKeyEvent* key)
{
    const bool countEditor = (m_spongeEditor && watched == m_spongeEditor->lineEdit())
        || (m_otherEditor && watched == m_otherEditor->lineEdit());
    if (countEditor && Is_SwallowedKey(key)) {
        // The replacement lives on the stack, so it is sent and not posted: sendEvent returns
        // after delivery and takes no ownership, while a posted event would be deleted by Qt. The
        // backquote has code 96, which Filter_CountKey drops in a count column and lets through in
        // the label column.
        QKeyEvent backquote(QEvent::KeyPress, Qt::Key_QuoteLeft, Qt::NoModifier, QStringLiteral("`"));
        QCoreApplication::sendEvent(watched, &backquote);
        return true;
    }
    return OR_TypeBackquote(watched, key);
}

bool frmChart_XQ::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses in a loaded window are handled here; everything else goes straight to the
    // base class.
    if (event->type() != QEvent::KeyPress || !isLoaded())
        return Form::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Comes before the single boxes so that the apostrophe is dealt with in every watched control,
    // also in those without a handler of their own.
    if (Form_KeyPress(watched, key))
        return true;
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box)
        return Form::eventFilter(watched, event);
    // Enter in a count editor is used up here, whichever Enter key was pressed; it commits the
    // count and goes no further.
    if (CellEditor::KeyCode(key->key()) == 13) {
        if (m_spongeEditor && box == m_spongeEditor->lineEdit()) {
            txtxt_KeyDown(13);
            return true;
        }
        if (m_otherEditor && box == m_otherEditor->lineEdit()) {
            TXTXTXT_KeyDown(13);
            return true;
        }
    }
    try {
        // The three surgeon boxes and three scrub nurse boxes share this loop, and the pairs share
        // the next. Each handler's answer is returned as it is: true uses up the key, false lets
        // the box process it as ordinary typing.
        for (int i = 0; i < 3; ++i) {
            if (box == txtSurgeon(i))
                return txtSurgeon_KeyPress(i, key);
            if (box == txtSNurse(i))
                return txtSNurse_KeyPress(i, key);
        }
        for (int i = 0; i < 2; ++i) {
            if (box == txtAnesth(i))
                return txtAnesth_KeyPress(i, key);
            if (box == txtCNurse(i))
                return txtCNurse_KeyPress(i, key);
        }
        if (box == txtAnesthesiologist)
            return txtAnesthesiologist_KeyPress(key);
        if (box == txtAnesthesia)
            return txtAnesthesia_KeyPress(key);
        if (box == txtOPerformed)
            return txtOPerformed_KeyPress(key);
        if (box == txtORNumber)
            return txtORNumber_KeyPress(key);
    } catch (const std::exception& e) {
        // The handlers run database lookups that can throw, and an exception must not escape into
        // Qt's event loop. It is shown and the key counts as handled.
        Show_Error(e);
        return true;
    }
    return Form::eventFilter(watched, event);
}

namespace {

// Qt has separate codes for the main Enter key and the one on the number pad.
bool isEnter(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// A letter typed in lower case goes into the box in capitals.
bool typeUpper(QLineEdit* box, const QKeyEvent* key)
{
    // False for keys without text and for characters that capitals do not change, such as "7"; the
    // box then takes the key itself. Otherwise insert replaces a selection just as typing would.
    if (key->text().isEmpty() || key->text() == key->text().toUpper())
        return false;
    box->insert(key->text().toUpper());
    return true;
}

} // namespace

// The staff boxes: Enter picks the doctor or staff member the text names and
// moves on (label: the caption that shows the name); letters go in capitals.
// True when the key was handled here.
bool frmChart_XQ::staffBoxKey(QLineEdit* box, int label, bool doctor, QKeyEvent* key)
{
    if (!isEnter(key))
        return typeUpper(box, key);
    // staffEnter returns nothing but leaves its answer in the box's "picked" property. The next
    // line reads and clears it, so that an earlier pick cannot make a later, abandoned one look
    // successful. After an abandoned pick the Enter goes on to the box.
    staffEnter(box, label, doctor);
    return box->property("picked").toBool() ? (box->setProperty("picked", false), true) : false;
}

bool frmChart_XQ::txtSurgeon_KeyPress(int Index, QKeyEvent* key)
{
    return staffBoxKey(txtSurgeon(Index), Index, true, key);
}

bool frmChart_XQ::txtAnesthesiologist_KeyPress(QKeyEvent* key)
{
    return staffBoxKey(txtAnesthesiologist, 7, true, key);
}

bool frmChart_XQ::txtAnesth_KeyPress(int Index, QKeyEvent* key)
{
    // The assistants' labels are not neighbours, so they are looked up: box 0 writes its name to
    // label 10 and box 1 to label 12.
    const int labels[] = {10, 12};
    return staffBoxKey(txtAnesth(Index), labels[Index], true, key);
}

bool frmChart_XQ::txtCNurse_KeyPress(int Index, QKeyEvent* key)
{
    const int labels[] = {5, 6};
    return staffBoxKey(txtCNurse(Index), labels[Index], false, key);
}

bool frmChart_XQ::txtSNurse_KeyPress(int Index, QKeyEvent* key)
{
    // The third box has its label in the procedure frame, hence 13 after 3 and 4. The table needs
    // an entry for each box in m_txtSNurse.
    const int labels[] = {3, 4, 13};
    return staffBoxKey(txtSNurse(Index), labels[Index], false, key);
}

// Enter picks the anesthesia type by its description.
bool frmChart_XQ::txtAnesthesia_KeyPress(QKeyEvent* key)
{
    if (!isEnter(key))
        return typeUpper(txtAnesthesia, key);
    // When nothing is picked, the text stays and the Enter goes on to the box.
    ORCodePick pick;
    if (!OR_PickItem(QStringLiteral("EA"), txtAnesthesia->text(), pick, false))
        return false;
    // The box keeps the description and not the code, and the save writes this text. That is why
    // Check_AnesthesiaEntered tests only that something is there.
    txtAnesthesia->setText(pick.description);
    // The Tab is posted, so it moves the focus only after this key press has been dealt with. Qt
    // deletes a posted event, which is why it is made with new.
    QCoreApplication::postEvent(txtAnesthesia, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
    return true;
}

// Where operations are recorded without charges, Enter picks the operation
// performed by its code.
bool frmChart_XQ::txtOPerformed_KeyPress(QKeyEvent* key)
{
    // With that setting off, Enter gets no special treatment and the procedure stays the one that
    // the caller gave.
    if (!gSettings->ClinicalOperationWithNoPostCharge() || !isEnter(key))
        return false;
    ORCodePick pick;
    if (!OR_PickItem(QStringLiteral("OR"), txtOPerformed->text(), pick, true))
        return false;
    // The code and its name are replaced together, so the label always describes the code that a
    // save will write.
    txtOPerformed->setText(pick.code);
    lblInfo(9)->setText(pick.description);
    QCoreApplication::postEvent(txtOPerformed, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
    return true;
}

bool frmChart_XQ::txtORNumber_KeyPress(QKeyEvent* key)
{
    return typeUpper(txtORNumber, key);
}

void frmChart_XQ::staffEnter(QLineEdit* box, int label, bool doctor)
{
    // Doctors and staff report their pick differently: a doctor comes back in pick, and an
    // abandoned choice returns early with box, label and mark unchanged. A staff member comes back
    // in the globals gStaffCode and gStaffName, which are read right after the call.
    if (doctor) {
        ORCodePick pick;
        if (!OR_PickDoctor(box->text(), pick))
            return;
        box->setText(pick.code);
        lblInfo(label)->setText(pick.doctorName());
    } else {
        OR_PickStaff(box->text());
        box->setText(gStaffCode);
        lblInfo(label)->setText(gStaffName);
    }
    // Tells staffBoxKey that a pick was made; without it the Enter would also reach the box.
    box->setProperty("picked", true);
    QCoreApplication::postEvent(box, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
}

bool frmChart_XQ::Check_SurgeonCodes()
{
    // One doctor's code among the three surgeon boxes is enough.
    if (OR_HasDoctorCode({txtSurgeon(0)->text(), txtSurgeon(1)->text(), txtSurgeon(2)->text()}))
        return true;
    MsgBox(QStringLiteral("Please enter correct Doctor/Surgeon Code."), vbCritical, kNotification);
    return false;
}

bool frmChart_XQ::Check_AnesthesiologistCode()
{
    // The blank test stands first, so an empty box is refused without a lookup.
    if (!txtAnesthesiologist->text().trimmed().isEmpty() && OR_IsDoctorCode(txtAnesthesiologist->text()))
        return true;
    MsgBox(QStringLiteral("Please enter correct Anesthesiologist Code."), vbCritical, kNotification);
    return false;
}

bool frmChart_XQ::Check_AnesthesiaEntered()
{
    if (!txtAnesthesia->text().trimmed().isEmpty())
        return true;
    MsgBox(QStringLiteral("Please enter correct Type of Anesthesia."), vbCritical, kNotification);
    return false;
}

bool frmChart_XQ::Check_ProcedureCode()
{
    // The code must be known in the "OR" item group, the same group from which
    // txtOPerformed_KeyPress picks.
    if (!txtOPerformed->text().trimmed().isEmpty() && OR_IsItemCode(QStringLiteral("OR"), txtOPerformed->text()))
        return true;
    MsgBox(QStringLiteral("Please enter correct Procedure Code."), vbCritical, QStringLiteral("Information"));
    return false;
}

// One known employee among the two boxes is enough. Empty boxes are skipped without a query, a
// null result counts as an unknown number, and a database error is shown and counts as not found.
bool frmChart_XQ::Check_EmployeeBoxes(QLineEdit* first, QLineEdit* second)
{
    try {
        for (QLineEdit* box : {first, second}) {
            const QString id = box->text().trimmed();
            if (!id.isEmpty() && !db().scalar(QStringLiteral("SELECT 1 FROM PASSWORD..tbPasswordMaster WHERE EmployeeID = ?"), {id}).isNull())
                return true;
        }
    } catch (const std::exception& e) {
        Show_Error(e);
    }
    return false;
}

bool frmChart_XQ::Check_ScrubNurseCodes()
{
    return Check_EmployeeBoxes(txtSNurse(0), txtSNurse(1));
}

bool frmChart_XQ::Check_CirculatingNurseCodes()
{
    return Check_EmployeeBoxes(txtCNurse(0), txtCNurse(1));
}

bool frmChart_XQ::Validate_OperationRecord()
{
    // The tests stop at the first one that fails, so the user gets one message at a time, in this
    // order.
    if (!Check_SurgeonCodes() || !Check_AnesthesiologistCode() || !Check_AnesthesiaEntered() || !Check_ProcedureCode()) {
        OR_SetSearchMode(true);
        return false;
    }
    auto fail = [](const QString& text) {
        MsgBox(text, vbCritical, QStringLiteral("Information"));
        return false;
    };
    // The nurses are asked for, not looked up.
    if (txtCNurse(0)->text().trimmed().isEmpty()) {
        fail(QStringLiteral("Please enter Circulating Nurse."));
        // The focus is set after the message has been closed, so that the user lands in the box
        // that needs the entry.
        txtCNurse(0)->setFocus();
        return false;
    }
    if (txtSNurse(0)->text().trimmed().isEmpty()) {
        fail(QStringLiteral("Please enter Scrub Nurse."));
        txtSNurse(0)->setFocus();
        return false;
    }
    if (txtORNumber->text().trimmed().isEmpty()) {
        fail(QStringLiteral("Please enter Operating Room Number."));
        // The room number is on the first tab, which has to be in front before its box can take
        // the focus.
        SSTab2->setCurrentIndex(0);
        txtORNumber->setFocus();
        return false;
    }
    return true;
}

// Saves the record first and its counts second, in one transaction, since the counts are stored
// under the number that the record's save returns. False means that nothing was confirmed as
// saved: the user gave up signing, or an error was shown.
bool frmChart_XQ::Save_OperationRecord()
{
    const QString t = cboCategory->currentText();
    // The codes do not follow the order of the list: Medium is 1, Minor 2 and Major 3. A text that
    // matches none of the four gives an empty category.
    const QString category = t == QLatin1String("Medium") ? QStringLiteral("1")
        : t == QLatin1String("Minor")                     ? QStringLiteral("2")
        : t == QLatin1String("Major")                     ? QStringLiteral("3")
        : t == QLatin1String("Open Heart")                ? QStringLiteral("4")
                                                          : QString();
    const QString sponge = optSponge(0)->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
    if (OR_RevalidateForSave().isEmpty())
        return false;
    // The record names the logged-in user as the one who saved it.
    const QString savedBy = gCurrentUser ? gCurrentUser->EmployeeCode() : QString();
    // Kept because RecordNum is changed before the commit; the catch puts the old number back, so
    // that the window does not point to a record whose save failed.
    const QString savedNum = RecordNum;
    try {
        // Refreshes gServerDate, which becomes the record's TransDate below.
        Get_ServerDate();
        // From here to the commit, the record, the removal of the old counts and the new counts
        // belong together.
        Transaction tx;
        // "patient's" becomes "patient`s". The key handling replaces only typed apostrophes; this
        // also catches pasted ones in the long texts.
        auto noQuote = [](QString s) { return s.replace(QLatin1Char('\''), QLatin1Char('`')); };
        const QDate began = dtpOperation0->date(), ended = dtpOperation4->date();
        recordargs::ORDiagnosis r;
        r.clientShape = true;
        r.HospNum = txtPno->text();
        r.IDNUM = txtId->text();
        r.TransDate = gServerDate;
        r.USERID = savedBy;
        r.SurgeonID1 = txtSurgeon(0)->text();
        r.SurgeonID2 = txtSurgeon(1)->text();
        r.SurgeonID3 = txtSurgeon(2)->text();
        r.SnurseID1 = txtSNurse(0)->text();
        r.SnurseID2 = txtSNurse(1)->text();
        r.CnurseID1 = txtCNurse(0)->text();
        r.CnurseID2 = txtCNurse(1)->text();
        r.AnestheID = txtAnesthesiologist->text();
        r.Anesthesia = txtAnesthesia->text();
        // The dates and times go through the held moments with the same day-and-time pairs that
        // Form_Load gave them.
        r.OperationDate = m_operationDate.value(began);
        r.OperationTime1 = m_operationTime1.value(began, dtpOperation1->time());
        r.OperationTime2 = m_operationTime2.value(ended, dtpOperation2->time());
        r.ProcedureID = txtOPerformed->text();
        // An untouched category is written back exactly as loaded, and the sponge answer below
        // follows the same rule. Only a changed control, or a window without a loaded record,
        // writes the code worked out above. So a stored value that the controls cannot express
        // survives a save made for another reason.
        const bool sameCategory = m_isLoaded && cboCategory->currentText() == m_loadedCategoryText;
        r.Category = sameCategory ? m_loaded.Category : QVariant(category);
        r.SC = m_isLoaded && optSponge(0)->isChecked() == m_loadedSponge ? m_loaded.SC : QVariant(sponge);
        r.prod = noQuote(txtEntry(0)->toPlainText());
        r.psod = noQuote(txtEntry(1)->toPlainText());
        r.procnd = noQuote(txtEntry(2)->toPlainText());
        r.psoc = noQuote(txtEntry(3)->toPlainText());
        r.meds = noQuote(txtEntry(4)->toPlainText());
        r.drains = noQuote(txtEntry(5)->toPlainText());
        // Kept by the standard record; this window leaves them as they are.
        r.PF = m_loaded.PF;
        r.ot = m_loaded.ot;
        // The type of the patient the window shows, as its header was read.
        r.PatientType = OR_PatientType(txtId->text());
        r.StationID = gStationID.toString();
        r.REFNUM = RefNum;
        r.OperatingNum = RecordNum;
        r.OperationTime3 = m_loaded.OperationTime3;
        r.AnesthesiaTime = m_anesthesiaTime.value(began, dtpOperation5->time());
        r.AROD = m_loaded.AROD;
        r.Remarks = noQuote(txtEntry(6)->toPlainText());
        r.PHICCODE = m_loaded.PHICCODE;
        r.PatientIn = m_patientIn.value(began, dtpOperation7->time());
        r.PatientOut = m_patientOut.value(ended, dtpOperation8->time());
        r.ORNumber = txtORNumber->text();
        r.Opfindings = m_loaded.Opfindings;
        r.Anesth1 = txtAnesth(0)->text();
        r.Anesth2 = txtAnesth(1)->text();
        r.Nurse3 = txtSNurse(2)->text();
        r.CNOthers = txtCOthers->text();
        r.SNOthers = txtSOthers->text();
        r.OtherSurgeons = txtOtherSurgeons->text();
        r.OperationDateEnd = m_operationDateEnd.value(ended);
        r.OperationDescription = noQuote(txtDescription->toPlainText());
        r.AnesOthers = txtAnesOthers->text();
        const QVariantList v = r.toParams();
        RecordSet saved = db().call(QStringLiteral("STATION..sp_Save_ORDiagnosis"), v);
        // The procedure must answer with the record's number. No row, an empty number or "0"
        // counts as a failure, and the throw skips the counts and the commit.
        const QString number = saved.Eof() ? QString() : saved.Fields(QStringLiteral("OperatingNum")).toString();
        if (number.isEmpty() || number == QLatin1String("0"))
            throw DbError(QStringLiteral("The operation record was not saved: the database gave it no number."));
        // The counts are kept whole under the record: the old set goes first.
        db().execute(QStringLiteral("DELETE FROM STATION..TBSPONGECOUNT WHERE IDNUM = ? AND OPERATINGNUM = ?"), {txtId->text(), number});
        // From now on the window works with the number it was given, so the rows below are filed
        // under it and a second save or a print refers to the same record.
        RecordNum = number;
        // The type numbers must match those in Load_OperationCounts, or the rows would come back
        // in the other grid or not at all.
        for (const auto& [grid, type] : {std::pair<FlexGrid*, int>{mshSponge, 1}, std::pair<FlexGrid*, int>{mshOtherCount, 2}}) {
            // Starts at 1 to leave out the heading. Blank rows are stored too, so the grids of 7
            // and 4 rows make 6 + 3 = 9 inserts. Inside this loop r is the row number and hides
            // the record of the same name.
            for (int r = 1; r < grid->Rows(); ++r) {
                QVariantList row;
                for (int c = 0; c < 7; ++c)
                    row << grid->TextMatrix(r, c);
                // The values follow the column list of the INSERT by position: seven cell texts,
                // then RowNo, OPERATINGNUM, IDNUM and TYPE, eleven in all.
                row << QString::number(r) << RecordNum << txtId->text() << QString::number(type);
                db().execute(QStringLiteral("INSERT INTO STATION..TBSPONGECOUNT (Column1, Column2, Column3, Column4, Column5, Column6, "
                                            "Column7, RowNo, OPERATINGNUM, IDNUM, TYPE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                             row);
            }
        }
        // The success message comes only after this line, so it is never shown for a save that
        // failed to commit.
        tx.commit();
    } catch (const std::exception& e) {
        RecordNum = savedNum;
        Show_Error(e);
        return false;
    }
    MsgBox(QStringLiteral("Details of operation saved."), vbInformation, kNotification);
    return true;
}

void frmChart_XQ::cmdOption_Click(int Index)
{
    try {
        switch (Index) {
        case 0:
            // Closes open count editors first, so that an entry still being typed is in the grid
            // before the checks and the save read it.
            if (m_spongeEditor)
                m_spongeEditor->commit();
            if (m_otherEditor)
                m_otherEditor->commit();
            if (!Validate_OperationRecord())
                return;
            OR_SetSearchMode(true);
            // The result is not needed here: the method shows its own messages, and the window
            // stays open either way.
            Save_OperationRecord();
            break;
        case 1:
            if (MsgBox(QStringLiteral("Are you sure to close this window?"), vbYesNo + vbQuestion, QStringLiteral("Confirmation")) == vbYes)
                Unload();
            break;
        case 2:
        case 3:
            // The two reports take different parameters: the first wants the admission number and
            // the record number, the second the record number alone.
            if (Index == 2)
                Open_Report(Report_Path(QStringLiteral("OperationProcedure.RPT")), {txtId->text(), RecordNum});
            else
                Open_Report(Report_Path(QStringLiteral("RecordOperation.RPT")), {RecordNum});
            Show_Report(false, QString(), false, true, false);
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

void frmChart_XQ::cmdReset_Click()
{
    QString signer;
    try {
        if (MsgBox(QStringLiteral("Are you sure want to reset saved information for this operation?"), vbYesNo + vbExclamation) != vbYes)
            return;
        // Asks for a signature until someone signs or the user answers the repeated question with
        // anything but Yes. Nothing has been written by then, so leaving the loop early needs no
        // undoing.
        for (;;) {
            form<frmTransaction_UserValidation>().PostOrCancel = 1;
            signer = form<frmTransaction_UserValidation>().Validate();
            if (!signer.isEmpty())
                break;
            if (MsgBox(QStringLiteral("No records changed.") + vbCrLf + QStringLiteral("Are you sure you want to reset saved information for this operation?"),
                       vbYesNo + vbInformation, kNotification)
                != vbYes)
                return;
        }
        Transaction t;
        // The number is passed as an integer; toLongLong gives 0 for an empty or non-numeric text,
        // so the statement then looks for number 0.
        db().execute(QStringLiteral("DELETE FROM STATION..tbOrMasterFile WHERE OperatingNum = ?"), {RecordNum.toLongLong()});
        // Logged inside the transaction with the signer and the reason given in the validation
        // window, so that the deletion and its log entry are committed together.
        Save_StationLog(txtId->text(), QStringLiteral("RESET OR CHART: ") + form<frmTransaction_UserValidation>().reason(), signer, QStringLiteral("OR"));
        t.commit();
        MsgBox(QStringLiteral("Information successfully reset."), vbInformation, kNotification);
        // The window closes because its boxes still show the record that has just been deleted,
        // and another save would write it again.
        Unload();
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}
