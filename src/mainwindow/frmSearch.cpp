/*
 * Runs the patient list window: it queries inpatients, outpatients or ER patients, shows them in a
 * grid and makes the row the user moves to the application's current patient. Searches and resets
 * funnel into Load_PatientList, which fills the grid through the shared patientlist helpers and
 * then colours the precaution column. Row moves and clicks go through Select_Patient, and opening
 * a chart goes through Open_Chart. Two flags keep the events apart: m_inEnterCell stops the grid's
 * own cell moves from being taken as picks, and m_settingPatient stops this window from reacting
 * to patient changes it made itself.
 */
#include "mainwindow/frmSearch.h"
#include "components/keypreview.h"
#include "hospitaldb/visitnumber.h"
#include "platform/ui/guard.h"

#include "chart/frmFinal.h"
#include "results/pgChartResults.h"
#include "components/clsPatientSearch.h"
#include "mainwindow/mdiORMenu.h"
#include "shared/clientprofile.h"
#include "mainwindow/patientlistparts.h"
#include "platform/db/clock.h"
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "platform/vb/vb.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "shared/listpatient.h"
#include "shared/modAdmissionLookups.h"
#include "shared/modCommon.h"
#include "shared/modMouseWheel.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCursor>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QToolButton>
#include <QVBoxLayout>

using namespace patientlist;

const QColor frmSearch::rowWhite(255, 255, 255);
const QColor frmSearch::rowLightBlue(197, 226, 254);
// The legend swatches in buildControls are drawn from these two colours, so changing one changes
// the legend as well.
const QColor frmSearch::billedBlue(0, 0, 255);
const QColor frmSearch::cashBasisRed(255, 0, 0);

// The palette is asked on each call, so the colour follows the current system theme.
QColor frmSearch::windowText()
{
    return QApplication::palette().color(QPalette::WindowText);
}

// Maps a control-array index to its member. An index outside 0 to 2 gives null, as in the two
// lookups below.
QRadioButton* frmSearch::optPatientType(int Index) const
{
    const Ctl<QRadioButton>* o[] = {&optPatientType0, &optPatientType1, &optPatientType2};
    return Index >= 0 && Index < 3 ? o[Index]->data() : nullptr;
}

QLineEdit* frmSearch::txtSearch(int Index) const
{
    const Ctl<QLineEdit>* t[] = {&txtSearch0, &txtSearch1, &txtSearch2};
    return Index >= 0 && Index < 3 ? t[Index]->data() : nullptr;
}

QLabel* frmSearch::lblProcedures(int Index) const
{
    const Ctl<QLabel>* l[] = {&lblProcedures0, &lblProcedures1, &lblProcedures2};
    return Index >= 0 && Index < 3 ? l[Index]->data() : nullptr;
}

QWidget* frmSearch::createWindow()
{
    return new QWidget;
}

