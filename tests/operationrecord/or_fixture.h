#pragma once
// The operation record tests' hospital: one admitted patient with a posted
// appendectomy, two doctors (the surgeon linked to a user with a stored
// signature), two nurses, a room, the procedure and anesthesia items and the
// relative value scale code; NURSE01 holds the rights to open, save and
// reset records, NURSE02 none.
#include "chart/chart_fixture.h"
#include "components/clsCodeSearch.h"
#include "operationrecord/frmSurgicalMemo.h"
#include "platform/db/connection.h"
#include "shared/globals.h"
#include "shared/modReports.h"
#include "shared/test_rights_fixture.h"
#include "support/messagescript.h"

#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QTimeEdit>
#include <QMap>
#include <QStringList>

namespace orfixture {

inline const QString kHospNum = QStringLiteral("000101");
inline const QString kIdNum = QStringLiteral("240301");
inline const QString kSaved = QStringLiteral("Details of operation saved.");

inline void setting(const QString& key, const QString& value = QStringLiteral("1"))
{
    db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value) VALUES (?, ?)"), {key, value});
}

inline void hospital(const QString& client = QString(), bool techPrint = true)
{
    db().execute(QStringLiteral("DELETE FROM PATIENT_DATA..tbHospitalInfo"));
    db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbHospitalInfo (Company, Address1, clientname, isORTechPrint) "
                                "VALUES ('St. Quillmere''s Hospital', '12 Harbor Road', ?, ?)"),
                 {client, techPrint ? 1 : 0});
}

inline void installCodeSearch()
{
    static clsCodeSearch* search = nullptr;
    if (!search)
        search = new clsCodeSearch;
    search->setConnection(db());
    search->SearchMode = true;
    gCodeSearch = search;
}

inline void hospitalWithPatient()
{
    chartfixture::freshStart();
    rightsfixture::setStation();
    rightsfixture::addEmployee(QStringLiteral("NURSE01"), QStringLiteral("nurse01"), QStringLiteral("29"), QStringLiteral("SANTOS"),
                               QStringLiteral("MARIA"), QStringLiteral("LUNA"));
    rightsfixture::addEmployee(QStringLiteral("NURSE02"), QStringLiteral("nurse02"), QStringLiteral("29"), QStringLiteral("RAMOS"),
                               QStringLiteral("JOSEFINA"), QStringLiteral("CRUZ"));
    rightsfixture::addEmployee(QStringLiteral("DOC01"), QStringLiteral("doc01"), QStringLiteral("29"), QStringLiteral("ALVAREZ"),
                               QStringLiteral("RAMON"), QStringLiteral("SANTOS"));
    rightsfixture::setRights(QStringLiteral("NURSE01"), QStringLiteral("|25|36|37|"));
    rightsfixture::setRights(QStringLiteral("NURSE02"), QStringLiteral("|25|"));
    rightsfixture::signIn(QStringLiteral("NURSE01"));
    hospital();
    const QDateTime now = db().scalar(QStringLiteral("SELECT GETDATE()")).toDateTime();
    db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, BloodType, "
                                "HouseStreet, Barangay, Town, Province) VALUES (?, 'DELA CRUZ', 'JUAN', 'REYES', 'M', ?, 'O+', "
                                "'12 Mabini St.', 'San Roque', 'Malolos', 'Bulacan')"),
                 {kHospNum, QDateTime(QDate(1980, 5, 17), QTime(0, 0))});
    db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate, RoomID, AdmittingDr, AttendingDr1, "
                                "RecordStatus) VALUES (?, ?, ?, '301', 'D001', 'D001', 'A')"),
                 {kIdNum, kHospNum, now.addDays(-2)});
    db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName, UserID) VALUES "
                                "('D001', 'ALVAREZ', 'RAMON', 'SANTOS', 'DOC01'), ('D004', 'SANTOS', 'LIZA', 'MAY', 'DOC04')"));
    db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbDBImage (TableName, FieldName, IDKey) VALUES ('tbCoDoctor', 'Signature', 'DOC01')"));
    db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, Description, OtherSectionID, SectionID) VALUES "
                                "('OR004', 'APPENDECTOMY', 'OR', 'PRC'), ('OR006', 'LOW TRANSVERSE CESAREAN SECTION', 'OR', 'PRC'), "
                                "('EA002', 'SPINAL ANESTHESIA', 'EA', 'ANE')"));
    db().execute(QStringLiteral("INSERT INTO SCHEDULE..tbORRoom (RoomID, RoomName, SortOrder, Status) VALUES (1, 'OR-1', 1, 'Y'), "
                                "(2, 'OR-2', 2, NULL), (3, 'OR-OLD', 3, 'X')"));
    db().execute(QStringLiteral("INSERT INTO MEDICARE..TBMED_PROCEDURES (RVSCODE, DESCRIPTION, PACKAGEID) VALUES ('44950', 'Appendectomy', 'P1')"));
    db().execute(QStringLiteral("INSERT INTO MEDICARE..TBMEDRVS (NODE_KEY, DESCRIPTION, UNIT) VALUES ('44950', 'APPENDECTOMY (SCALE)', '80')"));
    db().execute(QStringLiteral("INSERT INTO STATION..tbNurseLogBook (IDNum, HospNum, RevenueID, ItemID, Description, Quantity, Amount, "
                                "ReferenceNum, StationID, UserID, TransDate, RecordStatus) VALUES (?, ?, 'OR', 'OR004', 'APPENDECTOMY', "
                                "1, 15000, 'OR7001', 'OR', 'BILLING01', ?, 'X')"),
                 {kIdNum, kHospNum, now.addSecs(-3600)});
    chartfixture::installPatientSearch();
    installCodeSearch();
    gReport.reset();
}

