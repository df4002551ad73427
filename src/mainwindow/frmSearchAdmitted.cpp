/*
 * Loads, shows and hands over registered patients for a booking. Opening the form, changing the
 * patient type, pressing either button or pressing Enter in a search box all end in
 * Load_PatientList, which gives loadList its steps as callbacks: prepare the grid, run the query,
 * colour the rows, enter the current row. From then on, moving to a row or clicking it runs
 * selectRow, while a double-click copies the row's texts into the schedule form and unloads this
 * one. The flag m_inEnterCell is shared by the loading and the row handler, to keep the handler
 * from reacting to moves that the program makes itself.
 */
#include "mainwindow/frmSearchAdmitted.h"
#include "components/keypreview.h"

#include "components/clsPatientSearch.h"
#include "mainwindow/frmSearch.h"
#include "mainwindow/mdiORMenu.h"
#include "mainwindow/patientlistparts.h"
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "platform/vb/vb.h"
#include "schedule/frmSchedule.h"
#include "shared/globals.h"
#include "shared/modCommon.h"
#include "shared/modMouseWheel.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace patientlist;

// An index outside 0 and 1 gives null instead of reading past the array. Index 2, which frmSearch
// has as a third option, therefore gives null here, and callers must check for it.
QRadioButton* frmSearchAdmitted::optPatientType(int Index) const
{
    const Ctl<QRadioButton>* o[] = {&optPatientType0, &optPatientType1};
    return Index >= 0 && Index < 2 ? o[Index]->data() : nullptr;
}

// Null for an index outside 0 to 2; the event filter compares the watched object with these
// pointers to find a box's number.
QLineEdit* frmSearchAdmitted::txtSearch(int Index) const
{
    const Ctl<QLineEdit>* t[] = {&txtSearch0, &txtSearch1, &txtSearch2};
    return Index >= 0 && Index < 3 ? t[Index]->data() : nullptr;
}

QWidget* frmSearchAdmitted::createWindow()
{
    return new QDialog;
}

void frmSearchAdmitted::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("Patient List"));
    w->resize(1000, 600);
    auto* main = new QHBoxLayout(w);
    auto* left = new QVBoxLayout;
    main->addLayout(left);

    Frame1 = addControl<QFrame>(w, "Frame1");
    Frame1->setFrameShape(QFrame::StyledPanel);
    auto* f1 = new QVBoxLayout(Frame1);
    const SearchControls search = addSearchControls(Frame1, f1, this);
    txtSearch0 = search.boxes[0];
    txtSearch1 = search.boxes[1];
    txtSearch2 = search.boxes[2];
    // The number i is captured by value, so each box goes on reporting its own index; a reference
    // would dangle once the loop has ended.
    for (int i = 0; i < 3; ++i)
        connect(search.boxes[i], &QLineEdit::textChanged, this, [this, i] { txtSearch_Change(i); });
    Command1 = search.search;
    Command2 = search.refresh;
    connect(Command1, &QPushButton::clicked, this, &frmSearchAdmitted::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmSearchAdmitted::Command2_Click);
    left->addWidget(Frame1);

    Frame2 = addControl<QFrame>(w, "Frame2");
    Frame2->setFrameShape(QFrame::StyledPanel);
    auto* f2 = new QVBoxLayout(Frame2);
    auto* heading = new QLabel(QStringLiteral("Patient Type"), Frame2);
    heading->setObjectName(QStringLiteral("Label2"));
    f2->addWidget(heading);
    auto* group = new QButtonGroup(w);
    const char* optNames[] = {"optPatientType_0", "optPatientType_1"};
    const char* optCaptions[] = {"In Patient", "Out Patient"};
    Ctl<QRadioButton>* opts[] = {&optPatientType0, &optPatientType1};
    for (int i = 0; i < 2; ++i) {
        *opts[i] = addControl<QRadioButton>(Frame2, optNames[i]);
        (*opts[i])->setText(QString::fromLatin1(optCaptions[i]));
        // The button's id in the group is its option number, which idClicked later delivers as
        // Index.
        group->addButton(*opts[i], i);
        f2->addWidget(*opts[i]);
    }
    // Checked before the group is connected, and idClicked answers only to a user's click, so this
    // starts no query. The first load comes from Form_Load, which relies on one option being
    // chosen already.
    optPatientType0->setChecked(true);
    connect(group, &QButtonGroup::idClicked, this, &frmSearchAdmitted::optPatientType_Click);
    left->addWidget(Frame2);

    Picture1 = addControl<QFrame>(w, "Picture1");
    auto* p = new QVBoxLayout(Picture1);
    auto* rec = new QHBoxLayout;
    auto* lbl1 = new QLabel(QStringLiteral("Rec. No."), Picture1);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    rec->addWidget(lbl1);
    lblRecNum = addControl<QLabel>(Picture1, "lblRecNum");
    rec->addWidget(lblRecNum, 1);
    p->addLayout(rec);
    lblLegend0 = addControl<QLabel>(Picture1, "lblLegend_0");
    lblLegend0->setText(QStringLiteral("LEGEND:"));
    p->addWidget(lblLegend0);
    // Adds one legend line: a dot and its caption in the same colour. A radius of 7 on a 14 by 14
    // label makes it round. The colours passed in are frmSearch's constants, so this window keeps
    // no copies that could drift from them.
    auto swatch = [&](const QColor& c, const char* caption) {
        auto* row = new QHBoxLayout;
        auto* dot = new QLabel(Picture1);
        dot->setFixedSize(14, 14);
        dot->setStyleSheet(QStringLiteral("background-color: %1; border-radius: 7px;").arg(c.name()));
        auto* text = new QLabel(QString::fromLatin1(caption), Picture1);
        text->setStyleSheet(QStringLiteral("color: %1;").arg(c.name()));
        row->addWidget(dot);
        row->addWidget(text, 1);
        p->addLayout(row);
    };
    swatch(frmSearch::billedBlue, "Billed Patient");
    swatch(frmSearch::cashBasisRed, "Cash Basis Patient");
    lblLegend1 = addControl<QLabel>(Picture1, "lblLegend_1");
    lblLegend1->setWordWrap(true);
    lblLegend1->setStyleSheet(QStringLiteral("color: red;"));
    lblLegend1->hide();
    p->addWidget(lblLegend1);
    p->addStretch();
    left->addWidget(Picture1, 1);
    // 3855 / 15 gives 257, one fixed width for all three panels. Extra width of the window thus
    // goes to the grid, which is added with a stretch of 1.
    for (QFrame* f : {Frame1.data(), Frame2.data(), Picture1.data()})
        f->setFixedWidth(3855 / 15);

    MSHFlexList = addControl<FlexGrid>(w, "MSHFlexList");
    MSHFlexList->setToolTip(QStringLiteral("Double-click on name of patient to schedule operation now."));
    main->addWidget(MSHFlexList, 1);
    connect(MSHFlexList, &FlexGrid::EnterCell, this, &frmSearchAdmitted::MSHFlexList_EnterCell);
    connect(MSHFlexList, &FlexGrid::Click, this, &frmSearchAdmitted::MSHFlexList_Click);
    connect(MSHFlexList, &FlexGrid::DblClick, this, &frmSearchAdmitted::MSHFlexList_DblClick);
}

