#pragma once
// What the two forms of the operation record have in common: the patient
// header, the staff, times, procedure and notes of one operation, the code
// look-ups, the checked save in one transaction, the signatures, printing,
// closing and the reset. frmChart is the standard form; frmSurgicalMemo adds
// the counts, vital signs and delivery data.
//
// The record is named by its HospNum, IdNum and RecordNum ("0" for a new
// record), which the operations index sets before it shows the window.
#include "hospitaldb/procedures/recordargs.h"
#include "operationrecord/orrecordcore.h"
#include "platform/ui/form.h"

#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariant>

#include <array>
#include <functional>
#include <map>

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QKeyEvent;
class QTabWidget;
class QTimeEdit;
class QVBoxLayout;
class QGridLayout;
class RecordSet;

// The colours of a signature button: signed and not signed.
inline constexpr quint32 kSignedColor = 0x80FF80; // light green (BGR)
inline constexpr quint32 kUnsignedColor = 0x8080FF; // light red (BGR)

class ORRecordForm : public Form {
    Q_OBJECT
public:
    // The record's patient, written by the operations index: its own, not
    // the patient list's.
    QString HospNum;
    QString IdNum;
    // The record's OperatingNum as text, "0" for a record not saved yet;
    // written by the operations index with the patient, replaced by the
    // save of a new record.
    QString RecordNum;
    // Written by the operations index for a saved record.
    QString RefNum;
    QString ProcedureID;
    QString ProcedureName;
    qint16 OperatingNum = 0;
    QString ClinicalRevenueID;

    // --- patient header ---------------------------------------------------
    Ctl<QLineEdit> txtPatient{this}, txtId{this}, txtPno{this}, txtSex{this}, txtDob{this}, txtAge{this}, txtRoom{this},
        txtDateAdmitted{this}, txtDateDischarged{this}, txtDiagnosis{this}, txtDoctor1{this}, txtDoctor2{this},
        txtDoctor3{this};

    // --- tabs ---------------------------------------------------------------
    Ctl<QTabWidget> SSTab2{this}; // 0 Operation Details, 1 Others, 2 Complete/Incomplete, 3 Anesthesia Record Entry
    Ctl<QTabWidget> SSTab1{this}; // the procedure notes
    Ctl<QTabWidget> SSTab3{this}; // the anesthesia record

    // --- staff --------------------------------------------------------------
    QLineEdit* txtSurgeon(int i) const { return at(m_txtSurgeon, i); }
    QLineEdit* txtAnesth(int i) const { return at(m_txtAnesth, i); }
    QLineEdit* txtCNurse(int i) const { return at(m_txtCNurse, i); }
    QLineEdit* txtSNurse(int i) const { return at(m_txtSNurse, i); }
    QLineEdit* txtANurse(int i) const { return at(m_txtANurse, i); }
    QLabel* lblInfo(int i) const { return at(m_lblInfo, i); }
    QPushButton* cmdSignature(int i) const { return at(m_cmdSignature, i); }
    Ctl<QLineEdit> txtOtherSurgeons{this}, txtAnesthesiologist{this}, txtAnesthesia{this}, txtSOthers{this}, txtCOthers{this},
        txtAOthers{this};
    Ctl<QGroupBox> Frame1{this}, fraAnesthesiologists{this}, fraScrub{this}, fraCirculating{this}, fraAssistNurse{this};
    Ctl<QLabel> lblAnesthesia{this};

    // --- dates and times ------------------------------------------------------
    Ctl<QGroupBox> Frame6{this};
    Ctl<QDateEdit> dtpOp{this}, dtpOut{this}, dtpAnesDate{this}, dtpCutDate{this}, dtpCloseDate{this}, dtpAnesDoneDate{this},
        dtpOperation0{this}, dateSpecimenIn{this}, dateSpecimenOut{this};
    Ctl<QTimeEdit> dtpTimeIn{this}, dtpTimeOut{this}, dtpAnesTime{this}, dtpCuttingTime{this}, dtpClosingTime{this},
        dtpAnesDone{this}, dtpOperation3{this}, dtpSpecimenIn{this}, dtpSpecimenOut{this}, dtpTimeStart{this},
        dtpTimeEnd{this};
    QLabel* lblOperation(int i) const { return at(m_lblOperation, i); }

    // --- procedure and room -------------------------------------------------------
    Ctl<QGroupBox> Frame7{this}, Frame5{this}, fraAROD{this}, fraRemarks{this};
    Ctl<QLineEdit> txtOPerformed{this}, txtProphylaxis{this}, txtAROD{this};
    Ctl<QPushButton> cmdAROD{this};
    Ctl<QComboBox> cboORRoom{this}, cboCategory{this};
    Ctl<QLabel> lblOPerformed{this}, lblCategory{this}, lblSponge{this};
    QRadioButton* optSponge(int i) const { return at(m_optSponge, i); }
    Ctl<QPlainTextEdit> txtRemarks{this};

