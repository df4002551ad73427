#pragma once
// The chart's action bar (cmdNextPatient 0 to 12) and its function keys:
// each leads from the chart to another screen for the chart's patient,
// after the request gate or a right check. Screens of subsystems not built
// yet open the stand-in that names them.
class frmFinal;

// One member of the action bar; members outside 0..12 do nothing.
void Run_ChartAction(frmFinal& chart, int Index);
// F5, F6, F7, F10, F11; true when the key was handled (every other key is not).
bool Run_ChartKey(frmFinal& chart, int KeyCode);
// The central-supply entry: its gate, then the entry, then the lists again.
void Chart_CSR(frmFinal& chart);
// The patient's statement of account (F11).
void Show_StatementOfAccount(frmFinal& chart);
// Reloads the open chart's pending requests; true when one is listed
// (false without an open chart).
bool Chart_HasPendingRequests();
// Gives the statement-of-account component the chart's way of showing the
// statement (at start-up).
void Register_StatementViewer();
