#pragma once
// "Operation Procedures Entry": the standard operation record.
#include "operationrecord/ORRecordForm.h"

class frmChart : public ORRecordForm {
    Q_OBJECT
public:
    frmChart();

protected:
    void buildControls(QWidget* w) override;

public:
    // The save's questions about the staff and the procedure: each answers
    // its piece of the record's refusal for this window's boxes.
    bool Check_Surgeons();
    bool Check_Anesthesiologist();
    bool Check_AnesthesiaType();
    bool Check_Procedure();
};
