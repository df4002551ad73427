/*
 * Marks operating-room items as procedures and, in a second panel, creates or edits such items.
 * The upper group finds an item through gCodeSearch and writes its mark to tbCoOtherRevenue; the
 * lower panel, hidden at first, uses the same search to load an item or start a new one. The two
 * panels keep separate code boxes, but both searches set the section on the shared gCodeSearch
 * before using it. Whether the lower panel is open is kept in the caption of cmdNew, and whether a
 * save creates or edits follows from its code box being empty or filled.
 */
#include "charges/frmTagORProcedures.h"

#include "components/clsCodeSearch.h"
#include "components/clsCurrentuser.h"
#include "platform/db/connection.h"
#include "platform/ui/guard.h"
#include "platform/ui/msgbox.h"
#include "platform/vb/vb.h"
#include "shared/clsSettings.h"
#include "shared/frmRequestingDoctor.h"
#include "shared/globals.h"
#include "shared/modCommon.h"
#include "shared/modRates.h"

#include <QCheckBox>
#include <QDialog>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kNotification = QStringLiteral("Notification");
const QString kNotificationBang = QStringLiteral("Notification!");
const QString kConfirmation = QStringLiteral("Confirmation");

// Runs `onEnter` for Enter in the box and `onOtherKey` for any other key.
class EnterFilter : public QObject {
public:
    // The filter belongs to the parent passed in, here the box it watches, so it is deleted along
    // with that box. onOtherKey may be left out; onEnter is called without a test and has to be
    // given.
    EnterFilter(QObject* parent, std::function<void()> onEnter, std::function<void()> onOtherKey = {})
        : QObject(parent), m_enter(std::move(onEnter)), m_other(std::move(onOtherKey))
    {
    }

protected:
    // Returning true for Enter stops the key at the box, so it doesn't go on to press a default
    // button of the dialog. Other keys return false and reach the box as usual, after onOtherKey
    // has run.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        // Qt reports the main Enter key and the one on the keypad as different keys, so both are
        // tested.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            m_enter();
            return true;
        }
        if (m_other)
            m_other();
        return false;
    }

private:
    std::function<void()> m_enter, m_other;
};

} // namespace

QWidget* frmTagORProcedures::createWindow()
{
    return new QDialog;
}

