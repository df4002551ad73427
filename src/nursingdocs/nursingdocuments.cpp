/*
 * Gives ten perioperative windows their constructors, each of which passes a fixed title to the
 * StandInWindow base and does nothing more. The title is the only thing that differs between them,
 * so the text shown for a window is changed here, in its one line.
 */
#include "nursingdocs/nursingdocuments.h"

frmFluid::frmFluid() : StandInWindow(QStringLiteral("Fluid Intake and Output")) {}
frmHourlyMonitor::frmHourlyMonitor() : StandInWindow(QStringLiteral("Hourly Monitoring Sheet")) {}
frmLRForm::frmLRForm() : StandInWindow(QStringLiteral("Labor Room Form")) {}
frmNursePreopChecklist::frmNursePreopChecklist() : StandInWindow(QStringLiteral("Nurse Pre-operative Checklist")) {}
frmPreAnesthetic::frmPreAnesthetic() : StandInWindow(QStringLiteral("Pre-Anesthetic Evaluation")) {}
frmSSC::frmSSC() : StandInWindow(QStringLiteral("Surgical Safety Checklist")) {}
frmSpecialTreatment::frmSpecialTreatment() : StandInWindow(QStringLiteral("Consent for Special Treatment")) {}
frmSterilization::frmSterilization() : StandInWindow(QStringLiteral("Consent for Sterilization Procedure")) {}
frmSurgicalTreatment::frmSurgicalTreatment() : StandInWindow(QStringLiteral("Consent for Surgical Treatment")) {}
frmTreatment::frmTreatment() : StandInWindow(QStringLiteral("Consent for Treatment")) {}
