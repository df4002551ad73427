#pragma once
// The operating team's surgical safety checklist in three phases (sign in,
// time out, sign out): each phase's confirmations, its moment and the
// surgeon, anesthesiologist and nurse who did it. One record per admission.
#include "hospitaldb/procedures/recordargs.h"
#include "nursingdocs/nursingform.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QTimeEdit;

class frmSSC : public RecordForm {
    Q_OBJECT
public:
    // Set by the opener before showing the window. The name box shows the
    // selected patient's name rather than PName.
    QString PName;
    QString IdNum;
    QString HospNo;

    CtlArray<QLineEdit> txtPx; // 0 name, 1 procedure, 2 admission no., 4 hospital no., 6 to 14 the names
    CtlArray<QCheckBox> Check1; // 0 to 29
    Ctl<QDateEdit> dtpDateSignIn{this};
    Ctl<QTimeEdit> dtpTimeSignIn{this};
    Ctl<QTimeEdit> dtpTimeOut{this};
    Ctl<QDateEdit> dtpDateSignOut{this};
    Ctl<QTimeEdit> dtpTimeSignOut{this};

protected:
    void buildControls(QWidget* window) override;
    void Form_Load() override;
    const Cycle& cycle() const override;
    QString recordKey() const override { return IdNum; }
    bool checkRequired() override;
    void saveRecord() override;
    QVariantList reportParams() override { return {IdNum}; }

private:
    // The stored moments, written back while the pickers show them: the
    // time out is shown under the sign-in date but may fall on the next day.
    recordargs::HeldMoment m_signIn, m_timeOut, m_signOut;
};
