/*
 * Asks for a period and hands it back as two strings in shared globals. Both are cleared on
 * loading and again at each button click, and are filled only once the dates have passed the
 * check, so closing the prompt without a valid period leaves them empty.
 */
#include "shared/frmReport.h"

#include "platform/vb/vb.h"
#include "shared/globals.h"

#include <QGridLayout>
#include <QVBoxLayout>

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

    addOptionButtons(w, outer, QStringLiteral("&View"), QStringLiteral("&Close"));
}

void frmReport::Form_Load()
{
    gReportDateFrom.clear();
    gReportDateTo.clear();
    const QDate today = reportToday();
    // With AllowFutureDate 0 and today 05/17/2024, neither picker goes past 05/17/2024.
    const QDate latest = AllowFutureDate ? QDate(9999, 12, 31) : today;
    for (QDateEdit* d : {dtpFrom.data(), dtpTo.data()}) {
        // The limit is set before the date because QDateEdit keeps its date within the maximum in
        // force.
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
    // Equal dates pass and give a one-day period. A refused period leaves the window open for
    // correction.
    if (dtpFrom->date() > dtpTo->date()) {
        MsgBox(QStringLiteral("Invalid dates."), vbInformation, QStringLiteral("Notification"));
        return;
    }
    gReportDateFrom = vb::Format(dtpFrom->date(), QStringLiteral("Short Date"));
    gReportDateTo = vb::Format(dtpTo->date(), QStringLiteral("Short Date"));
    Unload();
}
