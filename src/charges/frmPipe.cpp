/*
 * Opens or stops an hourly charge for one item of one admission. Form_Load looks for an open row
 * in tbOpenCloseTank: without one it offers ON with the server time as the start, with one it
 * offers OFF with the running total. The amounts and times travel as text in the controls, and
 * lblSave_Click reads the start and the total back from there. Code and the patient must therefore
 * be set before the form loads.
 */
#include "charges/frmPipe.h"

#include "entry/chargedialogs.h"
#include "entry/modPostCharges.h"
#include "components/clsCurrentuser.h"
#include "platform/db/connection.h"
#include "platform/ui/guard.h"
#include "platform/ui/msgbox.h"
#include "platform/vb/vb.h"
#include "shared/globals.h"
#include "shared/modCommon.h"
#include "shared/windowlinks.h"

#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Used both to write the times into the boxes and to read them back, so the two directions stay in
// step.
const QString kTimeFormat = QStringLiteral("MM/dd/yyyy hh:mm:ss AP");

// Tries the form's own format first and falls back to the looser VB conversion. The result can
// still be invalid, so the caller has to test it.
QDateTime readTime(const QString& text)
{
    QDateTime t = QDateTime::fromString(text.trimmed(), kTimeFormat);
    if (!t.isValid())
        t = vb::CDate(text.trimmed());
    return t;
}

} // namespace

// Dates are kept when the minutes are cut, so a span over midnight counts properly: 22:40 to 01:05
// the next day becomes 22:00 to 01:00, which is 3. The result is negative when the second time
// lies in an earlier hour.
qint64 frmPipe::ClockHours(const QDateTime& from, const QDateTime& to)
{
    auto toHour = [](const QDateTime& t) { return QDateTime(t.date(), QTime(t.time().hour(), 0)); };
    return toHour(from).secsTo(toHour(to)) / 3600;
}

QWidget* frmPipe::createWindow()
{
    return new QDialog;
}

void frmPipe::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("PIPE IN"));
    auto* v = new QVBoxLayout(w);
    imgLegend = chargedialogs::addTitle(v, w, QStringLiteral("PIPE IN"));
    auto* form = new QFormLayout;
    v->addLayout(form);
    lblCode = addControl<QLabel>(w, "lblCode");
    lblDescription = addControl<QLabel>(w, "lblDescription");
    txtTank = addControl<QLineEdit>(w, "txtTank");
    txtTank->setReadOnly(true);
    txtStart = addControl<QLineEdit>(w, "txtStart");
    txtStart->setReadOnly(true);
    txtEnd = addControl<QLineEdit>(w, "txtEnd");
    txtEnd->setReadOnly(true);
    lblConsumed = addControl<QLabel>(w, "lblConsumed");
    const char* const captions[] = {"Code", "Description", "Rate/hr", "Starting Time", "Time Stopped", "Total Amount"};
    // Paired with the captions by index; both arrays and the loop's count of 6 must change
    // together.
    QWidget* const fields[] = {lblCode, lblDescription, txtTank, txtStart, txtEnd, lblConsumed};
    for (int i = 0; i < 6; ++i)
        form->addRow(chargedialogs::infoCaption(w, i, QString::fromLatin1(captions[i])), fields[i]);
    optOn = addControl<QRadioButton>(w, "Option1_0");
    optOn->setText(QStringLiteral("ON"));
    optOff = addControl<QRadioButton>(w, "Option1_1");
    optOff->setText(QStringLiteral("OFF"));
    auto* options = new QHBoxLayout;
    options->addWidget(optOn);
    options->addWidget(optOff);
    form->addRow(options);
    lblSave = addControl<QPushButton>(w, "lblSave");
    lblSave->setText(QStringLiteral("Save"));
    lblExit = addControl<QPushButton>(w, "lblExit");
    lblExit->setText(QStringLiteral("Exit"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblSave);
    buttons->addWidget(lblExit);
    form->addRow(buttons);
    // lblSave_Click has no handler of its own for database errors, so the click runs it through
    // Guarded.
    connect(lblSave, &QPushButton::clicked, this, [this] { Guarded([this] { lblSave_Click(); }); });
    connect(lblExit, &QPushButton::clicked, this, [this] { Unload(); });
    connect(imgLegend, &QToolButton::clicked, this, [this] { Unload(); });
}

