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

QWidget* frmSpecificProcedure::createWindow()
{
    return new QDialog;
}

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
    cmdOk = addControl<QPushButton>(w, "cmdOk");
    cmdOk->setText(QStringLiteral("OK"));
    cmdOk->setAutoDefault(false);
    cmdCancel = addControl<QPushButton>(w, "cmdCancel");
    cmdCancel->setText(QStringLiteral("Cancel"));
    cmdCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    g->addLayout(buttons, 6, 0, 1, 2);
    connect(cmdOk, &QPushButton::clicked, this, &frmSpecificProcedure::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSpecificProcedure::cmdCancel_Click);
    txtProcedure->installEventFilter(this);
}

void frmSpecificProcedure::cmdOk_Click()
{
    if (txtProcedure->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Please enter the Final RVS Description."), vbInformation, QStringLiteral("Notification"));
        return;
    }
    form<frmHBPSCaseRate>().Set_FinalRVSDescription(txtProcedure->text());
    Unload();
}

void frmSpecificProcedure::cmdCancel_Click()
{
    form<frmHBPSCaseRate>().blnCanceled = true;
    Unload();
}

bool frmSpecificProcedure::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtProcedure && event->type() == QEvent::KeyPress && !gSettings->DisableAutoUCaseHBPS()) {
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        if (typed.size() == 1 && typed.at(0).isLower()) {
            txtProcedure->insert(typed.toUpper());
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}
