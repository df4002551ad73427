/*
 * Lets a user give the chart's patient a new diet order. Change_Diet is the way in: it checks the
 * right, shows the window modally and then reads the diet back into the chart. Form_Load fetches
 * the old diet, its code and its remarks; Search_Diet puts a catalogue entry over the code and
 * remarks; Save_Diet posts them. The order itself carries the hidden code, while the visible new
 * name serves the search and the audit line. The patient's numbers are asked of the chart form
 * when needed and not held here.
 */
#include "chart/frmPostDiet.h"
#include "components/keypreview.h"

#include "chart/chartfreetext.h"
#include "chart/frmFinal.h"
#include "components/clsCodeSearch.h"
#include "platform/db/connection.h"
#include "platform/ui/columnlimit.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/globals.h"
#include "shared/modCommon.h"
#include "shared/modUserRights.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The code search's list of the hospital's diets.
constexpr int kDiets = 6;

// The chart's patient keys: only the chart opens this window.
QString chartIdNum()
{
    return form<frmFinal>().AdmissionNumber();
}

QString chartHospNum()
{
    return form<frmFinal>().HospitalNumber();
}

} // namespace

QWidget* frmPostDiet::createWindow()
{
    return new QDialog;
}

void frmPostDiet::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("Post New Diet"));
    auto* grid = new QGridLayout(w);
    auto label = [&](const char* text, int row) {
        grid->addWidget(new QLabel(QString::fromLatin1(text), w), row, 0);
    };
    label("Old Diet", 0);
    txtOldDiet = addControl<QLineEdit>(w, "txtOldDiet");
    txtOldDiet->setReadOnly(true);
    grid->addWidget(txtOldDiet, 0, 1, 1, 2);
    label("New Diet", 1);
    txtNewDiet = addControl<QLineEdit>(w, "txtNewDiet");
    // Wide enough for the catalogue's names ("NOTHING PER OREM") to show whole.
    txtNewDiet->setMinimumWidth(txtNewDiet->fontMetrics().horizontalAdvance(QString(24, QLatin1Char('N'))));
    grid->addWidget(txtNewDiet, 1, 1);
    cmdSearchDiet = addControl<QPushButton>(w, "cmdSearchDiet");
    cmdSearchDiet->setText(QStringLiteral("..."));
    cmdSearchDiet->setFixedWidth(32);
    grid->addWidget(cmdSearchDiet, 1, 2);
    label("Remarks", 2);
    txtRemarks = addControl<QLineEdit>(w, "txtRemarks");
    limitToColumn(txtRemarks, QStringLiteral("PATIENT_DATA..tbPatient2"), QStringLiteral("DietRemarks"));
    grid->addWidget(txtRemarks, 2, 1, 1, 2);
    chkExtraMeal = addControl<QCheckBox>(w, "chkExtraMeal");
    chkExtraMeal->setText(QStringLiteral("Extra Meal"));
    grid->addWidget(chkExtraMeal, 3, 1);
    txtDietCode = addControl<QLineEdit>(w, "txtDietCode");
    txtDietCode->hide();
    Command1_0 = addControl<QPushButton>(w, "Command1_0");
    Command1_0->setText(QStringLiteral("&Save"));
    // A QDialog's push buttons are auto-default unless told otherwise, and Enter in a text box
    // could then press Save or Close.
    Command1_0->setAutoDefault(false);
    Command1_1 = addControl<QPushButton>(w, "Command1_1");
    Command1_1->setText(QStringLiteral("&Close"));
    Command1_1->setAutoDefault(false);
    grid->addWidget(Command1_0, 4, 1);
    grid->addWidget(Command1_1, 4, 2);

    connect(cmdSearchDiet, &QPushButton::clicked, this, &frmPostDiet::cmdSearchDiet_Click);
    connect(Command1_0, &QPushButton::clicked, this, [this] { Command1_Click(0); });
    connect(Command1_1, &QPushButton::clicked, this, [this] { Command1_Click(1); });
    // The window sees every key before its boxes.
    for (QWidget* child : w->findChildren<QWidget*>())
        child->installEventFilter(this);
}

// The old diet is the text the chart already shows, not a fresh read; the code and remarks come
// from the database. An admission without a row starts with both empty, which makes the first Save
// open the catalogue instead of posting.
void frmPostDiet::Form_Load()
{
    frmFinal& chart = form<frmFinal>();
    txtOldDiet->setText(chart.isLoaded() ? chart.Diet() : QString());
    if (!Get_CurrentDiet(chartIdNum().trimmed())) {
        txtDietCode->clear();
        txtRemarks->clear();
    }
    // Taken last, after the remarks are loaded or cleared: a catalogue pick or typing overwrites
    // the box, and the audit line still needs the earlier text.
    OldRemarks = txtRemarks->text();
}

bool frmPostDiet::Get_CurrentDiet(const QString& IdNum)
{
    RecordSet rs = db().open(QStringLiteral("SELECT DietID, DietRemarks FROM PATIENT_DATA..tbPatient2 WHERE IDNum = ?"), {IdNum});
    if (rs.Eof())
        return false;
    txtDietCode->setText(rs.Fields(QStringLiteral("DietID")).toString());
    txtRemarks->setText(rs.Fields(QStringLiteral("DietRemarks")).toString());
    return true;
}

