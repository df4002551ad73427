#pragma once
// The parts the two patient-list windows share: the search boxes and their
// keys, the grid's layout, filling and row colours, and what moving to a row
// shows (the selection colour, the cash-basis note and the record counter).
#include <QString>
#include <QVariant>

#include <array>
#include <functional>

class FlexGrid;
class QBoxLayout;
class QEvent;
class QHBoxLayout;
class QLabel;
class QKeyEvent;
class QLineEdit;
class QObject;
class QPushButton;
class QWidget;
class RecordSet;
struct ListPatient;
class mdiORMenu;
struct ListPatient;

namespace patientlist {

// The list query's columns fill grid columns 1 to 8 by position.
inline constexpr const char* kFormat =
    "  |<Hospital #|<ADM. Num.|< Patient Name                    |<Admission Date     |<Discharged Date    |<Billing Date       ";
inline constexpr int kColHosp = 1, kColId = 2, kColName = 3, kColBilling = 6, kColCash = 7, kColNote = 8;

QString cellText(const QVariant& v);

// The main window when it is loaded.
mdiORMenu* mainWindow();

struct SearchControls {
    std::array<QLineEdit*, 3> boxes{}; // txtSearch_0..2: last name, hospital number, admission number
    QPushButton* search = nullptr; // Command1, "&Search": enabled once a box holds text
    QPushButton* refresh = nullptr; // Command2, "&Refresh"
    QHBoxLayout* buttons = nullptr; // the row holding the two buttons
};

// Adds the three labelled search boxes and the Search/Refresh buttons to
// `layout`; `filter` watches the boxes' focus and keys.
SearchControls addSearchControls(QWidget* parent, QBoxLayout* layout, QObject* filter);

// Entering a search box clears the other two: one criterion at a time.
void clearOtherSearchBoxes(const std::array<QLineEdit*, 3>& boxes, int index);

// A key typed into search box `index`: the last-name box (0) takes no digits
// and upper-cases letters. True when the key is used up.
bool searchBoxKeyPress(QLineEdit* box, int index, QKeyEvent* key);

// Puts the rows of `rs` into grid rows 1.. (the grid already has n + 1 rows).
void fillRows(FlexGrid& g, const RecordSet& rs);

// Billed rows blue (their cash-basis flag settles to 0), cash-basis rows red,
// the rest in the window's text colour, on alternating white/light-blue rows.
void colorRows(FlexGrid& g);

// What moving to data row `row` shows: the selection keeps the row's colour
// code, the main window's Operation button comes on, a cash-basis row's note
// shows in `note`, and `recNum` counts the row.
void showRow(FlexGrid& g, int row, QLabel* note, QLabel* recNum);

// Loads a list: the list has no patient meanwhile; `prepare` lays the grid
// out, the rows `query` returns fill it, and a list with patients is
// coloured by `colour` and lands on row 1, where `enterRow` runs the row's entry as any
// move to a row does (`inEnterCell` keeps the grid's own move from running
// it twice). A list whose only row is blank is disabled; an empty result
// leaves the prepared grid enabled. `rows` receives the result. False when
// the query failed (reported).
bool loadList(FlexGrid& g, QLabel* recNum, bool& inEnterCell, const std::function<void()>& prepare,
              const std::function<RecordSet()>& query, const std::function<void()>& colour, const std::function<void()>& enterRow,
              RecordSet* rows = nullptr);

// Whether data row `row` of `g` lists `p` (its hospital and admission
// numbers); the row of `g` that does, or -1.
bool listsPatient(const FlexGrid& g, int row, const ListPatient& p);
int rowOf(const FlexGrid& g, const ListPatient& p);

// The main window's patient menu items (information, ledger, results).
void enablePatientCommands(bool on);

// A row's patient as a whole: the patient `hospNum` with its admission
// (`inPatients`) or visit `idNum`. False when the admission or visit is not
// found; throws when a read fails.
bool readPatient(const QString& hospNum, const QString& idNum, bool inPatients, ListPatient& out);

// Makes data row `row` the list's patient, read whole from the row's patient
// and its admission (`inPatients`) or visit, whichever way the row became
// current. When neither is found, or the read fails (reported, and `failed`
// set), the list has no patient. The patient commands follow. True when
// found.
bool selectRow(const FlexGrid& g, int row, bool inPatients, bool* failed = nullptr);

// Makes the patient `hospNum` with admission or visit `idNum` (a visit when
// the number ends in "B") the list's patient, read whole as a row is, for a
// window that hands a patient on without the list. When the numbers are
// empty, the admission or visit is not that patient's, or the read fails
// (reported), the list has no patient. True when found.
bool takePatient(const QString& hospNum, const QString& idNum);

// The list has no patient: a new search, another patient type, a row that
// does not validate. The patient commands stay as they are and refuse
// until a patient is picked.
void clearPatient();

} // namespace patientlist
