/*
 * Builds the page on which a user picks one of a patient's confinements and has it written out as
 * a formatted text document. Get_ConfinementPeriod fills the personal panel and the grid, and
 * column 1 of the grid then supplies the key for the rest: viewing reads it from the current row,
 * printing from the copy that a click leaves in ClinSummaryIDNum. The document is appended piece
 * by piece to a text box on frmFinal, so the order of the run calls is the order of the text.
 * Errors while loading by Refresh or viewing are caught in the button handlers, not in the methods
 * that read data.
 */
#include "chart/pgClinicalSummary.h"
#include "shared/component.h"

#include "chart/chartpatient.h"
#include "chart/frmFinal.h"
#include "chart/modClinicalSummary.h"
#include "chart/modPatientProfile.h"
#include "components/clsCurrentuser.h"
#include "components/clsPatientSearch.h"
#include "components/clsRequest.h"
#include "hospitaldb/visitnumber.h"
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "platform/vb/vb.h"
#include "shared/globals.h"
#include "shared/modAdmissionLookups.h"
#include "shared/modCommon.h"

#include <QColor>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

const QColor kBlue(0, 0, 255);
const QColor kBlack(0, 0, 0);
const QString kArial = QStringLiteral("Arial");
const QString kCourier = QStringLiteral("Courier New");
const QString kCorsiva = QStringLiteral("Monotype Corsiva");
const QString kEnd = QStringLiteral("\r\n");

void run(const QString& text, int size, const QString& font, const QColor& color, bool bold)
{
    Append_ClinicalText(text, size, font, color, bold, false);
}

// Used for columns set in Courier New. Equal character widths are what make padded values line up;
// in a proportional font they would not.
QString field(const QString& text, int width)
{
    return Pad_Text(text, width, 1);
}

QString fieldText(const RecordSet& rs, const char* name)
{
    const Field f = rs.Fields(QString::fromLatin1(name));
    return f.isNull() ? QString() : vb::CStr(f.Value());
}

QString connectionString()
{
    return db().ConnectionString();
}

clsConfinement& confinement()
{
    return RequireComponent(gNurseConfinement, "clsConfinement");
}

clsConfinementResults& confinementResults()
{
    return RequireComponent(gNurseConfinementResults, "clsConfinementResults");
}

// The form is loaded before its member is read, because the text box may not exist until then.
// Callers still test the pointer for null before clearing.
QTextEdit* summaryBox()
{
    frmFinal& chart = form<frmFinal>();
    chart.Load();
    return chart.rtbClinical;
}

} // namespace

pgClinicalSummary::pgClinicalSummary(ChartPatient& chart, QWidget* parent) : QWidget(parent), m_chart(chart)
{
    setObjectName(QStringLiteral("pgClinicalSummary"));
    buildControls();
}

