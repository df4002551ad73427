/*
 * One form class drives seven examination tick lists, each told apart by a constant description of
 * its control names, department code and switches. The caller fills a list from a catalogue and
 * opens it modally. A tick then runs through the cash-basis, status and posted checks, the remarks
 * window and the pricing before a line goes to the chart's cart, and an untick takes that line
 * out. The entry's full text is the key that ties a list row to its cart line. The filling flag
 * mutes the tick handler while code, not the user, changes the ticks.
 */
#include "examrequests/frmExamLists.h"

#include "components/clsPatientSearch.h"
#include "hospitaldb/visitnumber.h"
#include "examrequests/frmRemarks.h"
#include "examrequests/modExamChart.h"
#include "examrequests/modExamPrice.h"
#include "examrequests/modOrderCart.h"
#include "platform/db/connection.h"
#include "platform/ui/guard.h"
#include "shared/clientprofile.h"
#include "shared/globals.h"
#include "shared/modAdmissionLookups.h"
#include "shared/modExamChecks.h"
#include "shared/modLookups.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// The examination code travels in the item's user data, so reading it back does not depend on the
// layout of the visible text.
constexpr int kCodeRole = Qt::UserRole;

// The values follow the field order of Spec, and the last three are priced, readerColumns and
// zubCashBasisCheck. Here they give cart lines with an empty amount and STAT but with the
// requesting doctor and on-call text. A form keeps only a reference to its constant, so the
// constant must live as long as the form.
const frmExamList::Spec kAudio{"Audiometry Examinations", "lstListAudio", "AU", "txtAUDept", "cmdAUexit",
                               "STATION..AudioExams", false, true, false};
// This is the one list with the last switch on, so the cash-basis restriction is tried for CT
// alone.
const frmExamList::Spec kCT{"CT Scan Examinations", "lstListCT", "CT", "txtCtdept", "cmdCTExit", "STATION..CTExams", true, true, true};
// Without a box name no hidden box is built and DeptBox stays unset. The reader columns are off,
// which leaves the doctor and on-call fields of its cart lines empty.
const frmExamList::Spec kHeart{"Heart Station Examinations", "lstListHS", "HS", nullptr, "cmdHSexit", "STATION..HSExams", true, false,
                               false};
const frmExamList::Spec kNuclear{"Nuclear Medicine Examinations", "lstListNuclear", "NU", "txtNUDept", "cmdNUexit",
                                 "STATION..NuclearExams", true, true, false};
const frmExamList::Spec kPT{"PTExaminations", "lstListPT", "PT", "txtPtDept", "cmdPTExit", "STATION..PTExams", true, true, false};
const frmExamList::Spec kRT{"Pulmonary Examinations", "lstListRTS", "PA", "txtRTdept", "cmdRTExit", "STATION..RTSExams", true, true, false};
const frmExamList::Spec kNeuro{"Neurology Examinations", "lstListNeuro", "NE", "txtNEDept", "cmdNEexit", "STATION..NeuroExams", true, true,
                               false};

QString entryCode(const QListWidgetItem* item)
{
    const QVariant code = item->data(kCodeRole);
    // An item without a stored code falls back on its text, where the code is read from position
    // 53, counted from zero, to the end.
    return code.isValid() ? code.toString() : item->text().mid(53).trimmed();
}

} // namespace

frmAudio::frmAudio() : frmExamList(kAudio) { }
frmCTfile::frmCTfile() : frmExamList(kCT) { }
frmHeart::frmHeart() : frmExamList(kHeart) { }
frmNuclear::frmNuclear() : frmExamList(kNuclear) { }
frmPTFile::frmPTFile() : frmExamList(kPT) { }
frmRTfile::frmRTfile() : frmExamList(kRT) { }
frmNeuRoExams::frmNeuRoExams() : frmExamList(kNeuro) { }

// Both look-ups below walk this list, so a dialog left out here is found neither by department nor
// by list name.
QList<frmExamList*> ExamLists()
{
    return {&form<frmPTFile>(), &form<frmCTfile>(), &form<frmRTfile>(), &form<frmAudio>(),
            &form<frmHeart>(), &form<frmNuclear>(), &form<frmNeuRoExams>()};
}

frmExamList* ExamList_OfDept(const QString& dept)
{
    // The argument is trimmed and the comparison minds case: " CT " finds the CT dialog, "ct"
    // finds none.
    for (frmExamList* f : ExamLists())
        if (dept.trimmed() == QLatin1String(f->spec().dept))
            return f;
    return nullptr;
}

