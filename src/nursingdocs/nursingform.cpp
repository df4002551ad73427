/*
 * Carries a nursing record between its window and the database. Loading turns a stored column back
 * into control states through the list functions; a button click goes through Command1_Click,
 * which runs the save or delete under guarded so that a failure ends in a message. Both paths must
 * pass re-validation first, because it fills m_signer, the name that the save and the audit row
 * use. The window unloads only after the whole path has succeeded, so a refusal or failure leaves
 * the entries on screen.
 */
#include "nursingdocs/nursingform.h"

#include "components/clsCodeSearch.h"
#include "hospitaldb/visitnumber.h"
#include "platform/db/connection.h"
#include "shared/frmRequestingDoctor.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/globals.h"
#include "shared/modCommon.h"
#include "shared/modReports.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QTimeEdit>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

namespace nursinglist {

// The separator precedes the first value too: "Y" and "N" give ":;Y:;N", one empty value gives
// ":;", and an empty list gives an empty string. That keeps one blank value distinct from no list.
QString encode(const QStringList& values)
{
    QString out;
    for (const QString& v : values)
        out += kSeparator + v;
    return out;
}

QStringList decode(const QVariant& column, bool* applied)
{
    const QString stored = column.isNull() ? QString() : column.toString();
    // The shortest real list is ":;", two characters long, which decodes to one empty value.
    const bool apply = stored.size() > 1;
    if (applied)
        *applied = apply;
    if (!apply)
        return {};
    // Split at the separator itself, so a typed "~" stays part of its value.
    QStringList parts = stored.split(kSeparator);
    // The leading separator makes split return an empty first part: ":;Y:;N" gives "", "Y", "N".
    // Dropping it makes value k line up with control k.
    parts.removeFirst();
    return parts;
}

// A null box still contributes an empty value; skipping it would shift each later value onto the
// wrong box at the next load.
QString encodeTexts(const QList<QLineEdit*>& group)
{
    QStringList values;
    for (QLineEdit* box : group)
        values << (box ? box->text() : QString());
    return encode(values);
}

QString encodeOptions(const QList<QRadioButton*>& group)
{
    QStringList values;
    for (QRadioButton* option : group)
        values << ((option && option->isChecked()) ? QStringLiteral("Y") : QStringLiteral("N"));
    return encode(values);
}

QString encodeChecks(const QList<QCheckBox*>& group)
{
    QStringList values;
    for (QCheckBox* box : group)
        values << ((box && box->checkState() != Qt::Unchecked) ? QStringLiteral("1") : QStringLiteral("0"));
    return encode(values);
}

// The loop ends at the shorter of the two lists: three values for five boxes set boxes 0 to 2. A
// null box is passed over and its value dropped, so the others keep their places.
void applyTexts(const QVariant& column, const QList<QLineEdit*>& group)
{
    const QStringList values = decode(column);
    for (int k = 0; k < values.size() && k < group.size(); ++k)
        if (group.at(k))
            group.at(k)->setText(values.at(k));
}

// Only an exact "Y" selects; other values clear the option. Null entries are left to setOption.
void applyOptions(const QVariant& column, const QList<QRadioButton*>& group)
{
    const QStringList values = decode(column);
    for (int k = 0; k < values.size() && k < group.size(); ++k)
        setOption(group.at(k), values.at(k) == QLatin1String("Y"));
}

// A greyed box was stored as "1", so it comes back fully checked.
void applyChecks(const QVariant& column, const QList<QCheckBox*>& group)
{
    const QStringList values = decode(column);
    for (int k = 0; k < values.size() && k < group.size(); ++k)
        if (group.at(k))
            group.at(k)->setCheckState(values.at(k) == QLatin1String("1") ? Qt::Checked : Qt::Unchecked);
}

} // namespace nursinglist

void setOption(QRadioButton* option, bool selected)
{
    if (!option)
        return;
    if (selected) {
        option->setChecked(true);
        return;
    }
    // An exclusive option cannot be cleared by itself.
    const bool exclusive = option->autoExclusive();
    // Qt keeps the checked button of an auto-exclusive set checked, so exclusivity is lifted while
    // it is cleared. The earlier setting is restored, not simply true, so that an independent
    // option stays independent.
    option->setAutoExclusive(false);
    option->setChecked(false);
    option->setAutoExclusive(exclusive);
}

