/*
 * Turns a choice between two revenue types into the single parameter of the StockMonitoring
 * report. The form runs no query itself: cmdView_Click opens the report with the chosen code,
 * shows it and then closes the dialog.
 */
#include "charges/frmStockMonitoring.h"

#include "platform/ui/msgbox.h"
#include "shared/modCommon.h"
#include "shared/modReports.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

QWidget* frmStockMonitoring::createWindow()
{
    return new QDialog;
}

void frmStockMonitoring::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("Stock Monitoring"));
    auto* v = new QVBoxLayout(w);
    v->addWidget(new QLabel(QStringLiteral("Revenue Selection"), w));
    optLocations0 = addControl<QRadioButton>(w, "optLocations_0");
    optLocations0->setText(QStringLiteral("OR Medicines"));
    optLocations1 = addControl<QRadioButton>(w, "optLocations_1");
    optLocations1->setText(QStringLiteral("OR Supplies"));
    v->addWidget(optLocations0);
    v->addWidget(optLocations1);
    auto* buttons = new QHBoxLayout;
    cmdView = addControl<QPushButton>(w, "cmdBtn_0");
    cmdView->setText(QStringLiteral("View"));
    cmdClose = addControl<QPushButton>(w, "cmdBtn_1");
    cmdClose->setText(QStringLiteral("Close"));
    buttons->addWidget(cmdView);
    buttons->addWidget(cmdClose);
    v->addLayout(buttons);
    connect(cmdView, &QPushButton::clicked, this, [this] { cmdView_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { Unload(); });
}

void frmStockMonitoring::cmdView_Click()
{
    // Stays empty when neither button is chosen, which is possible because the form selects none
    // when it is built; the check below then asks for a choice.
    QString revenue;
    if (optLocations0->isChecked())
        revenue = QStringLiteral("OM");
    else if (optLocations1->isChecked())
        revenue = QStringLiteral("OS");
    if (revenue.isEmpty()) {
        MsgBox(QStringLiteral("Please select revenue to view stock monitoring."), vbInformation, QStringLiteral("Notification"));
        return;
    }
    try {
        // The report must be opened with its parameter before it is shown. If either call throws,
        // the error is displayed and the early return keeps the dialog open with its selection;
        // Unload is reached on success alone.
        Open_Report(Report_Path(QStringLiteral("StockMonitoring.RPT")), {revenue});
        Show_Report(false, QStringLiteral("Stocks Monitoring"), false, true, false);
    } catch (const std::exception& e) {
        Show_Error(e);
        return;
    }
    Unload();
}