frmExamList* ExamList_OfList(const QString& listName)
{
    for (frmExamList* f : ExamLists())
        if (listName.trimmed() == QLatin1String(f->spec().listName))
            return f;
    return nullptr;
}

QWidget* frmExamList::createWindow()
{
    return new QDialog;
}

void frmExamList::buildControls(QWidget* window)
{
    window->setWindowTitle(QString::fromLatin1(m_spec.caption));
    auto* layout = new QVBoxLayout(window);
    List = addControl<QListWidget>(window, m_spec.listName);
    // Fixed pitch, so that the columns of the entries line up; sorted, so an
    // entry keeps its place and the positions in the cart stay valid.
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setPointSizeF(9.75);
    List->setFont(fixed);
    List->setSortingEnabled(true);
    // In a fixed pitch the width of sixty Ms is the width of sixty characters of any kind.
    List->setMinimumWidth(QFontMetrics(fixed).horizontalAdvance(QString(60, QLatin1Char('M'))));
    layout->addWidget(List, 1);
    if (m_spec.deptBox) {
        DeptBox = addControl<QLineEdit>(window, m_spec.deptBox);
        DeptBox->hide();
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    CloseButton = addControl<QPushButton>(window, m_spec.closeName);
    CloseButton->setText(QStringLiteral("&Close"));
    // As an auto-default button it could be pressed by Enter while the user works in the list.
    CloseButton->setAutoDefault(false);
    buttons->addWidget(CloseButton);
    layout->addLayout(buttons);
    // The signal also comes when code changes an item, so the handler runs only while m_filling is
    // off.
    connect(List, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (!m_filling)
            Guarded([&] { lstListCT_Click(item); });
    });
    connect(CloseButton, &QPushButton::clicked, this, &frmExamList::cmdCTExit_Click);
}

void frmExamList::Form_Load()
{
    // Only the CT list passes this test; its department is handed to the remarks form as soon as
    // the dialog loads.
    if (m_spec.zubCashBasisCheck)
        form<frmRemarks>().DeptID = QString::fromLatin1(m_spec.dept);
}

void frmExamList::setDeptEntry(const QString& text)
{
    // The box exists only once the controls are built, so loading has to come before the test.
    Load();
    if (DeptBox)
        DeptBox->setText(text);
}

void frmExamList::Fill(const RecordSet& catalogue)
{
    Load();
    m_filling = true;
    List->clear();
    m_entryText.clear();
    const QString literal = QString::fromLatin1(m_spec.dept) + QLatin1Char(' ');
    try {
        // The loop walks a RecordSet of its own, because MoveNext moves the position and the
        // caller's object is const.
        for (RecordSet rs = catalogue; !rs.Eof(); rs.MoveNext()) {
            if (rs.Fields(QStringLiteral("Status")).toString() != QLatin1String("A"))
                continue;
            const QString code = rs.Fields(QStringLiteral("Code")).toString().trimmed();
            auto* item = new QListWidgetItem(Catalogue_Item(rs.Fields(QStringLiteral("Description")).toString(), literal, code));
            item->setData(kCodeRole, code);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
            List->addItem(item);
        }
    } catch (const std::exception& e) {
        // A catalogue that cannot be read leaves its list empty; the chart goes on.
        qWarning("%s: %s", m_spec.catalogue, e.what());
    }
    // This stands after the try block, so a failed read resets the flag too. Left on, it would
    // make later ticks do nothing.
    m_filling = false;
}

void frmExamList::Untick(const QString& entryText)
{
    // Before the dialog is first loaded there is no list and so no tick to take off.
    if (!List)
        return;
    m_filling = true;
    // Entries are matched by their whole text, the same key the cart uses; several entries with
    // one text all lose their tick.
    for (QListWidgetItem* item : List->findItems(entryText, Qt::MatchExactly))
        item->setCheckState(Qt::Unchecked);
    m_filling = false;
}

void frmExamList::clearTick(QListWidgetItem* item)
{
    // Muted, or taking the tick off a refused entry would run the handler again as if the user had
    // unticked it.
    m_filling = true;
    item->setCheckState(Qt::Unchecked);
    m_filling = false;
}

bool frmExamList::Check_EntryInCart() const
{
    return examchart::link().cartHoldsEntry(m_entryText);
}

void frmExamList::Remove_EntryFromCart()
{
    examchart::link().removeCartEntry(m_entryText);
}