void frmSearch::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("Patient List"));
    w->resize(1000, 600);
    auto* main = new QHBoxLayout(w);
    auto* left = new QVBoxLayout;
    main->addLayout(left);

    Frame1 = addControl<QFrame>(w, "Frame1");
    Frame1->setFrameShape(QFrame::StyledPanel);
    auto* f1 = new QVBoxLayout(Frame1);
    auto* title = new QLabel(QStringLiteral("Patient Searching"), Frame1);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    f1->addWidget(title);
    left->addWidget(Frame1);

    Frame2 = addControl<QFrame>(w, "Frame2");
    Frame2->setFrameShape(QFrame::StyledPanel);
    auto* f2 = new QHBoxLayout(Frame2);
    auto* group = new QButtonGroup(w);
    const char* optNames[] = {"optPatientType_0", "optPatientType_1", "optPatientType_2"};
    const char* optCaptions[] = {"Inpatient", "Outpatient", "ER Patient"};
    Ctl<QRadioButton>* opts[] = {&optPatientType0, &optPatientType1, &optPatientType2};
    for (int i = 0; i < 3; ++i) {
        *opts[i] = addControl<QRadioButton>(Frame2, optNames[i]);
        (*opts[i])->setText(QString::fromLatin1(optCaptions[i]));
        group->addButton(*opts[i], i);
        f2->addWidget(*opts[i]);
    }
    // Checking the button in code does not emit idClicked, so no list is loaded while the window
    // is still being built; Form_Load does the first load.
    optPatientType0->setChecked(true);
    // Stays hidden until Form_Load shows it for a client profile with tissueRequests.
    optPatientType2->hide();
    // idClicked also fires when the button already checked is clicked again, so such a click
    // resets and reloads the list.
    connect(group, &QButtonGroup::idClicked, this, &frmSearch::optPatientType_Click);
    left->addWidget(Frame2);

    Picture1 = addControl<QFrame>(w, "Picture1");
    auto* p = new QVBoxLayout(Picture1);
    auto* heading = new QLabel(QStringLiteral("Search Category"), Picture1);
    heading->setFont(bold);
    p->addWidget(heading);
    const SearchControls search = addSearchControls(Picture1, p, this);
    txtSearch0 = search.boxes[0];
    txtSearch1 = search.boxes[1];
    txtSearch2 = search.boxes[2];
    for (int i = 0; i < 3; ++i)
        connect(search.boxes[i], &QLineEdit::textChanged, this, [this, i] { txtSearch_Change(i); });
    Command1 = search.search;
    // Takes the refresh button made by the shared helper; the helper's button row is also extended
    // with cmdAdmDate below.
    Command2 = search.refresh;
    cmdAdmDate = addControl<QPushButton>(Picture1, "cmdAdmDate");
    cmdAdmDate->setText(QStringLiteral("With Adm. Date"));
    search.buttons->addWidget(cmdAdmDate);
    connect(Command1, &QPushButton::clicked, this, &frmSearch::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmSearch::Command2_Click);
    connect(cmdAdmDate, &QPushButton::clicked, this, &frmSearch::cmdAdmDate_Click);

    frmDateEntry = addControl<QFrame>(Picture1, "frmDateEntry");
    frmDateEntry->setFrameShape(QFrame::StyledPanel);
    auto* d = new QGridLayout(frmDateEntry);
    dtpStartDate = addControl<QDateEdit>(frmDateEntry, "dtpStartDate");
    dtpEndDate = addControl<QDateEdit>(frmDateEntry, "dtpEndDate");
    for (QDateEdit* e : {dtpStartDate.data(), dtpEndDate.data()}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    }
    d->addWidget(new QLabel(QStringLiteral("Start Date:"), frmDateEntry), 0, 0);
    d->addWidget(dtpStartDate, 0, 1);
    d->addWidget(new QLabel(QStringLiteral("End Date:"), frmDateEntry), 1, 0);
    d->addWidget(dtpEndDate, 1, 1);
    cmdOKClose0 = addControl<QPushButton>(frmDateEntry, "cmdOKClose_0");
    cmdOKClose0->setText(QStringLiteral("Search"));
    cmdOKClose1 = addControl<QPushButton>(frmDateEntry, "cmdOKClose_1");
    cmdOKClose1->setText(QStringLiteral("Cancel"));
    d->addWidget(cmdOKClose0, 2, 0);
    d->addWidget(cmdOKClose1, 2, 1);
    connect(cmdOKClose0, &QPushButton::clicked, this, [this] { cmdOKClose_Click(0); });
    connect(cmdOKClose1, &QPushButton::clicked, this, [this] { cmdOKClose_Click(1); });
    // The date panel appears only on request, through cmdAdmDate_Click, and is hidden again by
    // either of its buttons or by a reset.
    frmDateEntry->hide();
    p->addWidget(frmDateEntry);

    auto* procedures = new QLabel(QStringLiteral("Clinical Procedures"), Picture1);
    procedures->setFont(bold);
    p->addWidget(procedures);
    const char* linkNames[] = {"lblProcedures_0", "lblProcedures_1", "lblProcedures_2"};
    const char* linkCaptions[] = {"Send Requests / Post charges", "View Clinical Results", "Clinical Summary"};
    Ctl<QLabel>* links[] = {&lblProcedures0, &lblProcedures1, &lblProcedures2};
    // These labels act as links. A QLabel has no click signal, so the event filter turns mouse
    // releases into clicks, and mouse tracking delivers moves without a pressed button for the
    // underline. They start disabled because no patient has been picked yet.
    for (int i = 0; i < 3; ++i) {
        *links[i] = addControl<QLabel>(Picture1, linkNames[i]);
        (*links[i])->setText(QString::fromLatin1(linkCaptions[i]));
        (*links[i])->setCursor(Qt::PointingHandCursor);
        (*links[i])->setMouseTracking(true);
        (*links[i])->installEventFilter(this);
        (*links[i])->setEnabled(false);
        p->addWidget(*links[i]);
    }

    auto* rec = new QHBoxLayout;
    rec->addWidget(new QLabel(QStringLiteral("Rec. No."), Picture1));
    lblRecNum = addControl<QLabel>(Picture1, "lblRecNum");
    rec->addWidget(lblRecNum, 1);
    p->addLayout(rec);

    lblLegend0 = addControl<QLabel>(Picture1, "lblLegend_0");
    lblLegend0->setText(QStringLiteral("LEGEND:"));
    p->addWidget(lblLegend0);
    auto swatch = [&](const QColor& c, const char* caption) {
        auto* row = new QHBoxLayout;
        auto* box = new QLabel(Picture1);
        box->setFixedSize(14, 14);
        box->setStyleSheet(QStringLiteral("background-color: %1;").arg(c.name()));
        auto* text = new QLabel(QString::fromLatin1(caption), Picture1);
        row->addWidget(box);
        row->addWidget(text, 1);
        p->addLayout(row);
    };
    swatch(billedBlue, "Billed Patient");
    swatch(cashBasisRed, "Cash Basis Patient");
    lblLegend1 = addControl<QLabel>(Picture1, "lblLegend_1");
    lblLegend1->setWordWrap(true);
    lblLegend1->setStyleSheet(QStringLiteral("color: red;"));
    lblLegend1->hide();
    p->addWidget(lblLegend1);
    p->addStretch();
    left->addWidget(Picture1, 1);
    // The panel's design width, or more where its buttons need it.
    const int panel = qMax(3855 / 15, qMax(Picture1->sizeHint().width(), Frame2->sizeHint().width()));
    // The design width comes to 3855 / 15 = 257 pixels. All three frames get the same final width
    // so that their edges line up.
    Frame1->setFixedWidth(panel);
    Frame2->setFixedWidth(panel);
    Picture1->setFixedWidth(panel);

    MSHFlexList = addControl<FlexGrid>(w, "MSHFlexList");
    // Makes a right click arrive as customContextMenuRequested, which is connected to
    // MSHFlexList_MouseDown below.
    MSHFlexList->setContextMenuPolicy(Qt::CustomContextMenu);
    main->addWidget(MSHFlexList, 1);
    connect(MSHFlexList, &FlexGrid::EnterCell, this, &frmSearch::MSHFlexList_EnterCell);
    connect(MSHFlexList, &FlexGrid::Click, this, &frmSearch::MSHFlexList_Click);
    connect(MSHFlexList, &FlexGrid::DblClick, this, &frmSearch::MSHFlexList_DblClick);
    connect(MSHFlexList, &QWidget::customContextMenuRequested, this, &frmSearch::MSHFlexList_MouseDown);
    connect(MSHFlexList, &FlexGrid::KeyDown, this, &frmSearch::MSHFlexList_KeyDown);
    // While this grid lasts; the window object may go first (at the program's end).
    connect(&listPatientNotifier(), &ListPatientNotifier::changed, MSHFlexList, [self = QPointer<frmSearch>(this)] {
        if (self)
            self->Follow_ListPatient();
    });
}

