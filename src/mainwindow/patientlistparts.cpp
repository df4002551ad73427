/*
 * Builds the search boxes, fills and colours the grid, and turns a grid row into the shared list
 * patient. A load runs in a fixed order: the old patient is dropped, the grid is prepared,
 * queried, filled and coloured, and row 1 is then entered. Picking a patient by row or by number
 * goes through one reader and one routine that either stores the whole record or clears it. Rows,
 * colours and notes all depend on the fixed column positions declared in the header, and the
 * patient details come from the global patient-search component.
 */
#include "mainwindow/patientlistparts.h"

#include "mainwindow/frmSearch.h"
#include "mainwindow/mdiORMenu.h"
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "platform/vb/vb.h"
#include "components/clsPatientSearch.h"
#include "hospitaldb/visitnumber.h"
#include "shared/clientprofile.h"
#include "shared/globals.h"
#include "shared/listpatient.h"
#include "shared/modAdmissionLookups.h"
#include "shared/modCommon.h"

#include <QAction>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QToolButton>

#include <functional>

namespace patientlist {

QString cellText(const QVariant& v)
{
    // Text first, without the general conversion: it is most of a list.
    switch (v.typeId()) {
    // Null database values of any type become empty text, so callers can test a cell with
    // isEmpty() alone.
    case QMetaType::UnknownType:
        return QString();
    case QMetaType::QString:
        // The cast is valid only because typeId() has just shown that the variant holds a QString.
        return *static_cast<const QString*>(v.constData());
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return v.isNull() ? QString() : vb::CStr(v);
    default:
        return v.isNull() ? QString() : v.toString();
    }
}

mdiORMenu* mainWindow()
{
    mdiORMenu& m = form<mdiORMenu>();
    // Null until the window is loaded, so callers test the result before using it.
    return m.isLoaded() ? &m : nullptr;
}

SearchControls addSearchControls(QWidget* parent, QBoxLayout* layout, QObject* filter)
{
    SearchControls s;
    const char* boxNames[] = {"txtSearch_0", "txtSearch_1", "txtSearch_2"};
    const char* boxLabels[] = {"Enter Lastname :", "Enter Hospital Number :", "Enter Admission Number :"};
    for (int i = 0; i < 3; ++i) {
        layout->addWidget(new QLabel(QString::fromLatin1(boxLabels[i]), parent));
        s.boxes[i] = new QLineEdit(parent);
        s.boxes[i]->setObjectName(QString::fromLatin1(boxNames[i]));
        s.boxes[i]->installEventFilter(filter);
        layout->addWidget(s.boxes[i]);
    }
    s.buttons = new QHBoxLayout;
    s.search = new QPushButton(parent);
    s.search->setObjectName(QStringLiteral("Command1"));
    s.search->setText(QStringLiteral("&Search"));
    // No box holds text yet, so there is nothing to search for.
    s.search->setEnabled(false);
    s.refresh = new QPushButton(parent);
    s.refresh->setObjectName(QStringLiteral("Command2"));
    s.refresh->setText(QStringLiteral("&Refresh"));
    s.buttons->addWidget(s.search);
    s.buttons->addWidget(s.refresh);
    layout->addLayout(s.buttons);
    return s;
}

void clearOtherSearchBoxes(const std::array<QLineEdit*, 3>& boxes, int index)
{
    for (int j = 0; j < 3; ++j)
        if (j != index && boxes[j])
            boxes[j]->clear();
}

bool searchBoxKeyPress(QLineEdit* box, int index, QKeyEvent* key)
{
    const QString text = key->text();
    // Keys without printable text, such as Backspace or the arrows, fall through and are left to
    // the box.
    if (index == 0 && !text.isEmpty() && text.at(0).isPrint()) {
        if (text.at(0).isDigit())
            return true;
        if (text != text.toUpper()) {
            // Typing "a" inserts "A" here, and returning true keeps the box from adding the "a" as
            // well. A capital already equals its upper-case form and takes the normal route.
            box->insert(text.toUpper());
            return true;
        }
    }
    return false;
}

void fillRows(FlexGrid& g, const RecordSet& rs)
{
    // A whole row at a time, column 0 (the precaution's colour) left empty.
    const int n = rs.RecordCount();
    // At most eight fields are used. Field 0 lands in column 1 (kColHosp) and field 7 in column 8
    // (kColNote), so the query's field order must match the kCol constants.
    const int cols = qMin(rs.FieldCount(), 8);
    for (int r = 0; r < n; ++r) {
        const auto& row = rs.rows().at(r);
        QStringList texts;
        texts.reserve(cols + 1);
        texts.append(QString());
        for (int c = 0; c < cols; ++c)
            texts.append(cellText(row.at(c)));
        // Grid row 0 is the heading, so record 0 goes to row 1.
        g.setRowTexts(r + 1, std::move(texts));
    }
    // Whole names, dates and rooms; the key columns stay hidden.
    g.fitColumns();
}

namespace {

// The cash-basis flag: its numeric value is 1. The list gives "0" or "1",
// read without the general number parser.
bool isCashBasis(const QString& flag)
{
    if (flag == QLatin1String("1"))
        return true;
    if (flag.isEmpty() || flag == QLatin1String("0"))
        return false;
    // Other spellings, such as " 1" with a leading space, are compared by number.
    return vb::Val(flag.trimmed()) == 1;
}

} // namespace

void colorRows(FlexGrid& g)
{
    // The previous state is put back at the end, so a caller that has already switched redraw off,
    // as loadList does, does not get it switched on too early.
    const bool redraw = g.Redraw();
    g.setRedraw(false);
    const QColor text = frmSearch::windowText();
    for (int i = 1; i < g.Rows(); ++i) {
        QColor fore = text;
        if (!g.TextMatrix(i, kColBilling).trimmed().isEmpty()) {
            // Billed: the bill settles the cash-basis note.
            fore = frmSearch::billedBlue;
            // Clearing the flag also makes showRow hide the note for this row later. The billing
            // date is tested first, so a row that is both billed and cash-basis turns blue, not
            // red.
            g.setTextMatrix(i, kColCash, QStringLiteral("0"));
        } else if (isCashBasis(g.TextMatrix(i, kColCash))) {
            fore = frmSearch::cashBasisRed;
        }
        // Column 0 is not the row's: it shows the precaution's colour.
        g.setRowBackColor(i, i % 2 == 1 ? frmSearch::rowWhite : frmSearch::rowLightBlue, 1);
        g.setRowForeColor(i, fore, 1);
    }
    g.setRedraw(redraw);
}

void showRow(FlexGrid& g, int row, QLabel* note, QLabel* recNum)
{
    // The selected row keeps its colour code.
    const QColor fore = g.CellForeColor(row, 1);
    // With any other colour the palette stays as the last recognised row left it.
    if (fore == frmSearch::cashBasisRed || fore == frmSearch::billedBlue || fore == frmSearch::windowText()) {
        QPalette pal = g.palette();
        pal.setColor(QPalette::HighlightedText, fore);
        g.setPalette(pal);
    }

    if (mdiORMenu* m = mainWindow())
        if (QToolButton* operation = m->toolbarButton(QStringLiteral("Operation")))
            operation->setEnabled(true);

    note->clear();
    if (isCashBasis(g.TextMatrix(row, kColCash))) {
        const QString text = vb::Trim(g.TextMatrix(row, kColNote));
        // The note is shown without its last character, so five characters show as four. qMax
        // keeps the length at 0 when the note is empty.
        note->setText(text.left(qMax(0, text.size() - 1)));
        note->show();
    } else {
        note->hide();
    }
    // The heading row is not counted: row 3 of a grid with 11 rows reads "3  out of  10".
    recNum->setText(QString::number(row) + QStringLiteral("  out of  ") + QString::number(g.Rows() - 1));
}

bool loadList(FlexGrid& g, QLabel* recNum, bool& inEnterCell, const std::function<void()>& prepare,
              const std::function<RecordSet()>& query, const std::function<void()>& colour, const std::function<void()>& enterRow,
              RecordSet* rows)
{
    clearPatient();
    recNum->clear();
    g.setEnabled(true);
    g.setRedraw(false);
    try {
        // Runs before the query, so a failed query still leaves a freshly laid out grid.
        prepare();
        RecordSet rs = query();
        const int n = rs.RecordCount();
        if (n >= 1) {
            // One extra row for the heading; fillRows relies on this size.
            g.setRows(n + 1);
            fillRows(g, rs);
            // With a single record the grid has 2 rows, and a blank hospital number then means the
            // record stands for no patient.
            if (g.Rows() > 2 || !g.TextMatrix(1, kColHosp).isEmpty()) {
                g.setEnabled(true);
                colour();
                inEnterCell = true;
                g.setRow(1);
                g.setCol(1);
                inEnterCell = false;
                if (g.isVisible())
                    g.setFocus();
                // Called only after the flag is down and the grid is filled and coloured, since
                // the row's entry may read both.
                enterRow();
            } else {
                g.setRows(2);
                g.setEnabled(false);
            }
        }
        g.setRedraw(true);
        // Moved out last, once nothing here needs the records. After a failure the caller's `rows`
        // is untouched.
        if (rows)
            *rows = std::move(rs);
        return true;
    } catch (const std::exception& e) {
        // The exception may have come from the move to row 1 with the flag still up; left set, it
        // would go on marking later moves as the grid's own.
        inEnterCell = false;
        g.setRedraw(true);
        Show_Error(e);
        return false;
    }
}

bool listsPatient(const FlexGrid& g, int row, const ListPatient& p)
{
    // Both numbers must match, ignoring surrounding spaces, because one hospital number can appear
    // with several admissions. An empty patient matches no row.
    return g.isDataRow(row) && !p.isEmpty() && g.TextMatrix(row, kColId).trimmed() == p.idNum.trimmed()
        && g.TextMatrix(row, kColHosp).trimmed() == p.hospNum.trimmed();
}

int rowOf(const FlexGrid& g, const ListPatient& p)
{
    for (int r = g.FixedRows(); !p.isEmpty() && r < g.Rows(); ++r)
        if (listsPatient(g, r, p))
            return r;
    return -1;
}

void enablePatientCommands(bool on)
{
    if (mdiORMenu* m = mainWindow())
        m->Enable_PatientMenus(on);
}

bool readPatient(const QString& hospNum, const QString& idNum, bool inPatients, ListPatient& out)
{
    if (!gPatientSearch)
        throw DbError(QStringLiteral("The patient-search component is not available."));
    clsPatientSearch& ps = *gPatientSearch;
    // Filled locally and copied to `out` only at the end, so a false return or an exception leaves
    // `out` unchanged.
    ListPatient p;
    p.hospNum = hospNum;
    p.idNum = idNum;
    // An unknown hospital number does not end the read: name, address and sex stay unset, and the
    // admission or visit alone decides the result.
    if (ps.ValidatePatient(vb::Trim(hospNum))) {
        const PatientRecord& m = ps.PatientMaster();
        p.name = vb::Trim(m.LastName) + QStringLiteral(", ") + vb::Trim(m.FirstName) + QLatin1Char(' ') + vb::Trim(m.MiddleName);
        p.address = m.Address.CompleteAddress;
        p.sex = m.Sex;
    }
    // Points into the search component's own record, so it is used below before anything else is
    // opened there.
    const AccountInfo* account = nullptr;
    if (inPatients) {
        QString id = idNum;
        if (!ps.ValidateAdmission(id))
            return false;
        const AdmissionRecord& a = ps.Admission();
        p.patientType = QStringLiteral("I");
        p.roomClass = a.Room.RoomClassID;
        p.roomID = a.Room.RoomID;
        p.roomRate = vb::CStr(a.Room.RoomRate);
        p.attendingDoctorName = a.AttendingDoctor1.CompleteName;
        p.admissionDate = vb::CStr(a.AdmissionDate);
        p.dischargeDate = a.DischargeDate.isValid() ? vb::CStr(a.DischargeDate) : QString();
        account = &a.Account;
    } else {
        QString id = idNum, hosp = hospNum;
        OutPatientVisit& v = ps.PatientClass().clsOutPatient();
        if (!v.OpenOutPatient(id, hosp))
            return false;
        p.patientType = QStringLiteral("O");
        // A visit has no room record here, so the class and room are fixed values and the room
        // rate is left unset.
        p.roomClass = QStringLiteral("A");
        p.roomID = QStringLiteral("OPD");
        p.attendingDoctorName = v.Doctor2.CompleteName;
        p.admissionDate = vb::CStr(v.AdmissionDate);
        p.dischargeDate = v.DischargeDate.isValid() ? vb::CStr(v.DischargeDate) : QString();
        account = &v.Account;
    }
    p.accountNum = vb::Trim(account->AccountNumber);
    // A blank account number falls back to the hospital number, which makes the company "PERSONAL"
    // below. For hospital number 123, a blank account gives 123 and PERSONAL, while account C45
    // keeps C45 and its own company name.
    if (p.accountNum.isEmpty())
        p.accountNum = vb::Trim(hospNum);
    p.companyName = p.accountNum != vb::Trim(hospNum) ? account->Company : QStringLiteral("PERSONAL");
    if (clientProfile().tissueRequests)
        p.payClass = Get_PatientTypeText(idNum, hospNum);
    out = p;
    return true;
}

namespace {

// Makes the patient `read` finds the list's, whole, or leaves the list with
// none when it finds nobody or fails (`failed` says which).
bool takeWhatIsRead(const std::function<bool(ListPatient&)>& read, bool* failed)
{
    if (failed)
        *failed = false;
    ListPatient p;
    bool found = false;
    try {
        found = read(p);
    } catch (const std::exception& e) {
        if (failed)
            *failed = true;
        // Cleared before the error is shown, so the previous patient is not still current while
        // the message is up.
        clearPatient();
        Show_Error(e);
        return false;
    }
    // Finding nobody is not a failure: `failed` stays false and no message appears.
    if (!found) {
        clearPatient();
        return false;
    }
    setListPatient(p);
    enablePatientCommands(true);
    return true;
}

} // namespace

bool selectRow(const FlexGrid& g, int row, bool inPatients, bool* failed)
{
    // The lambda runs before this call returns, so capturing the grid and row by reference is
    // sound.
    return takeWhatIsRead([&](ListPatient& p) { return readPatient(g.TextMatrix(row, kColHosp), g.TextMatrix(row, kColId), inPatients, p); },
                          failed);
}

bool takePatient(const QString& hospNum, const QString& idNum)
{
    const QString id = idNum.trimmed();
    const bool inPatient = !isVisitNumber(id, Qt::CaseInsensitive);
    // A visit is read for its own patient only; an admission is checked
    // against the hospital number here.
    return takeWhatIsRead(
        [&](ListPatient& p) {
            // The order matters. Blank numbers stop before any read, and readPatient must succeed
            // first because it throws when the search component is absent and loads the admission
            // compared here. On a mismatch the details already read are discarded and the list is
            // cleared.
            return !id.isEmpty() && !hospNum.trimmed().isEmpty() && readPatient(hospNum, idNum, inPatient, p)
                && (!inPatient || vb::Trim(gPatientSearch->Admission().HospitalNumber) == vb::Trim(hospNum));
        },
        nullptr);
}

void clearPatient()
{
    setListPatient({});
}

} // namespace patientlist
