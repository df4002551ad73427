/*
 * Shows one discharge notice in a dialog and lets the user record that the patient is cleared,
 * with a remark. buildControls lays out the boxes, then Form_Load fills them from a single stored
 * procedure row looked up by IdNum, which the caller must have set by then. A notice that already
 * has a clear date turns the window into a plain viewer. Otherwise cmdSave_Click sends the
 * admission number, the current user's code and the remark to a second procedure and closes the
 * window once that succeeds.
 */
#include "discharge/frmClearPatient.h"
#include "components/keypreview.h"

#include "components/clsCurrentuser.h"
#include "discharge/modDischarge.h"
#include "platform/db/connection.h"
#include "platform/ui/guard.h"
#include "shared/globals.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A Null column becomes an empty string, so a box stays blank when the notice lacks that value.
QString text(const RecordSet& rs, const char* field)
{
    const Field f = rs.Fields(QString::fromLatin1(field));
    return f.isNull() ? QString() : f.toString();
}

} // namespace

QWidget* frmClearPatient::createWindow()
{
    return new QDialog;
}

// No apostrophe reaches any box of the window.
bool frmClearPatient::Form_KeyPress(const QKeyEvent* key)
{
    return Is_SwallowedKey(key);
}

void frmClearPatient::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("Clear Patient"));
    auto* layout = new QVBoxLayout(w);
    // Each call appends a titled group to the window's layout, so the groups appear from top to
    // bottom in call order.
    auto frame = [&](const QString& title) {
        auto* g = new QGroupBox(title, w);
        layout->addWidget(g);
        return new QGridLayout(g);
    };
    // Every logical column takes two grid columns, caption then box: col 1 puts its caption in
    // grid column 2 and its box in 3. The parent is the group box, because frame builds the grid
    // directly on it. Boxes made here are read-only.
    auto line = [&](QGridLayout* grid, int row, int col, const QString& caption, const char* name) {
        QWidget* parent = grid->parentWidget();
        auto* box = addControl<QLineEdit>(parent, name);
        box->setReadOnly(true);
        grid->addWidget(new QLabel(caption, parent), row, col * 2);
        grid->addWidget(box, row, col * 2 + 1);
        return box;
    };
    // The box spans grid columns 1 to 3, level with the two caption and box pairs that line places
    // in a row. It starts editable, so the caller must lock it where needed.
    auto memo = [&](QGridLayout* grid, int row, const QString& caption, const char* name) {
        QWidget* parent = grid->parentWidget();
        auto* box = addControl<QPlainTextEdit>(parent, name);
        // Without this the Tab key would type a tab into the memo instead of moving to the next
        // control.
        box->setTabChangesFocus(true);
        box->setMaximumHeight(80);
        grid->addWidget(new QLabel(caption, parent), row, 0);
        grid->addWidget(box, row, 1, 1, 3);
        return box;
    };

    QGridLayout* name = frame(QStringLiteral("Patient's Name"));
    txtLastName = line(name, 0, 0, QStringLiteral("Last Name "), "txtLastName");
    txtFirstName = line(name, 0, 1, QStringLiteral("First Name  "), "txtFirstName");
    txtMiddleName = line(name, 1, 0, QStringLiteral("Middle Name "), "txtMiddleName");

    QGridLayout* hospital = frame(QStringLiteral("Hospital Information"));
    txtHospNum = line(hospital, 0, 0, QStringLiteral("Hospital No."), "txtHospNum");
    txtIdNum = line(hospital, 0, 1, QStringLiteral("Admission No."), "txtIdNum");
    txtAdmDate = line(hospital, 1, 0, QStringLiteral("Admission Date"), "txtAdmDate");
    txtRoomID = line(hospital, 1, 1, QStringLiteral("Room No."), "txtRoomID");
    txtDoctor = line(hospital, 2, 0, QStringLiteral("Attending Doctor"), "txtDoctor");

    QGridLayout* notice = frame(QStringLiteral("Notice Information"));
    txtNoticeDate = line(notice, 0, 0, QStringLiteral("Notice Date/Time "), "txtNoticeDate");
    txtOrderDate = line(notice, 0, 1, QStringLiteral("Order Date/Time "), "txtOrderDate");
    txtDischargeNurse = line(notice, 1, 0, QStringLiteral("Discharge Nurse"), "txtDischargeNurse");
    txtRemarks = memo(notice, 2, QStringLiteral("Remarks"), "txtRemarks");
    txtRemarks->setReadOnly(true);

    QGridLayout* clearing = frame(QStringLiteral("Clearing Information"));
    txtClearedBy = line(clearing, 0, 0, QStringLiteral("Cleared by:"), "txtClearedBy");
    txtClearDate = line(clearing, 0, 1, QStringLiteral("Cleared Date:"), "txtClearDate");
    txtClearRemarks = memo(clearing, 1, QStringLiteral("Remarks"), "txtClearRemarks");

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdSave = addControl<QPushButton>(w, "cmdSave");
    cmdSave->setText(QStringLiteral("&Save"));
    cmdIgnore = addControl<QPushButton>(w, "cmdIgnore");
    cmdIgnore->setText(QStringLiteral("&Ignore"));
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdIgnore);
    layout->addLayout(buttons);

    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdIgnore, &QPushButton::clicked, this, [this] { cmdIgnore_Click(); });
    Install_DischargeKeyFilter(w, [this](const QKeyEvent* key) { return Form_KeyPress(key); });
}

