/*
 * Collects the choices for the nurse log report and opens it, either by transaction type or by
 * user. Option1_Click() switches between the two searches, and both View labels end in
 * runReport(): the transaction search passes the letter found for its type, the user search a
 * fixed letter and the code of the chosen user. That user comes from the modal frmUser list
 * through gLogUserName and gLogUserCode, which cmdSearch_Click() copies into the text boxes.
 */
#include "shared/frmUserLogs.h"

#include "platform/vb/vb.h"
#include "shared/frmReport.h"
#include "shared/frmUser.h"
#include "shared/globals.h"
#include "shared/modCommon.h"
#include "shared/modReports.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {
// Twips of the design, in pixels.
constexpr int px(int twips) { return twips / 15; }
} // namespace

// Makes a label act like a button: only a left release inside its area counts, so dragging off
// before letting go cancels the click. The callback runs last because it may unload the window
// this label belongs to, as the one on lblClose does.
void ClickLabel::mouseReleaseEvent(QMouseEvent* e)
{
    QLabel::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onClick)
        onClick();
}

// Turns a transaction type into the letter the report takes. Upper-casing makes the lookup ignore
// case: "Change Diet" becomes "CHANGE DIET" and gives "B". Other text gives an empty string, for
// which lblSearch_Click() runs no report. A caption added to cboTransactions needs an entry here,
// in capitals.
QString frmUserLogs::transactionLetter(const QString& transactionType)
{
    static const QHash<QString, QString> letters = {
        {QStringLiteral("CANCEL REQUEST"), QStringLiteral("A")},
        {QStringLiteral("CHANGE DIET"), QStringLiteral("B")},
        {QStringLiteral("CHANGE HEIGHT AND WEIGHT"), QStringLiteral("C")},
        {QStringLiteral("EDIT PATIENT PROFILE"), QStringLiteral("D")},
        {QStringLiteral("REVOKE DISCHARGE ORDER"), QStringLiteral("E")},
        {QStringLiteral("SEND REQUEST"), QStringLiteral("F")},
        {QStringLiteral("BUILD FILE OR ROOM"), QStringLiteral("I")},
        {QStringLiteral("CLINICAL OPERATION"), QStringLiteral("J")},
        {QStringLiteral("OR SCHEDULE OPERATION"), QStringLiteral("K")},
    };
    return letters.value(transactionType.toUpper());
}

QWidget* frmUserLogs::createWindow()
{
    return new QDialog;
}

