#include "examrequests/frmRequest.h"

#include <QDialog>
#include <QVBoxLayout>

QWidget* frmRequest::createWindow()
{
    return new QDialog;
}

void frmRequest::buildControls(QWidget* window)
{
    auto* layout = new QVBoxLayout(window);
    mshflexEntry = addControl<FlexGrid>(window, "mshflexEntry");
    mshflexEntry->setFormatString(QStringLiteral("<#|<Code|<Description|>Amount"));
    layout->addWidget(mshflexEntry);
    mshflexProfileList = addControl<FlexGrid>(window, "mshflexProfileList");
    mshflexProfileList->setFormatString(QStringLiteral("|<ExamID|<ExamName|<ProfileID|<ProfileName"));
    layout->addWidget(mshflexProfileList);
}
