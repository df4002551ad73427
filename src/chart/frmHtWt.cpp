/*
 * Lets the user enter a chart patient's height and weight in a small modal dialog and saves them
 * under a validated signature. Opening fills the boxes from the chart's header and keeps those
 * values as the old ones for the log. Saving writes the measurements and a log entry in one
 * transaction, shows the new values in the header and closes the window. Key presses pass through
 * a filter that drops unwanted characters before the boxes see them. After the dialog ends, the
 * chart's own patient record is read again.
 */
#include "chart/frmHtWt.h"
#include "components/keypreview.h"

#include "chart/frmFinal.h"
#include "components/clsPatientSearch.h"
#include "platform/db/connection.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/globals.h"
#include "shared/modCommon.h"

#include <QDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QString chartIdNum()
{
    return form<frmFinal>().AdmissionNumber();
}

// "I" or "O" for the patient whose height and weight are entered.
QString chartPatientType()
{
    return form<frmFinal>().PatientType();
}

// Heights and weights are typed as numbers, with "." and "/" allowed.
bool measureKey(const QString& text)
{
    // Keys without text, such as the arrows, must pass or the user could not move within the box.
    if (text.isEmpty())
        return true; // navigation keys
    const QChar c = text.at(0);
    // Codes below 32 are control characters, so Backspace (8) and Tab (9) still work. "7" and "."
    // pass, while "a" and "-" are refused.
    return c.unicode() < 32 || c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('/');
}

} // namespace

// Index 1 is the height box and index 0 the weight box, the reverse of the label indexes. Any
// other index gives nullptr.
QLineEdit* frmHtWt::txtHeight(int Index) const
{
    return Index == 0 ? m_txtHeight0.data() : Index == 1 ? m_txtHeight1.data()
                                                         : nullptr;
}

QLabel* frmHtWt::Label1(int Index) const
{
    return Index == 0 ? m_label0.data() : Index == 1 ? m_label1.data()
                                                     : nullptr;
}

QWidget* frmHtWt::createWindow()
{
    return new QDialog;
}

void frmHtWt::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("Height and Weight Entry"));
    auto* grid = new QGridLayout(w);
    m_label0 = addControl<QLabel>(w, "Label1_0");
    m_label0->setText(QStringLiteral("Height                        cm."));
    m_label1 = addControl<QLabel>(w, "Label1_1");
    m_label1->setText(QStringLiteral("Weight                       kg."));
    m_txtHeight1 = addControl<QLineEdit>(w, "txtHeight_1");
    m_txtHeight0 = addControl<QLineEdit>(w, "txtHeight_0");
    // Six characters hold an entry such as "172.55" and no more.
    for (QLineEdit* box : {m_txtHeight1.data(), m_txtHeight0.data()})
        box->setMaxLength(6);
    grid->addWidget(m_label0, 0, 0);
    grid->addWidget(m_txtHeight1, 0, 1);
    grid->addWidget(m_label1, 1, 0);
    grid->addWidget(m_txtHeight0, 1, 1);
    cmdOption0 = addControl<QPushButton>(w, "cmdOption_0");
    cmdOption0->setText(QStringLiteral("&Save"));
    cmdOption1 = addControl<QPushButton>(w, "cmdOption_1");
    cmdOption1->setText(QStringLiteral("&Close"));
    grid->addWidget(cmdOption0, 2, 0);
    grid->addWidget(cmdOption1, 2, 1);
    QWidget::setTabOrder(m_txtHeight1, m_txtHeight0);
    QWidget::setTabOrder(m_txtHeight0, cmdOption0);
    QWidget::setTabOrder(cmdOption0, cmdOption1);

    connect(cmdOption0, &QPushButton::clicked, this, [this] { cmdOption_Click(0); });
    connect(cmdOption1, &QPushButton::clicked, this, [this] { cmdOption_Click(1); });
    // Runs after all controls exist, because findChildren returns only those already created.
    for (QWidget* child : w->findChildren<QWidget*>())
        child->installEventFilter(this);
}