// Every column of a stored operation record but TransDate (the time of its
// last save), as the record set reads it: a moment as its date and time,
// a Null column as empty text, as the windows show both.
inline QMap<QString, QString> storedRecord(const QString& number)
{
    RecordSet rs = db().open(QStringLiteral("SELECT * FROM STATION..tbOrMasterFile WHERE OperatingNum = ?"), {number.toLongLong()});
    QMap<QString, QString> out;
    if (rs.Eof())
        return out;
    for (const QString& name : rs.FieldNames())
        if (name.compare(QLatin1String("TransDate"), Qt::CaseInsensitive) != 0)
            out.insert(name.toLower(), rs.Fields(name).toString());
    return out;
}

// The columns that differ, each with its value before and after.
inline QStringList changedColumns(const QMap<QString, QString>& before, const QMap<QString, QString>& after)
{
    QStringList changed;
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (after.value(it.key()) != it.value())
            changed << QStringLiteral("%1: '%2' -> '%3'").arg(it.key(), it.value(), after.value(it.key()));
    if (after.size() != before.size())
        changed << QStringLiteral("%1 columns before, %2 after").arg(before.size()).arg(after.size());
    return changed;
}

inline int recordCount()
{
    return db().scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbOrMasterFile")).toInt();
}

// The surgical memorandum opened on the patient's record (operating number
// "0" for a new one).
inline frmSurgicalMemo& openMemo(const QString& operatingNum)
{
    frmSurgicalMemo& memo = form<frmSurgicalMemo>();
    memo.RecordNum = operatingNum;
    memo.HospNum = kHospNum;
    memo.IdNum = kIdNum;
    memo.Load();
    return memo;
}

// A memorandum (or a standard record) that passes every check of the save:
// the team, the room, the relative value scale code and the times in order.
inline void fillMemo(ORRecordForm& m)
{
    m.txtSurgeon(0)->setText(QStringLiteral("D001"));
    m.txtAnesthesiologist->setText(QStringLiteral("D004"));
    m.txtAnesthesia->setText(QStringLiteral("SPINAL ANESTHESIA"));
    m.txtCNurse(0)->setText(QStringLiteral("NURSE01"));
    m.txtSNurse(0)->setText(QStringLiteral("NURSE02"));
    m.cboORRoom->setCurrentText(QStringLiteral("OR-2"));
    m.txtPhicCode->setText(QStringLiteral("44950"));
    m.dtpTimeIn->setTime(QTime(8, 0));
    m.dtpAnesTime->setTime(QTime(8, 10));
    m.dtpCuttingTime->setTime(QTime(8, 30));
    m.dtpClosingTime->setTime(QTime(9, 30));
    m.dtpTimeOut->setTime(QTime(10, 0));
}

// Answers the report viewer that a print opens, keeping its title and the
// report's text (the viewer releases the report when it closes).
struct Printed {
    QString title;
    QString text;
};
inline void expectViewer(MessageScript& ms, Printed& printed)
{
    ms.expectModal(QStringLiteral("frmReportMedicationsheet"), [&printed](QDialog* dlg) {
        printed.title = dlg->windowTitle();
        printed.text = gReport ? gReport->toText() : QString();
        return int(QDialog::Accepted);
    });
}

} // namespace orfixture
