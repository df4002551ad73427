/*
 * Builds the window of an operation record: the patient header, a strip of four tabs and the
 * command buttons below them. buildControls runs the section builders in turn, and each one
 * creates its widgets and stores them in the form's members, mostly arrays whose index also
 * appears in the widget's object name. A derived form adds to the header and the details tab or
 * replaces the notes strip through virtual hooks called from these builders. When everything
 * stands, a last pass over the finished widget tree installs the event filter and the change
 * tracking, so a widget created after that pass gets neither. Nothing here fills in a record;
 * signature buttons, laterality boxes and the AROD frame start hidden.
 */
#include "operationrecord/ORRecordForm.h"

#include "components/clsPatientSearch.h"
#include "components/clsCurrentuser.h"
#include "components/clsRVS.h"
#include "operationrecord/frmPHICRVS.h"
#include "operationrecord/modORCodeSearch.h"
#include "operationrecord/modOperationRecord.h"
#include "platform/db/connection.h"
#include "platform/ui/fit.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/tabrows.h"
#include "shared/clsSettings.h"
#include "shared/frmStaff.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/globals.h"
#include "shared/modAdmissionLookups.h"
#include "shared/modClinicalLookups.h"
#include "shared/modCommon.h"
#include "shared/modHospitalInfo.h"
#include "shared/modReports.h"
#include "shared/modUserRights.h"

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

