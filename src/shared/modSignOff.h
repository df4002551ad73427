#pragma once
// The sign-offs a receivable posting or revocation asks for: a user who
// re-validates, and where the hospital wants one, a supervisor's code.
// Each dialog comes back until someone signs or the user answers No to the
// question asked after a refusal.
#include <QString>

// The re-validation dialog with a reason asked (revocations and returns),
// limited to holders of `right` when one is given: the user who signed,
// empty when the user gave up.
QString Ask_Revalidation(const QString& question, int icon, const QString& title, const QString& right = QString(),
                         const QString& refusal = QString());
// With `required` off no supervisor is asked and gSupervisorID is emptied;
// otherwise true when a supervisor signed (gSupervisorID).
bool Ask_Supervisor(bool required, const QString& question, int icon, const QString& title);
