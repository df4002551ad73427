/*
 * Asks which laboratory exam to show and opens the tabular result report for one patient and date
 * range. The exam code is the only input the report takes from the window's controls: a search
 * fills it, the user may type it, and ticking "View All Exams" empties it. Patient details and
 * dates come from members that this code reads but does not set, so they must be filled before
 * View is pressed.
 */
#include "results/frmSelectLabExam.h"

#include "components/clsCodeSearch.h"
#include "platform/ui/guard.h"
#include "shared/globals.h"
#include "shared/modReports.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kLaboratoryExams = 18; // the code search's laboratory catalogue
}

QWidget* frmSelectLabExam::createWindow()
{
    return new QDialog;
}

void frmSelectLabExam::buildControls(QWidget* window)
{
    window->setWindowTitle(QStringLiteral("Select Laboratory Exam"));
    auto* layout = new QVBoxLayout(window);
    auto* grid = new QGridLayout;
    lblCode = addControl<QLabel>(window, "lblCode");
    lblCode->setText(QStringLiteral("Exam Code: "));
    txtCode = addControl<QLineEdit>(window, "txtCode");
    cmdSearchExam = addControl<QPushButton>(window, "cmdSearchExam");
    cmdSearchExam->setText(QStringLiteral("..."));
    cmdSearchExam->setToolTip(QStringLiteral("Search the laboratory exams"));
    lblExam = addControl<QLabel>(window, "lblExam");
    lblExam->setText(QStringLiteral("Exam Name: "));
    txtExam = addControl<QLineEdit>(window, "txtExam");
    // The name comes from the search; the code is what the print uses.
    txtExam->setReadOnly(true);
    txtExam->setMinimumWidth(320);
    grid->addWidget(lblCode, 0, 0);
    grid->addWidget(txtCode, 0, 1);
    grid->addWidget(cmdSearchExam, 0, 2);
    grid->addWidget(lblExam, 1, 0);
    grid->addWidget(txtExam, 1, 1, 1, 2);
    layout->addLayout(grid);
    chkAllExams = addControl<QCheckBox>(window, "chkAllExams");
    chkAllExams->setText(QStringLiteral("View All Exams"));
    layout->addWidget(chkAllExams);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdView = addControl<QPushButton>(window, "cmdView");
    cmdView->setText(QStringLiteral("&View"));
    cmdCancel = addControl<QPushButton>(window, "cmdCancel");
    cmdCancel->setText(QStringLiteral("&Cancel"));
    markCancelButton(cmdCancel);
    buttons->addWidget(cmdView);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);

    // The clicked signal fires for the user's clicks, not for setChecked; code that ticks the box
    // itself must also call chkAllExams_Click.
    connect(chkAllExams, &QCheckBox::clicked, this, &frmSelectLabExam::chkAllExams_Click);
    connect(cmdSearchExam, &QPushButton::clicked, this, &frmSelectLabExam::cmdSearchExam_Click);
    connect(cmdView, &QPushButton::clicked, this, &frmSelectLabExam::cmdView_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSelectLabExam::cmdCancel_Click);
}

void frmSelectLabExam::chkAllExams_Click()
{
    const bool all = chkAllExams->isChecked();
    // cmdView_Click never looks at the check box. Emptying the code is what carries the choice to
    // the report, so a blank code without the tick prints the same. Unticking does not bring the
    // old code back.
    if (all)
        txtCode->clear();
    txtCode->setEnabled(!all);
    cmdSearchExam->setEnabled(!all);
    txtExam->setEnabled(!all);
}

void frmSelectLabExam::cmdSearchExam_Click()
{
    Guarded([&] {
        // The record is fetched before the search and read after it, and only when the search
        // returns true; otherwise both boxes keep what they had.
        clsCodeSearchRecord* exam = gCodeSearch->Record(QStringLiteral("LabExamRecord"));
        // A typed code is taken at once; anything else opens the pick list.
        if (!gCodeSearch->SearchListing(txtCode->text().trimmed(), kLaboratoryExams, true))
            return;
        txtCode->setText(exam->ResultCode());
        txtExam->setText(exam->Text(QStringLiteral("LabExam")));
    });
}

void frmSelectLabExam::cmdView_Click()
{
    Guarded([&] {
        // Report values go by position: the three empty strings fill places 6 to 8 and keep
        // BloodType ninth. The main report is opened first, then its two subreports, and it is
        // shown last.
        Open_Report(Report_Path(QStringLiteral("LabResultPrinting-Tabular.RPT")),
                    {HospNo, PName, Sex, Age, Doctor, QString(), QString(), QString(), BloodType});
        // A code typed with blanks around it still names its exam.
        const QString code = txtCode->text().trimmed();
        // Both subreports get the same four values in the same order, so a change to one list
        // applies to both.
        for (const char* sub : {"Historical1.rpt", "Historical2.rpt"})
            Open_SubReport(QString::fromLatin1(sub), {HospNo, StartDate, EndDate, code});
        Show_Report(false, QStringLiteral("LABORATORY Tabular Result"), false, true, false);
    });
}

void frmSelectLabExam::cmdCancel_Click()
{
    Unload();
}
