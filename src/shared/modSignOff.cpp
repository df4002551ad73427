#include "shared/modSignOff.h"

#include "platform/ui/form.h"
#include "platform/ui/msgbox.h"
#include "shared/frmSupervisorAccessCode.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/globals.h"

QString Ask_Revalidation(const QString& question, int icon, const QString& title, const QString& right, const QString& refusal)
{
    for (;;) {
        frmTransaction_UserValidation& v = form<frmTransaction_UserValidation>();
        v.PostOrCancel = 1;
        if (!right.isEmpty())
            v.RequireRight(right, refusal);
        const QString signer = v.Validate();
        if (!signer.trimmed().isEmpty())
            return signer;
        if (MsgBox(question, icon | vbYesNo, title) != vbYes)
            return QString();
        v.KeepReason();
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
