/*
 * Presents the surgical safety checklist as three columns, one for each phase, and moves it
 * between the window and one row per admission. Tables list the lines of each phase, and check
 * boxes are numbered straight through the three, so that they load and save as one list. Form_Load
 * first sets the pickers to the server's clock, then overwrites them from the saved row and passes
 * the stored moments to the HeldMoment members. saveRecord asks those members for the values to
 * write, giving them what the pickers show by then.
 */
#include "nursingdocs/frmSSC.h"

#include "platform/db/connection.h"
#include "platform/ui/fit.h"
#include "shared/globals.h"
#include "shared/modCommon.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// One line of a phase: a label without a control (box -1), or a check box
// with its caption; `indent` sets it under the line above.
struct Line {
    // Number of the check box across all three phases, which is also its position in the stored
    // list.
    int box;
    const char* caption;
    bool indent = false;
};

// Boxes 0 to 15. A No and a Yes are two check boxes with their own numbers, 10 and 11 for the
// allergy question, and are stored separately.
const Line kSignIn[] = {
    {-1, "Patient has confirmed"},
    {0, "Name"},
    {1, "Birthdate"},
    {2, "Procedure"},
    {3, "Site"},
    {4, "Surgical Procedures/Consent"},
    {5, "Consent for Anesthesia"},
    {6, "Site / Side Marked"},
    {7, "Site marking not applicable", true},
    {8, "Anesthesia safety check completed"},
    {9, "Pulse oximeter on patient and functioning"},
    {-1, "Does patient have a?"},
    {-1, "Known allergy?"},
    {10, "No"},
    {11, "Yes"},
    {-1, "Difficult Airways / Aspiration risk"},
    {12, "No"},
    {13, "Yes, Meds, Equipment, assistance available"},
    {-1, "Risk of > 500 ml Blood loss 7 ml/kg in Children"},
    {14, "No"},
    {15, "Yes, and Adequate Intravenous access and fluids planned"},
};

// Boxes 16 to 23, continuing from the sign-in. Lines with -1 take no number, so a question or hint
// can be added without shifting the stored boxes.
const Line kTimeOut[] = {
    {-1, "Confirm all members have introduced have introduced themselves by name or role "},
    {16, "Surgeon, Anesthesiologist and Nurse verbally confirm"},
    {-1, " - Patient", true},
    {-1, " - Site", true},
    {-1, " - Procedure", true},
    {-1, "Anticipated critical events"},
    {17, "Surgeon reviews"},
    {-1, "- What are the critical or unexpected steps, operative duration, anticipated blood loss? ", true},
    {18, "Anesthesia team reviews"},
    {-1, "- Are there any patient-specific concerns?", true},
    {19, "Nursing team reviews"},
    {-1, "- Has sterility (including indicator results) have been confirmed?", true},
    {-1, "- Are there equipment issues or any concerns?", true},
    {-1, "- Has antibiotic prophylaxis been given within the last 60 minutes?"},
    {20, "Yes"},
    {21, "Not Applicable"},
    {-1, "- Is essential imaging displayed?"},
    {22, "Yes"},
    {23, "Not Applicable"},
};

// Boxes 24 to 29. The last number is the upper end of the range in Form_Load and saveRecord, so a
// further box means extending both.
const Line kSignOut[] = {
    {-1, "Nurse verbally confirms with the team"},
    {24, "Procedure done"},
    {25, "That instrument, sponge, needle counts are correct (Or not applicable)"},
    {26, "Specimen properly labeled (including patient's name)"},
    {27, "Whether there are any equipment problems to be addressed "},
    {28, "Surgeon, Anesthesiologist, and Nurse review the key concerns for recovery and management of this patient  "},
    {29, "OPD / Ambulatory Home Instructions Form accomplished"},
};

const QString kDateFormat = QStringLiteral("MM/dd/yyyy");
// AP makes hh count on a 12-hour clock: 14:05:00 reads 02:05:00 PM. In Qt formats MM is the month
// and mm the minutes.
const QString kTimeFormat = QStringLiteral("hh:mm:ss AP");

} // namespace