// The label array mixes headings and values, so a label's index and not its position gives its
// meaning. Get_ConfinementPeriod writes to the same indexes, and both places must change together.
void pgClinicalSummary::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < 19; ++i) {
        lblClinHEad[i] = new QLabel(this);
        lblClinHEad[i]->setObjectName(QStringLiteral("lblClinHEad_%1").arg(i));
    }
    lblClinHEad[10]->setText(QStringLiteral("Clinical Summary"));
    layout->addWidget(lblClinHEad[10]);
    // Label 11 shows nothing; outside the layout it would lie over the heading.
    lblClinHEad[11]->hide();

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* panel = new QGridLayout(Frame1);
    lblClinHEad[0]->setText(QStringLiteral("PERSONAL INFORMATION"));
    panel->addWidget(lblClinHEad[0], 0, 0, 1, 2);
    auto* Line1 = new QFrame(Frame1);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    panel->addWidget(Line1, 1, 0, 1, 2);
    const char* headings[] = {"ADDRESS :", "BIRTH PLACE :", "NATIONALITY :", "RELIGION :",
                              "CIVIL STATUS :", "SPOUSE :", "FATHER :", "MOTHER :"};
    // values[i] is the label that holds the answer to headings[i]. For i = 1, label 2 shows "BIRTH
    // PLACE :" and label 12 beside it the value, both in grid row 3, since rows 0 and 1 hold the
    // title and the line.
    const int values[] = {9, 12, 13, 14, 15, 16, 17, 18};
    for (int i = 0; i < 8; ++i) {
        lblClinHEad[i + 1]->setText(QString::fromLatin1(headings[i]));
        lblClinHEad[i + 1]->setParent(Frame1);
        lblClinHEad[values[i]]->setParent(Frame1);
        panel->addWidget(lblClinHEad[i + 1], i + 2, 0);
        panel->addWidget(lblClinHEad[values[i]], i + 2, 1);
    }
    layout->addWidget(Frame1);

    auto* Frame4 = new QGroupBox(this);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    auto* list = new QVBoxLayout(Frame4);
    mshflexClin = new FlexGrid(Frame4);
    mshflexClin->setObjectName(QStringLiteral("mshflexClin"));
    list->addWidget(mshflexClin);
    layout->addWidget(Frame4, 1);

    auto* buttons = new QHBoxLayout;
    cmdClinical0 = new QPushButton(QStringLiteral("&View"), this);
    cmdClinical0->setObjectName(QStringLiteral("cmdClinical_0"));
    cmdClinicalOption[0] = new QPushButton(QStringLiteral("Refresh"), this);
    cmdClinicalOption[0]->setObjectName(QStringLiteral("cmdClinicalOption_0"));
    cmdClinicalOption[1] = new QPushButton(QStringLiteral("Print"), this);
    cmdClinicalOption[1]->setObjectName(QStringLiteral("cmdClinicalOption_1"));
    // Print stays off until a row is clicked, because only the click handler fills
    // ClinSummaryIDNum.
    cmdClinicalOption[1]->setEnabled(false);
    for (QPushButton* b : {cmdClinical0, cmdClinicalOption[0], cmdClinicalOption[1]})
        buttons->addWidget(b);
    buttons->addStretch();
    layout->addLayout(buttons);

    connect(cmdClinical0, &QPushButton::clicked, this, [this] { cmdClinical_Click(0); });
    for (int i = 0; i < 2; ++i)
        connect(cmdClinicalOption[i], &QPushButton::clicked, this, [this, i] { cmdClinicalOption_Click(i); });
    connect(mshflexClin, &FlexGrid::Click, this, &pgClinicalSummary::mshflexClin_Click);
    connect(mshflexClin, &FlexGrid::DblClick, this, &pgClinicalSummary::mshflexClin_DblClick);
}

// Shows how far a loop over rs has come, as a whole percentage. Position 3 of 8 gives 0.375 * 100
// = 37.5, cut to 37. The test for a positive count keeps an empty set from dividing by zero.
void pgClinicalSummary::setProgress(const RecordSet& rs)
{
    if (rs.RecordCount() > 0)
        m_chart.ShowProgress(static_cast<int>(float(rs.AbsolutePosition()) / float(rs.RecordCount()) * 100.0f));
}

