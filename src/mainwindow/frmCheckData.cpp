/*
 * Fills in the admitting diagnosis, chief complaint and diet of the patient whose chart is held by
 * frmFinal. Form_Load reads that patient's history into the boxes, eventFilter shapes what is
 * typed there, and Search_Diet turns the diet text into a name and a code. cmdOption_Click then
 * saves to the database first and updates the chart only after the commit, so the chart does not
 * show values from a save that failed. The chart form is the only source of the admission number,
 * both on loading and on saving.
 */
#include "mainwindow/frmCheckData.h"
#include "components/keypreview.h"

#include "chart/frmFinal.h"
#include "components/clsKeyPress.h"
#include "components/clsPatientSearch.h"
#include "platform/db/connection.h"
#include "shared/globals.h"
#include "shared/modCommon.h"

#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QWidget* frmCheckData::createWindow()
{
    return new QDialog;
}

void frmCheckData::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("Please Enter the Missing Information"));
    w->resize(520, 300);
    auto* layout = new QVBoxLayout(w);

    // Builds one titled frame around one line edit. The box is a child of its frame and gets its
    // layout there, so the frames simply stack in the order of the calls below.
    auto entry = [&](Ctl<QGroupBox>& frame, const char* frameName, const QString& caption, Ctl<QLineEdit>& box,
                     const char* boxName) {
        frame = addControl<QGroupBox>(w, frameName);
        frame->setTitle(caption);
        box = addControl<QLineEdit>(frame, boxName);
        (new QVBoxLayout(frame))->addWidget(box);
        layout->addWidget(frame);
    };
    entry(fraEntry0, "fraEntry_0", QStringLiteral("Admitting Diagnosis"), txtEntry0, "txtEntry_0");
    entry(fraEntry1, "fraEntry_1", QStringLiteral("Chief Complaints"), txtEntry1, "txtEntry_1");

    fraDiet = addControl<QGroupBox>(w, "fraDiet");
    fraDiet->setTitle(QStringLiteral("Diet Name"));
    auto* diet = new QHBoxLayout(fraDiet);
    txtDiet0 = addControl<QLineEdit>(fraDiet, "txtDiet_0");
    txtDiet1 = addControl<QLineEdit>(fraDiet, "txtDiet_1");
    txtDiet1->setMaximumWidth(80);
    cmdDiet = addControl<QPushButton>(fraDiet, "cmdDiet");
    cmdDiet->setText(QStringLiteral("..."));
    // Inside a QDialog push buttons are auto-default, so Enter in a box would press one of them.
    // It is turned off here and on Save and Close, which leaves Enter to eventFilter.
    cmdDiet->setAutoDefault(false);
    diet->addWidget(txtDiet0, 1);
    diet->addWidget(txtDiet1);
    diet->addWidget(cmdDiet);
    layout->addWidget(fraDiet);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdOption0 = addControl<QPushButton>(w, "cmdOption_0");
    cmdOption0->setText(QStringLiteral("&Save"));
    cmdOption1 = addControl<QPushButton>(w, "cmdOption_1");
    cmdOption1->setText(QStringLiteral("&Close"));
    for (QPushButton* b : {cmdOption0.data(), cmdOption1.data()}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    // The apostrophe never reaches a box of this dialog.
    for (QLineEdit* box : {txtEntry0.data(), txtEntry1.data(), txtDiet0.data(), txtDiet1.data()})
        box->installEventFilter(this);

    connect(cmdDiet, &QPushButton::clicked, this, [this] { cmdDiet_Click(); });
    connect(cmdOption0, &QPushButton::clicked, this, [this] { cmdOption_Click(0); });
    connect(cmdOption1, &QPushButton::clicked, this, [this] { cmdOption_Click(1); });
}

