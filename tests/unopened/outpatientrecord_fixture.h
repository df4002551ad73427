#pragma once
// The set-up the result-entry tests share: NURSE01 signed in at the
// operating room, patient H1 with a visit V1B that came in on 03/04/2024
// 08:00 and is not yet discharged, its history and ER row, the catalogues
// the look-ups read (services, doctors, ICD-10 codes, coded complaints,
// diets), the code search and the patient search as start-up leaves them,
// and "now" 03/05/2024 14:00.
#include "chart/chart_fixture.h"
#include "components/clsCodeSearch.h"
#include "components/clsICDCodeSearch.h"
#include "unopened/frmUpdateORRecord.h"
#include "mainwindow/test_patientlist_fixture.h"
#include "platform/db/clock.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "support/listpick.h"

#include <QCoreApplication>

namespace outpatientfixture {

using namespace fixture;

inline const QDateTime kNow(QDate(2024, 3, 5), QTime(14, 0));

inline void catalogues()
{
    doctor(QStringLiteral("D1"), QStringLiteral("VILLA"), QStringLiteral("RAMON"));
    doctor(QStringLiteral("D2"), QStringLiteral("REYES"), QStringLiteral("JOSE"));
    db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoService (ServiceID, Service) VALUES ('SURG', 'SURGERY'), "
                                "('MED', 'INTERNAL MEDICINE')"));
    db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbICDDiagMain (Code, Description, ForClaims) VALUES "
                                "('R10.4', 'OTHER AND UNSPECIFIED ABDOMINAL PAIN', 0), ('K35.8', 'ACUTE APPENDICITIS', 1)"));
    db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoChiefComplaint (ChiefComplaintID, ChiefComplaint) VALUES "
                                "('CC01', 'ABDOMINAL PAIN'), ('CC02', 'FEVER')"));
    db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, Description, OtherSectionID) VALUES "
                                "('CC01', 'ABDOMINAL PAIN', 'AA'), ('CC02', 'FEVER', 'AA'), ('OR01', 'SUTURE KIT', 'OR')"));
    db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDiet (DietID, Diet, Remarks) VALUES ('NPO', 'NOTHING PER OREM', "
                                "'NO FOOD OR DRINK BY MOUTH')"));
}

// A visit of H1 with its history and ER row; status is the disposition code.
inline void erVisit(const QString& idNum, const QDateTime& arrived, const QString& status = QStringLiteral("M"))
{
    visit({idNum, QStringLiteral("H1"), arrived, {}, {}, QStringLiteral("H1"), QStringLiteral("ER-") + idNum, status, {}, {}, QStringLiteral("D1")});
    db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET OPDType = 'O', ServiceID1 = 'SURG' WHERE IdNum = ?"), {idNum});
    db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbOutpatientHistory (IDNum, ChiefComplaints, ChiefComplaintID1, "
                                "BriefHistory, ICDCode1, Findings) VALUES (?, 'PAIN AT THE RIGHT LOWER QUADRANT', 'CC01', "
                                "'PAIN SINCE THIS MORNING', 'R10.4', 'TENDER RLQ')"),
                 {idNum});
    db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbERMaster (IdNum, HospNum, ERNum, ERClassification) VALUES (?, 'H1', ?, '8')"),
                 {idNum, QStringLiteral("ER-") + idNum});
}

class Session {
public:
    clsPatientSearch* search = nullptr;
    clsCodeSearch codeSearch;
    clsICDCodeSearch icdSearch;

    void setUp()
    {
        chartfixture::freshStart();
        Clock::set(kNow);
        chartfixture::signInNurse();
        patient({QStringLiteral("H1"), QStringLiteral("SANTOS"), QStringLiteral("ANA"), QStringLiteral("CRUZ"), QStringLiteral("F"),
                 at(1980, 5, 1)});
        catalogues();
        erVisit(QStringLiteral("V1B"), at(2024, 3, 4, 8));
        search = chartfixture::installPatientSearch();
        codeSearch.SearchMode = true;
        gCodeSearch = &codeSearch;
        icdSearch.ActiveConnection = &db();
        gICDSearch = &icdSearch;
        listpick::visit(QStringLiteral("H1"), QStringLiteral("V1B"));
    }
    void tearDown()
    {
        Forms::destroyAll();
        gPatientSearch = nullptr;
        gCodeSearch = nullptr;
        gICDSearch = nullptr;
        delete search;
        search = nullptr;
        Clock::reset();
    }
    // A department switch on, read again as start-up reads it.
    void setting(const char* key)
    {
        setup(QString::fromLatin1(key), QStringLiteral("1"));
        gSettings->LoadParameters();
    }
    frmUpdateORRecord& open()
    {
        frmUpdateORRecord& f = form<frmUpdateORRecord>();
        f.Load();
        f.window()->show();
        // The first activation reads the visit again; let it happen now.
        QCoreApplication::processEvents();
        return f;
    }
};

inline QVariant value(const QString& sql, const QVariantList& values = {})
{
    return db().scalar(sql, values);
}

} // namespace outpatientfixture