// Enter in the list picks the row and opens its chart, as a double-click does.
void frmSearch::MSHFlexList_KeyDown(int& keyCode, int shift)
{
    Q_UNUSED(shift);
    if (keyCode == Qt::Key_Return || keyCode == Qt::Key_Enter) {
        // keyCode is a reference, so the grid that raised the signal sees zero for a key that was
        // used here.
        keyCode = 0;
        // The click must come first: it makes the row the current patient, and
        // MSHFlexList_DblClick opens a chart only when the current patient matches the row.
        MSHFlexList_Click();
        MSHFlexList_DblClick();
    }
}

void frmSearch::Form_Load()
{
    optPatientType2->setVisible(clientProfile().tissueRequests);
    // This also loads the first list, since a reset ends in a search.
    Reset_PatientList();
    MouseWheelSetup();
}

void frmSearch::MouseWheelSetup() { Hook_MouseWheel(window()); }

void frmSearch::MousewheelUnload() { Unhook_MouseWheel(window()); }

void frmSearch::MouseWheel(int MouseKeys, int Rotation, int Xpos, int Ypos)
{
    Scroll_GridsUnderPoint(window(), MouseKeys, Rotation, Xpos, Ypos);
}

void frmSearch::Form_Resize() { }

void frmSearch::Form_Unload(bool& cancel)
{
    Q_UNUSED(cancel);
    // With the list closed, the commands that act on its patient are switched off.
    Enable_PatientCommands(false);
}

