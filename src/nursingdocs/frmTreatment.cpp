/*
 * Describes the general treatment consent as data in m_spec and lists the values its report takes.
 * It adds a single box, the witness, to the signing date and the minor frame, and it names no
 * required boxes. reportParams reads the controls at the time of the call.
 */
#include "nursingdocs/frmTreatment.h"

#include <QLineEdit>

frmTreatment::frmTreatment()
{
    m_spec.heading = QStringLiteral("Consent for Treatment");
    m_spec.table = QStringLiteral("STATION..tbConsentTreatment");
    m_spec.boxes = {{&txtWitness, "txtWitness", QStringLiteral("Witness:"), QStringLiteral("Witness")}};
    m_spec.hasDate = true;
    m_spec.hasMinorFrame = true;
    m_spec.insertColumns = {QStringLiteral("Witness"), QStringLiteral("DateSigned"), QStringLiteral("Reason"),
                            QStringLiteral("Representative"), QStringLiteral("Relation")};
    m_spec.ageDateColumn = QStringLiteral("DateSigned");
    m_spec.captions = {QStringLiteral("Save/Print"), QStringLiteral("Close"), QStringLiteral("Delete")};
    m_spec.reportFile = QStringLiteral("RegularTreatmentConsent.rpt");
    m_spec.reportCaption = QStringLiteral("Consent for Treatment");
    m_spec.deleteQuestion = QStringLiteral("Are you sure you want to delete consent record for this patient?");
    m_spec.auditText = QStringLiteral("Deleted Treatment Consent");
    m_spec.deletedMessage = QStringLiteral("Consent for treatment record was deleted.");
}

QVariantList frmTreatment::reportParams()
{
    // Ten positional values. The minor's age is fourth, although insertColumns has no column for
    // it; age, sex and hospital number close the list.
    return {txtPx->text(), txtWitness->text(), dateSigned(), txtMinor->text(), txtReason->text(),
            txtRepresentative->text(), txtRelation->text(), AgeText(), Sex, HospNo};
}
