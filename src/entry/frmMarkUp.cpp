/*
 * Lets the user pick a mark-up in a modal window and passes the choice on through the globals
 * gMarkUpValid and gMarkUpValue. Form_Load resets both and fills the list from one of two tables,
 * as UseNewORMarkUp() decides; OK copies the picked row into them and Cancel zeroes them.
 * Get_ChosenMarkUp turns them into an entry::MarkUp, so it has to run after the window has closed.
 * Screen_PricingAsks wraps this and the other questions of pricing as callbacks.
 */
#include "entry/frmMarkUp.h"

#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/msgbox.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "shared/modCommon.h"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

QWidget* frmMarkUp::createWindow()
{
    return new QDialog;
}

void frmMarkUp::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("Mark-Up Entry"));
    auto* v = new QVBoxLayout(w);
    lblHeading = addControl<QLabel>(w, "lblHeading");
    lblHeading->setText(QStringLiteral("Mark-Up Entry"));
    v->addWidget(lblHeading);
    v->addWidget(new QLabel(QStringLiteral(" Mark-up Type"), w));
    mshFlexMarkUp = addControl<FlexGrid>(w, "mshFlexMarkUp");
    mshFlexMarkUp->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->addWidget(mshFlexMarkUp);
    chkMarkup = addControl<QCheckBox>(w, "chkMarkup");
    chkMarkup->setText(QStringLiteral("With Additional Mark-Up?"));
    v->addWidget(chkMarkup);
    chkHoliday = addControl<QCheckBox>(w, "chkHoliday");
    chkHoliday->setText(QStringLiteral("Is this Day a Holiday ?"));
    v->addWidget(chkHoliday);
    auto* options = new QHBoxLayout;
    opt30_0 = addControl<QRadioButton>(w, "opt30_0");
    opt30_0->setText(QStringLiteral("30% for Scheduled"));
    opt30_1 = addControl<QRadioButton>(w, "opt30_1");
    opt30_1->setText(QStringLiteral("60% for STAT"));
    options->addWidget(opt30_0);
    options->addWidget(opt30_1);
    v->addLayout(options);
    auto* buttons = new QHBoxLayout;
    cmdOption = addControl<QPushButton>(w, "cmdOption");
    cmdOption->setText(QStringLiteral("OK"));
    cmdCancel = addControl<QPushButton>(w, "cmdCancel");
    cmdCancel->setText(QStringLiteral("Cancel"));
    markCancelButton(cmdCancel);
    buttons->addWidget(cmdOption);
    buttons->addWidget(cmdCancel);
    v->addLayout(buttons);
    // toggled also fires when code changes the box, so setChecked in Form_Load and cmdCancel_Click
    // can run these handlers too.
    connect(chkMarkup, &QCheckBox::toggled, this, &frmMarkUp::chkMarkup_Click);
    connect(chkHoliday, &QCheckBox::toggled, this, &frmMarkUp::chkHoliday_Click);
    connect(cmdOption, &QPushButton::clicked, this, [this] { cmdOption_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    w->resize(420, 360);
}

// OK is enabled only while the box is ticked, so a user who wants no mark-up leaves by Cancel.
void frmMarkUp::chkMarkup_Click()
{
    mshFlexMarkUp->setEnabled(chkMarkup->isChecked());
    cmdOption->setEnabled(chkMarkup->isChecked());
}

void frmMarkUp::chkHoliday_Click()
{
    clearOptions(chkHoliday->isChecked());
}

// Drops the pick whether the group is being opened or closed, so none outlives a change of the
// holiday box.
void frmMarkUp::clearOptions(bool enabled)
{
    // Clearing a radio group needs its exclusivity lifted for a moment.
    for (QRadioButton* o : {opt30_0.data(), opt30_1.data()}) {
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
        o->setEnabled(enabled);
    }
}

void frmMarkUp::Form_Load()
{
    // Zeroed before anything else, so a window closed without OK leaves no earlier choice behind.
    gMarkUpValid = 0;
    gMarkUpValue = 0;
    try {
        Get_ServerDate();
    } catch (const std::exception& e) {
        // Loading goes on after the message, with whatever date gServerDate holds.
        Show_Error(e);
    }
    // Has to come before clearOptions(sunday): if the box was ticked, its handler disables the
    // options, which would undo the Sunday setting.
    chkHoliday->setChecked(false);
    // Sunday is told by the day's number, whatever the workstation's language.
    const bool sunday = gServerDate.date().dayOfWeek() == Qt::Sunday;
    // On a Sunday the options are open from the start and the holiday box is locked.
    chkHoliday->setEnabled(!sunday);
    clearOptions(sunday);
    chkMarkup->setChecked(false);
    // Set here as well, because unticking a box that is already clear fires no toggled signal.
    mshFlexMarkUp->setEnabled(false);
    cmdOption->setEnabled(false);

    const bool newMarkUp = gSettings->UseNewORMarkUp();
    FlexGrid& g = *mshFlexMarkUp;
    g.clearRows();
    // Column 1 shows the type and column 2 holds the value; the fourth column, for the operation,
    // exists only with the new table. All but the type have no width.
    g.setCols(newMarkUp ? 4 : 3);
    g.setTextMatrix(0, 1, QStringLiteral("Mark-Up Type"));
    g.setColWidth(0, 0);
    g.setColWidth(1, 3800);
    g.setColWidth(2, 0);
    if (newMarkUp)
        g.setColWidth(3, 0);
    try {
        RecordSet rs = newMarkUp ? db().open(QStringLiteral("SELECT Description, MarkUp, Operation FROM STATION..tbORMarkUp "
                                                            "WHERE Status = 'A' ORDER BY MarkupID"))
                                 : db().open(QStringLiteral("SELECT MarkupName, MarkUp FROM STATION..tbMarkUp ORDER BY MarkupID"));
        g.beginFill();
        for (; !rs.Eof(); rs.MoveNext()) {
            // The leading tab leaves column 0 empty, so the name falls in column 1 and the value
            // in column 2, where cmdOption_Click looks for it.
            QString line = QLatin1Char('\t') + rs.Fields(0).toString() + QLatin1Char('\t') + rs.Fields(1).toString();
            if (newMarkUp)
                line += QLatin1Char('\t') + rs.Fields(2).toString();
            g.AddItem(line);
        }
        g.endFill();
        // Selects the first mark-up, which OK then takes unless the user picks another.
        g.setRow(1);
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

void frmMarkUp::cmdOption_Click()
{
    FlexGrid& g = *mshFlexMarkUp;
    if (chkMarkup->isChecked()) {
        // Falls back to the first line when the current row is not a data row. If the value there
        // is not a number, as with an empty list, the message appears and the window stays open.
        const int r = g.isDataRow(g.Row()) ? g.Row() : 1;
        bool ok = false;
        const double value = g.TextMatrix(r, 2).trimmed().toDouble(&ok);
        if (!ok) {
            MsgBox(QStringLiteral("Please choose a mark-up from the list."), vbInformation, QStringLiteral("Notification"));
            return;
        }
        gMarkUpValue = value;
        if (gSettings->UseNewORMarkUp()) {
            const QString op = g.TextMatrix(r, 3).trimmed();
            // "*" gives 1 and "+" gives 2; any other sign gives 0 and clears the value too. With
            // the old table gMarkUpValid keeps the 0 from Form_Load.
            gMarkUpValid = op == QLatin1String("*") ? 1 : op == QLatin1String("+") ? 2
                                                                                   : 0;
            if (gMarkUpValid == 0)
                gMarkUpValue = 0;
        }
    } else {
        gMarkUpValue = 0;
    }
    Unload();
}

void frmMarkUp::cmdCancel_Click()
{
    clearOptions(false);
    chkHoliday->setChecked(false);
    gMarkUpValid = 0;
    gMarkUpValue = 0;
    Unload();
}

entry::MarkUp Get_ChosenMarkUp()
{
    using Op = entry::MarkUp::Op;
    // The old table has no operation, so its value is always a Factor and a cancelled window gives
    // Factor with 0. With the new one, a row with "*" and 0.3 gives Share with 0.3, and a
    // cancelled window gives None.
    Op op = Op::Factor;
    if (gSettings->UseNewORMarkUp())
        op = gMarkUpValid == 1 ? Op::Share : gMarkUpValid == 2 ? Op::Add
                                                               : Op::None;
    // A value that Decimal cannot take becomes a default Decimal.
    return {op, entry::Decimal::fromDouble(gMarkUpValue).value_or(entry::Decimal())};
}

// The callbacks capture nothing, so they do not depend on the calling screen staying alive, and
// each reads the globals when it is asked.
entry::PricingAsks Screen_PricingAsks()
{
    entry::PricingAsks a;
    a.serverHour = [] {
        // Fetched at each question, so the hour is current. Unlike in Form_Load, an exception here
        // goes on to the caller.
        Get_ServerDate();
        return gServerDate.time().hour();
    };
    a.holiday = [] { return Get_HolidayGreeting(); };
    a.misconfigured = [](entry::AfterTimeWindow window) {
        MsgBox(entry::afterTimeWindowText(window, gORAfterTime), vbInformation, QStringLiteral("Notification"));
    };
    a.chooseMarkUp = [] {
        // Must be modal: the globals are read on the next line, when the user has to have
        // finished.
        form<frmMarkUp>().Show(vbModal);
        return Get_ChosenMarkUp();
    };
    return a;
}
