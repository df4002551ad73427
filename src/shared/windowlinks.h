#pragma once
// How a lower layer reaches a window of a higher one. The libraries are
// stacked (src/CMakeLists.txt) and a library never calls into one above
// it, so where a window must refresh, read or open a window of a higher
// subsystem (the chart's patient and lists, the patient list's choice, the
// main window's alerts and menus, another subsystem's window), it calls a
// link: a struct of std::function members declared in a library below,
// answering as a window that was never opened until the higher window's
// own folder fills it in when its library loads (a registration beside the
// window: chart/chartlinks.cpp, charges/chargelinks.cpp,
// mainwindow/mainlinks.cpp, clientrecords/clientrecordlinks.cpp). The
// links are declared here, except where a link hands over a lower
// folder's own types (examrequests/modExamChart.h): that one is declared
// beside them, in the same form. A lower window never includes a higher
// folder's header.
#include <QString>

#include <functional>

class FlexGrid;
class QListWidget;
class QRadioButton;
class QTextEdit;

struct ChartLink {
    // Creates the chart's window when it has none.
    std::function<void()> load;
    std::function<bool()> isLoaded;
    std::function<void()> unload;
    // The chart's patient: its admission (or visit) number and the admitting
    // diagnosis as the header shows them.
    std::function<QString()> admissionNumber;
    std::function<QString()> hospitalNumber;
    std::function<QString()> patientName;
    std::function<QString()> room;
    // The patient was moved: the header shows the new room.
    std::function<void(const QString&)> showNewRoom;
    std::function<QString()> admittingDiagnosis;
    // The chart's caption (setting it loads the chart).
    std::function<QString()> caption;
    std::function<void(const QString&)> setCaption;
    // The clinical summary's text, the laboratory list of the order page and
    // the order grid; nullptr while the chart is not loaded.
    std::function<QTextEdit*()> clinicalText;
    std::function<QListWidget*()> laboratoryList;
    std::function<FlexGrid*()> orderGrid;
    // Reloads the request-status lists and answers whether a request is
    // still pending; false while the chart is not loaded.
    std::function<bool()> hasPendingRequests;
};
ChartLink& chartLink();

// The main window's patient list.
struct PatientListLink {
    std::function<bool()> isLoaded;
    // The in-patient choice is made.
    std::function<bool()> listsInPatients;
    // The patient-type choice of that index (0 in-patients, 1 out-patients,
    // 2 emergency) is made.
    std::function<bool(int index)> patientTypeChosen;
    // The chart was left for the list: its chart shortcuts go grey and the
    // list takes the focus.
    std::function<void()> returnFromChart;
    // The numbers of the list's current row (empty while it is not loaded).
    std::function<QString()> currentHospitalNumber;
    std::function<QString()> currentAdmissionNumber;
    // Searches the list again as its search button does.
    std::function<void()> search;
};
PatientListLink& patientListLink();

// The main window itself.
struct MainWindowLink {
    // Looks for new schedule requests and refreshes their alert.
    std::function<void()> checkScheduleRequests;
    // Enables or disables a menu command by its name.
    std::function<void(const QString& name, bool enabled)> enableMenuItem;
    // The admitted-patient search, modal.
    std::function<void()> searchAdmitted;
};
MainWindowLink& mainWindowLink();

// The one client's own operation record window.
struct ClientRecordLink {
    // Shows the record of one procedure, modal, and unloads it.
    std::function<void(const QString& procID, const QString& procName, const QString& refNum)> showOperationRecord;
};
ClientRecordLink& clientRecordLink();

struct ChargeEntryLink {
    // Creates the charge entry's window when it has none.
    std::function<void()> load;
    // Its entry grid; nullptr while the window is not loaded.
    std::function<FlexGrid*()> entryGrid;
};
ChargeEntryLink& chargeEntryLink();

// The routine and stat options of an examination's remarks dialog.
struct LabStatOptions {
    QRadioButton* routine = nullptr;
    QRadioButton* stat = nullptr;
};
