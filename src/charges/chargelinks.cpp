// The charge entry's registration for the shared modules that total its
// grid without knowing its class.
#include "charges/frmCharge.h"
#include "platform/ui/flexgrid.h"
#include "shared/windowlinks.h"

namespace {

const bool registered = [] {
    ChargeEntryLink& l = chargeEntryLink();
    l.load = [] { form<frmCharge>().Load(); };
    l.entryGrid = [] { return form<frmCharge>().mshflexEntry.data(); };
    return true;
}();

} // namespace
