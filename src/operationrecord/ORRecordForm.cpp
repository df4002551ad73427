#include "operationrecord/ORRecordForm.h"

#include "operationrecord/modRVS.h"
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

const QString kNotification = QStringLiteral("Notification");
const QString kTechWarning = QStringLiteral("WARNING: Daily course in the ward limit of 2000 characters in OPERATION TECHNIQUES has "
                                            "been reached. This will not be saved into courses.");

// One signatory: the button, who may sign, the columns and the messages.
struct Signatory {
    int button;
    bool doctor;
    const char* idColumn;
    const char* dateColumn;
    const char* refusal;
    const char* changeQuestion;
    const char* audit;
    const char* printRequired; // "" when printing does not need it
};

const Signatory kSignatories[] = {
    {0, true, "SurgeonSignID", "SurgeonDateSign", "Sorry, you are not a valid signatory for surgeon.",
     "Do you want to change the Surgeon?", "Edit Surgeon Signatory", "Surgeon Signature is Required"},
    {1, true, "ASurgeonSignID", "ASurgeonDateSign", "Sorry, you are not a valid signatory for Surgical Assistant.",
     "Do you want to change the Surgical Assistant?", "Edit Surgeon Signatory", ""},
    {3, true, "AnestSignID", "AnesDateSign", "Sorry, you are not a valid signatory for Anesthesiologist.",
     "Do you want to change the Anesthesiologist?", "Edit Anesthesiologist Signatory", "Anesthesiologist Signature is Required"},
    {6, false, "CNurseSignID", "CNurseDateSign", "Sorry, you are not a valid signatory for Circulating nurse.",
     "Do you want to edit Circulating Nurse?", "Edit Circulating Nurse Signatory", "Circulating Nurse Signature is Required"},
    {8, false, "SNurseSignID", "SNurseDateSign", "Sorry, you are not a valid signatory for Scrub Nurse.",
     "Do you want to edit Scrub Nurse?", "Edit Scrub Nurse Signatory", "Scrub Nurse Signature is Required"},
};

const Signatory* signatory(int button)
{
    for (const Signatory& s : kSignatories)
        if (s.button == button)
            return &s;
    return nullptr;
}

QString fieldText(const RecordSet& rs, const char* name)
{
    return rs.Fields(QString::fromLatin1(name)).toString();
}

QDateTime fieldDate(const RecordSet& rs, const char* name)
{
    return rs.Fields(QString::fromLatin1(name)).toDateTime();
}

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
    e->setTabChangesFocus(true);
    return e;
}

QLabel* nameLabel(QWidget* parent, const QString& name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setMinimumWidth(180);
    l->setFrameShape(QFrame::StyledPanel);
    return l;
}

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
    t->setDisplayFormat(QStringLiteral("hh:mm:ss AP"));
    return t;
}

QRadioButton* option(QWidget* parent, const QString& name, const QString& caption)
{
    auto* r = new QRadioButton(caption, parent);
    r->setObjectName(name);
    return r;
}

} // namespace

void ORRecordForm::colorCaption(QWidget* w, bool required)
{
    if (!w)
        return;
    // Only the widget's own caption changes: a frame's title, not the
    // captions of the boxes inside it.
    const QString colour = required ? QStringLiteral("rgb(255,0,0)") : QStringLiteral("black");
    w->setStyleSheet(qobject_cast<QGroupBox*>(w) ? QStringLiteral("QGroupBox::title { color: %1; }").arg(colour)
                                                 : QStringLiteral("QLabel { color: %1; }").arg(colour));
    w->setProperty("captionRequired", required);
}

bool ORRecordForm::CaptionRequired(const QWidget* w)
{
    return w && w->property("captionRequired").toBool();
}

ORRecordForm::ORRecordForm(QString caption) : m_caption(std::move(caption)) { }

QWidget* ORRecordForm::createWindow()
{
    return new QDialog;
}

QString ORRecordForm::loggedInUser()
{
    return gCurrentUser ? gCurrentUser->EmployeeCode() : QString();
}

QString ORRecordForm::noApostrophes(QString text)
{
    return text.replace(QLatin1Char('\''), QLatin1Char('`'));
}

void ORRecordForm::setTabVisible(QTabWidget* strip, int index, bool visible)
{
    if (strip && index < strip->count())
        strip->setTabVisible(index, visible);
}

bool ORRecordForm::tabVisible(QTabWidget* strip, int index) const
{
    return strip && index < strip->count() && strip->isTabVisible(index);
}

QDateTime ORRecordForm::stamp(QDateEdit* date, QTimeEdit* time)
{
    const QTime t = time->time();
    return QDateTime(date->date(), QTime(t.hour(), t.minute(), t.second()));
}

QDateTime ORRecordForm::dateOnly(QDateEdit* date)
{
    return QDateTime(date->date(), QTime(0, 0));
}

bool ORRecordForm::isSigned(int Index) const
{
    QPushButton* b = cmdSignature(Index);
    return b && b->property("signColor").toUInt() == kSignedColor;
}

void ORRecordForm::setSignColor(int Index, bool signedNow)
{
    QPushButton* b = cmdSignature(Index);
    if (!b)
        return;
    const quint32 bgr = signedNow ? kSignedColor : kUnsignedColor;
    b->setProperty("signColor", bgr);
    const QColor c = fromOleColor(bgr);
    b->setStyleSheet(QStringLiteral("background-color: %1;").arg(c.name()));
}

// ---------------------------------------------------------------------------
// Layout