    // --- others -------------------------------------------------------------------
    QPlainTextEdit* txtEntry(int i) const { return at(m_txtEntry, i); }
    Ctl<QLineEdit> txtPhicCode{this}, txtRVSDescription{this};
    QLabel* Label1(int i) const { return at(m_label1, i); }
    Ctl<QLabel> lblWarningORTech{this};
    QGroupBox* fraLaterality1(int i) const { return at(m_fraLaterality, i); }
    // Left, Right, Both of the pre-operative diagnosis (0), the post-operative
    // diagnosis (1) and the operation techniques (2).
    QRadioButton* laterality(int group, int side) const { return at(m_laterality, group * 3 + side); }

    // --- complete / incomplete ------------------------------------------------------
    QRadioButton* optInstruments(int i) const { return at(m_optInstruments, i); }
    QRadioButton* optSutures(int i) const { return at(m_optSutures, i); }
    QRadioButton* optSpongeCount(int i) const { return at(m_optSpongeCount, i); }

    // --- anesthesia record -----------------------------------------------------------
    Ctl<QLineEdit> txtProposed{this}, txtFoodIntake{this}, txtFluids{this}, txtBloodLoss{this}, txtBloodProd{this}, txtORNo{this},
        txtStatus{this};
    QLineEdit* txtPreop(int i) const { return at(m_txtPreop, i); }
    QRadioButton* optTO(int i) const { return at(m_optTO, i); }
    Ctl<QPlainTextEdit> txtSystemReview{this}, txtPremedication{this}, txtInductions{this}, txtMaintenance{this};

    // --- commands -----------------------------------------------------------------
    QPushButton* cmdOption(int i) const { return at(m_cmdOption, i); }
    Ctl<QPushButton> cmdReset{this};

    // Handlers.
    void cmdOption_Click(int Index);
    void cmdReset_Click();
    void cmdSignature_Click(int Index);
    void cmdAROD_Click();
    // The keys of the staff and code boxes: Enter picks, letters go in
    // capitals. True when the key was handled here.
    bool txtSurgeon_KeyPress(int Index, QKeyEvent* key);
    bool txtAnesthesiologist_KeyPress(QKeyEvent* key);
    bool txtAnesth_KeyPress(int Index, QKeyEvent* key);
    bool txtCNurse_KeyPress(int Index, QKeyEvent* key);
    bool txtSNurse_KeyPress(int Index, QKeyEvent* key);
    bool txtANurse_KeyPress(int Index, QKeyEvent* key);
    bool txtAnesthesia_KeyPress(QKeyEvent* key);
    bool txtOPerformed_KeyPress(QKeyEvent* key);
    bool txtPhicCode_KeyPress(QKeyEvent* key);

    // Whether the other-revenue item of the section is a fixed-rate item.
    // Offered to other windows; a failed look-up is shown and answers false.
    bool WithClinicalOperationData(const QString& OtherSectionID, const QString& OtherRevenueID);

    // The checked save; True only after the commit.
    bool Save_OperationRecord();

    // Whether a signature button shows the signed colour.
    bool isSigned(int Index) const;
    // Whether a caption is drawn red, the mark of an entry the save requires
    // (black: optional).
    static bool CaptionRequired(const QWidget* caption);

protected:
    explicit ORRecordForm(QString caption);
    static void colorCaption(QWidget* caption, bool required);
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // ---- what the two forms do differently --------------------------------------
    virtual bool isMemo() const { return false; }
    // Builds the notes strip's tabs (standard: eleven note boxes).
    virtual void buildNotesTabs(QTabWidget* strip);
    // Adds frames to the "Operation Details" tab of the memorandum.
    virtual void buildDetailExtras(QGridLayout* grid, int& row)
    {
        Q_UNUSED(grid);
        Q_UNUSED(row);
    }
    virtual void buildHeaderExtras(QGridLayout* grid) { Q_UNUSED(grid); }
    // The opening steps peculiar to the form, run after the shared ones.
    virtual void openingLayout() { }
    // The procedure code and name shown at opening.
    virtual QString openingProcedureID() const { return ProcedureID; }
    virtual QString openingProcedureName() const { return ProcedureName; }
    // The reference number the record is saved under.
    virtual QString recordRefNum() const { return RefNum; }
    virtual void initialExtras() = 0;
    virtual void loadExtras(const RecordSet& rs) { Q_UNUSED(rs); }
    // A refusal of the form's own before re-validation; true refuses.
    virtual bool extraChecks() { return false; }
    // Hands the save the window's questions about the procedure and the
    // staff, under the window's own names.
    virtual void askQuestions(orrecord::RecordCheck& check) = 0;

public:
    // The save's questions about the staff, shared by both record windows:
    // one of the three surgeon boxes holds a doctor's code; the
    // anesthesiologist box holds a doctor's code; an anesthesia type is given.
    bool Check_Surgeons();
    bool Check_Anesthesiologist();
    bool Check_AnesthesiaType();

protected:
    virtual bool timeChainApplies() const;
    // Whether the window shows the specimen's in and out moments; a save
    // checks their order only then, since the nurse cannot correct a moment
    // she does not see.
    virtual bool specimenTimesShown() const;
    using Column = orrecord::Column;
    // What the form writes of its own under the saved record's number, in
    // the save's transaction.
    virtual void saveExtras() { }
    virtual void printRecord();
    virtual void afterSaved() { }
    // The last step of the opening.
    virtual void openingDone() { }

