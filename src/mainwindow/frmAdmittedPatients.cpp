#include "mainwindow/frmAdmittedPatients.h"

frmAdmittedPatients::frmAdmittedPatients()
    : AlertListForm(QStringLiteral("Admitted Patients w/ Scheduled Operation"),
                    QStringLiteral("SCHEDULE..sp_List_ConfirmedORSchedule"),
                    [] { return QVariantList{QStringLiteral("9"), QString()}; })
{
}