bool frmExamList::restrictedForCashBasis(const QString& code)
{
    // Other clients leave here, before any look-up is made.
    if (!isClient("ZUB"))
        return false;
    // The chart's own admission, read by its number; a visit keeps no
    // cash-basis flags.
    const QString idNum = examchart::admissionNumber().trimmed();
    if (isVisitNumber(idNum) || Get_DepartmentFlags(idNum).OkeyCT)
        return false;
    // A null flag reads as "0", which restricts. Any other value, such as "1", lets the
    // examination through.
    RecordSet rs = db().open(QStringLiteral("Select IsNull(Unrestricted, '0') as Value from Build_File..TbCoCTExam where CTExamID = ?"),
                             {code});
    // An examination the catalogue does not hold is not ordered for a cash-basis patient either.
    if (!rs.Eof() && rs.Fields(QStringLiteral("Value")).toString().trimmed() != QLatin1String("0"))
        return false;
    MsgBox(QStringLiteral("Item/Exam is restricted for Cash Basis Patients! "), vbExclamation, QStringLiteral("Restricted"));
    return true;
}

void frmExamList::lstListCT_Click(QListWidgetItem* item)
{
    List->setCurrentItem(item);
    m_entryText = item->text();
    // Asked before any branch, with m_entryText already set, because the cart is searched by that
    // text.
    const bool inCart = Check_EntryInCart();
    if (item->checkState() != Qt::Checked) {
        Remove_EntryFromCart();
        return;
    }
    const QString dept = QString::fromLatin1(m_spec.dept);
    const QString code = entryCode(item);
    const QString idNum = examchart::admissionNumber();
    // The refusals come before the remarks window, so the user is not asked for remarks on an
    // examination that will be turned down.
    if (m_spec.zubCashBasisCheck && restrictedForCashBasis(code))
        return clearTick(item);
    if (Check_ExamStatus(idNum, code, dept))
        return clearTick(item);
    if (Check_ExamPosted(idNum, code, dept))
        return clearTick(item);
    // A line already in the cart is kept as it is; going on would add a second one for the same
    // entry.
    if (inCart)
        return;

    // Unloading first makes the window load anew for each examination. Its answers come back in
    // the shared gRemark values, which are read after the modal Show returns.
    frmRemarks& remarks = form<frmRemarks>();
    remarks.Unload();
    remarks.DeptID = dept;
    remarks.ExamID.clear();
    remarks.Load();
    remarks.lblSpecimen1->setEnabled(false);
    remarks.cmdSpecimen->setEnabled(false);
    remarks.Show(vbModal);
    if (gRemarkCancel) {
        gRemarkCancel = false;
        return;
    }
    // The price is left in gExamPrice, so this has to run before the cart line is put together.
    if (m_spec.priced)
        Get_ExamPrice(dept, code, idNum, examchart::room(), examchart::roomClass(), examchart::patientType());

    // The description is the first 45 characters of the entry, while entryText keeps all of it,
    // since removal looks the line up by the full text. The index is the entry's row in the sorted
    // list.
    examchart::link().addToCart(CartLine{
        .dept = dept,
        .code = code,
        .description = m_entryText.left(45).trimmed(),
        .qty = QStringLiteral("1"),
        .amount = m_spec.priced ? gExamPrice : QString(),
        .stat = m_spec.priced ? gRemarkStat : QString(),
        .remarks = gRemarkText,
        .list = QString::fromLatin1(m_spec.listName),
        .entryText = m_entryText,
        .index = QString::number(List->row(item)),
        .specimen = gSpecimenCode,
        .transplant = gTransplantID,
        .dialysis = gDialysisID,
        .amPickUp = gRemarkAMPickUp ? QStringLiteral("1") : QStringLiteral("0"),
        .reason = gRemarkReason,
        .reqDoctor = m_spec.readerColumns ? gRemarkReqDoctor : QString(),
        .onCall = m_spec.readerColumns ? gRemarkOnCall : QString(),
    });
}

void frmExamList::cmdCTExit_Click()
{
    // The chart takes the tick off the department's own entry when the dialog closes.
    Hide();
}

bool Open_ExamListDialog(const QString& dept, const QString& entryText)
{
    frmExamList* dialog = ExamList_OfDept(dept);
    if (!dialog)
        return false;
    if (dept != QLatin1String("HS"))
        dialog->setDeptEntry(entryText);
    dialog->Show(vbModal);
    return true;
}