void frmCheckData::Form_Load()
{
    frmFinal& chart = form<frmFinal>();
    chart.Load();
    // The chart's own admission, read afresh into a search of its own: the
    // shared search holds the patient list's pick.
    clsPatientSearch own;
    QString idNum = chart.AdmissionNumber();
    // When the admission does not validate, the diagnosis and complaint boxes stay blank, while
    // the diet name is still taken from the chart.
    if (own.ValidateAdmission(idNum)) {
        txtEntry0->setText(own.Admission().History.AdmittingDiagnosis);
        txtEntry1->setText(own.Admission().History.ChiefComplaint);
    }
    txtDiet0->setText(chart.Diet());
}

bool frmCheckData::eventFilter(QObject* watched, QEvent* event)
{
    // Keys count only once the form is loaded. The filter sits on all four boxes: swallowed keys
    // stop here for each of them, while the Enter and capitals handling is for txtDiet0 alone.
    if (event->type() == QEvent::KeyPress && isLoaded()) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString typed = key->text();
        if (Is_SwallowedKey(key))
            return true;
        if (watched == txtDiet0.data()) {
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                Search_Diet();
                return true;
            }
            // Diet names are typed in capitals.
            if (typed.size() == 1 && typed.at(0).isPrint()) {
                // The typed character is inserted by hand in its upper-case form and the event is
                // eaten, or it would appear twice: "a" (97) goes in as "A" (65). insert() also
                // replaces a selection, as normal typing does. Backspace, arrows and Ctrl
                // combinations yield no printable character and take the usual path.
                int keyAscii = typed.at(0).unicode();
                if (gKeyFilter)
                    gKeyFilter->AllUppers(keyAscii);
                else
                    keyAscii = QChar(char16_t(keyAscii)).toUpper().unicode();
                txtDiet0->insert(QString(QChar(char16_t(keyAscii))));
                return true;
            }
        }
    }
    return Form::eventFilter(watched, event);
}

bool frmCheckData::Search_Diet()
{
    if (!isLoaded())
        return false;
    const QString text = txtDiet0->text().trimmed();
    if (text.isEmpty())
        return false;
    static const QString select = QStringLiteral("SELECT DietID, Diet FROM BUILD_FILE..tbCoDiet ");
    // An exact code wins over a name, so a text that is both a code and the start of a name
    // selects the code.
    RecordSet rs = db().open(select + QStringLiteral("WHERE DietID = ?"), {text});
    if (rs.Eof()) {
        QString prefix = text;
        // The wildcards are removed from the typed text so that it matches only as a literal
        // beginning. Two rows are enough to tell a single match from an ambiguous one, hence the
        // limit.
        prefix.remove(QLatin1Char('%')).remove(QLatin1Char('_'));
        rs = db().open(select + QStringLiteral("WHERE Diet LIKE ? ORDER BY DietID LIMIT 2"), {prefix + QLatin1Char('%')});
        if (rs.RecordCount() != 1)
            return false;
    }
    txtDiet0->setText(rs.Fields(QStringLiteral("Diet")).toString());
    txtDiet1->setText(rs.Fields(QStringLiteral("DietID")).toString());
    return true;
}

void frmCheckData::cmdOption_Click(int Index)
{
    if (Index == 1) {
        Unload();
        return;
    }
    if (txtDiet0->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Can't save a blank diet."), vbExclamation, QStringLiteral("Notification"));
        return;
    }
    frmFinal& chart = form<frmFinal>();
    chart.Load();
    // Both texts are read once, so the strings sent to the database are the same ones shown in the
    // chart afterwards.
    const QString diagnosis = txtEntry0->text();
    const QString complaints = txtEntry1->text();
    try {
        Transaction t;
        // The procedure is given the diet's code from txtDiet1, whereas the chart further down is
        // given its name from txtDiet0.
        db().call(QStringLiteral("STATION..Nurse_UpdatePatientHistory"),
                  {chart.AdmissionNumber(), txtDiet1->text(), diagnosis, complaints});
        t.commit();
    } catch (const std::exception& e) {
        // The chart keeps what it showed. A failed save kept nothing and may
        // be made again; one whose commit is in doubt may have been kept,
        // and this window posts nothing more until it is opened again.
        Show_Error(e);
        return;
    }
    chart.ShowPatientHistory(diagnosis, complaints, txtDiet0->text());
    Unload();
}
