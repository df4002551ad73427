/*
 * Shows the identity of the current list patient in a small dialog. buildControls lays out a bold
 * name above four caption and value pairs, and Form_Load fills them from the shared ListPatient
 * record, without any database access of its own.
 */
#include "mainwindow/frmInfo.h"

#include "platform/vb/vb.h"
#include "shared/listpatient.h"

#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QRadioButton>

// Any index outside 0 to 3 gives a null pointer, so a caller with a computed index must check the
// result.
QLabel* frmInfo::lblInfo(int Index) const
{
    switch (Index) {
    case 0:
        return lblInfo0;
    case 1:
        return lblInfo1;
    case 2:
        return lblInfo2;
    case 3:
        return lblInfo3;
    default:
        return nullptr;
    }
}

QWidget* frmInfo::createWindow()
{
    return new QDialog;
}

void frmInfo::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("Patient Information"));
    auto* layout = new QGridLayout(w);
    lblPatient = addControl<QLabel>(w, "lblPatient");
    QFont big = lblPatient->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    lblPatient->setFont(big);
    layout->addWidget(lblPatient, 0, 0, 1, 2);
    auto* line = new QFrame(w);
    line->setFrameShape(QFrame::HLine);
    layout->addWidget(line, 1, 0, 1, 2);

    // The three arrays run in parallel: entry i of each describes the same line. Grid rows 0 and 1
    // hold the name and the rule, so pair i goes to row i + 2; the room number, i = 3, lands in
    // row 5.
    Ctl<QLabel>* captions[] = {&lblHopital0, &lblHopital1, &lblHopital2, &lblHopital3};
    Ctl<QLabel>* values[] = {&lblInfo0, &lblInfo1, &lblInfo2, &lblInfo3};
    const char* captionTexts[] = {"Hospital Number", "Admission Number", "Admission Date ", "Room Number"};
    for (int i = 0; i < 4; ++i) {
        *captions[i] = addControl<QLabel>(w, QStringLiteral("lblHopital_%1").arg(i).toLatin1().constData());
        (*captions[i])->setText(QString::fromLatin1(captionTexts[i]));
        *values[i] = addControl<QLabel>(w, QStringLiteral("lblInfo_%1").arg(i).toLatin1().constData());
        (*values[i])->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(*captions[i], i + 2, 0);
        layout->addWidget(*values[i], i + 2, 1);
    }
    w->setMinimumWidth(420);
}

void frmInfo::Form_Load()
{
    // The list's patient, whole: whichever list made the row current, every
    // box names the same patient and admission.
    const ListPatient& p = listPatient();
    // With no current patient the value labels stay blank and only the captions show.
    if (p.isEmpty())
        return;
    lblInfo0->setText(p.hospNum);
    lblInfo1->setText(p.idNum);
    lblPatient->setText(p.name);
    // In a VB format the "mm" after "hh" means minutes, while the first one means the month.
    lblInfo2->setText(vb::Format(p.admissionDate, QStringLiteral("mm/dd/yyyy hh:mm:ss AM/PM")));
    // Only patient type "I" shows a room; every other type reads "ER/OPD", even if roomID holds
    // something.
    lblInfo3->setText(p.patientType == QLatin1String("I") ? p.roomID : QStringLiteral("ER/OPD"));
}
