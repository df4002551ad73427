/*
 * Runs the menu that leads to request entry, returns and reprints for the chart's patient, worded
 * for pharmacy or supplies according to m_revenue. buildControls creates the buttons, Form_Load
 * names and places them, and cmdRequest_Click opens what belongs to the index of the pressed
 * button. SetRevenue has to come before loading, because Form_Load reads the revenue for its
 * captions. Supply requests leave through the CSRGate callback, while pharmacy requests pass
 * Refuse_PharmacyEntry first.
 */
#include "pharmacy/frmPharmacyRequest.h"

#include "components/clsPatientSearch.h"
#include "examrequests/frmRequestReprint.h"
#include "hospitaldb/visitnumber.h"
#include "receivables/frmReturn.h"
#include "shared/modRequestGate.h"
#include "pharmacy/frmTranscription.h"
#include "shared/modPharmacy.h"
#include "pharmacy/pharmacyentry.h"
#include "platform/ui/msgbox.h"
#include "shared/clsSettings.h"
#include "shared/modAdmissionLookups.h"
#include "shared/globals.h"
#include "shared/modCommon.h"
#include "shared/modHospitalInfo.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Gives null for an index outside 0 to 4.
QPushButton* frmPharmacyRequest::cmdRequest(int Index) const
{
    const Ctl<QPushButton>* buttons[] = {&cmdRequest0, &cmdRequest1, &cmdRequest2, &cmdRequest3, &cmdRequest4};
    return Index >= 0 && Index < 5 ? buttons[Index]->data() : nullptr;
}

QWidget* frmPharmacyRequest::createWindow()
{
    auto* dlg = new QDialog;
    // No title bar: the band at the top names the menu.
    dlg->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    return dlg;
}

void frmPharmacyRequest::buildControls(QWidget* w)
{
    w->setObjectName(QStringLiteral("frmPharmacyRequest"));
    auto* v = new QVBoxLayout(w);
    lblPharmacy = addControl<QLabel>(w, "lblPharmacy");
    lblPharmacy->setAlignment(Qt::AlignCenter);
    lblPharmacy->setStyleSheet(QStringLiteral("QLabel { background: #000080; color: white; font-weight: bold; padding: 4px; }"));
    v->addWidget(lblPharmacy);
    const char* captions[] = {"Transcription Request Entry", "Request Entry", "Close", "Post Returned Medicines", "Reprint Request Forms"};
    Ctl<QPushButton>* buttonSlots[] = {&cmdRequest0, &cmdRequest1, &cmdRequest2, &cmdRequest3, &cmdRequest4};
    // The position in both arrays is also the index handed to cmdRequest_Click, so captions, slots
    // and switch cases must keep the same order.
    for (int i = 0; i < 5; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(captions[i]), w);
        b->setObjectName(QStringLiteral("cmdRequest_%1").arg(i));
        // Buttons in a QDialog are auto-default, so Enter could otherwise press one.
        b->setAutoDefault(false);
        b->setMinimumWidth(165);
        connect(b, &QPushButton::clicked, this, [this, i] { cmdRequest_Click(i); });
        *buttonSlots[i] = b;
    }
    cmdRequest0->setEnabled(false);
    // Form_Load never adds this button to the layout; left visible, it would be drawn over the
    // window's top left corner.
    cmdRequest0->hide();
}

// Casts the window's layout to the QVBoxLayout made in buildControls, so both must change
// together.
void frmPharmacyRequest::Form_Load()
{
    lblPharmacy->setText(pharmacy() ? QStringLiteral("Pharmacy Menu") : QStringLiteral("Supplies Menu"));
    cmdRequest3->setText(pharmacy() ? QStringLiteral("Post Returned Medicines") : QStringLiteral("Post Returned Supplies"));
    // Request Entry, returns, then the reprint (when forms are printed) and Close.
    auto* v = static_cast<QVBoxLayout*>(window()->layout());
    for (int i : {1, 3})
        v->addWidget(cmdRequest(i));
    if (gPrintPHCSRequest) {
        v->addWidget(cmdRequest4);
        v->addWidget(cmdRequest2);
    } else {
        v->addWidget(cmdRequest2);
        // Not placed in the layout in this case, so it has to be hidden.
        cmdRequest4->hide();
    }
    Load_HospitalInfo();
    cmdRequest3->setEnabled(gIsAllowPostReturnMedicinesInOR);
}

// Also called at the end of each click, so the returns button follows a setting that changed in
// the meantime.
void frmPharmacyRequest::Form_Activate()
{
    Load_HospitalInfo();
    cmdRequest3->setEnabled(gIsAllowPostReturnMedicinesInOR);
}

// An id that is a visit number passes after the common refusals; other ids also need the patient's
// OkeyPH flag.
bool frmPharmacyRequest::Refuse_PharmacyEntry()
{
    if (Refuse_PharmacyRequest(QStringLiteral("PH")))
        return true;
    const QString idNum = Pharmacy_Patient().txtId.trimmed();
    if (isVisitNumber(idNum))
        return false;
    if (Get_DepartmentFlags(idNum).OkeyPH)
        return false;
    MsgBox(CashBasisMessage(QStringLiteral("for ( Pharmacy Charges ) by the Billing Officer. "),
                            QStringLiteral("Please advise the patient/watcher to see the Billing staff immediately for further instructions.")),
           vbExclamation, QStringLiteral("Notification"));
    return true;
}

void frmPharmacyRequest::cmdRequest_Click(int Index)
{
    // The click comes from a Qt signal, and exceptions must not travel through Qt's event loop.
    try {
        switch (Index) {
        case 0:
            if (pharmacy())
                form<frmTranscription>().Show(vbModal);
            break;
        case 1:
            if (!pharmacy()) {
                // Calling an empty std::function throws, so an unset gate simply does nothing.
                if (CSRGate)
                    CSRGate();
                break;
            }
            if (Refuse_PharmacyEntry())
                break;
            // Dosage is asked first and wins when both settings are on.
            if (gSettings->NurseShowDosage())
                form<frmPHEntrywithDosage>().Show(vbModal);
            else if (gSettings->NurseShowRoute())
                form<frmPHEntrywithRouting>().Show(vbModal);
            else
                form<frmPHEntry>().Show(vbModal);
            break;
        case 2:
            Unload();
            break;
        case 3:
            Open_ReturnEntry(!pharmacy(), Pharmacy_Patient().txtId.trimmed());
            break;
        case 4: {
            frmRequestReprint& reprint = form<frmRequestReprint>();
            reprint.setRevenueID(m_revenue);
            reprint.Show(vbModal);
            break;
        }
        default:
            break;
        }
    } catch (const std::exception& e) {
        Show_Error(e);
    }
    // Close unloads the window, and Form_Activate touches a button of it.
    if (isLoaded())
        Form_Activate();
}