QWidget* NursingForm::createWindow()
{
    return new QDialog;
}

void NursingForm::frameWindow(QDialog* dlg, QWidget* content, QWidget* buttons)
{
    auto* outer = new QVBoxLayout(dlg);
    auto* scroll = new QScrollArea(dlg);
    scroll->setObjectName(QStringLiteral("scrollArea"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    // Only the scroll area stretches. The buttons sit outside it and so stay visible while the
    // content scrolls.
    outer->addWidget(scroll, 1);
    if (buttons)
        outer->addWidget(buttons);
    // As large as the content wants, but never beyond a 1366x768 screen
    // with its task bar and title bar.
    const QSize want = content->sizeHint() + QSize(40, buttons ? buttons->sizeHint().height() + 40 : 30);
    // Content of 1400x650 with buttons 30 high wants 1440x720 and is cut to 1340x700; the scroll
    // area covers the rest.
    dlg->resize(qMin(want.width(), 1340), qMin(want.height(), 700));
}

// A blank or all-space name counts as a refusal. Each round overwrites m_signer, so it holds a
// usable name only after true is returned.
bool NursingForm::revalidate(const QString& lead, const QString& question)
{
    for (;;) {
        m_signer = form<frmTransaction_UserValidation>().Validate();
        if (!m_signer.trimmed().isEmpty())
            return true;
        if (MsgBox(lead + vbCrLf + question, vbYesNo + vbQuestion, QStringLiteral("Confirmation")) != vbYes)
            return false;
    }
}

bool NursingForm::revalidateOnce()
{
    m_signer = form<frmTransaction_UserValidation>().Validate();
    return !m_signer.trimmed().isEmpty();
}

// A table name cannot be a bound parameter, so it is put into the text and must come from the
// code, not from input. The admission number is bound.
RecordSet NursingForm::loadRecord(const QString& table, const QString& idNum)
{
    return db().open(QStringLiteral("SELECT * FROM %1 WHERE IDNUM = ?").arg(table), {idNum});
}

// The Eof test comes first, so an empty result also gives "" and no column is read without a
// current row.
QString NursingForm::text(const RecordSet& rs, const QString& column)
{
    if (rs.Eof() || !Has_Field(rs, column))
        return QString();
    const QVariant v = rs.Fields(column);
    return v.isNull() ? QString() : v.toString();
}

// Call this after a successful re-validation, since the audit row takes its user from m_signer. An
// exception from either statement leaves before the commit.
void NursingForm::deleteWithAudit(const QString& table, const QString& idNum, const QString& auditText)
{
    Transaction t;
    db().execute(QStringLiteral("DELETE FROM %1 WHERE IDNum = ?").arg(table), {idNum});
    writeAudit(idNum, auditText);
    t.commit();
}

void NursingForm::writeAudit(const QString& idNum, const QString& auditText)
{
    // The time comes from the database server's clock, not the workstation's.
    db().execute(QStringLiteral("INSERT INTO STATION..tbStationLogs (Idnum, Transdate, Remarks, UserID, Hostname, StationID) "
                                "VALUES (?, GETDATE(), ?, ?, HOST_NAME(), ?)"),
                 {idNum, auditText, m_signer, QStringLiteral("OR")});
}

void NursingForm::printForm(const QString& templateFile, const QVariantList& params, const QString& caption)
{
    Open_Report(Report_Path(templateFile), params);
    Show_Report(false, caption, false, true, false);
}

// The box's present text starts the search. Without a box or a search object nothing happens.
void NursingForm::pickDoctor(QLineEdit* box)
{
    if (!box || !gCodeSearch)
        return;
    if (!gCodeSearch->SearchListing(box->text().trimmed(), 1))
        return;
    clsDoctorRecord* doctor = gCodeSearch->DoctorRecord();
    box->setText(doctor->LastName().trimmed() + QStringLiteral(", ") + doctor->FirstName().trimmed());
}

void NursingForm::upperCaseKeys(QLineEdit* box)
{
    // Boxes destroyed with an earlier window leave null pointers behind; they are dropped here so
    // the list does not grow each time the window is rebuilt.
    m_upperBoxes.removeAll(QPointer<QLineEdit>());
    m_upperBoxes << box;
    box->installEventFilter(this);
}

void NursingForm::onEnterKey(QLineEdit* box, std::function<void()> onEnter)
{
    m_enterBoxes.removeIf([](const auto& entry) { return entry.first.isNull(); });
    m_enterBoxes.append({box, std::move(onEnter)});
    box->installEventFilter(this);
}

// Enter handlers are looked up before upper-casing, so one box may be registered for both. Keys
// that neither part consumes go on to the base class.
bool NursingForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        for (const auto& [box, run] : m_enterBoxes)
            if (box == watched && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
                // Exceptions must not escape into Qt's event loop, so the handler runs guarded.
                // Returning true then keeps Enter from also reaching the box or a default button.
                guarded(ErrorStyle::Common, run);
                return true;
            }
        for (const QPointer<QLineEdit>& box : m_upperBoxes)
            if (box == watched) {
                const QString typed = key->text();
                // Digits, Backspace and Ctrl shortcuts fail this test and keep their normal
                // handling.
                if (typed.size() == 1 && typed.at(0).isLetter() && !(key->modifiers() & Qt::ControlModifier)) {
                    const int upper = Upper_Key(typed.at(0).unicode());
                    // insert replaces a selection as typing would. A result of 0 or less inserts
                    // nothing, yet the letter is still consumed.
                    if (upper > 0)
                        box->insert(QString(QChar(char16_t(upper))));
                    return true;
                }
            }
    }
    return Form::eventFilter(watched, event);
}

