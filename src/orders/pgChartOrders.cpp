/*
 * Lets the user pick examinations for the chart's patient, collects them in a cart and sends the
 * cart as requests. A tick in one of the three chart lists passes a gate and a chain of checks,
 * asks for remarks, prices the item and adds a cart row; the other-departments list and the search
 * buttons open entry windows instead. Saving checks the patient and the room, takes a signature
 * and writes the rows in one transaction. Remarks, price and doctor travel through globals, the
 * signer through m_signer. Form_Initialize has to run before the cart is used, and m_loadingLists
 * has to be up while code changes the lists.
 */
#include "orders/pgChartOrders.h"

#include "chart/frmFinal.h"
#include "chart/modPatientHeader.h"
#include "components/clsPatientSearch.h"
#include "examrequests/frmExamLists.h"
#include "examrequests/frmRemarks.h"
#include "examrequests/frmRequest.h"
#include "examrequests/modExamPrice.h"
#include "examrequests/modOrderCart.h"
#include "hospitaldb/visitnumber.h"
#include "shared/clientprofile.h"
#include "shared/modRequestGate.h"
#include "orders/modChartActions.h"
#include "orders/pgRequestStatus.h"
#include "orders/pgScheduleRequest.h"
#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/guard.h"
#include "platform/ui/msgbox.h"
#include "platform/vb/vb.h"
#include "shared/clsSettings.h"
#include "shared/frmRequestingDoctor.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/modUserRights.h"
#include "shared/globals.h"
#include "shared/modAdmissionLookups.h"
#include "shared/modCommon.h"
#include "shared/modExamChecks.h"
#include "shared/modHospitalInfo.h"
#include "shared/modLookups.h"
#include "shared/modPatientRoom.h"
#include "shared/modRates.h"
#include "shared/modReports.h"
#include "shared/modSlipNumbers.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kNotification = QStringLiteral("Notification");
// Qt leaves the roles from Qt::UserRole upward to the application, so these two cannot collide
// with the text, font or check state it keeps under its own roles.
constexpr int kCodeRole = Qt::UserRole;
constexpr int kSectionRole = Qt::UserRole + 1;

// The examination code and section an item carries (read from its text for
// an item that carries none).
QString itemCode(const QListWidgetItem* item)
{
    const QVariant code = item->data(kCodeRole);
    return code.isValid() ? code.toString() : Item_ExamCode(item->text());
}
QString itemSection(const QListWidgetItem* item)
{
    // A stored empty section counts as carried, because a QVariant holding an empty string is
    // still valid. The text is parsed just for items on which loadCatalogue set no data.
    const QVariant section = item->data(kSectionRole);
    return section.isValid() ? section.toString() : Item_Section(item->text());
}

// Creates a child widget, owned by its parent, and gives it an object name. The names are more
// than labels: examListOf and mshflexOrders_DblClick find a list by them.
template <class T>
T* named(QWidget* parent, const char* name)
{
    auto* w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// The form is looked up at each call and chartId reads its number anew. A handler therefore takes
// the number into a local once, so that its checks and its cart row concern the same admission.
frmFinal& chart() { return form<frmFinal>(); }
QString chartId() { return chart().AdmissionNumber(); }

// The chart's patient of admission or visit `idNum` (the chart's, read by the
// caller at the moment of its check), read afresh into the chart's search.
bool readChartPatient(const QString& idNum) { return Read_OwnPatient(chart().PatientSearch(), idNum, chart().HospitalNumber()); }
clsPatientSearch& chartSearch() { return chart().PatientSearch(); }

GateResult runGate(GatePath path, const GateRequest& request) { return Run_RequestGate(path, request); }

// The chart's own admission, read afresh; empty for a visit or when it
// cannot be read.
AdmissionRecord chartAdmission(const QString& idNum)
{
    // The visit test comes first, so a visit costs no read. Admission() is taken from the search
    // that readChartPatient has just filled, which is why the read has to succeed before it.
    if (isVisitNumber(idNum.trimmed()) || !readChartPatient(idNum))
        return AdmissionRecord();
    return chartSearch().Admission();
}

// The date the chart's own account was billed (closed), read afresh;
// invalid while it is open.
QDateTime chartBillingDate(const QString& idNum)
{
    if (!readChartPatient(idNum))
        return QDateTime();
    // A visit keeps its billing date in the out-patient part of the record, an admission in the
    // admission itself, so the kind of number decides where to look.
    return isVisitNumber(idNum.trimmed()) ? chartSearch().PatientClass().clsOutPatient().BillingDate
                                          : chartSearch().Admission().BillingDate;
}

// Refuses, in words, a request for the chart's own patient once the
// patient's account is closed.
bool chartAccountClosed(const QString& idNum)
{
    // True means the refusal has already been shown, so the caller just stops and adds no message
    // of its own.
    if (!chartBillingDate(idNum).isValid())
        return false;
    MsgBox(AccountClosedMessage(), vbExclamation | vbOKOnly, QStringLiteral("Notification"));
    return true;
}

// The three lists of the chart itself.
struct ExamList {
    // Has to equal the widget's object name. It is also written into the cart row, from where a
    // later delete finds the way back to the list.
    const char* name;
    QString dept;
    GatePath gate;
    // Switches on the steps for profiles, specimen, section and the include flag, and switches off
    // the portable flag.
    bool laboratory;
    // Table and column names cannot be bound as query parameters, so lstList_Click builds these
    // two into the text of its restriction query and binds the examination code alone.
    const char* restrictedTable;
    const char* restrictedKey;
};

// The table is static, so the returned reference stays valid after the call. A name that is not in
// it gets the laboratory entry.
const ExamList& examListOf(const QString& name)
{
    static const ExamList lists[] = {
        {"lstListLaboratory", QStringLiteral("LB"), GatePath::LabList, true, "Build_File..TbCoLabExam", "LabExamID"},
        {"lstListUltra", QStringLiteral("US"), GatePath::UltraList, false, "Build_File..TbCoUltraExam", "UltraExamID"},
        {"lstListXray", QStringLiteral("XR"), GatePath::XrayList, false, "Build_File..TbCoXrayExam", "XrayExamID"},
    };
    for (const ExamList& l : lists)
        if (name == QLatin1String(l.name))
            return l;
    return lists[0];
}

// The other departments' names as the cleared message gives them.
QString otherDeptName(const QString& code, const QString& item)
{
    static const QHash<QString, QString> names{
        {QStringLiteral("PT"), QStringLiteral("Physical Therapy")}, {QStringLiteral("CT"), QStringLiteral("CT-Scan ")}, {QStringLiteral("NU"), QStringLiteral("Nuclear Medicine")}, {QStringLiteral("NE"), QStringLiteral("Neurology")}, {QStringLiteral("HS"), QStringLiteral("Heart Station")}, {QStringLiteral("AU"), QStringLiteral("Audiometry")}, {QStringLiteral("PA"), QStringLiteral("Pulmonary")}, {QStringLiteral("MI"), QStringLiteral("MAGNETIC RESONANCE IMAGING")}, {QStringLiteral("MR"), QStringLiteral("MAGNETIC RESONANCE IMAGING")}, {QStringLiteral("WC"), QStringLiteral("CENTRE FOR WOMEN")}};
    // A code outside the table takes its name from the entry's own text, less the two-character
    // code at its end: "Dental DE" gives "Dental".
    return names.value(code, item.left(item.size() - 2).trimmed());
}

// A catalogue's call: it takes no values.
procedures::Call catalogueCall(const QString& name) { return {name, {}}; }

// The rows of the catalogue procedures, read together (one round trip to
// the server). When that fails, each is read alone, so that a catalogue that
// cannot be read leaves its own list empty and the load goes on.
QList<RecordSet> readCatalogues(const QStringList& names)
{
    QList<procedures::Call> calls;
    for (const QString& name : names)
        calls.append(catalogueCall(name));
    try {
        return procedures::callTogether(db(), calls);
    } catch (const std::exception&) {
        // One record set is added per name, an empty one for a failed read, so the result keeps
        // the order and length of names. The callers rely on that: they pick a catalogue by its
        // position.
        QList<RecordSet> rows;
        for (const QString& name : names) {
            try {
                rows << procedures::call(db(), catalogueCall(name));
            } catch (const std::exception& e) {
                qWarning("%s: %s", qPrintable(name), e.what());
                rows << RecordSet();
            }
        }
        return rows;
    }
}

// Fills one list from a catalogue's rows.
void loadCatalogue(QListWidget* list, const QString& procedure, RecordSet rs, const std::function<QString(const RecordSet&)>& item,
                   const std::function<bool(const RecordSet&)>& listed)
{
    // listed decides whether a row is shown and item makes its text. An exception part way is
    // logged and leaves the items added so far, so the remaining lists are still loaded.
    try {
        for (; !rs.Eof(); rs.MoveNext()) {
            if (!listed(rs))
                continue;
            auto* it = new QListWidgetItem(item(rs));
            // The item's text runs its fields together when a section or code
            // is longer than its column; the values themselves travel with it.
            if (rs.hasField(QStringLiteral("Code"))) {
                // Rows without a Code column carry neither value; itemCode and itemSection then
                // fall back to reading the item's text.
                it->setData(kCodeRole, rs.Fields(QStringLiteral("Code")).toString().trimmed());
                it->setData(kSectionRole, rs.hasField(QStringLiteral("sectioncode")) ? rs.Fields(QStringLiteral("sectioncode")).toString().trimmed() : QString());
            }
            // Qt draws a check box once a check state has been set; the flag alone shows none.
            // Both are set before the item joins the list, so they raise no itemChanged signal.
            it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
            it->setCheckState(Qt::Unchecked);
            list->addItem(it);
        }
    } catch (const std::exception& e) {
        qWarning("%s: %s", qPrintable(procedure), e.what());
    }
}

// Gives a null column as an empty string, so that a comparison such as Status with "A" simply
// fails for it.
QString field(const RecordSet& rs, const char* name)
{
    QVariant v = rs.Fields(QString::fromLatin1(name)).Value();
    return v.isNull() ? QString() : v.toString();
}

} // namespace

