/*
 * Describes the sterilization consent as data in m_spec and lists the values its report takes. Of
 * the consent forms beside it, this is the one with neither a minor frame nor a signing date, so
 * its four boxes are all it adds. reportParams reads them when called and puts the patient's
 * address among them.
 */
#include "nursingdocs/frmSterilization.h"

#include <QLineEdit>

frmSterilization::frmSterilization()
{
    m_spec.heading = QStringLiteral("Consent for Sterilization Procedure");
    m_spec.table = QStringLiteral("STATION..tbSterilizationConsent");
    m_spec.boxes = {
        {&txtOperation, "txtOperation", QStringLiteral("Procedure:"), QStringLiteral("Procedure")},
        {&txtSpouse, "txtSpouse", QStringLiteral("Consenting Spouse:"), QStringLiteral("ConsentingSpouse")},
        {&txtAuthorized, "txtAuthorized", QStringLiteral("Authorized Asst."), QStringLiteral("Authorized")},
        {&txtWitness, "txtWitness", QStringLiteral("Witness"), QStringLiteral("Witness")},
    };
    // The order differs from the boxes above: the witness comes second here but is the last box on
    // screen.
    m_spec.insertColumns = {QStringLiteral("Procedure"), QStringLiteral("Witness"), QStringLiteral("Authorized"),
                            QStringLiteral("ConsentingSpouse")};
    m_spec.required = {{&txtOperation, QStringLiteral("Please specify name of procedure.")}};
    m_spec.captions = {QStringLiteral("&Save/Print"), QStringLiteral("&Close"), QStringLiteral("&Delete")};
    m_spec.reportFile = QStringLiteral("SterilizationConsent.rpt");
    m_spec.reportCaption = QStringLiteral("Consent for Sterilization Procedure");
    m_spec.deleteQuestion = QStringLiteral("Are you sure you want to delete consent record for this patient?");
    m_spec.auditText = QStringLiteral("Deleted Sterilization Consent");
    m_spec.deletedMessage = QStringLiteral("Consent for Sterilization Procedure record deleted.");
    m_spec.loadFailureKeepsOpen = true;
}

// Six positional values; Address is second and comes from the window itself, not from a box.
QVariantList frmSterilization::reportParams()
{
    return {txtPx->text(), Address, txtOperation->text(), txtSpouse->text(), txtAuthorized->text(), txtWitness->text()};
}
