// The printed forms of the heart station, the pulmonary section and
// neurology, rendered from a few rows: each finds its result by the values
// the chart hands it and prints the patient, the examination, its values
// and the reading.
#include "platform/db/connection.h"
#include "platform/reports/report.h"
#include "results_fixture.h"
#include "support/testdb.h"

#include <QTest>

using namespace resultsfixture;

namespace {

// Opens the template afresh on each call, so no parameters carry over from one form to the next.
// The values are matched by position, and the rows a form needs must be stored before the call,
// since toText returns the finished print.
QString render(const QString& file, const QVariantList& values)
{
    auto r = reports::Report::open(reports::templatePath(file));
    r->setHospital(QStringLiteral("SAINT JUDE HOSPITAL"), QStringLiteral("12 MABINI ST., PASIG"));
    r->setParameters(values);
    return r->toText();
}

} // namespace

class TestResultForms : public QObject {
    Q_OBJECT

private slots:
    // Each row of data starts from a new database with two heart results: H-1, which the forms are
    // asked for, and H-9 of another admission, whose texts must not appear. Doctors are stored by
    // id, so a printed name such as ROSA LUNA, MD for R1 has to be looked up.
    void init()
    {
        testdb::fresh();
        hospital();
        // The four dates fill the question marks from left to right: request and result date of
        // H-1, then the same for H-9.
        db().execute(QStringLiteral("INSERT INTO CARDIO..tbHeartResult (RequestNum, IdNum, ExamName, TransDate, ResultDate, FormCode,"
                                    " AttendingDr, CardiologistID, ReaderID, Interpretation) VALUES"
                                    " ('H-1', 'A1', 'HEART EXAM', ?, ?, 'A', 'R2', 'R1', 'E', 'Good ventricular function.'),"
                                    " ('H-9', 'A2', 'OTHER EXAM', ?, ?, 'A', 'R2', 'R1', 'E', 'Not this one.')"),
                     {at(2024, 3, 2, 9), at(2024, 3, 3, 10), at(2024, 3, 2, 9), at(2024, 3, 3, 10)});
        // The second measurement is inserted first, so a form that printed rows as stored instead
        // of by SortOrder would put the ejection fraction before the aortic root.
        db().execute(QStringLiteral("INSERT INTO CARDIO..tbHrtMeasurement (RequestNum, SortOrder, Measurement, Value, Unit, NormalValue)"
                                    " VALUES ('H-1', 2, 'Ejection fraction', '62', '%', '55 - 75'), ('H-1', 1, 'Aortic root', '3.1', 'cm', '2.0 - 3.7'),"
                                    " ('H-9', 1, 'Left atrium', '9.9', 'cm', '')"));
        // Only H-1 gets a tracing. H-9 keeps a heart result without one, which is the unread case
        // in ecgForm.
        db().execute(QStringLiteral("INSERT INTO CARDIO..tbHrtECGReading (RequestNum, rhythm, atrial, ventric, pwave, pr_inter, qrs, st_seg,"
                                    " twave, qt_inter, interpret, bp, WT) VALUES ('H-1', 'SINUS', '72', '72', 'NORMAL', '0.16', '0.08',"
                                    " 'ISOELECTRIC', 'UPRIGHT', '0.38', 'Normal tracing', '120/80', '60')"));
    }

