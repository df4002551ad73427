/*
 * Takes in vital signs, lists the admission's entries in a grid, and edits, deletes and prints
 * them. Get_VitalSigns is the common starting point: it ends any edit, clears the boxes and
 * reloads the grid, and it runs again after a save or a delete. Edit copies the selected row into
 * the boxes and keeps its transaction number in m_editTransNum; whether that is empty decides if
 * Save adds an entry or changes one. Key presses pass through eventFilter to vitalSignKey, which
 * drops unwanted characters and lets Enter check a value and move on.
 */
#include "chart/pgVitalSigns.h"
#include "chart/chartpatient.h"

#include "chart/modVitalSigns.h"
#include "components/clsCurrentuser.h"
#include "components/clsRequest.h"
#include "platform/db/connection.h"
#include "platform/ui/conventions.h"
#include "platform/ui/fit.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "platform/ui/msgbox.h"
#include "platform/vb/vb.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/globals.h"
#include "shared/modCommon.h"
#include "shared/modPatientRoom.h"
#include "shared/modReports.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// Grid columns.
enum Col {
    // Data columns start at 1 because column 0 is the narrow margin at the left. The numbers have
    // to agree with kListFields, the format string and the widths in Get_VitalSigns.
    colDateTime = 1,
    colBP = 2,
    colTemp = 3,
    colRR = 4,
    colPR = 5,
    colO2 = 6,
    colEncoder = 7,
    colItemID = 8,
    colProtocol = 9,
    colRemarks = 10,
    colRemarks2 = 11,
    colSchedule = 12,
    colTransNum = 13
};

// Field names of the list in column order, shifted by one: column c shows kListFields[c - 1], so
// colTemp, which is 3, reads "Temperature" at index 2.
const char* const kListFields[] = {"Date / Time", "BLOOD PRESSURE", "Temperature", "RESPIRATORY RATE", "Pulse RATE",
                                   "Oxygen Saturation", "Encoder", "ItemID", "Protocol", "Remarks", "Remarks2",
                                   "ScheduleTime", "TransNum"};

// A value as the grid shows it: its text, "" for Null.
QString cellText(const QVariant& v)
{
    // Null is caught before the conversion, so CStr is given real values only.
    if (v.isNull() || !v.isValid())
        return QString();
    return vb::CStr(v);
}

// The admission's entries: list kind "4" of the request component, or the
// same list read directly while the component is not created (a page
// driven on its own).
RecordSet requestList(const QString& idNum)
{
    if (gNurseRequest)
        return gNurseRequest->GetRequests(db().ConnectionString(), idNum, QStringLiteral("4"));
    return VS_EntryList(idNum);
}

QString refusal(const QString& encoder)
{
    return QStringLiteral("Sorry, only Mr./Ms. ") + encoder + QStringLiteral(" may delete this patient's vital signs.");
}

} // namespace

// Only builds the controls; the grid stays without entries until Get_VitalSigns is run.
pgVitalSigns::pgVitalSigns(ChartPatient& chart, QWidget* parent) : QWidget(parent), m_chart(chart)
{
    setObjectName(QStringLiteral("pgVitalSigns"));
    buildControls();
}

