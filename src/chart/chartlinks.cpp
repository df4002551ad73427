// The chart's accessors, and their registration for the lower modules that
// read the chart without knowing its class.
#include "chart/chartlinks.h"
#include "chart/frmFinal.h"
#include "chart/modPatientHeader.h"
#include "chart/modPrecautions.h"
#include "hospitaldb/visitnumber.h"
#include "entry/modPostCharges.h"
#include "examrequests/modExamChart.h"
#include "examrequests/modOrderCart.h"
#include "orders/pgChartOrders.h"
#include "orders/modChartActions.h"
#include "platform/ui/flexgrid.h"
#include "shared/globals.h"
#include "shared/listpatient.h"
#include "shared/modAdmissionLookups.h"
#include "shared/modCommon.h"
#include "shared/modExamChecks.h"
#include "shared/modSlipNumbers.h"
#include "shared/windowlinks.h"

#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

namespace {

// A null box reads as empty text, which lets the accessors below answer without checking their
// control first.
QString textOf(const QLineEdit* box)
{
    return box ? box->text() : QString();
}

} // namespace

// Both numbers come from m_own and not from the header's boxes: they are what SetPatientNumbers
// stored, until Form_Unload clears them.
QString frmFinal::AdmissionNumber() const { return m_own.idNum; }
QString frmFinal::HospitalNumber() const { return m_own.hospNum; }
QString frmFinal::PatientName() const { return textOf(txtPatient); }
QString frmFinal::Room() const { return textOf(txtRoom); }
// Starting Timer1 runs the whole patient load again, so the header is read afresh shortly after
// the new room is shown.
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
QString frmFinal::DateAdmitted() const { return Header ? textOf(Header->txtDateAdmitted) : QString(); }
QString frmFinal::Sex() const { return Header ? textOf(Header->txtSex) : QString(); }
QString frmFinal::Age() const { return Header ? textOf(Header->txtAge) : QString(); }
QString frmFinal::ChiefComplaints() const { return textOf(txtChiefComplaints); }

// Worked out from the admission number alone. Visit numbers end in B, in either case, so 12345b
// answers O and 12345 answers I; with no number the answer is empty, which is neither type.
QString frmFinal::PatientType() const
{
    const QString id = AdmissionNumber().trimmed();
    if (id.isEmpty())
        return QString();
    return isVisitNumber(id, Qt::CaseInsensitive) ? QStringLiteral("O") : QStringLiteral("I");
}

void frmFinal::SetHistoryEditable(bool editable)
{
    for (QLineEdit* box : {txtADMDiagnosis.data(), txtChiefComplaints.data()})
        if (box)
            box->setReadOnly(!editable);
}

// What loadHeader throws goes on to the caller here, whereas Timer1_Timer catches it and shows it.
void frmFinal::ReloadHeader()
{
    if (!isLoaded() || !Header)
        return;
    loadHeader();
}

void frmFinal::ShowProgress(int percent)
{
    if (Header && Header->ProgressBarMeter)
        Header->ProgressBarMeter->setValue(percent);
}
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

// The list belongs to the order page, so the answer is null while there is no such page and
// callers have to test it.
QListWidget* frmFinal::LaboratoryList() const
{
    return Orders ? Orders->lstListLaboratory : nullptr;
}

FlexGrid* frmFinal::OrderGrid() const
{
    return Orders ? Orders->mshflexOrders : nullptr;
}

// Load comes first because the boxes written below belong to the window. Where it runs Form_Load,
// that starts Timer1, whose timeout waits for the event loop, so the numbers set here are in place
// when the header is read with them.
void frmFinal::SetPatientNumbers(const QString& hospNum, const QString& idNum)
{
    Load();
    m_own.hospNum = hospNum;
    m_own.idNum = idNum;
    txtPno->setText(hospNum);
    txtId->setText(idNum);
    // Nothing read for the patient shown before stays until the header is read.
    m_own.header = {};
    m_own.search = clsPatientSearch();
    // The list's picture of its current patient belongs to this chart only
    // when the list names this chart's patient now.
    const ListPatient& listed = listPatient();
    // Both numbers have to match: the same hospital number under another admission is another
    // stay, and that stay's company and pay class must not be charged here. Without a match both
    // are left empty.
    const bool same = listed.idNum.trimmed() == idNum.trimmed() && listed.hospNum.trimmed() == hospNum.trimmed();
    m_own.companyName = same ? listed.companyName : QString();
    m_own.payClass = same ? listed.payClass : QString();
}

bool frmFinal::ReadOwnPatient()
{
    return Read_OwnPatient(m_own.search, AdmissionNumber(), HospitalNumber());
}

// A change of index emits currentChanged, so tabSSTab1_Click runs and reads the page's data.
// Asking for the page already on show emits nothing and reads nothing.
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