void frmPostDiet::Search_Diet(const QString& SearchText)
{
    if (!gCodeSearch)
        return;
    const clsCodeSearchRecord* diet = gCodeSearch->DietRecord();
    // The catalogue is always offered, whatever mode another window left
    // the shared search in.
    if (!gCodeSearch->SearchListing(SearchText, kDiets, true))
        return;
    txtNewDiet->setText(diet->Diet());
    txtDietCode->setText(diet->ResultCode());
    // Replaces the loaded remarks and whatever was typed, so a patient's own remarks have to go in
    // after the pick.
    txtRemarks->setText(diet->Remarks());
}

void frmPostDiet::cmdSearchDiet_Click()
{
    Search_Diet(QString());
}

void frmPostDiet::Command1_Click(int Index)
{
    if (Index == 1) {
        Unload();
        return;
    }
    Save_Diet();
}

// Stops before any write when no diet code is set or the signer comes back blank. In the first
// case the catalogue opens and the user has to press Save again, even after picking a diet.
void frmPostDiet::Save_Diet()
{
    QString signer;
    if (txtDietCode->text().isEmpty()) {
        cmdSearchDiet_Click();
        return;
    }
    ExtraMeal = chkExtraMeal->isChecked() ? QStringLiteral("Y") : QString();
    form<frmTransaction_UserValidation>().RequireRight(UserRight::DietAndClearance, RightsRefusal::PostNewDiet);
    signer = form<frmTransaction_UserValidation>().Validate();
    if (signer.trimmed().isEmpty())
        return;
    try {
        Get_ServerDate();
        const QString idNum = chartIdNum();
        // Converted once, so the order and the audit line carry the same text.
        const QString remarks = Chart_StoredText(txtRemarks->text());
        Transaction t;
        db().call(QStringLiteral("STATION..Nurse_AppendDiet"),
                  {idNum, chartHospNum(), txtDietCode->text(), gServerDate, remarks, form<frmTransaction_UserValidation>().signerName(), ExtraMeal});
        // Old diet SOFT without remarks, changed to LIQUID with stored remarks WARM, gives
        // "OLDDIET:SOFT OLDREMARKS: NEWDIET:LIQUID NEWREMARKS:WARM". It shares the transaction
        // with the order, so neither is committed alone.
        db().call(QStringLiteral("STATION..sp_Save_Station_Logs"),
                  {idNum.trimmed(),
                   QStringLiteral("OLDDIET:") + txtOldDiet->text() + QStringLiteral(" OLDREMARKS:") + OldRemarks + QStringLiteral(" NEWDIET:") + txtNewDiet->text() + QStringLiteral(" NEWREMARKS:") + remarks,
                   signer, gStationID.toString()});
        t.commit();
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("Error While Saving New Diet  ") + QString::fromUtf8(e.what()));
        return;
    }
    // The chart shows what the database now holds once the window has
    // closed (Change_Diet), whether saved or not.
    MsgBox(QStringLiteral("Successfully updated patient's diet."), vbInformation, QStringLiteral("Notification"));
    Unload();
}

// No apostrophe reaches a box of the window.
bool frmPostDiet::Form_KeyPress(const QKeyEvent* key)
{
    return Is_SwallowedKey(key);
}

bool frmPostDiet::eventFilter(QObject* watched, QEvent* event)
{
    // Keys are looked at only once the form is loaded. The window's own test goes first, for each
    // child, and a key it takes does not reach the search box's handler.
    if (event->type() == QEvent::KeyPress && isLoaded()) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (Form_KeyPress(key))
            return true;
        if (watched == txtNewDiet.data() && txtNewDiet_KeyPress(key))
            return true;
    }
    return Form::eventFilter(watched, event);
}

bool frmPostDiet::txtNewDiet_KeyPress(QKeyEvent* key)
{
    // Enter is used up even when nothing is picked; passed on, it would reach the dialog, which
    // can press its default button.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        Search_Diet(txtNewDiet->text());
        return true;
    }
    const QString t = key->text();
    // A typed "a" differs from "A", so the capital is inserted at the cursor and the key dropped;
    // "5" equals its upper case and takes the normal path, as do keys without printable text.
    if (!t.isEmpty() && t.at(0).isPrint() && t != t.toUpper()) {
        txtNewDiet->insert(t.toUpper());
        return true;
    }
    return false;
}

void Change_Diet()
{
    if (!Check_UserRights(QStringLiteral("6"))) {
        MsgBox(QStringLiteral("Sorry, you don't have access right to Post New Diet."), vbInformation,
               QStringLiteral("Notification"));
        return;
    }
    form<frmPostDiet>().Show(vbModal);
    form<frmPostDiet>().Unload();
    frmFinal& chart = form<frmFinal>();
    if (!chart.isLoaded())
        return;
    // The outer join keeps the patient's row when the DietID has no catalogue entry; the chart
    // then shows an empty diet.
    RecordSet rs = db().open(QStringLiteral("SELECT tbCoDiet.Diet, tbpatient2.DietID FROM PATIENT_DATA..tbpatient2 AS tbpatient2 "
                                            "LEFT OUTER JOIN BUILD_FILE..tbCoDiet AS tbCoDiet ON tbpatient2.DietID = tbCoDiet.DietID "
                                            "WHERE tbpatient2.IDNum = ?"),
                             {chart.AdmissionNumber()});
    chart.SetDiet(rs.Eof() ? QString() : rs.Fields(QStringLiteral("Diet")).toString());
}
