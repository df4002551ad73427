/*
 * Builds a notice with four message labels and two buttons and, on REPRINT, fetches the laboratory
 * request form again. buildControls wires both buttons to cmdOption_Click with their index; index
 * 1 first runs Print_LabRequestForm, and either index then unloads the notice. The reprint gathers
 * its values through Rebuild_PostedLabForm and only then opens and shows the report, so
 * gPrintRequestNum must still hold the charge slip when the button is clicked.
 */
#include "unopened/frmPrintRequestForm.h"

#include "components/clsCurrentuser.h"
#include "examrequests/modExamChart.h"
#include "examrequests/modPostedLabForm.h"
#include "platform/ui/guard.h"
#include "shared/globals.h"
#include "shared/modReports.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

QWidget* frmPrintRequestForm::createWindow()
{
    return new QDialog;
}

void frmPrintRequestForm::buildControls(QWidget* window)
{
    window->setWindowTitle(QStringLiteral("Printing of Request Form"));
    auto* layout = new QVBoxLayout(window);
    static const char* const texts[4] = {
        ("Printing of request form is now being sent to the printer. Depending on the speed of your printer, it may take a minute or "
         "two before the request form is printed."),
        "If the request form is printed, click OK.", "If the request form did not print, click REPRINT.",
        "Make sure that the printer is properly connected to the computer and is turned-on before you click the REPRINT button."};
    static const char* const names[4] = {"lblMessage_0", "lblMessage_1", "lblMessage_2", "lblMessage_3"};
    for (int i = 0; i < 4; ++i) {
        lblMessage[i] = addControl<QLabel>(window, names[i]);
        lblMessage[i]->setText(QString::fromLatin1(texts[i]));
        lblMessage[i]->setWordWrap(true);
        lblMessage[i]->setMinimumWidth(420);
    }
    // The label's font is copied, changed and set back, since a change to the copy alone does not
    // reach the label.
    QFont bold = lblMessage[3]->font();
    bold.setBold(true);
    lblMessage[3]->setFont(bold);
    for (int i = 0; i < 3; ++i)
        layout->addWidget(lblMessage[i]);
    auto* warning = new QHBoxLayout;
    Image1 = addControl<QLabel>(window, "Image1");
    Image1->setPixmap(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    warning->addWidget(Image1, 0, Qt::AlignTop);
    warning->addWidget(lblMessage[3], 1);
    layout->addLayout(warning);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    static const char* const buttonNames[2] = {"cmdOption_0", "cmdOption_1"};
    static const char* const captions[2] = {"OK", "REPRINT"};
    for (int i = 0; i < 2; ++i) {
        cmdOption[i] = addControl<QPushButton>(window, buttonNames[i]);
        cmdOption[i]->setText(QString::fromLatin1(captions[i]));
        // Push buttons in a QDialog are auto-default unless told otherwise; with this off, Enter
        // does not press OK or REPRINT by accident.
        cmdOption[i]->setAutoDefault(false);
        buttons->addWidget(cmdOption[i]);
        connect(cmdOption[i], &QPushButton::clicked, this, [this, i] { cmdOption_Click(i); });
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);
}

void frmPrintRequestForm::cmdOption_Click(int index)
{
    // Unload follows for both buttons, also when Print_LabRequestForm returns early without a
    // report.
    if (index == 1)
        Guarded([this] { Print_LabRequestForm(); });
    Unload();
}

void frmPrintRequestForm::Print_LabRequestForm()
{
    // Without a logged-in user the code is empty; the same value goes to both the rebuilding and
    // the report.
    const QString user = gCurrentUser ? gCurrentUser->EmployeeCode() : QString();
    PostedLabForm posted;
    if (!Rebuild_PostedLabForm(examchart::admissionNumber(), gPrintRequestNum, user, posted))
        return;
    Open_Report(Report_Path(QStringLiteral("LabRequestForm.RPT")), PostedLabForm_Values(gPrintRequestNum, posted, user));
    Show_Report(false, QStringLiteral("REPRINT LABORATORY REQUEST FORM"), false, false, false);
}
