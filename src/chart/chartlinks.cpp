// The chart's accessors, and their registration for the shared modules
// that read the chart without knowing its class.
#include "chart/frmFinal.h"
#include "chart/modPrecautions.h"
#include "platform/ui/flexgrid.h"
#include "shared/windowlinks.h"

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
    l.admissionNumber = [] { return form<frmFinal>().AdmissionNumber(); };
    l.admittingDiagnosis = [] { return form<frmFinal>().AdmittingDiagnosis(); };
    l.caption = [] { return form<frmFinal>().Caption(); };
    l.setCaption = [](const QString& caption) { form<frmFinal>().setCaption(caption); };
    l.clinicalText = [] { return form<frmFinal>().ClinicalText(); };
    l.laboratoryList = [] { return form<frmFinal>().LaboratoryList(); };
    l.orderGrid = [] { return form<frmFinal>().OrderGrid(); };
    return true;
}();

} // namespace

void frmFinal::CheckPrecautions()
{
    Check_Precautions(AdmissionNumber(), cmdPrecautions, tmrBlinkPrecautions);
}