// A throw skips the rest of the work: when saveRecord fails, neither the saved message nor the
// Unload that follows it is reached.
void NursingForm::guarded(ErrorStyle style, const std::function<void()>& work)
{
    try {
        work();
    } catch (const std::exception& e) {
        showFailure(style, e);
    }
}

void NursingForm::showFailure(ErrorStyle style, const std::exception& e)
{
    if (style == ErrorStyle::Warning)
        MsgBox(QString::fromStdString(e.what()), vbCritical, QStringLiteral("Warning"));
    else
        Show_Error(e);
}

void RecordForm::Command1_Click(int index)
{
    switch (index) {
    case 0:
        Unload();
        break;
    case 1:
    case 2:
        guarded(cycle().errorStyle, [&] { saveAndMaybePrint(index == 2); });
        break;
    case 3:
        guarded(cycle().errorStyle, [&] { deleteRecord(); });
        break;
    default:
        break;
    }
}

// The order matters. Required boxes are checked before the user is asked to sign, and signing
// precedes saveRecord, which writes for m_signer. Printing comes after the save, so if it fails
// the record is already stored and the window stays open.
void RecordForm::saveAndMaybePrint(bool print)
{
    if (!checkRequired())
        return;
    if (!revalidate(QStringLiteral("Entered data will not be saved! "), cycle().saveQuestion))
        return;
    saveRecord();
    if (print)
        printForm(cycle().reportFile, reportParams(), cycle().reportCaption);
    else
        MsgBox(cycle().savedMessage, vbInformation, cycle().savedTitle);
    Unload();
}

// Unlike a save, a refused validation ends the delete with no offer to retry. The window then
// stays open with the record untouched.
void RecordForm::deleteRecord()
{
    if (MsgBox(cycle().deleteQuestion, vbYesNo + vbQuestion, QStringLiteral("Confirmation")) != vbYes)
        return;
    if (!revalidateOnce())
        return;
    deleteWithAudit(cycle().table, recordKey(), cycle().auditText);
    MsgBox(cycle().deletedMessage, vbInformation, QStringLiteral("Notification"));
    Unload();
}