// Builds the widgets and connects them, but reads no catalogue. The lists, buttons and cart start
// disabled; enableOrdering turns them all on, and Enable_RequestLists sets the lists and search
// buttons by the patient's flags.
pgChartOrders::pgChartOrders(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pgChartOrders"));
    auto* layout = new QGridLayout(this);
    const char* titles[] = {"Laboratory", "X-Ray", "Ultrasound", "Others"};
    // Pointers to the member variables, so that one loop can create all four lists. titles, lists
    // and listNames share the index and have to stay in the same order.
    QListWidget** lists[] = {&lstListLaboratory, &lstListXray, &lstListUltra, &lstListOthers};
    const char* listNames[] = {"lstListLaboratory", "lstListXray", "lstListUltra", "lstListOthers"};
    QFont fixed(QStringLiteral("Courier New"));
    // The items line up their description, section and code by character position, which needs a
    // fixed-width font. The style hint makes Qt choose another typewriter font where Courier New
    // is not installed.
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setPointSizeF(9.75);
    for (int i = 0; i < 4; ++i) {
        layout->addWidget(new QLabel(QString::fromLatin1(titles[i]), this), 0, i);
        QListWidget* list = named<QListWidget>(this, listNames[i]);
        *lists[i] = list;
        list->setSortingEnabled(true);
        list->setFont(fixed);
        list->setEnabled(false);
        layout->addWidget(list, 1, i);
    }
    // itemChanged is raised by any change to an item, including one made by code. The handlers
    // therefore look at m_loadingLists before they treat it as a click.
    connect(lstListLaboratory, &QListWidget::itemChanged, this, &pgChartOrders::lstListLaboratory_Click);
    connect(lstListXray, &QListWidget::itemChanged, this, &pgChartOrders::lstListXray_Click);
    connect(lstListUltra, &QListWidget::itemChanged, this, &pgChartOrders::lstListUltra_Click);
    connect(lstListOthers, &QListWidget::itemChanged, this, &pgChartOrders::lstListOthers_Click);
    cmdLabMore = named<QPushButton>(this, "cmdLabMore");
    cmdLabMore->setText(QStringLiteral("Search Laboratory Exams"));
    cmdXrayMore = named<QPushButton>(this, "cmdXrayMore");
    cmdXrayMore->setText(QStringLiteral("Search Xray Exams"));
    cmdUltraMore = named<QPushButton>(this, "cmdUltraMore");
    cmdUltraMore->setText(QStringLiteral("Search Ultrasound Exams"));
    int col = 0;
    for (QPushButton* b : {cmdLabMore, cmdXrayMore, cmdUltraMore}) {
        b->setEnabled(false);
        layout->addWidget(b, 2, col++);
    }
    connect(cmdLabMore, &QPushButton::clicked, this, &pgChartOrders::cmdLabMore_Click);
    connect(cmdXrayMore, &QPushButton::clicked, this, &pgChartOrders::cmdXrayMore_Click);
    connect(cmdUltraMore, &QPushButton::clicked, this, &pgChartOrders::cmdUltraMore_Click);
    mshflexOrders = named<FlexGrid>(this, "mshflexOrders");
    mshflexOrders->setEnabled(false);
    layout->addWidget(mshflexOrders, 3, 0, 1, 4);
    // A hidden working table, kept out of the layout: it holds the examinations of the laboratory
    // profiles chosen so far, for the overlap checks in lstList_Click.
    mshflexProfileList = named<FlexGrid>(this, "mshflexProfileList");
    mshflexProfileList->hide();
    cmdSave = named<QPushButton>(this, "cmdSave");
    cmdSave->setText(QStringLiteral("&Save"));
    cmdDelete = named<QPushButton>(this, "cmdDelete");
    cmdDelete->setText(QStringLiteral("&Delete"));
    for (QPushButton* b : {cmdSave, cmdDelete})
        b->setEnabled(false);
    layout->addWidget(cmdSave, 4, 2);
    layout->addWidget(cmdDelete, 4, 3);
    layout->setRowStretch(1, 2);
    layout->setRowStretch(3, 1);
    connect(cmdSave, &QPushButton::clicked, this, &pgChartOrders::cmdSave_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &pgChartOrders::cmdDelete_Click);
    connect(mshflexOrders, &FlexGrid::DblClick, this, &pgChartOrders::mshflexOrders_DblClick);

    status = new pgRequestStatus(this);
    statusPage = status;
    // Created without a parent, unlike the status page; schedulePage() hands it out to be placed
    // elsewhere.
    schedule = new pgScheduleRequest;
    // The cart is laid out by Form_Initialize, which the chart's load runs
    // first: laying it out here as well read the hospital's settings twice.
}

// --- catalogues -----------------------------------------------------------------------------