    // Every heart-station form prints its title, the patient and the
    // examination of the request it is given, then its measurements in
    // their order, its reading, or both.
    void heartForms_data()
    {
        // The two flags tell which parts a form prints, and each form has at least one.
        // Carotid.rpt, for example, carries the measurements and Carotid2.rpt the reading of the
        // same examination.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("measurements");
        QTest::addColumn<bool>("reading");
        const struct {
            const char *file, *title;
            bool measurements, reading;
        } forms[] = {
            {"AbdominalAorta2.rpt", "Abdominal Aorta Examination", true, true},
            {"Carotid.rpt", "Carotid Examination", true, false},
            {"Carotid2.rpt", "Carotid Examination", false, true},
            {"ArterialLower.rpt", "Arterial Lower Evaluation", true, false},
            {"ArterialLower2.rpt", "Arterial Duplex Scan", false, true},
            {"ArterialUpper.rpt", "Arterial Evaluation", true, false},
            {"ArterialUpper2.rpt", "Arterial Duplex Scan", false, true},
            {"RenalArtery.rpt", "Renal Artery Duplex Scan", true, true},
            {"RenalArtery1.rpt", "Renal Artery Duplex Scan", false, true},
            {"Transcranial.rpt", "Transcranial Ultrasonography", true, true},
            {"VenousUpper.rpt", "Venous Upper Examination", true, true},
            {"VenousLower.rpt", "VenousLower", true, true},
            {"ResultECHO.rpt", "ECHOCARDIOGRAM", true, true},
            {"ResultTreadMill_Bruce.rpt", "Treadmill Exercise Test Provisional Report Form", true, true},
            {"ResultTreadMill_ModBruce.rpt", "Treadmill Exercise Test Provisional Report Form", true, true},
            {"ResultTreadMill_LowPerf.rpt", "Treadmill Exercise Test Provisional Report Form", true, true},
            {"ResultTreadMill_Elderly.rpt", "Treadmill Exercise Test Provisional Report Form", true, true},
            {"ResultDobutamine.rpt", "DOBUTAMINE ECHOCARDIOGRAPHY", true, true},
            {"ResultHOLTER.rpt", "Holter Report", true, true},
            {"ResultVenousLower.rpt", "Lower Extremity Venous Duplex Scan Report", true, true},
            {"ResultArterialLower.rpt", "Lower Extremity Arterial Duplex Scan Report", true, true},
            {"ResultCarotid.rpt", "Carotid Artery Duplex Scan Report", true, true},
            {"ResultStressEcho.rpt", "Stress Echocardiography Report", true, true},
            {"Exam_Hemodynamic.rpt", "Hemodynamic Cardiovascular Laboratory", true, true},
        };
        // The file name is also the row's name, so a failure points straight at its template.
        // QTest turns the char pointers into QString to fit the columns.
        for (const auto& f : forms)
            QTest::newRow(f.file) << f.file << f.title << f.measurements << f.reading;
    }
    void heartForms()
    {
        QFETCH(QString, file);
        QFETCH(QString, title);
        QFETCH(bool, measurements);
        QFETCH(bool, reading);
        // Only the request number has to find the result. The names passed are shorter than those
        // expected in print: "SANTOS, ANA" against "SANTOS, ANA CRUZ" and "VILLA" against "RAMON
        // VILLA, MD", so the form must take them from the database.
        const QString text = render(file, {QStringLiteral("H-1"), QStringLiteral("SANTOS, ANA"), QStringLiteral("VILLA"), QStringLiteral("LUNA")});
        QVERIFY2(text.contains(QStringLiteral("SAINT JUDE HOSPITAL")), qPrintable(text));
        QVERIFY(text.contains(title));
        QVERIFY(text.contains(QStringLiteral("Name: SANTOS, ANA CRUZ | Hospital No.: H1 | Adm. No.: A1")));
        QVERIFY(text.contains(QStringLiteral("Examination: HEART EXAM | Date: 03/02/2024 | Result Date: 03/03/2024")));
        QVERIFY(text.contains(QStringLiteral("Attending: RAMON VILLA, MD | Cardiologist: ROSA LUNA, MD")));
        // indexOf gives -1 when the line is absent, so the comparison below works both ways: a
        // form meant to have measurements must print them, and one that isn't must not.
        const int root = text.indexOf(QStringLiteral("Aortic root | 3.1 | cm | 2.0 - 3.7"));
        QCOMPARE(root >= 0, measurements);
        if (measurements)
            QVERIFY(text.indexOf(QStringLiteral("Ejection fraction | 62 | % | 55 - 75")) > root);
        QCOMPARE(text.contains(QStringLiteral("Good ventricular function.")), reading);
        QVERIFY(!text.contains(QStringLiteral("Left atrium")));
        QVERIFY(!text.contains(QStringLiteral("Not this one.")));
    }