void frmSSC::buildControls(QWidget* w)
{
    auto* dlg = static_cast<QDialog*>(w);
    dlg->setWindowTitle(QStringLiteral("Surgical Safety Checklist"));
    auto* content = new QWidget;
    auto* page = new QVBoxLayout(content);
    // The dialog's own margins are the page's.
    page->setContentsMargins(0, 0, 0, 0);

    // Numbers 3 and 5 are not used, so code that walks this array has to stay with the listed
    // ones. Boxes 0, 2 and 4 show the patient's name, admission and hospital number, and
    // saveRecord does not read them.
    txtPx.clear();
    for (int i : {0, 1, 2, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14})
        txtPx.set(i, newBox(content, QStringLiteral("txtPx_%1").arg(i), i == 0 || i == 2 || i == 4));
    auto* head = new QGridLayout;
    head->addWidget(newLabel(content, QStringLiteral("Patient's Name:")), 0, 0);
    head->addWidget(txtPx[0], 0, 1);
    head->addWidget(newLabel(content, QStringLiteral("Hospital No.:")), 0, 2);
    head->addWidget(txtPx[4], 0, 3);
    head->addWidget(newLabel(content, QStringLiteral("Scheduled Procedure:")), 1, 0);
    head->addWidget(txtPx[1], 1, 1);
    head->addWidget(newLabel(content, QStringLiteral("Admission No.:")), 1, 2);
    head->addWidget(txtPx[2], 1, 3);
    head->setColumnStretch(1, 3);
    head->setColumnStretch(3, 1);
    page->addLayout(head);

    Check1.clear();
    // The pickers must exist before the phase table below, which copies their plain pointers.
    dtpDateSignIn = addControl<QDateEdit>(content, "dtpDateSignIn");
    dtpTimeSignIn = addControl<QTimeEdit>(content, "dtpTimeSignIn");
    dtpTimeOut = addControl<QTimeEdit>(content, "dtpTimeOut");
    dtpDateSignOut = addControl<QDateEdit>(content, "dtpDateSignOut");
    dtpTimeSignOut = addControl<QTimeEdit>(content, "dtpTimeSignOut");
    for (QDateEdit* d : {dtpDateSignIn.data(), dtpDateSignOut.data()}) {
        d->setDisplayFormat(kDateFormat);
        d->setCalendarPopup(true);
    }
    for (QTimeEdit* t : {dtpTimeSignIn.data(), dtpTimeOut.data(), dtpTimeSignOut.data()})
        t->setDisplayFormat(kTimeFormat);

    struct Phase {
        const char* title;
        const Line* begin;
        const Line* end;
        QDateEdit* date;
        QTimeEdit* time;
        // Index in txtPx of the phase's surgeon; the anesthesiologist and the nurse follow. Time
        // out starts at 9, so its nurse is box 11.
        int firstName;
    };
    // Time out has no date picker of its own, hence the null; its date is taken from the sign-in.
    const Phase phases[] = {
        {"SIGN IN", std::begin(kSignIn), std::end(kSignIn), dtpDateSignIn, dtpTimeSignIn, 6},
        {"TIME OUT", std::begin(kTimeOut), std::end(kTimeOut), nullptr, dtpTimeOut, 9},
        {"SIGN OUT", std::begin(kSignOut), std::end(kSignOut), dtpDateSignOut, dtpTimeSignOut, 12},
    };
    auto* columns = new QHBoxLayout;
    for (const Phase& p : phases) {
        auto* box = new QGroupBox(QString::fromLatin1(p.title), content);
        auto* lines = new QVBoxLayout(box);
        // A checklist reads as a list: its lines close together, so that a
        // phase fits the screen's height.
        lines->setSpacing(2);
        for (const Line* l = p.begin; l != p.end; ++l) {
            QWidget* item;
            if (l->box < 0) {
                auto* label = newLabel(box, QString::fromUtf8(l->caption));
                label->setWordWrap(true);
                item = label;
            } else {
                // Several captions are whole sentences, so this type is used in place of a plain
                // QCheckBox, much as the labels above have word wrap turned on.
                auto* c = new WrappingCheckBox(QString::fromUtf8(l->caption), box);
                c->setObjectName(QStringLiteral("Check1_%1").arg(l->box));
                Check1.set(l->box, c);
                item = c;
            }
            // An indented line needs a row of its own to hold the space in front of it; the other
            // items go directly into the column.
            if (l->indent) {
                auto* row = new QHBoxLayout;
                row->addSpacing(20);
                row->addWidget(item, 1);
                lines->addLayout(row);
            } else {
                lines->addWidget(item);
            }
        }
        // Takes up the spare height, so the date, time and names stay at the bottom although the
        // phases differ in length.
        lines->addStretch(1);
        auto* foot = new QGridLayout;
        // Skipping row 0 leaves the other row numbers alone: time is in row 1 and the names in
        // rows 2 to 4 for each phase.
        if (p.date) {
            foot->addWidget(newLabel(box, QStringLiteral("Date:")), 0, 0);
            foot->addWidget(p.date, 0, 1);
        }
        foot->addWidget(newLabel(box, QStringLiteral("Time:")), 1, 0);
        foot->addWidget(p.time, 1, 1);
        const char* roles[] = {"Surgeon:", "Anesth:", "Nurse:"};
        for (int k = 0; k < 3; ++k) {
            foot->addWidget(newLabel(box, QString::fromLatin1(roles[k])), 2 + k, 0);
            foot->addWidget(txtPx[p.firstName + k], 2 + k, 1);
        }
        // Joining this layout to the group box also makes the box the parent of the pickers and
        // name boxes, which were created under the content widget.
        lines->addLayout(foot);
        columns->addWidget(box, 1);
    }
    page->addLayout(columns);

    frameWindow(dlg, content, makeCycleButtons(dlg));
}

