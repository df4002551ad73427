/*
 * Shows a procedure's code and original description read-only above an editable final description.
 * OK refuses a blank text and leaves the window open; otherwise it hands the text to the order
 * window and unloads. The methods here do not fill the code or the reference text.
 */
#include "caserate/frmSpecificProcedure.h"

#include "caserate/frmHBPSCaseRate.h"
#include "platform/ui/msgbox.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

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
    // Trimming serves the test alone: a box holding two spaces is refused, while " EXCISION " goes
    // on with its outer spaces.
    if (txtProcedure->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Please enter the Final RVS Description."), vbInformation, QStringLiteral("Notification"));
        return;
    }
    // The text is handed over before Unload, while the box can still be read.
    form<frmHBPSCaseRate>().Set_FinalRVSDescription(txtProcedure->text());
    Unload();
}