    // ---- shared helpers -----------------------------------------------------------
    // Shows a box a refusal names: the tabs that hold it turn to it, the
    // page scrolls to it and the focus goes into it.
    static void showBox(QWidget* box);
    QWidget* refusedBox(orrecord::Refusal::Focus focus) const;
    // The logged-in user's employee code.
    static QString loggedInUser();
    // Apostrophes of free text become backticks before they are stored.
    static QString noApostrophes(QString text);
    void Set_InitialValues();
    void Compact_Layout();
    void Load_ORPatientHeader();
    void Load_Record();
    void setSignColor(int Index, bool isSigned);
    QString categoryCode() const;
    void setTabVisible(QTabWidget* strip, int index, bool visible);
    bool tabVisible(QTabWidget* strip, int index) const;
    // The date picker's date with the time picker's time.
    static QDateTime stamp(QDateEdit* date, QTimeEdit* time);
    // A moment of the loaded record and the pickers that show it (no time
    // picker for a date alone): the save writes the stored value back while
    // they still show what they showed after the load. `shownFrom` names
    // the time column an empty date column's day is shown from.
    void holdMoment(const RecordSet& rs, const char* column, QDateEdit* date, QTimeEdit* time = nullptr,
                    const char* shownFrom = nullptr);
    QVariant heldMoment(const char* column, QDateEdit* date, QTimeEdit* time = nullptr) const;
    void markChanged() { m_dirty = true; }

    template <class T, std::size_t N>
    static T* at(const std::array<QPointer<T>, N>& a, int i)
    {
        return i >= 0 && i < int(N) ? a[std::size_t(i)].data() : nullptr;
    }

    QWidget* m_tabDetails = nullptr;
    QString m_caption;
    std::array<QPointer<QLineEdit>, 3> m_txtSurgeon, m_txtSNurse;
    std::array<QPointer<QLineEdit>, 2> m_txtAnesth, m_txtCNurse, m_txtANurse;
    std::array<QPointer<QLabel>, 16> m_lblInfo;
    std::array<QPointer<QPushButton>, 9> m_cmdSignature;
    std::array<QPointer<QPushButton>, 4> m_cmdOption;
    std::array<QPointer<QLabel>, 13> m_lblOperation;
    std::array<QPointer<QRadioButton>, 2> m_optSponge, m_optInstruments, m_optSutures, m_optSpongeCount;
    std::array<QPointer<QRadioButton>, 3> m_optTO;
    std::array<QPointer<QPlainTextEdit>, 11> m_txtEntry;
    std::array<QPointer<QLabel>, 3> m_label1;
    std::array<QPointer<QGroupBox>, 3> m_fraLaterality;
    std::array<QPointer<QRadioButton>, 9> m_laterality;
    std::array<QPointer<QLineEdit>, 8> m_txtPreop;

private:
    void buildHeader(QWidget* w, QVBoxLayout* layout);
    void buildDetailsTab(QWidget* tab);
    void buildOthersTab(QWidget* tab);
    void buildCompleteTab(QWidget* tab);
    void buildAnesthesiaTab(QWidget* tab);
    void opening();
    bool staffBoxKey(QLineEdit* box, int label, int signature, bool doctor, QKeyEvent* key);
    void staffKey(QLineEdit* box, int label, int signature, bool doctor, QKeyEvent* key, bool& swallow);
    // Enter runs the box's picker; letters go in capitals.
    bool pickBoxKey(QLineEdit* box, QKeyEvent* key, const std::function<void()>& enter);
    void txtPhicCode_Enter();
    void txtAnesthesia_Enter();
    void txtOPerformed_Enter();
    void txtEntry_Change();
    // The boxes and settings a save is checked against.
    orrecord::RecordCheck recordCheck();
    void printReport(const QString& file, const QString& caption, const QString& audit);
    void focusNext(QWidget* from);

    // Signatories replaced since the last save: their signatures are
    // withdrawn inside the next save.
    QSet<int> m_withdrawn;
    std::map<QString, recordargs::HeldMoment> m_held;
    bool m_dirty = false;
    bool m_loading = false;
};
