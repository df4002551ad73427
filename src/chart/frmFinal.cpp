#include "chart/frmFinal.h"

#include "platform/ui/flexgrid.h"
#include "shared/modMouseWheel.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

void frmFinal::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("Patient Chart"));
    auto* layout = new QVBoxLayout(w);
    auto* header = new QGridLayout;
    layout->addLayout(header);

    struct Box {
        Ctl<QLineEdit>* ctl;
        const char* name;
        const char* label;
    };
    const Box boxes[] = {
        {&txtPno, "txtPno", "Hospital #"},        {&txtId, "txtId", "Admission #"},
        {&txtPatient, "txtPatient", "Patient"},   {&txtRoom, "txtRoom", "Room"},
        {&txtADMDiagnosis, "txtADMDiagnosis", "Admitting Diagnosis"},
        {&txtAdiet, "txtAdiet", "Diet"},          {&txtDiagnosis, "txtDiagnosis", "Diagnosis"},
        {&txtChiefComplaints, "txtChiefComplaints", "Chief Complaints"},
    };
    int i = 0;
    for (const Box& b : boxes) {
        auto* edit = addControl<QLineEdit>(w, b.name);
        *b.ctl = edit;
        header->addWidget(new QLabel(QString::fromLatin1(b.label), w), i / 2, (i % 2) * 2);
        header->addWidget(edit, i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    for (QLineEdit* ro : {txtPatient.data(), txtRoom.data(), txtAdiet.data(), txtDiagnosis.data(),
                          txtChiefComplaints.data(), txtADMDiagnosis.data()})
        ro->setReadOnly(true);

    tabSSTab1 = addControl<QTabWidget>(w, "tabSSTab1");
    for (const char* caption : {"&Send Requests", "Nurses Activity Request", "&View  Results", "Vita&L Signs",
                                "&Nurses Notes", "Patient Pro&File", "&Clinical Summary", "Schedule Operation"})
        tabSSTab1->addTab(new QWidget(tabSSTab1), QString::fromLatin1(caption));
    layout->addWidget(tabSSTab1, 1);

    rtbClinical = addControl<QTextEdit>(tabSSTab1->widget(6), "rtbClinical");
    auto* clinical = new QVBoxLayout(tabSSTab1->widget(6));
    clinical->addWidget(rtbClinical);

    cmdExit = addControl<QPushButton>(w, "cmdExit");
    cmdExit->setText(QStringLiteral("E&xit"));
    layout->addWidget(cmdExit, 0, Qt::AlignRight);
    connect(cmdExit, &QPushButton::clicked, this, &frmFinal::cmdExit_Click);
}

void frmFinal::Form_Load()
{
    MouseWheelSetup();
}

void frmFinal::cmdExit_Click()
{
    if (MsgBox(QStringLiteral("Go back to patient list?"), vbYesNo + vbQuestion, QStringLiteral("Confirmation")) == vbYes)
        Unload();
}

void frmFinal::MouseWheelSetup()
{
    Hook_MouseWheel(window());
}

void frmFinal::MousewheelUnload()
{
    Unhook_MouseWheel(window());
}

void frmFinal::MouseWheel(int Keys, int Rotation, int X, int Y)
{
    if (!window())
        return;
    for (FlexGrid* grid : window()->findChildren<FlexGrid*>())
        if (Is_PointInWindow(grid, X, Y))
            Scroll_GridByWheel(grid, Keys, Rotation, X, Y);
}
