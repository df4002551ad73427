#pragma once
// "Patient Information": who the patient chosen in the patient list is
// (hospital and admission numbers, name, admission date, room). Read-only,
// shown modally, closed with the window's close box. The texts are copied
// once, when the window loads.
#include "platform/ui/form.h"

#include <QLabel>

class frmInfo : public Form {
    Q_OBJECT
public:
    Ctl<QLabel> lblPatient{this};
    // lblInfo(0) hospital number, (1) admission number, (2) admission date,
    // (3) room (objectNames lblInfo_0 .. lblInfo_3); lblHopital(0..3) their captions.
    Ctl<QLabel> lblInfo0{this}, lblInfo1{this}, lblInfo2{this}, lblInfo3{this};
    Ctl<QLabel> lblHopital0{this}, lblHopital1{this}, lblHopital2{this}, lblHopital3{this};
    QLabel* lblInfo(int Index) const;

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;
};
