/*
 * Lists mark-ups from tbORMarkUp in a grid and lets the user search, add and edit them through one
 * set of entry fields. Both listing queries pass their rows to bind, and column 1 of the grid
 * holds the code that showRow and cmdEdit_Click look up. setEditing switches between browsing,
 * with the grid live and the fields locked, and editing, with the reverse. cmdAdd_Click and
 * cmdEdit_Click enter the editing state; a successful save leaves it and reloads the grid.
 */
#include "charges/frmMarkupSettings.h"

#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/msgbox.h"
#include "shared/modCommon.h"

#include <QCheckBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString kNotification = QStringLiteral("Notification");

// Descriptions are kept in capitals, as typed.
void upperCase(QLineEdit* box)
{
    // textEdited fires for typing but not for setText, so the handler can't trigger itself.
    // setText moves the cursor to the end, so the old position is put back: typing x after AB in
    // ABCD leaves the cursor at 3, not 5.
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& t) {
        const int pos = box->cursorPosition();
        box->setText(t.toUpper());
        box->setCursorPosition(pos);
    });
}

} // namespace

QWidget* frmMarkupSettings::createWindow()
{
    return new QDialog;
}

void frmMarkupSettings::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("Mark Up Settings"));
    auto* v = new QVBoxLayout(w);
    auto* search = new QHBoxLayout;
    txtSearch = addControl<QLineEdit>(w, "txtSearch");
    tlbbtnSearch = addControl<QToolButton>(w, "tlbbtnSearch");
    tlbbtnSearch->setText(QStringLiteral("Search"));
    search->addWidget(txtSearch, 1);
    search->addWidget(tlbbtnSearch);
    v->addLayout(search);
    grdListing = addControl<FlexGrid>(w, "grdListing");
    grdListing->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->addWidget(grdListing, 1);
    auto* form = new QFormLayout;
    txtCode = addControl<QLineEdit>(w, "txtCode");
    txtCode->setReadOnly(true);
    txtMarkup = addControl<QLineEdit>(w, "txtMarkup");
    txtDesc = addControl<QLineEdit>(w, "txtDesc");
    chkActive = addControl<QCheckBox>(w, "chkActive");
    chkActive->setText(QStringLiteral("Active"));
    auto* ops = new QHBoxLayout;
    optMarkup0 = addControl<QRadioButton>(w, "optMarkup_0");
    optMarkup0->setText(QStringLiteral("*"));
    optMarkup1 = addControl<QRadioButton>(w, "optMarkup_1");
    optMarkup1->setText(QStringLiteral("+"));
    ops->addWidget(optMarkup0);
    ops->addWidget(optMarkup1);
    form->addRow(QStringLiteral("Code"), txtCode);
    form->addRow(QStringLiteral("Mark up"), txtMarkup);
    form->addRow(QStringLiteral("Description"), txtDesc);
    form->addRow(chkActive, ops);
    v->addLayout(form);
    auto* buttons = new QHBoxLayout;
    cmdAdd = addControl<QPushButton>(w, "cmdAdd");
    cmdAdd->setText(QStringLiteral("&Add"));
    cmdEdit = addControl<QPushButton>(w, "cmdEdit");
    cmdEdit->setText(QStringLiteral("&Edit"));
    cmdSave = addControl<QPushButton>(w, "cmdSave");
    cmdSave->setText(QStringLiteral("&Save"));
    cmdExit = addControl<QPushButton>(w, "cmdExit");
    cmdExit->setText(QStringLiteral("&Close"));
    // In a dialog, push buttons are auto-default, so Enter in the search box would also press one
    // of them. Turning that off leaves Enter to returnPressed, which runs the search.
    for (QPushButton* b : {cmdAdd.data(), cmdEdit.data(), cmdSave.data(), cmdExit.data()}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    v->addLayout(buttons);
    upperCase(txtSearch);
    upperCase(txtDesc);
    auto runSearch = [this] {
        try {
            // The text is matched as a prefix: AP becomes AP% and finds APPENDIX but not CAP. An
            // empty box gives %, which matches any description that isn't null. A % or _ typed by
            // the user acts as a wildcard too. The column order must stay as bind expects it.
            RecordSet rs = db().open(QStringLiteral("SELECT MarkupID, Markup, Description FROM STATION..tbORMarkUp "
                                                    "WHERE Description LIKE ? ORDER BY MarkupID"),
                                     {txtSearch->text() + QLatin1Char('%')});
            // The grid is refilled when there is at least one match; a search that finds nothing
            // leaves the earlier rows in place.
            if (!rs.Eof())
                bind(rs);
        } catch (const std::exception& e) {
            Show_Error(e);
        }
    };
    connect(tlbbtnSearch, &QToolButton::clicked, this, runSearch);
    connect(txtSearch, &QLineEdit::returnPressed, this, runSearch);
    connect(grdListing, &FlexGrid::Click, this, [this] { showRow(); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { Unload(); });
    w->resize(560, 480);
}

void frmMarkupSettings::Form_Load()
{
    FlexGrid& g = *grdListing;
    // Defines four columns: a narrow one without a heading, then code, mark-up and description.
    // The code therefore sits in column 1, the index that showRow and cmdEdit_Click use, and the
    // widths below must keep the same count and order.
    g.setFormatString(QStringLiteral("|^Code|<MarkUp|<Description"));
    const int widths[] = {200, 800, 1000, 3000};
    for (int c = 0; c < 4; ++c)
        g.setColWidth(c, widths[c]);
    load_Normalvalues();
    chkActive->setChecked(true);
    // Comes after the controls are filled, so the form opens in the browsing state with its entry
    // fields locked.
    setEditing(false);
}

// Replaces the grid's rows with those from the record set's current position to its end. Fields
// are read by position, so a query passed here must select code, mark-up and description in that
// order. The leading tab in each item skips column 0. Errors pass to the caller, and both callers
// catch them.
void frmMarkupSettings::bind(RecordSet rs)
{
    FlexGrid& g = *grdListing;
    g.beginFill();
    g.clearRows();
    for (; !rs.Eof(); rs.MoveNext())
        g.AddItem(QLatin1Char('\t') + rs.Fields(0).toString() + QLatin1Char('\t') + rs.Fields(1).toString() + QLatin1Char('\t') + rs.Fields(2).toString());
    g.endFill();
}

void frmMarkupSettings::load_Normalvalues()
{
    try {
        RecordSet rs = db().open(QStringLiteral("SELECT MarkupID, Markup, Description FROM STATION..tbORMarkUp ORDER BY MarkupID"));
        if (!rs.Eof())
            bind(rs);
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

// The grid, Add and Edit are enabled exactly when the entry fields are not. With the grid
// disabled, a click on another row can't call showRow and overwrite what is being typed. txtCode
// is absent from the list because it is read-only in both states.
void frmMarkupSettings::setEditing(bool editing)
{
    grdListing->setEnabled(!editing);
    cmdAdd->setEnabled(!editing);
    cmdEdit->setEnabled(!editing);
    for (QWidget* c : {static_cast<QWidget*>(txtMarkup.data()), static_cast<QWidget*>(txtDesc.data()),
                       static_cast<QWidget*>(chkActive.data()), static_cast<QWidget*>(optMarkup0.data()),
                       static_cast<QWidget*>(optMarkup1.data())})
        c->setEnabled(editing);
}

// Fetches the selected row's record again by its code, because the grid holds neither the status
// nor the operation. It runs on a grid click and from cmdEdit_Click.
void frmMarkupSettings::showRow()
{
    try {
        const QString code = grdListing->TextMatrix(grdListing->Row(), 1);
        RecordSet rs = db().call(QStringLiteral("STATION..SearchORMarkup"), {code});
        if (rs.Eof()) {
            MsgBox(QStringLiteral("No data found."), vbOKOnly, QStringLiteral("Message"));
            return;
        }
        txtCode->setText(rs.Fields(QStringLiteral("MarkupID")).toString());
        txtMarkup->setText(rs.Fields(QStringLiteral("Markup")).toString());
        txtDesc->setText(rs.Fields(QStringLiteral("Description")).toString());
        chkActive->setChecked(rs.Fields(QStringLiteral("Status")).toString() == QLatin1String("A"));
        const QString op = rs.Fields(QStringLiteral("Operation")).toString();
        if (op == QLatin1String("*"))
            optMarkup0->setChecked(true);
        else if (op == QLatin1String("+"))
            optMarkup1->setChecked(true);
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

void frmMarkupSettings::cmdAdd_Click()
{
    // NEW stands where an existing code would be, and cmdSave_Click passes it to the stored
    // procedure unchanged.
    txtCode->setText(QStringLiteral("NEW"));
    txtDesc->clear();
    setEditing(true);
    // Has to follow setEditing(true), since a disabled box can't take the focus.
    txtMarkup->setFocus();
}

void frmMarkupSettings::cmdEdit_Click()
{
    if (grdListing->TextMatrix(grdListing->Row(), 1).isEmpty()) {
        MsgBox(QStringLiteral("Sorry, no code to edit."), vbCritical, kNotification);
        return;
    }
    // Loads the row's stored values before the fields are unlocked, so the user starts from the
    // record and not from an earlier entry.
    showRow();
    setEditing(true);
}

void frmMarkupSettings::cmdSave_Click()
{
    // The question comes before the checks on the input. Answering No reloads the grid but leaves
    // the typed values and the editing state as they are.
    if (MsgBox(QStringLiteral("Are you sure you want to save this entry?"), vbYesNo | vbQuestion, kNotification) != vbYes) {
        load_Normalvalues();
        return;
    }
    if (txtDesc->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Can't save blank description."), vbExclamation, kNotification);
        return;
    }
    // A mark-up that is not a number would price every line it touches
    // wrongly; "nan" and "inf" read as doubles but are no number either.
    bool number = false;
    const double markup = txtMarkup->text().trimmed().toDouble(&number);
    if (!number || !std::isfinite(markup)) {
        MsgBox(QStringLiteral("Please enter the mark up as a number."), vbExclamation, kNotification);
        txtMarkup->setFocus();
        return;
    }
    try {
        db().call(QStringLiteral("STATION..SaveORMarkupValues"),
                  {txtCode->text(), markup, txtDesc->text(),
                   chkActive->isChecked() ? QStringLiteral("A") : QStringLiteral("I"),
                   optMarkup0->isChecked() ? QStringLiteral("*") : QStringLiteral("+")});
    } catch (const std::exception& e) {
        Show_Error(e);
        // A failed save returns here with the fields still filled and unlocked, so the user can
        // try again without retyping.
        return;
    }
    MsgBox(QStringLiteral("Mark up successfully saved."), vbInformation, kNotification);
    txtCode->clear();
    txtDesc->clear();
    txtMarkup->clear();
    for (QRadioButton* o : {optMarkup0.data(), optMarkup1.data()}) {
        // Qt won't uncheck the selected button of an auto-exclusive group. The rule is lifted
        // while the button is cleared and then restored, so the next record starts with neither
        // operation chosen.
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
    setEditing(false);
    load_Normalvalues();
}