// Serves the three search boxes and the three link labels, both found by index. Events of any
// other object go straight to the base class.
bool frmSearch::eventFilter(QObject* watched, QEvent* event)
{
    for (int i = 0; i < 3; ++i) {
        QLineEdit* box = txtSearch(i);
        if (watched == box && box) {
            if (event->type() == QEvent::FocusIn)
                txtSearch_GotFocus(i);
            if (event->type() == QEvent::KeyPress) {
                auto* key = static_cast<QKeyEvent*>(event);
                // The order matters, as the first handler that returns true eats the key:
                // swallowed characters go first, then Enter as a search, then the per-box typing
                // rules.
                if (Form_KeyPress(key) || txtSearch_KeyDown(i, key) || txtSearch_KeyPress(i, key))
                    return true;
            }
            return Form::eventFilter(watched, event);
        }
        QLabel* link = lblProcedures(i);
        if (watched == link && link) {
            // Only a left-button release on an enabled link counts as a click. Enter and move
            // events only update the underline and are passed on.
            if (event->type() == QEvent::MouseButtonRelease && link->isEnabled()
                && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                lblProcedures_Click(i);
                return true;
            }
            if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove)
                lblProcedures_MouseMove(i);
            return Form::eventFilter(watched, event);
        }
    }
    return Form::eventFilter(watched, event);
}

// Underlines the link under the pointer and clears the others. The underline moves from link to
// link and stays on the last one pointed at.
void frmSearch::lblProcedures_MouseMove(int Index)
{
    for (int j = 0; j < 3; ++j) {
        QFont f = lblProcedures(j)->font();
        f.setUnderline(j == Index);
        lblProcedures(j)->setFont(f);
    }
}

void frmSearch::txtSearch_GotFocus(int Index)
{
    clearOtherSearchBoxes({txtSearch(0), txtSearch(1), txtSearch(2)}, Index);
}

// The search button follows the box that changed last, not all three together. textChanged also
// fires when code changes a box, so clearing one in code runs this too.
void frmSearch::txtSearch_Change(int Index)
{
    Command1->setEnabled(!txtSearch(Index)->text().isEmpty());
}

bool frmSearch::txtSearch_KeyDown(int Index, QKeyEvent* key)
{
    Q_UNUSED(Index);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    // Calls the slot directly, so Enter searches even while Command1 is disabled, for example from
    // an empty box.
    Command1_Click();
    return true;
}

// No apostrophe reaches a box of the list.
bool frmSearch::Form_KeyPress(const QKeyEvent* key)
{
    return Is_SwallowedKey(key);
}

bool frmSearch::txtSearch_KeyPress(int Index, QKeyEvent* key)
{
    return searchBoxKeyPress(txtSearch(Index), Index, key);
}

// --- loading ------------------------------------------------------------------------

void frmSearch::optPatientType_Click(int Index)
{
    // The index is not needed, because Load_PatientList reads the checked button itself.
    Q_UNUSED(Index);
    lblRecNum->clear();
    Reset_PatientList();
    txtSearch0->setFocus();
}

void frmSearch::Command1_Click()
{
    Load_PatientList();
}

void frmSearch::cmdAdmDate_Click()
{
    // The server's date is preferred, with the clock as fallback when none is held. Both ends
    // start at the same day, so an untouched range covers just today.
    const QDate today = gServerDate.isValid() ? gServerDate.date() : Clock::today();
    dtpStartDate->setDate(today);
    dtpEndDate->setDate(today);
    frmDateEntry->show();
}

void frmSearch::cmdOKClose_Click(int Index)
{
    frmDateEntry->hide();
    // Must be set before the search below, which picks its procedure by this flag. It stays true
    // after a dated search, so later searches keep the date range until Cancel or a reset clears
    // it. Cancel itself does not reload the list.
    ByAdmDate = Index == 0;
    if (Index == 0)
        Command1_Click();
}

// Empties the grid to its header setup and one blank row. Column 0 carries the precaution colour
// and is wide enough to see only when that feature is on; columns 7 and 8 are kept one unit wide,
// so they hold values without showing them.
void frmSearch::Prepare_Grid()
{
    FlexGrid& g = *MSHFlexList;
    g.clearRows();
    g.setFormatString(QString::fromLatin1(kFormat));
    g.setCols(9);
    g.setRows(2);
    g.setColWidth(0, gSettings->EnableNewPrecaution() ? 200 : 1);
    g.setColWidth(1, 960);
    g.setColWidth(2, 960);
    g.setColWidth(3, 3840);
    g.setColWidth(4, 2160);
    g.setColWidth(5, 2160);
    g.setColWidth(6, 2160);
    g.setColWidth(7, 1);
    g.setColWidth(8, 1);
}

