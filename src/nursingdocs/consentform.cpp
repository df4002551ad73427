/*
 * Runs a consent window from the Spec that the derived class fills: buildControls turns it into
 * controls, loadConsent reads the stored row into them, and saveAndPrint turns them back into a
 * row and prints it. boxOf ties a column name to its control, so loading and saving need no code
 * of their own for each box. The controls must exist before Form_Load runs, because loading writes
 * straight into them. IdNum keys the load, the save and the delete, and m_dateSigned carries the
 * stored signing date from the load to the save.
 */
#include "nursingdocs/consentform.h"

#include "platform/db/connection.h"
#include "platform/vb/vb.h"
#include "shared/globals.h"
#include "shared/modCommon.h"

#include <QDateEdit>
#include <QDialog>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// Optional parts are created only when the Spec asks for them, which is why dateSigned() tests
// dtpDate before reading it.
void ConsentForm::buildControls(QWidget* w)
{
    const Spec& s = spec();
    auto* dlg = static_cast<QDialog*>(w);
    auto* content = new QWidget;
    auto* page = new QVBoxLayout(content);
    lblHeading = addControl<QLabel>(content, "lblHeading");
    lblHeading->setText(s.heading);
    lblHeading->setAlignment(Qt::AlignCenter);
    QFont big = lblHeading->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    lblHeading->setFont(big);
    page->addWidget(lblHeading);

    auto* grid = new QGridLayout;
    int row = 0;
    txtPx = newBox(content, QStringLiteral("txtPx"), true);
    grid->addWidget(newLabel(content, QStringLiteral("Patient:")), row, 0);
    grid->addWidget(txtPx, row++, 1, 1, 2);
    // Each Box points at the member that is to own its control, and the assignment through that
    // pointer is what makes a member such as txtSurgeon usable later. A box spans grid columns 1
    // and 2, except the surgeon's, which leaves column 2 to its pick button.
    for (const Box& b : s.boxes) {
        QLineEdit* box = newBox(content, QString::fromLatin1(b.name));
        *b.control = box;
        upperCaseKeys(box);
        grid->addWidget(newLabel(content, b.caption), row, 0);
        if (b.control == &txtSurgeon) {
            cmdReqDoc = newPickButton(content, "cmdReqDoc");
            grid->addWidget(box, row, 1);
            grid->addWidget(cmdReqDoc, row++, 2);
            onEnterKey(box, [this] { cmdReqDoc_Click(); });
            connect(cmdReqDoc.data(), &QToolButton::clicked, this,
                    [this] { guarded(ErrorStyle::Common, [this] { cmdReqDoc_Click(); }); });
        } else {
            grid->addWidget(box, row++, 1, 1, 2);
        }
    }
    if (s.hasDate) {
        dtpDate = addControl<QDateEdit>(content, "dtpDate");
        dtpDate->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        dtpDate->setCalendarPopup(true);
        grid->addWidget(newLabel(content, QStringLiteral("Date Signed:")), row, 0);
        grid->addWidget(dtpDate, row++, 1, Qt::AlignLeft);
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(1, 420);
    page->addLayout(grid);

    // A Spec that sets ageDateColumn or stores a minorColumn relies on txtMinor, which is made
    // here, so it needs this frame as well.
    if (s.hasMinorFrame) {
        Frame1 = addControl<QGroupBox>(content, "Frame1");
        Frame1->setTitle(QStringLiteral("If Minor/Mentally Incompetent"));
        auto* f = new QGridLayout(Frame1);
        txtMinor = newBox(Frame1, QStringLiteral("txtMinor"));
        txtReason = newBox(Frame1, QStringLiteral("txtReason"));
        txtRepresentative = newBox(Frame1, QStringLiteral("txtRepresentative"));
        txtRelation = newBox(Frame1, QStringLiteral("txtRelation"));
        for (QLineEdit* b : {txtMinor.data(), txtReason.data(), txtRepresentative.data(), txtRelation.data()})
            upperCaseKeys(b);
        auto* minor = new QHBoxLayout;
        minor->addWidget(newLabel(Frame1, QStringLiteral("Patient is a minor")));
        minor->addWidget(txtMinor, 1);
        minor->addWidget(newLabel(Frame1, QStringLiteral("of age.")));
        f->addLayout(minor, 0, 0, 1, 2);
        f->addWidget(newLabel(Frame1, QStringLiteral("Patient is unable to sign because")), 1, 0, 1, 2);
        f->addWidget(txtReason, 2, 0, 1, 2);
        f->addWidget(newLabel(Frame1, QStringLiteral("Representative:")), 3, 0);
        f->addWidget(txtRepresentative, 3, 1);
        f->addWidget(newLabel(Frame1, QStringLiteral("Relationship to Patient:")), 4, 0);
        f->addWidget(txtRelation, 4, 1);
        page->addWidget(Frame1);
    }
    page->addStretch(1);

    auto* bar = new QWidget(dlg);
    auto* buttons = new QHBoxLayout(bar);
    cmdButton.clear();
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(s.captions.value(i), bar);
        b->setObjectName(QStringLiteral("cmdButton_%1").arg(i));
        // Push buttons in a QDialog are auto-default, so without this Enter in an entry box could
        // press one of them.
        b->setAutoDefault(false);
        cmdButton.set(i, b);
        connect(b, &QPushButton::clicked, this, [this, i] { cmdButton_Click(i); });
    }
    // "Delete" on the left, then "Save/Print" and "Close".
    buttons->addWidget(cmdButton[2]);
    buttons->addStretch(1);
    buttons->addWidget(cmdButton[0]);
    buttons->addWidget(cmdButton[1]);
    frameWindow(dlg, content, bar);
}

