#include "mainwindow/frmInfo.h"

#include "components/clsPatientSearch.h"
#include "mainwindow/frmSearch.h"
#include "platform/ui/flexgrid.h"
#include "platform/vb/vb.h"
#include "shared/globals.h"

#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QRadioButton>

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
    // The chosen patient is the row the list made current (gPatientListRow),
    // provided it still holds that patient: after a new search the old row
    // number may name somebody else.
    const frmSearch& list = form<frmSearch>();
    const int r = gPatientListRow;
    const bool chosen = !gIdNum.trimmed().isEmpty() && list.IsPatientRow(r)
        && list.AdmissionNumberAt(r).trimmed() == gIdNum.trimmed() && list.HospitalNumberAt(r).trimmed() == gHospNum.trimmed();
    if (!chosen)
        return;
    lblInfo0->setText(list.HospitalNumberAt(r));
    lblInfo1->setText(list.AdmissionNumberAt(r));
    lblPatient->setText(list.PatientNameAt(r));
    lblInfo2->setText(vb::Format(list.AdmissionDateAt(r), QStringLiteral("mm/dd/yyyy hh:mm:ss AM/PM")));
    const bool inPatients = list.ListsInPatients();
    if (inPatients)
        lblInfo3->setText(gPatientSearch ? gPatientSearch->Admission().Room.Text() : QString());
    else
        lblInfo3->setText(QStringLiteral("ER/OPD"));
}