// Creates the entry frame, the grid and the buttons, then connects them. The object names are
// fixed strings, and indexed ones such as "txtBloodPressure_0" carry the index in the name.
void pgVitalSigns::buildControls()
{
    auto* layout = new QVBoxLayout(this);

    fraVitalSigns = new QGroupBox(QStringLiteral("Vital Signs Data Entry:"), this);
    fraVitalSigns->setObjectName(QStringLiteral("fraVitalSigns"));
    layout->addWidget(fraVitalSigns);
    auto* entry = new QGridLayout(fraVitalSigns);

    auto makeBox = [this](const char* name, int maxLength) {
        auto* box = new QLineEdit(fraVitalSigns);
        box->setObjectName(QString::fromLatin1(name));
        box->setMaxLength(maxLength);
        // Only digits, "." and "/" ever reach a value box, typed or pasted.
        box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9./]*")), box));
        // Sends the box's key presses to eventFilter, which handles Enter and drops characters
        // before the line edit gets them.
        box->installEventFilter(this);
        return box;
    };
    txtBloodPressure[0] = makeBox("txtBloodPressure_0", 3);
    txtBloodPressure[1] = makeBox("txtBloodPressure_1", 3);
    txtTemperature = makeBox("txtTemperature", 4);
    txtRespiratoryrate = makeBox("txtRespiratoryrate", 3);
    txtPulserate = makeBox("txtPulserate", 3);
    txtO2Sat = makeBox("txtO2Sat", 3);
    // The width asked for is one character more than the box accepts, for example 4 for a pulse
    // rate of three digits.
    for (QLineEdit* box : {txtBloodPressure[0], txtBloodPressure[1], txtTemperature, txtRespiratoryrate, txtPulserate, txtO2Sat})
        fitToChars(box, box->maxLength() + 1);

    auto label = [this](const QString& text) { return new QLabel(text, fraVitalSigns); };
    auto* bp = new QHBoxLayout;
    bp->addWidget(txtBloodPressure[0]);
    bp->addWidget(label(QStringLiteral("/")));
    bp->addWidget(txtBloodPressure[1]);
    entry->addWidget(label(QStringLiteral("Blood Pressure")), 0, 0);
    entry->addLayout(bp, 0, 1);
    entry->addWidget(label(QStringLiteral("Temperature")), 1, 0);
    entry->addWidget(txtTemperature, 1, 1);
    entry->addWidget(label(QStringLiteral("ºC")), 1, 2);
    entry->addWidget(label(QStringLiteral("Respiratory Rate")), 2, 0);
    entry->addWidget(txtRespiratoryrate, 2, 1);
    entry->addWidget(label(QStringLiteral("/ min.")), 2, 2);
    entry->addWidget(label(QStringLiteral("Pulse Rate")), 3, 0);
    entry->addWidget(txtPulserate, 3, 1);
    entry->addWidget(label(QStringLiteral("/ min.")), 3, 2);
    entry->addWidget(label(QStringLiteral("Oxygen Saturation")), 4, 0);
    entry->addWidget(txtO2Sat, 4, 1);

    dtpVSDate = new QDateEdit(fraVitalSigns);
    dtpVSDate->setObjectName(QStringLiteral("dtpVSDate"));
    dtpVSDate->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    dtpVSDate->setCalendarPopup(true);
    dtpVSTime = new QTimeEdit(fraVitalSigns);
    dtpVSTime->setObjectName(QStringLiteral("dtpVSTime"));
    dtpVSTime->setDisplayFormat(QStringLiteral("hh:mm:ss AP"));
    auto* when = new QHBoxLayout;
    when->addWidget(dtpVSDate);
    when->addWidget(dtpVSTime);
    // A date or time the boxes cannot take is refused like the tab's other
    // entries.
    setRefusalTitle(dtpVSDate, QStringLiteral("Notification"));
    setRefusalTitle(dtpVSTime, QStringLiteral("Notification"));
    entry->addWidget(label(QStringLiteral("Date and Time Taken")), 5, 0);
    entry->addLayout(when, 5, 1, 1, 2);

    fraMonitoringProfile = new QGroupBox(QStringLiteral("Monitoring Profile"), fraVitalSigns);
    fraMonitoringProfile->setObjectName(QStringLiteral("fraMonitoringProfile"));
    auto* profile = new QVBoxLayout(fraMonitoringProfile);
    cmbProfile = new QComboBox(fraMonitoringProfile);
    cmbProfile->setObjectName(QStringLiteral("cmbProfile"));
    cmbProfile->addItems(VS_Protocols());
    // Has to follow addItems, because filling an empty combo box selects its first item. With -1
    // no protocol is preselected and the nurse has to pick one.
    cmbProfile->setCurrentIndex(-1);
    profile->addWidget(cmbProfile);
    entry->addWidget(fraMonitoringProfile, 0, 3, 3, 1);

    cmdSaveVitalSign = new QPushButton(QStringLiteral("&Save"), fraVitalSigns);
    cmdSaveVitalSign->setObjectName(QStringLiteral("cmdSaveVitalSign"));
    entry->addWidget(cmdSaveVitalSign, 5, 3);
    // The boxes keep their width; the room left over goes to the right.
    entry->setColumnStretch(4, 1);

    // Tab follows the same path through the boxes as Enter does in enterPressed; a new box needs a
    // place in both.
    setTabOrder(txtBloodPressure[0], txtBloodPressure[1]);
    setTabOrder(txtBloodPressure[1], txtTemperature);
    setTabOrder(txtTemperature, txtRespiratoryrate);
    setTabOrder(txtRespiratoryrate, txtPulserate);
    setTabOrder(txtPulserate, txtO2Sat);

    mshflexProcessed3 = new FlexGrid(this);
    mshflexProcessed3->setObjectName(QStringLiteral("mshflexProcessed_3"));
    layout->addWidget(mshflexProcessed3, 1);

    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    auto button = [this, buttons](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
        return b;
    };
    cmdEditVitalSigns = button("cmdEditVitalSigns", QStringLiteral("Edit"));
    cmdCancelEditVitalSigns = button("cmdCancelEditVitalSigns", QStringLiteral("Cancel"));
    // Cancel is shown while an entry is being edited, in the place of Edit and Delete.
    cmdCancelEditVitalSigns->setVisible(false);
    cmdDeleteVitalSign = button("cmdDeleteVitalSign", QStringLiteral("Delete"));
    buttons->addStretch(1);
    cmdPrintVitalSigns = button("cmdPrintVitalSigns", QStringLiteral("&Print"));
    cmdVitalExit1 = button("cmdVitalExit_1", QStringLiteral("&Refresh"));

    connect(cmdSaveVitalSign, &QPushButton::clicked, this, &pgVitalSigns::cmdSaveVitalSign_Click);
    connect(cmdEditVitalSigns, &QPushButton::clicked, this, &pgVitalSigns::cmdEditVitalSigns_Click);
    connect(cmdCancelEditVitalSigns, &QPushButton::clicked, this, &pgVitalSigns::cmdCancelEditVitalSigns_Click);
    connect(cmdDeleteVitalSign, &QPushButton::clicked, this, &pgVitalSigns::cmdDeleteVitalSign_Click);
    connect(cmdPrintVitalSigns, &QPushButton::clicked, this, &pgVitalSigns::cmdPrintVitalSigns_Click);
    connect(cmdVitalExit1, &QPushButton::clicked, this, [this] { cmdVitalExit_Click(1); });
}

