#include "shared/modSignOff.h"

#include "platform/ui/form.h"
#include "platform/ui/msgbox.h"
#include "shared/frmSupervisorAccessCode.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/globals.h"

bool Ask_Revalidation(const QString& question, int icon, const QString& title, const QString& right, const QString& refusal)
{
    for (;;) {
        gValidatedUserID.clear();
        frmTransaction_UserValidation& v = form<frmTransaction_UserValidation>();
        v.PostOrCancel = 1;
        if (!right.isEmpty())
            v.RequireRight(right, refusal);
        v.Show(vbModal);
        if (!gValidatedUserID.trimmed().isEmpty())
            return true;
        if (MsgBox(question, icon | vbYesNo, title) != vbYes)
            return false;
    }
}

bool Ask_Supervisor(bool required, const QString& question, int icon, const QString& title)
{
    if (!required) {
        gSupervisorID.clear();
        return true;
    }
    for (;;) {
        form<frmSupervisorAccessCode>().Show(vbModal);
        if (!gSupervisorID.trimmed().isEmpty())
            return true;
        if (MsgBox(question, icon | vbYesNo, title) != vbYes)
            return false;
    }
}
