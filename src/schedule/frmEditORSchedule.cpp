#include "schedule/frmEditORSchedule.h"

#include "platform/db/connection.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

template <class T, std::size_t N>
T* at(T* const (&items)[N], int index)
{
    return index >= 0 && index < int(N) ? items[index] : nullptr;
}

} // namespace

QLabel* frmEditORSchedule::lblRequest(int Index) const
{
    QLabel* const items[] = {lblRequest0, lblRequest1, lblRequest2, lblRequest3,
                             lblRequest4, lblRequest5, lblRequest6, lblRequest7};
    return at(items, Index);
}

QDateTimeEdit* frmEditORSchedule::dtpTime(int Index) const
{
    QDateTimeEdit* const items[] = {dtpTime0, dtpTime1};
    return at(items, Index);
}

QLineEdit* frmEditORSchedule::txtCode(int Index) const
{
    QLineEdit* const items[] = {txtCode0, txtCode1, txtCode2, txtCode3, txtCode4};
    return at(items, Index);
}

QWidget* frmEditORSchedule::createWindow()
{
    return new QDialog;
}

void frmEditORSchedule::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("Edit OR Schedule"));
    auto* form = new QFormLayout(w);
    lblPatient = addControl<QLabel>(w, "lblPatient");
    form->addRow(QStringLiteral("Patient"), lblPatient);
    const char* labelNames[] = {"lblRequest_0", "lblRequest_1", "lblRequest_2", "lblRequest_3",
                                "lblRequest_4", "lblRequest_5", "lblRequest_6", "lblRequest_7"};
    const QString headings[] = {QStringLiteral("Schedule Date"), QStringLiteral("Length"), QStringLiteral("Procedure"),
                                QStringLiteral("Surgeon"), QStringLiteral("Anesthesiologist"), QStringLiteral("Assistant 1"),
                                QStringLiteral("Assistant 2"), QStringLiteral("Assistant 3")};
    Ctl<QLabel>* labels[] = {&lblRequest0, &lblRequest1, &lblRequest2, &lblRequest3,
                             &lblRequest4, &lblRequest5, &lblRequest6, &lblRequest7};
    for (int i = 0; i < 8; ++i) {
        *labels[i] = addControl<QLabel>(w, labelNames[i]);
        form->addRow(headings[i], *labels[i]);
    }
    dtpTime0 = addControl<QDateTimeEdit>(w, "dtpTime_0");
    dtpTime1 = addControl<QDateTimeEdit>(w, "dtpTime_1");
    dtpTime0->setDisplayFormat(QStringLiteral("hh:mm AP"));
    dtpTime1->setDisplayFormat(QStringLiteral("hh:mm AP"));
    form->addRow(QStringLiteral("Start"), dtpTime0);
    form->addRow(QStringLiteral("End"), dtpTime1);
    cboRoom = addControl<QComboBox>(w, "cboRoom");
    form->addRow(QStringLiteral("Room"), cboRoom);
    const char* codeNames[] = {"txtCode_0", "txtCode_1", "txtCode_2", "txtCode_3", "txtCode_4"};
    Ctl<QLineEdit>* codes[] = {&txtCode0, &txtCode1, &txtCode2, &txtCode3, &txtCode4};
    for (int i = 0; i < 5; ++i) {
        *codes[i] = addControl<QLineEdit>(w, codeNames[i]);
        (*codes[i])->setReadOnly(true);
        (*codes[i])->hide();
    }
    txtIdNum = addControl<QLineEdit>(w, "txtIdNum");
    txtIdNum->hide();
    cmdClose = addControl<QPushButton>(w, "cmdClose");
    cmdClose->setText(QStringLiteral("&Close"));
    form->addRow(cmdClose);
    connect(cmdClose, &QPushButton::clicked, this, [this] { Unload(); });
}

void frmEditORSchedule::LoadData(const QString& TransNum, const QString& PatientName)
{
    Load();
    m_transNum = TransNum;
    m_patientName = PatientName;
    lblPatient->setText(PatientName);

    cboRoom->clear();
    const RecordSet rooms = db().call(QStringLiteral("SCHEDULE..sp_List_ORRooms"));
    for (const auto& row : rooms.rows())
        cboRoom->addItem(row.value(1).toString(), row.value(0).toString());

    const RecordSet rs = db().open(QStringLiteral("SELECT RoomId, SurgeonCode, SurgeonName, AnesthesiologistCode, AnesthesiologistName,"
                                                  " CoSurgeon1Code, CoSurgeon1Name, CoSurgeon2Code, CoSurgeon2Name,"
                                                  " CoSurgeon3Code, CoSurgeon3Name, IdNum, StartTime, Length"
                                                  " FROM SCHEDULE..TBORSCHEDULEDETAILS WHERE TransNum = ?"),
                                   {TransNum});
    if (rs.Eof())
        return;
    cboRoom->setCurrentIndex(cboRoom->findData(rs.Fields(QStringLiteral("RoomId")).toString()));
    const char* codeColumns[] = {"SurgeonCode", "AnesthesiologistCode", "CoSurgeon1Code", "CoSurgeon2Code", "CoSurgeon3Code"};
    const char* nameColumns[] = {"SurgeonName", "AnesthesiologistName", "CoSurgeon1Name", "CoSurgeon2Name", "CoSurgeon3Name"};
    for (int i = 0; i < 5; ++i) {
        txtCode(i)->setText(rs.Fields(QString::fromLatin1(codeColumns[i])).toString());
        lblRequest(3 + i)->setText(rs.Fields(QString::fromLatin1(nameColumns[i])).toString());
    }
    txtIdNum->setText(rs.Fields(QStringLiteral("IdNum")).toString());
    const int length = rs.Fields(QStringLiteral("Length")).toInt();
    const QDateTime start = rs.Fields(QStringLiteral("StartTime")).toDateTime();
    if (start.isValid())
        dtpTime1->setDateTime(start.addSecs(qint64(length) * 60));
    lblRequest1->setText(QString::number(length) + QStringLiteral(" minutes"));
}
