#pragma once
// The laboratory results of an admission as a table: one row per exam under
// its section's heading, one column per day with the exam's results of that
// day, the normal values beside the exam's name and its code in a hidden
// last column.
//
//     tab.setAdmissionNumber(txtId);
//     tab.Load_Results(mshflexLabTabular);
#include <QString>

class FlexGrid;

class clsLaboratoryTabularFormat {
public:
    QString LabExamID() const { return m_labExamID; }
    QString AdmissionNumber() const { return m_admission; }
    void setAdmissionNumber(const QString& idNum) { m_admission = idNum; }

    // Rebuilds the grid from the server. Throws DbError.
    void Load_Results(FlexGrid* grid);

    // The table's background once it holds a result.
    static constexpr int kBackRed = 255, kBackGreen = 192, kBackBlue = 192;

private:
    QString m_labExamID;
    QString m_admission;
};

// gLabTabular, made on first use and kept for the rest of the run.
clsLaboratoryTabularFormat& LabTabular();
