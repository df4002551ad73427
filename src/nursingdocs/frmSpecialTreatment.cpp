/*
 * Describes one consent window as data and supplies the values for its printout. The constructor
 * only fills m_spec, which ConsentForm provides, with the table, boxes, messages and report; it
 * touches no database and creates no control. reportParams reads the controls when it is called,
 * so the report shows what they hold at that moment.
 */
#include "nursingdocs/frmSpecialTreatment.h"

#include <QLineEdit>

frmSpecialTreatment::frmSpecialTreatment()
{
    m_spec.heading = QStringLiteral("Consent for Special Treatment");
    m_spec.table = QStringLiteral("STATION..tbSpecialTreatmentConsent");
    // Each entry holds the address of a box member, so this list belongs to this one window
    // object. The surgeon's box maps to the column Doctor, not to one named Surgeon.
    m_spec.boxes = {
        {&txtSurgeon, "txtSurgeon", QStringLiteral("Surgeon:"), QStringLiteral("Doctor")},
        {&txtOperation, "txtOperation", QStringLiteral("Procedure:"), QStringLiteral("Procedure")},
        {&txtWitness, "txtWitness", QStringLiteral("Witness:"), QStringLiteral("Witness")},
    };
    m_spec.hasMinorFrame = true;
    m_spec.minorColumn = QStringLiteral("MinorAge");
    m_spec.insertColumns = {QStringLiteral("Doctor"), QStringLiteral("Procedure"), QStringLiteral("Witness"),
                            QStringLiteral("Reason"), QStringLiteral("Representative"), QStringLiteral("Relation"),
                            QStringLiteral("MinorAge")};
    m_spec.required = {{&txtSurgeon, QStringLiteral("Please provide name of surgeon.")},
                       {&txtOperation, QStringLiteral("Please provide procedure details.")}};
    // hasDate is not set for this form, and the age date comes from Transdate rather than
    // DateSigned.
    m_spec.ageDateColumn = QStringLiteral("Transdate");
    m_spec.captions = {QStringLiteral("Save/Print"), QStringLiteral("Close"), QStringLiteral("Delete")};
    m_spec.reportFile = QStringLiteral("SpecialTreatmentConsent.rpt");
    m_spec.reportCaption = QStringLiteral("Consent for Special Treatment");
    m_spec.deleteQuestion = QStringLiteral("Are you sure you want to delete consent record for this patient?");
    m_spec.auditText = QStringLiteral("Deleted Special Treatment Consent");
    m_spec.deletedMessage = QStringLiteral("Consent for Special Treatment record deleted.");
}

QVariantList frmSpecialTreatment::reportParams()
{
    // The values carry no names, so their order is the contract. The minor's age stands fifth
    // here, although insertColumns names it last.
    return {txtPx->text(), txtSurgeon->text(), txtOperation->text(), txtWitness->text(), txtMinor->text(),
            txtReason->text(), txtRepresentative->text(), txtRelation->text()};
}