// Returns the window to a plain list for the checked patient type. The date flag is dropped before
// the search so that the new list is not limited by an old range. The search texts are not cleared
// here and still go into the query.
void frmSearch::Reset_PatientList()
{
    ByAdmDate = false;
    lblLegend1->hide();
    frmDateEntry->hide();
    Enable_Links(false);
    Prepare_Grid();
    MSHFlexList->setEnabled(false);
    Command1_Click();
}

void frmSearch::Load_PatientList()
{
    // While this is set, Follow_ListPatient ignores patient changes raised by the load itself. The
    // rollback restores the earlier value on every way out, including an exception.
    const QScopedValueRollback<bool> own(m_settingPatient, true);
    // Built as a callable and run by loadList. The type code is "O" for outpatients, "E" for ER
    // patients and "A" otherwise. Both procedures take the code and the three search texts in this
    // order; the dated one takes the start and end dates after them.
    const auto query = [this] {
        QString code = QStringLiteral("A");
        if (optPatientType1->isChecked())
            code = QStringLiteral("O");
        else if (optPatientType2->isChecked())
            code = QStringLiteral("E");
        QVariantList params{code, txtSearch0->text(), txtSearch1->text(), txtSearch2->text()};
        if (!ByAdmDate)
            return db().call(QStringLiteral("STATION..sp_Get_OR_PatientList"), params);
        params << dtpStartDate->date() << dtpEndDate->date();
        return db().call(QStringLiteral("STATION..sp_Get_OR_PatientList_by_AdmDate"), params);
    };
    RecordSet rs;
    if (!loadList(
            *MSHFlexList, lblRecNum, m_inEnterCell, [this] { Prepare_Grid(); }, query, [this] { Color_PatientRows(); }, [this] { MSHFlexList_EnterCell(); },
            &rs))
        return;
    const int n = rs.RecordCount();
    if (n == 0)
        Enable_Links(false);
    // Holds one precaution per record in list order, so entry i - 1 belongs to grid row i. It is
    // emptied first so that values of an earlier list cannot be applied to this one.
    m_listPrecautions.clear();
    // Looks for the PrecautionID column from the last field backwards, ignoring case. When the
    // result has no such column, at ends at -1, the list stays empty and Color_Precautions has to
    // query the values.
    int at = int(rs.FieldNames().size()) - 1;
    while (at >= 0 && rs.FieldNames().at(at).compare(QLatin1String("PrecautionID"), Qt::CaseInsensitive) != 0)
        --at;
    if (at >= 0) {
        m_listPrecautions.reserve(n);
        for (const auto& row : rs.rows())
            m_listPrecautions.append(row.at(at));
    }
    // Precaution colours are shown for inpatients only, and only with the setting on.
    if (optPatientType0->isChecked() && gSettings->EnableNewPrecaution())
        Color_Precautions();
}

void frmSearch::Color_PatientRows()
{
    colorRows(*MSHFlexList);
}

// Looks up the built-in colours used when the catalogue setting is off. The id is trimmed, so " 3
// " gives green. For an unknown id it returns false and leaves colour untouched.
bool frmSearch::fixedPrecautionColor(const QString& PrecautionID, QColor& colour)
{
    static const QHash<QString, QColor> fixed{{QStringLiteral("1"), QColor(255, 255, 255)}, {QStringLiteral("2"), QColor(0, 0, 255)}, {QStringLiteral("3"), QColor(0, 255, 0)}, {QStringLiteral("4"), QColor(255, 0, 0)}, {QStringLiteral("5"), QColor(255, 255, 0)}};
    const auto it = fixed.constFind(PrecautionID.trimmed());
    if (it == fixed.constEnd())
        return false;
    colour = *it;
    return true;
}

QColor frmSearch::Get_PrecautionColor(const QString& PrecautionID)
{
    const QColor darkCyan(0, 128, 128);
    // The catalogue is read at the first request and then kept, until Color_Precautions resets it.
    // Ids are compared trimmed and in upper case, and the first row wins when two differ only in
    // that.
    if (!m_precautionCatalogue) {
        m_precautionCatalogue.emplace();
        try {
            RecordSet rs = db().open(QStringLiteral("SELECT PrecautionID, Color FROM BUILD_FILE..tbCoPrecautions ORDER BY PrecautionID"));
            for (const auto& row : rs.rows()) {
                const QString id = row.at(0).toString().trimmed().toUpper();
                if (!m_precautionCatalogue->contains(id))
                    m_precautionCatalogue->insert(id, fromOleColor(quint32(vb::Val(row.at(1).toString()))));
            }
        } catch (const std::exception& e) {
            // The catalogue now exists but is empty, so the error is shown once and not again for
            // each further id; every id then gets the dark cyan default.
            m_precautionCatalogue->clear();
            Show_Error(e);
        }
    }
    return m_precautionCatalogue->value(PrecautionID.trimmed().toUpper(), darkCyan);
}