void frmSSC::Form_Load()
{
    // The name comes from a global and not from a member of the window, so it has to hold this
    // patient's name when the form loads.
    txtPx[0]->setText(gPatientName);
    txtPx[2]->setText(IdNum);
    txtPx[4]->setText(HospNo);
    loadGuarded([this] {
        // gServerDate is read in the lines that follow, so the call has to come first. These
        // values remain as the defaults when there is no row.
        Get_ServerDate();
        for (QDateEdit* d : {dtpDateSignIn.data(), dtpDateSignOut.data()})
            d->setDate(gServerDate.date());
        for (QTimeEdit* t : {dtpTimeSignIn.data(), dtpTimeOut.data(), dtpTimeSignOut.data()})
            t->setTime(gServerDate.time());
        // Done before the row is read, because the return for a missing row would otherwise leave
        // moments held from an earlier load.
        for (recordargs::HeldMoment* m : {&m_signIn, &m_timeOut, &m_signOut})
            m->release();
        const RecordSet rs = loadRecord(QStringLiteral("STATION..tbORSSC"), IdNum);
        if (rs.Eof())
            return;
        const char* names[] = {"SurgeonSignIn", "AnesthesiologistSignIn", "NurseSignIn",
                               "SurgeonTimeOut", "AnesthesiologistTimeOut", "NurseTimeOut",
                               "SurgeonSignOut", "AnesthesiologistSignOut", "NurseSignOut"};
        // The order of the names matches boxes 6 to 14: entry 4, AnesthesiologistTimeOut, goes to
        // box 10. saveRecord spells out the same pairs one by one.
        for (int k = 0; k < 9; ++k)
            txtPx[6 + k]->setText(text(rs, QString::fromLatin1(names[k])));
        txtPx[1]->setText(text(rs, QStringLiteral("Operation")));
        const QVariant signIn = rs.Fields(QStringLiteral("SignIn"));
        // A phase without a stored moment keeps the server's date and time in its pickers.
        if (!signIn.isNull()) {
            dtpDateSignIn->setDate(signIn.toDateTime().date());
            dtpTimeSignIn->setTime(signIn.toDateTime().time());
        }
        // The date part of the stored time out has no picker, so just the time is shown.
        const QVariant timeOut = rs.Fields(QStringLiteral("TimeOut"));
        if (!timeOut.isNull())
            dtpTimeOut->setTime(timeOut.toDateTime().time());
        const QVariant signOut = rs.Fields(QStringLiteral("SignOut"));
        if (!signOut.isNull()) {
            dtpDateSignOut->setDate(signOut.toDateTime().date());
            dtpTimeSignOut->setTime(signOut.toDateTime().time());
        }
        nursinglist::applyChecks(rs.Fields(QStringLiteral("ChkBoxes")), Check1.range(0, 29));
        // These come after the pickers are set, since each member receives the stored value
        // together with what the pickers show for it. A null is passed on as well. The time out is
        // paired with the sign-in date, the same pairing saveRecord uses.
        m_signIn.hold(signIn, dtpDateSignIn->date(), dtpTimeSignIn->time());
        m_timeOut.hold(timeOut, dtpDateSignIn->date(), dtpTimeOut->time());
        m_signOut.hold(signOut, dtpDateSignOut->date(), dtpTimeSignOut->time());
    });
}

