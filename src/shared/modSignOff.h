#pragma once
// The sign-offs a receivable posting or revocation asks for: a user who
// re-validates, and where the hospital wants one, a supervisor's code.
// Each dialog comes back until someone signs or the user answers No to the
// question asked after a refusal.
#include "shared/frmSupervisorAccessCode.h"

#include <QString>

#include <optional>

// The re-validation dialog with a reason asked (revocations and returns),
// limited to holders of `right` when one is given: the user who signed,
// empty when the user gave up.
QString Ask_Revalidation(const QString& question, int icon, const QString& title, const QString& right = QString(),
                         const QString& refusal = QString());
// The supervisor's approval the write records: with `required` off nobody
// is asked and the approval is empty (gSupervisorID is emptied as well);
// otherwise the approval of the supervisor who signed. Nothing when the
// user gave up.
std::optional<SupervisorApproval> Ask_Supervisor(bool required, const QString& question, int icon, const QString& title);