void frmSearch::Color_Precautions()
{
    FlexGrid& g = *MSHFlexList;
    // The former redraw state is kept and put back at the end, so a caller that had already
    // switched drawing off does not find it on.
    const bool redraw = g.Redraw();
    g.setRedraw(false);
    m_precautionCatalogue.reset(); // each colouring reads the catalogue as it is now
    try {
        // The list procedure gives each admission's precaution with the row;
        // one that does not is asked for them, a few hundred at a time.
        const bool fromList = m_listPrecautions.size() == g.Rows() - 1;
        QHash<QString, QString> precaution;
        constexpr int chunk = 400;
        // Skipped when the list brought its own values. Otherwise the rows are taken in blocks:
        // 900 patients in rows 1 to 900 need three queries, for rows 1-400, 401-800 and 801-900.
        // Each id gets its own placeholder and is bound as a parameter.
        for (int first = 1; !fromList && first < g.Rows(); first += chunk) {
            QVariantList ids;
            for (int i = first; i < qMin(g.Rows(), first + chunk); ++i)
                ids << g.TextMatrix(i, kColId);
            QStringList marks(ids.size(), QStringLiteral("?"));
            RecordSet rs = db().open(QStringLiteral("SELECT IdNum, ISNULL(PrecautionID, 1) AS PrecautionID FROM Patient_Data..tbPatient"
                                                    " WHERE IdNum IN (%1)")
                                         .arg(marks.join(QLatin1Char(','))),
                                     ids);
            for (const auto& row : rs.rows())
                precaution.insert(row.at(0).toString().toUpper(), row.at(1).toString().trimmed());
        }
        const bool useCatalogue = gSettings->UseBuildPrecaution();
        // Each precaution's colour is worked out once; an invalid colour
        // (an unknown precaution without the catalogue) leaves the cell as it is.
        QHash<QString, QColor> colours;
        QHash<qlonglong, QColor> coloursByNumber;
        // Unknown ids are remembered too, with their invalid colour, so each id is looked up once
        // however many rows carry it.
        auto colourOf = [&](const QString& id) {
            auto known = colours.constFind(id);
            if (known == colours.constEnd()) {
                QColor colour;
                if (useCatalogue)
                    colour = Get_PrecautionColor(id);
                else
                    fixedPrecautionColor(id, colour);
                known = colours.insert(id, colour);
            }
            return *known;
        };
        for (int i = 1; i < g.Rows(); ++i) {
            QColor colour;
            if (fromList) {
                const QVariant& v = m_listPrecautions.at(i - 1);
                const int type = v.typeId();
                // Whole numbers are cached under the number itself, which spares a string
                // conversion for each row. Other types go through their trimmed text, and a null
                // counts as "1", just as the ISNULL in the query above does.
                if (type == QMetaType::Int || type == QMetaType::LongLong) {
                    const qlonglong n = v.toLongLong();
                    auto known = coloursByNumber.constFind(n);
                    if (known == coloursByNumber.constEnd())
                        known = coloursByNumber.insert(n, colourOf(QString::number(n)));
                    colour = *known;
                } else {
                    colour = colourOf(v.isNull() || !v.isValid() ? QStringLiteral("1") : v.toString().trimmed());
                }
            } else {
                const auto it = precaution.constFind(g.TextMatrix(i, kColId).toUpper());
                // An admission the query did not return keeps its cell as it is.
                if (it == precaution.constEnd())
                    continue;
                colour = colourOf(*it);
            }
            if (colour.isValid())
                g.setCellBackColor(i, 0, colour);
        }
        g.setCol(1);
    } catch (const std::exception& e) {
        Show_Error(e);
    }
    // Placed after the catch so that the catalogue is dropped and drawing is restored whether or
    // not the colouring failed.
    m_precautionCatalogue.reset();
    g.setRedraw(redraw);
}

// --- the current patient ------------------------------------------------------------

void frmSearch::Clear_CurrentPatient()
{
    // Keeps Follow_ListPatient from answering the change made here. When called during a load the
    // flag is already true, and the rollback puts back true, not false.
    const QScopedValueRollback<bool> own(m_settingPatient, true);
    clearPatient();
}

