#pragma once
// The client's operation record fills in its link for the operations index
// (shared/windowlinks.h). Register_WindowLinks() calls it.
void Register_ClientRecordLinks();
