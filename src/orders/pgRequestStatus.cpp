/*
 * Shows a chart's processed, pending and resulted requests in three grids, with the assessments
 * entered and a list of runnable reports beside them. The lists are keyed by the admission number
 * of the open chart, and a refresh empties the grids before it fetches and fills them again. A
 * double-click on a pending row starts a revoke: checks, confirmation and signature come first,
 * then a transaction that reads the status once more before it writes. The remaining code draws
 * the small report pictures, opens reports and enlarges one list at the cost of the others.
 */
#include "orders/pgRequestStatus.h"
#include "shared/component.h"

#include "chart/frmFinal.h"
#include "components/clsCurrentuser.h"
#include "components/clsRequest.h"
#include "orders/modStationReports.h"
#include "orders/pgChartOrders.h"
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/msgbox.h"
#include "shared/clsSettings.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/globals.h"
#include "shared/gridbinding.h"
#include "shared/modCommon.h"
#include "shared/modExamChecks.h"
#include "shared/modReports.h"
#include "shared/modUserRights.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Headings by grid column. Column 0 stays blank, so an index here is the grid column itself, and
// the order must match kFields and the width table in prepare.
const char* const kHeadings[] = {"", "ITEM DESCRIPTION", "QTY", "DEPT", "REQUEST DATE/TIME", "Code", "REQUESTED BY",
                                 "PROCESS DATE/TIME", "PROCESSED BY", "RESULT DATE/TIME", "RESULT BY", "REMARKS"};
// Field names that fillWritten looks up in the fetched records, in the same column order as
// kHeadings. Letter case is ignored in the match, spelling is not: a renamed field leaves its
// column empty instead of failing.
const char* const kFields[] = {"", "ITEM DESCRIPTION", "Qty", "DEPT", "Request Date/Time", "Code", "REQUESTED BY",
                               "PROCESS DATE/TIME", "PROCESSED BY", "RESULT DATE/TIME", "RESULT BY", "Remarks"};

// Read from the chart at each use and not kept here, so a reload follows the admission the chart
// shows at that moment.
QString chartId()
{
    return form<frmFinal>().AdmissionNumber();
}

clsRequest& requests()
{
    return RequireComponent(gNurseRequest, "clsRequest");
}

constexpr int kPictureSize = 16;

// Cash: a green banknote.
QImage cashPicture()
{
    QImage img(kPictureSize, kPictureSize, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 100, 0), 1));
    p.setBrush(QColor(120, 200, 120));
    // The half-pixel edges put the one-pixel pen exactly on whole pixels: an edge at 1.5 covers 1
    // to 2, so antialiasing does not blur the straight lines.
    p.drawRect(QRectF(1.5, 4.5, 13, 7));
    p.setBrush(QColor(0, 100, 0));
    p.drawEllipse(QPointF(8, 8), 1.8, 1.8);
    return img;
}

