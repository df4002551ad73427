#pragma once
// The two component globals that the component registry itself sets: the
// current user and the patient search. The program state (shared/globals.h)
// declares them with the rest; they are defined here, below it.
class clsCurrentuser;
class clsPatientSearch;

extern clsCurrentuser* gCurrentUser;
extern clsPatientSearch* gPatientSearch;
