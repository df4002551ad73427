#pragma once
// The station reports of the chart's report list: each report type runs its
// check or date prompt, its preparatory procedure, then its template in a
// viewer of its own.
#include <QString>

// Runs the report of one type ("0" to "9", "14", "16"); any other type runs
// nothing. The patient is the chart's, given by its admission or visit
// number, hospital number and name. Failures are shown with the common error
// message.
void Run_StationReport(const QString& reportType, const QString& idNum, const QString& hospNum, const QString& patientName);
