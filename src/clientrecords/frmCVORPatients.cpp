/*
 * Looks up operating-room cases through a stored procedure, lists them in a grid and hands the
 * grid's current row to a census report or to the update form. A search starts from a label that
 * acts as a button or from Enter in the key box; both go through lblRegister_Click, which checks
 * the input before Load_CVORCases empties and refills the grid. Printing and editing keep no copy
 * of the case but read its cells by the Column numbers, so the procedure's field order, the grid
 * headings and that enum have to agree. The event filter installed at the end of buildControls
 * brings the mouse and key events to their handlers.
 */
#include "clientrecords/frmCVORPatients.h"

#include "clientrecords/frmUpdateCVOR.h"
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "shared/modCommon.h"
#include "shared/modReports.h"

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QWidget* frmCVORPatients::createWindow()
{
    return new QDialog;
}

void frmCVORPatients::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("CVOR Patients"));
    static_cast<QDialog*>(w)->resize(1200, 560);
    auto* layout = new QVBoxLayout(w);
    Frame1 = addControl<QFrame>(w, "Frame1");
    Frame1->setMouseTracking(true);
    auto* search = new QHBoxLayout(Frame1);
    search->setContentsMargins(4, 4, 4, 4);
    search->addWidget(new QLabel(QStringLiteral("Search by: "), Frame1));
    cboSearchType = addControl<QComboBox>(Frame1, "cboSearchType");
    cboSearchType->addItems({QStringLiteral("Hospital No."), QStringLiteral("ID No."), QStringLiteral("Lastname")});
    search->addWidget(cboSearchType);
    txtKey = addControl<QLineEdit>(Frame1, "txtKey");
    search->addWidget(txtKey, 1);
    // The search button is a label on a filled shape.
    lblRegister = addControl<QLabel>(Frame1, "lblRegister");
    lblRegister->setText(QStringLiteral("Search"));
    lblRegister->setAlignment(Qt::AlignCenter);
    lblRegister->setContentsMargins(12, 2, 12, 2);
    lblRegister->setCursor(Qt::PointingHandCursor);
    lblRegister->setAutoFillBackground(true);
    lblRegister->setMouseTracking(true);
    // Needs the label to exist already, and the colour shows only because the label fills its own
    // background.
    setSearchFill(kSearchResting);
    search->addWidget(lblRegister);
    layout->addWidget(Frame1);
    auto* frame = new QGroupBox(QStringLiteral("LIST OF CVOR CASES"), w);
    auto* fv = new QVBoxLayout(frame);
    mshRequests = addControl<FlexGrid>(frame, "mshRequests");
    fv->addWidget(mshRequests);
    layout->addWidget(frame, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdPrint = addControl<QPushButton>(w, "cmdPrint");
    cmdPrint->setText(QStringLiteral("&Print"));
    cmdEdit = addControl<QPushButton>(w, "cmdEdit");
    cmdEdit->setText(QStringLiteral("&Edit"));
    cmdClose = addControl<QPushButton>(w, "cmdClose");
    cmdClose->setText(QStringLiteral("&Close"));
    for (QPushButton* b : {cmdPrint.data(), cmdEdit.data(), cmdClose.data()}) {
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in the
        // dialog could then press one of them.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(cmdPrint.data(), &QPushButton::clicked, this, &frmCVORPatients::cmdPrint_Click);
    connect(cmdEdit.data(), &QPushButton::clicked, this, &frmCVORPatients::cmdEdit_Click);
    connect(cmdClose.data(), &QPushButton::clicked, this, &frmCVORPatients::cmdClose_Click);
    // eventFilter tells these four controls apart by pointer; a control without the filter would
    // lose its handlers there.
    txtKey->installEventFilter(this);
    cboSearchType->installEventFilter(this);
    lblRegister->installEventFilter(this);
    Frame1->installEventFilter(this);
}

void frmCVORPatients::setSearchFill(const QColor& fill)
{
    // Starts from the label's present palette so that the roles not set here keep their colours.
    QPalette p = lblRegister->palette();
    p.setColor(QPalette::Window, fill);
    p.setColor(QPalette::WindowText, Qt::white);
    lblRegister->setPalette(p);
}

// The pointer over the search label lights its shape up; over the frame
// around it the shape goes back to rest.
void frmCVORPatients::lblRegister_MouseMove()
{
    setSearchFill(kSearchLit);
}

void frmCVORPatients::Frame1_MouseMove()
{
    setSearchFill(kSearchResting);
}

// Pressed, the label's text grows a point and is underlined, as long as the
// button is held.
void frmCVORPatients::lblRegister_MouseDown()
{
    QFont f = lblRegister->font();
    f.setPointSizeF(f.pointSizeF() + 1);
    f.setUnderline(true);
    lblRegister->setFont(f);
}

void frmCVORPatients::lblRegister_MouseUp()
{
    // Takes off the one point that lblRegister_MouseDown adds, so the two steps must stay equal: a
    // 9-point label goes to 10 on the press and back to 9 on the release.
    QFont f = lblRegister->font();
    f.setPointSizeF(f.pointSizeF() - 1);
    f.setUnderline(false);
    lblRegister->setFont(f);
}

void frmCVORPatients::Form_Load()
{
    // The text has to match an item added in buildControls, since a combo box that is not editable
    // ignores any other text.
    cboSearchType->setCurrentText(QStringLiteral("Lastname"));
    Format_CaseGrid();
}

void frmCVORPatients::Format_CaseGrid()
{
    FlexGrid* g = mshRequests;
    g->clearRows();
    g->setFormatString(QStringLiteral("<# |<Patient Name |<Hospital No.    |<ID. No   |<Transaction Date  |<Procedure |<Ref. No. |<Item Code"));
    g->setRows(2);
    // One width for each column, in the order of the Column enum; the 0 leaves the row number no
    // room on the screen.
    const int widths[] = {0, 3000, 1500, 1000, 1700, 7000, 1500, 1000};
    for (int c = 0; c < 8; ++c)
        g->setColWidth(c, widths[c]);
}

void frmCVORPatients::lblRegister_Click()
{
    // Both checks come before the grid is touched, so a refused search leaves the last list in
    // place.
    if (cboSearchType->currentText().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Please select search type."), vbInformation, QStringLiteral("Notification"));
        return;
    }
    if (txtKey->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Please enter search key."), vbInformation, QStringLiteral("Notification"));
        return;
    }
    Load_CVORCases();
}

void frmCVORPatients::Load_CVORCases()
{
    const QString type = cboSearchType->currentText().toUpper();
    // Turns the kind into the procedure's one-letter selector: "ID No." becomes "ID NO." and gives
    // B. The compared texts are in capitals, so a renamed item in buildControls needs its match
    // changed here too, or the letter goes out empty.
    const QString letter = type == QLatin1String("HOSPITAL NO.") ? QStringLiteral("A")
        : type == QLatin1String("ID NO.")                        ? QStringLiteral("B")
        : type == QLatin1String("LASTNAME")                      ? QStringLiteral("C")
                                                                 : QString();
    // Clears the old list before the query, so that after an error or an empty result no earlier
    // case is left to print or edit.
    Format_CaseGrid();
    try {
        RecordSet rs = db().call(QStringLiteral("STATION..SearchCVORCases"), {letter, txtKey->text()});
        if (rs.Eof()) {
            MsgBox(QStringLiteral("No record found."), vbInformation, QStringLiteral("Notification"));
            return;
        }
        FlexGrid* g = mshRequests;
        g->beginFill();
        // One row more than the cases, for the heading: 5 cases make 6 rows, and the cases stand
        // in rows 1 to 5.
        g->setRows(rs.RecordCount() + 1);
        int row = 1;
        for (; !rs.Eof(); rs.MoveNext(), ++row) {
            g->setTextMatrix(row, colNumber, QString::number(row));
            // Field c lands in column c + 1 because column 0 holds the row number; fields 0 to 6
            // fill columns 1 to 7, and a shorter result leaves the last columns blank.
            for (int c = 0; c < 7 && c < rs.FieldCount(); ++c) {
                const QVariant v = rs.Fields(c).Value();
                // A date-time is written on the twelve-hour clock, so 14:05 reads 02:05 PM; other
                // values take the field's own text.
                g->setTextMatrix(row, c + 1, v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm AP")) : rs.Fields(c).toString());
            }
        }
        g->endFill();
        // Makes the first case current so that Print and Edit have a row at once. An empty result
        // has returned before this line.
        g->setRow(1);
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

void frmCVORPatients::cmdPrint_Click()
{
    try {
        FlexGrid* g = mshRequests;
        const int row = g->Row();
        // Row 0 is the heading. A row outside the list yields empty texts, so the test of the
        // reference number below covers both a missing selection and the blank row of an empty
        // list.
        const bool valid = row >= 1 && row < g->Rows();
        const QString idNum = valid ? g->TextMatrix(row, colIdNum) : QString();
        const QString hospNum = valid ? g->TextMatrix(row, colHospNum) : QString();
        const QString refNum = valid ? g->TextMatrix(row, colRefNum) : QString();
        const QString itemID = valid ? g->TextMatrix(row, colItemID) : QString();
        if (refNum.trimmed().isEmpty()) {
            MsgBox(QStringLiteral("Please select patient case to print."), vbInformation, QStringLiteral("Notification"));
            return;
        }
        // The main report and its subreports get the same four values in the same order.
        const QVariantList params{idNum, hospNum, refNum, itemID};
        Open_Report(Report_Path(QStringLiteral("CVORCensus.rpt")), params);
        for (const char* sub : {"CVOR_QFU1.rpt - 01", "CVOR_Hospital1.rpt", "CVOR_Hospital2.rpt", "CVOR_Additional.rpt"})
            Open_SubReport(QString::fromLatin1(sub), params);
        Show_Report(false, QStringLiteral("CVOR Census"), false, true, false);
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

void frmCVORPatients::cmdEdit_Click()
{
    FlexGrid* g = mshRequests;
    const int row = g->Row();
    const bool valid = row >= 1 && row < g->Rows();
    // Reads a cell of the current row, or gives an empty text when that row lies outside the list.
    auto cell = [&](int c) { return valid ? g->TextMatrix(row, c) : QString(); };
    frmUpdateCVOR& update = form<frmUpdateCVOR>();
    update.PName = cell(colPatient);
    update.PNo = cell(colHospNum);
    update.ID = cell(colIdNum);
    update.TransDate = cell(colTransDate);
    update.Procedure = cell(colProcedure);
    update.RefNo = cell(colRefNum);
    update.ItemID = cell(colItemID);
    // The seven fields are set before this call so that the window opens with them.
    update.Show(vbModal);
    update.Unload();
}

void frmCVORPatients::cmdClose_Click()
{
    Unload();
}

bool frmCVORPatients::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lblRegister.data()) {
        // The cast pointer is used only in the button cases, where the event really is a mouse
        // event.
        auto* mouse = static_cast<QMouseEvent*>(event);
        switch (event->type()) {
        case QEvent::MouseMove:
            lblRegister_MouseMove();
            // Taken here: passed on, it would reach the frame as a move
            // over the frame.
            return true;
        case QEvent::MouseButtonPress:
            if (mouse->button() == Qt::LeftButton)
                lblRegister_MouseDown();
            break;
        case QEvent::MouseButtonRelease:
            if (mouse->button() == Qt::LeftButton) {
                // The label gets its resting look back before the search runs, since the search
                // may stop in a message box.
                lblRegister_MouseUp();
                // A click is a press and release on the label.
                if (lblRegister->rect().contains(mouse->position().toPoint()))
                    lblRegister_Click();
            }
            break;
        default:
            break;
        }
    }
    if (watched == Frame1.data() && event->type() == QEvent::MouseMove)
        Frame1_MouseMove();
    if (watched == cboSearchType.data() && event->type() == QEvent::KeyPress) {
        // A typed character goes to KeyPress, any other key to KeyDown.
        auto* key = static_cast<QKeyEvent*>(event);
        // An arrow key has no text, so its key code is taken; a letter gives its character code.
        // Both handlers receive the code by reference, and a code of 0 afterwards means that the
        // key is dropped.
        const bool typed = !key->text().isEmpty() && key->text().at(0).isPrint();
        int code = typed ? key->text().at(0).unicode() : key->key();
        typed ? cboSearchType_KeyPress(code) : cboSearchType_KeyDown(code);
        if (code == 0)
            return true;
    }
    if (watched == cboSearchType.data() && event->type() == QEvent::KeyRelease)
        return true;
    if (watched == txtKey.data() && event->type() == QEvent::KeyPress && txtKey_KeyPress(static_cast<QKeyEvent*>(event)))
        return true;
    return Form::eventFilter(watched, event);
}

// The search kind is picked, never typed nor moved through by keys.
void frmCVORPatients::cboSearchType_KeyDown(int& KeyCode) { KeyCode = 0; }
void frmCVORPatients::cboSearchType_KeyPress(int& KeyAscii) { KeyAscii = 0; }

// Enter searches; letters go in capitals. True when the key was handled here.
bool frmCVORPatients::txtKey_KeyPress(QKeyEvent* key)
{
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        lblRegister_Click();
        return true;
    }
    // "a" goes in as "A" through insert, which replaces a selection as typing would. "7" equals
    // its own capital form and keys without text have nothing to convert, so these go on to the
    // box untouched.
    if (!key->text().isEmpty() && key->text() != key->text().toUpper()) {
        txtKey->insert(key->text().toUpper());
        return true;
    }
    return false;
}
