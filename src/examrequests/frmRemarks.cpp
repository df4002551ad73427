#include "examrequests/frmRemarks.h"

#include <QDialog>
#include <QVBoxLayout>

QWidget* frmRemarks::createWindow()
{
    return new QDialog;
}

void frmRemarks::buildControls(QWidget* window)
{
    window->setWindowTitle(QStringLiteral("Remarks"));
    auto* layout = new QVBoxLayout(window);
    lblLBExamID = addControl<QLabel>(window, "lblLBExamID");
    layout->addWidget(lblLBExamID);
    static const char* const names[3] = {"optStat_0", "optStat_1", "optStat_2"};
    static const char* const captions[3] = {"Routine", "Stat", "Schedule"};
    for (int i = 0; i < 3; ++i) {
        optStat[i] = addControl<QRadioButton>(window, names[i]);
        optStat[i]->setText(QString::fromLatin1(captions[i]));
        layout->addWidget(optStat[i]);
    }
}