// Runs when the shared current patient changes, and moves the highlight to match. Changes made by
// this window are skipped, and so is a patient already on the current row. A patient who is not in
// the list leaves no current row, clears the record number and disables the links.
void frmSearch::Follow_ListPatient()
{
    if (m_settingPatient || !MSHFlexList)
        return;
    FlexGrid& g = *MSHFlexList;
    const ListPatient& p = listPatient();
    if (listsPatient(g, g.Row(), p))
        return;
    const int row = rowOf(g, p);
    // A move of the highlight, not a pick: the patient is already whole.
    m_inEnterCell = true;
    // With m_inEnterCell set, the EnterCell raised by this move returns at once and does not
    // select the patient again.
    if (row >= 0)
        g.setRowCol(row, 1);
    else
        g.clearCurrentRow();
    m_inEnterCell = false;
    if (row >= 0) {
        showRow(g, row, lblLegend1, lblRecNum);
    } else {
        lblRecNum->clear();
        lblLegend1->hide();
        Enable_Links(false);
    }
}

void frmSearch::Enable_Links(bool on)
{
    for (int i = 0; i < 3; ++i)
        if (QLabel* l = lblProcedures(i))
            l->setEnabled(on);
}

void frmSearch::Enable_PatientCommands(bool on)
{
    enablePatientCommands(on);
}

bool frmSearch::Select_Patient(int row)
{
    // A row is the current patient only as a whole: every value comes from
    // this row's patient and admission, or none does.
    const QScopedValueRollback<bool> own(m_settingPatient, true);
    // m_selectFailed is filled in so that MSHFlexList_Click can tell a failure from a row that
    // simply has no record. Success does not enable the links; that is left to the click.
    if (selectRow(*MSHFlexList, row, optPatientType0->isChecked(), &m_selectFailed))
        return true;
    Enable_Links(false);
    return false;
}

void frmSearch::MSHFlexList_EnterCell()
{
    // Setting the column below can raise EnterCell again; the flag ends that inner call here.
    if (m_inEnterCell || !MSHFlexList)
        return;
    FlexGrid& g = *MSHFlexList;
    const int row = g.Row();
    if (!g.isDataRow(row))
        return;
    m_inEnterCell = true;
    // Moves the current cell to column 1 whichever column was entered, so the precaution colour
    // column does not keep it.
    g.setCol(1);
    m_inEnterCell = false;
    showRow(g, row, lblLegend1, lblRecNum);

    // Moving through the list makes the row the current patient as a whole.
    if (!g.TextMatrix(row, kColHosp).isEmpty() || !g.TextMatrix(row, kColId).isEmpty()) {
        Select_Patient(row);
    } else {
        Clear_CurrentPatient();
        Enable_Links(false);
    }
}

void frmSearch::MSHFlexList_Click()
{
    if (!MSHFlexList)
        return;
    const int row = MSHFlexList->Row();
    if (!MSHFlexList->isDataRow(row))
        return;
    // The row is validated again on a click, even if moving onto it already selected it, and only
    // this path enables the links.
    if (Select_Patient(row)) {
        Enable_Links(true);
    } else if (!m_selectFailed) {
        MsgBox(QStringLiteral("No records found."), vbInformation, QStringLiteral("Notification"));
    }
}

void frmSearch::MSHFlexList_DblClick()
{
    // The first press was a row click; a row that did not validate opens nothing.
    if (!MSHFlexList)
        return;
    const int row = MSHFlexList->Row();
    const ListPatient& p = listPatient();
    // Both numbers must equal those of the row, so a chart cannot open for one patient while
    // another is current, for instance after a failed selection.
    if (p.idNum.trimmed().isEmpty() || !MSHFlexList->isDataRow(row) || MSHFlexList->TextMatrix(row, kColId) != p.idNum
        || MSHFlexList->TextMatrix(row, kColHosp) != p.hospNum)
        return;
    Open_Chart(row, 0, true);
}

void frmSearch::lblProcedures_Click(int Index)
{
    if (!lblProcedures(Index) || !lblProcedures(Index)->isEnabled())
        return;
    // Chart pages in the order of the links: requests open page 0, clinical results page 2 and the
    // clinical summary page 6.
    static const int tabs[] = {0, 2, 6};
    Open_Chart(MSHFlexList->Row(), tabs[Index], false);
}

