/*
 * Shows and edits one patient's labor room admission record: gravida, para, the moment of
 * admission to the labor room or directly to the DR, and who notified and received. The form
 * starts with the server's current date and time and then lays the stored record, if there is one,
 * over those defaults. The check box decides which of the two moments counts: toggling it switches
 * the pickers, and saving sends that moment alone. The buttons and their messages come from the
 * base class, which takes its texts from cycle() and the database call from saveRecord().
 */
#include "nursingdocs/frmLRForm.h"

#include "platform/db/connection.h"
#include "shared/globals.h"
#include "shared/modCommon.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimeEdit>

void frmLRForm::buildControls(QWidget* w)
{
    auto* dlg = static_cast<QDialog*>(w);
    dlg->setWindowTitle(QStringLiteral("Labor Room Form"));
    auto* content = new QWidget;
    auto* grid = new QGridLayout(content);
    txtPName = newBox(content, QStringLiteral("txtPName"), true);
    txtWard = newBox(content, QStringLiteral("txtWard"), true);
    txtPhysician = newBox(content, QStringLiteral("txtPhysician"), true);
    txtGravida = newBox(content, QStringLiteral("txtGravida"));
    txtPara = newBox(content, QStringLiteral("txtPara"));
    dtpDateLR = addControl<QDateEdit>(content, "dtpDateLR");
    dtpTimeLR = addControl<QTimeEdit>(content, "dtpTimeLR");
    Check1 = addControl<QCheckBox>(content, "Check1");
    Check1->setText(QStringLiteral("Adm to DR?"));
    dtpDateDR = addControl<QDateEdit>(content, "dtpDateDR");
    dtpTimeDR = addControl<QTimeEdit>(content, "dtpTimeDR");
    txtNotified = newBox(content, QStringLiteral("txtNotified"));
    txtReceived = newBox(content, QStringLiteral("txtReceived"));
    for (QDateEdit* d : {dtpDateLR.data(), dtpDateDR.data()}) {
        d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        d->setCalendarPopup(true);
    }
    for (QTimeEdit* t : {dtpTimeLR.data(), dtpTimeDR.data()})
        t->setDisplayFormat(QStringLiteral("hh:mm:ss AP"));

    int row = 0;
    // Adds one row: the caption in column 0 and the control in column 1. A second control, such as
    // the time beside its date, shares column 1 through a nested layout. The row counter moves on
    // by itself, so the order of the calls is the order on screen.
    auto line = [&](const QString& caption, QWidget* a, QWidget* b = nullptr) {
        grid->addWidget(newLabel(content, caption), row, 0);
        if (b) {
            auto* pair = new QHBoxLayout;
            pair->addWidget(a);
            pair->addWidget(b);
            pair->addStretch(1);
            grid->addLayout(pair, row, 1);
        } else {
            grid->addWidget(a, row, 1);
        }
        ++row;
    };
    line(QStringLiteral("Patient's Name:"), txtPName);
    line(QStringLiteral("Ward / Bed No:"), txtWard);
    line(QStringLiteral("Attending Physician:"), txtPhysician);
    line(QStringLiteral("Gravida:"), txtGravida);
    line(QStringLiteral("Para:"), txtPara);
    line(QStringLiteral("Date/Time Adm. Direct to Labor Room:"), dtpDateLR, dtpTimeLR);
    line(QStringLiteral("or"), Check1);
    line(QStringLiteral("Date/Time Adm. Direct to DR:"), dtpDateDR, dtpTimeDR);
    line(QStringLiteral("Notified By:"), txtNotified);
    line(QStringLiteral("Received By:"), txtReceived);
    grid->setColumnMinimumWidth(1, 320);
    // The counter now stands at 10, one past the last line, so this empty row takes the spare
    // height and the lines stay together at the top.
    grid->setRowStretch(row, 1);

    frameWindow(dlg, content, makeCycleButtons(dlg));
    // Connected before Form_Load() runs, so a change of the box made while loading a record also
    // switches the pickers.
    connect(Check1.data(), &QCheckBox::toggled, this, &frmLRForm::Check1_Click);
}