void frmTagORProcedures::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("OR Revenue - Procedure Tagging"));
    auto* v = new QVBoxLayout(w);

    fUsers = addControl<QGroupBox>(w, "fUsers");
    fUsers->setTitle(QStringLiteral("SEARCH ITEMS"));
    auto* sg = new QGridLayout(fUsers);
    sg->addWidget(new QLabel(QStringLiteral("Code")), 0, 0);
    sg->addWidget(new QLabel(QStringLiteral("Item Name")), 0, 1);
    txtCode = addControl<QLineEdit>(fUsers, "txtCode");
    txtCode->setMaxLength(20);
    txtDesc = addControl<QLineEdit>(fUsers, "txtDesc");
    txtDesc->setReadOnly(true);
    cmdSearch = addControl<QToolButton>(fUsers, "cmdSearch");
    cmdSearch->setIcon(w->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    cmdSearch->setToolTip(QStringLiteral("Search"));
    sg->addWidget(txtCode, 1, 0);
    sg->addWidget(txtDesc, 1, 1);
    sg->addWidget(cmdSearch, 1, 2);
    chkProcedure = addControl<QCheckBox>(fUsers, "chkProcedure");
    chkProcedure->setText(QStringLiteral("OR Procedure"));
    cmdSave = addControl<QPushButton>(fUsers, "cmdSave");
    cmdSave->setText(QStringLiteral("Save"));
    cmdNew = addControl<QPushButton>(fUsers, "cmdNew");
    cmdNew->setText(QStringLiteral("Create New"));
    // Hidden until Form_Load has read the setting that allows new procedures.
    cmdNew->setVisible(false);
    auto* sb = new QHBoxLayout;
    sb->addWidget(chkProcedure);
    sb->addStretch();
    sb->addWidget(cmdSave);
    sb->addWidget(cmdNew);
    sg->addLayout(sb, 2, 0, 1, 3);
    sg->setColumnStretch(1, 1);
    v->addWidget(fUsers);

    Frame1 = addControl<QGroupBox>(w, "Frame1");
    Frame1->setTitle(QStringLiteral("CREATE NEW/EDIT PROCEDURE"));
    auto* cg = new QGridLayout(Frame1);
    cg->addWidget(new QLabel(QStringLiteral("Code")), 0, 0);
    txtCodeNewEdit = addControl<QLineEdit>(Frame1, "txtCodeNewEdit");
    txtCodeNewEdit->setMaxLength(20);
    cmdSearchNew = addControl<QToolButton>(Frame1, "cmdSearchNew");
    cmdSearchNew->setIcon(w->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    cmdSearchNew->setToolTip(QStringLiteral("Search"));
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(txtCodeNewEdit);
    codeRow->addWidget(cmdSearchNew);
    codeRow->addStretch();
    cg->addLayout(codeRow, 0, 1);
    cg->addWidget(new QLabel(QStringLiteral("Item Name")), 1, 0);
    txtNewProcedureDescription = addControl<QLineEdit>(Frame1, "txtNewProcedureDescription");
    txtNewProcedureDescription->setMaxLength(150);
    cg->addWidget(txtNewProcedureDescription, 1, 1);
    cg->addWidget(new QLabel(QStringLiteral("Rate")), 2, 0);
    txtRate = addControl<QLineEdit>(Frame1, "txtRate");
    txtRate->setMaxLength(15);
    cg->addWidget(txtRate, 2, 1);
    cmdClear = addControl<QPushButton>(Frame1, "cmdClear");
    cmdClear->setText(QStringLiteral("Clear"));
    cmdSaveNewPRC = addControl<QPushButton>(Frame1, "cmdSaveNewPRC");
    cmdSaveNewPRC->setText(QStringLiteral("Save"));
    auto* cb = new QHBoxLayout;
    cb->addStretch();
    cb->addWidget(cmdClear);
    cb->addWidget(cmdSaveNewPRC);
    cg->addLayout(cb, 3, 0, 1, 2);
    Frame1->setVisible(false);
    v->addWidget(Frame1);

    cmdCancel = addControl<QPushButton>(w, "cmdCancel");
    cmdCancel->setText(QStringLiteral("Cancel"));
    markCancelButton(cmdCancel);
    auto* foot = new QHBoxLayout;
    foot->addStretch();
    foot->addWidget(cmdCancel);
    v->addLayout(foot);
    v->addStretch();

    // Names are entered in capitals.
    connect(txtNewProcedureDescription, &QLineEdit::textEdited, txtNewProcedureDescription, [box = txtNewProcedureDescription.get()](const QString& t) {
        QString upper;
        // Converts one UTF-16 unit at a time, so the text keeps its length and the saved cursor
        // position still fits.
        for (QChar ch : t)
            upper += QChar(char16_t(Upper_Key(ch.unicode())));
        // Text already in capitals is left alone. When it does change, setText would leave the
        // cursor at the end, which would disturb typing in the middle of a name, so the position
        // is restored.
        if (upper != t) {
            const int pos = box->cursorPosition();
            box->setText(upper);
            box->setCursorPosition(pos);
        }
    });
    // A changed code needs a new search before its mark can be saved.
    txtCode->installEventFilter(new EnterFilter(
        txtCode, [this] { Guarded([this] { cmdSearch_Click(); }); },
        [this] {
            // Runs on any key but Enter, arrow keys included. The blank name then makes
            // cmdSave_Click refuse until a search fills it again.
            if (txtDesc)
                txtDesc->clear();
        }));
    txtCodeNewEdit->installEventFilter(new EnterFilter(txtCodeNewEdit, [this] { Guarded([this] { cmdSearchNew_Click(); }); }));
    connect(cmdSearch, &QToolButton::clicked, this, [this] { Guarded([this] { cmdSearch_Click(); }); });
    // cmdSave_Click catches its own database errors, so it is connected directly, while the
    // searches and cmdSaveNewPRC_Click have no handler and go through Guarded.
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdNew, &QPushButton::clicked, this, [this] { cmdNew_Click(); });
    connect(cmdSearchNew, &QToolButton::clicked, this, [this] { Guarded([this] { cmdSearchNew_Click(); }); });
    connect(cmdSaveNewPRC, &QPushButton::clicked, this, [this] { Guarded([this] { cmdSaveNewPRC_Click(); }); });
    connect(cmdClear, &QPushButton::clicked, this, [this] { cmdClear_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Unload(); });
    w->resize(560, 160);
}