void ORRecordForm::buildControls(QWidget* w)
{
    w->setWindowTitle(m_caption);
    auto* outer = new QVBoxLayout(w);
    // The page scrolls down on a screen lower than the record, never sideways.
    auto* page = new QWidget;
    outer->addWidget(scrolling(page));
    auto* layout = new QVBoxLayout(page);
    buildHeader(page, layout);

    SSTab2 = addControl<QTabWidget>(page, "SSTab2");
    const char* const tabs[] = {"Operation Details", "Others", "Complete/Incomplete", "Anesthesia Record Entry"};
    for (int i = 0; i < 4; ++i) {
        auto* tab = new QWidget;
        SSTab2->addTab(tab, QString::fromLatin1(tabs[i]));
    }
    buildDetailsTab(SSTab2->widget(0));
    buildOthersTab(SSTab2->widget(1));
    buildCompleteTab(SSTab2->widget(2));
    buildAnesthesiaTab(SSTab2->widget(3));
    layout->addWidget(SSTab2, 1);

    // The command buttons stay below the scrolling page, so that a page
    // that grows (a signature shown, a tab taller than the last) never
    // pushes them out of the window.
    auto* buttons = new QHBoxLayout;
    const char* const captions[] = {"&Save", "&Close", "&Print", "&Anesthesia Record"};
    for (int i = 0; i < 4; ++i) {
        m_cmdOption[std::size_t(i)] = new QPushButton(QString::fromLatin1(captions[i]), w);
        m_cmdOption[std::size_t(i)]->setObjectName(QStringLiteral("cmdOption_%1").arg(i));
        m_cmdOption[std::size_t(i)]->setAutoDefault(false);
        buttons->addWidget(m_cmdOption[std::size_t(i)]);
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
        child->installEventFilter(this);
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

void ORRecordForm::buildHeader(QWidget* w, QVBoxLayout* layout)
{
    auto* frame = new QGroupBox(QStringLiteral("Patient Info"), w);
    frame->setObjectName(QStringLiteral("fraPatientInfo"));
    auto* grid = new QGridLayout(frame);
    struct Box {
        Ctl<QLineEdit>* box;
        const char* name;
        const char* caption;
        int row, col, span;
    };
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
    buildHeaderExtras(grid);
    layout->addWidget(frame);
}

void ORRecordForm::buildDetailsTab(QWidget* tab)
{
    m_tabDetails = tab;
    auto* grid = new QGridLayout(tab);
    auto staffRow = [&](QGroupBox* frame, QGridLayout* g, int row, const QString& caption, QLineEdit* box, int label) {
        g->addWidget(new QLabel(caption, frame), row, 0);
        g->addWidget(box, row, 1);
        if (label >= 0) {
            m_lblInfo[std::size_t(label)] = nameLabel(frame, QStringLiteral("lblInfo_%1").arg(label));
            g->addWidget(m_lblInfo[std::size_t(label)], row, 2);
        }
    };
    auto signButton = [&](QWidget* parent, int i) {
        auto* b = new QPushButton(QStringLiteral("Signature"), parent);
        b->setObjectName(QStringLiteral("cmdSignature_%1").arg(i));
        b->setAutoDefault(false);
        b->hide();
        m_cmdSignature[std::size_t(i)] = b;
        connect(b, &QPushButton::clicked, this, [this, i] { cmdSignature_Click(i); });
        setSignColor(i, false);
        return b;
    };

    Frame1 = addControl<QGroupBox>(tab, "Frame1");
    Frame1->setTitle(QStringLiteral("Surgeons"));
    {
        auto* g = new QGridLayout(Frame1);
        const char* const caps[] = {"Surgeon    :", "1st Asst. :", "2nd Asst. :"};
        for (int i = 0; i < 3; ++i) {
            m_txtSurgeon[std::size_t(i)] = lineEdit(Frame1, QStringLiteral("txtSurgeon_%1").arg(i));
            staffRow(Frame1, g, i, QString::fromLatin1(caps[i]), m_txtSurgeon[std::size_t(i)], i);
        }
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
            staffRow(fraAssistNurse, g, i, QStringLiteral("A. Nurse %1:").arg(i + 1), m_txtANurse[std::size_t(i)], i == 0 ? 11 : 14);
        }
        txtAOthers = lineEdit(fraAssistNurse, QStringLiteral("txtAOthers"));
        staffRow(fraAssistNurse, g, 2, QStringLiteral("Others"), txtAOthers, -1);
    }

    Frame6 = addControl<QGroupBox>(tab, "Frame6");
    Frame6->setTitle(QStringLiteral("Date/Time of Operation"));
    {
        auto* g = new QGridLayout(Frame6);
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
        dtpOperation0->hide();
        dtpOperation3->hide();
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
        m_lblInfo[9]->setMouseTracking(true);
        g->addWidget(lblOPerformed, 0, 0);
        g->addWidget(txtOPerformed, 0, 1);
        g->addWidget(m_lblInfo[9], 0, 2, 1, 3);
        cboORRoom = addControl<QComboBox>(Frame7, "cboORRoom");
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
        auto* spongeGroup = new QButtonGroup(Frame7);
        m_optSponge[0] = option(Frame7, QStringLiteral("optSponge_0"), QStringLiteral("Yes"));
        m_optSponge[1] = option(Frame7, QStringLiteral("optSponge_1"), QStringLiteral("No"));
        spongeGroup->addButton(m_optSponge[0]);
        spongeGroup->addButton(m_optSponge[1]);
        g->addWidget(lblSponge, 2, 0);
        g->addWidget(m_optSponge[0], 2, 1);
        g->addWidget(m_optSponge[1], 2, 2);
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
    int row = 3;
    buildDetailExtras(grid, row);
    // Closer rows in the frames, so the whole page fits a 768-high screen.
    for (QGroupBox* frame : tab->findChildren<QGroupBox*>()) {
        if (QLayout* l = frame->layout()) {
            l->setContentsMargins(6, 2, 6, 4);
            l->setSpacing(3);
        }
    }
    grid->setVerticalSpacing(4);
}

void ORRecordForm::buildNotesTabs(QTabWidget* strip)
{
    const char* const caps[] = {"Pre-Operative Diagnosis", "Post-Operative Diagnosis", "Prep-Operative Condition",
                                "Post-Operative Condition", "Meds./ I. V.", "Drains", "Pathological Findings",
                                "Operation Techniques", "Operative Findings", "Operation Done (Specific Description)",
                                "Specimen In and Out"};
    const int lateralityOf[] = {1, 2, -1, -1, -1, -1, -1, 0, -1, -1, -1};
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
                m_laterality[std::size_t(qualified * 3 + s)] = r;
            }
            box->hide();
            m_fraLaterality[std::size_t(frame)] = box;
            v->addWidget(box);
        }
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
    v->addWidget(SSTab1, 1);
    auto* g = new QGridLayout;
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
        std::array<QPointer<QRadioButton>, 2>* options;
    };
    const Pair pairs[] = {{"Instruments", "optInstruments", &m_optInstruments},
                          {"Sutures/Blade", "optSutures", &m_optSutures},
                          {"Sponge Count", "optSpongeCount", &m_optSpongeCount}};
    for (const Pair& p : pairs) {
        auto* box = new QGroupBox(QString::fromLatin1(p.caption), frame);
        auto* v = new QVBoxLayout(box);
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
    int row = 0;
    for (const Box& b : boxes) {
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
    connect(dtpTimeStart.data(), &QTimeEdit::timeChanged, this, [this](const QTime& t) { dtpAnesTime->setTime(t); });
    connect(dtpTimeEnd.data(), &QTimeEdit::timeChanged, this, [this](const QTime& t) { dtpAnesDone->setTime(t); });
}

// ---------------------------------------------------------------------------
// Opening

void ORRecordForm::Form_Load()
{
    m_withdrawn.clear();
    m_loading = true;
    try {
        opening();
    } catch (const std::exception& e) {
        m_loading = false;
        Show_Error(e);
        Unload();
        return;
    }
    m_loading = false;
    m_dirty = false;
    connect(dtpAnesDone.data(), &QTimeEdit::timeChanged, this, [this](const QTime& t) { dtpTimeEnd->setTime(t); });
}

void ORRecordForm::opening()
{
    // The entries the save requires have red captions, the others black.
    for (QWidget* w : std::initializer_list<QWidget*>{Frame1, fraAnesthesiologists, fraScrub, fraCirculating, lblAnesthesia,
                                                      lblOPerformed, Frame6, Label1(0), Label1(1), Label1(2)})
        colorCaption(w, true);
    colorCaption(lblCategory, false);
    colorCaption(Frame5, false);
    Load_HospitalInfo();
    // Category list.
    cboCategory->clear();
    cboCategory->addItems({QStringLiteral("Major"), QStringLiteral("Medium"), QStringLiteral("Minor"), QStringLiteral("NSVD"),
                           QStringLiteral("Open Heart")});
    cboCategory->setCurrentIndex(-1);
    if (gORCategoryAuto) {
        cboCategory->setEnabled(false);
    } else {
        cboCategory->setEnabled(true);
        if (!gSettings->HideOpenHeartCategory())
            cboCategory->removeItem(4);
        if (gSettings->HideMediumCategory())
            cboCategory->removeItem(1);
        cboCategory->setCurrentIndex(-1);
    }
    cmdOption(2)->setVisible(gIsORTechPrint);
    const QString client = gHospitalCode;
    if (client == QLatin1String("ZEP")) {
        if (!isMemo()) {
            setTabVisible(SSTab1, 6, false);
            setTabVisible(SSTab1, 2, false);
            setTabVisible(SSTab1, 3, false);
        }
        optSponge(0)->setText(QStringLiteral("Complete"));
        optSponge(1)->setText(QStringLiteral("Incomplete"));
        fraAROD->hide();
    }
    setTabVisible(SSTab1, 9, gSettings->ShowOperationDone());
    if (client != QLatin1String("TAVO")) {
        setTabVisible(SSTab2, 3, false);
        cmdOption(3)->hide();
    } else {
        setTabVisible(SSTab1, 2, false);
        setTabVisible(SSTab1, 3, false);
        setTabVisible(SSTab2, 3, true);
        cmdOption(3)->show();
        // Nurses, anesthesiologists and the anesthesia type are optional there.
        for (QWidget* w : std::initializer_list<QWidget*>{fraCirculating, fraAnesthesiologists, fraScrub, lblAnesthesia})
            colorCaption(w, false);
    }
    if (gSettings->ShowCompleteInc()) {
        lblSponge->hide();
        optSponge(0)->hide();
        optSponge(1)->hide();
        setTabVisible(SSTab2, 2, true);
        setTabVisible(SSTab2, 3, true);
        cmdOption(3)->show();
    } else {
        setTabVisible(SSTab2, 2, false);
    }
    setTabVisible(SSTab1, 10, gSettings->ShowSpecimen());
    txtOPerformed->setReadOnly(!gSettings->ClinicalOperationWithNoPostCharge());
    openingLayout();

    Get_ServerDate();
    Set_InitialValues();
    SSTab2->setCurrentIndex(0);
    lblInfo(9)->setText(openingProcedureName());
    txtOPerformed->setText(openingProcedureID());

    Load_Record();

    if (gSettings->DontRequirePHICCOde())
        for (int i = 0; i < 3; ++i)
            colorCaption(Label1(i), false);
    const bool saved = gOperatingNum != QLatin1String("0");
    for (int i : {0, 3, 6, 8, 1})
        cmdSignature(i)->setVisible(saved && gSettings->ShowSignature());
    if (!saved)
        cmdReset->hide();
    const bool anesDone = gSettings->ShowAnesthesiaDone();
    lblOperation(8)->setVisible(anesDone);
    dtpAnesDone->setVisible(anesDone);
    dtpAnesDoneDate->setVisible(anesDone);
    lblOperation(12)->setVisible(anesDone);
    if (gSettings->RequireChartCategory())
        colorCaption(lblCategory, true);
    if (gSettings->RequireAntibioticGiven())
        colorCaption(Frame5, true);
    if (gSettings->DontAllowDischargedClinicalOperation())
        cmdOption(0)->setEnabled(!Check_Discharged(gIdNum));
    if (!gSettings->ClientRUVtext().isEmpty() && gSettings->ClientRUVtext() == client) {
        Label1(0)->setText(QStringLiteral("RUV Code (PHIC)"));
        Label1(1)->setText(QStringLiteral("RUV Description"));
        Label1(2)->setText(QStringLiteral("RUV Points"));
    }
    if (!gSettings->EnableORPrcAsstNurse())
        fraAssistNurse->hide();
    if (!isMemo()) {
        if (gSettings->EnableLateralCheckBox())
            for (int i = 0; i < 3; ++i)
                fraLaterality1(i)->show();
        if (client == QLatin1String("DRESK")) {
            for (int t : {2, 4, 5, 6, 10})
                setTabVisible(SSTab1, t, false);
            SSTab1->setTabText(1, QStringLiteral("Operative Diagnosis"));
            SSTab1->setTabText(3, QStringLiteral("Description of Technique"));
            SSTab1->setTabText(7, QStringLiteral("Operation Performed"));
            SSTab1->setTabText(8, QStringLiteral("Findings"));
            SSTab1->setTabText(9, QStringLiteral("Immediate Post of Condition"));
        }
        Frame6->setEnabled(!gSettings->ORDisableDateTimeOperation());
    }
    lblWarningORTech->setVisible(gSettings->ShowORTechWarning());
    openingDone();
}

void ORRecordForm::Set_InitialValues()
{
    Load_ORPatientHeader();
    const QDate admitted = OR_AdmissionDate(txtDateAdmitted);
    if (!admitted.isValid())
        throw DbError(QStringLiteral("Type mismatch"), 13);
    dtpOperation0->setMinimumDate(admitted);
    const QDate today = gServerDate.date();
    const QTime now = gServerDate.time();
    dtpOperation0->setDate(today);
    for (QTimeEdit* t : {dtpCuttingTime.data(), dtpClosingTime.data(), dtpOperation3.data(), dtpAnesTime.data(),
                         dtpTimeIn.data(), dtpTimeOut.data(), dtpSpecimenIn.data(), dtpSpecimenOut.data()})
        t->setTime(now);
    for (QDateEdit* d : {dtpOp.data(), dtpOut.data(), dtpAnesDate.data(), dtpCutDate.data(), dtpCloseDate.data(),
                         dateSpecimenIn.data(), dateSpecimenOut.data()})
        d->setDate(today);
    if (tabVisible(SSTab2, 3)) {
        dtpTimeStart->setTime(now);
        dtpTimeEnd->setTime(now);
    }
    if (gSettings->ShowAnesthesiaDone()) {
        dtpAnesDone->setTime(now);
        dtpAnesDoneDate->setDate(today);
    }
    for (int i = 0; i < 3; ++i)
        txtSurgeon(i)->clear();
    for (int i = 0; i < 2; ++i) {
        txtSNurse(i)->clear();
        txtCNurse(i)->clear();
    }
    txtAnesthesiologist->clear();
    txtAnesthesia->clear();
    txtAROD->clear();
    txtRemarks->clear();
    for (int i = 0; i <= 7; ++i)
        txtEntry(i)->clear();
    for (int i = 0; i <= 7; ++i)
        lblInfo(i)->clear();
    txtOPerformed->clear();
    lblInfo(9)->clear();
    optSponge(0)->setChecked(true);
    initialExtras();
    Load_ORRoomList();
}

void ORRecordForm::Load_ORPatientHeader()
{
    ::Load_ORPatientHeader({txtId, txtPno, txtPatient, txtSex, txtDob, txtAge, txtRoom, txtDateAdmitted, txtDateDischarged, txtDiagnosis,
                            txtDoctor1, txtDoctor2, txtDoctor3, nullptr});
}

void ORRecordForm::Load_ORRoomList()
{
    try {
        RecordSet rs = db().open(QStringLiteral("SELECT RoomName FROM SCHEDULE..tbORRoom WHERE COALESCE(Status, 'Y') = 'Y' "
                                                "ORDER BY SortOrder, RoomID"));
        cboORRoom->clear();
        for (; !rs.Eof(); rs.MoveNext())
            cboORRoom->addItem(rs.Fields(QStringLiteral("RoomName")).toString());
        cboORRoom->setCurrentIndex(-1);
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

void ORRecordForm::Load_Record()
{
    RecordSet rs = db().call(QStringLiteral("STATION..sp_Get_ORDiagnosis"), {gHospNum, gIdNum, gOperatingNum});
    if (rs.Eof())
        return;
    auto setTime = [&](QTimeEdit* t, const char* column) {
        const QDateTime v = fieldDate(rs, column);
        if (v.isValid())
            t->setTime(v.time());
    };
    auto setDate = [&](QDateEdit* d, const char* column) {
        const QDateTime v = fieldDate(rs, column);
        if (v.isValid())
            d->setDate(v.date());
    };
    // A moment kept as a date column and a time column. Records saved
    // before the date columns existed hold the whole moment in the time
    // column: its date then stands for the missing one, so that the record
    // shows (and a save writes back) the day the operation happened.
    auto setMoment = [&](QDateEdit* d, const char* dateColumn, const char* timeColumn) {
        const QDateTime day = fieldDate(rs, dateColumn);
        const QDateTime moment = fieldDate(rs, timeColumn);
        if (day.isValid())
            d->setDate(day.date());
        else if (moment.isValid())
            d->setDate(moment.date());
    };
    const char* const surgeons[] = {"SurgeonID1", "SurgeonID2", "SurgeonID3"};
    for (int i = 0; i < 3; ++i)
        txtSurgeon(i)->setText(fieldText(rs, surgeons[i]));
    txtSNurse(0)->setText(fieldText(rs, "SnurseID1"));
    txtSNurse(1)->setText(fieldText(rs, "SnurseID2"));
    txtCNurse(0)->setText(fieldText(rs, "CnurseID1"));
    txtCNurse(1)->setText(fieldText(rs, "CnurseID2"));
    txtAnesthesiologist->setText(fieldText(rs, "AnestheID"));
    txtAnesthesia->setText(fieldText(rs, "Anesthesia"));
    setTime(dtpCuttingTime, "OperationTime1");
    setTime(dtpClosingTime, "OperationTime2");
    setTime(dtpAnesTime, "AnesthesiaTime");
    if (tabVisible(SSTab2, 3))
        setTime(dtpTimeStart, "AnesthesiaTime");
    setMoment(dtpOp, "OperationDate", "PatientIn");
    setTime(dtpTimeIn, "PatientIn");
    setTime(dtpTimeOut, "PatientOut");
    // Not shown, but saved again with the record.
    setTime(dtpOperation3, "OperationTime3");
    setMoment(dtpOut, "OperationDateEnd", "PatientOut");
    setMoment(dtpAnesDate, "AnesthesiaDate", "AnesthesiaTime");
    setMoment(dtpCutDate, "CuttingDate", "OperationTime1");
    setMoment(dtpCloseDate, "ClosingDate", "OperationTime2");
    if (gSettings->ShowSpecimen()) {
        setMoment(dateSpecimenIn, "SpecimenInDate", "SpecimenInTime");
        setTime(dtpSpecimenIn, "SpecimenInTime");
        setMoment(dateSpecimenOut, "SpecimenOutDate", "SpecimenOutTime");
        setTime(dtpSpecimenOut, "SpecimenOutTime");
        txtEntry(10)->setPlainText(fieldText(rs, "SpecimenText"));
    }
    if (gSettings->ShowSignature()) {
        const std::pair<int, const char*> signs[] = {
            {0, "SurgeonSignID"}, {3, "AnestSignID"}, {6, "CNurseSignID"}, {8, "SNurseSignID"}, {1, "ASurgeonSignID"}};
        for (const auto& [button, column] : signs)
            if (!fieldText(rs, column).isEmpty())
                setSignColor(button, true);
    }
    txtAnesth(0)->setText(fieldText(rs, "Anesth1"));
    txtAnesth(1)->setText(fieldText(rs, "Anesth2"));
    lblInfo(10)->setText(fieldText(rs, "Anesth1Name"));
    lblInfo(12)->setText(fieldText(rs, "Anesth2Name"));
    txtSNurse(2)->setText(fieldText(rs, "Nurse3"));
    lblInfo(13)->setText(fieldText(rs, "Nurse3Name"));
    txtAROD->setText(fieldText(rs, "AROD"));
    txtRemarks->setPlainText(fieldText(rs, "Remarks"));
    lblInfo(8)->setText(fieldText(rs, "ARODoctor"));
    const char* const names[] = {"Surgeon1", "Surgeon2", "Surgeon3", "SNurse1", "SNurse2", "CNurse1", "CNurse2", "Anesthesiologist"};
    for (int i = 0; i < 8; ++i)
        lblInfo(i)->setText(fieldText(rs, names[i]));
    lblInfo(9)->setText(fieldText(rs, "Procedures"));
    txtCOthers->setText(fieldText(rs, "CNOthers"));
    txtSOthers->setText(fieldText(rs, "SNOthers"));
    cboORRoom->setCurrentText(fieldText(rs, "ORNumber"));
    if (gSettings->EnableORPrcAsstNurse() || isMemo()) {
        txtANurse(0)->setText(fieldText(rs, "AsstNurseID1"));
        txtANurse(1)->setText(fieldText(rs, "AsstNurseID2"));
        lblInfo(11)->setText(fieldText(rs, "AsstNurse1"));
        lblInfo(14)->setText(fieldText(rs, "AsstNurse2"));
        txtAOthers->setText(fieldText(rs, "ANOthers"));
    }
    if (Field_Exists(rs, QStringLiteral("Prophylaxis")))
        txtProphylaxis->setText(fieldText(rs, "Prophylaxis"));
    const QString client = gHospitalCode;
    if (client == QLatin1String("KXV") || client == QLatin1String("ZEP")) {
        txtPhicCode->setText(openingProcedureID());
        txtRVSDescription->setText(openingProcedureName());
    } else {
        txtPhicCode->setText(fieldText(rs, "PHICCode"));
        if (!txtPhicCode->text().trimmed().isEmpty())
            txtRVSDescription->setText(Get_RVSDescription(txtPhicCode->text()));
    }
    lblInfo(15)->setText(Get_RVSUnit(txtPhicCode->text()));
    txtOtherSurgeons->setText(fieldText(rs, "OtherSurgeons"));
    const char* const notes[] = {"prod", "psod", "procnd", "psoc", "meds", "drains", "PF", "ot", "Opfindings"};
    for (int i = 0; i < 9; ++i)
        txtEntry(i)->setPlainText(fieldText(rs, notes[i]));
    if (Field_Exists(rs, QStringLiteral("SpecificDesc")))
        txtEntry(9)->setPlainText(fieldText(rs, "SpecificDesc"));
    // Category: from the relative value units, or the stored code.
    if (gORCategoryAuto) {
        const QString category = OR_CategoryOfUnit(fieldText(rs, "Unit"));
        if (!category.isEmpty())
            cboCategory->setCurrentText(category);
    } else {
        const QString code = fieldText(rs, "Category");
        const QStringList names5{QStringLiteral("Medium"), QStringLiteral("Minor"), QStringLiteral("Major"),
                                 QStringLiteral("Open Heart"), QStringLiteral("NSVD")};
        const int n = code.toInt();
        if (code.size() == 1 && n >= 1 && n <= 5)
            cboCategory->setCurrentText(names5.at(n - 1));
    }
    auto choose = [](QRadioButton* yes, QRadioButton* no, const QString& v) {
        if (v == QLatin1String("Y"))
            yes->setChecked(true);
        else if (v == QLatin1String("N"))
            no->setChecked(true);
    };
    if (gSettings->ShowCompleteInc()) {
        choose(optSpongeCount(0), optSpongeCount(1), fieldText(rs, "SC"));
        choose(optInstruments(0), optInstruments(1), fieldText(rs, "Instrument"));
        choose(optSutures(0), optSutures(1), fieldText(rs, "Sutures"));
    } else {
        choose(optSponge(0), optSponge(1), fieldText(rs, "SC"));
    }
    if (gSettings->ShowAnesthesiaDone() && fieldDate(rs, "AnesthesiaEndTime").isValid()) {
        setTime(dtpAnesDone, "AnesthesiaEndTime");
        if (tabVisible(SSTab2, 3))
            setTime(dtpTimeEnd, "AnesthesiaEndTime");
        setMoment(dtpAnesDoneDate, "AnesDoneDate", "AnesthesiaEndTime");
    } else if (gSettings->ShowAnesthesiaDone() && fieldDate(rs, "OperationTime2").isValid()) {
        // A record saved without it: start from its closing moment, on the
        // operation's day, rather than from today's clock; the save asks
        // for a done time after the closing time.
        setTime(dtpAnesDone, "OperationTime2");
        setMoment(dtpAnesDoneDate, "ClosingDate", "OperationTime2");
    }
    if (!isMemo() && gSettings->EnableLateralCheckBox()) {
        const char* const lat[] = {"preopdxlat", "postopdxlat", "opperformedlat"};
        for (int g = 0; g < 3; ++g) {
            const int side = QStringLiteral("LRB").indexOf(fieldText(rs, lat[g]));
            if (fieldText(rs, lat[g]).size() == 1 && side >= 0)
                laterality(g, side)->setChecked(true);
        }
    }
    const bool anesthesiaTab = tabVisible(SSTab2, 3);
    if (anesthesiaTab) {
        txtProposed->setText(fieldText(rs, "OperationProposed"));
        txtFoodIntake->setText(fieldText(rs, "FoodIntake"));
        txtORNo->setText(fieldText(rs, "ManualORNo"));
        const char* const vitals[] = {"PreOPBP", "PreOPTemp", "PreOPPR", "PreOPRR", "PostOPRR", "PostOPPR", "PostOPO2Sat", "PostOPBP"};
        for (int i = 0; i < 8; ++i)
            txtPreop(i)->setText(fieldText(rs, vitals[i]));
        txtStatus->setText(fieldText(rs, "PostOPStatus"));
        txtSystemReview->setPlainText(fieldText(rs, "SystemReview"));
        txtPremedication->setPlainText(fieldText(rs, "Premedication"));
        txtInductions->setPlainText(fieldText(rs, "Inductions"));
        txtMaintenance->setPlainText(fieldText(rs, "Maintenance"));
        const QString to = fieldText(rs, "PostOPTO");
        if (to == QLatin1String("0") || to == QLatin1String("1") || to == QLatin1String("2"))
            optTO(to.toInt())->setChecked(true);
    }
    if (anesthesiaTab || isMemo()) {
        txtFluids->setText(fieldText(rs, "TotalFluids"));
        txtBloodLoss->setText(fieldText(rs, "BloodLoss"));
        txtBloodProd->setText(fieldText(rs, "BloodProducts"));
    }
    loadExtras(rs);
}

void ORRecordForm::Form_Unload(bool& cancel)
{
    Q_UNUSED(cancel);
    RefNum.clear();
    ProcedureID.clear();
    ProcedureName.clear();
    OperatingNum = 0;
}

// ---------------------------------------------------------------------------
// Keys and look-ups

void ORRecordForm::focusNext(QWidget* from)
{
    QPointer<QWidget> box(from);
    QCoreApplication::postEvent(from, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
}

bool ORRecordForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove && watched == lblInfo(9))
        lblInfo(9)->setToolTip(lblInfo(9)->text());
    if (event->type() != QEvent::KeyPress || !isLoaded())
        return Form::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // A typed apostrophe becomes a backquote everywhere in the window.
    if (OR_TypeBackquote(watched, event))
        return true;
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box)
        return Form::eventFilter(watched, event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    bool swallow = false;
    try {
        struct Staff {
            QLineEdit* box;
            int label;
            int signature;
            bool doctor;
        };
        const Staff staff[] = {
            {txtSurgeon(0), 0, 0, true},
            {txtSurgeon(1), 1, 1, true},
            {txtSurgeon(2), 2, 1, true},
            {txtAnesthesiologist, 7, 3, true},
            {txtAnesth(0), 10, -1, true},
            {txtAnesth(1), 12, -1, true},
            {txtCNurse(0), 5, 6, false},
            {txtCNurse(1), 6, 6, false},
            {txtSNurse(0), 3, 8, false},
            {txtSNurse(1), 4, 8, false},
            {txtSNurse(2), 13, 8, false},
            {txtANurse(0), 11, -1, false},
            {txtANurse(1), 14, -1, false},
        };
        for (const Staff& s : staff) {
            if (box != s.box)
                continue;
            if (enter)
                staffKey(box, s.label, s.signature, s.doctor, key, swallow);
            else if (!key->text().isEmpty() && key->text() != key->text().toUpper()) {
                box->insert(key->text().toUpper());
                swallow = true;
            }
            return swallow;
        }
        if (box == txtAnesthesia || (box == txtOPerformed && gSettings->ClinicalOperationWithNoPostCharge())) {
            if (enter) {
                const QString before = box->text();
                if (box == txtAnesthesia)
                    txtAnesthesia_Enter();
                else
                    txtOPerformed_Enter();
                return box->property("picked").toBool() ? (box->setProperty("picked", false), true) : false;
            }
            if (!key->text().isEmpty() && key->text() != key->text().toUpper()) {
                box->insert(key->text().toUpper());
                return true;
            }
            return false;
        }
        if (box == txtPhicCode) {
            // Every key first empties the description and the points: they
            // always belong to the code as last confirmed with Enter.
            txtRVSDescription->clear();
            lblInfo(15)->clear();
            if (enter) {
                txtPhicCode_Enter();
                return false;
            }
            if (!key->text().isEmpty() && key->text() != key->text().toUpper()) {
                box->insert(key->text().toUpper());
                return true;
            }
            return false;
        }
    } catch (const std::exception& e) {
        Show_Error(e);
        return true;
    }
    return Form::eventFilter(watched, event);
}

void ORRecordForm::staffKey(QLineEdit* box, int label, int signature, bool doctor, QKeyEvent* key, bool& swallow)
{
    Q_UNUSED(key);
    QPushButton* button = signature >= 0 ? cmdSignature(signature) : nullptr;
    const bool shown = button && !button->isHidden();
    const bool signedNow = shown && isSigned(signature);
    if (signedNow) {
        const Signatory* s = signatory(signature);
        if (MsgBox(QString::fromLatin1(s->changeQuestion), vbYesNo + (doctor ? vbQuestion : vbInformation),
                   QStringLiteral("Clarification"))
            != vbYes)
            return;
    }
    if (doctor) {
        ORCodePick pick;
        if (!OR_PickDoctor(box->text(), pick))
            return;
        box->setText(pick.code);
        lblInfo(label)->setText(pick.doctorName());
        if (shown)
            setSignColor(signature, false);
        if (signedNow)
            m_withdrawn.insert(signature);
        swallow = true;
        focusNext(box);
        return;
    }
    if (!OR_PickStaff(box->text()) && signedNow)
        return; // the signatory stays as he is
    box->setText(gStaffCode);
    lblInfo(label)->setText(gStaffName);
    if (signedNow) {
        setSignColor(signature, false);
        m_withdrawn.insert(signature);
        return;
    }
    swallow = true;
    focusNext(box);
}

void ORRecordForm::txtAnesthesia_Enter()
{
    ORCodePick pick;
    if (!OR_PickItem(QStringLiteral("EA"), txtAnesthesia->text(), pick, false))
        return;
    txtAnesthesia->setText(pick.description);
    txtAnesthesia->setProperty("picked", true);
    focusNext(txtAnesthesia);
}

void ORRecordForm::txtOPerformed_Enter()
{
    ORCodePick pick;
    if (!OR_PickItem(QStringLiteral("OR"), txtOPerformed->text(), pick, true))
        return;
    txtOPerformed->setText(pick.code);
    lblInfo(9)->setText(pick.description);
    txtOPerformed->setProperty("picked", true);
    focusNext(txtOPerformed);
}

void ORRecordForm::txtPhicCode_Enter()
{
    const QString client = gHospitalCode;
    if (client != QLatin1String("ZEP") && client != QLatin1String("KXV") && !gSettings->UseNonPHICDescription()) {
        txtRVSDescription->setText(Get_RVSDescription(txtPhicCode->text()));
        lblInfo(15)->setText(Get_RVSUnit(txtPhicCode->text()));
        if (txtRVSDescription->text().trimmed().isEmpty()) {
            frmPHICRVS& picker = form<frmPHICRVS>();
            picker.SetKey(txtPhicCode->text());
            picker.Show(vbModal);
            txtPhicCode->setText(picker.PHICCode());
            txtRVSDescription->setText(picker.PHICDescription());
            lblInfo(15)->setText(picker.Unit());
            picker.Unload();
        }
        return;
    }
    Show_RVSList();
    if (gRVS) {
        txtPhicCode->setText(gRVS->RVSCode);
        txtRVSDescription->setText(gRVS->RVSDescription);
        lblInfo(15)->setText(gRVS->RVSPoints);
    }
}

void ORRecordForm::txtEntry_Change()
{
    if (m_loading || !gSettings->ShowORTechWarning() || !txtEntry(7))
        return;
    lblWarningORTech->setText(txtEntry(7)->toPlainText().trimmed().size() >= 2000 ? kTechWarning : QString());
}

void ORRecordForm::cmdAROD_Click()
{
    try {
        ORCodePick pick;
        if (!OR_PickDoctor(QString(), pick, false))
            return;
        txtAROD->setText(pick.code);
        lblInfo(8)->setText(QStringLiteral(" ") + pick.doctorName());
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

bool ORRecordForm::WithClinicalOperationData(const QString& OtherSectionID, const QString& OtherRevenueID)
{
    try {
        return !db().open(QStringLiteral("SELECT 1 FROM BUILD_FILE..tbCoOtherRevenue WHERE OtherSectionID = ? AND OtherRevenueID = ? "
                                         "AND COALESCE(FixedRate, '') = 'Y'"),
                          {OtherSectionID, OtherRevenueID})
                    .Eof();
    } catch (const std::exception& e) {
        Show_Error(e);
        return false;
    }
}

// ---------------------------------------------------------------------------
// Save

bool ORRecordForm::checkSurgeons()
{
    // Every surgeon box that holds something must hold a doctor's code, and
    // at least one must.
    bool any = false;
    for (int i = 0; i < 3; ++i) {
        if (txtSurgeon(i)->text().trimmed().isEmpty())
            continue;
        if (!OR_IsDoctorCode(txtSurgeon(i)->text()))
            return false;
        any = true;
    }
    return any;
}

bool ORRecordForm::procedureKnown()
{
    return !txtOPerformed->text().trimmed().isEmpty() && OR_IsItemCode(QStringLiteral("OR"), txtOPerformed->text());
}

bool ORRecordForm::timeChainApplies() const
{
    return !gSettings->ORDisableDateTimeOperation();
}

QString ORRecordForm::categoryCode() const
{
    const QString t = cboCategory->currentText();
    if (t == QLatin1String("Medium"))
        return QStringLiteral("1");
    if (t == QLatin1String("Minor"))
        return QStringLiteral("2");
    if (t == QLatin1String("Major"))
        return QStringLiteral("3");
    if (t == QLatin1String("Open Heart"))
        return QStringLiteral("4");
    if (t == QLatin1String("NSVD"))
        return QStringLiteral("5");
    return QString();
}

void ORRecordForm::Update_RecordColumn(const QString& OperatingNumber, const QString& Column, const QVariant& Value)
{
    // Column names come from this window's own lists, never from a user.
    QVariant v = Value;
    if (v.typeId() == QMetaType::QString)
        v = noApostrophes(v.toString());
    const int changed = db().execute(QStringLiteral("UPDATE STATION..tbOrMasterFile SET %1 = ? WHERE OperatingNum = ?").arg(Column),
                                     {v, OperatingNumber.toLongLong()});
    if (changed != 1)
        throw DbError(QStringLiteral("Operation record %1 could not be updated (%2).").arg(OperatingNumber, Column));
}

bool ORRecordForm::Save_OperationRecord()
{
    auto refuse = [&](const QString& text, int icon, int tab, QWidget* focus, bool resetMode) {
        MsgBox(text, icon, kNotification);
        if (tab >= 0)
            SSTab2->setCurrentIndex(tab);
        if (focus)
            focus->setFocus();
        if (resetMode)
            OR_SetSearchMode(true);
        return false;
    };
    auto notes = [&](int tab, QWidget* focus, const QString& text, int icon) {
        MsgBox(text, icon, kNotification);
        SSTab1->setCurrentIndex(tab);
        if (focus)
            focus->setFocus();
        return false;
    };
    const QString savedNum = gOperatingNum;
    try {
        if (gSettings->ClinicalOperationWithNoPostCharge() && !procedureKnown())
            return refuse(QStringLiteral("Please provide operation procedure."), vbCritical, 0, nullptr, true);
        if (!gSettings->DontRequirePHICCOde() && txtPhicCode->text().trimmed().isEmpty())
            return refuse(QStringLiteral("Can't save blank PHIC Code and RVS. Please enter RVS."), vbCritical, 1, txtPhicCode, false);
        if (!checkSurgeons())
            return refuse(QStringLiteral("Please provide the surgeons."), vbCritical, 0, nullptr, true);
        if (!gSettings->DontRequireAnes() && (txtAnesthesiologist->text().trimmed().isEmpty() || !OR_IsDoctorCode(txtAnesthesiologist->text())))
            return refuse(QStringLiteral("Please provide the anesthesiologists."), vbCritical, 0, nullptr, true);
        if (!gSettings->DontRequireAnesthesia() && txtAnesthesia->text().trimmed().isEmpty())
            return refuse(QStringLiteral("Please provide anesthesia type."), vbCritical, 0, nullptr, true);
        if (!procedureKnown())
            return refuse(QStringLiteral("Please provide operation procedure."), vbCritical, 0, nullptr, true);
        if (!gSettings->DontRequireCirc() && txtCNurse(0)->text().trimmed().isEmpty() && txtCNurse(1)->text().trimmed().isEmpty() && txtCOthers->text().trimmed().isEmpty())
            return refuse(QStringLiteral("Please provide circulating nurses."), vbCritical, 0, txtCNurse(0), false);
        if (!gSettings->DontRequireScrub() && txtSNurse(0)->text().trimmed().isEmpty() && txtSNurse(1)->text().trimmed().isEmpty() && txtSOthers->text().trimmed().isEmpty())
            return refuse(QStringLiteral("Please provide scrub nurses."), vbCritical, 0, txtSNurse(0), false);
        if (cboORRoom->currentText().trimmed().isEmpty())
            return refuse(QStringLiteral("Please provide OR room."), vbCritical, 0, cboORRoom, false);
        if (gSettings->RequireAntibioticGiven() && txtProphylaxis->text().isEmpty())
            return refuse(QStringLiteral("Please provide Antibiotic Prophylaxis Given."), vbCritical, 0, txtProphylaxis, false);
        if (timeChainApplies()) {
            const QDateTime in = stamp(dtpOp, dtpTimeIn), anes = stamp(dtpAnesDate, dtpAnesTime),
                            cut = stamp(dtpCutDate, dtpCuttingTime), close = stamp(dtpCloseDate, dtpClosingTime),
                            done = stamp(dtpAnesDoneDate, dtpAnesDone), out = stamp(dtpOut, dtpTimeOut);
            if (anes <= in)
                return refuse(QStringLiteral("Anesthesia time must not be the same or earlier than Patient Time In."), vbInformation, 0,
                              nullptr, false);
            if (cut <= anes)
                return refuse(QStringLiteral("Cutting time must not be the same or earlier than Anesthesia Time."), vbInformation, 0,
                              nullptr, false);
            if (close <= cut)
                return refuse(QStringLiteral("Closing time must not be the same or earlier than Cutting Time."), vbInformation, 0,
                              nullptr, false);
            if (gSettings->ShowAnesthesiaDone()) {
                if (done <= close)
                    return refuse(QStringLiteral("Anesthesia Done Time must not be the same or earlier than Closing Time."),
                                  vbInformation, 0, nullptr, false);
                if (out <= done)
                    return refuse(QStringLiteral("Patient Time Out must not be the same or earlier than Anesthesia Done Time."),
                                  vbInformation, 0, nullptr, false);
            } else if (out <= close) {
                return refuse(QStringLiteral("Patient Time Out must not be the same or earlier than Closing Time."), vbInformation, 0,
                              nullptr, false);
            }
        }
        if (dtpOp->date() > dtpOut->date())
            return refuse(QStringLiteral("Operation Date must not be later than Date Out."), vbInformation, 0, nullptr, false);
        if (gSettings->ShowSpecimen()) {
            if (stamp(dateSpecimenOut, dtpSpecimenOut) <= stamp(dateSpecimenIn, dtpSpecimenIn))
                return notes(10, nullptr, QStringLiteral("Specimen out time must not be the same or earlier than Specimen in Time."),
                             vbInformation);
            // A specimen cannot be taken before the patient came in.
            if (dateSpecimenIn->date() < dtpOp->date())
                return notes(10, nullptr, QStringLiteral("Specimen In Date must not be earlier than Date In."), vbInformation);
        }
        if (gSettings->RequireOperativeDiagnosis()) {
            if (txtEntry(0)->toPlainText().isEmpty())
                return notes(0, txtEntry(0), QStringLiteral("Please provide Prep-Operative Diagnosis."), vbCritical);
            if (txtEntry(1)->toPlainText().isEmpty())
                return notes(1, txtEntry(1), QStringLiteral("Please provide Post-Operative Diagnosis."), vbCritical);
        }
        OR_SetSearchMode(true);
        const QString category = categoryCode();
        if (gSettings->RequireChartCategory() && category.isEmpty())
            return refuse(QStringLiteral("Please select category of procedure."), vbInformation, 0, nullptr, false);
        if (extraChecks())
            return false;
        QString sponge, sutures, instruments;
        if (gSettings->ShowCompleteInc()) {
            sponge = optSpongeCount(0)->isChecked() ? QStringLiteral("Y") : optSpongeCount(1)->isChecked() ? QStringLiteral("N")
                                                                                                           : QString();
            sutures = optSutures(0)->isChecked() ? QStringLiteral("Y") : optSutures(1)->isChecked() ? QStringLiteral("N")
                                                                                                    : QString();
            instruments =
                optInstruments(0)->isChecked() ? QStringLiteral("Y") : optInstruments(1)->isChecked() ? QStringLiteral("N")
                                                                                                      : QString();
        } else {
            sponge = optSponge(0)->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
        }

        if (!OR_RevalidateForSave())
            return false;
        if (!Check_UserRights(QStringLiteral("36"), gValidatedUserID)) {
            MsgBox(QStringLiteral("Sorry, you don't have access to save clinical operation."), vbInformation, kNotification);
            return false;
        }

        Get_ServerDate();
        Transaction t;
        const QDateTime dateIn = dateOnly(dtpOp);
        QVariantList values{txtPno->text(),
                            txtId->text(),
                            gServerDate,
                            gValidatedUserID,
                            txtSurgeon(0)->text(),
                            txtSurgeon(1)->text(),
                            txtSurgeon(2)->text(),
                            txtSNurse(0)->text(),
                            txtSNurse(1)->text(),
                            txtCNurse(0)->text(),
                            txtCNurse(1)->text(),
                            txtAnesthesiologist->text(),
                            txtAnesthesia->text(),
                            dateIn,
                            stamp(dtpCutDate, dtpCuttingTime),
                            stamp(dtpCloseDate, dtpClosingTime),
                            txtOPerformed->text(),
                            category,
                            sponge};
        for (int i = 0; i <= 7; ++i)
            values << noApostrophes(txtEntry(i)->toPlainText());
        values << gPatientType << gStationID.toString() << recordRefNum() << gOperatingNum
               << stamp(dtpOp, dtpOperation3) << stamp(dtpAnesDate, dtpAnesTime) << txtAROD->text()
               << noApostrophes(txtRemarks->toPlainText()) << txtPhicCode->text() << stamp(dtpOp, dtpTimeIn)
               << stamp(dtpOut, dtpTimeOut) << cboORRoom->currentText() << noApostrophes(txtEntry(8)->toPlainText())
               << txtAnesth(0)->text() << txtAnesth(1)->text() << txtSNurse(2)->text() << txtCOthers->text()
               << txtSOthers->text() << lblInfo(15)->text() << txtOtherSurgeons->text();
        RecordSet saved = db().call(QStringLiteral("STATION..sp_Save_ORDiagnosis"), values);
        const QString number = saved.Eof() ? QString() : saved.Fields(QStringLiteral("OperatingNum")).toString();
        if (number.isEmpty() || number == QLatin1String("0"))
            throw DbError(QStringLiteral("The operation record was not saved: the database gave it no number."));
        gOperatingNum = number;

        QList<Column> columns{{QStringLiteral("ProphyLaxis"), txtProphylaxis->text()},
                              {QStringLiteral("OperationDateEnd"), dateOnly(dtpOut)},
                              {QStringLiteral("SpecificDesc"), txtEntry(9)->toPlainText()}};
        if (gSettings->EnableORPrcAsstNurse())
            columns << Column{QStringLiteral("AsstNurseID1"), txtANurse(0)->text()}
                    << Column{QStringLiteral("AsstNurseID2"), txtANurse(1)->text()}
                    << Column{QStringLiteral("ANOthers"), txtAOthers->text()};
        if (gSettings->ShowCompleteInc())
            columns << Column{QStringLiteral("Instrument"), instruments} << Column{QStringLiteral("Sutures"), sutures};
        if (gSettings->ShowAnesthesiaDone())
            columns << Column{QStringLiteral("AnesthesiaEndTime"), stamp(dtpAnesDoneDate, dtpAnesDone)};
        if (tabVisible(SSTab2, 3)) {
            columns << Column{QStringLiteral("OperationProposed"), txtProposed->text()}
                    << Column{QStringLiteral("FoodIntake"), txtFoodIntake->text()}
                    << Column{QStringLiteral("ManualORNo"), txtORNo->text()};
            if (!isMemo())
                columns << Column{QStringLiteral("TotalFluids"), txtFluids->text()}
                        << Column{QStringLiteral("BloodLoss"), txtBloodLoss->text()}
                        << Column{QStringLiteral("BloodProducts"), txtBloodProd->text()}
                        << Column{QStringLiteral("PreOPBP"), txtPreop(0)->text()}
                        << Column{QStringLiteral("PreOPTemp"), txtPreop(1)->text()}
                        << Column{QStringLiteral("PreOPPR"), txtPreop(2)->text()}
                        << Column{QStringLiteral("PreOPRR"), txtPreop(3)->text()};
            columns << Column{QStringLiteral("PostOPBP"), txtPreop(7)->text()}
                    << Column{QStringLiteral("PostOPO2Sat"), txtPreop(6)->text()}
                    << Column{QStringLiteral("PostOPPR"), txtPreop(5)->text()}
                    << Column{QStringLiteral("PostOPRR"), txtPreop(4)->text()}
                    << Column{QStringLiteral("PostOPStatus"), txtStatus->text()};
            int to = isMemo() ? 0 : 5;
            for (int i = 0; i < 3; ++i)
                if (optTO(i)->isChecked())
                    to = i;
            columns << Column{QStringLiteral("PostOPTO"), QString::number(to)}
                    << Column{QStringLiteral("SystemReview"), txtSystemReview->toPlainText()}
                    << Column{QStringLiteral("Premedication"), txtPremedication->toPlainText()};
            if (!isMemo())
                columns << Column{QStringLiteral("Inductions"), txtInductions->toPlainText()};
            columns << Column{QStringLiteral("Maintenance"), txtMaintenance->toPlainText()};
        }
        columns << Column{QStringLiteral("AnesthesiaDate"), dateOnly(dtpAnesDate)}
                << Column{QStringLiteral("CuttingDate"), dateOnly(dtpCutDate)}
                << Column{QStringLiteral("ClosingDate"), dateOnly(dtpCloseDate)};
        if (gSettings->ShowAnesthesiaDone())
            columns << Column{QStringLiteral("AnesDoneDate"), dateOnly(dtpAnesDoneDate)};
        if (gSettings->ShowSpecimen())
            columns << Column{QStringLiteral("SpecimenInDate"), dateOnly(dateSpecimenIn)}
                    << Column{QStringLiteral("SpecimenOutDate"), dateOnly(dateSpecimenOut)}
                    << Column{QStringLiteral("SpecimenInTime"), stamp(dateSpecimenIn, dtpSpecimenIn)}
                    << Column{QStringLiteral("SpecimenOutTime"), stamp(dateSpecimenOut, dtpSpecimenOut)}
                    << Column{QStringLiteral("SpecimenText"), txtEntry(10)->toPlainText()};
        if (!isMemo() && gSettings->EnableLateralCheckBox()) {
            const char* const lat[] = {"preopdxlat", "postopdxlat", "opperformedlat"};
            for (int g = 0; g < 3; ++g) {
                QString letter;
                for (int s = 0; s < 3; ++s)
                    if (laterality(g, s)->isChecked())
                        letter = QString(QStringLiteral("LRB").at(s));
                columns << Column{QString::fromLatin1(lat[g]), letter};
            }
        }
        columns += extraColumns();
        for (const Column& c : columns)
            Update_RecordColumn(gOperatingNum, c.name, c.value);
        saveExtras();
        // A signatory replaced since the last save loses his signature with
        // this save, audited under the user who saved.
        for (int button : std::as_const(m_withdrawn)) {
            const Signatory* s = signatory(button);
            db().execute(QStringLiteral("UPDATE STATION..tbOrMasterFile SET %1 = NULL, %2 = NULL WHERE OperatingNum = ?")
                             .arg(QString::fromLatin1(s->idColumn), QString::fromLatin1(s->dateColumn)),
                         {gOperatingNum.toLongLong()});
            Save_StationLog(txtId->text(), QString::fromLatin1(s->audit), gValidatedUserID, QStringLiteral("OR"));
        }
        t.commit();
    } catch (const std::exception& e) {
        // The rollback took the new row with it: the window must not keep
        // its number.
        gOperatingNum = savedNum;
        Show_Error(e);
        return false;
    }
    m_withdrawn.clear();
    m_dirty = false;
    afterSaved();
    MsgBox(QStringLiteral("Details of operation saved."), vbInformation, kNotification);
    return true;
}

// ---------------------------------------------------------------------------
// Commands

void ORRecordForm::cmdOption_Click(int Index)
{
    switch (Index) {
    case 0:
        Save_OperationRecord();
        if (isLoaded() && gSettings->ShowSignature() && gOperatingNum != QLatin1String("0")) {
            for (int i : {0, 3, 6, 8})
                cmdSignature(i)->show();
            if (!lblInfo(1)->text().isEmpty())
                cmdSignature(1)->show();
            cmdReset->show();
        }
        break;
    case 1:
        if (MsgBox(QStringLiteral("Are you sure to close this window?"), vbYesNo + vbQuestion, QStringLiteral("Confirmation")) == vbYes)
            Unload();
        break;
    case 2:
        try {
            if (gSettings->ShowSignature()) {
                for (const Signatory& s : kSignatories) {
                    if (!*s.printRequired || isSigned(s.button))
                        continue;
                    MsgBox(QString::fromLatin1(s.printRequired), vbInformation, kNotification);
                    return;
                }
            }
            if (gOperatingNum == QLatin1String("0")) {
                MsgBox(QStringLiteral("Sorry, no clinical operation record."), vbInformation, kNotification);
                return;
            }
            printRecord();
        } catch (const std::exception& e) {
            Show_Error(e);
        }
        break;
    case 3:
        try {
            if (gOperatingNum == QLatin1String("0")) {
                MsgBox(QStringLiteral("Sorry, no anesthesia record to print."), vbInformation, kNotification);
                return;
            }
            Open_Report(Report_Path(QStringLiteral("AnesthesiaRecord.RPT")), {txtId->text(), gOperatingNum});
            Show_Report(false, QString(), false, true, false);
        } catch (const std::exception& e) {
            Show_Error(e);
        }
        break;
    default:
        break;
    }
}

void ORRecordForm::printReport(const QString& file, const QString& caption, const QString& audit)
{
    Open_Report(Report_Path(file), {txtId->text(), gOperatingNum});
    Show_Report(false, caption, false, true, false);
    Save_StationLog(txtId->text(), audit, loggedInUser(), QStringLiteral("OR"));
}

void ORRecordForm::printRecord()
{
    printReport(QStringLiteral("OperationProcedure.RPT"), QString(), QStringLiteral("PRINT CLINICAL OPERATION"));
}

void ORRecordForm::cmdReset_Click()
{
    try {
        if (MsgBox(QStringLiteral("Are you sure want to reset saved information for this operation?"), vbYesNo + vbExclamation,
                   QStringLiteral("Confirmation"))
            != vbYes)
            return;
        form<frmTransaction_UserValidation>().PostOrCancel = 1;
        form<frmTransaction_UserValidation>().Show(vbModal);
        if (gValidatedUserID.isEmpty())
            return;
        if (!Check_UserRights(QStringLiteral("37"), gValidatedUserID)) {
            MsgBox(QStringLiteral("Sorry, you don't have access to reset clinical operations."), vbInformation, kNotification);
            return;
        }
        Transaction t;
        db().execute(QStringLiteral("DELETE FROM STATION..tbOrMasterFile WHERE OperatingNum = ?"), {gOperatingNum.toLongLong()});
        Save_StationLog(txtId->text(), QStringLiteral("RESET OR CHART: ") + gValidationRemarks, gValidatedUserID, QStringLiteral("OR"));
        t.commit();
        MsgBox(QStringLiteral("Information successfully reset."), vbInformation, kNotification);
        Unload();
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

void ORRecordForm::cmdSignature_Click(int Index)
{
    const Signatory* s = signatory(Index);
    if (!s)
        return;
    try {
        // A signature vouches for the record as saved: it never lands on a
        // record whose entries (or signatories) have changed since.
        if (gOperatingNum == QLatin1String("0") || m_dirty || !m_withdrawn.isEmpty()) {
            MsgBox(QStringLiteral("Please save the changes to this operation record before signing."), vbInformation, kNotification);
            return;
        }
        form<frmTransaction_UserValidation>().PostOrCancel = 0;
        form<frmTransaction_UserValidation>().Show(vbModal);
        if (gValidatedUserID.isEmpty()) {
            MsgBox(QStringLiteral("Saving Failed!"), vbInformation, kNotification);
            return;
        }
        bool valid = false;
        switch (Index) {
        case 0:
            valid = Check_DoctorUser(gValidatedUserID, txtSurgeon(0)->text());
            break;
        case 1:
            valid = Check_DoctorUser(gValidatedUserID, txtSurgeon(1)->text());
            break;
        case 3:
            valid = Check_DoctorUser(gValidatedUserID, txtAnesthesiologist->text());
            break;
        case 6:
            valid = txtCNurse(0)->text() == gValidatedUserID;
            break;
        case 8:
            valid = txtSNurse(0)->text() == gValidatedUserID;
            break;
        default:
            break;
        }
        if (!valid) {
            MsgBox(QString::fromLatin1(s->refusal), vbCritical, kNotification);
            return;
        }
        if (!Check_DoctorSignature(gValidatedUserID)) {
            MsgBox(QStringLiteral("No electronic signature. Please contact IT department."), vbCritical, kNotification);
            return;
        }
        const int changed =
            db().execute(QStringLiteral("UPDATE STATION..tbOrMasterFile SET %1 = ?, %2 = GETDATE() WHERE OperatingNum = ?")
                             .arg(QString::fromLatin1(s->idColumn), QString::fromLatin1(s->dateColumn)),
                         {gValidatedUserID, gOperatingNum.toLongLong()});
        if (changed != 1)
            throw DbError(QStringLiteral("Operation record %1 no longer exists.").arg(gOperatingNum));
        MsgBox(QStringLiteral("Successfully Saved!"), vbInformation, kNotification);
        setSignColor(Index, true);
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}