// Saving replaces the whole row, so after a failed load the boxes left unread could overwrite
// stored text. Unless the Spec sets loadFailureKeepsOpen, the window therefore closes once the
// error has been shown.
void ConsentForm::Form_Load()
{
    m_ageText.clear();
    try {
        loadConsent();
    } catch (const std::exception& e) {
        Show_Error(e);
        if (!spec().loadFailureKeepsOpen)
            Unload();
    }
}

// Looks among the Spec's boxes first, then among those of the minor's frame, ignoring case. The
// result is null for a column without a box: loadConsent skips such a column, but saveAndPrint
// uses the result at once, so every insert column must be DateSigned, the minorColumn or one that
// is found here.
QLineEdit* ConsentForm::boxOf(const QString& column) const
{
    for (const Box& b : spec().boxes)
        if (b.column.compare(column, Qt::CaseInsensitive) == 0)
            return *b.control;
    if (column.compare(QLatin1String("Reason"), Qt::CaseInsensitive) == 0)
        return txtReason;
    if (column.compare(QLatin1String("Representative"), Qt::CaseInsensitive) == 0)
        return txtRepresentative;
    if (column.compare(QLatin1String("Relation"), Qt::CaseInsensitive) == 0)
        return txtRelation;
    return nullptr;
}

void ConsentForm::loadConsent()
{
    const Spec& s = spec();
    const RecordSet rs = loadRecord(s.table, IdNum);
    // With operationLast set, Operation is appended separately by the insert and does not belong
    // in insertColumns, so it is added here to be read back too.
    QStringList columns = s.insertColumns;
    if (s.operationLast)
        columns << QStringLiteral("Operation");
    if (!rs.Eof())
        for (const QString& column : columns)
            if (QLineEdit* box = boxOf(column))
                box->setText(text(rs, column));
    if (s.hasDate) {
        // A new consent starts on the server's date; a stored one shows the
        // day it was signed, and keeps it when it is saved again unchanged.
        Get_ServerDate();
        dtpDate->setDate(gServerDate.date());
        // Dropped before the row is examined, so that a consent with no stored row cannot be saved
        // with a date held from an earlier load.
        m_dateSigned.release();
        if (!rs.Eof()) {
            const QVariant signedOn = rs.Fields(QStringLiteral("DateSigned"));
            if (!signedOn.isNull() && signedOn.toDateTime().isValid())
                dtpDate->setDate(signedOn.toDateTime().date());
            // Keeps the stored value together with the day the picker shows for it. If that day
            // still stands at saving, the stored value is written back instead of the picker's
            // date, which has no time of day.
            m_dateSigned.hold(signedOn, dtpDate->date());
        }
    }
    txtPx->setText(PName);
    if (!s.ageDateColumn.isEmpty())
        Load_ConsentAge();
}