void frmLRForm::Form_Load()
{
    txtPName->setText(PName);
    txtPhysician->setText(Physician);
    txtWard->setText(Room);
    loadGuarded([this] {
        Get_ServerDate();
        // Both pairs get the server's moment before the record is read; whatever the record does
        // not give keeps this default.
        for (QDateEdit* d : {dtpDateLR.data(), dtpDateDR.data()})
            d->setDate(gServerDate.date());
        for (QTimeEdit* t : {dtpTimeLR.data(), dtpTimeDR.data()})
            t->setTime(gServerDate.time());
        Load_LRForm();
    });
}

void frmLRForm::Load_LRForm()
{
    const RecordSet rs = loadRecord(QStringLiteral("STATION..tbLRForm"), IdNum);
    // Without a stored record the server's moment stays in the pickers and the other entries are
    // left as they are.
    if (rs.Eof())
        return;
    txtGravida->setText(text(rs, QStringLiteral("Gravida")));
    txtPara->setText(text(rs, QStringLiteral("Para")));
    // A moment of 1900 or earlier stands for one not given.
    const QVariant lr = rs.Fields(QStringLiteral("DTAdmittedLR"));
    // A null leaves the check box untouched. A real moment, say in 2015, fills the pickers and
    // clears the box, while 1900-01-01 fails the year test and ticks it.
    if (!lr.isNull()) {
        const QDateTime at = lr.toDateTime();
        if (at.date().year() > 1900) {
            dtpDateLR->setDate(at.date());
            dtpTimeLR->setTime(at.time());
            Check1->setChecked(false);
        } else {
            Check1->setChecked(true);
        }
    }
    const QVariant dr = rs.Fields(QStringLiteral("DTAdmittedDR"));
    // This moment doesn't affect the check box, which follows the labor room moment alone.
    if (!dr.isNull() && dr.toDateTime().date().year() > 1900) {
        dtpDateDR->setDate(dr.toDateTime().date());
        dtpTimeDR->setTime(dr.toDateTime().time());
    }
    txtNotified->setText(text(rs, QStringLiteral("NotifiedBy")));
    txtReceived->setText(text(rs, QStringLiteral("receivedby")));
}

// Every change of "Adm to DR?", the user's or the load's, sets which
// moment is entered.
void frmLRForm::Check1_Click()
{
    Enable_DatePickers();
}

void frmLRForm::Enable_DatePickers()
{
    // One pair is enabled and the other disabled, so the user can't enter both moments.
    const bool dr = Check1->isChecked();
    dtpDateDR->setEnabled(dr);
    dtpTimeDR->setEnabled(dr);
    dtpDateLR->setEnabled(!dr);
    dtpTimeLR->setEnabled(!dr);
}

const RecordForm::Cycle& frmLRForm::cycle() const
{
    // Built once on the first call and kept, so the returned reference stays valid. The entries
    // are matched by position, so their order must follow the fields of Cycle, and the table must
    // stay the one Load_LRForm() reads.
    static const Cycle c{
        QStringLiteral("STATION..tbLRForm"),
        QStringLiteral("Do you want to save Labor Room Form record?"),
        QStringLiteral("Labor Room Form successfully saved."),
        QStringLiteral("Notificatioin"),
        QStringLiteral("Are you sure you want to delete Labor Room Form record?"),
        QStringLiteral("Labor Room Form record successfully deleted."),
        QStringLiteral("Deleted Labor Room Form"),
        QStringLiteral("LaborRoomForm.rpt"),
        QStringLiteral("Labor Room Form"),
        ErrorStyle::Common,
    };
    return c;
}

void frmLRForm::saveRecord()
{
    // Only the moment the check box chooses is sent; the other goes empty.
    const bool dr = Check1->isChecked();
    // The arguments go by position. With the box ticked the fifth is empty and the sixth holds the
    // DR moment; unticked, it is the other way round. The disabled pickers still hold a date,
    // which is why the choice is made here and not left to them.
    db().call(QStringLiteral("STATION..SaveLRForm"),
              {IdNum, HospNo, txtGravida->text(), txtPara->text(),
               dr ? QVariant(QString()) : pickedMoment(dtpDateLR, dtpTimeLR),
               dr ? pickedMoment(dtpDateDR, dtpTimeDR) : QVariant(QString()), txtNotified->text(), txtReceived->text(),
               m_signer});
}
