#include "shared/frmReportDate.h"

#include "platform/vb/vb.h"
#include "shared/frmReport.h"
#include "shared/globals.h"
#include "shared/modCommon.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QVBoxLayout>

QWidget* frmReportDate::createWindow()
{
    return new QDialog;
}

void frmReportDate::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("Report Date"));
    auto* outer = new QVBoxLayout(w);
    auto* row = new QHBoxLayout;
    Label1 = addControl<QLabel>(w, "Label1");
    Label1->setText(QStringLiteral("Report Date"));
    dtpDate = makeReportDatePicker(w, "dtpDate", QStringLiteral("MM/dd/yyyy"));
    row->addWidget(Label1);
    row->addWidget(dtpDate, 1);
    outer->addLayout(row);
    auto* buttons = new QHBoxLayout;
    cmdOption0 = addControl<QPushButton>(w, "cmdOption_0");
    cmdOption0->setText(QStringLiteral("OK"));
    cmdOption0->setDefault(true);
    cmdOption1 = addControl<QPushButton>(w, "cmdOption_1");
    cmdOption1->setText(QStringLiteral("Cancel"));
    buttons->addStretch(1);
    buttons->addWidget(cmdOption0);
    buttons->addWidget(cmdOption1);
    outer->addLayout(buttons);
    connect(cmdOption0, &QPushButton::clicked, this, [this] { cmdOption_Click(0); });
    connect(cmdOption1, &QPushButton::clicked, this, [this] { cmdOption_Click(1); });
}

void frmReportDate::Form_Load()
{
    gReportDateFrom.clear();
    gReportDateTo.clear();
    try {
        Get_ServerDate();
    } catch (const std::exception& e) {
        Show_Error(e);
    }
    dtpDate->setDisplayFormat(SetMode == 1 ? QStringLiteral("MM/yyyy")
                              : SetMode == 2 ? QStringLiteral("yyyy")
                                             : QStringLiteral("MM/dd/yyyy"));
    dtpDate->setDate(reportToday());
}

void frmReportDate::cmdOption_Click(int Index)
{
    gReportDateFrom.clear();
    gReportDateTo.clear();
    if (Index == 0) {
        gReportDateFrom = vb::Format(dtpDate->date(), QStringLiteral("Short Date"));
        gReportDateTo = gReportDateFrom;
    }
    Unload();
}
