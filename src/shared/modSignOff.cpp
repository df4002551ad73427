/*
 * Repeats a sign-off dialog until someone signs or the user answers anything but Yes to the
 * question that follows an unsigned round. The loops end only by returning, and giving up comes
 * back as an empty text from one function and as nullopt from the other.
 */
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
        // A signer of blanks only counts as unsigned, while an accepted one is returned untrimmed.
        if (!signer.trimmed().isEmpty())
            return signer;
        if (MsgBox(question, icon | vbYesNo, title) != vbYes)
            return QString();
    }
}

std::optional<SupervisorApproval> Ask_Supervisor(bool required, const QString& question, int icon, const QString& title)
{
    if (!required) {
        gSupervisorID.clear();
        // This is a filled optional holding an empty approval, so callers must not take it for the
        // nullopt of a user who gave up.
        return SupervisorApproval();
    }
    for (;;) {
        const SupervisorApproval approval = form<frmSupervisorAccessCode>().Approve();
        if (approval.approved())
            return approval;
        if (MsgBox(question, icon | vbYesNo, title) != vbYes)
            return std::nullopt;
    }
}
