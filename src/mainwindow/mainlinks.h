#pragma once
// Fills in every window link (shared/windowlinks.h): the main window's and
// the patient list's here, and through them the chart's, the charge entry's
// and the client record's. The program and the tests call it once at
// start-up, before any window opens; a static build keeps it, where it
// would drop registrations made by static initialisers. Calling it again
// changes nothing.
void Register_WindowLinks();
