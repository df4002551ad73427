/*
 * Asks for a month and a starting number and turns the month into its first and last day.
 * Form_Load empties the dates and sets the defaults, the event filter limits what can be typed as
 * the number, and cmdOption_Click checks the whole text before it fills the globals.
 */
#include "shared/frmReportMonth.h"

#include "platform/vb/vb.h"
#include "shared/globals.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

void frmReportMonth::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("ENTER Report Month"));
    auto* outer = new QVBoxLayout(w);
    auto* grid = new QGridLayout;
    Label1 = addControl<QLabel>(w, "Label1");
    Label1->setText(QStringLiteral("Report Month"));
    dtpMonth = makeReportDatePicker(w, "dtpMonth", QStringLiteral("MM/yyyy"));
    Label2 = addControl<QLabel>(w, "Label2");
    Label2->setText(QStringLiteral("Starting Case No."));
    txtCase = addControl<QLineEdit>(w, "txtCase");
    txtCase->installEventFilter(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(dtpMonth, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(txtCase, 1, 1);
    outer->addLayout(grid);
    addOptionButtons(w, outer, QStringLiteral("OK"), QStringLiteral("Cancel"));
    markCancelButton(cmdOption1);
}

void frmReportMonth::Form_Load()
{
    gReportDateFrom.clear();
    gReportDateTo.clear();
    const QDate today = reportToday();
    dtpMonth->setMaximumDate(today);
    // Day 1 exists in every month and, in the current month, cannot lie past the maximum of today.
    dtpMonth->setDate(QDate(today.year(), today.month(), 1));
    txtCase->setText(QStringLiteral("1"));
}

bool frmReportMonth::eventFilter(QObject* watched, QEvent* event)
{
    // Only digits, "." and "/" and the editing keys reach the case number.
    if (watched == txtCase && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        const QString t = k->text();
        if (!t.isEmpty() && t.at(0).isPrint()) {
            const QChar c = t.at(0);
            // isDigit() also accepts the digits of other scripts, hence the limit to codes below
            // 128. Pasted text does not come through here character by character, so
            // cmdOption_Click tests the text again.
            if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char('.') && c != QLatin1Char('/'))
                return true;
        }
    }
    return Form::eventFilter(watched, event);
}

void frmReportMonth::cmdOption_Click(int Index)
{
    // The dates are still empty from Form_Load, and gReportStartNo keeps its earlier value.
    if (Index == 1) {
        Unload();
        return;
    }
    const QString typed = txtCase->text();
    if (!vb::IsNumeric(typed) || vb::Val(typed) <= 0) {
        MsgBox(QStringLiteral("Starting no. should be > 0"), vbCritical, QStringLiteral("Notification"));
        txtCase->setFocus();
        return;
    }
    const QDate picked = dtpMonth->date();
    const QDate first(picked.year(), picked.month(), 1);
    // Going to the next month and one day back handles every month length: 02/01/2024 becomes
    // 03/01/2024, then 02/29/2024. For the current month the result can be later than today.
    const QDate last = first.addMonths(1).addDays(-1);
    // In this VB-style format "mm" is the month; the picker's Qt format needs "MM", since "mm"
    // there means minutes.
    gReportDateFrom = vb::Format(first, QStringLiteral("mm/dd/yyyy"));
    gReportDateTo = vb::Format(last, QStringLiteral("mm/dd/yyyy"));
    gReportStartNo = typed;
    Unload();
}