// Each link looks the chart up when it is called and keeps no pointer to it, so one registration
// serves however often the chart is unloaded and loaded again.
void Register_ChartLinks()
{
    ChartLink& l = chartLink();
    l.load = [] { form<frmFinal>().Load(); };
    l.isLoaded = [] { return form<frmFinal>().isLoaded(); };
    l.unload = [] { form<frmFinal>().Unload(); };
    l.admissionNumber = [] { return form<frmFinal>().AdmissionNumber(); };
    l.hospitalNumber = [] { return form<frmFinal>().HospitalNumber(); };
    l.patientName = [] { return form<frmFinal>().PatientName(); };
    l.room = [] { return form<frmFinal>().Room(); };
    l.roomClass = [] { return form<frmFinal>().RoomClass(); };
    l.patientType = [] { return form<frmFinal>().PatientType(); };
    l.showNewRoom = [](const QString& room) { form<frmFinal>().ShowNewRoom(room); };
    l.admittingDiagnosis = [] { return form<frmFinal>().AdmittingDiagnosis(); };
    l.caption = [] { return form<frmFinal>().Caption(); };
    l.setCaption = [](const QString& caption) { form<frmFinal>().setCaption(caption); };
    l.appendClinicalText = [](const QString& text, int fontSize, const QString& fontName, const QColor& color, bool bold, bool prepend) {
        if (QTextEdit* box = form<frmFinal>().ClinicalText())
            Insert_FormattedText(*box, text, fontSize, fontName, color, bold, prepend);
    };
    l.returnToLaboratoryList = [](int position, const QString& examination) {
        if (QListWidget* list = form<frmFinal>().LaboratoryList()) {
            // takeItem gives up the item to its caller, so it is deleted here. For a position
            // outside the list it answers null, which delete ignores, and the examination is still
            // added.
            delete list->takeItem(position);
            list->addItem(examination);
            list->update();
        }
    };
    l.orderTotal = []() -> EntryTotal {
        if (const FlexGrid* cart = form<frmFinal>().OrderGrid())
            return Sum_EntryAmounts(*cart, cart::Amount);
        return {};
    };
    l.hasPendingRequests = Chart_HasPendingRequests;

    // The examination dialogs' view of the chart: its header, and the order
    // cart and ordered profiles of its order page, which answer no and take
    // nothing while the chart is not loaded.
    examchart::Link& exam = examchart::link();
    exam.header = [] {
        // Charge_Patient is gathered anew on each call, so a dialog gets the header as it stands
        // then. The values below are matched by position and must keep the order of the fields in
        // examchart::Header.
        const ChargePatient p = form<frmFinal>().Charge_Patient();
        return examchart::Header{p.txtId, p.txtPno, p.txtPatient, p.txtAge, p.txtSex, p.txtRoom, p.txtDoctor2};
    };
    // The one place that tests whether the chart is loaded: cart, profiles and entryRow all rest
    // on it, so the links built on them need only test for null.
    const auto orders = []() -> pgChartOrders* {
        frmFinal& chart = form<frmFinal>();
        return chart.isLoaded() ? chart.Orders.data() : nullptr;
    };
    // Captured by value here and below, because the links outlive this call and a reference to a
    // local lambda would dangle.
    const auto cart = [orders]() -> FlexGrid* { return orders() ? orders()->mshflexOrders : nullptr; };
    const auto profiles = [orders]() -> FlexGrid* { return orders() ? orders()->mshflexProfileList : nullptr; };
    // 0 stands for not found and also for no cart, so an entry can only be reported from row 1 on.
    const auto entryRow = [cart](const QString& entryText) {
        const FlexGrid* g = cart();
        return g ? Find_CartEntry(*g, entryText) : 0;
    };
    exam.cartHolds = [cart](const QString& dept, const QString& code) {
        const FlexGrid* g = cart();
        return g && Check_InOrderList(*g, dept, code);
    };
    exam.cartHoldsEntry = [entryRow](const QString& entryText) { return entryRow(entryText) > 0; };
    exam.removeCartEntry = [cart, entryRow](const QString& entryText) {
        // The cart needs no test of its own here: entryRow answers a row other than 0 only when
        // there is a cart.
        if (const int r = entryRow(entryText))
            Remove_OrderRow(*cart(), r);
    };
    exam.addToCart = [cart](const CartLine& line) {
        if (FlexGrid* g = cart())
            Add_CartLine(*g, line);
    };
    exam.removeProfileExams = [cart](const FlexGrid& profileGrid) {
        FlexGrid* g = cart();
        // The answer tells whether anything was there to remove; with no cart, or none of the
        // profile's examinations in it, the cart is left untouched.
        if (!g || !Check_ExamInProfile(profileGrid, *g, cart::Code))
            return false;
        Remove_ProfileExams(profileGrid, *g, cart::Code);
        return true;
    };
    exam.profilesHold = [profiles](const QString& examCode) {
        const FlexGrid* g = profiles();
        return g && Check_ProfileExam(examCode, *g);
    };
    exam.addProfiles = [profiles](const FlexGrid& from) {
        if (FlexGrid* to = profiles())
            Append_Profiles(*to, from);
    };

    Register_StatementViewer();
}

// tmrPrecautions_Timer calls this. buildControls leaves the blink timer stopped, so it is handed
// over together with the button.
void frmFinal::CheckPrecautions()
{
    Check_Precautions(AdmissionNumber(), cmdPrecautions, tmrBlinkPrecautions);
}
