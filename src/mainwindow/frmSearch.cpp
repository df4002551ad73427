#include "mainwindow/frmSearch.h"

#include "mainwindow/mdiORMenu.h"
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "shared/globals.h"
#include "shared/modCommon.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

QWidget* frmSearch::createWindow()
{
    return new QWidget;
}

void frmSearch::buildControls(QWidget* window)
{
    window->setWindowTitle(QStringLiteral("Patient List"));
    window->resize(860, 520);
    auto* layout = new QVBoxLayout(window);

    auto* top = new QHBoxLayout;
    optPatientType0 = addControl<QRadioButton>(window, "optPatientType0");
    optPatientType0->setText(QStringLiteral("Inpatient"));
    optPatientType1 = addControl<QRadioButton>(window, "optPatientType1");
    optPatientType1->setText(QStringLiteral("Outpatient"));
    optPatientType2 = addControl<QRadioButton>(window, "optPatientType2");
    optPatientType2->setText(QStringLiteral("ER Patient"));
    optPatientType0->setChecked(true);
    auto* group = new QButtonGroup(window);
    group->addButton(optPatientType0, 0);
    group->addButton(optPatientType1, 1);
    group->addButton(optPatientType2, 2);
    connect(group, &QButtonGroup::idClicked, this, [this](int) { List_Patients(); });
    txtSearch = addControl<QLineEdit>(window, "txtSearch");
    txtSearch->setPlaceholderText(QStringLiteral("Name, hospital or admission number"));
    connect(txtSearch, &QLineEdit::returnPressed, this, &frmSearch::List_Patients);
    top->addWidget(optPatientType0);
    top->addWidget(optPatientType1);
    top->addWidget(optPatientType2);
    top->addWidget(txtSearch, 1);
    layout->addLayout(top);

    MSHFlexList = addControl<FlexGrid>(window, "MSHFlexList");
    layout->addWidget(MSHFlexList, 1);
    connect(MSHFlexList, &FlexGrid::EnterCell, this, &frmSearch::MSHFlexList_EnterCell);

    auto* links = new QHBoxLayout;
    const char* names[] = {"lblProcedures0", "lblProcedures1", "lblProcedures2"};
    const char* captions[] = {"Send Requests / Post charges", "View Clinical Results", "Clinical Summary"};
    Ctl<QLabel>* labels[] = {&lblProcedures0, &lblProcedures1, &lblProcedures2};
    for (int i = 0; i < 3; ++i) {
        *labels[i] = addControl<QLabel>(window, names[i]);
        (*labels[i])->setText(QString::fromLatin1(captions[i]));
        (*labels[i])->setEnabled(false);
        links->addWidget(*labels[i]);
    }
    links->addStretch();
    layout->addLayout(links);
}

void frmSearch::Form_Load()
{
    List_Patients();
}

int frmSearch::PatientType() const
{
    if (optPatientType1 && optPatientType1->isChecked())
        return 1;
    if (optPatientType2 && optPatientType2->isChecked())
        return 2;
    return 0;
}

void frmSearch::List_Patients()
{
    if (!MSHFlexList)
        return;
    FlexGrid& g = *MSHFlexList;
    g.Clear();
    g.setCols(6);
    g.setRows(2);
    g.setFormatString(QStringLiteral("|Hosp. No.|Adm. No.|Patient Name|Room|Admission Date"));
    g.setColWidth(0, 1);
    g.setColWidth(3, 3600);
    try {
        const QString search = txtSearch ? txtSearch->text().trimmed() : QString();
        const QString pattern = QLatin1Char('%') + search + QLatin1Char('%');
        const QString names = QStringLiteral(
            "m.LastName || ', ' || m.FirstName || ' ' || ISNULL(m.MiddleName, '')");
        QString sql;
        if (PatientType() == 0)
            sql = QStringLiteral("SELECT p.HospNum, p.IdNum, %1 AS PatientName, p.RoomID, p.AdmDate"
                                 " FROM PATIENT_DATA..tbPatient p INNER JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum"
                                 " WHERE p.DcrDate IS NULL AND (%1 LIKE ? OR p.IdNum LIKE ? OR p.HospNum LIKE ?)"
                                 " ORDER BY m.LastName, m.FirstName, p.IdNum")
                      .arg(names);
        else
            sql = QStringLiteral("SELECT p.HospNum, p.IdNum, %1 AS PatientName, '%2' AS RoomID, p.AdmDate"
                                 " FROM PATIENT_DATA..tbOutPatient p INNER JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum"
                                 " WHERE p.DcrDate IS NULL AND p.ERNum IS %3 NULL AND (%1 LIKE ? OR p.IdNum LIKE ? OR p.HospNum LIKE ?)"
                                 " ORDER BY m.LastName, m.FirstName, p.IdNum")
                      .arg(names, PatientType() == 1 ? QStringLiteral("OPD") : QStringLiteral("ER"),
                           PatientType() == 1 ? QString() : QStringLiteral("NOT"));
        const RecordSet rs = db().open(sql, {pattern, pattern, pattern});
        g.beginFill();
        g.setRows(std::max(2, rs.RecordCount() + 1));
        for (int r = 0; r < rs.RecordCount(); ++r) {
            for (int c = 0; c < 4; ++c)
                g.setTextMatrix(r + 1, c + 1, rs.value(r, c).toString().trimmed());
            g.setTextMatrix(r + 1, 5, rs.value(r, 4).toDateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm AP")));
        }
        g.endFill();
    } catch (const std::exception& e) {
        MSHFlexList->endFill();
        Show_Error(e);
    }
}

void frmSearch::MSHFlexList_EnterCell()
{
    if (!MSHFlexList)
        return;
    gPatientListRow = MSHFlexList->Row();
    gPatientListCol = MSHFlexList->Row();
    mdiORMenu& main = form<mdiORMenu>();
    if (QToolButton* operation = main.toolbarButton(QStringLiteral("Operation")))
        operation->setEnabled(true);
}