void frmHtWt::Form_Load()
{
    frmFinal& chart = form<frmFinal>();
    // Kept unchanged while the user types, since the save logs them beside the new values.
    OldHeight = chart.isLoaded() ? chart.Height() : QString();
    OldWeight = chart.isLoaded() ? chart.Weight() : QString();
    txtHeight(1)->setText(OldHeight);
    txtHeight(0)->setText(OldWeight);
}

void frmHtWt::cmdOption_Click(int Index)
{
    if (Index == 1) {
        Unload();
        return;
    }
    Save_HeightWeight();
}

void frmHtWt::Save_HeightWeight()
{
    // An empty signer ends the save with nothing written and the window still open, so the entries
    // are kept.
    const QString signer = form<frmTransaction_UserValidation>().Validate();
    if (signer.isEmpty())
        return;
    const QString height = txtHeight(1)->text();
    const QString weight = txtHeight(0)->text();
    try {
        const QString idNum = chartIdNum();
        // Both calls share this transaction, and commit is reached only when neither throws, so a
        // measurement is not committed without its log entry.
        Transaction t;
        db().call(QStringLiteral("STATION..sp_Nurse_Save_Patient_HTWT"), {idNum, height, weight});
        // Changing 170 and 65 to 172 and 66 logs "OLDH:170 OLDW:65 NEWH:172 NEWW:66".
        db().call(QStringLiteral("STATION..sp_Save_Station_Logs"),
                  {idNum.trimmed(),
                   QStringLiteral("OLDH:") + OldHeight + QStringLiteral(" OLDW:") + OldWeight + QStringLiteral(" NEWH:") + height + QStringLiteral(" NEWW:") + weight,
                   signer, gStationID.toString()});
        t.commit();
    } catch (const std::exception& e) {
        MsgBox(QString::fromUtf8(e.what()), vbInformation, QStringLiteral("Notification"));
        // Leaves the dialog open with its text, so the user can try again.
        return;
    }
    MsgBox(QStringLiteral("Height and Weight was succesfully updated."), vbInformation, QStringLiteral("Notification"));
    frmFinal& chart = form<frmFinal>();
    if (chart.isLoaded()) {
        chart.SetHeightWeight(height, weight);
    }
    Unload();
}

bool frmHtWt::txtHeight_KeyPress(int Index, QKeyEvent* key)
{
    Q_UNUSED(Index);
    // True means the key is used up, hence the negation of measureKey.
    return !measureKey(key->text());
}

// No apostrophe reaches a box of the window.
bool frmHtWt::Form_KeyPress(const QKeyEvent* key)
{
    return Is_SwallowedKey(key);
}

bool frmHtWt::eventFilter(QObject* watched, QEvent* event)
{
    // The window-wide check comes first and covers every filtered control; the number check
    // applies to the two boxes alone.
    if (event->type() == QEvent::KeyPress && isLoaded()) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (Form_KeyPress(key))
            return true;
        if ((watched == m_txtHeight0.data() || watched == m_txtHeight1.data())
            && txtHeight_KeyPress(watched == m_txtHeight0.data() ? 0 : 1, key))
            return true;
    }
    return Form::eventFilter(watched, event);
}

void Open_HeightWeight()
{
    form<frmHtWt>().Show(vbModal);
    form<frmHtWt>().Unload();
    // The chart's own record of the patient just measured (an admission or
    // a visit) is read again; the list's pick is not touched.
    clsPatientSearch& own = form<frmFinal>().PatientSearch();
    // Runs whether the user saved or just closed. Any type other than "I" refreshes the outpatient
    // record.
    if (chartPatientType() == QLatin1String("I"))
        own.Admission().Refresh();
    else
        own.PatientClass().clsOutPatient().Refresh();
}
