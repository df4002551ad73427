/*
 * Asks for a single date and hands it back as the same text in both period globals, so it reads as
 * a one-day period. Loading and clicking both clear the globals first, so only OK leaves a date in
 * them.
 */
#include "shared/frmReportDate.h"

#include "platform/vb/vb.h"
#include "shared/globals.h"
#include "shared/modCommon.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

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
    addOptionButtons(w, outer, QStringLiteral("OK"), QStringLiteral("Cancel"));
    markCancelButton(cmdOption1);
}

void frmReportDate::Form_Load()
{
    gReportDateFrom.clear();
    gReportDateTo.clear();
    try {
        // A failure is reported but does not stop the prompt: reportToday() below falls back on
        // Clock::today() when gServerDate is not valid.
        Get_ServerDate();
    } catch (const std::exception& e) {
        Show_Error(e);
    }
    // Only the display changes. With SetMode 1 and today 05/17/2024 the picker shows 05/2024, and
    // OK on the untouched picker still returns 05/17/2024.
    dtpDate->setDisplayFormat(SetMode == 1       ? QStringLiteral("MM/yyyy")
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
