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
    // The save's question about the procedure, beside the staff's of the
    // record form.
    bool Check_Procedure();
};
