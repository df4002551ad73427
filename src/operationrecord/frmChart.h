#pragma once
// "Operation Procedures Entry": the standard operation record.
#include "operationrecord/ORRecordForm.h"

class frmChart : public ORRecordForm {
    Q_OBJECT
public:
    frmChart();

protected:
    void buildControls(QWidget* w) override;
    void askQuestions(orrecord::RecordCheck& check) override;
    // The set-up ends with the room list.
    void initialExtras() override;

public:
    // The save's question about the procedure: the box holds an
    // operating-room item's code.
    bool Check_Procedure();
};