QWidget* RecordForm::makeCycleButtons(QWidget* parent)
{
    auto* bar = new QWidget(parent);
    auto* row = new QHBoxLayout(bar);
    row->addStretch(1);
    Command1.clear();
    // Laid out Delete, Print, Save, Close.
    const char* captions[] = {"Close", "Save", "Print", "Delete"};
    // The loop order sets only the position on screen. The number itself is the caption index, the
    // Command1 index and the case in Command1_Click, so those three must change together.
    for (int i : {3, 2, 1, 0}) {
        auto* b = new QPushButton(QString::fromLatin1(captions[i]), bar);
        b->setObjectName(QStringLiteral("Command1_%1").arg(i));
        // Push buttons in a QDialog are auto-default, so without this Enter in a text box could
        // press one of them.
        b->setAutoDefault(false);
        Command1.set(i, b);
        row->addWidget(b);
        // i is captured by value because the loop variable is gone by the time of a click.
        connect(b, &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    return bar;
}

// Differs from guarded in that a failure also unloads the window, so a half-filled record is not
// left open for saving.
void NursingForm::loadGuarded(const std::function<void()>& load)
{
    try {
        load();
    } catch (const std::exception& e) {
        Show_Error(e);
        Unload();
    }
}

QLineEdit* NursingForm::newBox(QWidget* parent, const QString& name, bool readOnly)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(name);
    b->setReadOnly(readOnly);
    return b;
}

// The parent must not be null: the icon is taken from its style.
QToolButton* NursingForm::newPickButton(QWidget* parent, const char* name)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(QStringLiteral("Search"));
    b->setIcon(parent->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    return b;
}

QLabel* NursingForm::newLabel(QWidget* parent, const QString& caption)
{
    return new QLabel(caption, parent);
}

QString NursingForm::ageText(const QString& idNum, const QString& dateSql, const QString& joinSql)
{
    // Visit numbers (out-patient and ER) end in "B".
    const QString admissions = registrationTable(idNum);
    // dateSql and joinSql become part of the statement and must be SQL written in the code; only
    // the admission number is bound. WHERE follows %3 directly, so a non-empty join gets a
    // trailing space to keep the two words apart.
    const RecordSet rs = db().open(QStringLiteral("SELECT STATION.DBO.fn_LabComputeAge(M.BirthDate, %1) AS Age "
                                                  "FROM %2 P JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum %3"
                                                  "WHERE P.IdNum = ?")
                                       .arg(dateSql, admissions, joinSql.isEmpty() ? QString() : joinSql + QLatin1Char(' ')),
                                   {idNum});
    return text(rs, QStringLiteral("Age"));
}

QVariant NursingForm::pickedMoment(const QDateEdit* date, const QTimeEdit* time)
{
    // Sent as a value rather than text, so the stored moment is what the
    // pickers show whatever the workstation's date settings.
    const QTime t = time->time();
    // Rebuilding the time drops milliseconds: 08:15:30.250 is sent as 08:15:30.
    return QDateTime(date->date(), QTime(t.hour(), t.minute(), t.second()));
}

// The caller creates both pick buttons; they are only placed here, and nothing connects them to
// pickDoctor.
void NursingForm::buildScheduleHeader(QWidget* parent, QGridLayout* grid, CtlArray<QLineEdit>& txtPx, QToolButton* pickSurgeon,
                                      QToolButton* pickAnesthesiologist, const QString& surgeonCaption)
{
    // This discards earlier entries, so a window with boxes beyond index 5 must add them after
    // this call.
    txtPx.clear();
    for (int i = 0; i < 6; ++i)
        txtPx.set(i, newBox(parent, QStringLiteral("txtPx_%1").arg(i), i == 0 || i == 3));
    grid->addWidget(newLabel(parent, QStringLiteral("Patient's Name:")), 0, 0);
    // The name has no pick button beside it, so it also takes the column the buttons use in the
    // next two rows.
    grid->addWidget(txtPx[0], 0, 1, 1, 2);
    grid->addWidget(newLabel(parent, QStringLiteral("Room/Bed No.:")), 0, 3);
    grid->addWidget(txtPx[3], 0, 4);
    grid->addWidget(newLabel(parent, surgeonCaption), 1, 0);
    grid->addWidget(txtPx[1], 1, 1);
    grid->addWidget(pickSurgeon, 1, 2);
    grid->addWidget(newLabel(parent, QStringLiteral("Time Scheduled:")), 1, 3);
    grid->addWidget(txtPx[4], 1, 4);
    grid->addWidget(newLabel(parent, QStringLiteral("Anesthesiologist:")), 2, 0);
    grid->addWidget(txtPx[2], 2, 1);
    grid->addWidget(pickAnesthesiologist, 2, 2);
    grid->addWidget(newLabel(parent, QStringLiteral("Date Scheduled:")), 2, 3);
    grid->addWidget(txtPx[5], 2, 4);
    // Spare width is shared two to one between the box columns: of 300 extra pixels the left gets
    // 200 and the right 100.
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(4, 1);
}