// Turns the box named by a check into its widget. None gives a null pointer, so a caller that may
// get None has to test the result, as the save does.
QLineEdit* pgVitalSigns::boxOf(VSBox box) const
{
    switch (box) {
    case VSBox::Systolic:
        return txtBloodPressure[0];
    case VSBox::Diastolic:
        return txtBloodPressure[1];
    case VSBox::Temperature:
        return txtTemperature;
    case VSBox::RespiratoryRate:
        return txtRespiratoryrate;
    case VSBox::PulseRate:
        return txtPulserate;
    case VSBox::OxygenSaturation:
        return txtO2Sat;
    case VSBox::None:
        break;
    }
    return nullptr;
}

// The base class gets everything but key presses in the six value boxes. For those, true means the
// key is used up and false lets the box handle it as usual.
bool pgVitalSigns::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == txtBloodPressure[0] || watched == txtBloodPressure[1])
            return txtBloodPressure_KeyPress(watched == txtBloodPressure[0] ? 0 : 1, key);
        if (watched == txtTemperature)
            return txtTemperature_KeyPress(key);
        if (watched == txtRespiratoryrate)
            return txtRespiratoryrate_KeyPress(key);
        if (watched == txtPulserate)
            return txtPulserate_KeyPress(key);
        if (watched == txtO2Sat)
            return txtO2Sat_KeyPress(key);
    }
    return QWidget::eventFilter(watched, event);
}

bool pgVitalSigns::txtBloodPressure_KeyPress(int Index, QKeyEvent* key)
{
    return vitalSignKey(Index == 0 ? VSBox::Systolic : VSBox::Diastolic, key);
}

bool pgVitalSigns::txtTemperature_KeyPress(QKeyEvent* key)
{
    return vitalSignKey(VSBox::Temperature, key);
}

bool pgVitalSigns::txtRespiratoryrate_KeyPress(QKeyEvent* key)
{
    return vitalSignKey(VSBox::RespiratoryRate, key);
}

bool pgVitalSigns::txtPulserate_KeyPress(QKeyEvent* key)
{
    return vitalSignKey(VSBox::PulseRate, key);
}

bool pgVitalSigns::txtO2Sat_KeyPress(QKeyEvent* key)
{
    return vitalSignKey(VSBox::OxygenSaturation, key);
}

