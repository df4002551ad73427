/*
 * Hands the same base list form the wording, green colour and settings of the received list,
 * nothing more.
 */
#include "results/frmPatientLabResultReceived.h"

frmPatientLabResultReceived::frmPatientLabResultReceived()
    : LabResultListForm({QStringLiteral("List of Patient Lab Result Received"), QStringLiteral("2"), QStringLiteral("RESULT RECEIVED"),
                         QColor(192, 255, 192), QStringLiteral("There are no new patients as of this moment."), false})
{
}