// Starts from an empty state, then reads the patient, then the confinements. Nothing is caught
// here, so an error midway leaves whatever was filled up to that point.
void pgClinicalSummary::Get_ConfinementPeriod()
{
    if (QTextEdit* box = summaryBox())
        box->clear();
    FlexGrid* grid = mshflexClin;
    const QString format = QStringLiteral(" |<Admision No. |<Admision Date/Time     |<Discharged Date/Time |<Room No.");
    grid->Clear();
    grid->setCols(5);
    grid->setRows(2);
    grid->setFormatString(format);
    const int widths[] = {1, 2500, 4000, 4000, 1000};
    for (int c = 0; c < 5; ++c)
        grid->setColWidth(c, widths[c]);

    // The chart's own patient, read into a search of the page's own: the
    // shared search stays on the patient list's pick.
    // Nothing of another patient stays when it cannot be read.
    clsPatientSearch own;
    // Both keep their defaults when the read fails. The labels are then overwritten from an
    // unfilled record, and the query below receives a null date.
    QDateTime admitted;
    PatientRecord patient;
    if (Read_OwnPatient(own, m_chart.AdmissionNumber(), m_chart.HospitalNumber())) {
        const bool visit = isVisitNumber(m_chart.AdmissionNumber());
        const OutPatientVisit& v = own.PatientClass().clsOutPatient();
        patient = visit ? v.Patient : own.Admission().Patient;
        admitted = visit ? v.AdmissionDate : own.Admission().AdmissionDate;
    }
    lblClinHEad[9]->setText(patient.Address.CompleteAddress.trimmed());
    lblClinHEad[12]->setText(patient.BirthPlace);
    lblClinHEad[13]->setText(patient.Nationality.Description);
    lblClinHEad[14]->setText(patient.Religion.Description);
    lblClinHEad[15]->setText(patient.CivilStatus.Description);
    lblClinHEad[16]->setText(patient.Spouse.SpouseName);
    lblClinHEad[17]->setText(patient.Father.FatherName);
    lblClinHEad[18]->setText(patient.Mother.MotherName);

    RecordSet rs = confinement().GetConfinementPeriod(connectionString(), m_chart.HospitalNumber(), admitted);
    // With nothing to pick, the grid and View are both switched off, so that no document is
    // started for the blank row.
    if (rs.Eof()) {
        grid->setFormatString(format);
        grid->setRows(2);
        grid->setEnabled(false);
        cmdClinical0->setEnabled(false);
        return;
    }
    grid->setEnabled(true);
    cmdClinical0->setEnabled(true);
    for (; !rs.Eof(); rs.MoveNext()) {
        setProgress(rs);
        int row = 1;
        // A filled cell (1, 1) means that the blank row is used up. The first record goes into row
        // 1; for the second the grid grows from 2 to 3 rows and the record goes into row 2.
        if (!grid->TextMatrix(1, 1).isEmpty()) {
            grid->setRows(grid->Rows() + 1);
            row = grid->Rows() - 1;
        }
        grid->setTextMatrix(row, 1, fieldText(rs, "Admision No."));
        grid->setTextMatrix(row, 2, fieldText(rs, "Admision Date/Time"));
        grid->setTextMatrix(row, 3, fieldText(rs, "Discharged Date/Time"));
        grid->setTextMatrix(row, 4, fieldText(rs, "Room"));
    }
    // Makes the first confinement current, so View works before a row has been clicked.
    grid->setRow(1);
}

void pgClinicalSummary::mshflexClin_Click()
{
    cmdClinicalOption[1]->setEnabled(false);
    ClinSummaryIDNum.clear();
    ClinSummaryIDNum = mshflexClin->TextMatrix(mshflexClin->Row(), 1);
    cmdClinicalOption[1]->setEnabled(true);
}

// The click handler runs first, so that the key for Print belongs to the same row as the document
// being written.
void pgClinicalSummary::mshflexClin_DblClick()
{
    mshflexClin_Click();
    cmdClinical_Click(0);
}

// Print is switched off after either choice, so each report needs a fresh click on a row. A failed
// refresh returns early and leaves the button as it was.
void pgClinicalSummary::cmdClinicalOption_Click(int Index)
{
    if (Index == 0) {
        try {
            Get_ConfinementPeriod();
        } catch (const std::exception& e) {
            Show_Error(e);
            return;
        }
    } else if (Index == 1) {
        Print_ClinicalSummary(ClinSummaryIDNum);
    }
    cmdClinicalOption[1]->setEnabled(false);
}