// Common to the six boxes. Enter is used up here and starts the check; a printable character is
// let through if it may be part of a value. Keys without a printable character, such as Backspace,
// the arrows or Ctrl+V, go on to the box, and its validator covers pasted text.
bool pgVitalSigns::vitalSignKey(VSBox box, QKeyEvent* key)
{
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        enterPressed(box);
        return true;
    }
    const QString text = key->text();
    if (text.size() == 1 && text.at(0).isPrint()) {
        const QChar c = text.at(0);
        // isDigit also accepts digits of other scripts, so the code must be below 128 as well: "7"
        // passes, while an Arabic-Indic seven is dropped.
        if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char('.') && c != QLatin1Char('/'))
            return true; // dropped before it reaches the box
    }
    return false;
}

// Runs the check for one value and acts on its outcome by moving the focus. The box must not be
// None, since the widget is used without a test for null. The systolic text goes along with every
// check, so that another box can be judged against it.
void pgVitalSigns::enterPressed(VSBox box)
{
    QLineEdit* edit = boxOf(box);
    const VSOutcome outcome = Check_VitalSignEntry(box, edit->text(), txtBloodPressure[0]->text());
    switch (outcome) {
    case VSOutcome::GoOn:
        // Reaching the last two values turns Save on again after a cancelled edit has turned it
        // off. The oxygen saturation box can therefore be left out.
        if (box == VSBox::PulseRate || box == VSBox::OxygenSaturation)
            cmdSaveVitalSign->setEnabled(true);
        switch (box) {
        case VSBox::Systolic:
            txtBloodPressure[1]->setFocus();
            break;
        case VSBox::Diastolic:
            txtTemperature->setFocus();
            break;
        case VSBox::Temperature:
            txtRespiratoryrate->setFocus();
            break;
        case VSBox::RespiratoryRate:
            txtPulserate->setFocus();
            break;
        case VSBox::PulseRate:
            txtO2Sat->setFocus();
            break;
        case VSBox::OxygenSaturation:
            // After the last value the focus goes to the date taken, not to the Save button.
            dtpVSDate->setFocus();
            break;
        case VSBox::None:
            break;
        }
        break;
    case VSOutcome::Stay:
        edit->setFocus();
        break;
    // The fault lies with the systolic value, so the focus goes there even when Enter was pressed
    // in another box.
    case VSOutcome::BackToSystolic:
        txtBloodPressure[0]->setFocus();
        break;
    // The refused value is removed as well, while Stay leaves it in the box to be corrected.
    case VSOutcome::Emptied:
        edit->clear();
        edit->setFocus();
        break;
    }
}

// Covers the six values; the date, the time and the protocol keep what they show.
void pgVitalSigns::clearBoxes()
{
    for (QLineEdit* box : {txtBloodPressure[0], txtBloodPressure[1], txtTemperature, txtRespiratoryrate, txtPulserate, txtO2Sat})
        box->clear();
}

// Asks for a user until one is accepted. After a failed attempt, any answer but Yes ends it with
// an empty string, which the caller must take as "do not save".
QString pgVitalSigns::revalidate(const QString& question)
{
    QString signer;
    for (;;) {
        signer = form<frmTransaction_UserValidation>().Validate();
        if (!signer.isEmpty())
            return signer;
        if (MsgBox(QStringLiteral("Unable to continue this transaction. ") + vbCrLf + question, vbYesNo,
                   QStringLiteral("Confirmation"))
            != vbYes)
            return QString();
    }
}

