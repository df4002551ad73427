/*
 * Gives the report prompts their common parts: the dialog, the date picker, the date taken as
 * today and the two-button row. A prompt lays out its own controls first and calls
 * addOptionButtons last, since the row is appended to the layout; a click then reaches the
 * prompt's own cmdOption_Click through the virtual call.
 */
#include "shared/frmReportPrompt.h"
#include "platform/db/clock.h"

#include "shared/globals.h"

#include <QBoxLayout>
#include <QDialog>

QDateEdit* makeReportDatePicker(QWidget* parent, const char* name, const QString& displayFormat)
{
    auto* d = new QDateEdit(parent);
    d->setObjectName(QLatin1String(name));
    d->setCalendarPopup(true);
    d->setDisplayFormat(displayFormat);
    d->setMinimumDate(QDate(1601, 1, 1));
    // A wide default range; prompts that must not go past today lower the maximum when they load.
    d->setMaximumDate(QDate(9999, 12, 31));
    return d;
}

QDate reportToday()
{
    // Until a valid server date is held, the date comes from Clock.
    return gServerDate.isValid() ? gServerDate.date() : Clock::today();
}

QWidget* frmReportPrompt::createWindow()
{
    return new QDialog;
}

void frmReportPrompt::addOptionButtons(QWidget* w, QBoxLayout* outer, const QString& text0, const QString& text1)
{
    auto* buttons = new QHBoxLayout;
    cmdOption0 = addControl<QPushButton>(w, "cmdOption_0");
    cmdOption0->setText(text0);
    cmdOption1 = addControl<QPushButton>(w, "cmdOption_1");
    cmdOption1->setText(text1);
    buttons->addStretch(1);
    buttons->addWidget(cmdOption0);
    buttons->addWidget(cmdOption1);
    outer->addLayout(buttons);
    connect(cmdOption0, &QPushButton::clicked, this, [this] { cmdOption_Click(0); });
    connect(cmdOption1, &QPushButton::clicked, this, [this] { cmdOption_Click(1); });
}