void frmTagORProcedures::Form_Load()
{
    if (gSettings->OREnableCreateNewProcedure())
        cmdNew->setVisible(true);
    if (blnCreateNew) {
        // From the charge screen the create panel opens whatever the switch says.
        fUsers->setEnabled(false);
        // cmdNew_Click toggles, and the panel is still closed at this point, so the call opens it.
        // cmdNew lies inside the disabled group, so the user can't close the panel with it and
        // leaves through cmdCancel.
        cmdNew_Click();
    }
}

void frmTagORProcedures::Form_Unload(bool& cancel)
{
    Q_UNUSED(cancel);
    // Resets the request, so a later load opens the create panel only if the flag has been set
    // again. cancel is left untouched, so the form never blocks its own closing.
    blnCreateNew = false;
}

// The caption doubles as the state, so the text compared here must match the one showCreatePanel
// sets. Before the button exists the panel counts as closed.
bool frmTagORProcedures::CreatePanelOpen() const
{
    return cmdNew && cmdNew->text() == QLatin1String("Cancel");
}

// Changes the caption and the visibility together, which keeps CreatePanelOpen truthful; showing
// or hiding Frame1 elsewhere would break that.
void frmTagORProcedures::showCreatePanel(bool open)
{
    cmdNew->setText(open ? QStringLiteral("Cancel") : QStringLiteral("Create New"));
    Frame1->setVisible(open);
    // The window grows to show the panel and shrinks back without it.
    if (QWidget* w = window()) {
        if (QLayout* l = w->layout()) {
            // The layout is recalculated at once so that sizeHint already reflects the panel's new
            // visibility. Otherwise the resize below could use the old height. The width chosen by
            // the user is kept.
            l->invalidate();
            l->activate();
        }
        w->resize(w->width(), w->sizeHint().height());
        if (QLayout* l = Frame1->layout())
            l->activate();
    }
}

void frmTagORProcedures::cmdNew_Click()
{
    showCreatePanel(!CreatePanelOpen());
}

// Looks the typed code up among the items of section OR and fills the code, name and mark from the
// result. When the search returns nothing, the fields stay as they are.
void frmTagORProcedures::cmdSearch_Click()
{
    gCodeSearch->OtherSectionID = QStringLiteral("OR");
    if (!gCodeSearch->SearchListing(txtCode->text().trimmed(), clsCodeSearch::kOtherRevenue))
        return;
    const clsCodeSearchRecord* r = gCodeSearch->OtherRevenueRecord();
    // Setting the text from code raises no key press, so the filter on txtCode doesn't clear the
    // name filled in next.
    txtCode->setText(r->ResultCode());
    txtDesc->setText(r->OtherRevenue());
    // Reads the mark for the code the search returned, which may differ from what was typed.
    chkProcedure->setChecked(Is_ORProcedure(txtCode->text()));
}

void frmTagORProcedures::cmdSave_Click()
{
    // The name is filled by a search and cleared by further typing, so a blank one means the
    // current code has not been looked up.
    if (txtDesc->text().trimmed().isEmpty() || txtCode->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Please select item to update."), vbInformation, kNotification);
        return;
    }
    const bool procedure = chkProcedure->isChecked();
    try {
        // A procedure is an item whose SectionID is PRC, and untagging writes an empty value over
        // it. The section condition keeps an item with the same code in another section from being
        // changed.
        db().execute(QStringLiteral("UPDATE BUILD_FILE..tbCoOtherRevenue SET SectionID = ? "
                                    "WHERE OtherSectionID = 'OR' AND OtherRevenueID = ?"),
                     {procedure ? QStringLiteral("PRC") : QString(), txtCode->text()});
    } catch (const std::exception& e) {
        Show_Error(e);
        return;
    }
    MsgBox(procedure ? QStringLiteral("Item successfully tagged as a procedure.")
                     : QStringLiteral("Item successfully untagged as a procedure."),
           vbInformation, kNotification);
}

