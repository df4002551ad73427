#include "schedule/frmCommunicationSchedule.h"

frmCommunicationSchedule::frmCommunicationSchedule()
    : AlertListForm(QStringLiteral("Requests for Operation Schedule"), QStringLiteral("SCHEDULE..sp_GetORSchedule_Request"),
                    [] { return QVariantList(); })
{
}
