#pragma once
// The charge entry fills in its link for the lower modules
// (shared/windowlinks.h). Register_WindowLinks() calls it.
void Register_ChargeLinks();
