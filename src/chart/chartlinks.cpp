// The chart's accessors, and their registration for the shared modules
// that read the chart without knowing its class.
#include "chart/frmFinal.h"
#include "chart/modPrecautions.h"
#include "entry/modPostCharges.h"
#include "examrequests/modExamChart.h"
#include "orders/pgChartOrders.h"
#include "orders/modChartActions.h"
#include "platform/ui/flexgrid.h"
#include "shared/windowlinks.h"

#include <QTimer>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {

QString textOf(const QLineEdit* box)
{
    return box ? box->text() : QString();
}

} // namespace

QString frmFinal::AdmissionNumber() const { return textOf(txtId); }
QString frmFinal::HospitalNumber() const { return textOf(txtPno); }
QString frmFinal::PatientName() const { return textOf(txtPatient); }
QString frmFinal::Room() const { return textOf(txtRoom); }
void frmFinal::ShowNewRoom(const QString& room)
{
    if (!isLoaded())
        return;
    txtRoom->setText(room);
    Timer1->start();
}
QString frmFinal::Diet() const { return textOf(txtAdiet); }
QString frmFinal::AdmittingDiagnosis() const { return textOf(txtADMDiagnosis); }
QString frmFinal::Height() const { return textOf(txtHt); }
QString frmFinal::Weight() const { return textOf(txtWt); }

void frmFinal::SetDiet(const QString& diet)
{
    if (txtAdiet)
        txtAdiet->setText(diet);
}

void frmFinal::SetHeightWeight(const QString& height, const QString& weight)
{
    if (txtHt)
        txtHt->setText(height);
    if (txtWt)
        txtWt->setText(weight);
}
QTextEdit* frmFinal::ClinicalText() const { return rtbClinical; }

QListWidget* frmFinal::LaboratoryList() const
{
    return window() ? window()->findChild<QListWidget*>(QStringLiteral("lstListLaboratory")) : nullptr;
}

FlexGrid* frmFinal::OrderGrid() const
{
    return window() ? window()->findChild<FlexGrid*>(QStringLiteral("mshflexOrders")) : nullptr;
}

void frmFinal::SetPatientNumbers(const QString& hospNum, const QString& idNum)
{
    Load();
    txtPno->setText(hospNum);
    txtId->setText(idNum);
}

void frmFinal::SetCurrentPage(int tab)
{
    Load();
    tabSSTab1->setCurrentIndex(tab);
}

void frmFinal::ShowPatientHistory(const QString& diagnosis, const QString& complaints, const QString& diet)
{
    Load();
    txtADMDiagnosis->setText(diagnosis);
    txtDiagnosis->setText(diagnosis);
    txtChiefComplaints->setText(complaints);
    txtAdiet->setText(diet);
}

namespace {

const bool registered = [] {
    ChartLink& l = chartLink();
    l.load = [] { form<frmFinal>().Load(); };
    l.isLoaded = [] { return form<frmFinal>().isLoaded(); };
    l.unload = [] { form<frmFinal>().Unload(); };
    l.admissionNumber = [] { return form<frmFinal>().AdmissionNumber(); };
    l.hospitalNumber = [] { return form<frmFinal>().HospitalNumber(); };
    l.patientName = [] { return form<frmFinal>().PatientName(); };
    l.room = [] { return form<frmFinal>().Room(); };
    l.showNewRoom = [](const QString& room) { form<frmFinal>().ShowNewRoom(room); };
    l.admittingDiagnosis = [] { return form<frmFinal>().AdmittingDiagnosis(); };
    l.caption = [] { return form<frmFinal>().Caption(); };
    l.setCaption = [](const QString& caption) { form<frmFinal>().setCaption(caption); };
    l.clinicalText = [] { return form<frmFinal>().ClinicalText(); };
    l.laboratoryList = [] { return form<frmFinal>().LaboratoryList(); };
    l.orderGrid = [] { return form<frmFinal>().OrderGrid(); };
    l.hasPendingRequests = Chart_HasPendingRequests;

    // The examination dialogs' view of the chart: its header and the lists
    // of its order page (none while the chart is not loaded).
    examchart::Link& exam = examchart::link();
    exam.header = [] {
        const ChargePatient p = form<frmFinal>().Charge_Patient();
        return examchart::Header{p.txtId, p.txtPno, p.txtPatient, p.txtAge, p.txtSex, p.txtRoom, p.txtDoctor2};
    };
    const auto orders = []() -> pgChartOrders* {
        frmFinal& chart = form<frmFinal>();
        return chart.isLoaded() ? chart.Orders.data() : nullptr;
    };
    exam.orderCart = [orders] { return orders() ? orders()->mshflexOrders : nullptr; };
    exam.profileList = [orders] { return orders() ? orders()->mshflexProfileList : nullptr; };
    exam.othersList = [orders] { return orders() ? orders()->lstListOthers : nullptr; };
    return true;
}();

} // namespace

void frmFinal::CheckPrecautions()
{
    Check_Precautions(AdmissionNumber(), cmdPrecautions, tmrBlinkPrecautions);
}