// An IdNum set on the form wins over the chart's admission, and blanks alone count as not set.
// hospitalNumber applies the same rule to HospNum.
QString frmPipe::admission() const
{
    return IdNum.trimmed().isEmpty() ? chartLink().admissionNumber().trimmed() : IdNum.trimmed();
}

QString frmPipe::hospitalNumber() const
{
    return HospNum.trimmed().isEmpty() ? chartLink().hospitalNumber().trimmed() : HospNum.trimmed();
}

void frmPipe::Form_Load()
{
    // Comes first because gServerDate supplies the start of a new charge and the end of a running
    // one below.
    Get_ServerDate();
    RecordSet rate = db().open(QStringLiteral("SELECT RateA FROM BUILD_FILE..tbCoOtherRevenue "
                                              "WHERE OtherSectionID = 'OX' AND IsOpenCLose = '1' AND OtherRevenueID = ?"),
                               {Code});
    if (!rate.Eof()) {
        lblCode->setText(QLatin1Char(' ') + Code);
        lblDescription->setText(QLatin1Char(' ') + Description);
        const QVariant r = rate.Fields(QStringLiteral("RateA")).Value();
        // The rate is rounded to two decimals here, and the total is worked out from this text:
        // 120.456 shows as 120.46, so 3 hours cost 361.38. A null rate leaves the box empty, which
        // counts as 0.
        txtTank->setText(r.isNull() ? QString() : QString::number(r.toDouble(), 'f', 2));
    }
    RecordSet open = db().open(QStringLiteral("SELECT IDNum, Status, OpeningTime, ClosingTime FROM STATION..tbOpenCloseTank "
                                              "WHERE Status = 1 AND IDNum = ? AND ItemID = ?"),
                               {admission(), Code.trimmed()});
    m_pipeOpen = !open.Eof();
    if (!m_pipeOpen) {
        optOff->setEnabled(false);
        optOn->setEnabled(true);
        txtStart->setText(gServerDate.toString(kTimeFormat));
        txtEnd->clear();
        lblConsumed->setText(QStringLiteral("0.00"));
        return;
    }
    // Fixes the admission to that of the row found, so the save uses the one whose times are on
    // screen.
    IdNum = open.Fields(QStringLiteral("IDNum")).toString().trimmed();
    const QDateTime start = open.Fields(QStringLiteral("OpeningTime")).toDateTime();
    txtStart->setText(start.toString(kTimeFormat));
    txtEnd->setText(gServerDate.toString(kTimeFormat));
    // For example, 08:50 to 11:10 counts as 08:00 to 11:00, so 3 hours at 50.00 give 150.00.
    const double total = double(ClockHours(start, gServerDate)) * vb::Val(txtTank->text());
    lblConsumed->setText(QString::number(total, 'f', 2));
    optOn->setEnabled(false);
    optOff->setEnabled(true);
}

void frmPipe::lblSave_Click()
{
    QString flag;
    if (optOff->isChecked()) {
        // Stopping within the same clock hour as the start gives 0 hours and is refused here, as
        // is an item without a rate.
        if (vb::Val(lblConsumed->text()) == 0) {
            MsgBox(QStringLiteral("Total Consumed is Zero(0), You are not Allow to Save this Amount"), vbInformation);
            return;
        }
        // Stopping the pipe records it with its total: the stop is what charges it.
        flag = QStringLiteral("1");
    } else if (optOn->isChecked()) {
        flag = QStringLiteral("0");
    } else {
        flag = QStringLiteral("1");
    }
    const QDateTime start = readTime(txtStart->text());
    if (!start.isValid()) {
        MsgBox(QStringLiteral("The starting time is not a valid date and time."), vbInformation);
        return;
    }
    {
        Transaction t(db());
        // The slip number is held in a local until the commit, so a failure leaves m_slip as it
        // was.
        QString slip = m_slip;
        // Starting the pipe draws a slip number inside the same transaction that records the
        // start, so the two are committed together.
        if (flag == QLatin1String("0"))
            slip = Draw_ChargeSlip(db(), admission());
        db().call(QStringLiteral("Station..sp_OpenCloseTank"),
                  {gStationID.toString(), hospitalNumber(), admission(), Code, start, gCurrentUser->EmployeeCode(), slip,
                   vb::Val(lblConsumed->text()), flag});
        t.commit();
        m_slip = slip;
    }
    Unload();
}
