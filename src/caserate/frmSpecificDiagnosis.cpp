/*
 * Offers candidate descriptions in a grid and sends the accepted one to the order window.
 * SplitDiagnosis or SetDiagnosis fills the grid, a double-click copies a row into the final box,
 * and the text can be edited there before OK passes it on. The box is disabled if it is empty when
 * the window is activated, so a first description has to come from the list.
 */
#include "caserate/frmSpecificDiagnosis.h"

#include "caserate/frmHBPSCaseRate.h"
#include "caserate/modHBPSCaseRate.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/msgbox.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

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

void frmSpecificDiagnosis::Form_Activate()
{
    // Text put into the box before activation keeps it enabled; otherwise it stays grey until
    // flxDiagnoses_DblClick fills it.
    const bool typed = !txtFinal->text().isEmpty();
    txtFinal->setEnabled(typed);
    txtFinal->setStyleSheet(typed ? QString() : QStringLiteral("background-color: rgb(192, 192, 192);"));
}

void frmSpecificDiagnosis::SplitDiagnosis(const QString& Text, const QString& Code)
{
    // Mode 0, unlike 34, lets a text without ";" be listed as a single entry when the code has no
    // rows of its own.
    Load_SpecificDiagnoses(Text, Code, 0);
}

void frmSpecificDiagnosis::SetDiagnosis(const QString& Text)
{
    // The grid is created with the window, so loading comes first. clearRows then drops the blank
    // row from Form_Load.
    Load();
    flxDiagnoses->clearRows();
    flxDiagnoses->AddItem(Text.trimmed());
}

void frmSpecificDiagnosis::flxDiagnoses_DblClick()
{
    txtFinal->setText(flxDiagnoses->TextMatrix(flxDiagnoses->Row(), 0));
    txtFinal->setEnabled(true);
    txtFinal->setStyleSheet(QString());
}

void frmSpecificDiagnosis::cmdOk_Click()
{
    // Spaces alone count as empty, but an accepted text is passed on untrimmed.
    if (txtFinal->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Please provide description of final diagnosis."), vbInformation, QStringLiteral("Notification"));
        return;
    }
    form<frmHBPSCaseRate>().Set_FinalICDDescription(txtFinal->text());
    Unload();
}
