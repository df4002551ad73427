/*
 * Lets the user settle the final wording of a diagnosis or a procedure in two dialogs and hands it
 * to frmHBPSCaseRate. Both get their buttons from addButtons, which also records the box whose
 * keys the shared event filter passes to the dialog's own handler, where small letters become
 * capitals unless a setting turns that off. OK gives the text to the case-rate form and unloads;
 * Cancel sets blnCanceled there instead.
 */
#include "caserate/descriptiondialog.h"

#include "caserate/frmHBPSCaseRate.h"
#include "caserate/modHBPSCaseRate.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/msgbox.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QWidget* DescriptionDialog::createWindow()
{
    return new QDialog;
}

// Call it after the text box is made, as the filter is installed on it here, and once per dialog,
// since a single box and handler are remembered. The handler must return true for a key it has
// dealt with itself.
void DescriptionDialog::addButtons(QWidget* w, QGridLayout* grid, int row, QLineEdit* box, std::function<bool(QKeyEvent*)> keyPress)
{
    cmdOk = addControl<QPushButton>(w, "cmdOk");
    cmdOk->setText(QStringLiteral("OK"));
    // An auto-default button in a QDialog would be pressed by Enter in the text box, so both
    // buttons give that up.
    cmdOk->setAutoDefault(false);
    cmdCancel = addControl<QPushButton>(w, "cmdCancel");
    cmdCancel->setText(QStringLiteral("Cancel"));
    markCancelButton(cmdCancel);
    cmdCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, row, 0, 1, 2);
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, &DescriptionDialog::cmdCancel_Click);
    m_upperBox = box;
    m_keyPress = std::move(keyPress);
    box->installEventFilter(this);
}

void DescriptionDialog::cmdCancel_Click()
{
    // Tells the case-rate form that no text is coming; the OK handlers here leave the flag alone.
    form<frmHBPSCaseRate>().blnCanceled = true;
    Unload();
}

// Takes over a key that yields one small letter: "a" is inserted as "A" at the cursor, in place of
// any selection, and true is returned. Capitals, digits and Backspace return false and are left to
// the box.
bool DescriptionDialog::typeCapitals(QKeyEvent* key)
{
    const QString typed = key->text();
    if (gSettings->DisableAutoUCaseHBPS() || typed.size() != 1 || !typed.at(0).isLower())
        return false;
    m_upperBox->insert(typed.toUpper());
    return true;
}

bool DescriptionDialog::eventFilter(QObject* watched, QEvent* event)
{
    // A true answer ends the event here, or the box would add the small letter too. m_keyPress is
    // tested because calling an empty std::function throws.
    if (watched == m_upperBox && event->type() == QEvent::KeyPress && m_keyPress && m_keyPress(static_cast<QKeyEvent*>(event)))
        return true;
    return Form::eventFilter(watched, event);
}