// Init_PatientGrid also runs a search, so the window opens with a query for in-patients before
// anything has been typed.
void frmSearchAdmitted::Form_Load()
{
    Init_PatientGrid();
    MouseWheelSetup();
}

// Unhooks the same window that Form_Load hooked. The cancel argument is left as it came, so this
// handler does not stop the form from closing.
void frmSearchAdmitted::Form_Unload(bool& cancel)
{
    Q_UNUSED(cancel);
    MousewheelUnload();
}

void frmSearchAdmitted::MouseWheelSetup() { Hook_MouseWheel(window()); }

void frmSearchAdmitted::MousewheelUnload() { Unhook_MouseWheel(window()); }

void frmSearchAdmitted::MouseWheel(int MouseKeys, int Rotation, int Xpos, int Ypos)
{
    Scroll_GridsUnderPoint(window(), MouseKeys, Rotation, Xpos, Ypos);
}

// Form_KeyPress is asked first, and a key it uses up does not get to txtSearch_KeyPress. Returning
// true keeps the key from the box itself; a focus event is only noted here and still goes on to
// the base class, or the box would not take the focus properly.
bool frmSearchAdmitted::eventFilter(QObject* watched, QEvent* event)
{
    for (int i = 0; i < 3; ++i) {
        QLineEdit* box = txtSearch(i);
        if (watched != box || !box)
            continue;
        if (event->type() == QEvent::FocusIn)
            txtSearch_GotFocus(i);
        if (event->type() == QEvent::KeyPress
            && (Form_KeyPress(static_cast<QKeyEvent*>(event)) || txtSearch_KeyPress(i, static_cast<QKeyEvent*>(event))))
            return true;
        break;
    }
    return Form::eventFilter(watched, event);
}

void frmSearchAdmitted::txtSearch_GotFocus(int Index)
{
    clearOtherSearchBoxes({txtSearch(0), txtSearch(1), txtSearch(2)}, Index);
}

// The box that changed decides alone, whatever the others hold. The text is not trimmed, so a
// single blank enables the button. Command2 is left alone and can repeat the query with empty
// boxes.
void frmSearchAdmitted::txtSearch_Change(int Index)
{
    Command1->setEnabled(!txtSearch(Index)->text().isEmpty());
}

// No apostrophe reaches a box of the list.
bool frmSearchAdmitted::Form_KeyPress(const QKeyEvent* key)
{
    return Is_SwallowedKey(key);
}

// Both the main Return key and the keypad's Enter search, even while Command1 is disabled, because
// its handler is called directly. Reporting the key as handled also keeps it from the dialog,
// where Enter can press a default button.
bool frmSearchAdmitted::txtSearch_KeyPress(int Index, QKeyEvent* key)
{
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        Command1_Click();
        return true;
    }
    return searchBoxKeyPress(txtSearch(Index), Index, key);
}

// --- loading ------------------------------------------------------------------------

