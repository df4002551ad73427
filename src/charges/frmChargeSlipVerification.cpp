/*
 * Reads and writes the single charge slip counter in tbORChargeSlip through one small dialog.
 * Loading the form puts the stored number in the text box; Enter, Save or picking a station then
 * runs Verify_ChargeSlip on whatever the box holds. That method steps past numbers already in use,
 * stores the first free one and shows it. The text box is the shared state: loadCounter fills it,
 * the key filter guards typing into it, and verification reads it and writes it back.
 */
#include "charges/frmChargeSlipVerification.h"

#include "components/clsCodeSearch.h"
#include "components/clsCurrentuser.h"
#include "platform/db/connection.h"
#include "platform/ui/msgbox.h"
#include "platform/vb/vb.h"
#include "shared/globals.h"
#include "shared/modCommon.h"
#include "shared/modSlipNumbers.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

QWidget* frmChargeSlipVerification::createWindow()
{
    return new QDialog;
}

void frmChargeSlipVerification::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("Charge Slip Sequence Number"));
    auto* grid = new QGridLayout(w);
    auto* heading = addControl<QLabel>(w, "lblheading");
    heading->setText(QStringLiteral("Charge Slip Sequence Number"));
    grid->addWidget(heading, 0, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Charge Slip #"), w), 1, 0);
    txtChargeSlip = addControl<QLineEdit>(w, "txtChargeSlip");
    txtChargeSlip->installEventFilter(this);
    grid->addWidget(txtChargeSlip, 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Nurse Station"), w), 2, 0);
    lblStation0 = addControl<QLabel>(w, "lblStation_0");
    lblStation1 = addControl<QLabel>(w, "lblStation_1");
    imgSearch = addControl<QToolButton>(w, "imgSearch");
    imgSearch->setText(QStringLiteral("..."));
    grid->addWidget(lblStation0, 2, 1);
    grid->addWidget(lblStation1, 2, 2);
    grid->addWidget(imgSearch, 2, 3);
    auto* buttons = new QHBoxLayout;
    cmdSave = addControl<QPushButton>(w, "cmdSave");
    cmdSave->setText(QStringLiteral("Save"));
    cmdClose = addControl<QPushButton>(w, "cmdClose");
    cmdClose->setText(QStringLiteral("Close"));
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdClose);
    grid->addLayout(buttons, 3, 0, 1, 4);
    // Save closes the window whatever Verify_ChargeSlip returns, while Enter in the box runs the
    // same check and leaves the window open.
    connect(cmdSave, &QPushButton::clicked, this, [this] {
        Verify_ChargeSlip();
        Unload();
    });
    connect(cmdClose, &QPushButton::clicked, this, [this] { Unload(); });
    connect(imgSearch, &QToolButton::clicked, this, [this] {
        try {
            if (!gCodeSearch)
                return;
            // The record is fetched before the listing runs and read after it, so the labels
            // change only when the listing reports a pick; a cancelled search leaves the station
            // and the number untouched.
            clsCodeSearchRecord* station = gCodeSearch->Record(QStringLiteral("StationRecord"));
            if (!gCodeSearch->SearchListing(QString(), 10, true))
                return;
            lblStation0->setText(station->ResultCode());
            lblStation1->setText(station->Text(QStringLiteral("Station")));
            loadCounter();
        } catch (const std::exception& e) {
            // Leaving here keeps a failed reload from going on to verify and store a number that
            // did not come from the table.
            Show_Error(e);
            return;
        }
        // The one counter serves every station: the pick shows whether its
        // number is still free.
        Verify_ChargeSlip();
    });
}

void frmChargeSlipVerification::Form_Load()
{
    lblStation0->setText(gStationID.toString());
    lblStation1->setText(gStationName.toString());
    // Only a user of every station picks another one.
    imgSearch->setEnabled(gCurrentUser && gCurrentUser->Station().compare(QLatin1String("ALL"), Qt::CaseInsensitive) == 0);
    try {
        // The station labels are already set at this point, so a database error still leaves a
        // usable window with an empty number box.
        loadCounter();
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

void frmChargeSlipVerification::loadCounter()
{
    const QVariant counter = db().scalar(QStringLiteral("SELECT Chargeslip FROM STATION..tbORChargeSlip"));
    // A null result leaves the box as it was; otherwise anything typed there is replaced by the
    // stored counter.
    if (!counter.isNull())
        txtChargeSlip->setText(counter.toString().trimmed());
}

bool frmChargeSlipVerification::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtChargeSlip && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString t = key->text();
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Only Enter (or Save) writes: other keys are just dropped.
            Verify_ChargeSlip();
            // Consuming the key keeps Enter from reaching the QDialog, which would otherwise click
            // its default push button as well.
            return true;
        }
        // Backspace and keys that produce no text, such as the arrows, must get through to the
        // line edit, and t.at(0) below needs a non-empty string.
        if (key->key() == Qt::Key_Backspace || t.isEmpty())
            return false;
        if (!(t.at(0).isDigit() || t == QLatin1String(".") || t == QLatin1String("/")))
            return true;
    }
    return Form::eventFilter(watched, event);
}

bool frmChargeSlipVerification::Verify_ChargeSlip()
{
    try {
        // An UPDATE on an empty table changes no row and raises no error, so the row is checked
        // for first.
        if (db().scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbORChargeSlip")).toInt() == 0) {
            MsgBox(QStringLiteral("No chargeslip sequence number set for Station ") + gStationID.toString().trimmed() + QStringLiteral("."),
                   vbInformation, QStringLiteral("Notification"));
            return false;
        }
        // The first free number from the one typed on, written once.
        qlonglong number = qlonglong(vb::Val(txtChargeSlip->text()));
        QString text = txtChargeSlip->text().trimmed();
        // Slips are looked up as C, the number, then O. With 1005 in the box and C1005O and C1006O
        // taken, the loop ends at 1007, which is then stored and shown.
        while (Check_RefNumExists(QStringLiteral("C") + text + QStringLiteral("O"))) {
            ++number;
            text = QString::number(number);
        }
        db().execute(QStringLiteral("UPDATE STATION..tbORChargeSlip SET Chargeslip = ?"), {number});
        txtChargeSlip->setText(text);
        MsgBox(QStringLiteral("Available Charge Slip Number : ") + text, vbInformation, QStringLiteral("Notification"));
        return true;
    } catch (const std::exception& e) {
        Show_Error(e);
        return false;
    }
}