void pgClinicalSummary::cmdClinical_Click(int Index)
{
    if (Index != 0)
        return;
    try {
        writeDocument();
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

// Writes the document for the grid's current row, not for ClinSummaryIDNum. When the record cannot
// be read, the patient's details are left out, but the letterhead and the results are still
// written.
void pgClinicalSummary::writeDocument()
{
    if (QTextEdit* box = summaryBox())
        box->clear();
    run(kEnd, 14, kArial, kBlue, false);
    run(Center_Text(gHospitalName.trimmed()) + gHospitalName.trimmed() + kEnd, 10, kCourier, kBlack, false);
    run(Center_Text(gHospitalAddress.trimmed()) + gHospitalAddress.trimmed() + kEnd, 10, kCourier, kBlack, false);
    run(QString(62, QLatin1Char(' ')) + QStringLiteral("Clinical Summary") + kEnd, 14, kCorsiva, kBlue, false);
    run(kEnd, 14, kArial, kBlue, false);

    const int row = mshflexClin->Row();
    const QString idNum = mshflexClin->TextMatrix(row, 1);
    bool found = false;
    // Gives admissions and visits one shape, so that the printing below needs a single path. The
    // strings are copies and outlive the search object they come from.
    struct Values {
        QString last, first, middle, age, id, sex, hospNum, civil, room, birth;
        QString attending, admitting, admDiagnosis, complaint, finalDiagnosis;
    } v;
    {
        // The confinement picked, read into a search of its own.
        clsPatientSearch own;
        QString number = idNum;
        if (!isVisitNumber(idNum)) {
            found = own.ValidateAdmission(number);
            if (found) {
                const AdmissionRecord& a = own.Admission();
                const PatientRecord& p = a.Patient;
                // The order must follow the fields of Values. All fifteen are strings, so two
                // swapped entries would still compile and print under the wrong label.
                v = {p.LastName, p.FirstName, p.MiddleName, a.Age, a.IDNumber, p.Sex, a.HospitalNumber,
                     p.CivilStatus.Description, a.Room.Text(), vb::CStr(p.BirthDate), a.AttendingDoctor1.CompleteName,
                     a.AdmittingDoctor.CompleteName, a.History.AdmittingDiagnosis, a.History.ChiefComplaint,
                     a.History.FinalDiagnosis};
            }
        } else {
            QString hospNum = m_chart.HospitalNumber();
            OutPatientVisit& o = own.PatientClass().clsOutPatient();
            found = o.OpenOutPatient(number, hospNum);
            if (found) {
                const PatientRecord& p = o.Patient;
                // For a visit the room reads ER/OPD, and the admitting doctor and admitting
                // diagnosis are empty, so their labels print with no value beside them.
                v = {p.LastName, p.FirstName, p.MiddleName, p.Age, o.IDNumber, p.Sex, o.HospitalNumber,
                     p.CivilStatus.Description, QStringLiteral("ER/OPD"), vb::CStr(p.BirthDate), o.Doctor1.CompleteName,
                     QString(), QString(), o.OPDHistory.ChiefComplaint, o.OPDHistory.Diagnosis1.Description};
            }
        }
    }

    if (found) {
        // Writes three pairs of label and value as one line. The first two values are padded to 15
        // and 10 so that the next label starts in the same column; the last one ends the line and
        // needs no padding.
        auto line = [](const QString& l1, const QString& v1, const QString& l2, const QString& v2, const QString& l3,
                       const QString& v3) {
            run(l1, 10, kCourier, kBlue, false);
            run(QStringLiteral(" ") + field(v1, 15), 10, kCourier, kBlack, false);
            run(QStringLiteral(" ") + l2, 10, kCourier, kBlue, false);
            run(QStringLiteral(" ") + field(v2, 10), 10, kCourier, kBlack, false);
            run(QStringLiteral(" ") + l3, 10, kCourier, kBlue, false);
            run(QStringLiteral(" ") + v3 + kEnd, 10, kCourier, kBlack, false);
        };
        const QString sex = v.sex.trimmed() == QLatin1String("M") ? QStringLiteral("Male") : QStringLiteral("Female");
        line(QStringLiteral("Lastname   :"), v.last, QStringLiteral("Age         :"), v.age, QStringLiteral("Admission Number :"), v.id);
        line(QStringLiteral("Firstname  :"), v.first, QStringLiteral("Sex         :"), sex, QStringLiteral("Hospital Number  :"), v.hospNum);
        line(QStringLiteral("Middlename :"), v.middle, QStringLiteral("Civil Status:"), v.civil, QStringLiteral("Room/Ward Number :"), v.room);
        run(QStringLiteral("Birthdate  :"), 10, kCourier, kBlue, false);
        QString birth = v.birth;
        while (birth.endsWith(QLatin1Char(' ')))
            birth.chop(1);
        run(QStringLiteral(" ") + birth + kEnd, 10, kCourier, kBlack, false);

        run(QString(57, QLatin1Char('_')) + kEnd, 14, kArial, kBlack, false);
        run(kEnd, 14, kArial, kBlue, false);

        // The two dates come from the picked grid row, the other values from the record just read.
        // The order here is the printed order.
        const std::pair<const char*, QString> details[] = {
            {"Date Admitted        :", Clinical_Date(mshflexClin->TextMatrix(row, 2))},
            {"Date Discharged      :", Clinical_Date(mshflexClin->TextMatrix(row, 3))},
            {"Attending Physician  :", v.attending},
            {"Admitting Doctor     :", v.admitting},
            {"Admitting Diagnosis  :", v.admDiagnosis},
            {"Chief Complaints     :", v.complaint},
            {"Final Diagnosis      :", v.finalDiagnosis}};
        for (const auto& [label, value] : details) {
            run(QString::fromLatin1(label), 10, kCourier, kBlue, true);
            run(QStringLiteral("     ") + value + kEnd, 8, kArial, kBlack, false);
        }
        run(kEnd, 14, kArial, kBlue, true);
    }

    writeResults(idNum);
}

// Each kind of result is a query of its own, chosen by the last argument: "1" for medicines, "2"
// to "4" for the examinations. The progress meter therefore starts over for each set that has
// records.
void pgClinicalSummary::writeResults(const QString& idNum)
{
    RecordSet rs = confinementResults().GetConfinementResults(connectionString(), idNum, QStringLiteral("1"));
    if (rs.RecordCount() > 0) {
        run(QStringLiteral("Medications :") + kEnd, 10, kArial, kBlue, true);
        // The widths 14, 45, 25 and 5 are used again for the rows below and have to be changed in
        // both places.
        run(QString(7, QLatin1Char(' ')) + field(QStringLiteral("Rx Date"), 14) + QString(3, QLatin1Char(' '))
                + field(QStringLiteral("Brand Name"), 45) + QString(5, QLatin1Char(' ')) + field(QStringLiteral("Dosage"), 25)
                + QString(5, QLatin1Char(' ')) + field(QStringLiteral("Qty"), 5),
            8, kCourier, kBlack, false);
    }
    run(kEnd, 10, kArial, kBlue, true);
    for (; !rs.Eof(); rs.MoveNext()) {
        setProgress(rs);
        // A row without a date is left out. The loop's MoveNext still runs after continue, so
        // reading goes on with the next row.
        if (rs.Fields(QStringLiteral("TransDate")).isNull())
            continue;
        // A medicine without a quantity is written with an empty quantity.
        run(field(fieldText(rs, "TransDate"), 14) + QString(3, QLatin1Char(' ')) + field(fieldText(rs, "Drug Name"), 45)
                + QString(5, QLatin1Char(' ')) + field(fieldText(rs, "Dosage"), 25) + QString(5, QLatin1Char(' '))
                + field(fieldText(rs, "Quantity"), 5) + QStringLiteral("  ") + kEnd,
            8, kCourier, kBlack, false);
    }
    run(kEnd, 14, kArial, kBlue, true);

    const std::pair<const char*, const char*> sections[] = {
        {"2", "Xray Examinations :"}, {"3", "Ultrasound Examinations :"}, {"4", "CT-Scan Examinations :"}};
    for (const auto& [kind, heading] : sections) {
        rs = confinementResults().GetConfinementResults(connectionString(), idNum, QString::fromLatin1(kind));
        if (rs.RecordCount() > 0)
            run(QString::fromLatin1(heading) + kEnd, 10, kArial, kBlue, true);
        for (; !rs.Eof(); rs.MoveNext()) {
            setProgress(rs);
            run(QString(10, QLatin1Char(' ')) + fieldText(rs, "Examination") + QStringLiteral(" ") + fieldText(rs, "Exam. Date")
                    + kEnd,
                8, kArial, kBlue, false);
            run(fieldText(rs, "Interpretation") + kEnd, 8, kArial, kBlack, false);
            run(kEnd, 8, kArial, kBlack, false);
        }
        // The blank line separates one section from the next, so the last section goes without it.
        // It is written even after a section that had no records.
        if (QLatin1String(kind) != QLatin1String("4"))
            run(kEnd, 14, kArial, kBlue, true);
    }
}
