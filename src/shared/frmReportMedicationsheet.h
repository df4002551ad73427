#pragma once
// The modal report viewer (see frmReportViewer.h).
#include "shared/frmReportViewer.h"

#include <QWidget>

class frmReportMedicationsheet : public ReportViewerForm {
    Q_OBJECT
public:
    frmReportMedicationsheet();

protected:
    QWidget* createWindow() override;
    void setViewerButtons() override;
};
