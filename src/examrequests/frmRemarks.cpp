#include "examrequests/frmRemarks.h"

#include "platform/db/connection.h"
#include "shared/globals.h"
#include "shared/modCommon.h"
#include "shared/modExamChecks.h"
#include "shared/modLookups.h"

#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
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
    auto* stat = new QHBoxLayout;
    static const char* const names[3] = {"optStat_0", "optStat_1", "optStat_2"};
    static const char* const captions[3] = {"Routine", "Stat", "Schedule"};
    for (int i = 0; i < 3; ++i) {
        optStat[i] = addControl<QRadioButton>(window, names[i]);
        optStat[i]->setText(QString::fromLatin1(captions[i]));
        stat->addWidget(optStat[i]);
    }
    optStat[0]->setChecked(true);
    optStat[2]->hide(); // scheduled examinations are asked for only where the hospital offers them
    layout->addLayout(stat);
    auto* form = new QFormLayout;
    txtRemarks = addControl<QLineEdit>(window, "txtRemarks");
    form->addRow(QStringLiteral("Remarks"), txtRemarks);
    txtReason = addControl<QLineEdit>(window, "txtReason");
    form->addRow(QStringLiteral("Reason"), txtReason);
    lblSpecimen1 = addControl<QLabel>(window, "lblSpecimen_1");
    lblSpecimen1->setText(QStringLiteral("Specimen"));
    cmdSpecimen = addControl<QComboBox>(window, "cmdSpecimen");
    form->addRow(lblSpecimen1, cmdSpecimen);
    cboDialysis = addControl<QComboBox>(window, "cboDialysis");
    cboDialysis->addItems({QStringLiteral("None"), QStringLiteral("Pre-Dialysis"), QStringLiteral("Post-Dialysis")});
    form->addRow(QStringLiteral("Dialysis"), cboDialysis);
    layout->addLayout(form);
    chkTransplant = addControl<QCheckBox>(window, "chkTransplant");
    chkTransplant->setText(QStringLiteral("Transplant"));
    chkAMPickUp = addControl<QCheckBox>(window, "chkAMPickUp");
    chkAMPickUp->setText(QStringLiteral("In AM Pick UP"));
    chkPortable = addControl<QCheckBox>(window, "chkPortable");
    chkPortable->setText(QStringLiteral("Use Portable Machine"));
    chkToInclude = addControl<QCheckBox>(window, "chkToInclude");
    chkToInclude->setText(QStringLiteral("To Include (Previous Sample)"));
    for (QCheckBox* b : {chkTransplant.data(), chkAMPickUp.data(), chkPortable.data(), chkToInclude.data()})
        layout->addWidget(b);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdOK = addControl<QPushButton>(window, "cmdOK");
    cmdOK->setText(QStringLiteral("&OK"));
    cmdOK->setDefault(true);
    cmdCancel = addControl<QPushButton>(window, "cmdCancel");
    cmdCancel->setText(QStringLiteral("&Cancel"));
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    auto* dialog = static_cast<QDialog*>(window);
    connect(cmdOK, &QPushButton::clicked, this, &frmRemarks::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // Escape (or the title bar) closes without answers.
    connect(dialog, &QDialog::rejected, this, [] { gRemarkCancel = true; });
}

void frmRemarks::Form_Load()
{
    gRemarkText.clear();
    gRemarkReason.clear();
    gSpecimenCode = QStringLiteral("0");
    gRemarkCancel = false;
    gRemarkAMPickUp = false;
    gRemarkToInclude = false;
    gRemarkPortable = false;
    gRemarkReqDoctor.clear();
    gRemarkOnCall.clear();
    const bool lab = DeptID == QLatin1String("LB");
    chkToInclude->setVisible(lab);
    chkPortable->setVisible(!lab);
    if (!lab)
        return;
    lblLBExamID->setText(ExamID);
    try {
        RecordSet rs = db().call(QStringLiteral("STATION..sp_Nurse_GetLabExam_Specimen"), {ExamID.trimmed()});
        for (; !rs.Eof(); rs.MoveNext())
            cmdSpecimen->addItem(rs.Fields(QStringLiteral("Description")).toString(), rs.Fields(QStringLiteral("Code")).toString());
        Set_LabStatOption(ExamID.trimmed(), *this);
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

void frmRemarks::cmdOK_Click()
{
    gRemarkStat = optStat[1]->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
    gRemarkText = txtRemarks->text();
    gRemarkReason = txtReason->text();
    gTransplantID = chkTransplant->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    gDialysisID = QString::number(cboDialysis->currentIndex() < 0 ? 0 : cboDialysis->currentIndex());
    const QString specimen = cmdSpecimen->currentData().toString();
    if (!specimen.isEmpty() && cmdSpecimen->isEnabled())
        gSpecimenCode = specimen;
    gRemarkPortable = chkPortable->isChecked();
    gRemarkAMPickUp = chkAMPickUp->isChecked();
    gRemarkToInclude = chkToInclude->isChecked();
    gRemarkCancel = false;
    ExamID.clear();
    DeptID.clear();
    auto* dialog = static_cast<QDialog*>(window());
    dialog->accept();
    Unload();
}