// Medicine: a capsule, half red, half white.
QImage medicinePicture()
{
    QImage img(kPictureSize, kPictureSize, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // With the origin moved to the centre of the 16 by 16 picture, the rotation turns the capsule
    // about its own middle, and its coordinates run from -7 to 7.
    p.translate(8, 8);
    p.rotate(-45);
    QPainterPath capsule;
    capsule.addRoundedRect(QRectF(-7, -3, 14, 6), 3, 3);
    // The two halves are plain rectangles; the clip gives them the capsule's rounded ends.
    p.setClipPath(capsule);
    p.fillRect(QRectF(-7, -3, 7, 6), QColor(210, 40, 40));
    p.fillRect(QRectF(0, -3, 7, 6), QColor(250, 250, 250));
    // The outline is drawn unclipped, since half of the pen's width lies outside the path and
    // would be cut off.
    p.setClipping(false);
    p.setPen(QPen(QColor(90, 0, 0), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(capsule);
    return img;
}

// Takes a standard icon from the running application's style, so its look varies with platform and
// theme. Needs a QApplication to exist.
QImage stylePicture(QStyle::StandardPixmap which)
{
    const QPixmap pm = QApplication::style()->standardIcon(which).pixmap(kPictureSize, kPictureSize);
    QImage img(kPictureSize, kPictureSize, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    // An icon may return a smaller pixmap than requested; drawing into the full rectangle scales
    // it, so the result has the same size as the hand-drawn pictures.
    p.drawPixmap(QRect(0, 0, kPictureSize, kPictureSize), pm);
    return img;
}

// Picture `over` drawn on picture `under`, the white of `over` left out.
QImage overlayPicture(int under, int over)
{
    // This shares its data with the cached picture until the painter writes to it. Qt then
    // detaches the copy, so the cached picture underneath stays as it was.
    QImage img = pgRequestStatus::ReportPicture(under);
    QPixmap top = QPixmap::fromImage(pgRequestStatus::ReportPicture(over));
    top.setMask(top.createMaskFromColor(Qt::white));
    QPainter p(&img);
    p.drawPixmap(0, 0, top);
    return img;
}

} // namespace

// Valid numbers are 1 to 10, and other numbers give a null image. The array has 11 places so that
// the number is the index; place 0 stays unused. The cache holds QImage because a static QPixmap
// would outlive the application object it depends on.
QImage pgRequestStatus::ReportPicture(int index)
{
    // Drawn once: every opening of the chart shows them again.
    static QImage drawn[11];
    if (index < 1 || index > 10)
        return QImage();
    if (drawn[index].isNull())
        drawn[index] = drawReportPicture(index);
    return drawn[index];
}

// Does the drawing for ReportPicture, which keeps the result. A new picture number needs a case
// here as well as a larger array and upper limit there.
QImage pgRequestStatus::drawReportPicture(int index)
{
    switch (index) {
    case 1: // Census
        return stylePicture(QStyle::SP_FileDialogDetailedView);
    case 2: // Diet
        return stylePicture(QStyle::SP_DriveCDIcon);
    case 3: // Home
        return stylePicture(QStyle::SP_DirHomeIcon);
    case 4: // Run
        return stylePicture(QStyle::SP_MediaPlay);
    case 5: // Cash
        return cashPicture();
    case 6: // Document
        return stylePicture(QStyle::SP_FileIcon);
    case 7: // Medicine
        return medicinePicture();
    case 8: // Orders
        return stylePicture(QStyle::SP_FileDialogContentsView);
    case 9: // Supplies
        return stylePicture(QStyle::SP_DirIcon);
    case 10: // Notice
        return stylePicture(QStyle::SP_MessageBoxInformation);
    default:
        return QImage();
    }
}

// Chooses the picture by the row's position in the report grid, not by the report's type. Rows 3
// and 4 are combined from two pictures and have a cache of their own, at index row - 3.
QImage pgRequestStatus::ReportRowPicture(int row)
{
    static QImage overlays[2];
    if ((row == 3 || row == 4) && !overlays[row - 3].isNull())
        return overlays[row - 3];
    switch (row) {
    case 1:
    case 2:
    case 5:
        return ReportPicture(row);
    case 3: // running home: a discharge
        return overlays[0] = overlayPicture(3, 4);
    case 4: // cash on a document: a charge slip
        return overlays[1] = overlayPicture(6, 5);
    default:
        // From row 6 on, the number is one ahead of the row, because row 4 used up pictures 5 and
        // 6 and row 5 shows picture 5: row 6 gets 7, row 9 gets 10. Row 10 asks for 11, which is
        // out of range and gives a null image.
        return row >= 6 ? ReportPicture(row + 1) : QImage();
    }
}

// Builds the widgets and connects them, but loads no data; the lists stay unfilled until
// Get_CanPenProc and Load_ReportList run. Object names carry the array index, as in
// mshflexProcessed_1.
pgRequestStatus::pgRequestStatus(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pgRequestStatus"));
    auto* layout = new QGridLayout(this);
    // Heading 0 belongs to the reports, so request grid i stands under heading i + 1. The layout
    // below, imgRequest_DblClick and toggleZoom depend on this shift.
    const char* headings[] = {"Reports", "List of Processed Requests", "List of Pending Requests", "List of Exams with Results"};
    for (int i = 0; i < 4; ++i) {
        imgRequest[i] = new QLabel(QString::fromLatin1(headings[i]), this);
        imgRequest[i]->setObjectName(QStringLiteral("imgRequest_%1").arg(i));
        QFont f = imgRequest[i]->font();
        f.setBold(true);
        imgRequest[i]->setFont(f);
        // QLabel has no click or double-click signal, so eventFilter picks these events up.
        imgRequest[i]->installEventFilter(this);
    }
    for (int i = 0; i < 3; ++i) {
        mshflexProcessed[i] = new FlexGrid(this);
        mshflexProcessed[i]->setObjectName(QStringLiteral("mshflexProcessed_%1").arg(i));
        connect(mshflexProcessed[i], &FlexGrid::DblClick, this, [this, i] { mshflexProcessed_DblClick(i); });
    }
    fraList = new QGroupBox(QStringLiteral("List of Assessment Entered"), this);
    fraList->setObjectName(QStringLiteral("fraList"));
    auto* fl = new QVBoxLayout(fraList);
    MSHFlexList = new FlexGrid(fraList);
    MSHFlexList->setObjectName(QStringLiteral("MSHFlexList"));
    txtMessage = new QLineEdit(QStringLiteral("No Assessment Entered........"), fraList);
    txtMessage->setObjectName(QStringLiteral("txtMessage"));
    txtMessage->setReadOnly(true);
    fl->addWidget(txtMessage);
    fl->addWidget(MSHFlexList);
    mshflexReports = new FlexGrid(this);
    mshflexReports->setObjectName(QStringLiteral("mshflexReports"));
    connect(mshflexReports, &FlexGrid::DblClick, this, &pgRequestStatus::mshflexReports_DblClick);
    cmdView0 = new QPushButton(QStringLiteral("Refresh"), this);
    cmdView0->setObjectName(QStringLiteral("cmdView_0"));
    connect(cmdView0, &QPushButton::clicked, this, [this] { cmdView_Click(0); });
    const char* pending[] = {"Pending Requests Current Station", "Pending Requests All Station"};
    const char* tips[] = {"View All Pending Request in current Station", "View All Pending Request in All Station"};
    for (int i = 0; i < 2; ++i) {
        imgPendingRequest[i] = new QPushButton(this);
        imgPendingRequest[i]->setObjectName(QStringLiteral("imgPendingRequest_%1").arg(i));
        imgPendingRequest[i]->setIcon(QIcon(QPixmap::fromImage(ReportPicture(6))));
        imgPendingRequest[i]->setToolTip(QString::fromLatin1(tips[i]));
        imgPendingRequest[i]->setAccessibleName(QString::fromLatin1(pending[i]));
        // The button and the label beside it lead to the same handler; the label gets there
        // through eventFilter.
        connect(imgPendingRequest[i], &QPushButton::clicked, this, [this, i] { imgPendingRequest_Click(i); });
        lblPendingRequest[i] = new QLabel(QString::fromLatin1(pending[i]), this);
        lblPendingRequest[i]->setObjectName(QStringLiteral("lblPendingRequest_%1").arg(i));
        lblPendingRequest[i]->setToolTip(QString::fromLatin1(tips[i]));
        lblPendingRequest[i]->setCursor(Qt::PointingHandCursor);
        lblPendingRequest[i]->installEventFilter(this);
    }
    ProgressBarMeter = new QProgressBar(this);
    ProgressBarMeter->setObjectName(QStringLiteral("ProgressBarMeter"));
    ProgressBarMeter->setRange(0, 100);

    layout->addWidget(imgRequest[1], 0, 0);
    layout->addWidget(mshflexProcessed[0], 1, 0);
    layout->addWidget(imgRequest[3], 2, 0);
    layout->addWidget(mshflexProcessed[2], 3, 0);
    layout->addWidget(fraList, 4, 0, 3, 1);
    layout->addWidget(imgRequest[2], 0, 1);
    layout->addWidget(mshflexProcessed[1], 1, 1, 3, 1);
    layout->addWidget(imgRequest[0], 4, 1);
    layout->addWidget(mshflexReports, 5, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdView0);
    for (int i = 0; i < 2; ++i) {
        buttons->addWidget(imgPendingRequest[i]);
        buttons->addWidget(lblPendingRequest[i]);
    }
    buttons->addWidget(ProgressBarMeter, 1);
    layout->addLayout(buttons, 7, 0, 1, 2);
    fraList->installEventFilter(this);
}

// --- the lists ------------------------------------------------------------------------------

void pgRequestStatus::prepare(int index)
{
    FlexGrid& g = *mshflexProcessed[index];
    g.setRedraw(false);
    g.Clear();
    g.setRows(2);
    // The pending list has one column more, and revokeCurrentRequest reads the request number from
    // the last column.
    g.setCols(index == Pending ? 13 : 12);
    // Widths follow the grid's present width: at 650 pixels W is 9750, so w13 is 750 and w5 is
    // 1950. They are not adjusted on a resize, just at the next prepare.
    const int W = g.width() * 15;
    const int w13 = qRound(float(W) / 13.0f), w5 = qRound(float(W) / 5.0f);
    g.setColWidth(0, 1);
    const int c0 = g.ColWidth(0);
    // A width of 0 hides a column. Process date and user are hidden in the pending list, while
    // result date and user appear in the results list alone.
    const int widths[] = {1, c0 + 3000, w13, w13, c0 + 2000, w13, w5,
                          index == Pending ? 0 : c0 + 2000, index == Pending ? 0 : w5,
                          index == Results ? c0 + 2000 : 0, index == Results ? w5 : 0, c0 + 3000};
    for (int c = 0; c < 12; ++c)
        g.setColWidth(c, widths[c]);
    if (index == Pending)
        g.setColWidth(12, 1000);
    // Column 12 of the pending list gets no heading here, as kHeadings ends at column 11.
    for (int c = 1; c < 12; ++c)
        g.setTextMatrix(0, c, QString::fromLatin1(kHeadings[c]));
    for (int c = 0; c < g.Cols(); ++c)
        g.setTextMatrix(1, c, QString());
    g.setRedraw(true);
}

// Fetches the pending list by itself, for a reload that leaves the other grids alone;
// Get_CanPenProc passes in records it has already fetched.
void pgRequestStatus::fillPending()
{
    RecordSet rs = requests().GetRequests(db().ConnectionString(), chartId(), QStringLiteral("2"));
    fillPending(rs);
}

void pgRequestStatus::fillPending(RecordSet& rs)
{
    FlexGrid& g = *mshflexProcessed[Pending];
    if (rs.RecordCount() == 0) {
        g.setRows(2);
        // A disabled grid takes no mouse input, so the blank row of an empty list cannot be
        // double-clicked.
        g.setEnabled(false);
        return;
    }
    Bind_Grid(g, rs);
    g.setEnabled(true);
}

// Copies records cell by cell into the processed or results grid, which prepare must have emptied.
// Fields are found by name, so their order in the record set does not matter.
void pgRequestStatus::fillWritten(int index, RecordSet& rs)
{
    FlexGrid& g = *mshflexProcessed[index];
    if (rs.RecordCount() == 0) {
        g.setFormatString(QStringLiteral(" |<ITEM DESCRIPTION                                     |QTY|DEPT|<DATE/TIME                     |<Code"));
        g.setRows(2);
        g.setEnabled(false);
        return;
    }
    g.setRedraw(false);
    // For each grid column, the position of its field in the records, or -1 if there is none. It
    // is worked out once, before the rows are copied. Element 0 is not set and must not be read.
    int columns[12];
    for (int c = 1; c < 12; ++c) {
        columns[c] = -1;
        const QString wanted = QString::fromLatin1(kFields[c]);
        for (int f = 0; f < rs.FieldCount(); ++f)
            if (rs.FieldNames().at(f).compare(wanted, Qt::CaseInsensitive) == 0)
                columns[c] = f;
    }
    for (int r = 0; r < rs.RecordCount(); ++r) {
        // The division is done in double, since integer division would give 0 until the last
        // record. With three records the bar shows 33, 66 and 100.
        ProgressBarMeter->setValue(int(double(r + 1) / rs.RecordCount() * 100));
        // The first record takes the blank row that prepare left; once row 1 has a description, a
        // new row is added at the end.
        int row = 1;
        if (!g.TextMatrix(1, 1).isEmpty()) {
            g.setRows(g.Rows() + 1);
            row = g.Rows() - 1;
        }
        for (int c = 1; c < 12; ++c)
            g.setTextMatrix(row, c, columns[c] < 0 ? QString() : Grid_Text(rs.value(r, columns[c])));
    }
    g.setRedraw(true);
    g.setEnabled(true);
}

// Reloads the three request lists and the assessments. Errors are passed on to the caller, and as
// the grids are emptied before the fetch, a failed one leaves them blank and not with outdated
// rows.
void pgRequestStatus::Get_CanPenProc()
{
    for (int i = 0; i < 3; ++i)
        prepare(i);
    const QString id = chartId();
    // One call brings the three lists together, so they are not fetched grid by grid.
    clsRequest::Lists lists = requests().GetRequestLists(id);
    fillPending(lists.pending);
    fillWritten(Processed, lists.processed);
    fillWritten(Results, lists.results);

    FlexGrid& a = *MSHFlexList;
    // Cleared before the call, so that an admission without assessments does not keep the rows
    // shown earlier.
    a.Clear();
    a.setRows(2);
    a.setCols(12);
    RecordSet rs = db().call(QStringLiteral("STATION..sp_Nurse_Clinical_AssessmentStatus"), {id});
    if (rs.RecordCount() > 0)
        Bind_Grid(a, rs);
    const int widths[] = {1, 0, 0, 1000, 0, gIsShowAmount ? 3000 : 0, 0, 0, 2500, 1000, 0, 1000};
    // Bind_Grid may leave a different number of columns than the 12 set above, hence the second
    // limit.
    for (int c = 0; c < 12 && c < a.Cols(); ++c)
        a.setColWidth(c, widths[c]);
    // The message line and filled rows exclude each other: the line is visible just when no
    // assessment came back.
    txtMessage->setVisible(rs.RecordCount() == 0);
    if (rs.RecordCount() > 0)
        a.setRow(1);
}

// Refreshes the pending grid alone, without the cost of the other lists. As in the full reload,
// prepare comes first.
void pgRequestStatus::Reload_PendingRequests()
{
    prepare(Pending);
    fillPending();
}

// --- revoking -------------------------------------------------------------------------------

bool pgRequestStatus::revokeCurrentRequest()
{
    // The result tells the caller whether to reload, not whether a revoke took place: false leaves
    // the lists as they are after a refusal, while true also covers a declined confirmation or a
    // request found to be no longer pending.
    QString signer;
    FlexGrid& g = *mshflexProcessed[Pending];
    // Row 0 is the heading, so a current row below 1 is taken as the first data row.
    const int row = g.Row() < 1 ? 1 : g.Row();
    const QString description = g.TextMatrix(row, 1);
    const QString dept = g.TextMatrix(row, 3).trimmed();
    const QString requestNum = g.TextMatrix(row, g.Cols() - 1).trimmed();
    // The empty row of an empty list: nothing to revoke, the lists are refilled.
    if (requestNum.isEmpty())
        return true;
    // The administrator's setting blocks department LB only; requests of other departments go on
    // to the rights check.
    if (gSettings->DisableLBCancellation() && dept == QLatin1String("LB")) {
        MsgBox(QStringLiteral("Sorry, cancellation of laboratory requests was disabled by your administrator.") + vbCrLf + vbCrLf
                   + QStringLiteral("Please notify the laboratory department to do the cancellation instead."),
               vbInformation, QStringLiteral("Notification"));
        return false;
    }
    // The right is tested before anything is asked, and the validation below is told to require it
    // again when the revoke is signed.
    if (!Require_UserRight(UserRight::RevokeRequest, RightsRefusal::RevokeRequests))
        return false;
    // If Check_RequestStatus returns true, the confirmation is skipped. Both that and an answer
    // other than Yes end in a reload with nothing revoked.
    if (Check_RequestStatus(requestNum)
        || MsgBox(QStringLiteral("Are you sure you want to revoke ") + description + QStringLiteral("?"), vbYesNo | vbQuestion,
                  QStringLiteral("Confirmation"))
            != vbYes)
        return true;
    // Repeats until somebody signs or the user gives up. An empty signer means no signature was
    // given, and nothing has been written at that point.
    for (;;) {
        auto& validation = form<frmTransaction_UserValidation>();
        validation.PostOrCancel = 1;
        validation.RequireRight(UserRight::RevokeRequest, RightsRefusal::RevokeRequests);
        signer = validation.Validate();
        if (!signer.isEmpty()) {
            QVariantList values{requestNum, signer, validation.reason()};
            // The procedure may take three or four parameters. With four, the station is added
            // after request number, signer and reason, so either form gets the count it expects.
            if (Get_ProcParamCount(QStringLiteral("STATION"), QStringLiteral("sp_Nurse_Revoke_Request")) == 4)
                values << gStationID.toString();
            if (!revokeIfPending(requestNum, values)) {
                // Processed or revoked while the user signed: its own words,
                // after the transaction ended, then the lists as they are now.
                if (!Check_RequestStatus(requestNum))
                    MsgBox(QStringLiteral("Request was not revoked! ") + vbCrLf + description
                               + QStringLiteral(" is no longer pending."),
                           vbInformation, QStringLiteral("Notification"));
            }
            return true;
        }
        if (MsgBox(QStringLiteral("Request was not revoked! ") + vbCrLf + QStringLiteral("Are you sure you want to revoke ") + description
                       + QStringLiteral("?"),
                   vbYesNo | vbQuestion, QStringLiteral("Confirmation"))
            != vbYes)
            return true;
    }
}

// Returns true once the revoke is committed and false if the request is no longer pending. Check
// and write share one transaction, so the status cannot change between them.
bool pgRequestStatus::revokeIfPending(const QString& requestNum, const QVariantList& values)
{
    Connection& c = db();
    Transaction t(c);
    // The request's status now, its rows held until the revoke is committed
    // (on SQLite the write transaction holds the file): a department may have
    // processed it, or another workstation revoked it, since the list was read.
    const RecordSet now = c.openLocked(QStringLiteral("SELECT ISNULL(RecordStatus, '') AS RecordStatus FROM STATION..tbNurseCommunicationFile"
                                                      " WHERE RequestNum = ?"),
                                       {requestNum});
    // A request can have several rows, and one with a blank status is enough to count as pending.
    // NULL was turned into blank by the query. If no row is found, pending stays false and nothing
    // is revoked.
    bool pending = false;
    for (const auto& row : now.rows())
        pending = pending || row.at(0).toString().trimmed().isEmpty();
    if (!pending)
        return false;
    // Runs on the connection that holds the transaction. If the call throws, commit is not reached
    // and the error goes up to mshflexProcessed_DblClick, which reports it.
    c.call(QStringLiteral("STATION..sp_Nurse_Revoke_Request"), values);
    t.commit();
    return true;
}

void pgRequestStatus::mshflexProcessed_DblClick(int Index)
{
    try {
        // Only the pending grid revokes; a double-click on the other two simply reloads the lists.
        if (Index == Pending && !revokeCurrentRequest())
            return;
        Get_CanPenProc();
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("Error While Canceling Request  ") + QString::fromUtf8(e.what()), vbOKOnly, vbAppTitle);
    }
}

// --- reports --------------------------------------------------------------------------------

void pgRequestStatus::imgPendingRequest_Click(int Index)
{
    try {
        frmFinal& c = form<frmFinal>();
        // Nobody signs for a look at the list: it is printed for the
        // logged-in user, not whoever last signed somewhere else.
        if (Index == 1 && c.Orders && c.Orders->mPrintPendingRequests)
            c.Orders->Print_PendingRequests(gCurrentUser ? gCurrentUser->EmployeeCode() : QString(), gStationID.toString());
        Open_Report(Report_Path(QStringLiteral("List_Of_All_PendingRequest_ByAll_Station.Rpt")),
                    {Index == 1 ? QString() : gStationID.toString()});
        Show_Report(false, Index == 1 ? QStringLiteral("List of All Pending Requests By All Station") : QStringLiteral("List of All Pending Requests By Station"),
                    false, false, false);
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

// Changes just the wording and weight of the all-station label. Whether a click also prints is
// decided by mPrintPendingRequests on the order page, so the two have to be set in step.
void pgRequestStatus::Show_PrintPendingRequests(bool on)
{
    QLabel* label = lblPendingRequest[1];
    label->setText(on ? QStringLiteral("Print Pending Requests.") : QStringLiteral("Pending Requests All Station"));
    QFont f = label->font();
    f.setBold(on);
    label->setFont(f);
}

// The field order matters: in the grid the type lands in column 1, the empty picture field in
// column 2 and the name in column 3, where the double-click handler and Load_ReportList expect
// them.
Connection::Read pgRequestStatus::reportListRead()
{
    return {QStringLiteral("Select ReportType, '' AS Picture, ReportName AS \"Report Name\" From STATION..tbNurse_ReportList "
                           "Where RecordStatus = 1 Order By ReportName"),
            {}};
}

// Fills the report grid and handles its own read errors: a failure is logged and leaves the grid
// disabled, so the caller carries on without reports.
void pgRequestStatus::Load_ReportList()
{
    FlexGrid& g = *mshflexReports;
    g.setRedraw(false);
    g.Clear();
    g.setCols(4);
    g.setRows(2);
    g.setTextMatrix(0, 1, QString());
    g.setTextMatrix(0, 2, QString());
    g.setTextMatrix(0, 3, QStringLiteral("Report Name"));
    try {
        const Connection::Read read = reportListRead();
        RecordSet rs = db().open(read.sql, read.params);
        if (rs.RecordCount() > 0) {
            Bind_Grid(g, rs);
            // Blanks the heading over the pictures again, after the records have been bound.
            g.setTextMatrix(0, 2, QString());
        }
        g.setEnabled(rs.RecordCount() > 0);
    } catch (const std::exception& e) {
        g.setEnabled(false);
        qWarning("report list: %s", e.what());
    }
    // The type column has width 0: hidden from the user, yet still readable by
    // mshflexReports_DblClick.
    const int widths[] = {0, 0, 350, 4800};
    for (int c = 0; c < 4; ++c)
        g.setColWidth(c, widths[c]);
    // Pictures are set after binding, when the number of rows is known. A row whose picture is
    // null keeps an empty cell.
    for (int r = 1; r < g.Rows(); ++r) {
        g.setRowHeightTwips(r, 280);
        const QImage picture = ReportRowPicture(r);
        if (!picture.isNull())
            g.setCellPicture(r, 2, QIcon(QPixmap::fromImage(picture)));
    }
    g.setRedraw(true);
}

void pgRequestStatus::mshflexReports_DblClick()
{
    FlexGrid& g = *mshflexReports;
    const int row = g.Row() < 1 ? 1 : g.Row();
    frmFinal& c = form<frmFinal>();
    // The report is identified by the hidden type in column 1, and the patient's details are read
    // from the chart at the moment of the double-click.
    Run_StationReport(g.TextMatrix(row, 1).trimmed(), c.AdmissionNumber(), c.HospitalNumber(), c.PatientName());
}

// Shows one list alone or brings them all back. The assessment frame may be enlarged at any time,
// the request lists only if the ExpandList setting allows it.
void pgRequestStatus::toggleZoom(QWidget* list)
{
    if (list != fraList && !gSettings->ExpandList())
        return;
    // One flag serves all lists, so the next permitted double-click restores the full page,
    // whichever list it comes from.
    mListZoomed = !mListZoomed;
    QWidget* all[] = {mshflexProcessed[0], mshflexProcessed[1], mshflexProcessed[2], fraList, mshflexReports,
                      imgRequest[0], imgRequest[1], imgRequest[2], imgRequest[3]};
    for (QWidget* w : all) {
        // A request list keeps its own heading, which is also what the user double-clicks to
        // return. Enlarging grid 1 leaves that grid and heading 2 visible.
        const bool keep = w == list || (list == mshflexProcessed[0] && w == imgRequest[1])
            || (list == mshflexProcessed[1] && w == imgRequest[2]) || (list == mshflexProcessed[2] && w == imgRequest[3]);
        w->setVisible(!mListZoomed || keep);
    }
}

// Refresh (member 0) reloads the lists; no other member is shown.
void pgRequestStatus::cmdView_Click(int Index)
{
    if (Index != 0)
        return;
    try {
        Get_CanPenProc();
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

void pgRequestStatus::fraList_DblClick()
{
    toggleZoom(fraList);
}

void pgRequestStatus::imgRequest_DblClick(int Index)
{
    // Index must be 1 to 3, since headings are numbered one above their grids; eventFilter passes
    // no other value.
    toggleZoom(mshflexProcessed[Index - 1]);
}

bool pgRequestStatus::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == fraList)
            fraList_DblClick();
        // Starts at 1 because heading 0, for the reports, has no request grid to enlarge.
        for (int i = 1; i < 4; ++i)
            if (watched == imgRequest[i])
                imgRequest_DblClick(i);
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < 2; ++i)
            if (watched == lblPendingRequest[i]) {
                imgPendingRequest_Click(i);
                // The release is consumed here, as the click has been dealt with. Double-clicks
                // are passed on to the base class even after they were handled.
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}
