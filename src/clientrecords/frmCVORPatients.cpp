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
#include <QKeyEvent>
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
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Search by: "), w));
    cboSearchType = addControl<QComboBox>(w, "cboSearchType");
    cboSearchType->addItems({QStringLiteral("Hospital No."), QStringLiteral("ID No."), QStringLiteral("Lastname")});
    search->addWidget(cboSearchType);
    txtKey = addControl<QLineEdit>(w, "txtKey");
    search->addWidget(txtKey, 1);
    lblRegister = addControl<QLabel>(w, "lblRegister");
    lblRegister->setText(QStringLiteral("<a href=\"#\">Search</a>"));
    lblRegister->setCursor(Qt::PointingHandCursor);
    search->addWidget(lblRegister);
    layout->addLayout(search);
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
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(lblRegister.data(), &QLabel::linkActivated, this, &frmCVORPatients::lblRegister_Click);
    connect(cmdPrint.data(), &QPushButton::clicked, this, &frmCVORPatients::cmdPrint_Click);
    connect(cmdEdit.data(), &QPushButton::clicked, this, &frmCVORPatients::cmdEdit_Click);
    connect(cmdClose.data(), &QPushButton::clicked, this, &frmCVORPatients::cmdClose_Click);
    txtKey->installEventFilter(this);
    cboSearchType->installEventFilter(this);
}

void frmCVORPatients::Form_Load()
{
    cboSearchType->setCurrentText(QStringLiteral("Lastname"));
    Format_CaseGrid();
}

void frmCVORPatients::Format_CaseGrid()
{
    FlexGrid* g = mshRequests;
    g->clearRows();
    g->setFormatString(QStringLiteral("<# |<Patient Name |<Hospital No.    |<ID. No   |<Transaction Date  |<Procedure |<Ref. No. |<Item Code"));
    g->setRows(2);
    const int widths[] = {0, 3000, 1500, 1000, 1700, 7000, 1500, 1000};
    for (int c = 0; c < 8; ++c)
        g->setColWidth(c, widths[c]);
}

void frmCVORPatients::lblRegister_Click()
{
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
    const QString letter = type == QLatin1String("HOSPITAL NO.") ? QStringLiteral("A")
        : type == QLatin1String("ID NO.")                        ? QStringLiteral("B")
        : type == QLatin1String("LASTNAME")                      ? QStringLiteral("C")
                                                                 : QString();
    Format_CaseGrid();
    try {
        RecordSet rs = db().call(QStringLiteral("STATION..SearchCVORCases"), {letter, txtKey->text()});
        if (rs.Eof()) {
            MsgBox(QStringLiteral("No record found."), vbInformation, QStringLiteral("Notification"));
            return;
        }
        FlexGrid* g = mshRequests;
        g->beginFill();
        g->setRows(rs.RecordCount() + 1);
        int row = 1;
        for (; !rs.Eof(); rs.MoveNext(), ++row) {
            g->setTextMatrix(row, colNumber, QString::number(row));
            for (int c = 0; c < 7 && c < rs.FieldCount(); ++c) {
                const QVariant v = rs.Fields(c).Value();
                g->setTextMatrix(row, c + 1, v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm AP")) : rs.Fields(c).toString());
            }
        }
        g->endFill();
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
        const bool valid = row >= 1 && row < g->Rows();
        const QString idNum = valid ? g->TextMatrix(row, colIdNum) : QString();
        const QString hospNum = valid ? g->TextMatrix(row, colHospNum) : QString();
        const QString refNum = valid ? g->TextMatrix(row, colRefNum) : QString();
        const QString itemID = valid ? g->TextMatrix(row, colItemID) : QString();
        if (refNum.trimmed().isEmpty()) {
            MsgBox(QStringLiteral("Please select patient case to print."), vbInformation, QStringLiteral("Notification"));
            return;
        }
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
    auto cell = [&](int c) { return valid ? g->TextMatrix(row, c) : QString(); };
    frmUpdateCVOR& update = form<frmUpdateCVOR>();
    update.PName = cell(colPatient);
    update.PNo = cell(colHospNum);
    update.ID = cell(colIdNum);
    update.TransDate = cell(colTransDate);
    update.Procedure = cell(colProcedure);
    update.RefNo = cell(colRefNum);
    update.ItemID = cell(colItemID);
    update.Show(vbModal);
    update.Unload();
}

void frmCVORPatients::cmdClose_Click()
{
    Unload();
}

bool frmCVORPatients::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cboSearchType.data() && event->type() == QEvent::KeyPress) {
        // A typed character goes to KeyPress, any other key to KeyDown.
        auto* key = static_cast<QKeyEvent*>(event);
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
    if (!key->text().isEmpty() && key->text() != key->text().toUpper()) {
        txtKey->insert(key->text().toUpper());
        return true;
    }
    return false;
}