// When no row comes back the boxes stay empty, and the empty txtIdNum later makes cmdSave_Click
// refuse to save.
void frmClearPatient::Form_Load()
{
    Guarded([this] {
        const RecordSet rs = db().call(QStringLiteral("STATION..spOR_LoadDischargeNoticePatient"), {IdNum.trimmed()});
        if (rs.Eof())
            return;
        txtLastName->setText(text(rs, "LastName"));
        txtFirstName->setText(text(rs, "FirstName"));
        txtMiddleName->setText(text(rs, "MiddleName"));
        txtHospNum->setText(text(rs, "HospNum"));
        txtIdNum->setText(text(rs, "IdNum"));
        txtAdmDate->setText(General_DateText(rs.Fields(QStringLiteral("AdmDate"))));
        txtRoomID->setText(text(rs, "RoomID"));
        txtDoctor->setText(text(rs, "Doctor"));
        txtNoticeDate->setText(General_DateText(rs.Fields(QStringLiteral("Noticedate"))));
        txtOrderDate->setText(General_DateText(rs.Fields(QStringLiteral("OrderedDate"))));
        txtDischargeNurse->setText(text(rs, "DischargeNurse"));
        txtRemarks->setPlainText(text(rs, "Remarks"));
        // The clear date alone decides whether the notice counts as cleared; the name shown as
        // clearing it depends separately on UserID.
        const bool cleared = !rs.Fields(QStringLiteral("ClearDate")).isNull();
        // With no user on record, the current user is proposed as "(code) name". This is display
        // only, since saving passes the employee code itself.
        if (rs.Fields(QStringLiteral("UserID")).isNull())
            txtClearedBy->setText(gCurrentUser ? QStringLiteral("(") + gCurrentUser->EmployeeCode() + QStringLiteral(") ") + gCurrentUser->EmployeeName()
                                               : QString());
        else
            txtClearedBy->setText(text(rs, "UserID"));
        txtClearDate->setText(cleared ? General_DateText(rs.Fields(QStringLiteral("ClearDate"))) : QStringLiteral("For clearing"));
        // A finished clearing can't be saved again or have its remark edited, and the remaining
        // button only closes the window.
        if (cleared) {
            txtClearRemarks->setPlainText(text(rs, "ClearRemarks"));
            txtClearRemarks->setReadOnly(true);
            cmdSave->setEnabled(false);
            cmdIgnore->setText(QStringLiteral("&Close"));
        }
    });
}

// The number comes from txtIdNum, which the loaded row filled, and not from IdNum, so a number
// that matched no notice can't be sent.
void frmClearPatient::cmdSave_Click()
{
    // Without a notice there is nobody to clear.
    if (txtIdNum->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("There is no admission number to clear."), vbExclamation, QStringLiteral("Notification"));
        return;
    }
    const bool saved = Guarded([this] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The destructor puts the cursor back however the block is left, by exception too, and
        // before the success message appears.
        struct Restore {
            ~Restore() { QApplication::restoreOverrideCursor(); }
        } restore;
        QString remarks = txtClearRemarks->toPlainText();
        // The key filter sees only key presses, so pasted apostrophes are replaced here:
        // "patient's" is stored as "patient`s".
        remarks.replace(QLatin1Char('\''), QLatin1Char('`'));
        db().call(QStringLiteral("STATION..spOR_ClearPatientForDischarge"),
                  {txtIdNum->text().trimmed(), gCurrentUser ? gCurrentUser->EmployeeCode() : QString(), remarks});
    });
    // On failure the window stays open with the typed remark, so the user can try again.
    if (!saved)
        return;
    MsgBox(QStringLiteral("Patient has been cleared for discharge."), vbInformation, vbAppTitle);
    Unload();
}

// Closes without writing anything, so a typed remark is dropped. The same handler serves the
// button when it reads "Close".
void frmClearPatient::cmdIgnore_Click()
{
    Unload();
}
