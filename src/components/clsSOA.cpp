/*
 * Passes the statement of account to the viewer the host has set, or tells the user that there is
 * none.
 */
#include "components/clsSOA.h"
#include "platform/ui/msgbox.h"

namespace {
clsSOA::Viewer& viewer()
{
    // Created at the first call, so setViewer may run at any point of the start-up.
    static clsSOA::Viewer v;
    return v;
}
} // namespace

void clsSOA::setViewer(Viewer v)
{
    viewer() = std::move(v);
}

void clsSOA::ShowSOA(const QString& idNum)
{
    if (viewer()) {
        viewer()(*this, idNum);
        return;
    }
    MsgBox(QStringLiteral("The statement of account is not available on this workstation."), vbInformation, QStringLiteral("Notification"));
}
