#pragma once
// The perioperative nursing records and consent forms, for the code that
// opens them.
#include "nursingdocs/frmFluid.h"
#include "nursingdocs/frmHourlyMonitor.h"
#include "nursingdocs/frmLRForm.h"
#include "nursingdocs/frmNursePreopChecklist.h"
#include "nursingdocs/frmPreAnesthetic.h"
#include "nursingdocs/frmSSC.h"
#include "nursingdocs/frmSpecialTreatment.h"
#include "nursingdocs/frmSterilization.h"
#include "nursingdocs/frmSurgicalTreatment.h"
#include "nursingdocs/frmTreatment.h"