// Brings the page back to its starting state and reads the list again. Since the edit fields are
// emptied first, a refresh during an edit abandons it, and the next save adds a new entry.
void pgVitalSigns::Get_VitalSigns()
{
    m_editTransNum.clear();
    m_editEncoder.clear();
    m_editProtocolText.clear();
    cmdCancelEditVitalSigns->setVisible(false);
    clearBoxes();
    // Both buttons depend on the same setting, which also decides further down whether the rows
    // get their transaction numbers.
    cmdEditVitalSigns->setVisible(gAllowEditDeleteVitalSigns);
    cmdDeleteVitalSign->setVisible(gAllowEditDeleteVitalSigns);

    FlexGrid* grid = mshflexProcessed3;
    try {
        Get_ServerDate();
        const QString admitted = m_chart.DateAdmitted().trimmed();
        const QDate today = gServerDate.date();
        // Limits the date taken to the span from admission to today, or from 1 January 1900 when
        // the chart has no admission date. The range is set before the date, because a date
        // outside the current range is cut to fit: after midnight, today would still lie past the
        // old end.
        dtpVSDate->setDateRange(admitted.isEmpty() ? QDate(1900, 1, 1) : vb::DateValue(admitted), today);
        dtpVSDate->setDate(today);
        dtpVSTime->setTime(gServerDate.time());

        // Drawing is off while the rows are filled. Both ways out turn it on again, as an error
        // would otherwise leave the grid frozen.
        grid->setRedraw(false);
        grid->clearRows();
        grid->setFormatString(QStringLiteral("  |<Date / Time         |<BP      |<Temp. |<R.R |<P.R  |<O.S. |<Encoder |< |< |< |< "
                                             "|<ScheduleTime|<Transaction Number"));
        grid->setRows(2);
        const int base = 1;
        grid->setColWidth(0, base);
        // Indexed by column, so the first number is a filler for column 0. Columns 8 to 11, from
        // the item to the second remark, come out 1 wide and can't be read on screen, but Edit and
        // Delete take the item and protocol texts from them. The date column gets 1900 + 1 = 1901.
        const int widths[] = {0, 1900, 800, 600, 525, 450, 450, 1700, 0, 0, 0, 0, 1900};
        for (int c = 1; c <= colSchedule; ++c)
            grid->setColWidth(c, base + widths[c]);
        grid->setColWidth(colTransNum, 0);

        RecordSet rs = requestList(m_chart.AdmissionNumber());
        // One row for the headings and one blank row at the end: three entries make five rows,
        // with the data in rows 1 to 3. An empty list still has a blank row under the headings.
        grid->setRows(rs.RecordCount() + 2);
        int row = 1;
        for (; !rs.Eof(); rs.MoveNext(), ++row) {
            for (int c = colDateTime; c <= colSchedule; ++c)
                grid->setTextMatrix(row, c, cellText(rs.Fields(QString::fromLatin1(kListFields[c - 1])).Value()));
            // Without the permission the number stays blank, and Delete does nothing for a row
            // without a number.
            if (gAllowEditDeleteVitalSigns)
                grid->setTextMatrix(row, colTransNum, cellText(rs.Fields(QStringLiteral("TransNum")).Value()));
        }
        grid->fitColumns({colTransNum});
        grid->setRedraw(true);
    } catch (const std::exception& e) {
        grid->setRedraw(true);
        Show_Error(e);
    }
}

// Checks the values, asks for a signature, applies the author rule and then stores. Each step that
// fails returns before the boxes are cleared, so the typed values stay for another attempt.
void pgVitalSigns::cmdSaveVitalSign_Click()
{
    QString signer;
    VSEntry entry;
    entry.systolic = txtBloodPressure[0]->text();
    entry.diastolic = txtBloodPressure[1]->text();
    entry.temperature = txtTemperature->text();
    entry.respiratoryRate = txtRespiratoryrate->text();
    entry.pulseRate = txtPulserate->text();
    entry.oxygenSaturation = txtO2Sat->text();
    entry.protocolIndex = cmbProfile->currentIndex();

    // Taken once at the start, so the check, the author rule and the choice between update and
    // insert agree on the mode.
    const bool editing = !m_editTransNum.isEmpty();
    VSValues values;
    VSBox focus = VSBox::None;
    // For an edit, the protocol text of the stored entry is passed along; a new entry passes null
    // instead. On refusal the check names the box to go back to, or None when the focus should
    // stay where it is.
    if (!Check_VitalSignSave(entry, m_rememberedProtocol, values, focus, editing ? &m_editProtocolText : nullptr)) {
        if (QLineEdit* box = boxOf(focus)) {
            if (focus == VSBox::OxygenSaturation)
                box->clear(); // refused as on Enter
            box->setFocus();
        }
        return;
    }

    signer = revalidate(QStringLiteral("Are you sure you want to SAVE VITAL SIGNS?"));
    if (signer.isEmpty())
        return;

    const QString idNum = m_chart.AdmissionNumber();
    // The author rule holds for the user who signs the save, not only for
    // the one logged in when Edit was pressed.
    if (editing && gEditVSByAuthor && !Check_VitalSignOwner(m_editTransNum, idNum, signer)) {
        MsgBox(refusal(m_editEncoder), vbInformation, QStringLiteral("Notification"));
        return;
    }

    try {
        Get_ServerDate();
        VSRecord r;
        r.idNum = idNum;
        // The time of the measurement comes from the boxes, not from the server clock, so readings
        // can be entered later than they were taken.
        r.taken = QDateTime(dtpVSDate->date(), dtpVSTime->time());
        r.values = values;
        // These four go into the record as typed, next to the values worked out by the check.
        r.temperature = entry.temperature;
        r.pulseRate = entry.pulseRate;
        r.respiratoryRate = entry.respiratoryRate;
        r.oxygenSaturation = entry.oxygenSaturation;
        r.userID = signer;
        r.stationID = gStationID.toString();
        if (editing) {
            // A false result means there was no entry left to change. Turning it into an error
            // keeps the page from clearing the boxes as if the edit had been stored.
            if (!Save_EditedVitalSign(m_editTransNum, r))
                throw DbError(QStringLiteral("The vital signs entry no longer exists."));
        } else {
            Save_NewVitalSign(r);
        }
    } catch (const std::exception& e) {
        Show_Error(e);
        return;
    }

    clearBoxes();
    txtBloodPressure[0]->setFocus();
    // Also ends edit mode, as the reload empties m_editTransNum and brings Edit and Delete back
    // where they are permitted.
    Get_VitalSigns();
}