void frmUserLogs::buildControls(QWidget* w)
{
    w->setWindowTitle(QString());
    auto* layout = new QVBoxLayout(w);
    // Ties the dialog's size to its layout: when Option1_Click() hides or shows the transaction
    // frame, the window shrinks or grows with it, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    Label1 = addControl<QLabel>(w, "Label1");
    Label1->setText(QStringLiteral("NURSE Logs -  Search Options"));
    QFont big = Label1->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    Label1->setFont(big);
    layout->addWidget(Label1);

    Option1_0 = addControl<QRadioButton>(w, "Option1_0");
    Option1_0->setText(QStringLiteral("Transaction"));
    Option1_1 = addControl<QRadioButton>(w, "Option1_1");
    Option1_1->setText(QStringLiteral("User"));
    auto* options = new QHBoxLayout;
    options->addWidget(Option1_0);
    options->addWidget(Option1_1);
    options->addStretch(1);
    layout->addLayout(options);

    auto field = [](QGroupBox* box, QGridLayout* grid, int row, const QString& text, QWidget* control) {
        grid->addWidget(new QLabel(text, box), row, 0);
        grid->addWidget(control, row, 1);
    };
    auto clickLabel = [&](QWidget* parent, const char* name, const QString& text) {
        auto* l = addControl<ClickLabel>(parent, name);
        l->setText(QStringLiteral("<u>%1</u>").arg(text));
        l->setCursor(Qt::PointingHandCursor);
        return l;
    };
    auto frame = [&](const char* name, const QString& title) {
        auto* box = addControl<QGroupBox>(w, name);
        box->setTitle(title);
        // 4500 / 15 makes each frame at least 300 pixels wide.
        box->setMinimumWidth(px(4500));
        return box;
    };

    fTransactions = frame("fTransactions", QStringLiteral("Search by Transaction"));
    auto* transactions = new QGridLayout(fTransactions);
    cboTransactions = addControl<QComboBox>(fTransactions, "cboTransactions");
    cboTransactions->setEditable(true);
    // The box is editable, so a type can be typed, but typed text is not added to the list.
    cboTransactions->setInsertPolicy(QComboBox::NoInsert);
    cboTransactions->addItems({QStringLiteral("Build File OR Room"), QStringLiteral("Cancel Request"),
                               QStringLiteral("Change Diet"), QStringLiteral("Change Height and Weight"),
                               QStringLiteral("Clinical Operation"), QStringLiteral("Edit Patient Profile"),
                               QStringLiteral("OR Schedule Operation"), QStringLiteral("Revoke Discharge Order"),
                               QStringLiteral("Send Request")});
    // Starts without a choice; otherwise the first type would be preselected and the empty test in
    // lblSearch_Click() would not prompt for one.
    cboTransactions->setCurrentIndex(-1);
    field(fTransactions, transactions, 0, QStringLiteral("Transaction Type:"), cboTransactions);
    dtpStartDate = makeReportDatePicker(fTransactions, "dtpStartDate", QStringLiteral("MM/dd/yyyy"));
    field(fTransactions, transactions, 1, QStringLiteral("Start Date:"), dtpStartDate);
    dtpEndDate = makeReportDatePicker(fTransactions, "dtpEndDate", QStringLiteral("MM/dd/yyyy"));
    field(fTransactions, transactions, 2, QStringLiteral("End Date:"), dtpEndDate);
    lblSearch = clickLabel(fTransactions, "lblSearch", QStringLiteral("View"));
    transactions->addWidget(lblSearch, 3, 1, Qt::AlignRight);

    fUser = frame("fUser", QStringLiteral("Search by User"));
    auto* user = new QGridLayout(fUser);
    txtEmployee = addControl<QLineEdit>(fUser, "txtEmployee");
    // The name can come only from the frmUser list, which keeps it paired with the code held in
    // txtCode.
    txtEmployee->setReadOnly(true);
    cmdSearch = addControl<QToolButton>(fUser, "cmdSearch");
    cmdSearch->setIcon(w->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    // Hidden carrier of the chosen user's code for the report. Its initial text is not sent:
    // lblViewUser_Click() stops while no name is chosen, and cmdSearch_Click() replaces name and
    // code together.
    txtCode = addControl<QLineEdit>(fUser, "txtCode");
    txtCode->setText(QStringLiteral("Dont delete me"));
    txtCode->setVisible(false);
    auto* employee = new QHBoxLayout;
    employee->addWidget(txtEmployee, 1);
    employee->addWidget(cmdSearch);
    user->addWidget(new QLabel(QStringLiteral(" User Name"), fUser), 0, 0);
    user->addLayout(employee, 0, 1);
    dtpStartUser = makeReportDatePicker(fUser, "dtpStartUser", QStringLiteral("MM/dd/yyyy"));
    field(fUser, user, 1, QStringLiteral("Start Date:"), dtpStartUser);
    dtpEndUser = makeReportDatePicker(fUser, "dtpEndUser", QStringLiteral("MM/dd/yyyy"));
    field(fUser, user, 2, QStringLiteral("End Date:"), dtpEndUser);
    lblViewUser = clickLabel(fUser, "lblViewUser", QStringLiteral("View"));
    user->addWidget(lblViewUser, 3, 1, Qt::AlignRight);

    // With the user search alone, its frame takes the transaction frame's place.
    auto* frames = new QHBoxLayout;
    frames->addWidget(fTransactions);
    frames->addWidget(fUser);
    frames->addStretch(1);
    layout->addLayout(frames);

    lblClose = clickLabel(w, "lblClose", QStringLiteral("Close"));
    layout->addWidget(lblClose, 0, Qt::AlignRight);

    lblSearch->onClick = [this] { lblSearch_Click(); };
    lblViewUser->onClick = [this] { lblViewUser_Click(); };
    lblClose->onClick = [this] { lblClose_Click(); };
    // The signal is clicked, not toggled: Option1_Click() itself calls setChecked(), which emits
    // toggled on a change but not clicked, so the handler is not entered again.
    connect(Option1_0, &QRadioButton::clicked, this, [this] { Option1_Click(0); });
    connect(Option1_1, &QRadioButton::clicked, this, [this] { Option1_Click(1); });
    connect(cmdSearch, &QToolButton::clicked, this, &frmUserLogs::cmdSearch_Click);
}

void frmUserLogs::Form_Load()
{
    // A failure here is shown but does not stop the load; the four dates and the starting search
    // are still set below.
    try {
        Get_ServerDate();
    } catch (const std::exception& e) {
        Show_Error(e);
    }
    const QDate today = reportToday();
    for (QDateEdit* d : {dtpStartDate.data(), dtpEndDate.data(), dtpStartUser.data(), dtpEndUser.data()})
        d->setDate(today);
    Option1_Click(0);
}

// The two searches are not mirror images. Index 0 shows both frames with the user frame disabled,
// which also keeps clicks from its View label; index 1 hides the transaction frame and enables the
// user frame. Setting the radio button here keeps it right for calls from code, such as the one in
// Form_Load().
void frmUserLogs::Option1_Click(int Index)
{
    if (Index == 0) {
        Option1_0->setChecked(true);
        fTransactions->setVisible(true);
        fUser->setEnabled(false);
    } else {
        Option1_1->setChecked(true);
        fTransactions->setVisible(false);
        fUser->setEnabled(true);
    }
}

void frmUserLogs::lblSearch_Click()
{
    const QString type = cboTransactions->currentText();
    if (type.isEmpty()) {
        MsgBox(QStringLiteral("Please select transaction type."), vbInformation, QStringLiteral("Notification"));
        return;
    }
    const QString letter = transactionLetter(type);
    if (!letter.isEmpty())
        runReport(letter, dtpStartDate->date(), dtpEndDate->date(), QString());
    // The form may have been unloaded by the time the report call returns, and its controls must
    // not be touched then.
    if (isLoaded())
        Option1_Click(0);
}

void frmUserLogs::lblViewUser_Click()
{
    if (vb::Trim(txtEmployee->text()).isEmpty()) {
        MsgBox(QStringLiteral("Please select employee."), vbInformation, QStringLiteral("Notification"));
        return;
    }
    // "V" marks the search by user; transactionLetter() does not give this letter for a type. Only
    // this search passes a user code.
    runReport(QStringLiteral("V"), dtpStartUser->date(), dtpEndUser->date(), txtCode->text());
    if (isLoaded())
        Option1_Click(1);
}

// Opens the log report for both searches. Its seven values go by position, so their order must
// match the report's parameters; the transaction search leaves the user code empty. Errors are
// shown here and not passed on, so the callers go on to restore their search option.
void frmUserLogs::runReport(const QString& letter, const QDate& from, const QDate& to, const QString& userCode)
{
    try {
        // Every report takes the hospital's name first and its address second.
        Open_Report(Report_Path(QStringLiteral("NurseLogs.RPT")),
                    {gHospitalName, gHospitalAddress, letter, vb::Format(from, QStringLiteral("Short Date")),
                     vb::Format(to, QStringLiteral("Short Date")), userCode, QString()});
        Show_Report(false, QStringLiteral("Nurse Log"), false, true, false);
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

void frmUserLogs::cmdSearch_Click()
{
    // The modal showing returns once the list is closed. The globals outlive that window, so they
    // can be read after Unload(). Closing the list without a choice empties both boxes, an earlier
    // choice included, because frmUser clears the globals when it loads.
    form<frmUser>().Show(vbModal);
    form<frmUser>().Unload();
    txtEmployee->setText(gLogUserName);
    txtCode->setText(gLogUserCode);
}

void frmUserLogs::lblClose_Click()
{
    Unload();
}
