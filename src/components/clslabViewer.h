#pragma once
// The laboratory result viewer of the current-user component's class
// library: a new viewer per use, given its values by property name, then
// Show_Results shows the result of one request (RequestNum) or every result
// of a charge slip (RequestNum empty, CSNumber) of the admission IDNumber in
// a modal window, from which the user prints it.
//
//     auto viewer = gCurrentUser->HALVORACLASSES().clslabViewer();
//     viewer->setProperty("RequestNum", requestNum);
//     ...
//     viewer->Show_Results();
//
// AutoPrint with ViewMode 1 prints the results at once, without a window or
// a question: on the default printer, or as a PDF file when the workstation
// has none. Otherwise (ViewMode 0, or no AutoPrint) the window shows and the
// user may print from it.
// Printing records the print in LABORATORY..TBLABLOGBOOK; with
// PrintedByStation the row says a nursing station printed it.
// DisablePrintButton keeps the window's Print button disabled.
#include "platform/db/recordset.h"

#include <QObject>
#include <QString>

class Connection;

class LabResultViewer : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString RequestNum MEMBER RequestNum)
    Q_PROPERTY(QString CSNumber MEMBER CSNumber)
    Q_PROPERTY(QString IDNumber MEMBER IDNumber)
    Q_PROPERTY(QString HospitalNumber MEMBER HospitalNumber)
    Q_PROPERTY(QString UserID MEMBER UserID)
    Q_PROPERTY(bool AutoPrint MEMBER AutoPrint)
    Q_PROPERTY(qint16 ViewMode MEMBER ViewMode)
    Q_PROPERTY(QString StationID MEMBER StationID)
    Q_PROPERTY(QString RoomNumber MEMBER RoomNumber)
    Q_PROPERTY(QString PatientName MEMBER PatientName)
    Q_PROPERTY(QString Age MEMBER Age)
    Q_PROPERTY(QString Sex MEMBER Sex)
    Q_PROPERTY(QString Status MEMBER Status)
    Q_PROPERTY(bool isNurse MEMBER isNurse)
    Q_PROPERTY(bool DisablePrintButton MEMBER DisablePrintButton)
    Q_PROPERTY(bool PrintedByStation MEMBER PrintedByStation)
    Q_PROPERTY(bool ERPanicValuePrint MEMBER ERPanicValuePrint)
public:
    Connection* sqlconnection = nullptr;
    QString RequestNum;
    QString CSNumber;
    QString IDNumber;
    QString HospitalNumber;
    QString UserID;
    bool AutoPrint = false;
    qint16 ViewMode = 0;
    QString StationID;
    QString RoomNumber;
    QString PatientName;
    QString Age;
    QString Sex;
    QString Status;
    bool isNurse = false;
    bool DisablePrintButton = false;
    bool PrintedByStation = false;
    bool ERPanicValuePrint = false;

    // The result lines the viewer shows for its values: of the request
    // when RequestNum is set, else of the charge slip CSNumber; always of
    // the admission IDNumber. Throws DbError.
    RecordSet Results() const;
    // Prints and shows the results as AutoPrint and ViewMode ask, in the
    // modal window "frmLabResultViewer" (a result that is not there is said
    // so, without the window). True when the results were printed. Throws
    // DbError.
    bool Show_Results();
    // Records that the user printed the shown results (one log row per
    // request). Throws DbError.
    void Log_Printed(const RecordSet& shown) const;
    // The page that prints, as rich text: the hospital's name and address,
    // whose results they are and the result lines. What the caller did not
    // give of the patient is read from the admission first. Throws DbError.
    QString PrintedPage(const RecordSet& shown);

private:
    // The hospital's name and address, and the patient's room, age, sex,
    // name and hospital number from the admission where the caller gave
    // none of them; read once.
    void fillPatientParticulars();
    // Prints on the default printer or, without one, to a PDF file the user
    // is told of; then logs the print.
    void printDirect(const RecordSet& shown);

    bool m_particularsRead = false;
    QString m_hospitalName;
    QString m_hospitalAddress;
};

// The name the class library's callers know it by.
using HalvoraLabViewer = LabResultViewer;
