// The charge entry's registration for the shared modules that total its
// entry lines without knowing its class.
#include "charges/chargelinks.h"
#include "charges/frmCharge.h"
#include "platform/ui/flexgrid.h"
#include "shared/modSlipNumbers.h"
#include "shared/windowlinks.h"

void Register_ChargeLinks()
{
    chargeEntryLink().entryTotal = []() -> EntryTotal {
        frmCharge& entry = form<frmCharge>();
        entry.Load();
        if (const FlexGrid* grid = entry.mshflexEntry.data())
            return Sum_EntryAmounts(*grid, chgAmount);
        return {};
    };
}