    // The echo form is handed fifteen values for a result of its own and
    // eleven for an examination of a package: either way it prints the
    // request that the last value names.
    void echoFormTakesEitherLayout_data()
    {
        // The request number is the second of fifteen values but the first of eleven, and only the
        // last place is the same in both. Reading the first value would look for a request called
        // "12 MABINI ST." in the longer layout.
        QTest::addColumn<QVariantList>("values");
        QTest::newRow("fifteen") << QVariantList{"12 MABINI ST.", "H-1", "SANTOS", "PASIG", "43", "F", "VILLA", "", "", "", "", "301", "", "", "H-1"};
        QTest::newRow("eleven") << QVariantList{"H-1", "SANTOS", "PASIG", "43", "F", "301", "VILLA", "", "", "LUNA", "H-1"};
    }
    // Both layouts must give the same request, measurements and reading; the short texts passed
    // for the patient aren't checked here.
    void echoFormTakesEitherLayout()
    {
        QFETCH(QVariantList, values);
        const QString text = render(QStringLiteral("Exam_2DEcho_Adult.rpt"), values);
        QVERIFY2(text.contains(QStringLiteral("Echocardiographic Report")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Request No.: H-1")));
        QVERIFY(text.contains(QStringLiteral("Aortic root | 3.1 | cm | 2.0 - 3.7")));
        QVERIFY(text.contains(QStringLiteral("Good ventricular function.")));
        QVERIFY(!text.contains(QStringLiteral("Not this one.")));
    }

    // The ECG form prints the reader's entries and both readings; a request
    // without a reading says so.
    void ecgForm()
    {
        // The two readings come from different tables: "Normal tracing" from the ECG entries and
        // "Good ventricular function." from the heart result.
        const QString text = render(QStringLiteral("ResultECG.rpt"), {QStringLiteral("H-1")});
        QVERIFY2(text.contains(QStringLiteral("Rhythm: SINUS | Blood pressure: 120/80 | Weight: 60")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("P wave: NORMAL | PR interval: 0.16 | QRS: 0.08")));
        QVERIFY(text.contains(QStringLiteral("Normal tracing")));
        QVERIFY(text.contains(QStringLiteral("Good ventricular function.")));
        // H-9 has a heart result but no row of ECG entries, so the form must still render and
        // print its notice instead.
        const QString unread = render(QStringLiteral("ResultECG.rpt"), {QStringLiteral("H-9")});
        QVERIFY2(unread.contains(QStringLiteral("The tracing has not been read yet.")), qPrintable(unread));
    }

    // The blood gas forms: values in their order, the normal values only on
    // the form that carries them, and the chart's patient on that form.
    void bloodGasForms()
    {
        // P-1 is the only request with a result row. P-2 has just a pH of 7.50, there to show up
        // if values weren't limited to the request, and P-7 has nothing at all.
        db().execute(QStringLiteral("INSERT INTO CARDIO..tbPulmoResult (RequestNum, IdNum, ExamName, TransDate, ResultDate, DoctorID,"
                                    " FormType, Interpretation) VALUES ('P-1', 'A1', 'ARTERIAL BLOOD GAS', ?, ?, 'R1', 'A', 'Metabolic acidosis')"),
                     {at(2024, 3, 2, 9), at(2024, 3, 2, 10)});
        db().execute(QStringLiteral("INSERT INTO CARDIO..tbPulmoABG (RequestNum, SortOrder, Parameter, Result, Unit, NormalValue) VALUES"
                                    " ('P-1', 2, 'pCO2', '30', 'mmHg', '35 - 45'), ('P-1', 1, 'pH', '7.31', '', '7.35 - 7.45'),"
                                    " ('P-2', 1, 'pH', '7.50', '', '7.35 - 7.45')"));
        // This form is given no patient name, so "SANTOS, ANA CRUZ" must come from the stored
        // records.
        const QString abg = render(QStringLiteral("ABGResult.Rpt"), {QStringLiteral("P-1"), QStringLiteral("H1"), QStringLiteral("12 MABINI ST.")});
        QVERIFY2(abg.contains(QStringLiteral("Name: SANTOS, ANA CRUZ | Hospital No.: H1 | Adm. No.: A1")), qPrintable(abg));
        QVERIFY(abg.contains(QStringLiteral("Room: 301 | Trans. No.: P-1 | Result Date: 03/02/2024 10:00 AM")));
        QVERIFY(abg.indexOf(QStringLiteral("pH | 7.31")) >= 0);
        QVERIFY(abg.indexOf(QStringLiteral("pCO2 | 30 | mmHg")) > abg.indexOf(QStringLiteral("pH | 7.31")));
        // The text looked for is the pCO2 range. The pH range "7.35 - 7.45" doesn't contain it, so
        // this line checks pCO2 only.
        QVERIFY(!abg.contains(QStringLiteral("35 - 45")));
        QVERIFY(!abg.contains(QStringLiteral("7.50")));
        QVERIFY(abg.contains(QStringLiteral("Metabolic acidosis")));
        QVERIFY(abg.contains(QStringLiteral("ROSA LUNA, MD")));

        // Here the patient's details are printed as passed in: "SANTOS, ANA" without CRUZ, age 43
        // and sex F. The request is the tenth of the eleven values, and the last is the name after
        // "Prepared by".
        const QString withNormals = render(QStringLiteral("PulmoResult_ABG_WithNValues.rpt"),
                                           {QString(), QStringLiteral("12 MABINI ST."), QString(), QStringLiteral("SANTOS, ANA"),
                                            QStringLiteral("43"), QStringLiteral("F"), QStringLiteral("H1"), QStringLiteral("301"),
                                            QStringLiteral("VILLA, RAMON"), QStringLiteral("P-1"), QStringLiteral("MARIA SANTOS")});
        QVERIFY2(withNormals.contains(QStringLiteral("Name: SANTOS, ANA | Age/Sex: 43 / F | Hospital No.: H1")), qPrintable(withNormals));
        QVERIFY(withNormals.contains(QStringLiteral("Room: 301 | Attending: VILLA, RAMON | Trans. No.: P-1")));
        QVERIFY(withNormals.contains(QStringLiteral("pCO2 | 30 | mmHg | 35 - 45")));
        QVERIFY(withNormals.contains(QStringLiteral("Prepared by: MARIA SANTOS")));
        // An unknown request must give a form with a notice, not an error or an empty page.
        const QString none = render(QStringLiteral("ABGResult.Rpt"), {QStringLiteral("P-7"), QStringLiteral("H1"), QString()});
        QVERIFY(none.contains(QStringLiteral("No values were recorded.")));
    }

    // The neurology forms find the study by its file number; the EMG-NCV
    // subreports print only the recordings of the patient they are given.
    void neurologyForms()
    {
        // Both studies belong to the same admission and hospital number, so only the file number
        // can tell the EEG from the EMG-NCV study.
        db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbNeuroResult (RequestNum, IdNum, HospNum, Description, RequestDate, Section,"
                                    " FileNumber, ResultDate, NeurologistID, Findings, Impression) VALUES"
                                    " ('E-1', 'A1', 'H1', 'ROUTINE EEG', ?, 'A', 'EEG-1', ?, 'R1', 'Normal background.', 'Normal EEG.'),"
                                    " ('E-2', 'A1', 'H1', 'EMG-NCV', ?, 'B', 'EMG-1', ?, 'R1', 'Slow peroneal velocities.', 'Peroneal neuropathy.')"),
                     {at(2024, 3, 2, 9), at(2024, 3, 2, 15), at(2024, 3, 3, 9), at(2024, 3, 3, 15)});
        // The median nerve row has the same file number but hospital number H2, so the subreport
        // must filter by both. The sural row is inserted first with SortOrder 2 to show that
        // sorting is applied.
        db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbNeuroNCVData (FileNumber, HospNum, SortOrder, Nerve, Side, Latency, Amplitude,"
                                    " Velocity) VALUES ('EMG-1', 'H1', 2, 'Sural sensory', 'L', '3.6', '9', '41'),"
                                    " ('EMG-1', 'H1', 1, 'Peroneal motor', 'L', '6.8', '2.1', '38'), ('EMG-1', 'H2', 1, 'Median motor', 'R', '3', '8', '55')"));
        db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbNeuroEMGData (FileNumber, HospNum, SortOrder, Muscle, Side, Insertional,"
                                    " Spontaneous, MUAP, Recruitment) VALUES ('EMG-1', 'H1', 1, 'Gastrocnemius', 'L', 'Normal', 'None', 'Normal', 'Full')"));
        const QString eeg = render(QStringLiteral("EEGReport.Rpt"), {QStringLiteral("EEG-1")});
        QVERIFY2(eeg.contains(QStringLiteral("Name: SANTOS, ANA CRUZ | Hospital No.: H1 | Adm. No.: A1")), qPrintable(eeg));
        QVERIFY(eeg.contains(QStringLiteral("Examination: ROUTINE EEG | Recorded: 03/02/2024 | Read: 03/02/2024")));
        QVERIFY(eeg.contains(QStringLiteral("Normal background.")));
        QVERIFY(eeg.contains(QStringLiteral("Normal EEG.")));
        // The impression of the patient's other study must stay out, which would fail if the form
        // searched by patient.
        QVERIFY(!eeg.contains(QStringLiteral("Peroneal neuropathy.")));

