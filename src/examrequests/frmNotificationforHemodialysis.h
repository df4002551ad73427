#pragma once
// The notice that asks the hemodialysis unit to dialyse the chart's patient:
// when, for how long, over which access, with which dialyzer, under which
// consultant and nephrology fellow, with the treatment's settings and
// whether it is charged or paid in cash. It is written straight into the
// hemodialysis database after the user signs again, and refused while an
// earlier notice of the admission is still pending.
//
// The lower part, unfolded by "&List of Requests Entered", lists the
// station's pending notices; a double-click revokes one.
//
// The opener sets setIdNum and setHospNum, then shows the window modally.
// Control arrays carry their index in the objectName: lblInfo_0..25,
// lblData_0..8, dtpHemo_0..1, txtDialyzer_0..1, txtConsultant_0..1,
// txtResident_0..1, optTreatment_0..3, optLevel_0..2, optTransaction_0..1,
// cmdOption_0..1.
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QTimeEdit>

class QKeyEvent;

class frmNotificationforHemodialysis : public Form {
    Q_OBJECT
public:
    // The patient; set before the window loads.
    QString IdNum() const { return m_idNum; }
    void setIdNum(const QString& value) { m_idNum = value; }
    QString HospNum() const { return m_hospNum; }
    void setHospNum(const QString& value) { m_hospNum = value; }

    // The patient block: captions and values of the same index (see the
    // table of the .cpp).
    static constexpr int kPatientValues = 9;
    static constexpr int kCaptions = 26;
    Ctl<QGroupBox> fraHemodialysis{this};
    Ctl<QLabel> lblInfo[kCaptions]{
        Ctl<QLabel>(this), Ctl<QLabel>(this), Ctl<QLabel>(this), Ctl<QLabel>(this), Ctl<QLabel>(this), Ctl<QLabel>(this),
        Ctl<QLabel>(this), Ctl<QLabel>(this), Ctl<QLabel>(this), Ctl<QLabel>(this), Ctl<QLabel>(this), Ctl<QLabel>(this),
        Ctl<QLabel>(this), Ctl<QLabel>(this), Ctl<QLabel>(this), Ctl<QLabel>(this), Ctl<QLabel>(this), Ctl<QLabel>(this),
        Ctl<QLabel>(this), Ctl<QLabel>(this), Ctl<QLabel>(this), Ctl<QLabel>(this), Ctl<QLabel>(this), Ctl<QLabel>(this),
        Ctl<QLabel>(this), Ctl<QLabel>(this)};
    Ctl<QLabel> lblData[kPatientValues]{Ctl<QLabel>(this), Ctl<QLabel>(this), Ctl<QLabel>(this),
                                        Ctl<QLabel>(this), Ctl<QLabel>(this), Ctl<QLabel>(this),
                                        Ctl<QLabel>(this), Ctl<QLabel>(this), Ctl<QLabel>(this)};

    Ctl<QDateEdit> dtpHemoDate{this}; // dtpHemo_0
    Ctl<QTimeEdit> dtpHemoTime{this}; // dtpHemo_1
    Ctl<QComboBox> cboDuration{this};
    Ctl<QComboBox> cboAccessType{this};
    // Index 0 shows the name, index 1 (never shown) holds the code.
    Ctl<QLineEdit> txtDialyzer[2]{Ctl<QLineEdit>(this), Ctl<QLineEdit>(this)};
    Ctl<QPushButton> cmdDialyzer{this};
    Ctl<QFrame> Picture6{this};
    Ctl<FlexGrid> mshflexDialyzer{this};
    Ctl<QLineEdit> txtConsultant[2]{Ctl<QLineEdit>(this), Ctl<QLineEdit>(this)};
    Ctl<QPushButton> cmdConsultant{this};
    Ctl<QLineEdit> txtResident[2]{Ctl<QLineEdit>(this), Ctl<QLineEdit>(this)};
    Ctl<QPushButton> cmdResident{this};
    Ctl<QPlainTextEdit> txtDiagnosis{this};
    Ctl<QComboBox> cboDialyzate{this};
    Ctl<QComboBox> cboHeparin{this};
    Ctl<QLineEdit> txtPS{this};
    Ctl<QComboBox> cboBFR{this};
    Ctl<QComboBox> cboDFR{this};
    // HD, HDF, SLED, CRRT
    Ctl<QRadioButton> optTreatment[4]{Ctl<QRadioButton>(this), Ctl<QRadioButton>(this), Ctl<QRadioButton>(this),
                                      Ctl<QRadioButton>(this)};
    // A, B, C
    Ctl<QRadioButton> optLevel[3]{Ctl<QRadioButton>(this), Ctl<QRadioButton>(this), Ctl<QRadioButton>(this)};
    Ctl<QPlainTextEdit> txtOthers{this};
    // Cash, Charge
    Ctl<QRadioButton> optTransaction[2]{Ctl<QRadioButton>(this), Ctl<QRadioButton>(this)};
    Ctl<QPushButton> cmdList{this};
    // 0 "&Save && Send Notification to Hemo", 1 "&Exit"
    Ctl<QPushButton> cmdOption[2]{Ctl<QPushButton>(this), Ctl<QPushButton>(this)};

    // The station's list, below the entries.
    Ctl<QGroupBox> fraList{this};
    Ctl<FlexGrid> mshflexLsitHemodialysis{this};

    // Whether the list part is unfolded.
    bool ListShown() const;

    void Get_AccessType();
    void cmdOption_Click(int index);
    void cmdDialyzer_Click();
    void mshflexDialyzer_Click();
    void mshflexDialyzer_KeyPress(int& KeyAscii);
    void Picture6_LostFocus();
    void cmdConsultant_Click();
    void cmdResident_Click();
    bool txtDialyzer_KeyPress(QKeyEvent* key);
    void txtDialyzer_DblClick();
    bool txtConsultant_KeyPress(QKeyEvent* key);
    bool txtResident_KeyPress(QKeyEvent* key);
    void cmdList_Click();
    void mshflexLsitHemodialysis_DblClick();

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* window) override;
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Who signs what this window writes: the user its own re-validation
    // returned.
    QString m_signer;
    void buildPatientBlock(QWidget* parent);
    void buildEntries(QWidget* parent);
    void buildList(QWidget* parent);
    void Search_Dialyzers();
    void Load_HemoPatientInfo(const QString& admission);
    // Throws when the check cannot be made.
    bool Check_PendingHemoRequest(const QString& admission);
    void Save_Notification();
    void Look_UpDoctor(Ctl<QLineEdit> (&boxes)[2]);
    void Load_HemoRequests();
    void Revoke_Notification(const QString& key);

    QString m_idNum;
    QString m_hospNum;
};
