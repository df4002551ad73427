#pragma once
// A patient's requests, results, confinement periods and confinement
// results, returned as record sets. Each list is filled in by the screen
// that first needs it; until then they come back empty.
#include "components/registry.h"
#include "platform/db/recordset.h"

#include <QDateTime>

class PellagonComponent : public Component {
    Q_OBJECT
public:
    // Called by the program's shut-down before the object is released.
    void Class_Terminate() { m_terminated = true; }

private:
    bool m_terminated = false;
};

class clsRequest : public PellagonComponent {
    Q_OBJECT
public:
    // The admission's requests, latest first: kind "1" processed, "2" still
    // pending (its last field the request number), "3" processed with a
    // result; kind "4" the admission's vital-sign entries, oldest first.
    RecordSet GetRequests(const QString& connectionString, const QString& idNum, const QString& kind);
    static RecordSet VitalSigns(const QString& idNum);
    // Kinds "1", "2" and "3" of GetRequests at once, read in one statement.
    struct Lists {
        RecordSet processed;
        RecordSet pending;
        RecordSet results;
    };
    Lists GetRequestLists(const QString& idNum);

private:
    // The statement of kinds "1" to "3"; `where` picks the requests.
    static RecordSet requestRows(const QString& idNum, const QString& where, const QString& extraColumns);
};

class clsResults : public PellagonComponent {
    Q_OBJECT
public:
    // An admission's results of one kind, oldest first: "1" X-ray, "2"
    // ultrasound, "3" CT scan ("TRANS. NO", "EXAM. NAME", "TRANS. DATE",
    // "RESULT DATE", "DR. LASTNAME", "DR. FIRSTNAME", "Dr. MiddleName",
    // "Interpretation"), "4" laboratory ("RequestNum", "Resultdate",
    // "LabExamID", "LabExam", "SectionName", "Reference"). Any other kind
    // comes back empty.
    RecordSet GetResults(const QString& connectionString, const QString& idNum, const QString& kind);
};

class clsConfinement : public PellagonComponent {
    Q_OBJECT
public:
    // The patient's admissions and ER/out-patient visits, latest first, with
    // the fields "Admision No.", "Admision Date/Time", "Discharged
    // Date/Time" and "Room" (visits show "ER/OPD"). The admission date of
    // the chart's admission is taken but does not narrow the list.
    RecordSet GetConfinementPeriod(const QString& connectionString, const QString& hospNum,
                                   const QDateTime& admissionDate = QDateTime());
};

class clsConfinementResults : public PellagonComponent {
    Q_OBJECT
public:
    // A confinement's results of one kind: "1" medicines ("TransDate",
    // "Drug Name", "Dosage", "Quantity"), "2" X-ray, "3" ultrasound and "4"
    // CT-scan examinations ("Examination", "Exam. Date", "Interpretation").
    // Medicines are the posted pharmacy charges and the pharmacy requests
    // still waiting; interpretations come as plain text. Any other kind
    // comes back empty.
    virtual RecordSet GetConfinementResults(const QString& connectionString, const QString& idNum, const QString& kind);
};
