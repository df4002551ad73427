#pragma once
// The consent forms: one consent per admission in a table of its own, shown
// when the window opens, replaced by "Save/Print" (which prints it at once),
// deleted with an audit row. Three of them look up the patient's age on the
// day of signing and fill in a minor's age.
#include "hospitaldb/procedures/recordargs.h"
#include "nursingdocs/nursingform.h"

class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class ConsentForm : public NursingForm {
    Q_OBJECT
public:
    // Set by the opener before showing the window (each consent reads the
    // ones it needs).
    QString PName;
    QString Sex;
    QString IdNum;
    QString HospNo;
    QString Address;

    Ctl<QLabel> lblHeading{this};
    Ctl<QLineEdit> txtPx{this}; // the patient, read-only
    Ctl<QLineEdit> txtSurgeon{this};
    Ctl<QToolButton> cmdReqDoc{this};
    Ctl<QLineEdit> txtOperation{this}; // the operation or procedure
    Ctl<QLineEdit> txtException{this};
    Ctl<QLineEdit> txtSpouse{this};
    Ctl<QLineEdit> txtAuthorized{this};
    Ctl<QLineEdit> txtWitness{this};
    Ctl<QDateEdit> dtpDate{this};
    Ctl<QGroupBox> Frame1{this};
    Ctl<QLineEdit> txtMinor{this};
    Ctl<QLineEdit> txtReason{this};
    Ctl<QLineEdit> txtRepresentative{this};
    Ctl<QLineEdit> txtRelation{this};
    CtlArray<QPushButton> cmdButton; // 0 Save/Print, 1 Close, 2 Delete

    // The age text found when the window opened ("" when none).
    QString AgeText() const { return m_ageText; }

    void cmdButton_Click(int index);
    void cmdReqDoc_Click() { pickDoctor(txtSurgeon); }

protected:
    // One entry box of a consent: its control, caption and stored column
    // ("" for a box that is not stored).
    struct Box {
        Ctl<QLineEdit>* control;
        const char* name;
        QString caption;
        QString column;
    };
    struct Spec {
        QString heading;
        QString table;
        QList<Box> boxes; // above the minor's frame, in screen order
        bool hasDate = false; // the "Date Signed:" picker (column DateSigned)
        bool hasMinorFrame = false; // txtMinor, txtReason, txtRepresentative, txtRelation
        QString minorColumn; // the column that keeps txtMinor, if any
        QStringList insertColumns; // after IDNum, up to the column before Transdate
        bool operationLast = false; // Operation follows UserID in the insert
        QList<QPair<Ctl<QLineEdit>*, QString>> required; // box and its message, in order
        QString ageDateColumn; // the stored date the age is taken on; "" for no age
        QStringList captions; // of cmdButton 0 to 2
        QString reportFile;
        QString reportCaption;
        QString deleteQuestion;
        QString auditText;
        QString deletedMessage;
        bool loadFailureKeepsOpen = false;
    };
    // Filled by each consent's constructor.
    Spec m_spec;
    const Spec& spec() const { return m_spec; }
    virtual QVariantList reportParams() = 0;
    // The date signed as the report prints it.
    QString dateSigned() const;

    void buildControls(QWidget* window) override;
    void Form_Load() override;

private:
    void loadConsent();
    void Load_ConsentAge();
    void saveAndPrint();
    void deleteConsent();
    QLineEdit* boxOf(const QString& column) const;

    QString m_ageText;
    recordargs::HeldMoment m_dateSigned; // the stored consent's date
};
