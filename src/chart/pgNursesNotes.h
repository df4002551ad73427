#pragma once
// The chart's nurses' notes page: a new note by shift on "Notes Entry"; the
// admission's notes, the selected note, its correction by its author, its
// deletion and printing on "Past Notes".
//
// The page works for the patient of the chart that built it: it asks the
// chart (ChartPatient) for the admission number and admission date.
#include <QString>
#include <QWidget>

class FlexGrid;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class ChartPatient;

class pgNursesNotes : public QWidget {
    Q_OBJECT
public:
    explicit pgNursesNotes(ChartPatient& chart, QWidget* parent = nullptr);

    QTabWidget* SSNotebookNotes = nullptr;
    // 0 date and 1 time of a new note, 2 date and 3 time of the selected note
    // (objectNames "dtpNotes_0" ...).
    QDateTimeEdit* dtpNotes[4] = {};
    QComboBox* cboShift[2] = {}; // new note, selected note ("cboShift_0", "cboShift_1")
    QPlainTextEdit* txtNotesEntry = nullptr;
    QPlainTextEdit* txtPrevNotes = nullptr;
    // 0 "Save", 1 "Edit", 2 "Update" ("cmdSaveNotes_0" ...).
    QPushButton* cmdSaveNotes[3] = {};
    FlexGrid* mshflexPrevNotes = nullptr;
    QLabel* lblInfo13 = nullptr; // author of the selected note ("lblInfo_13")
    QPushButton* cmdNotesPrint = nullptr;
    QPushButton* cmdDeleteNote = nullptr;
    QPushButton* cmdPrintAll = nullptr;

    // True when the shift lists came from STATION..tbNurseShifts.
    bool ShiftsFromTable = false;

    // The chart's tab click runs both, in this order, each time the page is shown.
    void Load_NurseShifts();
    void Get_NurseNotes();

    void cmdSaveNotes_Click(int Index);
    void txtNotesEntry_Change();
    void mshflexPrevNotes_Click();
    void cmdDeleteNote_Click();
    void cmdNotesPrint_Click();
    void cmdPrintAll_Click();
    void Enable_NoteEditing(bool Enabled);

private:
    void buildControls();
    void Load_ClientShifts();
    // Shows the re-validation dialog until a user is accepted; false when
    // the user gives up.
    // The user who signed; empty when the user gave up.
    QString revalidate(const QString& question, const QString& title);
    QString currentTransNum() const;
    QString currentAuthor() const;
    void refuseAuthor(const QString& action);

    ChartPatient& m_chart;
    // The user accepted at "Edit", whom "Update" checks again.
    QString m_editUser;
};
