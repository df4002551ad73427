#include "assessments/frmAssessmentEntry.h"

#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

frmAssessmentEntry::frmAssessmentEntry() : StandInWindow(QStringLiteral("Assessment Entry")) {}

void frmAssessmentEntry::buildContents(QWidget* window, QVBoxLayout* layout)
{
    lblDeptCode = addControl<QLabel>(window, "lblDeptCode");
    layout->addWidget(lblDeptCode);
    lvwDepartments = addControl<QTreeWidget>(window, "lvwDepartments");
    lvwDepartments->setColumnCount(2);
    lvwDepartments->setHeaderLabels({QStringLiteral("Code"), QStringLiteral("Department")});
    lvwDepartments->setRootIsDecorated(false);
    layout->addWidget(lvwDepartments);
}