namespace {

// The catalogues the tab's four lists show.
QStringList tabCatalogues()
{
    // Form_Initialize picks the results by position: 0 laboratory, 1 X-ray, 2 ultrasound, 3
    // others. A new catalogue belongs at the end, or those indexes have to change with it.
    return {QStringLiteral("STATION..LaboratoryExams"), QStringLiteral("STATION..XrayExams"), QStringLiteral("STATION..UltraExams"),
            QStringLiteral("STATION..OtherExams")};
}

// The catalogues of the examination dialogs.
QStringList dialogCatalogues()
{
    // Follows the order of ExamLists(), so that Fill_ExamDialogs can match catalogue i with dialog
    // i.
    QStringList names;
    for (const frmExamList* dialog : ExamLists())
        names << QString::fromLatin1(dialog->spec().catalogue);
    return names;
}

// What Form_Initialize reads, asked for in one round trip: across the
// network each read costs one.
QList<Connection::Read> initialReads(bool withOtherPages)
{
    // Has to mirror what Form_Initialize goes on to read: the report list and the dialogs'
    // catalogues are included exactly when withOtherPages makes that method load them.
    QList<Connection::Read> reads;
    if (withOtherPages)
        reads << pgRequestStatus::reportListRead();
    reads += hospitalInfoReads();
    QStringList catalogues = tabCatalogues();
    if (withOtherPages)
        catalogues += dialogCatalogues();
    for (const QString& name : catalogues)
        reads += procedures::readsAhead(catalogueCall(name));
    return reads;
}

} // namespace

// Brings the page to its starting state: an empty cart, an empty profile list and freshly read
// lists without ticks. It also runs after a successful save and after a transfer was found, so
// whatever is still in the cart at the call is lost.
void pgChartOrders::Form_Initialize(bool withOtherPages)
{
    // A named local, because it has to live until the loads below are done; a temporary would be
    // gone at the end of this statement.
    const ReadAhead ahead(db(), initialReads(withOtherPages));
    if (withOtherPages)
        status->Load_ReportList();
    // These three are copied into each cart row that lstList_Click adds. Resetting them keeps a
    // choice made for the previous cart out of the next one.
    gSpecimenCode = gTransplantID = gDialysisID = QStringLiteral("0");
    Layout_OrderCart(*mshflexOrders);
    mshflexProfileList->Clear();
    mshflexProfileList->setRows(2);
    mshflexProfileList->setFormatString(QStringLiteral(" |<ExamID|<ExamName                         |<ProfileID|<ProfileName                      "));
    const int widths[] = {1, 700, 2000, 700, 2000};
    for (int c = 0; c < 5; ++c)
        mshflexProfileList->setColWidth(c, widths[c]);

    // Up for the whole refill, so that signals raised while the lists are emptied and filled do
    // not run the click handlers.
    m_loadingLists = true;
    for (QListWidget* l : {lstListLaboratory, lstListXray, lstListUltra, lstListOthers})
        l->clear();
    gExamPendingMsgHead = QStringLiteral("The same exam had been requested at ");
    gExamPendingMsgTail = QStringLiteral(" and it is pending.");
    // The filter of the three examination lists: a row needs both Status "A" and Common "Y", so an
    // "A" row with Common "N" is left out. The others list takes all its rows.
    auto common = [](const RecordSet& rs) { return field(rs, "Status") == QLatin1String("A") && field(rs, "Common") == QLatin1String("Y"); };
    // The tab's catalogues are read together.
    const QStringList names = tabCatalogues();
    const QList<RecordSet> catalogues = readCatalogues(names);
    loadCatalogue(
        lstListLaboratory, names.at(0), catalogues.at(0),
        [](const RecordSet& rs) {
            QVariant d = rs.Fields(QStringLiteral("Description")).Value();
            return Lab_CatalogueItem(Null_ToSpace(d), field(rs, "sectioncode"), field(rs, "Code"));
        },
        common);
    // The number is the catalogue's position in tabCatalogues(), not in the row of widgets on the
    // page.
    const std::tuple<QListWidget*, const char*, int> others[] = {{lstListXray, "XR", 1}, {lstListUltra, "US", 2}};
    for (const auto& [list, dept, at] : others) {
        // The department code and a blank, such as "XR ", are passed where a laboratory item has
        // its section.
        const QString literal = QString::fromLatin1(dept) + QLatin1Char(' ');
        loadCatalogue(
            list, names.at(at), catalogues.at(at),
            [literal](const RecordSet& rs) {
                QVariant d = rs.Fields(QStringLiteral("Description")).Value();
                return Catalogue_Item(Null_ToSpace(d), literal, field(rs, "Code"));
            },
            common);
    }
    loadCatalogue(
        lstListOthers, names.at(3), catalogues.at(3),
        [](const RecordSet& rs) { return Other_CatalogueItem(field(rs, "ItemName"), field(rs, "RevenueID")); },
        [](const RecordSet&) { return true; });
    m_loadingLists = false;
    if (withOtherPages)
        Fill_ExamDialogs();
    status->mListZoomed = false;
}

void pgChartOrders::Fill_ExamDialogs()
{
    // Every dialog's catalogue in one read.
    const QList<frmExamList*> dialogs = ExamLists();
    // dialogCatalogues() is built from ExamLists() too, and readCatalogues gives one record set
    // per name, so both lists have the same length and order.
    const QList<RecordSet> catalogues = readCatalogues(dialogCatalogues());
    for (qsizetype i = 0; i < dialogs.size(); ++i)
        dialogs.at(i)->Fill(catalogues.at(i));
}

// Enables everything without looking at the patient's flags. A restriction made by
// Enable_RequestLists is undone by this call, so it has to be applied afterwards.
void pgChartOrders::enableOrdering()
{
    for (QWidget* w : std::initializer_list<QWidget*>{lstListLaboratory, lstListXray, lstListUltra, lstListOthers, cmdLabMore, cmdXrayMore,
                                                      cmdUltraMore, cmdSave, cmdDelete, mshflexOrders})
        w->setEnabled(true);
}

bool pgChartOrders::hasUnsentRows() const
{
    return Cart_HasRows(*mshflexOrders);
}

// Clears a tick without starting the click handler, which would take the change for the user's own
// untick and remove the cart row. A null or already unticked item is left alone. The flag ends up
// false whatever it was before, so this is not for use in the middle of a refill.
void pgChartOrders::untick(QListWidgetItem* item)
{
    if (!item || item->checkState() != Qt::Checked)
        return;
    m_loadingLists = true;
    item->setCheckState(Qt::Unchecked);
    m_loadingLists = false;
}

// --- the chart's examination lists ----------------------------------------------------------

// A tick or untick of the user's; the program's own filling of the lists is
// no click.
void pgChartOrders::lstListLaboratory_Click(QListWidgetItem* item)
{
    if (!m_loadingLists)
        lstList_Click(lstListLaboratory, item);
}

void pgChartOrders::lstListXray_Click(QListWidgetItem* item)
{
    if (!m_loadingLists)
        lstList_Click(lstListXray, item);
}

void pgChartOrders::lstListUltra_Click(QListWidgetItem* item)
{
    if (!m_loadingLists)
        lstList_Click(lstListUltra, item);
}