void frmSearchAdmitted::optPatientType_Click(int Index)
{
    // Not needed, because the query reads the chosen option itself. The load runs before the focus
    // moves to the first box, so text still standing in the boxes narrows the list of the new type
    // too.
    Q_UNUSED(Index);
    lblRecNum->clear();
    Init_PatientGrid();
    txtSearch0->setFocus();
}

// Leaves the grid with its headings and one empty row. Rows and columns are set after the format
// string, so the final size is two by nine whatever the format string made of it.
void frmSearchAdmitted::Prepare_Grid()
{
    FlexGrid& g = *MSHFlexList;
    g.clearRows();
    g.setRows(2);
    g.setFormatString(QString::fromLatin1(kFormat));
    g.setCols(9);
    g.setRows(2);
    // One width per column, so the array, the loop and setCols must change together. Columns 0, 5,
    // 7 and 8 get a width of 1: too narrow to read on screen, though their texts stay available to
    // the code.
    const int widths[] = {1, 960, 960, 3840, 2160, 1, 2160, 1, 1};
    for (int c = 0; c < 9; ++c)
        g.setColWidth(c, widths[c]);
}

// The warning label is hidden and the grid emptied and disabled before the search, so nothing of
// the previous list can be picked while the new one is fetched.
void frmSearchAdmitted::Init_PatientGrid()
{
    lblLegend1->hide();
    Prepare_Grid();
    MSHFlexList->setEnabled(false);
    Command1_Click();
}

void frmSearchAdmitted::Command1_Click()
{
    Load_PatientList();
}

void frmSearchAdmitted::Load_PatientList()
{
    // The procedure takes its arguments by position: the type, then boxes 0 to 2 as typed. With
    // Out Patient chosen and 12 in the second box it gets O, an empty text, 12 and an empty text.
    const auto query = [this] {
        const QString mode = optPatientType0->isChecked() ? QStringLiteral("A") : QStringLiteral("O");
        return db().call(QStringLiteral("STATION..sp_Get_OR_PatientList"),
                         {mode, txtSearch0->text(), txtSearch1->text(), txtSearch2->text()});
    };
    // loadList is also handed m_inEnterCell, the flag that silences MSHFlexList_EnterCell, and
    // that handler itself as its last callback.
    loadList(
        *MSHFlexList, lblRecNum, m_inEnterCell, [this] { Prepare_Grid(); }, query, [this] { Color_PatientRows(); }, [this] { MSHFlexList_EnterCell(); });
}

void frmSearchAdmitted::Color_PatientRows()
{
    colorRows(*MSHFlexList);
}

// --- rows ---------------------------------------------------------------------------

void frmSearchAdmitted::MSHFlexList_EnterCell()
{
    if (m_inEnterCell || !MSHFlexList)
        return;
    FlexGrid& g = *MSHFlexList;
    const int row = g.Row();
    if (!g.isDataRow(row))
        return;
    // Moving to column 1 can raise EnterCell again; with the flag up, that nested call returns at
    // once instead of selecting the patient a second time.
    m_inEnterCell = true;
    g.setCol(1);
    m_inEnterCell = false;
    // A row with neither number, such as the empty one from Prepare_Grid, is shown too, but then
    // clears the current patient, so that the previous one does not stay current.
    showRow(g, row, lblLegend1, lblRecNum);
    // Moving through the list (the arrows, the page keys, Home and End, a
    // search that lands on the first row) makes the row the list's patient
    // as a whole, as a click does.
    if (!g.TextMatrix(row, kColHosp).isEmpty() || !g.TextMatrix(row, kColId).isEmpty())
        selectRow(g, row, optPatientType0->isChecked());
    else
        clearPatient();
}

void frmSearchAdmitted::MSHFlexList_Click()
{
    if (!MSHFlexList)
        return;
    const int row = MSHFlexList->Row();
    if (!MSHFlexList->isDataRow(row))
        return;
    // Tells an error from a patient not found: the message appears only when selectRow returns
    // false without setting failed. MSHFlexList_EnterCell ignores the result, so moving by keys is
    // not interrupted by this message.
    bool failed = false;
    if (!selectRow(*MSHFlexList, row, optPatientType0->isChecked(), &failed) && !failed)
        MsgBox(QStringLiteral("No Records Found."), vbInformation, QStringLiteral("Notification"));
}

// Passes on the texts of the grid row, trimmed, and does not ask selectRow whether the patient was
// found. A double-click on the headings does nothing.
void frmSearchAdmitted::MSHFlexList_DblClick()
{
    if (!MSHFlexList)
        return;
    FlexGrid& g = *MSHFlexList;
    const int row = g.Row();
    if (!g.isDataRow(row))
        return;
    frmSchedule& s = form<frmSchedule>();
    s.SetHospNum(vb::Trim(g.TextMatrix(row, kColHosp)));
    s.SetIDNum(vb::Trim(g.TextMatrix(row, kColId)));
    s.SetPatientName(vb::Trim(g.TextMatrix(row, kColName)));
    // Must stay last: g refers to this window's grid, so the row has to be read before the form is
    // unloaded.
    Unload();
}
