/*
 * Builds the report viewer as a dialog with minimize and maximize buttons and switches the print
 * button on; loading, exporting and closing come from ReportViewerForm.
 */
#include "shared/frmReportMedicationsheet.h"

#include <QDialog>

frmReportMedicationsheet::frmReportMedicationsheet()
{
    setObjectName(QStringLiteral("frmReportMedicationsheet"));
}

QWidget* frmReportMedicationsheet::createWindow()
{
    auto* d = new QDialog;
    d->setWindowFlags(d->windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    return d;
}

void frmReportMedicationsheet::setViewerButtons()
{
    CRViewer1->setPrintButtonEnabled(true);
}
