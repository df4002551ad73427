#pragma once
// The report commands of the main window's Reports and Inquiry menus (and
// of the toolbar's report drop-down): each asks for its period where it
// needs one, checks the user's right where the report is restricted, and
// opens its template with the values in the template's order.
#include <QString>

namespace mainwindow {

// Runs the report command of a report menu item ("mnuEquipment", "mnuStat").
// False when `key` names no report command.
bool runReportCommand(const QString& key);

// The period prompt frmReport, from its design state, under `caption` (the
// design caption when empty); `allowFuture` lets both dates pass today.
// False when the user closed it without dates.
bool askReportPeriod(const QString& caption, bool allowFuture = false);

// True when the patient list has a current patient (an admission number in
// gIdNum); otherwise says "Please select patient." and answers false. Every
// command that reads the current patient asks it first.
bool requireListPatient();

// The same for the commands that read the patient list's current row: true
// when that row holds a patient; otherwise (a search that found nobody, a
// list with no current row) the same refusal.
bool requireListedRow();

// The admission number in the patient list's current row (the list is
// loaded first); throws when that row holds no patient.
QString listedAdmission();

} // namespace mainwindow

// The statistical census of the period the prompts last returned, as it stands.
void Show_StatisticalReport();
// The oxygen pipe report: right "18", then a period.
void Show_OxygenPipeReport();
