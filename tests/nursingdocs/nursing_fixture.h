#pragma once
// What the nursing record tests share: a clean start with the nurse signed
// in, one admitted patient and one out-patient visit, the re-validation
// answered, the printed report read as text, and controls found by name.
#include "components/clsCodeSearch.h"
#include "platform/db/connection.h"
#include "platform/ui/form.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/globals.h"
#include "shared/modReports.h"
#include "shared/test_rights_fixture.h"
#include "support/messagescript.h"
#include "support/testdb.h"

#include <QAbstractButton>
#include <QDate>
#include <QDialog>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QtTest>

namespace nursingfixture {

inline const QString kAdmission = QStringLiteral("A1");
inline const QString kVisit = QStringLiteral("V1B");
inline const QString kHospNum = QStringLiteral("H1");
inline const QString kName = QStringLiteral("DELA CRUZ, JUANA SANTOS");

// An empty database, no window left, NURSE01 signed in at the operating
// room, patient H1 (born 05/20/1990) admitted as A1 and seen as visit V1B,
// and one doctor for the pick.
inline void freshStart(clsCodeSearch& search)
{
    testdb::fresh();
    Forms::destroyAll();
    Reset_Globals();
    rightsfixture::setStation();
    rightsfixture::addEmployee(QStringLiteral("NURSE01"), QStringLiteral("nurse01"));
    rightsfixture::signIn(QStringLiteral("NURSE01"));
    gCodeSearch = &search;
    db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate) "
                                "VALUES (?, 'DELA CRUZ', 'JUANA', 'SANTOS', 'F', ?)"),
                 {kHospNum, QDateTime(QDate(1990, 5, 20), QTime(0, 0))});
    db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate, RoomID) VALUES (?, ?, ?, '301')"),
                 {kAdmission, kHospNum, QDateTime(QDate(2024, 3, 1), QTime(8, 0))});
    db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbOutPatient (IdNum, HospNum, AdmDate) VALUES (?, ?, ?)"),
                 {kVisit, kHospNum, QDateTime(QDate(2024, 3, 2), QTime(9, 0))});
    db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName) VALUES ('D1', 'Santos ', ' Ana ')"));
}

// Answers the next re-validation as NURSE01; refused answers it by closing.
inline void signAs(MessageScript& ms, bool accept = true)
{
    ms.expectModal(QStringLiteral("frmTransaction_UserValidation"), [accept](QDialog*) {
        if (!accept)
            return 0;
        auto& f = form<frmTransaction_UserValidation>();
        f.txtUserID->setText(QStringLiteral("NURSE01"));
        f.txtAccessCode->setText(QStringLiteral("nurse01"));
        f.cmdOK->click();
        return 0;
    });
}

// Expects the modal report viewer; `text` gets the report as printed and
// its caption on a last line "[caption] ...".
inline void expectReport(MessageScript& ms, QString& text)
{
    ms.expectModal(QStringLiteral("frmReportMedicationsheet"), [&text](QDialog* dlg) {
        text = gReport ? gReport->toText() : QStringLiteral("(no report)");
        text += QStringLiteral("\n[caption] ") + dlg->windowTitle();
        return 0;
    });
}

// Shows a loaded window (modeless, as a test drives it) so its layout is
// done and clicks land where a user's would.
inline void showLoaded(Form& f)
{
    if (f.window())
        f.window()->show();
}

template <class T = QWidget>
T* control(Form& f, const QString& name)
{
    T* c = f.window() ? f.window()->findChild<T*>(name) : nullptr;
    if (!c)
        qWarning("no control %s", qPrintable(name));
    return c;
}

inline void click(Form& f, const QString& name)
{
    auto* b = control<QAbstractButton>(f, name);
    QVERIFY2(b, qPrintable(name));
    // A check box or option takes a click on its box, at its left.
    const bool indicator = b->inherits("QCheckBox") || b->inherits("QRadioButton");
    QTest::mouseClick(b, Qt::LeftButton, {}, indicator ? QPoint(6, b->height() / 2) : QPoint());
}

inline void type(Form& f, const QString& name, const QString& text)
{
    auto* box = control<QLineEdit>(f, name);
    QVERIFY2(box, qPrintable(name));
    box->clear();
    QTest::keyClicks(box, text);
}

inline QString boxText(Form& f, const QString& name)
{
    auto* box = control<QLineEdit>(f, name);
    return box ? box->text() : QStringLiteral("(missing %1)").arg(name);
}

// The audit rows, "IdNum|Remarks|UserID|StationID", oldest first.
inline QStringList auditRows()
{
    QStringList out;
    RecordSet rs = db().open(QStringLiteral("SELECT Idnum, Remarks, UserID, StationID FROM STATION..tbStationLogs ORDER BY LogID"));
    for (; !rs.Eof(); rs.MoveNext())
        out << QStringList{rs.Fields(QStringLiteral("Idnum")).toString(), rs.Fields(QStringLiteral("Remarks")).toString(),
                           rs.Fields(QStringLiteral("UserID")).toString(), rs.Fields(QStringLiteral("StationID")).toString()}
                   .join(QLatin1Char('|'));
    return out;
}

// Every column of the admission's stored row of a record but Transdate
// (the time of its last save), as the record set reads it; a Null column
// reads as empty text, as the windows show it.
inline QMap<QString, QString> storedRow(const QString& table, const QString& idNum = kAdmission)
{
    RecordSet rs = db().open(QStringLiteral("SELECT * FROM %1 WHERE IDNum = ?").arg(table), {idNum});
    QMap<QString, QString> out;
    if (rs.Eof())
        return out;
    for (const QString& name : rs.FieldNames())
        if (name.compare(QLatin1String("Transdate"), Qt::CaseInsensitive) != 0)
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

} // namespace nursingfixture