// Handles both directions. An untick takes the examination out of the cart and, for the
// laboratory, out of the profile list. A tick goes through the gate, the pending, restriction,
// posted and duplicate checks, the profile check, the remarks dialog and the pricing before its
// row is added. The order matters, since the first check that objects decides which message the
// user sees.
void pgChartOrders::lstList_Click(QListWidget* list, QListWidgetItem* item)
{
    try {
        const ExamList& spec = examListOf(list->objectName());
        list->setCurrentItem(item);
        mExamCode.clear();
        const bool ticked = item->checkState() == Qt::Checked;
        const QString idNum = chartId();
        // The gate is told whether this is a tick or an untick, and runs for both.
        const GateResult gate = runGate(spec.gate, {idNum, chart().PatientName(), ticked, {}, {}});
        if (gate == GateResult::Refused || gate == GateResult::CashBasis) {
            untick(item);
            return;
        }
        if (gate == GateResult::AccountClosed || gate == GateResult::NoDiagnosis)
            return;
        // The patient is under cash basis but may go on. From here this has one effect: the
        // restriction test on the examination is made as well.
        const bool cashPath = gate == GateResult::CashBasisGoOn;
        mListItemText = item->text();
        mExamCode = itemCode(item);
        if (!ticked) {
            // mExamCode was set just above, so both removals work on this item's code.
            if (spec.laboratory)
                Remove_GridExam(mExamCode, *mshflexProfileList);
            Remove_FromOrderList(*mshflexOrders, mExamCode);
            return;
        }
        // Looked up here but reported further down, so a pending or posted examination is named
        // first. The answer also dates from before the profile step, which can itself remove cart
        // rows.
        const bool inOrderList = Check_InOrderList(*mshflexOrders, mExamCode);
        // Kept as a function because the two branches below ask it at different points, and it
        // should run just when its turn comes.
        auto pending = [&] { return Check_ExamStatus(idNum, mExamCode, spec.dept); };
        auto restricted = [&] {
            // A null Unrestricted is read as '0', and '0' means restricted: the message appears
            // and the result is true. A '1', or an examination without a row in the table, gives
            // false.
            RecordSet rs = db().open(QStringLiteral("Select IsNull(Unrestricted, '0') as Value from %1 where %2 = ?")
                                         .arg(QLatin1String(spec.restrictedTable), QLatin1String(spec.restrictedKey)),
                                     {mExamCode});
            if (rs.Eof() || rs.Fields(QStringLiteral("Value")).toString() != QLatin1String("0"))
                return false;
            MsgBox(QStringLiteral("Item/Exam is restricted for Cash Basis Patients! "), vbExclamation, QStringLiteral("Restricted"));
            return true;
        };
        // Ultrasound under cash basis tests the restriction before the pending request; the other
        // cases test the pending request first.
        if (cashPath && spec.dept == QLatin1String("US")) {
            if (restricted())
                return;
            if (pending())
                return untick(item);
        } else {
            if (pending())
                return untick(item);
            if (cashPath && restricted())
                return;
        }
        if (Check_ExamPosted(idNum, mExamCode, spec.dept))
            return untick(item);
        if (inOrderList) {
            MsgBox(QStringLiteral("Examination is already in the Orders List."), vbExclamation, kNotification);
            return untick(item);
        }
        if (spec.laboratory) {
            // A profile stands for several examinations. When the ticked code is one, its
            // examinations go into the profile list and those already in the cart singly are
            // removed in its favour. When it is a single examination that a chosen profile already
            // contains, it is unticked instead.
            if (Get_ProfileList(mExamCode, *mshflexProfileList)) {
                if (Check_ExamInProfile(*mshflexProfileList, *mshflexOrders, cart::Code))
                    Remove_ProfileExams(*mshflexProfileList, *mshflexOrders, cart::Code);
            } else if (Check_ProfileExam(mExamCode, *mshflexProfileList)) {
                return untick(item);
            }
        }

        // Remarks, afresh for every examination.
        frmRemarks& remarks = form<frmRemarks>();
        remarks.Unload();
        // The department and examination are set between Unload and Load, so that loading the form
        // finds the values of this examination and not of the last one.
        remarks.DeptID = spec.dept;
        remarks.ExamID = spec.laboratory ? mExamCode : QString();
        remarks.Load();
        if (!spec.laboratory) {
            // The specimen controls serve the laboratory alone. They are switched off after Load,
            // so that loading cannot switch them back on.
            remarks.lblSpecimen1->setEnabled(false);
            remarks.cmdSpecimen->setEnabled(false);
        }
        remarks.Show(vbModal);
        // The flag is lowered again at once; left up, it would make the next examination look
        // cancelled too.
        if (gRemarkCancel) {
            gRemarkCancel = false;
            return;
        }

        const QString code = mExamCode;
        // Cleared first, so that an examination for which the procedure returns no row gets an
        // empty price and not that of the one before. A row with a null amount gives "0".
        gExamPrice.clear();
        // The amount depends on the chart's room class, so a row in the cart is valid for that
        // room; the save checks the room again for this reason.
        RecordSet price = db().call(QStringLiteral("STATION..Nurse_GetExamAmount"), {spec.dept, chart().RoomClass(), code});
        if (!price.Eof())
            gExamPrice = price.Fields(QStringLiteral("Amount")).isNull() ? QStringLiteral("0")
                                                                         : Exam_PriceText(price.Fields(QStringLiteral("Amount")).toDouble(), false);
        // The tests run from cheap to costly: the setting and the price are looked at before the
        // patient is. An empty price is not raised.
        if (gSettings->AllowInternationalRate() && !gExamPrice.isEmpty() && Check_International(idNum))
            gExamPrice = Raise_InternationalPrice(gExamPrice);

        // list and entryText record where the row came from, so that deleting it can untick the
        // item. portable is left empty for the laboratory, and section and toInclude for the other
        // departments; Save_OrderCart later sends an empty portable as "0".
        Add_CartLine(*mshflexOrders,
                     CartLine{
                         .dept = spec.dept,
                         .code = code,
                         .description = Item_Description(mListItemText),
                         .qty = QStringLiteral("1"),
                         .amount = gExamPrice,
                         .section = spec.laboratory ? itemSection(item) : QString(),
                         .stat = gRemarkStat,
                         .remarks = gRemarkText,
                         .list = QString::fromLatin1(spec.name),
                         .entryText = mListItemText,
                         .index = QString::number(list->row(item)),
                         .specimen = gSpecimenCode,
                         .transplant = gTransplantID,
                         .dialysis = gDialysisID,
                         .amPickUp = gRemarkAMPickUp ? QStringLiteral("1") : QStringLiteral("0"),
                         .portable = spec.laboratory ? QString() : (gRemarkPortable ? QStringLiteral("1") : QStringLiteral("0")),
                         .reason = gRemarkReason,
                         .toInclude = spec.laboratory ? (gRemarkToInclude ? QStringLiteral("1") : QStringLiteral("0")) : QString(),
                     });
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

// "Delete" removes the cart's current row as its double-click does.
void pgChartOrders::cmdDelete_Click()
{
    mshflexOrders_DblClick();
}

void pgChartOrders::mshflexOrders_DblClick()
{
    FlexGrid& g = *mshflexOrders;
    // Row 0 holds the headings. A current row of 0, or one past the end, falls back to the first
    // data row: with five rows, both 0 and 5 become 1.
    int row = g.Row();
    if (row < 1 || row >= g.Rows())
        row = 1;
    // Put the item back, unticked, in the chart's own list it came from.
    const QString listName = g.TextMatrix(row, cart::List);
    for (QListWidget* list : {lstListUltra, lstListXray, lstListLaboratory}) {
        if (list->objectName() != listName)
            continue;
        const QString text = g.TextMatrix(row, cart::String);
        // The stored text is the item's full text, so the match is exact. untick skips items that
        // are not ticked.
        const auto found = list->findItems(text, Qt::MatchExactly);
        for (QListWidgetItem* it : found)
            untick(it);
    }
    // A list that is not one of the chart's may belong to an examination dialog; a null result
    // means the name is no dialog's either, and there is nothing to untick.
    if (frmExamList* dialog = ExamList_OfList(listName))
        dialog->Untick(g.TextMatrix(row, cart::String));
    // Removing the cart row comes last, because the steps before it still read the list name, text
    // and code from that row.
    Remove_GridExam(g.TextMatrix(row, cart::Code).trimmed(), *mshflexProfileList);
    Remove_OrderRow(g, row);
}

// --- other departments and the search buttons ----------------------------------------------

// The other-department list's entry goes back unticked after a refusal or
// once its examination window has closed.
void pgChartOrders::Untick_OtherRequest(QListWidgetItem* item)
{
    untick(item);
}

// An entry of this list works like a button: a tick that passes the checks opens the department's
// window, and the entry is unticked at the end. This handler adds nothing to the cart itself.
void pgChartOrders::lstListOthers_Click(QListWidgetItem* item)
{
    if (m_loadingLists)
        return;
    try {
        lstListOthers->setCurrentItem(item);
        const bool ticked = item->checkState() == Qt::Checked;
        const QString text = item->text();
        // The last two characters of the entry are the department code, so a text ending in "PT"
        // gives "PT". The flag table, the dialogs and the request entry are all chosen by it.
        const QString code = text.right(2);
        const QString name = otherDeptName(code, text);
        const QString idNum = chartId();
        static const QStringList named{QStringLiteral("PT"), QStringLiteral("CT"), QStringLiteral("NU"), QStringLiteral("NE"),
                                       QStringLiteral("HS"), QStringLiteral("AU"), QStringLiteral("PA"), QStringLiteral("MI"),
                                       QStringLiteral("MR"), QStringLiteral("WC")};
        if (named.contains(code))
            gRemarkDept = code;
        const GateResult gate = runGate(GatePath::OtherList, {idNum, chart().PatientName(), ticked, name, code});
        if (gate == GateResult::Refused)
            return Untick_OtherRequest(item);
        // The user's own untick also passes through the gate, but it ends here, since a window is
        // opened for a tick alone.
        if (gate != GateResult::Passed || !ticked)
            return;

        // The department's own step: its cash-basis flag, then its examination window.
        QString caption;
        bool open = true;
        // The cash-basis flags of the chart's own admission.
        const DepartmentFlags flags = chartAdmission(idNum).Okey;
        struct Flagged {
            const char* code;
            // A pointer to the member, so that one loop can test a different flag for each
            // department.
            bool DepartmentFlags::*flag;
            const char* charges;
            // True where the window still opens for the ZUB client after the cash-basis message.
            bool zub;
            // True sends the patient to Credit & Collection, false to the Billing staff; it
            // changes both the middle and the end of the message.
            bool creditOfficer;
            const char* window;
        };
        static const Flagged flagged[] = {
            {"PT", &DepartmentFlags::OkeyPT, "Physical Therapy", true, false, "PTExaminations"},
            {"CT", &DepartmentFlags::OkeyCT, "CT-SCAN", true, false, "CT Scan Examinations"},
            {"PA", &DepartmentFlags::OkeyRTS, "Pulmonary", true, false, "Pulmonary Examinations"},
            {"NU", &DepartmentFlags::OkeyNU, "Nuclear", false, false, "Nuclear Medicine Examinations"},
            {"HS", &DepartmentFlags::OkeyHS, "Heart Station", true, false, "Heart Station Examinations"},
            {"AU", &DepartmentFlags::OkeyAU, "Audiometry", false, true, "Audiometry Examinations"}};
        bool handled = false;
        for (const Flagged& f : flagged) {
            if (code != QLatin1String(f.code))
                continue;
            handled = true;
            caption = QString::fromLatin1(f.window);
            // A cleared flag means the department's charges are under cash basis. With PT cleared,
            // the message appears and the window opens for ZUB alone; with AU cleared, it stays
            // closed for ZUB too, because its zub value is false.
            if (!(flags.*f.flag)) {
                const QString piece = QStringLiteral("for ( %1 Charges ) by the %2 Officer. ")
                                          .arg(QString::fromLatin1(f.charges), f.creditOfficer ? QStringLiteral("Credit & Collection") : QStringLiteral("Billing"));
                MsgBox(CashBasisMessage(piece, f.creditOfficer ? QStringLiteral("Please refer to Credit & Collection Department for further instructions.") : QStringLiteral("Please advice the patient/watcher to see the Billing staff immediately for further instructions.")),
                       vbExclamation, kNotification);
                open = f.zub && isClient("ZUB");
            }
        }
        if (!handled && code == QLatin1String("NE")) {
            // Neurology has no flag and no account test of its own here: once the gate has passed,
            // its window opens.
            caption = QStringLiteral("Neurology Examinations");
        } else if (!handled && (code == QLatin1String("MI") || code == QLatin1String("MR"))) {
            if (chartBillingDate(idNum).isValid()) {
                MsgBox(QStringLiteral("The patient's account has already been closed . ") + QStringLiteral("If you have charges to make, notify the Billing staff")
                           + QStringLiteral(" immediately for further instructions."),
                       vbExclamation, kNotification);
                // The entry is not dropped at once: with open false the opening steps are skipped
                // and the common untick at the end is still reached.
                open = false;
            }
            caption = QStringLiteral("MRI Request Entry");
        } else if (!handled) {
            // The departments outside the flag table, other than neurology and MRI, come here.
            // They test the closed account first and then ask the database about cash basis.
            if (chartAccountClosed(idNum)) {
                Untick_OtherRequest(item);
                return;
            }
            bool cash = false;
            QString middle;
            if (code == QLatin1String("WC")) {
                // The column read is okeymammo, given back under the alias OkeyMRI. A null counts
                // as 0, and 0 puts the patient under cash basis, the reverse of the value assigned
                // to cash below.
                RecordSet rs = db().open(QStringLiteral("Select isnull(okeymammo,0) OkeyMRI from patient_data..tbpatient2 where idnum = ?"),
                                         {idNum.trimmed()});
                if (rs.Eof()) {
                    Untick_OtherRequest(item);
                    return;
                }
                cash = !rs.Fields(QStringLiteral("OkeyMRI")).toBool();
                middle = isClient("ZUB") ? QStringLiteral("for ( OB-Ultrasound Charges ) by the Credit & Collection Officer. ")
                                         : QStringLiteral("for ( Center For Women Charges ) by the Credit & Collection Officer. ");
                caption = isClient("ZUB") ? QStringLiteral("OB-Ultrasound") : QStringLiteral("Centre for Women Request Entry");
            } else {
                // For the remaining codes the procedure gives both the answer and the department's
                // name for the message. Here a true value means cash basis, unlike the Okey flags,
                // where true means cleared to go on.
                RecordSet rs = db().call(QStringLiteral("STATION..sp_Nurse_Check_OtherDept_If_CashBasis"), {idNum.trimmed(), code.trimmed()});
                if (rs.Eof()) {
                    Untick_OtherRequest(item);
                    return;
                }
                cash = rs.Fields(QStringLiteral("CashBasis")).toBool();
                middle = QStringLiteral("for ( ") + rs.Fields(QStringLiteral("Department")).toString().trimmed()
                    + QStringLiteral(" ) by the Credit & Collection Officer. ");
                caption = name;
            }
            if (cash) {
                MsgBox(QStringLiteral("The patient's account has been placed under cash basis ") + QStringLiteral("\r") + middle + QStringLiteral("\r")
                           + QStringLiteral("Please refer to Credit & Collection Department for further instructions."),
                       vbExclamation, kNotification);
                // For ZUB the message is a notice and the window still opens; for other clients it
                // is a refusal.
                open = isClient("ZUB");
            }
        }
        // The dialogs' lists are filled once the chart's first page is up.
        if (open)
            chart().Load_OtherPages();
        // Departments with an examination dialog of their own use it. When Open_ExamListDialog
        // reports that it opened none, the general request entry is opened with the caption
        // prepared above.
        if (open && !Open_ExamListDialog(code, text))
            Open_RequestEntry(caption, code);
        // Reached whether or not a window was opened, so that the same department can be ticked
        // again.
        Untick_OtherRequest(item);
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

void pgChartOrders::cmdLabMore_Click()
{
    cmdMore_Click(QStringLiteral("LB"));
}

void pgChartOrders::cmdXrayMore_Click()
{
    cmdMore_Click(QStringLiteral("XR"));
}

void pgChartOrders::cmdUltraMore_Click()
{
    cmdMore_Click(QStringLiteral("US"));
}

void pgChartOrders::cmdMore_Click(const QString& dept)
{
    try {
        const GatePath path = dept == QLatin1String("LB") ? GatePath::LabButton
            : dept == QLatin1String("US")                 ? GatePath::UltraButton
                                                          : GatePath::XrayButton;
        // Pressing the button counts as a tick, hence the fixed true. A button has no item to
        // untick, so a refusal simply ends the handler.
        const GateResult gate = runGate(path, {chartId(), chart().PatientName(), true, {}, {}});
        if (gate != GateResult::Passed && gate != GateResult::CashBasisGoOn)
            return;
        if (dept == QLatin1String("XR"))
            gRemarkDept = dept;
        Open_RequestEntry(dept == QLatin1String("LB")       ? QStringLiteral("Laboratory Request Entry")
                              : dept == QLatin1String("US") ? QStringLiteral("Ultrasound Request Entry")
                                                            : QStringLiteral("Xray Request Entry"),
                          dept);
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

// --- sending the cart -----------------------------------------------------------------------

void pgChartOrders::cmdSave_Click()
{
    try {
        const QString idNum = chartId();
        if (chartAccountClosed(idNum))
            return;
        if (gNoRequestingAfterFinalNotice && Check_DischargeNotice(idNum)) {
            MsgBox(FinalNoticeMessage(chart().PatientName()), vbCritical, kNotification);
            return;
        }
        // The diagnosis is asked for an admission alone; a visit passes without one.
        if (!isVisitNumber(idNum) && !Check_AdmittingDiagnosis()) {
            MsgBox(QStringLiteral("Please provide patient's admitting diagnosis first before sending any requests."), vbCritical, kNotification);
            return;
        }
        if (Cart_IsEmpty(*mshflexOrders)) {
            MsgBox(QStringLiteral("No data to save."), vbInformation, kNotification);
            return;
        }
        bool numeric = false;
        // The credit limit applies to numbers that are purely numeric: "12345" is tested, "12345X"
        // skips the test.
        idNum.trimmed().toDouble(&numeric);
        if (gSettings->CheckCredLim() && numeric && !Check_CreditLimit(idNum, 2)) {
            // What is left is the credit line less the current and the pending bill: 10000 - (7000
            // + 2500) leaves 500.
            const double remaining = Get_CreditLine(idNum) - (Get_CurrentBill(idNum) + Get_PendingBill(idNum));
            MsgBox(QStringLiteral("Credit amount not enough. Remaining credit balance is ") + vb::CStr(remaining) + QStringLiteral("."),
                   vbInformation, kNotification);
            return;
        }
        try {
            // An early look, so that a patient already moved is noticed before the user is asked
            // for a doctor and a signature. Save_OrderCart repeats it inside its transaction, and
            // that second check is the binding one.
            Check_ChartRoom();
        } catch (const PatientTransferred& moved) {
            Stop_PatientTransferred(moved);
            return;
        } catch (const std::exception& e) {
            // A room that cannot be read does not hold the requests back.
            Show_Error(e);
        }
        Ask_RequestingDoctor(chart().AttendingDoctorCode());
        for (;;) {
            // The required right is set anew on every round, before the validation that uses it.
            // An empty signer means nobody signed: "Yes" asks again, any other answer leaves the
            // cart unsent.
            form<frmTransaction_UserValidation>().RequireRight(UserRight::Request, RightsRefusal::RequestExams);
            m_signer = form<frmTransaction_UserValidation>().Validate();
            if (!m_signer.isEmpty())
                break;
            if (MsgBox(QStringLiteral("Entered request(s) were not saved! ") + vbCrLf + QStringLiteral("Do you want to save and send the request(s)?"),
                       vbYesNo | vbInformation, QStringLiteral("Confirmation"))
                != vbYes)
                return;
        }
        // Off while the save runs, so that a second press cannot send the same cart twice. Each
        // way out from here has to switch it on again, including the outer catch.
        cmdSave->setEnabled(false);
        bool saved = false;
        try {
            saved = Save_OrderCart();
        } catch (const PatientTransferred& moved) {
            // Moved while the doctor or the signature was asked: the save's
            // own transaction saw it and sent nothing.
            Stop_PatientTransferred(moved);
            cmdSave->setEnabled(true);
            return;
        }
        // A save whose outcome cannot be known yet ends the handler: the
        // lists after it could only fail or show it wrongly.
        if (!saved && PostInDoubt()) {
            cmdSave->setEnabled(true);
            return;
        }
        try {
            // Has its own try block, because the requests are already stored: a list that cannot
            // be refreshed must not keep the sent cart on the page, where it could be sent a
            // second time.
            Get_CanPenProc();
        } catch (const std::exception& e) {
            Show_Error(e);
        }
        // A failed save keeps the cart as the user left it, to send again.
        if (saved)
            Form_Initialize();
        cmdSave->setEnabled(true);
    } catch (const std::exception& e) {
        cmdSave->setEnabled(true);
        Show_Error(e);
    }
}

// Throws PatientTransferred when the patient's room is no longer the one the chart shows, and
// returns quietly otherwise. Both callers handle that exception apart from other errors.
void pgChartOrders::Check_ChartRoom()
{
    Check_PatientRoom(db(), chartId(), chart().HospitalNumber(), chart().Room());
}

void pgChartOrders::Stop_PatientTransferred(const PatientTransferred& moved)
{
    Show_PatientTransferred(moved);
    // The cart's amounts were priced for the room the chart shows, and from
    // this chart every save would be refused again: it is emptied.
    Form_Initialize();
}

// Writes the cart in one transaction: a log-book entry per row, staging rows for the laboratory,
// then the direct charging of the departments concerned. True means committed. False means not
// confirmed as saved, with the cart untouched. A transfer leaves as PatientTransferred, for the
// click handler to deal with. It needs m_signer to be set beforehand.
bool pgChartOrders::Save_OrderCart()
{
    const FlexGrid& g = *mshflexOrders;
    const QString idNum = chartId().trimmed();
    const QString user = m_signer;
    const bool tavo = isClient("TAVO");
    const bool scheduled = gSettings->ShowSchedExamReq();
    bool labStaged = false;
    // charged, direct and switches share one index, so a department has to hold the same place in
    // all three.
    bool charged[4] = {false, false, false, false}; // XR, US, CT, HS
    static const char* const direct[4] = {"XR", "US", "CT", "HS"};
    const bool switches[4] = {gIsXRDirectCharging, gIsUSDirectCharging, gIsCTDirectCharging, gIsHSDirectCharging};
    QStringList requests;
    // A reference number belongs to the save that drew it.
    gPrintRequestNum.clear();
    try {
        // Read once before the rows are written, so that all requests of this save carry the same
        // server date.
        Get_ServerDate();
        // Undone when it goes out of scope without a commit, so an exception anywhere below leaves
        // no part of the cart in the tables.
        Transaction t;
        // The user's staging rows of an earlier save go with the first
        // request line: nothing of their answer is needed.
        db().post(QStringLiteral("DELETE FROM STATION..tbNurse_StatRequest WHERE UserID = ?"), {user});
        db().post(QStringLiteral("DELETE FROM STATION..tbNurse_DepartmentCharging WHERE UserID = ?"), {user});
        // Starts at 1 because row 0 holds the headings.
        for (int r = 1; r < g.Rows(); ++r) {
            auto cell = [&](int c) { return g.TextMatrix(r, c).trimmed(); };
            // Cart cells that do not apply to a department are empty; the procedure is given "0"
            // for them.
            auto zeroIfEmpty = [&](int c) { return cell(c).isEmpty() ? QStringLiteral("0") : cell(c); };
            const QString dept = cell(cart::Dept);
            // Each row carries the transplant and dialysis values chosen for it.
            QVariantList values{chart().HospitalNumber().trimmed(), idNum, chart().PatientType(), cell(cart::Code), cell(cart::Amount),
                                cell(cart::Qty), QStringLiteral(" "), cell(cart::Section), gServerDate, dept, gRequestingDoctorID,
                                QStringLiteral(" "), user, cell(cart::Remarks), cell(cart::Description), gStationID.toString(),
                                cell(cart::Stat), QStringLiteral("0"), cell(cart::Specimen), zeroIfEmpty(cart::Transplant),
                                zeroIfEmpty(cart::Dialysis), zeroIfEmpty(cart::AMPickUp), gRequestingDoctorName,
                                zeroIfEmpty(cart::Portable), cell(cart::Reason), cell(cart::ReqDoctor), cell(cart::OnCall)};
            // The values are positional, so the optional ones are added in a fixed order. The base
            // list has 27; the TAVO client adds four, scheduling adds one, and with both the
            // schedule is value 32.
            if (tavo)
                values << 0 << 0 << QString() << zeroIfEmpty(cart::ToInclude);
            // gRemarkSchedule is a single global, so all rows of one save get the same schedule. A
            // blank one is sent as an empty string and is not converted to a date.
            if (scheduled)
                values << (gRemarkSchedule.trimmed().isEmpty() ? QVariant(QString()) : QVariant(vb::CDate(gRemarkSchedule)));
            RecordSet added = db().call(QStringLiteral("STATION..Nurse_AppendNurseLogBook"), values);
            const QString requestNum = added.Eof() ? QString() : added.Fields(QStringLiteral("RequestNum")).toString().trimmed();
            // Added for every row, with an empty string when the procedure returned none, so the
            // numbers stay in step with the cart's rows.
            requests << requestNum;
            const bool include = Check_CommunicationInclude(requestNum);
            // A laboratory row is left unstaged in one case: the setting is on and the request is
            // marked to be included. With the setting off it is staged whatever the mark says.
            if ((!gSettings->DontPrintToInclude() || !include) && dept == QLatin1String("LB")) {
                db().call(QStringLiteral("STATION..sp_Nurse_SaveStatRequest"),
                          {cell(cart::Code), cell(cart::Specimen), cell(cart::Section), user, cell(cart::Stat), gStationID.toString(),
                           gServerDate, idNum, requestNum});
                labStaged = true;
            }
            for (int d = 0; d < 4; ++d)
                if (dept == QLatin1String(direct[d]))
                    charged[d] = true;
        }
        if (gIsLBDirectCharging && labStaged) {
            // The order matters: the request number is read first, then the charging runs, then
            // the second read uses that number to find the reference number that the printed form
            // carries.
            RecordSet rs = db().call(QStringLiteral("STATION..sp_Nurse_Get_RequestNum_ReferenceNum"), {idNum, user, QString(), QString()});
            if (!rs.Eof())
                gLabChargeRequestNum = rs.Fields(QStringLiteral("RequestNum")).toString();
            db().call(QStringLiteral("LABORATORY..Lab_NurseCharging2"), {idNum});
            rs = db().call(QStringLiteral("STATION..sp_Nurse_Get_RequestNum_ReferenceNum"), {idNum, user, gLabChargeRequestNum, QStringLiteral("X")});
            if (!rs.Eof())
                gPrintRequestNum = rs.Fields(QStringLiteral("ReferenceNum")).toString();
        }
        // Runs once per department, however many of its rows the cart holds. The code completes
        // the procedure's name, so "XR" calls sp_Nurse_Save_XRCharging.
        for (int d = 0; d < 4; ++d)
            if (switches[d] && charged[d])
                db().call(QStringLiteral("STATION..sp_Nurse_Save_%1Charging").arg(QLatin1String(direct[d])), {idNum, user.trimmed()});
        // The cart was priced for the room the chart shows. Read last before
        // the commit, the room is as the requests are committed with: a
        // transfer made while the doctor or the signature was asked is seen.
        Check_ChartRoom();
        t.commit();
    } catch (const PatientTransferred&) {
        // Rolled back with the rest; the click refuses in the check's words.
        throw;
    } catch (const std::exception& e) {
        // The transaction guard has rolled everything back before the message.
        // A refusal of the ended log-in asks the password instead, the cart
        // kept for the next press.
        if (TakeUpEndedLogIn(e))
            return false;
        MsgBox(QStringLiteral("Error While Saving Request  ") + QString::fromUtf8(e.what()), vbOKOnly, vbAppTitle);
        return false;
    }
    // Set after the commit, so it names requests that were really stored; a failed save leaves the
    // numbers of the one before.
    m_lastRequests = requests;
    // Printing follows the commit, and both print methods show their own errors, so a printing
    // problem does not turn a stored save into a failed one.
    if (labStaged)
        Save_LabRequestForm();
    if (mPrintPendingRequests)
        Print_PendingRequests(m_signer, gStationID.toString());
    // Cleared on success alone: after a failure the schedule is still there for the next attempt.
    gRemarkSchedule.clear();
    return true;
}

// --- printing after a save ------------------------------------------------------------------

void pgChartOrders::Save_LabRequestForm()
{
    try {
        // Comes before the report, because gTransplantStatus and gDialysisStatus are among the
        // values handed to it.
        Set_TransplantDialysisStatus(gTransplantID, gDialysisID);
        const QString idNum = chartId().trimmed();
        // Reads back the laboratory lines by patient, signer and reference number. When there are
        // none, no form is written or shown.
        RecordSet rs = db().call(QStringLiteral("STATION..sp_Nurse__GetLabStatRequest_RequestNumber"),
                                 {idNum, m_signer.trimmed(), gPrintRequestNum.trimmed()});
        if (rs.Eof())
            return;
        // The form rows and the print group of the lines are replaced as a
        // whole: a failure part way leaves the user's earlier form, and no
        // line marked as printed on a form that was never shown.
        Transaction t(db());
        db().call(QStringLiteral("LABORATORY..Lab_CleanUp_tbLabRequestForm"), {m_signer});
        // Made of the admission or visit number, the signer and the server date, and the same for
        // all lines of this form, so that they share one group.
        const QString printGroup = idNum + m_signer + vb::CStr(gServerDate);
        // Declared outside the loop because the report needs them afterwards; they then hold the
        // values of the last line read.
        QString stat, section;
        for (; !rs.Eof(); rs.MoveNext()) {
            stat = rs.Fields(QStringLiteral("Stat")).toString();
            section = rs.Fields(QStringLiteral("SectionID")).toString();
            const QString requestNum = rs.Fields(QStringLiteral("RequestNum")).toString();
            db().call(QStringLiteral("LABORATORY..Lab_SaveRequestForm"),
                      {QStringLiteral("NS"), rs.Fields(QStringLiteral("ExamID")).toString(), rs.Fields(QStringLiteral("SpecimenID")).toString(),
                       m_signer, section, m_signer, stat, chart().AccountNumber().trimmed(), requestNum, gRequestingDoctorID,
                       gServerDate, m_signer});
            if (gSettings->ShowReprintLab())
                db().execute(QStringLiteral("UPDATE STATION..TBNURSECOMMUNICATIONFILE SET PRINTGROUP = ? WHERE REQUESTNUM = ? AND REVENUEID = 'LB'"),
                             {printGroup, requestNum});
        }
        // Committed before the viewer opens, so the form's rows are stored by then and no
        // transaction is held while the report is on the screen.
        t.commit();
        // The chart's own patient decides in- or out-patient.
        const bool inPatient = !isVisitNumber(idNum);
        // Read for an admission alone; a visit prints a fixed text in its place.
        const QString accommodation = inPatient ? chartAdmission(idNum).Room.Accomodation.Description : QString();
        frmFinal& c = chart();
        Open_Report(Report_Path(QStringLiteral("LabRequestForm.RPT")),
                    {gHospitalAddress, gHospitalPhone, c.HospitalNumber(), c.AdmissionNumber(), c.PatientName(),
                     c.Age(), c.Sex(), c.Room(), inPatient ? accommodation : QStringLiteral("OPD/HEMODIALYSIS"), gPrintRequestNum,
                     QString(), stat.trimmed() == QLatin1String("Y") ? QStringLiteral("STAT") : QStringLiteral("ROUTINE"), gTransplantStatus,
                     gDialysisStatus, gRequestingDoctorName, inPatient ? QStringLiteral("In-Patient") : QStringLiteral("Out-Patient"),
                     m_signer, section});
        Show_Report(false, QStringLiteral("LABORATORY REQUEST FORM"), false, false, false);
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

// The report is chosen by station and by the chart's patient; UserID has no influence on it. A
// failure is shown here and does not reach the save that called it.
void pgChartOrders::Print_PendingRequests(const QString& UserID, const QString& StationID)
{
    Q_UNUSED(UserID);
    try {
        Open_Report(Report_Path(QStringLiteral("List_Of_All_PendingRequest_ByPatient.RPT")), {StationID, chartId()});
        Show_Report(false, QStringLiteral("REQUESTS LISTS"), false, false, false);
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

// --- the other pages ----------------------------------------------------------------------

QWidget* pgChartOrders::schedulePage() const { return schedule; }
QCalendarWidget* pgChartOrders::scheduleMonthView() const { return schedule->MonthView1; }
// This and the next three pass the call on to the status or schedule page, so the chart can deal
// with this page alone.
void pgChartOrders::Get_CanPenProc() { status->Get_CanPenProc(); }
void pgChartOrders::Reload_PendingRequests() { status->Reload_PendingRequests(); }
void pgChartOrders::Load_ORRooms() { schedule->Load_ORRooms(); }
void pgChartOrders::Clear_ScheduleEntry() { schedule->Clear_ScheduleEntry(); }

// Sets the lists, the search buttons and three members of the chart's action bar by what the
// patient is cleared for. The clinical button works the other way round from the rest: it is
// enabled when at least one service is blocked.
void pgChartOrders::Enable_RequestLists()
{
    frmFinal& c = chart();
    QPushButton* clinical = c.cmdNextPatient(9);
    QPushButton* pharmacy = c.cmdNextPatient(1);
    QPushButton* supply = c.cmdNextPatient(2);
    // With this setting the clinical button is free for everybody, and the method leaves the lists
    // and the other buttons as they are.
    if (gIsAllowClinicalAssessmentWithoutValidation) {
        clinical->setEnabled(true);
        return;
    }
    clinical->setEnabled(false);
    const QString idNum = chartId().trimmed();
    // True when the rate type is "A" and the setting does not allow such requests. It governs all
    // controls of a visit, but for an admission just the others list.
    const bool personal = Get_OPDRateType(idNum) == QLatin1String("A") && !gSettings->ORAllowRequestPersonalPx();
    if (!isVisitNumber(idNum)) {
        // The header has just read the chart's admission into the chart's
        // own search.
        if (chartSearch().Admission().IDNumber.trimmed() != idNum && !readChartPatient(idNum))
            return;
        // At this point the search holds this admission, either from before or from a fresh read.
        // A failed read has already left the method, with the clinical button off and the lists
        // unchanged.
        const DepartmentFlags f = chartSearch().Admission().Okey;
        // Each flag governs a list together with its search button, so that a blocked examination
        // cannot be reached through the other one.
        const std::pair<bool, std::pair<QWidget*, QWidget*>> lists[] = {
            {f.OkeyLab, {lstListLaboratory, cmdLabMore}}, {f.OkeyXray, {lstListXray, cmdXrayMore}}, {f.OkeyUltra, {lstListUltra, cmdUltraMore}}};
        for (const auto& [ok, controls] : lists) {
            controls.first->setEnabled(ok);
            controls.second->setEnabled(ok);
            if (!ok)
                clinical->setEnabled(true);
        }
        pharmacy->setEnabled(f.OkeyPH);
        supply->setEnabled(f.OkeyCS);
        // CT, PT, HS, RTS and NU have no control of their own here, but one of them being blocked
        // is enough to open the clinical button.
        if (!f.OkeyPH || !f.OkeyCS || !f.OkeyCT || !f.OkeyPT || !f.OkeyHS || !f.OkeyRTS || !f.OkeyNU)
            clinical->setEnabled(true);
    } else {
        // A visit has no admission flags, so the personal rate alone decides: blocked, all of
        // these go off and the clinical button comes on.
        for (QWidget* w : std::initializer_list<QWidget*>{lstListLaboratory, cmdLabMore, lstListXray, cmdXrayMore, lstListUltra, cmdUltraMore,
                                                          pharmacy, supply})
            w->setEnabled(!personal);
        clinical->setEnabled(personal);
    }
    // For an admission the departments' flags are not applied here; lstListOthers_Click tests them
    // when an entry is ticked.
    lstListOthers->setEnabled(!personal);
}

// Save_OrderCart deletes the user's staging rows before it writes new ones, so the count speaks of
// that user's latest stored save and not of earlier ones.
bool pgChartOrders::Check_StagedLabRequests(const QString& UserID) const
{
    const RecordSet rs = db().open(QStringLiteral("Select count(*) Exams from STATION..tbNurse_StatRequest where UserID = ?"), {UserID});
    return !rs.Eof() && rs.Fields(QStringLiteral("Exams")).toLongLong() > 0;
}
