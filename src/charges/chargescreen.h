#pragma once
// Opening the charge screen for the chart's patient.
#include "entry/modPostCharges.h"

// The chart's "Post Charges": the user's right, then the gates (department
// cleared, account closed, cash basis), then the screen with its department
// list and the patient. True when the screen was shown.
bool Open_PostCharges(const ChargePatient& patient);