// Copies the selected row into the boxes and switches the page to edit mode; the database is not
// changed until Save. Under the author rule the logged-in user is checked here, and the user who
// signs is checked again at the save.
void pgVitalSigns::cmdEditVitalSigns_Click()
{
    FlexGrid* grid = mshflexProcessed3;
    const int row = grid->Row();
    const QString transNum = grid->TextMatrix(row, colTransNum).trimmed();
    const QString encoder = grid->TextMatrix(row, colEncoder);
    if (gEditVSByAuthor) {
        // Without a current user the owner check gets an empty code instead of reading through a
        // null pointer.
        const QString user = gCurrentUser ? gCurrentUser->EmployeeCode() : QString();
        if (!Check_VitalSignOwner(transNum, m_chart.AdmissionNumber(), user)) {
            MsgBox(refusal(encoder), vbInformation, QStringLiteral("Notification"));
            return;
        }
    }
    // The blank last row has no number, so there is nothing to edit and the page stays in its
    // normal mode.
    if (transNum.isEmpty())
        return;

    // From here on Save changes this entry. The three values are kept apart from the grid, so
    // selecting another row during the edit doesn't change which entry is saved.
    m_editTransNum = transNum;
    m_editEncoder = encoder;
    m_editProtocolText = grid->TextMatrix(row, colProtocol);
    cmdCancelEditVitalSigns->setVisible(true);
    cmdSaveVitalSign->setEnabled(true);
    cmdDeleteVitalSign->setVisible(false);
    cmdEditVitalSigns->setVisible(false);

    const QString bp = grid->TextMatrix(row, colBP);
    // "120/80" has its slash at position 3 and gives "120" and "80". Text without a slash goes
    // into the diastolic box as a whole and leaves the systolic one empty.
    const int slash = bp.indexOf(QLatin1Char('/'));
    txtBloodPressure[0]->setText(slash < 0 ? QString() : bp.left(slash));
    txtBloodPressure[1]->setText(slash < 0 ? bp : bp.mid(slash + 1));
    txtTemperature->setText(grid->TextMatrix(row, colTemp));
    txtRespiratoryrate->setText(grid->TextMatrix(row, colRR));
    txtPulserate->setText(grid->TextMatrix(row, colPR));
    txtO2Sat->setText(grid->TextMatrix(row, colO2));
    const QString taken = grid->TextMatrix(row, colDateTime);
    // A cell that can't be read as a date leaves the date and time boxes as they are.
    if (vb::IsDate(taken)) {
        const QDateTime t = vb::CDate(taken);
        dtpVSDate->setDate(t.date());
        dtpVSTime->setTime(t.time());
    }
    // The entry keeps its own protocol unless the nurse picks another.
    cmbProfile->setCurrentIndex(VS_ProtocolIndex(grid->TextMatrix(row, colItemID)));
}