void frmSpecificDiagnosis::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("Entry for ICD Description"));
    auto* g = new QGridLayout(w);
    txtICD = addControl<QLineEdit>(w, "txtICD");
    txtICD->setReadOnly(true);
    g->addWidget(new QLabel(QStringLiteral("ICD CODE : "), w), 0, 0);
    g->addWidget(txtICD, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("LIST OF POSSIBLE DESCRIPTIONS FOR FINAL DIAGNOSIS:"), w), 1, 0, 1, 2);
    flxDiagnoses = addControl<FlexGrid>(w, "flxDiagnoses");
    flxDiagnoses->setEditTriggers(QAbstractItemView::NoEditTriggers);
    flxDiagnoses->horizontalHeader()->setStretchLastSection(true);
    flxDiagnoses->setMinimumSize(560, 180);
    g->addWidget(flxDiagnoses, 2, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Double-click the selected item."), w), 3, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("FINAL DIAGNOSIS:"), w), 4, 0, 1, 2);
    txtFinal = addControl<QLineEdit>(w, "txtFinal");
    g->addWidget(txtFinal, 5, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Note: You may edit description using the text box below."), w), 6, 0, 1, 2);
    addButtons(w, g, 7, txtFinal, [this](QKeyEvent* key) { return txtFinal_KeyPress(key); });
    connect(flxDiagnoses, &FlexGrid::DblClick, this, &frmSpecificDiagnosis::flxDiagnoses_DblClick);
}

// The final description is typed in capitals.
bool frmSpecificDiagnosis::txtFinal_KeyPress(QKeyEvent* key)
{
    return typeCapitals(key);
}

void frmSpecificDiagnosis::Form_Load()
{
    flxDiagnoses->setCols(1);
    flxDiagnoses->setRows(2);
    flxDiagnoses->setTextMatrix(0, 0, QStringLiteral("Description"));
}

// An empty box is grey and closed to typing until a description is double-clicked; a text already
// there can be edited at once.
void frmSpecificDiagnosis::Form_Activate()
{
    const bool typed = !txtFinal->text().isEmpty();
    txtFinal->setEnabled(typed);
    txtFinal->setStyleSheet(typed ? QString() : QStringLiteral("background-color: rgb(192, 192, 192);"));
}

void frmSpecificDiagnosis::SplitDiagnosis(const QString& Text, const QString& Code)
{
    Load_SpecificDiagnoses(Text, Code, 0);
}

void frmSpecificDiagnosis::SetDiagnosis(const QString& Text)
{
    // The window is loaded before its grid is touched; the list is then replaced by this one
    // description.
    Load();
    flxDiagnoses->clearRows();
    flxDiagnoses->AddItem(Text.trimmed());
}

// Overwrites what the box held, edits included, and lifts the lock set by Form_Activate.
void frmSpecificDiagnosis::flxDiagnoses_DblClick()
{
    txtFinal->setText(flxDiagnoses->TextMatrix(flxDiagnoses->Row(), 0));
    txtFinal->setEnabled(true);
    txtFinal->setStyleSheet(QString());
}

void frmSpecificDiagnosis::cmdOk_Click()
{
    if (txtFinal->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Please provide description of final diagnosis."), vbInformation, QStringLiteral("Notification"));
        return;
    }
    // The trimmed text was just for the test: the form gets the wording as typed, outer spaces
    // included, before the window unloads.
    form<frmHBPSCaseRate>().Set_FinalICDDescription(txtFinal->text());
    Unload();
}

// Has no list and no lock, unlike the diagnosis dialog: the original description is read-only for
// reference, and the final one can be typed from the start.
void frmSpecificProcedure::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("Entry for ICD Description"));
    auto* g = new QGridLayout(w);
    txtRVS = addControl<QLineEdit>(w, "txtRVS");
    txtRVS->setReadOnly(true);
    txtOriginalProcedure = addControl<QLineEdit>(w, "txtOriginalProcedure");
    txtOriginalProcedure->setReadOnly(true);
    txtOriginalProcedure->setMinimumWidth(480);
    txtProcedure = addControl<QLineEdit>(w, "txtProcedure");
    g->addWidget(new QLabel(QStringLiteral("RVS CODE : "), w), 0, 0);
    g->addWidget(txtRVS, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("ORIGINAL RVS DESCRIPTION:"), w), 1, 0, 1, 2);
    g->addWidget(txtOriginalProcedure, 2, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("FINAL RVS DESCRIPTION:"), w), 3, 0, 1, 2);
    g->addWidget(txtProcedure, 4, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("NOTE: Please use description above as your reference for the Final RVS Description."), w), 5, 0, 1, 2);
    addButtons(w, g, 6, txtProcedure, [this](QKeyEvent* key) { return txtProcedure_KeyPress(key); });
}

// The final description is typed in capitals.
bool frmSpecificProcedure::txtProcedure_KeyPress(QKeyEvent* key)
{
    return typeCapitals(key);
}

void frmSpecificProcedure::cmdOk_Click()
{
    // Spaces alone count as blank and keep the dialog open; Cancel remains the way out without a
    // description.
    if (txtProcedure->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Please enter the Final RVS Description."), vbInformation, QStringLiteral("Notification"));
        return;
    }
    form<frmHBPSCaseRate>().Set_FinalRVSDescription(txtProcedure->text());
    Unload();
}