void frmSearch::Open_Chart(int row, int tab, bool /*byDoubleClick: every opening reloads every result page*/)
{
    pgChartResults::Set_ReloadMarks();
    // Both numbers are copied before the old chart is closed, so anything that happens to the grid
    // during that closing cannot change whose chart is opened.
    const QString hospNum = MSHFlexList->TextMatrix(row, kColHosp);
    const QString idNum = MSHFlexList->TextMatrix(row, kColId);
    frmFinal& chart = form<frmFinal>();
    // The chart holds one patient: another patient's chart closes first
    // (offering to send what its cart still holds) and opens anew.
    if (chart.isLoaded()
        && (chart.HospitalNumber().trimmed() != hospNum.trimmed() || chart.AdmissionNumber().trimmed() != idNum.trimmed())) {
        // The closing can be declined. If the chart is still loaded afterwards, it keeps its
        // patient and nothing new is opened. A chart already open for the same patient skips this
        // and only changes page.
        chart.Close_ForNewPatient();
        if (chart.isLoaded())
            return;
    }
    // The patient and page are set before Show, so the chart has both when it appears.
    chart.SetPatientNumbers(hospNum, idNum);
    chart.SetCurrentPage(tab);
    chart.Show(vbModeless);
}

// Shows the main window's Inquiry submenu as the grid's context menu at the pointer. Its entries
// are adjusted first, and without a main window nothing happens.
void frmSearch::MSHFlexList_MouseDown()
{
    mdiORMenu* m = mainWindow();
    if (!m)
        return;
    // The caption is worked out again at each opening, from the current patient in gIdNum and not
    // from the row under the pointer.
    if (gSettings->EnableCVORTag())
        if (QAction* cvor = m->menuItem(QStringLiteral("mnuCVOR")))
            cvor->setText(Is_CVORPatient(gIdNum) ? QStringLiteral("Untag as CVOR/RR Patient") : QStringLiteral("Tag as CVOR/RR Patient"));
    if (clientProfile().tissueRequests)
        if (QAction* soa = m->menuItem(QStringLiteral("mnuSOA")))
            soa->setVisible(true);
    if (QAction* inquiry = m->menuItem(QStringLiteral("mnuInquiry")))
        if (QMenu* menu = inquiry->menu())
            menu->popup(QCursor::pos());
}

bool frmSearch::Is_CVORPatient(const QString& IdNum)
{
    try {
        // The form of the number decides the table: visit numbers are looked up among outpatients,
        // all others among inpatients. Only the table name is put into the text, from two fixed
        // choices; the number is bound. A null isCVOR counts as not tagged.
        const bool visit = isVisitNumber(IdNum);
        return !db().open(QStringLiteral("SELECT 1 FROM %1 WHERE IdNum = ? AND ISNULL(isCVOR, 0) = 1")
                              .arg(visit ? QStringLiteral("Patient_data..tbOutpatient") : QStringLiteral("Patient_data..tbPatient")),
                          {IdNum})
                    .Eof();
    } catch (...) {
        // A failed read is logged and taken as not tagged, so the menu still opens, with the "Tag
        // as" caption.
        LogDroppedFailure("reading the CVOR/RR tag");
        return false;
    }
}

// --- what other windows read ---------------------------------------------------

namespace {

QString cellAt(const FlexGrid* grid, int row, int column)
{
    // The header row is no patient's: a list with no current row gives none.
    if (!grid || !grid->isDataRow(row))
        return QString();
    return grid->TextMatrix(row, column);
}

} // namespace

// Gives -1 while the grid does not exist, which IsPatientRow and the cell readers below treat as
// no patient.
int frmSearch::CurrentRow() const { return MSHFlexList ? MSHFlexList->Row() : -1; }
bool frmSearch::IsPatientRow(int row) const
{
    // Accepts rows from the first non-fixed one up to Rows() - 1; with one fixed row and four rows
    // in all, that is 1 to 3. It checks the position only, so a blank row passes as well.
    return MSHFlexList && row >= MSHFlexList->FixedRows() && row < MSHFlexList->Rows();
}
// This and the next two give an empty string for a missing grid or a row that is not a data row,
// so callers need no check of their own first.
QString frmSearch::HospitalNumberAt(int row) const { return cellAt(MSHFlexList, row, patientlist::kColHosp); }
QString frmSearch::AdmissionNumberAt(int row) const { return cellAt(MSHFlexList, row, patientlist::kColId); }
QString frmSearch::PatientNameAt(int row) const { return cellAt(MSHFlexList, row, patientlist::kColName); }
// False as well while the buttons have not been built.
bool frmSearch::ListsInPatients() const { return optPatientType0 && optPatientType0->isChecked(); }