// Leaves edit mode without reading the list again, so the grid keeps its rows and selection. Any
// answer but Yes keeps the edit going.
void pgVitalSigns::cmdCancelEditVitalSigns_Click()
{
    if (MsgBox(QStringLiteral("Are you sure you want to cancel editing this patient's vital signs?"), vbYesNo,
               QStringLiteral("Confirmation"))
        != vbYes)
        return;
    m_editTransNum.clear();
    m_editEncoder.clear();
    m_editProtocolText.clear();
    cmdCancelEditVitalSigns->setVisible(false);
    // Save stays off until Enter is accepted in the pulse or oxygen box, or another entry is
    // opened for editing.
    cmdSaveVitalSign->setEnabled(false);
    cmdEditVitalSigns->setVisible(true);
    // Can be shown without asking the setting again, because Cancel appears after a click on Edit,
    // which is visible under the same setting as Delete.
    cmdDeleteVitalSign->setVisible(true);
    clearBoxes();
}

// Deletes the selected entry after a confirmation, a signature and, where the author rule is on, a
// check that the signer owns it. The order matters: the owner check needs the signer, and nothing
// is removed before all three have passed.
void pgVitalSigns::cmdDeleteVitalSign_Click()
{
    QString signer;
    FlexGrid* grid = mshflexProcessed3;
    const int row = grid->Row();
    const QString transNum = grid->TextMatrix(row, colTransNum).trimmed();
    if (transNum.isEmpty())
        return;

    // Spells out the row from the grid, so the user can see which entry is meant; the protocol
    // comes from a column too narrow to read there.
    const QString details =
        QStringLiteral("Are you sure to delete this patient's vital signs? Click Yes to  permanently delete this record.")
        + vbCrLf + vbCrLf + QStringLiteral("Details of the vital signs you are about to delete: ") + vbCrLf + vbCrLf
        + QStringLiteral("Date/Time Entered: ") + grid->TextMatrix(row, colDateTime) + vbCrLf
        + QStringLiteral("Blood Pressure: ") + grid->TextMatrix(row, colBP) + vbCrLf
        + QStringLiteral("Temperature: ") + grid->TextMatrix(row, colTemp) + vbCrLf
        + QStringLiteral("Respiratory Rate: ") + grid->TextMatrix(row, colRR) + vbCrLf
        + QStringLiteral("Pulse Rate: ") + grid->TextMatrix(row, colPR) + vbCrLf
        + QStringLiteral("Oxygen Saturation: ") + grid->TextMatrix(row, colO2) + vbCrLf
        + QStringLiteral("Monitoring Protocol: ") + grid->TextMatrix(row, colProtocol) + vbCrLf;
    if (MsgBox(details, vbYesNo, QStringLiteral("Confirmation")) != vbYes)
        return;

    // Asked once, unlike the save: an empty or blank name ends the deletion without another
    // question.
    signer = form<frmTransaction_UserValidation>().Validate();
    const QString user = signer.trimmed();
    if (user.isEmpty())
        return;

    const QString idNum = m_chart.AdmissionNumber();
    if (gEditVSByAuthor && !Check_VitalSignOwner(transNum, idNum, user)) {
        MsgBox(refusal(grid->TextMatrix(row, colEncoder)), vbInformation, QStringLiteral("Notification"));
        return;
    }
    try {
        Delete_VitalSign(transNum, idNum, user, gStationID.toString());
    } catch (const std::exception& e) {
        Show_Error(e);
        return;
    }
    // Reached after a successful delete only; on an error the old rows stay in the grid.
    Get_VitalSigns();
}

void pgVitalSigns::cmdPrintVitalSigns_Click()
{
    try {
        const QString idNum = m_chart.AdmissionNumber();
        // The room the patient is in now: another workstation may have moved
        // the patient since the chart read its header.
        const QString room = Get_PresentRoom(db(), idNum, m_chart.HospitalNumber(), m_chart.Room());
        // The admission number stands in the list twice, first and fourth. The values carry no
        // names, so their order must be kept when one is added.
        Open_Report(Report_Path(QStringLiteral("Vital Signs.rpt")),
                    {idNum, m_chart.PatientName(), m_chart.DateAdmitted(), idNum,
                     m_chart.HospitalNumber(), room, m_chart.Sex(),
                     m_chart.Age()});
        Show_Report(false, QStringLiteral("Vital Signs"), false, false, false);
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

// Index 1 is the Refresh button, the one index this page connects; other values do nothing.
void pgVitalSigns::cmdVitalExit_Click(int Index)
{
    if (Index == 1)
        Get_VitalSigns();
}
