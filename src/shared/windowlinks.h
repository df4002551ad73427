#pragma once
// How a lower layer reaches a window of a higher one. The libraries are
// stacked (src/CMakeLists.txt) and a library never calls into one above
// it, so where a window must refresh, read or open a window of a higher
// subsystem (the chart's patient and lists, the patient list's choice, the
// main window's alerts and menus, another subsystem's window), it calls a
// link: a struct of named members declared in a library below, which the
// higher window's own folder fills in (a registration beside the window:
// chart/chartlinks.cpp, charges/chargelinks.cpp, mainwindow/mainlinks.cpp,
// clientrecords/clientrecordlinks.cpp). The program and every test call
// Register_WindowLinks() (mainwindow/mainlinks.h) once at start-up: the
// links do not wait for a library's static initialisers, which a static
// build would drop. A member nobody filled in throws when it is called,
// naming itself, and test_windowlinks checks that every member is filled.
//
// A link answers questions and takes orders; it never hands out a higher
// window's widget, so no lower library depends on the layout of a higher
// window's grid or list.
//
// The links are declared here, except where a link hands over a lower
// folder's own types (examrequests/modExamChart.h): that one is declared
// beside them, in the same form. A lower window never includes a higher
// folder's header.
#include <QColor>
#include <QList>
#include <QString>

#include <functional>
#include <stdexcept>
#include <utility>

namespace windowlinks {

// One member of a link, known by its name ("chart.load").
class Member {
public:
    explicit Member(const char* name);
    virtual ~Member();
    Member(const Member&) = delete;
    Member& operator=(const Member&) = delete;

    const char* name() const { return m_name; }
    virtual bool filled() const = 0;

private:
    const char* m_name;
};

// Every member of every link made so far; the links of this file are made
// first.
QList<const Member*> members();

// Calling a member that nobody filled in.
class Unfilled : public std::logic_error {
public:
    explicit Unfilled(const char* name);
};

} // namespace windowlinks

// The amounts of a window's lines summed: the total of the amounts read, and
// whether every one could be read (a failure is reported where it happens).
struct EntryTotal {
    double total = 0;
    bool complete = true;
};

template <typename Signature>
class LinkFn;

template <typename R, typename... Args>
class LinkFn<R(Args...)> final : public windowlinks::Member {
public:
    using Function = std::function<R(Args...)>;
    using Member::Member;

    LinkFn& operator=(Function f)
    {
        m_f = std::move(f);
        return *this;
    }
    bool filled() const override { return bool(m_f); }
    R operator()(Args... args) const
    {
        if (!m_f)
            throw windowlinks::Unfilled(name());
        return m_f(std::forward<Args>(args)...);
    }

private:
    Function m_f;
};

struct ChartLink {
    // Creates the chart's window when it has none.
    LinkFn<void()> load{"chart.load"};
    LinkFn<bool()> isLoaded{"chart.isLoaded"};
    LinkFn<void()> unload{"chart.unload"};
    // The chart's patient: its admission (or visit) number and the admitting
    // diagnosis as the header shows them.
    LinkFn<QString()> admissionNumber{"chart.admissionNumber"};
    LinkFn<QString()> hospitalNumber{"chart.hospitalNumber"};
    LinkFn<QString()> patientName{"chart.patientName"};
    LinkFn<QString()> room{"chart.room"};
    // The room class the chart read with its patient ("" while it is not
    // loaded): what the chart orders for its patient is priced by it.
    LinkFn<QString()> roomClass{"chart.roomClass"};
    // "I" when the chart holds an admission, "O" a visit ("" while it holds
    // none).
    LinkFn<QString()> patientType{"chart.patientType"};
    // The patient was moved: the header shows the new room.
    LinkFn<void(const QString&)> showNewRoom{"chart.showNewRoom"};
    LinkFn<QString()> admittingDiagnosis{"chart.admittingDiagnosis"};
    // The chart's caption (setting it loads the chart).
    LinkFn<QString()> caption{"chart.caption"};
    LinkFn<void(const QString&)> setCaption{"chart.setCaption"};
    // Adds a line to the clinical summary's text, in that font, at its end
    // or (prepend) its start; nothing while the chart is not loaded.
    LinkFn<void(const QString& text, int fontSize, const QString& fontName, const QColor& color, bool bold, bool prepend)>
        appendClinicalText{"chart.appendClinicalText"};
    // An examination taken off the order cart goes back to the laboratory
    // list of the order page, in place of the entry at `position`.
    LinkFn<void(int position, const QString& examination)> returnToLaboratoryList{"chart.returnToLaboratoryList"};
    // The order cart's amounts summed; 0 while the chart is not loaded.
    LinkFn<EntryTotal()> orderTotal{"chart.orderTotal"};
    // Reloads the request-status lists and answers whether a request is
    // still pending; false while the chart is not loaded.
    LinkFn<bool()> hasPendingRequests{"chart.hasPendingRequests"};
};
ChartLink& chartLink();

// The main window's patient list.
struct PatientListLink {
    LinkFn<bool()> isLoaded{"patientList.isLoaded"};
    // The in-patient choice is made.
    LinkFn<bool()> listsInPatients{"patientList.listsInPatients"};
    // The patient-type choice of that index (0 in-patients, 1 out-patients,
    // 2 emergency) is made.
    LinkFn<bool(int index)> patientTypeChosen{"patientList.patientTypeChosen"};
    // The chart was left for the list: its chart shortcuts go grey and the
    // list takes the focus.
    LinkFn<void()> returnFromChart{"patientList.returnFromChart"};
    // The numbers of the list's current row (empty while it is not loaded).
    LinkFn<QString()> currentHospitalNumber{"patientList.currentHospitalNumber"};
    LinkFn<QString()> currentAdmissionNumber{"patientList.currentAdmissionNumber"};
    // Searches the list again as its search button does.
    LinkFn<void()> search{"patientList.search"};
    // Makes the patient of these numbers the list's patient, read whole as a
    // picked row is (an admission, or a visit when the number ends in "B");
    // the list holds none when the numbers are empty, name no admission or
    // visit of that patient, or cannot be read (reported). True when found.
    LinkFn<bool(const QString& hospNum, const QString& idNum)> takePatient{"patientList.takePatient"};
};
PatientListLink& patientListLink();

// The main window itself.
struct MainWindowLink {
    // Looks for new schedule requests and refreshes their alert.
    LinkFn<void()> checkScheduleRequests{"mainWindow.checkScheduleRequests"};
    // Enables or disables a menu command by its name.
    LinkFn<void(const QString& name, bool enabled)> enableMenuItem{"mainWindow.enableMenuItem"};
    // The admitted-patient search, modal.
    LinkFn<void()> searchAdmitted{"mainWindow.searchAdmitted"};
};
MainWindowLink& mainWindowLink();

// The one client's own operation record window.
struct ClientRecordLink {
    // Shows the record of one procedure of the patient's admission or visit
    // (record number "0" for a new record), modal, and unloads it.
    LinkFn<void(const QString& hospNum, const QString& idNum, const QString& recordNum, const QString& procID,
                const QString& procName, const QString& refNum)>
        showOperationRecord{
            "clientRecord.showOperationRecord"};
};
ClientRecordLink& clientRecordLink();

struct ChargeEntryLink {
    // Creates the charge entry's window when it has none and sums the
    // amounts of its entry lines.
    LinkFn<EntryTotal()> entryTotal{"chargeEntry.entryTotal"};
};
ChargeEntryLink& chargeEntryLink();