// Ends in one of three ways: an item found is loaded for editing, a Yes to the question prepares a
// new entry, and a No returns the user to the code box.
void frmTagORProcedures::cmdSearchNew_Click()
{
    gCodeSearch->OtherSectionID = QStringLiteral("OR");
    if (gCodeSearch->SearchListing(txtCodeNewEdit->text().trimmed(), clsCodeSearch::kOtherRevenue)) {
        const clsCodeSearchRecord* r = gCodeSearch->OtherRevenueRecord();
        txtCodeNewEdit->setText(r->ResultCode());
        txtNewProcedureDescription->setText(r->OtherRevenue());
        // Remembers the name before the user changes it, for the FROM part of the change-log line.
        // It is read back from the box, so it is cut to the same 150 characters the user sees.
        m_foundName = txtNewProcedureDescription->text();
        const QVariant rate = r->Rate(QLatin1Char('A'));
        // A null rate shows as an empty box, and the save then insists on one being entered.
        txtRate->setText(rate.isNull() ? QString() : QString::number(rate.toDouble(), 'f', 2));
        // Locks the code of the item found, so the update can't be sent under a code typed over
        // it. cmdClear_Click or a successful save unlocks it.
        txtCodeNewEdit->setReadOnly(!txtCodeNewEdit->text().isEmpty());
        txtNewProcedureDescription->setFocus();
        cmdSaveNewPRC->setText(QStringLiteral("Update"));
        return;
    }
    if (MsgBox(QStringLiteral("Procedure unable to locate, is this a new procedure?"), vbYesNo | vbQuestion, kConfirmation) == vbYes) {
        // The text is tested before it is cleared two lines below. A code that was typed but not
        // found therefore leaves the box locked and empty, and the empty code is what makes the
        // save create a new item.
        txtCodeNewEdit->setReadOnly(!txtCodeNewEdit->text().isEmpty());
        txtNewProcedureDescription->setFocus();
        txtCodeNewEdit->clear();
    } else {
        txtCodeNewEdit->setFocus();
    }
}

// Checks the input, asks for confirmation, then writes the item and its log line. The early
// returns and a database error both leave the name and code in place for another try; a rate that
// isn't numeric is the one entry cleared.
void frmTagORProcedures::cmdSaveNewPRC_Click()
{
    const QString name = txtNewProcedureDescription->text();
    const QString rate = txtRate->text();
    if (name.isEmpty() || rate.isEmpty()) {
        MsgBox(QStringLiteral("Either field must not be empty!"), vbInformation, QStringLiteral("Warning"));
        return;
    }
    if (!vb::IsNumeric(rate)) {
        MsgBox(QStringLiteral("Enter numeric values only for RATE."), vbInformation, kNotificationBang);
        txtRate->clear();
        return;
    }
    if (MsgBox(QStringLiteral("Are you sure you want to save new/edited operation procedure details?"), vbYesNo | vbQuestion,
               kConfirmation)
        != vbYes) {
        MsgBox(QStringLiteral("User Cancelled."), vbInformation, kNotificationBang);
        return;
    }
    const QString code = txtCodeNewEdit->text();
    // An empty code means a new item. With no code, the name APPENDECTOMY logs CREATED NEW
    // PROCEDURE: APPENDECTOMY; with a code, the log shows the name found by the search and the
    // name being saved.
    const QString remark = code.isEmpty() ? QStringLiteral("CREATED NEW PROCEDURE: ") + name
                                          : QStringLiteral("EDITED PROCEDURE FROM: ") + m_foundName + QStringLiteral(" TO ") + name;
    // The procedure and its change-log line stand or fall together, and both
    // are written before the user is told the save went through.
    {
        Transaction t(db());
        db().call(QStringLiteral("STATION..Save_New_ORProcedure"), {code, name, rate, gCurrentUser->EmployeeCode()});
        db().call(QStringLiteral("Build_File..spBuild_LogUserUpdate"), {gCurrentUser->EmployeeCode(), QStringLiteral("OR"), remark});
        t.commit();
    }
    MsgBox(QStringLiteral("New procedure saved and entered by '") + gCurrentUser->EmployeeName() + QStringLiteral("'."), vbInformation,
           kNotificationBang);
    MsgBox(QStringLiteral("PLEASE CONTACT IT STAFF AND OTHER CONCERNED IF THERE WERE CHANGES. Thank you. "), vbInformation, kNotificationBang);
    // Reached after the commit, so the entries are lost only once they are stored. The code box is
    // unlocked and the caption set back, ready for another item.
    txtNewProcedureDescription->clear();
    txtRate->clear();
    txtCodeNewEdit->clear();
    txtCodeNewEdit->setReadOnly(false);
    cmdSaveNewPRC->setText(QStringLiteral("Save"));
}

// Drops the loaded item without saving. Clearing a box doesn't lift its read-only state, so the
// code box is unlocked separately; otherwise no other code could be typed after an item had been
// found.
void frmTagORProcedures::cmdClear_Click()
{
    txtCodeNewEdit->clear();
    txtCodeNewEdit->setReadOnly(false);
    txtNewProcedureDescription->clear();
    txtRate->clear();
    cmdSaveNewPRC->setText(QStringLiteral("Save"));
}
