#pragma once
// What the two discharge sheets of the chart patient have in common: the
// banner, the station's discharge list (tab 0, kept off), the patient
// header of the sheet (tab 1) with its Close / Save && Print / Save as Draft
// buttons, and the whole home care plan (tab 2). Each sheet adds the
// entries of tab 1 between the header and its buttons, and says how they
// are loaded, checked, saved and printed.
#include "platform/ui/form.h"

#include <QVariantList>

class FlexGrid;
class QDateEdit;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QToolButton;
class PatientRecord;
class QVBoxLayout;
class RecordSet;
struct HCPTemplate;

class DischargeSheet : public Form {
    Q_OBJECT
public:
    Ctl<QLabel> lblInfo{this};
    Ctl<QToolButton> imgLegend1{this}; // the exit picture (objectName imgLegend_1)
    Ctl<QTabWidget> tabDcr{this};
    // Tab 0: the station's discharge list.
    Ctl<FlexGrid> mshFlexDcrList{this};
    Ctl<QPushButton> cmdRefreshList{this};
    // Tab 1: the sheet's header and instructions.
    Ctl<QLineEdit> txtIDnum{this};
    Ctl<QLineEdit> txtSex{this};
    Ctl<QLineEdit> txtAge{this};
    Ctl<QLineEdit> txtCS{this};
    Ctl<QLineEdit> txtDoctors{this};
    Ctl<QPlainTextEdit> txtFinalDiagnosis{this};
    Ctl<QLineEdit> txtADMDate{this};
    Ctl<QLineEdit> txtADMTime{this};
    Ctl<QLineEdit> txtDcrDate{this};
    Ctl<QLineEdit> txtDcrTime{this};
    Ctl<QTextEdit> txtDCRInstructions{this};
    Ctl<QLineEdit> txtCheckUp{this};
    // Tab 2: the home care plan.
    Ctl<QLineEdit> txtAdmNum{this};
    Ctl<QLineEdit> txtName{this};
    Ctl<QLineEdit> txtAge2{this};
    Ctl<QLineEdit> txtPhysician{this};
    Ctl<QDateEdit> dtpOrder{this};
    Ctl<QLineEdit> txtSearch{this};
    Ctl<QLineEdit> txtDescID{this};
    Ctl<QTabWidget> SSTab1{this};
    Ctl<QPlainTextEdit> txtActivityLevel{this};
    Ctl<QPlainTextEdit> txtDietInstructions{this};
    Ctl<QPlainTextEdit> txtObserve{this};
    Ctl<QPlainTextEdit> txtConsideration{this};
    Ctl<QPlainTextEdit> txtTreatments{this};
    Ctl<QLineEdit> txtDoc{this};
    Ctl<QPushButton> cmdShowdoctor{this};
    Ctl<QDateEdit> dtDocDate{this};
    Ctl<QLineEdit> txtReceivedBy{this};
    Ctl<QDateEdit> dtReceivedDate{this};
    Ctl<QLineEdit> txtGuardian{this};
    Ctl<QLineEdit> txtDiscNurse{this};

    // lblExit(0..2) "Close", "Save && Print", "Save as Draft";
    // lblHomeCare(0..2) "Close", "Save && Print", "Save As Draft".
    QPushButton* lblExit(int Index) const;
    QPushButton* lblHomeCare(int Index) const;

    // The sheet record as loaded (0 when the patient has none).
    int LoadedTransNum() const { return m_loadedTransNum; }

    void lblExit_Click(int Index);
    void lblHomeCare_Click(int Index);
    void cmdShowdoctor_Click();
    void cmdRefreshList_Click();
    void imgLegend_Click(int Index);
    void tabDcr_Click();
    // True when the key was handled here.
    bool txtSearch_KeyPress(QKeyEvent* key);
    void txtSearch_Enter();

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Tab 1 between the patient header and the buttons.
    virtual void buildSheetEntries(QWidget* sheet, QVBoxLayout* layout) = 0;
    // Empties the sheet's own entries and what was loaded into them.
    virtual void Clear_SheetEntries() = 0;
    // Before the patient is looked up on each load.
    virtual void Prepare_SheetEntries() { }
    // Fills the header from the chart's patient; false when none is found.
    virtual bool Load_Patient();
    // The entries that start at the server's date.
    virtual void Take_ServerDate() { }
    // Whether the settings let this sheet print at once instead of drafting.
    virtual bool AllowPrintDraft() const = 0;
    virtual void Load_DischargeSheet();
    // The sheet's own fields of its saved record.
    virtual void Take_SheetRecord(const RecordSet& rs) = 0;
    // The plan's fields beyond the common ones.
    virtual void Take_PlanRecord(const RecordSet& rs) { Q_UNUSED(rs); }
    // True when the entries are complete enough to save; tells the user
    // what is missing otherwise.
    virtual bool Sheet_Complete() = 0;
    // Whether the entries differ from the record as loaded.
    virtual bool Sheet_Changed() const = 0;
    // Writes the sheet; throws on failure.
    virtual void Write_Sheet(const QString& idNum, const QString& user, bool changed) = 0;
    // The printed sheet's parameters, read while the controls still exist.
    virtual QVariantList Sheet_ReportParameters(const QString& idNum, const QString& hospNum) const = 0;
    // Whether a saved draft of the plan closes the window.
    virtual bool Closes_OnPlanDraft() const = 0;
    // What "Show All Doctors" starts its search with.
    virtual QString ShowDoctor_Search() const { return QString(); }

    // Fills the header from the chart's admission; false when not found.
    bool Load_Admission(const QString& idNum);
    // The header's name, sex and civil status.
    void Show_Patient(const PatientRecord& p);
    // The header's number and the stay's dates and times.
    void Show_Stay(const QString& idNum, const QDateTime& admitted, const QDateTime& discharged);
    // The doctor search for a follow-up box; true when a doctor was picked.
    bool Pick_Doctor(const QString& search, QLineEdit* box);
    void Clear_Sheet();

    // The admission (or visit) number of the chart the sheet opens from,
    // trimmed; throws when no chart is open.
    static QString Chart_IdNumber();
    // A field's text, "" for Null.
    static QString Field_Text(const RecordSet& rs, const char* field);
    static QString Notification();

    // The hospital number of the admission the sheet was loaded for: its
    // papers name this patient, whoever the patient list picked since.
    QString m_hospNum;
    QString m_loadedInstructions;
    QString m_loadedCheckUpTo;
    QString m_loadedCheckUpInOn;
    int m_loadedTransNum = 0;

private:
    void Load_HomeCarePlan(const QString& idNum);
    void Show_PrintButtons();
    void Set_DraftButtons();
    // The user who signed, or empty when the user gave up.
    QString Revalidate(const QString& question);
    void Save_Sheet(bool print);
    bool Save_HomeCarePlan(const QString& signer);
    void Take_Template(const HCPTemplate& t);

    QList<QPointer<QPushButton>> m_exit;
    QList<QPointer<QPushButton>> m_homeCare;
};
