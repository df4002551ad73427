#include "shared/frmReport.h"

#include "platform/vb/vb.h"
#include "shared/globals.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

QDateEdit* makeReportDatePicker(QWidget* parent, const char* name, const QString& displayFormat)
{
    auto* d = new QDateEdit(parent);
    d->setObjectName(QLatin1String(name));
    d->setCalendarPopup(true);
    d->setDisplayFormat(displayFormat);
    d->setMinimumDate(QDate(1601, 1, 1));
    d->setMaximumDate(QDate(9999, 12, 31));
    return d;
}

QDate reportToday()
{
    return gServerDate.isValid() ? gServerDate.date() : QDate::currentDate();
}

QWidget* frmReport::createWindow()
{
    return new QDialog;
}

void frmReport::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("ENTER Report Date"));
    auto* outer = new QVBoxLayout(w);
    fraFrom = addControl<QGroupBox>(w, "fraFrom");
    auto* grid = new QGridLayout(fraFrom);
    lblFrom = addControl<QLabel>(fraFrom, "lblFrom");
    lblFrom->setText(QStringLiteral("FROM"));
    dtpFrom = makeReportDatePicker(fraFrom, "dtpFrom", QStringLiteral("MM/dd/yyyy"));
    lblTo = addControl<QLabel>(fraFrom, "lblTo");
    lblTo->setText(QStringLiteral("TO"));
    dtpTo = makeReportDatePicker(fraFrom, "dtpTo", QStringLiteral("MM/dd/yyyy"));
    grid->addWidget(lblFrom, 0, 0);
    grid->addWidget(dtpFrom, 0, 1);
    grid->addWidget(lblTo, 1, 0);
    grid->addWidget(dtpTo, 1, 1);
    outer->addWidget(fraFrom);

    auto* buttons = new QHBoxLayout;
    cmdOption0 = addControl<QPushButton>(w, "cmdOption_0");
    cmdOption0->setText(QStringLiteral("&View"));
    cmdOption0->setDefault(true);
    cmdOption1 = addControl<QPushButton>(w, "cmdOption_1");
    cmdOption1->setText(QStringLiteral("&Close"));
    buttons->addStretch(1);
    buttons->addWidget(cmdOption0);
    buttons->addWidget(cmdOption1);
    outer->addLayout(buttons);
    connect(cmdOption0, &QPushButton::clicked, this, [this] { cmdOption_Click(0); });
    connect(cmdOption1, &QPushButton::clicked, this, [this] { cmdOption_Click(1); });
}

void frmReport::Form_Load()
{
    gReportDateFrom.clear();
    gReportDateTo.clear();
    const QDate today = reportToday();
    const QDate latest = AllowFutureDate ? QDate(9999, 12, 31) : today;
    for (QDateEdit* d : {dtpFrom.data(), dtpTo.data()}) {
        d->setMaximumDate(latest);
        d->setDate(today);
    }
}

void frmReport::cmdOption_Click(int Index)
{
    gReportDateFrom.clear();
    gReportDateTo.clear();
    if (Index == 1) {
        Unload();
        return;
    }
    if (dtpFrom->date() > dtpTo->date()) {
        MsgBox(QStringLiteral("Invalid dates."), vbInformation, QStringLiteral("Notification"));
        return;
    }
    gReportDateFrom = vb::Format(dtpFrom->date(), QStringLiteral("Short Date"));
    gReportDateTo = vb::Format(dtpTo->date(), QStringLiteral("Short Date"));
    Unload();
}