void ConsentForm::Load_ConsentAge()
{
    const Spec& s = spec();
    // On the stored consent's date when there is one, else on today.
    const bool stored = !db().open(QStringLiteral("SELECT IDNum FROM %1 WHERE IDNum = ?").arg(s.table), {IdNum}).Eof();
    // The date expression and the join belong together: alias A in the first exists only through
    // the second. Table and column names come from the Spec, while the admission number is passed
    // separately.
    m_ageText = stored ? ageText(IdNum, QStringLiteral("A.%1").arg(s.ageDateColumn),
                                 QStringLiteral("LEFT JOIN %1 A ON A.IDNum = P.IdNum").arg(s.table))
                       : ageText(IdNum, QStringLiteral("GETDATE()"));
    // No age (no birth date) says nothing about being a minor.
    if (m_ageText.isEmpty())
        return;
    // The later tests need an empty box, so the first unit that fits wins: 12D gives "12 days", 7M
    // gives "7 months" and a plain 15 gives "15 years". Without the empty test, 7M would also pass
    // as under 18 and end as "7M years". An age of 45 leaves the box alone.
    if (m_ageText.endsWith(QLatin1Char('D')))
        txtMinor->setText(QString(m_ageText).remove(QLatin1Char('D')) + QStringLiteral(" days"));
    if (m_ageText.endsWith(QLatin1Char('M')) && txtMinor->text().isEmpty())
        txtMinor->setText(QString(m_ageText).remove(QLatin1Char('M')) + QStringLiteral(" months"));
    if (vb::Val(m_ageText) < 18 && txtMinor->text().isEmpty())
        txtMinor->setText(m_ageText + QStringLiteral(" years"));
}

QString ConsentForm::dateSigned() const
{
    return dtpDate ? dtpDate->date().toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

void ConsentForm::cmdButton_Click(int index)
{
    switch (index) {
    case 0:
        guarded(ErrorStyle::Common, [this] { saveAndPrint(); });
        break;
    case 1:
        Unload();
        break;
    case 2:
        guarded(ErrorStyle::Common, [this] { deleteConsent(); });
        break;
    default:
        break;
    }
}

void ConsentForm::saveAndPrint()
{
    const Spec& s = spec();
    // The first empty box in the Spec's order stops the save with its own message; spaces alone
    // count as empty.
    for (const auto& [box, message] : s.required)
        if ((*box)->text().trimmed().isEmpty()) {
            MsgBox(message, vbInformation, QStringLiteral("Notification"));
            return;
        }
    if (IdNum.isEmpty())
        return;
    if (!revalidate(QStringLiteral("Invalid user information! "), QStringLiteral("Do you really want to save this transaction?")))
        return;

    // Columns and marks grow in step, but values gets an entry only for a question mark, as
    // GETDATE() and HOST_NAME() are computed by the server. Two insert columns, for example, make
    // six columns and six marks with four values; operationLast adds one to each list.
    QStringList columns{QStringLiteral("IDNum")};
    QStringList marks{QStringLiteral("?")};
    QVariantList values{IdNum};
    for (const QString& column : s.insertColumns) {
        columns << column;
        marks << QStringLiteral("?");
        // This comparison is exact, unlike the one in boxOf, so the Spec must spell DateSigned and
        // its minorColumn the same way in insertColumns.
        if (column == QLatin1String("DateSigned"))
            values << (m_dateSigned.shows(dtpDate->date()) ? m_dateSigned.stored() : QVariant(dtpDate->date()));
        else if (column == s.minorColumn)
            values << txtMinor->text();
        else
            values << boxOf(column)->text();
    }
    columns << QStringLiteral("Transdate") << QStringLiteral("HostName") << QStringLiteral("UserID");
    marks << QStringLiteral("GETDATE()") << QStringLiteral("HOST_NAME()") << QStringLiteral("?");
    values << m_signer;
    if (s.operationLast) {
        columns << QStringLiteral("Operation");
        marks << QStringLiteral("?");
        values << txtOperation->text();
    }
    // The consent is replaced as a whole or not at all.
    Transaction t;
    db().execute(QStringLiteral("DELETE FROM %1 WHERE IDNum = ?").arg(s.table), {IdNum});
    db().execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(s.table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                 values);
    t.commit();

    // Printed only after the commit, so a failure in printing leaves the new consent stored.
    printForm(s.reportFile, reportParams(), s.reportCaption);
}

void ConsentForm::deleteConsent()
{
    const Spec& s = spec();
    // Without a patient there is no consent to delete.
    if (IdNum.isEmpty())
        return;
    if (MsgBox(s.deleteQuestion, vbYesNo + vbQuestion, QStringLiteral("Confirmation")) != vbYes)
        return;
    if (!revalidateOnce())
        return;
    // If this throws, the message and the Unload below are skipped, so the user is not told of a
    // deletion that failed.
    deleteWithAudit(s.table, IdNum, s.auditText);
    MsgBox(s.deletedMessage, vbInformation, QStringLiteral("Notification"));
    Unload();
}