const RecordForm::Cycle& frmSSC::cycle() const
{
    // One shared object, made at the first call. The table name here has to match the one
    // Form_Load reads from.
    static const Cycle c{
        QStringLiteral("STATION..tbORSSC"),
        QStringLiteral("Do you want to save Surgical safety checklist record?"),
        QStringLiteral("Surgical safety checklist successfully saved."),
        QStringLiteral("Notificatioin"),
        QStringLiteral("Are you sure you want to delete Surgical safety checklist record for this patient?"),
        QStringLiteral("Surgical safety checklist record successfully deleted."),
        QStringLiteral("Deleted Surgical Safety Checklist"),
        QStringLiteral("SurgicalSafety.rpt"),
        QStringLiteral("Surgical Safety Checklist"),
        ErrorStyle::Common,
    };
    return c;
}

bool frmSSC::checkRequired()
{
    // Blanks alone count as empty. The trimmed text serves the test only; saveRecord stores the
    // box as typed.
    if (!txtPx[1]->text().trimmed().isEmpty())
        return true;
    MsgBox(QStringLiteral("Please provide name of procedure."), vbInformation, QStringLiteral("Notification"));
    return false;
}

void frmSSC::saveRecord()
{
    recordargs::SurgicalSafety r;
    r.IDNum = IdNum;
    r.SurgeonSignIn = txtPx[6]->text();
    r.AnesthesiologistSignIn = txtPx[7]->text();
    r.NurseSignIn = txtPx[8]->text();
    r.SurgeonTimeOut = txtPx[9]->text();
    r.AnesthesiologistTimeOut = txtPx[10]->text();
    r.NurseTimeOut = txtPx[11]->text();
    r.SurgeonSignOut = txtPx[12]->text();
    r.AnesthesiologistSignOut = txtPx[13]->text();
    r.NurseSignOut = txtPx[14]->text();
    r.Operation = txtPx[1]->text();
    // The boxes of the three phases go into one field, in the order of their numbers.
    r.ChkBoxes = nursinglist::encodeChecks(Check1.range(0, 29));
    // The time out carries the sign-in date.
    r.SignIn = m_signIn.value(dtpDateSignIn->date(), dtpTimeSignIn->time());
    // Changing the sign-in date therefore also changes the date handed in for the time out.
    r.TimeOut = m_timeOut.value(dtpDateSignIn->date(), dtpTimeOut->time());
    r.SignOut = m_signOut.value(dtpDateSignOut->date(), dtpTimeSignOut->time());
    r.UserID = m_signer;
    db().call(QStringLiteral("STATION..Nurse_SSC"), r.toParams());
}
