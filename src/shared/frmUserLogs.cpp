#include "shared/frmUserLogs.h"

#include "platform/vb/vb.h"
#include "shared/frmReport.h"
#include "shared/frmUser.h"
#include "shared/globals.h"
#include "shared/modCommon.h"
#include "shared/modReports.h"

#include <QDialog>
#include <QMouseEvent>

namespace {
// Twips of the design, in pixels.
constexpr int px(int twips) { return twips / 15; }
constexpr int kTransactionsLeft = px(120);
constexpr int kUserRight = px(4710);
} // namespace

void ClickLabel::mouseReleaseEvent(QMouseEvent* e)
{
    QLabel::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onClick)
        onClick();
}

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
    w->setFixedSize(px(9600), px(4200));

    Label1 = addControl<QLabel>(w, "Label1");
    Label1->setText(QStringLiteral("NURSE Logs -  Search Options"));
    QFont big = Label1->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    Label1->setFont(big);
    Label1->setGeometry(px(120), px(90), px(6000), px(400));

    Option1_0 = addControl<QRadioButton>(w, "Option1_0");
    Option1_0->setText(QStringLiteral("Transaction"));
    Option1_0->setGeometry(px(240), px(600), px(1800), px(300));
    Option1_1 = addControl<QRadioButton>(w, "Option1_1");
    Option1_1->setText(QStringLiteral("User"));
    Option1_1->setGeometry(px(2200), px(600), px(1500), px(300));

    const int frameTop = px(1000), frameW = px(4500), frameH = px(2400);
    auto label = [&](QWidget* parent, const QString& text, int x, int y) {
        auto* l = new QLabel(text, parent);
        l->setGeometry(x, y, px(1500), px(300));
        return l;
    };
    auto picker = [&](QWidget* parent, const char* name, const QString& format, int y) {
        QDateEdit* d = makeReportDatePicker(parent, name, format);
        d->setGeometry(px(1600), y, px(2600), px(330));
        return d;
    };
    auto clickLabel = [&](QWidget* parent, const char* name, const QString& text) {
        auto* l = addControl<ClickLabel>(parent, name);
        l->setText(QStringLiteral("<u>%1</u>").arg(text));
        l->setCursor(Qt::PointingHandCursor);
        return l;
    };

    fTransactions = addControl<QGroupBox>(w, "fTransactions");
    fTransactions->setTitle(QStringLiteral("Search by Transaction"));
    fTransactions->setGeometry(kTransactionsLeft, frameTop, frameW, frameH);
    label(fTransactions, QStringLiteral("Transaction Type:"), px(120), px(360));
    cboTransactions = addControl<QComboBox>(fTransactions, "cboTransactions");
    cboTransactions->setEditable(true);
    cboTransactions->setInsertPolicy(QComboBox::NoInsert);
    cboTransactions->addItems({QStringLiteral("Build File OR Room"), QStringLiteral("Cancel Request"),
                               QStringLiteral("Change Diet"), QStringLiteral("Change Height and Weight"),
                               QStringLiteral("Clinical Operation"), QStringLiteral("Edit Patient Profile"),
                               QStringLiteral("OR Schedule Operation"), QStringLiteral("Revoke Discharge Order"),
                               QStringLiteral("Send Request")});
    cboTransactions->setCurrentIndex(-1);
    cboTransactions->setGeometry(px(1600), px(330), px(2700), px(330));
    label(fTransactions, QStringLiteral("Start Date:"), px(120), px(900));
    dtpStartDate = picker(fTransactions, "dtpStartDate", QStringLiteral("MM/dd/yyyy"), px(870));
    label(fTransactions, QStringLiteral("End Date:"), px(120), px(1400));
    dtpEndDate = picker(fTransactions, "dtpEndDate", QStringLiteral("MM/dd/yyyy"), px(1370));
    lblSearch = clickLabel(fTransactions, "lblSearch", QStringLiteral("View"));
    lblSearch->setGeometry(px(3600), px(1900), px(700), px(300));

    fUser = addControl<QGroupBox>(w, "fUser");
    fUser->setTitle(QStringLiteral("Search by User"));
    fUser->setGeometry(kUserRight, frameTop, frameW, frameH);
    label(fUser, QStringLiteral(" User Name"), px(120), px(360));
    txtEmployee = addControl<QLineEdit>(fUser, "txtEmployee");
    txtEmployee->setGeometry(px(1600), px(330), px(2200), px(330));
    txtEmployee->setReadOnly(true);
    cmdSearch = addControl<QToolButton>(fUser, "cmdSearch");
    cmdSearch->setIcon(w->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    cmdSearch->setGeometry(px(3850), px(330), px(450), px(330));
    txtCode = addControl<QLineEdit>(fUser, "txtCode");
    txtCode->setText(QStringLiteral("Dont delete me"));
    txtCode->setVisible(false);
    label(fUser, QStringLiteral("Start Date:"), px(120), px(900));
    dtpStartUser = picker(fUser, "dtpStartUser", QStringLiteral("MM/dd/yyyy"), px(870));
    label(fUser, QStringLiteral("End Date:"), px(120), px(1400));
    dtpEndUser = picker(fUser, "dtpEndUser", QStringLiteral("MM/dd/yyyy"), px(1370));
    lblViewUser = clickLabel(fUser, "lblViewUser", QStringLiteral("View"));
    lblViewUser->setGeometry(px(3600), px(1900), px(700), px(300));

    lblClose = clickLabel(w, "lblClose", QStringLiteral("Close"));
    lblClose->setGeometry(px(8500), px(3600), px(800), px(300));

    lblSearch->onClick = [this] { lblSearch_Click(); };
    lblViewUser->onClick = [this] { lblViewUser_Click(); };
    lblClose->onClick = [this] { lblClose_Click(); };
    connect(Option1_0, &QRadioButton::clicked, this, [this] { Option1_Click(0); });
    connect(Option1_1, &QRadioButton::clicked, this, [this] { Option1_Click(1); });
    connect(cmdSearch, &QToolButton::clicked, this, &frmUserLogs::cmdSearch_Click);
}

void frmUserLogs::Form_Load()
{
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

void frmUserLogs::Option1_Click(int Index)
{
    if (Index == 0) {
        Option1_0->setChecked(true);
        fTransactions->setVisible(true);
        fUser->move(kUserRight, fUser->y());
        fUser->setEnabled(false);
    } else {
        Option1_1->setChecked(true);
        fTransactions->setVisible(false);
        fUser->move(fTransactions->x(), fUser->y());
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
    if (isLoaded())
        Option1_Click(0);
}

void frmUserLogs::lblViewUser_Click()
{
    if (vb::Trim(txtEmployee->text()).isEmpty()) {
        MsgBox(QStringLiteral("Please select employee."), vbInformation, QStringLiteral("Notification"));
        return;
    }
    runReport(QStringLiteral("V"), dtpStartUser->date(), dtpEndUser->date(), txtCode->text());
    if (isLoaded())
        Option1_Click(1);
}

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
    form<frmUser>().Show(vbModal);
    form<frmUser>().Unload();
    txtEmployee->setText(gLogUserName);
    txtCode->setText(gLogUserCode);
}

void frmUserLogs::lblClose_Click()
{
    Unload();
}