        // render can't be used here, because each subreport needs its own parameters between
        // opening the report and calling toText.
        auto r = reports::Report::open(reports::templatePath(QStringLiteral("EMG-NCVReport.Rpt")));
        r->setParameters({QStringLiteral("EMG-1")});
        // Subreports are found by name and given the file number and then the hospital number; the
        // main report takes only the file number.
        r->subreport(QStringLiteral("NCVDataReport")).setParameters({QStringLiteral("EMG-1"), QStringLiteral("H1")});
        r->subreport(QStringLiteral("EMGDataReport")).setParameters({QStringLiteral("EMG-1"), QStringLiteral("H1")});
        const QString emg = r->toText();
        QVERIFY2(emg.contains(QStringLiteral("File No.: EMG-1")), qPrintable(emg));
        QVERIFY(emg.indexOf(QStringLiteral("Peroneal motor | L | 6.8 | 2.1 | 38")) >= 0);
        // The peroneal row has SortOrder 1 and must come first. The line above has already shown
        // that it is there, so the comparison isn't made against -1.
        QVERIFY(emg.indexOf(QStringLiteral("Sural sensory | L | 3.6 | 9 | 41")) > emg.indexOf(QStringLiteral("Peroneal motor")));
        QVERIFY(emg.contains(QStringLiteral("Gastrocnemius | L | Normal | None | Normal | Full")));
        QVERIFY(!emg.contains(QStringLiteral("Median motor")));
        QVERIFY(emg.contains(QStringLiteral("Peroneal neuropathy.")));
        // A file number that matches no study still renders, with a notice in place of the
        // findings.
        const QString missing = render(QStringLiteral("EEGReport.Rpt"), {QStringLiteral("EEG-404")});
        QVERIFY(missing.contains(QStringLiteral("No recording has this file number.")));
    }
};

QTEST_MAIN(TestResultForms)
#include "test_resultforms.moc"
