#pragma once
// The print of a radiology result, shared by the chart's result pages and
// the verified-results window: the result is read by request and kind, the
// user's print rows of the admission are replaced by this result's, and
// the result report opens on them.
#include "platform/db/recordset.h"

#include <QString>

// The patient's and the request's values of the print rows, in their order.
struct RadiologyPrintPatient {
    QString name, hospNum, attending, exam, civilStatus, age, sex, admission, room, date, readingDoctor, address;
};

// The result of a request of a kind (1 X-ray, 2 CT scan, 3 ultrasound); no
// record when none is on file. Errors reach the caller.
RecordSet Get_RadiologyResult(const QString& request, const QString& kind);

// Writes the result's print rows for the logged-in user and the patient's
// admission (the user's earlier rows of that admission go, all or
// nothing), then opens the report on them: the section title, `second`, the
// hospital's address, the user and the admission. `trimmed` trims the
// result's number, telephone, remarks and radiologists as the rows take
// them. The caller shows the report. Errors reach the caller.
void Open_RadiologyPrint(const RecordSet& result, const RadiologyPrintPatient& patient, bool trimmed, const QString& section,
                         const QString& second);