// The parent owns the box, so the form's members only point at it. The adding of a layout cell is
// left to the caller.
QLineEdit* lineEdit(QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

QPlainTextEdit* noteBox(QWidget* parent, const QString& name)
{
    auto* e = new QPlainTextEdit(parent);
    e->setObjectName(name);
    // Without this, Tab would type a tab character into the note instead of moving on to the next
    // field.
    e->setTabChangesFocus(true);
    return e;
}

QLabel* nameLabel(QWidget* parent, const QString& name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    // The label starts out empty, so a minimum width keeps its column from collapsing until a name
    // is put in.
    l->setMinimumWidth(180);
    l->setFrameShape(QFrame::StyledPanel);
    return l;
}

// A date edit always holds some date and cannot show an empty one, so a missing date in a record
// has to be tracked apart from the picker.
QDateEdit* datePicker(QWidget* parent, const char* name)
{
    auto* d = new QDateEdit(parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    d->setCalendarPopup(true);
    return d;
}

QTimeEdit* timePicker(QWidget* parent, const char* name)
{
    auto* t = new QTimeEdit(parent);
    t->setObjectName(QString::fromLatin1(name));
    // With AP in the format the hours run on the twelve-hour clock: 13:05:00 shows as 01:05:00 PM.
    t->setDisplayFormat(QStringLiteral("hh:mm:ss AP"));
    return t;
}

// The button starts unchecked, so a pair or trio made with this helper can stand with no choice
// made until the user or a load picks one.
QRadioButton* option(QWidget* parent, const QString& name, const QString& caption)
{
    auto* r = new QRadioButton(caption, parent);
    r->setObjectName(name);
    return r;
}

} // namespace

// ---------------------------------------------------------------------------
// Layout

void ORRecordForm::buildControls(QWidget* w)
{
    w->setWindowTitle(m_caption);
    // The outer layout holds the scrolling page first and the button row last; sections go into
    // the page's own layout, so they scroll while the buttons stay put.
    auto* outer = new QVBoxLayout(w);
    // The page scrolls down on a screen lower than the record, never sideways.
    auto* page = new QWidget;
    outer->addWidget(scrolling(page));
    auto* layout = new QVBoxLayout(page);
    buildHeader(page, layout);

    SSTab2 = addControl<QTabWidget>(page, "SSTab2");
    const char* const tabs[] = {"Operation Details", "Others", "Complete/Incomplete", "Anesthesia Record Entry"};
    // The pages must exist before the builders below fetch them by position. That position is also
    // the tab's index for later code, so a new tab belongs at the end.
    for (int i = 0; i < 4; ++i) {
        auto* tab = new QWidget;
        SSTab2->addTab(tab, QString::fromLatin1(tabs[i]));
    }
    // The details tab comes first and the notes strip, inside the Others tab, before the
    // anesthesia tab. The anesthesia tab relies on this order when it leaves out boxes the
    // memorandum has already made.
    buildDetailsTab(SSTab2->widget(0));
    buildOthersTab(SSTab2->widget(1));
    buildCompleteTab(SSTab2->widget(2));
    buildAnesthesiaTab(SSTab2->widget(3));
    layout->addWidget(SSTab2, 1);

    // The command buttons stay below the scrolling page, so that a page
    // that grows (a signature shown, a tab taller than the last) never
    // pushes them out of the window.
    auto* buttons = new QHBoxLayout;
    // The position in this list is the Index handed to cmdOption_Click: 0 save, 1 close, 2 print,
    // 3 anesthesia record. Reordering the captions would make a button run another button's
    // action.
    const char* const captions[] = {"&Save", "&Close", "&Print", "&Anesthesia Record"};
    for (int i = 0; i < 4; ++i) {
        m_cmdOption[std::size_t(i)] = new QPushButton(QString::fromLatin1(captions[i]), w);
        m_cmdOption[std::size_t(i)]->setObjectName(QStringLiteral("cmdOption_%1").arg(i));
        // In a dialog, Enter in a line edit clicks an auto-default button. Here Enter picks a name
        // or code in the staff and code boxes, so no command button may claim it.
        m_cmdOption[std::size_t(i)]->setAutoDefault(false);
        buttons->addWidget(m_cmdOption[std::size_t(i)]);
        // The index is captured by value; a reference to the loop variable would dangle by the
        // time the button is clicked.
        connect(m_cmdOption[std::size_t(i)].data(), &QPushButton::clicked, this, [this, i] { cmdOption_Click(i); });
    }
    cmdReset = addControl<QPushButton>(w, "cmdReset");
    cmdReset->setText(QStringLiteral("&Reset"));
    cmdReset->setAutoDefault(false);
    buttons->addWidget(cmdReset);
    buttons->addStretch(1);
    outer->addLayout(buttons);
    connect(cmdReset.data(), &QPushButton::clicked, this, &ORRecordForm::cmdReset_Click);

    // The window sees every key first; every entry marks the record changed.
    for (QWidget* child : w->findChildren<QWidget*>()) {
        // findChildren goes down through every level and includes widgets Qt makes itself, such as
        // the line edit inside a date picker or an editable combo box. The filter therefore also
        // receives events of those inner widgets, not only of the named members.
        child->installEventFilter(this);
        // m_loading must be true while code fills the window, because setting a text or a date
        // fires the same signals as typing, even in a read-only header box. Filling outside it
        // marks the record changed. One edit may mark it twice, through a picker and its inner
        // line edit, which does no harm. The QDateTimeEdit branch covers the date and the time
        // pickers, since both derive from it.
        if (auto* e = qobject_cast<QLineEdit*>(child))
            connect(e, &QLineEdit::textChanged, this, [this] { if (!m_loading) markChanged(); });
        else if (auto* p = qobject_cast<QPlainTextEdit*>(child))
            connect(p, &QPlainTextEdit::textChanged, this, [this] { if (!m_loading) markChanged(); });
        else if (auto* d = qobject_cast<QDateTimeEdit*>(child))
            connect(d, &QDateTimeEdit::dateTimeChanged, this, [this] { if (!m_loading) markChanged(); });
        else if (auto* r = qobject_cast<QRadioButton*>(child))
            connect(r, &QRadioButton::toggled, this, [this] { if (!m_loading) markChanged(); });
        else if (auto* c = qobject_cast<QComboBox*>(child))
            connect(c, &QComboBox::currentTextChanged, this, [this] { if (!m_loading) markChanged(); });
    }
}

// Lays the header out from a table, so adding a box means adding a line to it and a member to the
// class. The grid is eight columns wide, with captions in the even columns and boxes starting in
// the odd ones.
void ORRecordForm::buildHeader(QWidget* w, QVBoxLayout* layout)
{
    auto* frame = new QGroupBox(QStringLiteral("Patient Info"), w);
    frame->setObjectName(QStringLiteral("fraPatientInfo"));
    auto* grid = new QGridLayout(frame);
    struct Box {
        // Points at the form's own member, so that the loop can store the new box there.
        Ctl<QLineEdit>* box;
        const char* name;
        const char* caption;
        int row, col, span;
    };
    // The last three numbers are the row, the caption's column and the columns the box spans. The
    // patient name has 0, 0, 3: caption in column 0, box over columns 1 to 3. The admission number
    // then starts at column 4 with its box in 5. A wider span has to leave the next caption's
    // column free.
    const Box boxes[] = {
        {&txtPatient, "txtPatient", "Patient Name:", 0, 0, 3},
        {&txtId, "txtId", "Admission #", 0, 4, 1},
        {&txtPno, "txtPno", "Hospital #", 0, 6, 1},
        {&txtSex, "txtSex", "Sex", 1, 0, 1},
        {&txtDob, "txtDob", "Birthdate", 1, 2, 1},
        {&txtAge, "txtAge", "Age", 1, 4, 1},
        {&txtRoom, "txtRoom", "Room #", 1, 6, 1},
        {&txtDateAdmitted, "txtDateAdmitted", "Adm. Date", 2, 0, 1},
        {&txtDateDischarged, "txtDateDischarged", "Dcr. Date", 2, 2, 1},
        {&txtDiagnosis, "txtDiagnosis", "Admitting Diagnosis", 2, 4, 3},
        {&txtDoctor1, "txtDoctor1", "Admitting Dr.:", 3, 0, 1},
        {&txtDoctor2, "txtDoctor2", "Attending Dr. 1:", 3, 2, 1},
        {&txtDoctor3, "txtDoctor3", "Attending Dr. 2:", 3, 4, 1},
    };
    for (const Box& b : boxes) {
        auto* e = lineEdit(frame, QString::fromLatin1(b.name));
        // The header shows the patient and is not a place to correct the data. Code can still set
        // the text, and doing so still fires textChanged.
        e->setReadOnly(true);
        *b.box = e;
        grid->addWidget(new QLabel(QString::fromLatin1(b.caption), frame), b.row, b.col);
        grid->addWidget(e, b.row, b.col + 1, 1, b.span);
    }
    // Wide enough for the longest names and dates the boxes hold.
    for (QLineEdit* doctor : {txtDoctor1.data(), txtDoctor2.data(), txtDoctor3.data()})
        fitToText(doctor, QString::fromLatin1(kLongestDoctorName));
    for (QLineEdit* date : {txtDateAdmitted.data(), txtDateDischarged.data()})
        fitToText(date, QString::fromLatin1(kLongestDateTime));
    // Rows 0 to 3 are taken by now, so a form's additions go in from row 4 on or into free cells
    // such as row 3, column 6.
    buildHeaderExtras(grid);
    layout->addWidget(frame);
}

// Builds the staff frames, the times, the procedure and the remarks, then places the frames in the
// tab's grid. The name labels share one array, m_lblInfo, whose slots are spread over the frames:
// surgeons 0 to 2, scrub nurses 3 and 4, circulating nurses 5 and 6, anesthesiologist 7, AROD 8,
// procedure 9, anesthesia assistants 10 and 12, assistant nurses 11 and 14, the extra nurse 13.
// Slot 15 belongs to the Others tab. No slot is free, and reusing one would drop the pointer to
// the label made earlier.
void ORRecordForm::buildDetailsTab(QWidget* tab)
{
    m_tabDetails = tab;
    auto* grid = new QGridLayout(tab);
    // One row of a staff frame: caption, entry box and, unless label is negative, the label that
    // shows the name. The rows for other staff pass -1, as they take free text and have no single
    // name to show. Column 3 stays free for a signature button.
    auto staffRow = [&](QGroupBox* frame, QGridLayout* g, int row, const QString& caption, QLineEdit* box, int label) {
        g->addWidget(new QLabel(caption, frame), row, 0);
        g->addWidget(box, row, 1);
        if (label >= 0) {
            m_lblInfo[std::size_t(label)] = nameLabel(frame, QStringLiteral("lblInfo_%1").arg(label));
            g->addWidget(m_lblInfo[std::size_t(label)], row, 2);
        }
    };
    // Makes the signature button of slot i. This tab fills slots 0, 1, 3, 6 and 8; the others stay
    // null unless a form's extras fill them, so code that walks the array has to check for null.
    auto signButton = [&](QWidget* parent, int i) {
        auto* b = new QPushButton(QStringLiteral("Signature"), parent);
        b->setObjectName(QStringLiteral("cmdSignature_%1").arg(i));
        b->setAutoDefault(false);
        // A hidden widget takes no room in its layout, so the row closes up until the button is
        // shown.
        b->hide();
        m_cmdSignature[std::size_t(i)] = b;
        connect(b, &QPushButton::clicked, this, [this, i] { cmdSignature_Click(i); });
        // setSignColor is given only the index, so the button is stored in its slot before this
        // call.
        setSignColor(i, false);
        return b;
    };

    Frame1 = addControl<QGroupBox>(tab, "Frame1");
    Frame1->setTitle(QStringLiteral("Surgeons"));
    {
        auto* g = new QGridLayout(Frame1);
        const char* const caps[] = {"Surgeon    :", "1st Asst. :", "2nd Asst. :"};
        // The box number, the grid row and the label slot are all i here: the first assistant is
        // txtSurgeon_1, row 1, lblInfo_1. In the other staff frames these numbers drift apart.
        for (int i = 0; i < 3; ++i) {
            m_txtSurgeon[std::size_t(i)] = lineEdit(Frame1, QStringLiteral("txtSurgeon_%1").arg(i));
            staffRow(Frame1, g, i, QString::fromLatin1(caps[i]), m_txtSurgeon[std::size_t(i)], i);
        }
        // The surgeon and the first assistant get a signature button; the second assistant and the
        // others have none.
        g->addWidget(signButton(Frame1, 0), 0, 3);
        g->addWidget(signButton(Frame1, 1), 1, 3);
        txtOtherSurgeons = lineEdit(Frame1, QStringLiteral("txtOtherSurgeons"));
        staffRow(Frame1, g, 3, QStringLiteral("Others"), txtOtherSurgeons, -1);
    }
    fraAnesthesiologists = addControl<QGroupBox>(tab, "fraAnesthesiologists");
    fraAnesthesiologists->setTitle(QStringLiteral("Anesthesiologists"));
    {
        auto* g = new QGridLayout(fraAnesthesiologists);
        txtAnesthesiologist = lineEdit(fraAnesthesiologists, QStringLiteral("txtAnesthesiologist"));
        staffRow(fraAnesthesiologists, g, 0, QStringLiteral("Anesthesiologist :"), txtAnesthesiologist, 7);
        g->addWidget(signButton(fraAnesthesiologists, 3), 0, 3);
        for (int i = 0; i < 2; ++i) {
            m_txtAnesth[std::size_t(i)] = lineEdit(fraAnesthesiologists, QStringLiteral("txtAnesth_%1").arg(i));
            // The label slots are 10 and 12, not 10 and 11: slot 11 belongs to the first assistant
            // nurse.
            staffRow(fraAnesthesiologists, g, i + 1, QString::fromLatin1(i == 0 ? "1st Asst. :" : "2nd Asst. :"),
                     m_txtAnesth[std::size_t(i)], i == 0 ? 10 : 12);
        }
        txtAnesthesia = lineEdit(fraAnesthesiologists, QStringLiteral("txtAnesthesia"));
        lblAnesthesia = addControl<QLabel>(fraAnesthesiologists, "lblAnesthesia");
        lblAnesthesia->setText(QStringLiteral("Anesthesia Type"));
        g->addWidget(lblAnesthesia, 3, 0);
        g->addWidget(txtAnesthesia, 3, 1, 1, 2);
    }
    fraScrub = addControl<QGroupBox>(tab, "fraScrub");
    fraScrub->setTitle(QStringLiteral("Scrub Nurses"));
    {
        auto* g = new QGridLayout(fraScrub);
        // Two of the three scrub nurse boxes are made here, with labels 3 and 4. The third,
        // txtSNurse_2, sits in the procedure frame with label 13.
        for (int i = 0; i < 2; ++i) {
            m_txtSNurse[std::size_t(i)] = lineEdit(fraScrub, QStringLiteral("txtSNurse_%1").arg(i));
            staffRow(fraScrub, g, i, QStringLiteral("S. Nurse %1:").arg(i + 1), m_txtSNurse[std::size_t(i)], 3 + i);
        }
        g->addWidget(signButton(fraScrub, 8), 0, 3);
        txtSOthers = lineEdit(fraScrub, QStringLiteral("txtSOthers"));
        staffRow(fraScrub, g, 2, QStringLiteral("Others"), txtSOthers, -1);
    }
    fraCirculating = addControl<QGroupBox>(tab, "fraCirculating");
    fraCirculating->setTitle(QStringLiteral("Circulating Nurses"));
    {
        auto* g = new QGridLayout(fraCirculating);
        for (int i = 0; i < 2; ++i) {
            m_txtCNurse[std::size_t(i)] = lineEdit(fraCirculating, QStringLiteral("txtCNurse_%1").arg(i));
            staffRow(fraCirculating, g, i, QStringLiteral("C. Nurse %1:").arg(i + 1), m_txtCNurse[std::size_t(i)], 5 + i);
        }
        g->addWidget(signButton(fraCirculating, 6), 0, 3);
        txtCOthers = lineEdit(fraCirculating, QStringLiteral("txtCOthers"));
        staffRow(fraCirculating, g, 2, QStringLiteral("Others"), txtCOthers, -1);
    }
    fraAssistNurse = addControl<QGroupBox>(tab, "fraAssistNurse");
    fraAssistNurse->setTitle(QStringLiteral("Assistant Nurse"));
    {
        auto* g = new QGridLayout(fraAssistNurse);
        for (int i = 0; i < 2; ++i) {
            m_txtANurse[std::size_t(i)] = lineEdit(fraAssistNurse, QStringLiteral("txtANurse_%1").arg(i));
            // The second label is 14 because 12 is the second anesthesia assistant's and 13 the
            // extra nurse's.
            staffRow(fraAssistNurse, g, i, QStringLiteral("A. Nurse %1:").arg(i + 1), m_txtANurse[std::size_t(i)], i == 0 ? 11 : 14);
        }
        txtAOthers = lineEdit(fraAssistNurse, QStringLiteral("txtAOthers"));
        staffRow(fraAssistNurse, g, 2, QStringLiteral("Others"), txtAOthers, -1);
    }

    Frame6 = addControl<QGroupBox>(tab, "Frame6");
    Frame6->setTitle(QStringLiteral("Date/Time of Operation"));
    {
        auto* g = new QGridLayout(Frame6);
        // The pickers are created before the table below, which copies their pointers; a picker
        // made later would enter the table as null.
        dtpOp = datePicker(Frame6, "dtpOp");
        dtpTimeIn = timePicker(Frame6, "dtpTimeIn");
        dtpOut = datePicker(Frame6, "dtpOut");
        dtpTimeOut = timePicker(Frame6, "dtpTimeOut");
        dtpAnesDate = datePicker(Frame6, "dtpAnesDate");
        dtpAnesTime = timePicker(Frame6, "dtpAnesTime");
        dtpCutDate = datePicker(Frame6, "dtpCutDate");
        dtpCuttingTime = timePicker(Frame6, "dtpCuttingTime");
        dtpCloseDate = datePicker(Frame6, "dtpCloseDate");
        dtpClosingTime = timePicker(Frame6, "dtpClosingTime");
        dtpAnesDoneDate = datePicker(Frame6, "dtpAnesDoneDate");
        dtpAnesDone = timePicker(Frame6, "dtpAnesDone");
        dtpOperation0 = datePicker(Frame6, "dtpOperation_0");
        dtpOperation3 = timePicker(Frame6, "dtpOperation_3");
        // These two pickers have no cell in the grid. To show them, give them one first, or they
        // would lie over the frame's other contents.
        dtpOperation0->hide();
        dtpOperation3->hide();
        // A date and a time that together make one moment, with the slots of their captions in
        // m_lblOperation.
        struct Pair {
            const char* dateCaption;
            QDateEdit* date;
            int dateLabel;
            const char* timeCaption;
            QTimeEdit* time;
            int timeLabel;
        };
        // The labels keep their numbers whatever they say: one client calls
        // the cutting pickers the operation's start (10, 1), the closing
        // ones its end (11, 2), and the anesthesia pickers (9, 3) and the
        // anesthesia-done ones (12, 8) the anesthesia's start and end.
        const Pair pairs[] = {{"Date In:", dtpOp, 4, "Time In:", dtpTimeIn, 5},
                              {"Anesthesia Date:", dtpAnesDate, 9, "Anesthesia Time:", dtpAnesTime, 3},
                              {"Cutting Date:", dtpCutDate, 10, "Cutting Time:", dtpCuttingTime, 1},
                              {"Closing Date:", dtpCloseDate, 11, "Closing Time:", dtpClosingTime, 2},
                              {"Anes. Done Date:", dtpAnesDoneDate, 12, "Anes. Done Time:", dtpAnesDone, 8},
                              {"Date Out :", dtpOut, 6, "Time Out:", dtpTimeOut, 7}};
        int row = 0;
        // The order of the table is the order of the rows on screen, while the slots follow their
        // own numbering. The cutting row is the third, with its date caption in slot 10 and its
        // time caption in slot 1. The six rows fill slots 1 to 12 once each; slot 0 stays null, so
        // lblOperation(0) answers null.
        for (const Pair& p : pairs) {
            auto* dl = new QLabel(QString::fromLatin1(p.dateCaption), Frame6);
            dl->setObjectName(QStringLiteral("lblOperation_%1").arg(p.dateLabel));
            auto* tl = new QLabel(QString::fromLatin1(p.timeCaption), Frame6);
            tl->setObjectName(QStringLiteral("lblOperation_%1").arg(p.timeLabel));
            m_lblOperation[std::size_t(p.dateLabel)] = dl;
            m_lblOperation[std::size_t(p.timeLabel)] = tl;
            g->addWidget(dl, row, 0);
            g->addWidget(p.date, row, 1);
            g->addWidget(tl, row, 2);
            g->addWidget(p.time, row, 3);
            ++row;
        }
        // Disabling the frame disables every picker and caption in it, and none of them can be
        // enabled singly while the frame is off. The memorandum starts with the times open, the
        // standard form with them closed. Code can still set the values either way.
        Frame6->setEnabled(isMemo());
    }

    Frame7 = addControl<QGroupBox>(tab, "Frame7");
    Frame7->setTitle(QStringLiteral("Procedure/Room"));
    {
        auto* g = new QGridLayout(Frame7);
        lblOPerformed = addControl<QLabel>(Frame7, "lblOPerformed");
        lblOPerformed->setText(QStringLiteral("Procedure"));
        txtOPerformed = lineEdit(Frame7, QStringLiteral("txtOPerformed"));
        m_lblInfo[9] = nameLabel(Frame7, QStringLiteral("lblInfo_9"));
        m_lblInfo[9]->setWordWrap(true);
        // Without tracking, a label gets mouse moves only while a button is held down. With it,
        // the event filter sees the pointer pass over the procedure's name.
        m_lblInfo[9]->setMouseTracking(true);
        g->addWidget(lblOPerformed, 0, 0);
        g->addWidget(txtOPerformed, 0, 1);
        g->addWidget(m_lblInfo[9], 0, 2, 1, 3);
        cboORRoom = addControl<QComboBox>(Frame7, "cboORRoom");
        // Typed text need not match an entry of the list, so the current index cannot be taken for
        // the room; the text counts. The same goes for the category.
        cboORRoom->setEditable(true);
        g->addWidget(new QLabel(QStringLiteral("OR Rm#. :"), Frame7), 1, 0);
        g->addWidget(cboORRoom, 1, 1);
        lblCategory = addControl<QLabel>(Frame7, "lblCategory");
        lblCategory->setText(QStringLiteral("Category"));
        cboCategory = addControl<QComboBox>(Frame7, "cboCategory");
        cboCategory->setEditable(true);
        g->addWidget(lblCategory, 1, 2);
        g->addWidget(cboCategory, 1, 3);
        lblSponge = addControl<QLabel>(Frame7, "lblSponge");
        lblSponge->setText(QStringLiteral("Sponge Count :"));
        // The group makes the two answers exclude each other. Both start unchecked, which stands
        // for no answer; once one is checked, an exclusive group does not let both be cleared by
        // unchecking, so a reset has to lift the exclusivity first.
        auto* spongeGroup = new QButtonGroup(Frame7);
        m_optSponge[0] = option(Frame7, QStringLiteral("optSponge_0"), QStringLiteral("Yes"));
        m_optSponge[1] = option(Frame7, QStringLiteral("optSponge_1"), QStringLiteral("No"));
        spongeGroup->addButton(m_optSponge[0]);
        spongeGroup->addButton(m_optSponge[1]);
        g->addWidget(lblSponge, 2, 0);
        g->addWidget(m_optSponge[0], 2, 1);
        g->addWidget(m_optSponge[1], 2, 2);
        // The third slot of the scrub nurse array, shown here under the plain caption Nurse, apart
        // from the two in the scrub frame.
        m_txtSNurse[2] = lineEdit(Frame7, QStringLiteral("txtSNurse_2"));
        m_lblInfo[13] = nameLabel(Frame7, QStringLiteral("lblInfo_13"));
        g->addWidget(new QLabel(QStringLiteral("Nurse"), Frame7), 3, 0);
        g->addWidget(m_txtSNurse[2], 3, 1);
        g->addWidget(m_lblInfo[13], 3, 2, 1, 2);
    }
    Frame5 = addControl<QGroupBox>(tab, "Frame5");
    Frame5->setTitle(QStringLiteral("Antibiotic Prophylaxis Given"));
    {
        auto* g = new QVBoxLayout(Frame5);
        txtProphylaxis = lineEdit(Frame5, QStringLiteral("txtProphylaxis"));
        g->addWidget(txtProphylaxis);
    }
    fraAROD = addControl<QGroupBox>(tab, "fraAROD");
    fraAROD->setTitle(QStringLiteral("AROD"));
    {
        auto* g = new QHBoxLayout(fraAROD);
        txtAROD = lineEdit(fraAROD, QStringLiteral("txtAROD"));
        cmdAROD = addControl<QPushButton>(fraAROD, "cmdAROD");
        cmdAROD->setText(QStringLiteral("..."));
        cmdAROD->setAutoDefault(false);
        m_lblInfo[8] = nameLabel(fraAROD, QStringLiteral("lblInfo_8"));
        g->addWidget(txtAROD);
        g->addWidget(cmdAROD);
        g->addWidget(m_lblInfo[8], 1);
        connect(cmdAROD.data(), &QPushButton::clicked, this, &ORRecordForm::cmdAROD_Click);
        // The frame starts hidden and, being in a stacked column, leaves no gap between the
        // procedure and the remarks.
        fraAROD->hide();
    }
    fraRemarks = addControl<QGroupBox>(tab, "fraRemarks");
    fraRemarks->setTitle(QStringLiteral("Remarks"));
    {
        auto* g = new QVBoxLayout(fraRemarks);
        txtRemarks = noteBox(fraRemarks, QStringLiteral("txtRemarks"));
        txtRemarks->setMaximumHeight(60);
        g->addWidget(txtRemarks);
    }

    // Rows 0 and 1 hold the four staff frames two by two, row 2 the two stacked columns, and
    // whatever a derived form adds begins at row 3.
    grid->addWidget(Frame1, 0, 0);
    grid->addWidget(fraAnesthesiologists, 0, 1);
    grid->addWidget(fraScrub, 1, 0);
    grid->addWidget(fraCirculating, 1, 1);
    // The lower half stacks each column on its own, so a frame a client
    // does not use (the assisting nurses) leaves no hole beside the
    // procedure and the times come up under the nurses.
    auto* left = new QVBoxLayout;
    left->addWidget(fraAssistNurse);
    left->addWidget(Frame6);
    left->addWidget(Frame5);
    left->addStretch(1);
    grid->addLayout(left, 2, 0);
    auto* right = new QVBoxLayout;
    right->addWidget(Frame7);
    right->addWidget(fraAROD);
    right->addWidget(fraRemarks);
    right->addStretch(1);
    grid->addLayout(right, 2, 1);
    // The first free row. It is passed by reference so that a form can count it up as it adds its
    // frames.
    int row = 3;
    buildDetailExtras(grid, row);
    // Closer rows in the frames, so the whole page fits a 768-high screen.
    for (QGroupBox* frame : tab->findChildren<QGroupBox*>()) {
        // This runs after buildDetailExtras so that frames added by the derived form are tightened
        // too. A group box without a layout is passed over.
        if (QLayout* l = frame->layout()) {
            l->setContentsMargins(6, 2, 6, 4);
            l->setSpacing(3);
        }
    }
    grid->setVerticalSpacing(4);
}

// Builds one page for each note. The loop index is at once the tab's position, the slot in
// m_txtEntry and the number in the box's name, so inserting a caption in the middle would shift
// every later note to another slot. A form that replaces this method has to fill the members it
// wants to use itself.
void ORRecordForm::buildNotesTabs(QTabWidget* strip)
{
    const char* const caps[] = {"Pre-Operative Diagnosis", "Post-Operative Diagnosis", "Prep-Operative Condition",
                                "Post-Operative Condition", "Meds./ I. V.", "Drains", "Pathological Findings",
                                "Operation Techniques", "Operative Findings", "Operation Done (Specific Description)",
                                "Specimen In and Out"};
    // The number of the laterality frame on each note's page, or -1 for none: the pre-operative
    // diagnosis has frame 1, the post-operative diagnosis frame 2 and the operation techniques,
    // note 7, frame 0.
    const int lateralityOf[] = {1, 2, -1, -1, -1, -1, -1, 0, -1, -1, -1};
    // The rows go by frame number, so the techniques come first here, although their options come
    // last in m_laterality.
    const char* const latNames[3][3] = {{"cmbOpTechLatLeft", "cmbOpTechLatRight", "cmbOpTechLatBoth"},
                                        {"cmbPreOpLatLeft", "cmbPreOpLatRight", "cmbPreOpLatBoth"},
                                        {"cmbPostOpLatLeft", "cmbPostOpLatRight", "cmbPostOpLatBoth"}};
    for (int i = 0; i < 11; ++i) {
        auto* tab = new QWidget;
        auto* v = new QVBoxLayout(tab);
        m_txtEntry[std::size_t(i)] = noteBox(tab, QStringLiteral("txtEntry_%1").arg(i));
        v->addWidget(m_txtEntry[std::size_t(i)], 1);
        const int frame = lateralityOf[i];
        if (frame >= 0) {
            auto* box = new QGroupBox(QStringLiteral("Laterality"), tab);
            box->setObjectName(QStringLiteral("fraLaterality1_%1").arg(frame));
            auto* h = new QHBoxLayout(box);
            // One group for each frame, so a choice of side for one diagnosis leaves the other one
            // alone.
            auto* group = new QButtonGroup(box);
            // The option groups are numbered by what they qualify: 0 the
            // pre-operative diagnosis, 1 the post-operative, 2 the techniques.
            const int qualified = frame == 1 ? 0 : frame == 2 ? 1
                                                              : 2;
            const char* const sides[] = {"Left", "Right", "Both"};
            for (int s = 0; s < 3; ++s) {
                auto* r = option(box, QString::fromLatin1(latNames[frame][s]), QString::fromLatin1(sides[s]));
                group->addButton(r);
                h->addWidget(r);
                // The slot must agree with laterality(group, side). Right of the post-operative
                // diagnosis: frame 2 gives qualified 1, and 1 * 3 + 1 is slot 4. The techniques,
                // frame 0, take slots 6 to 8.
                m_laterality[std::size_t(qualified * 3 + s)] = r;
            }
            box->hide();
            // The frames are stored by frame number, not by what they qualify: the pre-operative
            // diagnosis is fraLaterality1(1) but laterality(0, side).
            m_fraLaterality[std::size_t(frame)] = box;
            v->addWidget(box);
        }
        // The last note's page also carries the specimen's moments. These four pickers are made
        // nowhere else in this layout, so a form with its own notes strip either makes them or
        // must do without them.
        if (i == 10) {
            auto* g = new QGridLayout;
            dateSpecimenIn = datePicker(tab, "dateSpecimenIn");
            dtpSpecimenIn = timePicker(tab, "dtpSpecimenIn");
            dateSpecimenOut = datePicker(tab, "dateSpecimenOut");
            dtpSpecimenOut = timePicker(tab, "dtpSpecimenOut");
            g->addWidget(new QLabel(QStringLiteral("Specimen In Date"), tab), 0, 0);
            g->addWidget(dateSpecimenIn, 0, 1);
            g->addWidget(new QLabel(QStringLiteral("Specimen In"), tab), 0, 2);
            g->addWidget(dtpSpecimenIn, 0, 3);
            g->addWidget(new QLabel(QStringLiteral("Specimen Out Date"), tab), 1, 0);
            g->addWidget(dateSpecimenOut, 1, 1);
            g->addWidget(new QLabel(QStringLiteral("Specimen Out"), tab), 1, 2);
            g->addWidget(dtpSpecimenOut, 1, 3);
            v->addLayout(g);
        }
        strip->addTab(tab, QString::fromLatin1(caps[i]));
    }
}

void ORRecordForm::buildOthersTab(QWidget* tab)
{
    auto* v = new QVBoxLayout(tab);
    SSTab1 = addControl<QTabWidget>(tab, "SSTab1");
    // Eleven notes in one row would make the window wider than the screen.
    wrapTabs(SSTab1, 6);
    buildNotesTabs(SSTab1);
    // The stretch gives spare height to the notes rather than to the code row below.
    v->addWidget(SSTab1, 1);
    auto* g = new QGridLayout;
    // Captions in row 0 stand over their fields in row 1. The first two fields can be typed in;
    // the points are shown in a label, lblInfo_15.
    const char* const caps[] = {"RVS Code (PHIC)", "RVS Description", "RVS Points"};
    for (int i = 0; i < 3; ++i) {
        m_label1[std::size_t(i)] = new QLabel(QString::fromLatin1(caps[i]), tab);
        m_label1[std::size_t(i)]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        g->addWidget(m_label1[std::size_t(i)], 0, i);
    }
    txtPhicCode = lineEdit(tab, QStringLiteral("txtPhicCode"));
    txtRVSDescription = lineEdit(tab, QStringLiteral("txtRVSDescription"));
    m_lblInfo[15] = nameLabel(tab, QStringLiteral("lblInfo_15"));
    g->addWidget(txtPhicCode, 1, 0);
    g->addWidget(txtRVSDescription, 1, 1);
    g->addWidget(m_lblInfo[15], 1, 2);
    g->setColumnStretch(1, 1);
    v->addLayout(g);
    lblWarningORTech = addControl<QLabel>(tab, "lblWarningORTech");
    lblWarningORTech->setStyleSheet(QStringLiteral("color: red;"));
    lblWarningORTech->setWordWrap(true);
    v->addWidget(lblWarningORTech);
    // A form's own notes strip may fill fewer than eleven slots, hence the null check. This link
    // does not look at m_loading, so txtEntry_Change is also called when a load fills the notes,
    // unlike the change marks set in buildControls.
    for (int i = 0; i < 11; ++i)
        if (m_txtEntry[std::size_t(i)])
            connect(m_txtEntry[std::size_t(i)].data(), &QPlainTextEdit::textChanged, this, &ORRecordForm::txtEntry_Change);
}

void ORRecordForm::buildCompleteTab(QWidget* tab)
{
    auto* frame = new QGroupBox(tab);
    frame->setObjectName(QStringLiteral("Frame10"));
    auto* h = new QHBoxLayout(frame);
    struct Pair {
        const char* caption;
        const char* name;
        // Points at the member array that receives the two buttons.
        std::array<QPointer<QRadioButton>, 2>* options;
    };
    const Pair pairs[] = {{"Instruments", "optInstruments", &m_optInstruments},
                          {"Sutures/Blade", "optSutures", &m_optSutures},
                          {"Sponge Count", "optSpongeCount", &m_optSpongeCount}};
    for (const Pair& p : pairs) {
        // No button group is needed: radio buttons with the same parent exclude each other, and
        // each pair has a box of its own. Putting two pairs into one box would let an answer about
        // the sutures clear the one about the instruments.
        auto* box = new QGroupBox(QString::fromLatin1(p.caption), frame);
        auto* v = new QVBoxLayout(box);
        // Option 0 is complete and option 1 incomplete in all three pairs, and both start
        // unchecked.
        for (int i = 0; i < 2; ++i) {
            (*p.options)[std::size_t(i)] = option(box, QStringLiteral("%1_%2").arg(QString::fromLatin1(p.name)).arg(i),
                                                  QString::fromLatin1(i == 0 ? "Complete" : "Incomplete"));
            v->addWidget((*p.options)[std::size_t(i)]);
        }
        h->addWidget(box);
    }
    auto* v = new QVBoxLayout(tab);
    v->addWidget(frame);
    v->addStretch(1);
}

void ORRecordForm::buildAnesthesiaTab(QWidget* tab)
{
    auto* v = new QVBoxLayout(tab);
    SSTab3 = addControl<QTabWidget>(tab, "SSTab3");
    v->addWidget(SSTab3);
    auto* info = new QWidget;
    auto* g = new QGridLayout(info);
    struct Box {
        Ctl<QLineEdit>* box;
        const char* name;
        const char* caption;
    };
    const Box boxes[] = {{&txtProposed, "txtProposed", "Operation Proposed:"},
                         {&txtFoodIntake, "txtFoodIntake", "Food Intake:"},
                         {&txtFluids, "txtFluids", "Total Fluids:"},
                         {&txtBloodLoss, "txtBloodLoss", "Est. Blood Loss:"},
                         {&txtBloodProd, "txtBloodProd", "Blood/Products:"},
                         {&txtORNo, "txtORNo", "OR #:"}};
    // Rows are counted as boxes are made, so skipped ones leave no gap: the times start at row 6
    // on the standard form and at row 3 on the memorandum.
    int row = 0;
    for (const Box& b : boxes) {
        // The notes strip is built before this tab, so making these boxes here as well would
        // overwrite the members that already point to the strip's own.
        if (isMemo() && (b.box == &txtFluids || b.box == &txtBloodLoss || b.box == &txtBloodProd))
            continue; // the memorandum keeps these on its notes strip
        *b.box = lineEdit(info, QString::fromLatin1(b.name));
        g->addWidget(new QLabel(QString::fromLatin1(b.caption), info), row, 0);
        g->addWidget(*b.box, row, 1);
        ++row;
    }
    dtpTimeStart = timePicker(info, "dtpTimeStart");
    dtpTimeEnd = timePicker(info, "dtpTimeEnd");
    g->addWidget(new QLabel(QStringLiteral("Time Started:"), info), row, 0);
    g->addWidget(dtpTimeStart, row++, 1);
    g->addWidget(new QLabel(QStringLiteral("Time Ended:"), info), row, 0);
    g->addWidget(dtpTimeEnd, row++, 1);
    auto* pre = new QGroupBox(QStringLiteral("Pre Operative"), info);
    auto* pg = new QGridLayout(pre);
    const char* const preCaps[] = {"Blood Pressure:", "Temperature:", "Pulse Rate:", "Respiratory Rate:"};
    for (int i = 0; i < 4; ++i) {
        m_txtPreop[std::size_t(i)] = lineEdit(pre, QStringLiteral("txtPreop_%1").arg(i));
        pg->addWidget(new QLabel(QString::fromLatin1(preCaps[i]), pre), i, 0);
        pg->addWidget(m_txtPreop[std::size_t(i)], i, 1);
    }
    auto* post = new QGroupBox(QStringLiteral("Post Operative"), info);
    auto* qg = new QGridLayout(post);
    // The order differs from the pre-operative readings, so the same reading is not simply four
    // slots further on. Blood pressure is slot 0 before and 7 after, pulse rate 2 and 5,
    // respiratory rate 3 and 4; temperature, slot 1, is taken only before, and oxygen saturation,
    // slot 6, only after.
    const char* const postCaps[] = {"Respiratory Rate:", "Pulse Rate:", "O2 Saturation:", "Blood Pressure:"};
    for (int i = 0; i < 4; ++i) {
        m_txtPreop[std::size_t(i + 4)] = lineEdit(post, QStringLiteral("txtPreop_%1").arg(i + 4));
        qg->addWidget(new QLabel(QString::fromLatin1(postCaps[i]), post), i, 0);
        qg->addWidget(m_txtPreop[std::size_t(i + 4)], i, 1);
    }
    txtStatus = lineEdit(post, QStringLiteral("txtStatus"));
    qg->addWidget(new QLabel(QStringLiteral("Status:"), post), 4, 0);
    qg->addWidget(txtStatus, 4, 1);
    auto* to = new QHBoxLayout;
    to->addWidget(new QLabel(QStringLiteral("TO:"), post));
    // Holds the three destinations together; their slots in m_optTO follow the captions: 0 RR, 1
    // WARD, 2 ICU.
    auto* toGroup = new QButtonGroup(post);
    const char* const toCaps[] = {"RR", "WARD", "ICU"};
    for (int i = 0; i < 3; ++i) {
        m_optTO[std::size_t(i)] = option(post, QStringLiteral("optTO_%1").arg(i), QString::fromLatin1(toCaps[i]));
        toGroup->addButton(m_optTO[std::size_t(i)]);
        to->addWidget(m_optTO[std::size_t(i)]);
    }
    qg->addLayout(to, 5, 0, 1, 2);
    g->addWidget(pre, 0, 2, 5, 1);
    g->addWidget(post, 0, 3, 7, 1);
    SSTab3->addTab(info, QStringLiteral("Other Info"));
    struct Note {
        Ctl<QPlainTextEdit>* box;
        const char* name;
        const char* caption;
    };
    const Note notes[] = {{&txtSystemReview, "txtSystemReview", "System Review,PERT, PE"},
                          {&txtPremedication, "txtPremedication", "Premedication - Dose, Route, Time & Effects"},
                          {&txtInductions, "txtInductions", "Inductions"},
                          {&txtMaintenance, "txtMaintenance", "Maintenance"}};
    for (const Note& n : notes) {
        auto* page = new QWidget;
        auto* pv = new QVBoxLayout(page);
        *n.box = noteBox(page, QString::fromLatin1(n.name));
        pv->addWidget(*n.box);
        SSTab3->addTab(page, QString::fromLatin1(n.caption));
    }
    // The start time is copied to the anesthesia time on the details tab, one way only: a change
    // made there does not come back. The copy also runs during a load, so a value put into
    // dtpAnesTime before dtpTimeStart changes is overwritten. It reaches the picker even while
    // Frame6 is disabled.
    connect(dtpTimeStart.data(), &QTimeEdit::timeChanged, this, [this](const QTime& t) { dtpAnesTime->setTime(t); });
    // Only the time is carried over, never the date. For an anesthesia from 23:30 to 00:45 the
    // done date stays as it was and has to be moved to the next day by itself.
    connect(dtpTimeEnd.data(), &QTimeEdit::timeChanged, this, [this](const QTime& t) { dtpAnesDone->setTime(t); });
}
