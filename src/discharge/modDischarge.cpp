/*
 * Finds the patient whose chart is open for the discharge windows, opens those windows modally and
 * filters their keys. The chart link gives the numbers, name and room; the dates, the doctor and,
 * for an admission, the diagnosis and procedures are then read from the database by number. Code
 * that needs a chart either asks Require_OpenChart, which tells the user, or lets the exception
 * from openChart pass. An opener that has a result to return reads it from the form object after
 * the window has been unloaded.
 */
#include "discharge/modDischarge.h"

#include "hospitaldb/visitnumber.h"
#include "shared/windowlinks.h"
#include "components/clsPatientSearch.h"
#include "platform/db/dberror.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb.h"
#include "platform/ui/form.h"
#include "platform/ui/msgbox.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include <stdexcept>

namespace {

// Both chart readers go through here, so a missing chart stops them before any field is read. The
// exception carries the same text that Require_OpenChart shows.
const ChartLink& openChart()
{
    const ChartLink& chart = chartLink();
    if (!chart.isLoaded())
        throw std::runtime_error(NoChartPatientMessage().toStdString());
    return chart;
}

} // namespace

QString NoChartPatientMessage()
{
    return QStringLiteral("No patient's chart is open: open this window from the patient's chart.");
}

bool Require_OpenChart()
{
    if (chartLink().isLoaded())
        return true;
    MsgBox(NoChartPatientMessage(), vbExclamation, QStringLiteral("Notification"));
    return false;
}

QString Chart_AdmissionNumber()
{
    return openChart().admissionNumber().trimmed();
}

DischargePatient Chart_DischargePatient()
{
    const ChartLink& chart = openChart();
    DischargePatient p;
    p.idNum = chart.admissionNumber();
    p.hospNum = chart.hospitalNumber();
    p.name = chart.patientName();
    p.room = chart.room();
    return Read_DischargePatient(p);
}

DischargePatient Read_DischargePatient(DischargePatient p)
{
    // The number alone decides between the visit and the admission branch, and patientType()
    // follows the same flag.
    p.visit = isVisitNumber(p.idNum);
    // Read afresh into a search of its own: the shared search holds the
    // patient list's pick.
    clsPatientSearch own;
    QString id = p.idNum.trimmed();
    if (p.visit) {
        OutPatientVisit& v = own.PatientClass().clsOutPatient();
        // Needed only as an argument of the call below; p.hospNum stays as handed over.
        QString hospNum;
        if (!v.OpenOutPatient(id, hospNum))
            throw DbError(QStringLiteral("Visit %1 was not found.").arg(id));
        // A visit sets neither finalDiagnosis nor procedures, so both keep what p came with: empty
        // when it comes from Chart_DischargePatient.
        p.admissionDate = v.AdmissionDate;
        p.billingDate = v.BillingDate;
        p.attendingDoctor = v.Doctor1.Code;
    } else {
        if (!own.ValidateAdmission(id))
            throw DbError(QStringLiteral("Admission %1 was not found.").arg(id));
        const AdmissionRecord& a = own.Admission();
        p.admissionDate = a.AdmissionDate;
        p.billingDate = a.BillingDate;
        p.finalDiagnosis = a.History.FinalDiagnosis;
        p.procedures = a.History.Procedures;
        p.attendingDoctor = a.AttendingDoctor1.Code;
    }
    return p;
}

QString General_DateText(const Field& value)
{
    return value.isNull() ? QString() : vb::CStr(value.toDateTime());
}

namespace {

class DischargeKeyFilter : public QObject {
public:
    DischargeKeyFilter(QWidget* window, std::function<bool(const QKeyEvent*)> formKeyPress, const QList<QWidget*>& upper)
        : QObject(window), m_formKeyPress(std::move(formKeyPress))
    {
        for (QWidget* w : upper)
            m_upper << w;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // The form's handler goes first, so a key it swallows is neither turned to upper case nor
        // entered.
        if (m_formKeyPress(key))
            return true;
        const QString upper = key->text().toUpper();
        // "a" differs from "A" and is replaced; "7" equals its own upper case and goes on
        // untouched.
        if (upper != key->text() && isUpper(watched)) {
            QKeyEvent replaced(QEvent::KeyPress, key->key(), key->modifiers(), upper, key->isAutoRepeat(), ushort(key->count()));
            // The resent key passes this same filter on its way to the box. While the flag is set
            // isUpper refuses it, so a replacement is not itself replaced.
            m_forwarding = true;
            QCoreApplication::sendEvent(watched, &replaced);
            m_forwarding = false;
            return true;
        }
        return false;
    }

private:
    bool isUpper(QObject* watched) const
    {
        if (m_forwarding)
            return false;
        // The keys may arrive at an editor inside the box, hence the ancestor test. A QPointer
        // turns null when its box is destroyed, and such entries are skipped.
        for (const QPointer<QWidget>& w : m_upper)
            if (w && (w == watched || w->isAncestorOf(qobject_cast<QWidget*>(watched))))
                return true;
        return false;
    }
    std::function<bool(const QKeyEvent*)> m_formKeyPress;
    QList<QPointer<QWidget>> m_upper;
    bool m_forwarding = false;
};

} // namespace

void Install_DischargeKeyFilter(QWidget* window, std::function<bool(const QKeyEvent*)> formKeyPress, const QList<QWidget*>& upperCaseBoxes)
{
    // The window owns the filter as its QObject parent. Only children that exist now are covered,
    // so call this after the controls are built.
    auto* filter = new DischargeKeyFilter(window, std::move(formKeyPress), upperCaseBoxes);
    window->installEventFilter(filter);
    for (QWidget* child : window->findChildren<QWidget*>())
        child->installEventFilter(filter);
}

// --- openers --------------------------------------------------------------------------------

#include "discharge/frmDCRInstructionMedicationSheet.h"
#include "discharge/frmDischargeMenu.h"
#include "discharge/frmHBPS.h"

void Open_DischargeMenu()
{
    if (Refuse_DischargedTransfer())
        return;
    frmDischargeMenu& menu = form<frmDischargeMenu>();
    menu.Show(vbModal);
    menu.Unload();
}

void Open_DischargeInstructions()
{
    frmDCRInstructionMedicationSheet& sheet = form<frmDCRInstructionMedicationSheet>();
    sheet.Show(vbModal);
    sheet.Unload();
}

void Open_DischargeOrder()
{
    frmHBPS& order = form<frmHBPS>();
    order.Show(vbModal);
    order.Unload();
}

#include "discharge/frmClearPatient.h"
#include "discharge/frmDischargeNotice.h"

bool Open_DischargeNoticeList(QString& idNum)
{
    frmDischargeNotice& list = form<frmDischargeNotice>();
    list.Show(vbModal);
    list.Unload();
    // Overwritten whatever the user did: the caller must check the return value before using it.
    idNum = list.IdNum;
    return list.Valid;
}

void Open_ClearPatient(const QString& idNum)
{
    frmClearPatient& clear = form<frmClearPatient>();
    // Must be set before Show, which is modal and returns only when the window has closed.
    clear.IdNum = idNum;
    clear.Show(vbModal);
    clear.Unload();
}
