#pragma once
// The seven departmental examination lists (audiometry, CT scan, heart
// station, nuclear medicine, physical therapy, pulmonary, neurology): one
// tick list each, opened modally by the chart from its list of other
// departments. Ticking an entry checks that the examination may be asked
// for, asks its remarks, prices it and appends one row to the chart's order
// cart; unticking removes that row again. They save nothing: the chart's
// save sends the cart. Closing only hides the dialog, so its ticks stay in
// step with the cart until the chart refills the lists.
#include "platform/ui/form.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

class RecordSet;

class frmExamList : public Form {
    Q_OBJECT
public:
    struct Spec {
        const char* caption;
        const char* listName;
        const char* dept;
        const char* deptBox; // nullptr: the heart station keeps the text in a property
        const char* closeName;
        const char* catalogue; // the chart's procedure that lists the examinations
        bool priced; // audiometry rows carry no price and no STAT
        bool readerColumns; // requesting doctor and on-call remarks go into the row
        bool zubCashBasisCheck; // CT: restricted examinations of cash-basis patients
    };
    explicit frmExamList(const Spec& spec) : m_spec(spec) { }

    Ctl<QListWidget> List{this};
    Ctl<QLineEdit> DeptBox{this}; // the chart's entry of the department (hidden)
    Ctl<QPushButton> CloseButton{this};

    const Spec& spec() const { return m_spec; }
    // The chart's entry text of the department: the hidden box, or the
    // heart station's property.
    virtual QString DeptEntry() const { return DeptBox ? DeptBox->text() : QString(); }
    virtual void setDeptEntry(const QString& text);

    // Empties the list and fills it unticked from the department's
    // catalogue (spec().catalogue's rows, read by the caller with the
    // chart's other lists; active examinations only). Loads the dialog.
    void Fill(const RecordSet& catalogue);
    // Takes the tick off the entry of that text without touching the cart
    // (the chart's cart delete has removed the row itself).
    void Untick(const QString& entryText);

    // The tick and untick handler of the list and the close button; every
    // department's dialog runs these under the CT dialog's names.
    void lstListCT_Click(QListWidgetItem* item);
    void cmdCTExit_Click();

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* window) override;
    void Form_Load() override;

private:
    void clearTick(QListWidgetItem* item);
    bool Check_EntryInCart() const;
    void Remove_EntryFromCart();
    bool restrictedForCashBasis(const QString& code);

    const Spec& m_spec;
    QString m_entryText;
    bool m_filling = false;
};

#define QM_EXAM_LIST(Name)            \
    class Name : public frmExamList { \
    public:                           \
        Name();                       \
    };
QM_EXAM_LIST(frmAudio)
QM_EXAM_LIST(frmCTfile)
QM_EXAM_LIST(frmNuclear)
QM_EXAM_LIST(frmPTFile)
QM_EXAM_LIST(frmRTfile)
QM_EXAM_LIST(frmNeuRoExams)
#undef QM_EXAM_LIST

// The heart station keeps the chart's entry in a property instead of a box.
class frmHeart : public frmExamList {
public:
    frmHeart();
    QString GetHSDept() const { return m_hsDept; }
    void SetHSDept(const QString& text) { m_hsDept = text; }
    QString DeptEntry() const override { return m_hsDept; }
    void setDeptEntry(const QString& text) override { m_hsDept = text; }

private:
    QString m_hsDept;
};

// The dialog of a department code (PT, CT, PA, AU, NU, NE, HS), or nullptr.
frmExamList* ExamList_OfDept(const QString& dept);
// The dialog whose list has that name ("lstListCT", ...), or nullptr.
frmExamList* ExamList_OfList(const QString& listName);
// Every one of the seven, in the chart's order.
QList<frmExamList*> ExamLists();

// The chart's way in: the department's dialog, shown modally with the
// chart's entry text in its hidden box (the heart station takes none).
// False when the department has no list of its own.
bool Open_ExamListDialog(const QString& dept, const QString& entryText);
