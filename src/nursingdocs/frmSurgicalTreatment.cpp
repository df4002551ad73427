/*
 * Describes the surgical authorization as data in m_spec and lists the values its report takes. It
 * switches on both the signing date and the minor frame, and it treats the operation apart from
 * the other boxes, in the stored columns as well as in the report. The constructor only records
 * settings; the controls are read later, when reportParams is called.
 */
#include "nursingdocs/frmSurgicalTreatment.h"

#include <QLineEdit>

frmSurgicalTreatment::frmSurgicalTreatment()
{
    m_spec.heading = QStringLiteral("Consent for Surgical Treatment");
    m_spec.table = QStringLiteral("STATION..tbSurgicalAuthorization");
    m_spec.boxes = {
        {&txtSurgeon, "txtSurgeon", QStringLiteral("Surgeon:"), QStringLiteral("Surgeon")},
        {&txtOperation, "txtOperation", QStringLiteral("Operation:"), QStringLiteral("Operation")},
        {&txtException, "txtException", QStringLiteral("Anesthetics Exceptions:"), QStringLiteral("Exception")},
        {&txtWitness, "txtWitness", QStringLiteral("Witness:"), QStringLiteral("Witness")},
    };
    m_spec.hasDate = true;
    m_spec.hasMinorFrame = true;
    m_spec.insertColumns = {QStringLiteral("Surgeon"), QStringLiteral("Exception"), QStringLiteral("Witness"),
                            QStringLiteral("DateSigned"), QStringLiteral("Reason"), QStringLiteral("Representative"),
                            QStringLiteral("Relation")};
    // Operation is the one box column left out of insertColumns, and this flag is set together
    // with that omission. Keep the two in step.
    m_spec.operationLast = true;
    m_spec.required = {{&txtSurgeon, QStringLiteral("Please provide name of surgeon.")},
                       {&txtOperation, QStringLiteral("Please provide procedure details.")}};
    m_spec.ageDateColumn = QStringLiteral("DateSigned");
    m_spec.captions = {QStringLiteral("Save/Print"), QStringLiteral("Close"), QStringLiteral("Delete")};
    m_spec.reportFile = QStringLiteral("SurgicalTreatmentConsent.rpt");
    m_spec.reportCaption = QStringLiteral("Authorization for Surgical Treatment");
    m_spec.deleteQuestion = QStringLiteral("Are you sure you want to delete Authorization record for this patient?");
    m_spec.auditText = QStringLiteral("Deleted Surgical Treatment Consent");
    m_spec.deletedMessage = QStringLiteral("Authorization for Surgical Treatment record deleted.");
}

QVariantList frmSurgicalTreatment::reportParams()
{
    // Thirteen positional values. The operation is twelfth, after age and sex, and not beside the
    // surgeon as on screen. The minor's age is passed sixth although insertColumns names no column
    // for it.
    return {txtPx->text(), txtSurgeon->text(), txtException->text(), txtWitness->text(), dateSigned(),
            txtMinor->text(), txtReason->text(), txtRepresentative->text(), txtRelation->text(), AgeText(), Sex,
            txtOperation->text(), HospNo};
}
