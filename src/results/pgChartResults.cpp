/*
 * Shows one admission's examination results on a row of tabs, one per department, and opens their
 * printed reports. A loader rebuilds its tab's grid and fills it from the database, a click on a
 * row copies that row into the labels and text boxes, and View prints or opens the chosen
 * examination. Changing tabs runs a loader only while that tab's global reload mark is set, and
 * the mark is then cleared. Patient and admission are asked from the patient callback whenever
 * they are needed, so the page keeps no copy. The five radiology-style tabs share one builder,
 * loader and click routine through RadiologyPage; the others have their own. Grid column numbers
 * tie loaders, click handlers and prints together and must change together.
 */
#include "results/pgChartResults.h"
#include "shared/component.h"

#include "components/clsCurrentuser.h"
#include "components/clsRequest.h"
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/guard.h"
#include "results/boundlist.h"
#include "results/clsHeartViewer.h"
#include "results/radiologyprint.h"
#include "shared/clientprofile.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "shared/modCommon.h"
#include "shared/modReports.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Bars separate the headings: a blank one for column 0, then eight for columns 1 to 8. The X-ray,
// ultrasound, CT, women's center, MRI and nuclear grids use it as it stands; the pulmonary grid
// adds one more bar for its form type.
const QString kRadiologyFormat = QStringLiteral(
    " |<Trans. No |<Exam. Name               |<Trans. Date        |<Result Date       |<DR. Lastname |<DR. Firstname "
    "|<DR. Middlename |<Interpretation");
// Entry 0 belongs to column 1, since column 0 gets its width in rebuildGrid. The number of entries
// must match the count of 8 passed with it.
const int kRadiologyWidths[] = {1000, 3000, 2000, 2000, 1500, 1500, 1500, 1500};

// Qt guesses from the text whether it holds markup. Text without markup is set as plain text, so
// its line breaks survive, which HTML would fold into blanks.
void setRichText(QTextEdit* box, const QString& text)
{
    if (Qt::mightBeRichText(text))
        box->setHtml(text);
    else
        box->setPlainText(text);
}

// Rebuilds a result grid: every cell emptied, the heading row and one empty
// data row, the headings of the format string and the widths (column 0 is
// one twip; the others that plus their amount).
void rebuildGrid(FlexGrid* g, const QString& format, const int* widths, int count)
{
    // Order matters: the cells are emptied and the size set before the headings, and column 0 gets
    // its width before the loop reads it back. An amount of 1000 thus becomes a width of 1001. The
    // widths array must hold at least count entries.
    g->Clear();
    g->setCols(count + 1);
    g->setRows(2);
    g->setFormatString(format);
    g->setColWidth(0, 1);
    for (int c = 1; c <= count; ++c)
        g->setColWidth(c, g->ColWidth(0) + widths[c - 1]);
}

// The row of the record `rs` stands on: the first record takes row 1, the
// empty data row the layout leaves; each later one a new last row, also when
// the first had nothing in its first field.
int nextRow(FlexGrid* g, const RecordSet& rs)
{
    // Positions count from 1. Three records on a fresh grid of two rows take row 1, then row 2
    // after growing to three rows, then row 3 after growing to four. This holds only if the grid
    // was rebuilt just before.
    if (rs.AbsolutePosition() == 1)
        return 1;
    g->setRows(g->Rows() + 1);
    return g->Rows() - 1;
}

// Fills a rebuilt grid from a list procedure: one row per record, columns
// 1 on from the named fields, a null as empty text. The grid is enabled
// only while it holds a result. Returns whether there was any.
bool loadList(FlexGrid* g, const QString& procedure, const QString& idNum, std::initializer_list<const char*> fields)
{
    // Nothing is caught here; each caller wraps the call in Guarded, so an error in the procedure
    // or a field leaves through the caller.
    RecordSet rs = db().call(procedure, {idNum});
    g->setEnabled(!rs.Eof());
    // Kept before the loop, because afterwards the record set stands at its end and could no
    // longer tell whether there was a record.
    const bool any = !rs.Eof();
    // One repaint for the whole list, also when a record fails half-way.
    struct Fill {
        FlexGrid* g;
        explicit Fill(FlexGrid* grid) : g(grid) { g->beginFill(); }
        // The destructor ends the fill on every way out, an exception included, so the grid is not
        // left with its painting held back.
        ~Fill() { g->endFill(); }
    } fill(g);
    for (; !rs.Eof(); rs.MoveNext()) {
        const int r = nextRow(g, rs);
        int c = 1;
        // The order of the field names decides the column: the first goes to column 1, the second
        // to column 2. It must follow the headings given to rebuildGrid.
        for (const char* f : fields)
            g->setTextMatrix(r, c++, results::CellText(rs.Fields(QString::fromLatin1(f))));
    }
    return any;
}

// The doctor of a nuclear or pulmonary row: last name, " , ", first and
// middle name.
QString doctorOf(const FlexGrid* g, int r)
{
    // The separators are added whatever the cells hold, so a row without a doctor still gives a
    // comma between blanks, not an empty text.
    return g->TextMatrix(r, 5) + QStringLiteral(" , ") + g->TextMatrix(r, 6) + QStringLiteral(" ") + g->TextMatrix(r, 7);
}

} // namespace

// The X-ray, ultrasound and CT lists are read through this shared component; the women's center
// and MRI lists call their procedures directly.
clsResults& NurseResults()
{
    return RequireComponent(gNurseResults, "clsResults");
}

// All tab pages are created first and filled afterwards, since the builders fetch their page by
// its tab number. The widgets are children of their pages, so Qt deletes them with this widget.
pgChartResults::pgChartResults(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pgChartResults"));
    auto* layout = new QVBoxLayout(this);
    tabSSTab2 = new QTabWidget(this);
    tabSSTab2->setObjectName(QStringLiteral("tabSSTab2"));
    // The position in this list is the tab number used throughout: by the builders, the table in
    // tabSSTab2_Click and the numbers noted in m_loads. Moving a caption means changing all of
    // these.
    const char* captions[] = {"&X-ray", "&Ultrasound", "CT-Scan", "&Laboratory", "Heart Station", "Rehabilitation Medicine",
                              "Nuclear", "Pulmonary", "Neurology", "Center for Women", "MRI"};
    for (const char* c : captions) {
        auto* page = new QWidget(tabSSTab2);
        // The layout attaches itself to the page it is given. The builders later cast
        // page->layout() to QVBoxLayout without a check, so this type must stay.
        new QVBoxLayout(page);
        tabSSTab2->addTab(page, QString::fromLatin1(c));
    }
    layout->addWidget(tabSSTab2);

    // The six numbers only form the object names of the value labels, in the row order of the
    // particulars, from transaction number to reader. The last two numbers form the names of
    // Refresh and View, here cmdResultX_0 and cmdResultX_2.
    xray = buildRadiologyPage(0, "mshflexXray", "txtXrayInterp", "lblXrayInfo", {6, 7, 8, 9, 10, 11}, "Radiologist", "cmdResultX", 0, 2);
    ultra = buildRadiologyPage(1, "mshflexUltra", "txtUltraInterp", "lblXrayInfo", {17, 16, 15, 14, 13, 12}, "Sonologist", "cmdResultU", 0, 2);
    ct = buildRadiologyPage(2, "mshflexCT", "txtCTInterp", "lblXrayInfo", {29, 28, 27, 26, 25, 24}, "Radiologist", "cmdCTExit", 0, 2);
    // On this page Refresh carries number 3 and View number 1, unlike the other four, and
    // cmdResultWC_Click tests for exactly these.
    wc = buildRadiologyPage(9, "mshWCResults", "txtWCInterpretation", "lblXrayInfo", {41, 40, 39, 38, 37, 36}, "Radiologist",
                            "cmdResultWC", 3, 1);
    // The label numbers repeat those of the X-ray page; the different prefix lblMRIInfo keeps the
    // object names apart.
    mri = buildRadiologyPage(10, "MSHFlexMRI", "txtMRIInterp", "lblMRIInfo", {6, 7, 8, 9, 10, 11}, "Radiologist", "cmdMRIResult", 0, 2);
    // Second pointers to the View buttons the builder has just made; they must be taken after the
    // pages are built.
    cmdResultX2 = xray.view;
    cmdResultU2 = ultra.view;
    cmdCTExit2 = ct.view;
    connect(xray.refresh, &QPushButton::clicked, this, [this] { Get_XrayResults(); });
    connect(ultra.refresh, &QPushButton::clicked, this, [this] { Get_UltraResults(); });
    connect(ct.refresh, &QPushButton::clicked, this, [this] { Get_CTResults(); });
    connect(wc.refresh, &QPushButton::clicked, this, [this] { Get_WCResults(); });
    connect(mri.refresh, &QPushButton::clicked, this, [this] { Get_MRIResults(); });
    connect(xray.grid, &FlexGrid::Click, this, &pgChartResults::mshflexXray_Click);
    connect(ultra.grid, &FlexGrid::Click, this, &pgChartResults::mshflexUltra_Click);
    connect(ct.grid, &FlexGrid::Click, this, &pgChartResults::mshflexCT_Click);
    connect(wc.grid, &FlexGrid::Click, this, &pgChartResults::mshWCResults_Click);
    connect(mri.grid, &FlexGrid::Click, this, &pgChartResults::MSHFlexMRI_Click);
    // The number passed must be the one the handler treats as View: 2 here, but 1 for the women's
    // center.
    connect(xray.view, &QPushButton::clicked, this, [this] { cmdResultX_Click(2); });
    connect(ultra.view, &QPushButton::clicked, this, [this] { cmdResultU_Click(2); });
    connect(ct.view, &QPushButton::clicked, this, [this] { cmdCTExit_Click(2); });
    connect(wc.view, &QPushButton::clicked, this, [this] { cmdResultWC_Click(1); });
    connect(mri.view, &QPushButton::clicked, this, [this] { cmdMRIResult_Click(2); });

    buildLabPage();

    buildHeartPage();
    buildPTPage();
    buildNuclearPage();
    buildNeuroPage();

    QWidget* pulmo = tabSSTab2->widget(7);
    auto* pulmoLayout = static_cast<QVBoxLayout*>(pulmo->layout());
    lblHead10 = new QLabel(QStringLiteral("List of Examinations"), pulmo);
    lblHead10->setObjectName(QStringLiteral("lblHead_10"));
    mshflexPulmo = new FlexGrid(pulmo);
    mshflexPulmo->setObjectName(QStringLiteral("mshflexPulmo"));
    auto* pulmoTop = new QHBoxLayout;
    auto* pulmoLeft = new QVBoxLayout;
    pulmoLeft->addWidget(lblHead10);
    pulmoLeft->addWidget(mshflexPulmo, 1);
    pulmoTop->addLayout(pulmoLeft, 3);
    auto* pulmoInfo = new QGridLayout;
    const char* pulmoCaptions[] = {"Trans. No.", "Trans. Date", "Result Date", "Exam Name", "Doctor"};
    // Labels 0 to 4 are captions in the left column, 5 to 9 their values in the right one. Label
    // 7, for example, lands in row 2, column 1, beside label 2, the result date. The loader and
    // the click handler therefore clear from 5 on.
    for (int i = 0; i < 10; ++i) {
        lblPulmoInfo[i] = new QLabel(i < 5 ? QString::fromLatin1(pulmoCaptions[i]) : QString(), pulmo);
        lblPulmoInfo[i]->setObjectName(QStringLiteral("lblPulmoInfo_%1").arg(i));
        pulmoInfo->addWidget(lblPulmoInfo[i], i % 5, i / 5);
    }
    pulmoInfo->setColumnStretch(1, 1);
    // The empty row 5 takes the spare height and keeps the five lines together at the top.
    pulmoInfo->setRowStretch(5, 1);
    pulmoTop->addLayout(pulmoInfo, 2);
    pulmoLayout->addLayout(pulmoTop, 1);
    lblHead11 = new QLabel(QStringLiteral("Interpretation"), pulmo);
    lblHead11->setObjectName(QStringLiteral("lblHead_11"));
    pulmoLayout->addWidget(lblHead11);
    fraPulmo = new QFrame(pulmo);
    fraPulmo->setObjectName(QStringLiteral("fraPulmo"));
    auto* fraLayout = new QVBoxLayout(fraPulmo);
    txtPulmoInterpretation = new QTextEdit(fraPulmo);
    txtPulmoInterpretation->setObjectName(QStringLiteral("txtPulmoInterpretation"));
    txtPulmoInterpretation->setReadOnly(true);
    fraLayout->addWidget(txtPulmoInterpretation);
    pulmoLayout->addWidget(fraPulmo, 1);
    auto* pulmoButtons = new QHBoxLayout;
    pulmoButtons->addStretch();
    cmdPulmo0 = new QPushButton(QStringLiteral("Refresh"), pulmo);
    cmdPulmo0->setObjectName(QStringLiteral("cmdPulmo_0"));
    cmdPulmo1 = new QPushButton(QStringLiteral("View"), pulmo);
    cmdPulmo1->setObjectName(QStringLiteral("cmdPulmo_1"));
    // View starts hidden; its click is connected below like that of Refresh.
    cmdPulmo1->hide();
    pulmoButtons->addWidget(cmdPulmo0);
    pulmoButtons->addWidget(cmdPulmo1);
    pulmoLayout->addLayout(pulmoButtons);
    connect(cmdPulmo0, &QPushButton::clicked, this, [this] { cmdPulmo_Click(0); });
    connect(cmdPulmo1, &QPushButton::clicked, this, [this] { cmdPulmo_Click(1); });
    connect(mshflexPulmo, &FlexGrid::Click, this, &pgChartResults::mshflexPulmo_Click);

    // Connected last on purpose to the order: Qt reports a tab change when the first page is
    // added, and a loader must not run before the grids and boxes it writes to exist.
    connect(tabSSTab2, &QTabWidget::currentChanged, this, &pgChartResults::tabSSTab2_Click);
}

// Builds one radiology tab from top to bottom and returns pointers to the widgets that the shared
// loader, click routine and prints work on. The struct does not own them; the page does. The
// caller connects the buttons and the grid, because the handlers differ per page.
pgChartResults::RadiologyPage pgChartResults::buildRadiologyPage(int tab, const char* grid, const char* box, const char* labelArray,
                                                                 const int (&labelIndexes)[6], const char* readerCaption,
                                                                 const char* buttons, int refreshIndex, int viewIndex)
{
    RadiologyPage p;
    p.tab = tab;
    QWidget* page = tabSSTab2->widget(tab);
    auto* layout = static_cast<QVBoxLayout*>(page->layout());

    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("List of Examinations"), page));
    p.grid = new FlexGrid(page);
    p.grid->setObjectName(QString::fromLatin1(grid));
    // Gives the grid its headings and one empty row before any list is loaded, so it has the same
    // shape as after a load without records.
    rebuildGrid(p.grid, kRadiologyFormat, kRadiologyWidths, 8);
    left->addWidget(p.grid, 1);
    top->addLayout(left, 3);

    auto* details = new QGridLayout;
    // The MRI and women's-center pages caption their particulars in their
    // own way.
    const bool particulars = tab == 9 || tab == 10;
    const QString captions[] = {QStringLiteral("Trans. No."),
                                particulars ? QStringLiteral("Trans. Date") : QStringLiteral("Trans.Date"),
                                QStringLiteral("Result Date"),
                                QStringLiteral("Exam Name"),
                                particulars ? QStringLiteral(" No. of Films") : QStringLiteral("No. of Films"),
                                QString::fromLatin1(readerCaption)};
    // Row i holds caption i and values[i]: 0 transaction number, 1 transaction date, 2 result
    // date, 3 exam name, 4 number of films, 5 reader. viewRadiology fills the labels by these
    // numbers.
    for (int i = 0; i < 6; ++i) {
        details->addWidget(new QLabel(captions[i], page), i, 0);
        p.values[i] = new QLabel(page);
        p.values[i]->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(labelArray)).arg(labelIndexes[i]));
        // Lets the user select a value with the mouse in order to copy it.
        p.values[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        details->addWidget(p.values[i], i, 1);
    }
    details->setColumnStretch(1, 1);
    details->setRowStretch(6, 1);
    top->addLayout(details, 2);
    layout->addLayout(top, 1);

    layout->addWidget(new QLabel(QStringLiteral("Interpretation"), page));
    p.interp = new QTextEdit(page);
    p.interp->setObjectName(QString::fromLatin1(box));
    p.interp->setReadOnly(true);
    layout->addWidget(p.interp, 1);

    auto* row = new QHBoxLayout;
    row->addStretch();
    p.refresh = new QPushButton(QStringLiteral("Refresh"), page);
    p.refresh->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(buttons)).arg(refreshIndex));
    p.view = new QPushButton(QStringLiteral("View"), page);
    p.view->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(buttons)).arg(viewIndex));
    // View waits for a chosen row: viewRadiology enables it, and a finished print disables it
    // again.
    p.view->setEnabled(false);
    row->addWidget(p.refresh);
    row->addWidget(p.view);
    layout->addLayout(row);
    return p;
}

// Loads nothing itself; it only makes tabs 1 to 10 read their lists anew when each is next
// switched to. Tab 0 has no mark, so its list must be loaded by calling Get_XrayResults.
void pgChartResults::Set_ReloadMarks()
{
    gReloadChartTab2 = gReloadChartTab6 = true;
    for (bool* mark : {&gReloadResultTab1, &gReloadResultTab2, &gReloadResultTab3, &gReloadResultTab4, &gReloadResultTab5,
                       &gReloadResultTab6, &gReloadResultTab7, &gReloadResultTab8, &gReloadResultTab9, &gReloadResultTab10})
        *mark = true;
}

QString pgChartResults::admission() const
{
    // Without a patient callback the admission is an empty text, and the loaders still run their
    // query with it.
    return patient ? patient().txtId : QString();
}

// Common loader of the five radiology-style pages. The query comes in as a function so that it
// runs inside the guard; when it fails, the grid has already been rebuilt and shows its empty
// layout instead of the previous list.
void pgChartResults::loadRadiology(RadiologyPage& page, const std::function<RecordSet()>& fetch, bool fillMiddleName)
{
    rebuildGrid(page.grid, kRadiologyFormat, kRadiologyWidths, 8);
    // The pages are told apart by address. Get_XrayResults empties its own box before it calls
    // this routine.
    if (&page != &xray)
        page.interp->clear();
    Guarded([&] {
        RecordSet rs = fetch();
        FlexGrid* g = page.grid;
        // Holds back painting until the list is complete, then shows it in one go.
        g->beginFill();
        for (; !rs.Eof(); rs.MoveNext()) {
            const int r = nextRow(g, rs);
            // These field names must match the result columns exactly: the transaction number is
            // named without a closing dot here, while the nuclear and pulmonary procedures name
            // theirs with one.
            g->setTextMatrix(r, 1, results::CellText(rs.Fields(QStringLiteral("TRANS. NO"))));
            g->setTextMatrix(r, 2, results::CellText(rs.Fields(QStringLiteral("EXAM. NAME"))));
            g->setTextMatrix(r, 3, results::CellText(rs.Fields(QStringLiteral("TRANS. DATE"))));
            g->setTextMatrix(r, 4, results::CellText(rs.Fields(QStringLiteral("RESULT DATE"))));
            g->setTextMatrix(r, 5, results::CellText(rs.Fields(QStringLiteral("DR. LASTNAME"))));
            g->setTextMatrix(r, 6, results::CellText(rs.Fields(QStringLiteral("DR. FIRSTNAME"))));
            // The X-ray, women's center and MRI loaders pass false, so column 7 stays empty there
            // and the reader's name is put together without a middle name.
            if (fillMiddleName)
                g->setTextMatrix(r, 7, results::CellText(rs.Fields(QStringLiteral("Dr. MiddleName"))));
            // The grid shows the reading's text; the box below shows it formatted.
            QString reading = results::CellText(rs.Fields(QStringLiteral("Interpretation")));
            // Marked-up readings lose their tags, and runs of blanks and line breaks shrink to
            // single blanks, so the reading fits on one grid line. A plain reading is kept as it
            // is.
            if (Qt::mightBeRichText(reading))
                reading = QTextDocumentFragment::fromHtml(reading).toPlainText().simplified();
            g->setTextMatrix(r, 8, reading);
        }
        g->endFill();
    });
    // Also reached when a failure left the guarded block before its own endFill, so the grid is
    // not left with painting held back.
    page.grid->endFill();
}

// Notes tab 0 in m_loads, as the other loaders do with their own numbers, then empties the labels
// and reads the list with code 1.
void pgChartResults::Get_XrayResults()
{
    m_loads << 0;
    // A new X-ray list starts the radiology particulars afresh on all three pages.
    for (RadiologyPage* p : {&xray, &ultra, &ct})
        for (QLabel* l : p->values)
            l->clear();
    xray.interp->clear();
    loadRadiology(
        xray, [this] { return NurseResults().GetResults(QString(), admission(), QStringLiteral("1")); }, false);
}

// The list code for ultrasound is 2, whereas cmdResultU_Click prints with kind 3. The two
// numberings are separate and must not be merged.
void pgChartResults::Get_UltraResults()
{
    m_loads << 1;
    loadRadiology(
        ultra, [this] { return NurseResults().GetResults(QString(), admission(), QStringLiteral("2")); }, true);
}

// The list code for CT is 3, whereas cmdCTExit_Click prints with kind 2.
void pgChartResults::Get_CTResults()
{
    m_loads << 2;
    loadRadiology(
        ct, [this] { return NurseResults().GetResults(QString(), admission(), QStringLiteral("3")); }, true);
}

void pgChartResults::Get_WCResults()
{
    m_loads << 9;
    for (QLabel* l : wc.values)
        l->clear();
    // The lambda's text must not be run earlier than here: admission() is read when the query
    // starts, so it is the patient shown at that moment.
    loadRadiology(
        wc, [this] { return db().call(QStringLiteral("STATION..Nurse_GetWC"), {admission().trimmed()}); }, false);
    // Without results there is no row to choose.
    wc.grid->setEnabled(!(wc.grid->TextMatrix(1, 1).isEmpty() && wc.grid->Rows() == 2));
}

void pgChartResults::Get_MRIResults()
{
    m_loads << 10;
    for (QLabel* l : mri.values)
        l->clear();
    // Same path as the women's center page, with its own procedure: the labels are emptied, the
    // list is read, and the grid is then enabled or disabled by what row 1 holds.
    loadRadiology(
        mri, [this] { return db().call(QStringLiteral("STATION..Nurse_GetMRI"), {admission().trimmed()}); }, false);
    // Without results there is no row to choose.
    mri.grid->setEnabled(!(mri.grid->TextMatrix(1, 1).isEmpty() && mri.grid->Rows() == 2));
}

// Shared click routine. The particulars come from the grid row, but the reading is fetched again
// by request number, because the grid keeps only a flattened text. The statement must have exactly
// one placeholder, for the request number, and return a column named Interpretation.
void pgChartResults::viewRadiology(RadiologyPage& page, const QString& statement)
{
    // Trans. No., Trans. Date, Result Date, Exam Name and the reader; the
    // number of films is never filled.
    for (int i : {0, 1, 2, 3, 5})
        page.values[i]->clear();
    page.interp->clear();
    FlexGrid* g = page.grid;
    const int r = g->Row();
    // An empty first cell counts as no examination only when the grid has just its one data row.
    // In a longer list a record without a number can still be chosen.
    if (r < 1 || (g->TextMatrix(r, 1).isEmpty() && g->Rows() == 2)) {
        page.view->setEnabled(false);
        return;
    }
    // Grid and labels are ordered differently: the exam name is column 2 but label 3, and the
    // dates are columns 3 and 4 but labels 1 and 2.
    page.values[0]->setText(g->TextMatrix(r, 1));
    page.values[1]->setText(g->TextMatrix(r, 3));
    page.values[2]->setText(g->TextMatrix(r, 4));
    page.values[3]->setText(g->TextMatrix(r, 2));
    page.values[5]->setText(g->TextMatrix(r, 5) + QStringLiteral(" , ") + g->TextMatrix(r, 6) + QStringLiteral(" ")
                            + g->TextMatrix(r, 7));
    Guarded([&] {
        // The number is trimmed for the comparison. If no reading is found, the box stays empty
        // while the particulars remain filled.
        const RecordSet rs = db().open(statement, {g->TextMatrix(r, 1).trimmed()});
        if (!rs.Eof())
            setRichText(page.interp, rs.Fields(QStringLiteral("Interpretation")).toString());
        // Set also when no reading was found, but not when the query failed, since the guarded
        // block is then left before this line.
        page.view->setEnabled(true);
    });
}

void pgChartResults::mshflexXray_Click()
{
    viewRadiology(xray, QStringLiteral("SELECT Interpretation FROM RADIOLOGY..tbXRResult WHERE RequestNum = ?"));
}

// Because of the inner join, a result whose item code is not in the catalogue returns no row: its
// particulars are shown and View is enabled, but the interpretation box stays empty.
void pgChartResults::mshflexUltra_Click()
{
    // Only an examination of the ultrasound catalogue shows its reading.
    viewRadiology(ultra, QStringLiteral("SELECT ISNULL(E.FormType, '') AS FormType, U.* FROM RADIOLOGY..tbUlResult U"
                                        " INNER JOIN BUILD_FILE..tbCoUltraExam E ON U.ItemCode = E.UltraExamID"
                                        " WHERE U.RequestNum = ?"));
}

void pgChartResults::mshflexCT_Click()
{
    viewRadiology(ct, QStringLiteral("SELECT Interpretation FROM RADIOLOGY..tbCTResult WHERE RequestNum = ?"));
}

// The women's center readings lie in tbOBULResult; apart from table and page this is the same path
// as for X-ray.
void pgChartResults::mshWCResults_Click()
{
    viewRadiology(wc, QStringLiteral("SELECT Interpretation FROM RADIOLOGY..tbOBULResult WHERE RequestNum = ?"));
}

void pgChartResults::MSHFlexMRI_Click()
{
    viewRadiology(mri, QStringLiteral("SELECT Interpretation FROM RADIOLOGY..tbMRIResult WHERE RequestNum = ?"));
}

// Loads a tab's list when it is first shown after the marks were set, so switching back and forth
// does not query again. The mark is cleared once the loader has returned, and a loader that
// handled a failure in its own guard also returns normally.
void pgChartResults::tabSSTab2_Click()
{
    struct Page {
        bool* mark;
        void (pgChartResults::*loader)();
    };
    // The index is the tab number, and the marks carry the same number. Entry 0 holds null
    // pointers and must not be followed.
    const Page pages[] = {{nullptr, nullptr},
                          {&gReloadResultTab1, &pgChartResults::Get_UltraResults},
                          {&gReloadResultTab2, &pgChartResults::Get_CTResults},
                          {&gReloadResultTab3, &pgChartResults::Get_LabResults},
                          {&gReloadResultTab4, &pgChartResults::Get_HeartResults},
                          {&gReloadResultTab5, &pgChartResults::Get_PTResults},
                          {&gReloadResultTab6, &pgChartResults::Get_NuclearResults},
                          {&gReloadResultTab7, &pgChartResults::Get_PulmoResults},
                          {&gReloadResultTab8, &pgChartResults::Get_NeuroResults},
                          {&gReloadResultTab9, &pgChartResults::Get_WCResults},
                          {&gReloadResultTab10, &pgChartResults::Get_MRIResults}};
    const int tab = tabSSTab2->currentIndex();
    // The range test stands first, so neither the null mark of tab 0 nor an index of -1, which Qt
    // gives without a current tab, is ever followed.
    if (tab < 1 || tab > 10 || !*pages[tab].mark)
        return;
    (this->*pages[tab].loader)();
    *pages[tab].mark = false;
}

// Prints the chosen row of the X-ray, ultrasound or CT page. The result is read anew by request
// number and kind, joined with the patient's header and the row's cells, and opened in the shared
// radiology print. Without a record nothing opens.
void pgChartResults::printRadiology(RadiologyPage& page, const QString& kind, const QString& section, const QString& caption)
{
    Guarded([&] {
        FlexGrid* g = page.grid;
        const int r = g->Row();
        const RecordSet rs = Get_RadiologyResult(g->TextMatrix(r, 1), kind);
        if (!rs.Eof()) {
            // Without a callback an empty patient is used, so the print still opens, with blank
            // header values.
            const ResultsPatient p = patient ? patient() : ResultsPatient();
            // Checked before the print is opened. The exception ends the guarded block, so View
            // stays enabled after such a refusal.
            if (rs.Fields(QStringLiteral("RadCode")).isNull())
                throw DbError(QStringLiteral("The result has no radiologist."));
            // The chart's header, the address it read with its patient, and
            // the page's row, as they stand.
            Open_RadiologyPrint(rs,
                                {p.txtPatient, p.txtPno, p.txtDoctor2, g->TextMatrix(r, 2), p.txtStatus, p.txtAge, p.txtSex, p.txtId,
                                 p.txtRoom, g->TextMatrix(r, 3),
                                 g->TextMatrix(r, 5) + QStringLiteral(", ") + g->TextMatrix(r, 6) + QStringLiteral(" ") + g->TextMatrix(r, 7),
                                 p.address},
                                false, section, gHospitalName.trimmed());
            // The last argument passes on the setting that disables printing of results;
            // openHeartForm calls the same argument locked.
            Show_Report(false, caption, false, false, gSettings->DisablePrintAllResults());
        }
        // Each print needs a new click on a row, also when no record was found for the last one.
        page.view->setEnabled(false);
    });
}

// Index is the number in the button's object name: 0 reloads, 2 prints, and other numbers do
// nothing.
void pgChartResults::cmdResultX_Click(int Index)
{
    if (Index == 0)
        Get_XrayResults();
    else if (Index == 2)
        printRadiology(xray, QStringLiteral("1"), QStringLiteral("X-RAY SECTION"), QStringLiteral("Xray Result"));
}

// Kind 3 selects ultrasound for printing, although the list is read with code 2.
void pgChartResults::cmdResultU_Click(int Index)
{
    if (Index == 0)
        Get_UltraResults();
    else if (Index == 2)
        printRadiology(ultra, QStringLiteral("3"), QStringLiteral("ULTRASOUND SECTION"), QStringLiteral("ULTRASOUND Result"));
}

// Kind 2 selects CT for printing, although the list is read with code 3.
void pgChartResults::cmdCTExit_Click(int Index)
{
    if (Index == 0)
        Get_CTResults();
    else if (Index == 2)
        printRadiology(ct, QStringLiteral("2"), QStringLiteral("C.T. SCAN SECTION"), QStringLiteral("CTSCAN Result"));
}

// --- heart station ----------------------------------------------------------

void pgChartResults::buildHeartPage()
{
    QWidget* page = tabSSTab2->widget(4);
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* head = new QLabel(QStringLiteral("List of Examinations"), page);
    head->setObjectName(QStringLiteral("lblHead_8"));
    left->addWidget(head);
    mshflexHeart = new FlexGrid(page);
    mshflexHeart->setObjectName(QStringLiteral("mshflexHeart"));
    left->addWidget(mshflexHeart, 1);
    top->addLayout(left, 3);
    auto* fraHeart = new QFrame(page);
    fraHeart->setObjectName(QStringLiteral("fraHeart"));
    auto* details = new QGridLayout(fraHeart);
    const char* captions[] = {"Request No.", "Exam Date", "Result Date", "Exam Name", "Attending Doctor", "Cardiologist"};
    // Labels 0 to 5 are captions, 6 to 11 the values beside them. Label 10, for example, lands in
    // row 4, column 1, and holds the attending doctor; label 11 holds the cardiologist. The double
    // click and the report forms read these two labels again.
    for (int i = 0; i < 12; ++i) {
        lblHEart[i] = new QLabel(i < 6 ? QString::fromLatin1(captions[i]) : QString(), fraHeart);
        lblHEart[i]->setObjectName(QStringLiteral("lblHEart_%1").arg(i));
        details->addWidget(lblHEart[i], i % 6, i / 6);
    }
    details->setColumnStretch(1, 1);
    details->setRowStretch(6, 1);
    top->addWidget(fraHeart, 2);
    layout->addLayout(top, 1);
    auto* row = new QHBoxLayout;
    row->addStretch();
    const char* buttons[] = {nullptr, "Refresh", "View"};
    // The buttons sit in the array under their own numbers, so index 1 is Refresh and 2 is View,
    // and slot 0 is not set here.
    for (int i : {1, 2}) {
        cmdExitResultE[i] = new QPushButton(QString::fromLatin1(buttons[i]), page);
        cmdExitResultE[i]->setObjectName(QStringLiteral("cmdExitResultE_%1").arg(i));
        row->addWidget(cmdExitResultE[i]);
    }
    cmdExitResultE[2]->setEnabled(false);
    layout->addLayout(row);
    connect(cmdExitResultE[1], &QPushButton::clicked, this, [this] { cmdExitResultE_Click(1); });
    connect(cmdExitResultE[2], &QPushButton::clicked, this, [this] { cmdExitResultE_Click(2); });
    // A single click shows the row and enables View; a double click writes a report record for it.
    connect(mshflexHeart, &FlexGrid::Click, this, &pgChartResults::mshflexHeart_Click);
    connect(mshflexHeart, &FlexGrid::DblClick, this, &pgChartResults::mshflexHeart_DblClick);
}

void pgChartResults::Get_HeartResults()
{
    m_loads << 4;
    static const int widths[] = {1000, 3000, 2000, 2000, 1000, 4000, 4000};
    FlexGrid* g = mshflexHeart;
    // A count of 7 makes columns 0 to 7. The bar that ends the format string adds an empty ninth
    // heading for column 8, where the reader code goes.
    rebuildGrid(g, QStringLiteral(" |<Trans. No |<Exam. Name               |<Trans. Date        |<Result Date       |<FORM |<ATTN. DOCTOR  "
                                  "           |<CARDIOLOGIST             |"),
                widths, 7);
    // The reader code is kept for the double click and the forms, not shown.
    g->setColWidth(8, 0);
    for (int i = 6; i < 12; ++i)
        lblHEart[i]->clear();
    Guarded([&] {
        RecordSet rs = db().call(QStringLiteral("STATION..Nurse_GetHrt"), {admission()});
        // An empty list disables the grid, so its blank row cannot be clicked and View cannot be
        // enabled from it.
        g->setEnabled(!rs.Eof());
        // Entry c fills column c + 1: Form lands in column 5 and ReaderID in column 8. View and
        // double click read the two codes from there.
        const char* fields[] = {"Request No.", "EXAMINATION NAME", "TRANS. DATE", "RESULT DATE", "Form", "ATTN. DOCTOR", "CARDIOLOGIST",
                                "ReaderID"};
        for (; !rs.Eof(); rs.MoveNext()) {
            const int r = nextRow(g, rs);
            for (int c = 0; c < 8; ++c)
                g->setTextMatrix(r, c + 1, results::CellText(rs.Fields(QString::fromLatin1(fields[c]))));
        }
    });
}

void pgChartResults::mshflexHeart_Click()
{
    const int r = mshflexHeart->Row();
    for (int i = 6; i < 12; ++i)
        lblHEart[i]->clear();
    // Lists the grid column for each value label from 6 on: request number, exam date, result
    // date, exam name, attending doctor, cardiologist. Column 5, the form code, is left out
    // because it is not shown among the particulars.
    const int columns[] = {1, 3, 4, 2, 6, 7};
    for (int i = 0; i < 6; ++i)
        lblHEart[6 + i]->setText(mshflexHeart->TextMatrix(r, columns[i]));
    cmdExitResultE[2]->setEnabled(true);
}

// Prints a women's center or MRI result in three steps that depend on their order: read the
// record, write the print rows, open the report. The two pages differ only in the procedures,
// section, file and caption passed in.
void pgChartResults::printSection(RadiologyPage& page, const QString& recordProcedure, const QString& printProcedure,
                                  const QString& section, const QString& reportFile, const QString& caption)
{
    Guarded([&] {
        FlexGrid* g = page.grid;
        const int r = g->Row();
        const RecordSet rs = db().call(recordProcedure, {g->TextMatrix(r, 1).trimmed()});
        if (!rs.Eof()) {
            const ResultsPatient p = patient ? patient() : ResultsPatient();
            // Without a signed-on user the code is sent as empty text, both to the print rows and
            // to the report.
            const QString user = gCurrentUser ? gCurrentUser->EmployeeCode() : QString();
            // Turns a field into text. The encoder and radiologist are tested for null separately
            // below, since a null would come out of this as plain empty text.
            auto field = [&rs](const char* name) { return rs.Fields(QString::fromLatin1(name)).toString(); };
            // A result without its encoder or radiologist cannot be signed:
            // it is refused before its print rows are written.
            if (rs.Fields(QStringLiteral("Encoder")).isNull() || rs.Fields(QStringLiteral("RadCode")).isNull())
                throw DbError(QStringLiteral("The result has no encoder or radiologist."));
            // The values are matched by position, so a new one must be added at the place the
            // procedure expects. Column 2 is the exam name, 3 the transaction date, and 5 to 7 the
            // reader's name.
            db().call(printProcedure,
                      {p.txtPatient, p.txtPno, p.txtDoctor2, g->TextMatrix(r, 2), p.txtStatus, p.txtAge,
                       p.txtSex == QLatin1String("M") ? QStringLiteral("Male") : QStringLiteral("Female"), p.txtId, QStringLiteral("CTNUM"),
                       p.txtRoom, g->TextMatrix(r, 3), field("Interpretation"),
                       g->TextMatrix(r, 5) + QStringLiteral(", ") + g->TextMatrix(r, 6) + QStringLiteral(" ") + g->TextMatrix(r, 7),
                       p.address, QStringLiteral("TELNO"), field("XrayNum"), field("ControlNum"), user, field("RadCode2"),
                       QStringLiteral("Remarks")});
            Open_Report(Report_Path(reportFile),
                        {section, p.txtPno.trimmed(), gHospitalAddress.trimmed(), user, p.txtId.trimmed(), field("Encoder").trimmed(),
                         QStringLiteral("VERIFIER"), QStringLiteral("RADIOLOGIST"), QString(), QStringLiteral("INTERPRETATION"),
                         field("RadCode").trimmed()});
            Show_Report(false, caption, false, false, gSettings->DisablePrintAllResults());
        }
        // Skipped when the refusal above or a failed call ends the block, so View then stays
        // enabled for the same row.
        page.view->setEnabled(false);
    });
}

// The numbers differ from the other pages: 3 reloads and 1 prints.
void pgChartResults::cmdResultWC_Click(int Index)
{
    if (Index == 3)
        Get_WCResults();
    else if (Index == 1)
        printSection(wc, QStringLiteral("STATION..sp_Nurse_GetWC_Result"), QStringLiteral("RADIOLOGY..spWC_ResultPrint"),
                     QStringLiteral("CENTER FOR WOMEN"), QStringLiteral("RadioResult.rpt"), QStringLiteral("Center for Women Result"));
}

// Uses the usual numbers, 0 to reload and 2 to print, and the same printing path as the women's
// center page.
void pgChartResults::cmdMRIResult_Click(int Index)
{
    if (Index == 0)
        Get_MRIResults();
    else if (Index == 2)
        printSection(mri, QStringLiteral("STATION..sp_Nurse_GetMRI_Result"), QStringLiteral("RADIOLOGY..spMRI_ResultPrint"),
                     QStringLiteral("MAGNETIC RESONANCE IMAGING"), QStringLiteral("MRIResult.rpt"), QStringLiteral("MRI Result"));
}

// --- pulmonary ----------------------------------------------------------------

void pgChartResults::Get_PulmoResults()
{
    m_loads << 7;
    static const int widths[] = {1000, 3000, 2000, 2000, 1500, 1500, 1500, 1500, 0};
    FlexGrid* g = mshflexPulmo;
    // The added bar gives a tenth heading, an empty one, for column 9, and nine widths go with it.
    rebuildGrid(g, kRadiologyFormat + QLatin1Char('|'), widths, 9);
    // rebuildGrid adds the one twip of column 0 to each width, so the 0 in the list would give
    // column 9 a width of 1. Setting it again hides the form type fully.
    g->setColWidth(9, 0);
    for (int i = 5; i < 10; ++i)
        lblPulmoInfo[i]->clear();
    txtPulmoInterpretation->clear();
    Guarded([&] {
        RecordSet rs = db().call(QStringLiteral("STATION..Nurse_GetPulmo"), {admission()});
        g->setEnabled(!rs.Eof());
        // The transaction number's field name ends in a dot here, unlike in loadRadiology. Entry c
        // fills column c + 1, so the interpretation lands in column 8.
        const char* fields[] = {"TRANS. NO.", "EXAM. NAME", "TRANS. DATE", "RESULT DATE", "DR. LASTNAME", "DR. FIRSTNAME", "Dr. MiddleName",
                                "Interpretation"};
        for (; !rs.Eof(); rs.MoveNext()) {
            const int r = nextRow(g, rs);
            for (int c = 0; c < 8; ++c)
                g->setTextMatrix(r, c + 1, results::CellText(rs.Fields(QString::fromLatin1(fields[c]))));
            // The form type chooses the printed form, which only the print switch offers.
            if (gSettings->EnablePulmoResultPrint())
                g->setTextMatrix(r, 9, results::CellText(rs.Fields(QStringLiteral("FormType"))));
        }
    });
}

void pgChartResults::mshflexPulmo_Click()
{
    for (int i = 5; i < 10; ++i)
        lblPulmoInfo[i]->clear();
    txtPulmoInterpretation->clear();
    FlexGrid* g = mshflexPulmo;
    // A grid with nothing but its heading row has no cells to copy; the labels and the box have
    // already been emptied by then.
    if (g->Rows() <= 1)
        return;
    const int r = g->Row();
    lblPulmoInfo[5]->setText(g->TextMatrix(r, 1));
    lblPulmoInfo[6]->setText(g->TextMatrix(r, 3));
    lblPulmoInfo[7]->setText(g->TextMatrix(r, 4));
    lblPulmoInfo[8]->setText(g->TextMatrix(r, 2));
    lblPulmoInfo[9]->setText(g->TextMatrix(r, 5) + QStringLiteral(" , ") + g->TextMatrix(r, 6) + QStringLiteral(" ") + g->TextMatrix(r, 7));
    // The grid holds the reading as it was read, so it is taken from there and not fetched again
    // as on the radiology pages.
    txtPulmoInterpretation->setPlainText(g->TextMatrix(r, 8));
}

// --- heart-station staging and reports ----------------------------------------

void pgChartResults::mshflexHeart_DblClick()
{
    // Writes a report record for the double-clicked examination and displays nothing. Depending on
    // the reader code it goes through the ECG or the other report procedure.
    FlexGrid* g = mshflexHeart;
    const int r = g->Row();
    if (r < 1)
        return;
    const QString reader = g->TextMatrix(r, 8).trimmed();
    const bool ecg = reader == QLatin1String("E");
    // Codes other than E and R have no report record here, so the double click ends without a
    // query.
    if (!ecg && reader != QLatin1String("R"))
        return;
    Guarded([&] {
        // The reader code is passed with the request number, so the search itself also depends on
        // it.
        const RecordSet rs = db().call(QStringLiteral("sp_hrtsearchresult"), {reader, g->TextMatrix(r, 1).trimmed()});
        if (rs.Eof())
            return;
        const ResultsPatient p = patient ? patient() : ResultsPatient();
        // The reader's entries keep the blank the report record has always
        // carried after each of them.
        auto entry = [&rs](const char* name) { return rs.Fields(QString::fromLatin1(name)).toString() + QLatin1Char(' '); };
        // The attending doctor and cardiologist in both calls come from labels 10 and 11, which
        // the single click has filled, not from the grid. The values are positional, and the two
        // procedures take them in different orders.
        if (ecg)
            db().call(QStringLiteral("Nurse_addecg_rep"),
                      {entry("rhythm"), entry("atrial"), entry("ventric"), entry("pwave"), entry("pr_inter"), entry("qrs"), entry("st_seg"),
                       entry("twave"), entry("qt_inter"), entry("interpret"), p.txtPatient, p.txtId, p.txtAge, g->TextMatrix(r, 4),
                       entry("ExamTime"), p.txtRoom, lblHEart[10]->text(), lblHEart[11]->text(), entry("ResidentID"), entry("bp"),
                       entry("WT")});
        else
            // The third value names the request the reading belongs to.
            db().call(QStringLiteral("Nurse_addpulmo_rep"),
                      {p.txtPatient, p.txtAge, g->TextMatrix(r, 1).trimmed(), p.txtRoom, p.txtSex, lblHEart[10]->text(),
                       entry("Transtime"), entry("Height"), g->TextMatrix(r, 4), entry("result"), lblHEart[11]->text(), p.txtId});
    });
}

void pgChartResults::cmdExitResultE_Click(int Index)
{
    // Get_HeartResults does not touch the View button, so a refresh has to disable it here; the
    // row chosen before is gone.
    if (Index == 1) {
        Get_HeartResults();
        cmdExitResultE[2]->setEnabled(false);
        return;
    }
    Guarded([&] {
        FlexGrid* g = mshflexHeart;
        // A row number below 1, such as the heading row 0, is raised to 1, the first examination.
        const int r = qMax(1, g->Row()); // row 1 until a row is chosen
        const QString q = g->TextMatrix(r, 1).trimmed();
        // One client has its own viewer for heart results, which needs just the request number.
        // For the others the form code decides.
        if (isClient("TAVO")) {
            HeartViewer().ViewHeartResult(q);
        } else {
            // Compared as it stands: a lower-case or padded code names no form.
            const QString code = g->TextMatrix(r, 5);
            // An examination without a form code is treated as a package: its single examinations
            // are looked up and each opens its own form.
            if (code.isEmpty())
                Show_HeartPackageResults(admission(), q);
            else
                openHeartForm(code, q, false, r);
        }
        // Each View needs a fresh choice of row.
        cmdExitResultE[2]->setEnabled(false);
    });
}

// Opens the report forms that belong to a form code, with q as the request number. A code that
// matches no branch leaves the list empty, so nothing opens and no error is raised. Some codes
// have two forms, which open one after the other with the same values.
void pgChartResults::openHeartForm(const QString& code, const QString& q, bool fromPackage, int row)
{
    struct Form {
        QString file, title;
    };
    QList<Form> forms;
    auto form = [](const char* file, const char* title) { return Form{QString::fromLatin1(file), QString::fromLatin1(title)}; };
    if (code == QLatin1String("A"))
        forms = {form("Exam_2DEcho_Adult.rpt", "Echocardiographic Report")};
    else if (code == QLatin1String("B"))
        forms = {form("AbdominalAorta2.rpt", "Abdominal Aorta Examination")};
    else if (code == QLatin1String("C") || code == QLatin1String("F"))
        forms = {form("Carotid.rpt", "Carotid Examination"), form("Carotid2.rpt", "Carotid Examination")};
    else if (code == QLatin1String("D"))
        forms = {form("ArterialLower.rpt", "Arterial Lower Evaluation"), form("ArterialLower2.rpt", "Arterial Duplex Scan")};
    else if (code == QLatin1String("E"))
        forms = {form("ArterialUpper.rpt", "Arterial Evaluation"), form("ArterialUpper2.rpt", "Arterial Duplex Scan")};
    else if (code == QLatin1String("G")) {
        // One client's renal form is for every reader but D11.
        const bool second = !fromPackage && isClient("CADO")
            && mshflexHeart->TextMatrix(row, 8) != QLatin1String("D11");
        forms = {form(second ? "RenalArtery1.rpt" : "RenalArtery.rpt", "Renal Artery Duplex Scan")};
    } else if (code == QLatin1String("H") || code == QLatin1String("M"))
        forms = {form("Transcranial.rpt", "Transcranial Ultrasonography")};
    else if (code == QLatin1String("I"))
        forms = {form("ResultECG.rpt", "ECG Examination")};
    else if (code == QLatin1String("J"))
        forms = {form("Exam_Hemodynamic.rpt", "Hemodynamic Cardiovascular Laboratory")};
    else if (code == QLatin1String("K"))
        forms = {form("VenousUpper.rpt", "Venous Upper Examination")};
    else if (code == QLatin1String("L"))
        forms = {form("VenousLower.rpt", "VenousLower")};

    const ResultsPatient p = patient ? patient() : ResultsPatient();
    // These labels describe the clicked row, so all examinations of a package get the same two
    // doctors.
    const QString attending = lblHEart[10]->text(), cardiologist = lblHEart[11]->text();
    // The values are positional and depend on the form: code A takes 15 values alone but 11 within
    // a package, with the request number given twice in both cases; code J takes 4; the rest take
    // the request number alone.
    QVariantList params;
    if (code == QLatin1String("A") && fromPackage)
        params = {q, p.txtPatient, p.address, p.txtAge, p.txtSex, p.txtRoom, attending, QString(), QString(), cardiologist, q};
    else if (code == QLatin1String("A"))
        params = {gHospitalAddress, q, p.txtPatient, p.address, p.txtAge, p.txtSex, attending, QString(), QString(), QString(),
                  QString(), p.txtRoom, QString(), QString(), q};
    else if (code == QLatin1String("J"))
        params = {q, p.txtPatient, attending, cardiologist};
    else
        params = {q};
    // The venous-lower form may always be printed and exported; so may the
    // forms of a package.
    const bool locked = !fromPackage && code != QLatin1String("L") && gSettings->DisablePrintAllResults();
    // Every form of a pair gets the same values and the same lock, so two forms under one code
    // must take the same parameters.
    for (const Form& f : forms) {
        Open_Report(Report_Path(f.file), params);
        Show_Report(false, f.title, false, false, locked);
    }
}

void pgChartResults::Show_HeartPackageResults(const QString& IdNum, const QString& RequestNum)
{
    Guarded([&] {
        // Returns the examinations that belong to the requested package; each record brings its
        // own form code and request number, which replace those of the package.
        RecordSet rs = db().call(QStringLiteral("STATION..sp_Nurse_HS_Result_PackageExams"), {IdNum.trimmed(), RequestNum.trimmed()});
        for (; !rs.Eof(); rs.MoveNext()) {
            // Trimmed here, so a padded code still finds its form, unlike the code read from the
            // grid in cmdExitResultE_Click.
            const QString code = rs.Fields(QStringLiteral("FormType")).toString().trimmed();
            const QString q = rs.Fields(QStringLiteral("RequestNum")).toString().trimmed();
            // An examination without a form (N, T, not resulted yet) opens nothing.
            if (!code.isEmpty())
                openHeartForm(code, q, true, mshflexHeart->Row());
        }
    });
}

// --- rehabilitation, nuclear, neurology ---------------------------------------

void pgChartResults::buildPTPage()
{
    QWidget* page = tabSSTab2->widget(5);
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    auto* head = new QLabel(QStringLiteral("List of Examinations"), page);
    head->setObjectName(QStringLiteral("lblPT"));
    layout->addWidget(head);
    mshflexPT = new FlexGrid(page);
    mshflexPT->setObjectName(QStringLiteral("mshflexPT"));
    layout->addWidget(mshflexPT, 2);
    auto* boxes = new QHBoxLayout;
    const char* captions[] = {"Result", "Initial Evaluation", "Endorsement"};
    // Box 0 takes the result, box 1 the initial evaluation and box 2 the endorsement, matching
    // grid columns 5, 6 and 7 in mshflexPT_Click.
    for (int i = 0; i < 3; ++i) {
        auto* frame = new QGroupBox(QString::fromLatin1(captions[i]), page);
        frame->setObjectName(QStringLiteral("fraPT_%1").arg(i));
        auto* inner = new QVBoxLayout(frame);
        txtPT[i] = new QTextEdit(frame);
        txtPT[i]->setObjectName(QStringLiteral("txtPT_%1").arg(i));
        txtPT[i]->setReadOnly(true);
        inner->addWidget(txtPT[i]);
        boxes->addWidget(frame);
    }
    layout->addLayout(boxes, 1);
    connect(mshflexPT, &FlexGrid::Click, this, &pgChartResults::mshflexPT_Click);
}

// Empties grid and boxes before the query, so a failed load does not leave the previous
// admission's texts on the page.
void pgChartResults::Get_PTResults()
{
    m_loads << 5;
    static const int widths[] = {1000, 1000, 2500, 1200, 2000, 2000, 2000};
    rebuildGrid(mshflexPT, QStringLiteral(" |<REF. NO |<REQ. NO |<EXAM. NAME |<RESULT DATE |<RESULT |<INITIALEVALUATION |<ENDORSEMENT "),
                widths, 7);
    for (QTextEdit* box : txtPT)
        box->clear();
    // A result without an evaluation or endorsement yet shows those empty.
    Guarded([&] {
        // The seven fields fill columns 1 to 7. loadList also disables the grid when there is no
        // record; its answer is not needed here.
        loadList(mshflexPT, QStringLiteral("STATION..Nurse_GetPT"), admission(),
                 {"REF. NO", "REQ. NO", "EXAM. NAME", "RESULT DATE", "result", "INITIALEVALUATION", "Endorsement"});
    });
}

void pgChartResults::mshflexPT_Click()
{
    for (QTextEdit* box : txtPT)
        box->clear();
    const int r = mshflexPT->Row();
    // A click outside the data rows leaves the three boxes empty.
    if (r < 1)
        return;
    // Column 5 + i belongs to box i: 5 is the result, 6 the evaluation, 7 the endorsement.
    for (int i = 0; i < 3; ++i)
        txtPT[i]->setPlainText(mshflexPT->TextMatrix(r, 5 + i));
}

void pgChartResults::buildNuclearPage()
{
    QWidget* page = tabSSTab2->widget(6);
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* head = new QLabel(QStringLiteral("List of Examinations"), page);
    head->setObjectName(QStringLiteral("lblHead_7"));
    left->addWidget(head);
    mshflexNuclear = new FlexGrid(page);
    mshflexNuclear->setObjectName(QStringLiteral("mshflexNuclear"));
    left->addWidget(mshflexNuclear, 1);
    top->addLayout(left, 3);
    auto* info = new QGridLayout;
    const char* captions[] = {"Trans. No.", "Exam Name", "Trans. Date", "Attending Dr.", "Result Date"};
    // The captions stand in another order than the values, so this gives the value label for each
    // row: the exam name in row 1 is label 8, the transaction date in row 2 is label 6.
    // mshflexNuclear_Click fills the labels by the same numbers.
    const int valueBeside[] = {5, 8, 6, 9, 7};
    // All ten labels must exist before the next loop places them, since its first row already
    // needs label 5.
    for (int i = 0; i < 10; ++i) {
        lblNuclearInfo[i] = new QLabel(i < 5 ? QString::fromLatin1(captions[i]) : QString(), page);
        lblNuclearInfo[i]->setObjectName(QStringLiteral("lblNuclearInfo_%1").arg(i));
    }
    for (int i = 0; i < 5; ++i) {
        info->addWidget(lblNuclearInfo[i], i, 0);
        info->addWidget(lblNuclearInfo[valueBeside[i]], i, 1);
    }
    info->setColumnStretch(1, 1);
    info->setRowStretch(5, 1);
    top->addLayout(info, 2);
    layout->addLayout(top, 1);
    auto* interpHead = new QLabel(QStringLiteral("Interpretation"), page);
    interpHead->setObjectName(QStringLiteral("lblHead_6"));
    layout->addWidget(interpHead);
    auto* frame = new QFrame(page);
    frame->setObjectName(QStringLiteral("fraInterpretation"));
    auto* inner = new QVBoxLayout(frame);
    txtNucInterp = new QTextEdit(frame);
    txtNucInterp->setObjectName(QStringLiteral("txtNucInterp"));
    txtNucInterp->setReadOnly(true);
    inner->addWidget(txtNucInterp);
    layout->addWidget(frame, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdNuclear0 = new QPushButton(QStringLiteral("Refresh"), page);
    cmdNuclear0->setObjectName(QStringLiteral("cmdNuclear_0"));
    buttons->addWidget(cmdNuclear0);
    layout->addLayout(buttons);
    connect(cmdNuclear0, &QPushButton::clicked, this, [this] { cmdNuclear_Click(0); });
    connect(mshflexNuclear, &FlexGrid::Click, this, &pgChartResults::mshflexNuclear_Click);
}

// Uses the radiology headings and widths, but fills the grid through loadList, so the reading goes
// into column 8 unchanged, markup included.
void pgChartResults::Get_NuclearResults()
{
    m_loads << 6;
    rebuildGrid(mshflexNuclear, kRadiologyFormat, kRadiologyWidths, 8);
    for (int i = 5; i < 10; ++i)
        lblNuclearInfo[i]->clear();
    txtNucInterp->clear();
    Guarded([&] {
        loadList(mshflexNuclear, QStringLiteral("STATION..Nurse_GetNuclear"), admission(),
                 {"TRANS. NO.", "EXAM. NAME", "TRANS. DATE", "RESULT DATE", "DR. LASTNAME", "DR. FIRSTNAME", "Dr. MiddleName",
                  "Interpretation"});
    });
}

// Clears first and then checks the row, so a click that hits no examination leaves the particulars
// empty instead of showing the previous ones.
void pgChartResults::mshflexNuclear_Click()
{
    for (int i = 5; i < 10; ++i)
        lblNuclearInfo[i]->clear();
    txtNucInterp->clear();
    FlexGrid* g = mshflexNuclear;
    const int r = g->Row();
    if (g->Rows() <= 1 || r < 1)
        return;
    lblNuclearInfo[5]->setText(g->TextMatrix(r, 1));
    lblNuclearInfo[6]->setText(g->TextMatrix(r, 3));
    lblNuclearInfo[7]->setText(g->TextMatrix(r, 4));
    lblNuclearInfo[8]->setText(g->TextMatrix(r, 2));
    lblNuclearInfo[9]->setText(doctorOf(g, r));
    // Shown as plain text straight from the grid; no second query is made for the reading.
    txtNucInterp->setPlainText(g->TextMatrix(r, 8));
}

// Refresh is the only button of this page, and other numbers are ignored.
void pgChartResults::cmdNuclear_Click(int Index)
{
    if (Index == 0)
        Get_NuclearResults();
}

void pgChartResults::buildNeuroPage()
{
    QWidget* page = tabSSTab2->widget(8);
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    mshflexNeuro = new FlexGrid(page);
    mshflexNeuro->setObjectName(QStringLiteral("mshflexNeuro"));
    layout->addWidget(mshflexNeuro, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const char* captions[] = {"Refresh", "View"};
    for (int i = 0; i < 2; ++i) {
        cmdNeuro[i] = new QPushButton(QString::fromLatin1(captions[i]), page);
        cmdNeuro[i]->setObjectName(QStringLiteral("cmdNeuro_%1").arg(i));
        buttons->addWidget(cmdNeuro[i]);
        // The button number is captured by value; a reference to the loop variable would no longer
        // be valid when the click comes.
        connect(cmdNeuro[i], &QPushButton::clicked, this, [this, i] { cmdNeuro_Click(i); });
    }
    // Becomes enabled with the first click on the grid.
    cmdNeuro[1]->setEnabled(false);
    layout->addLayout(buttons);
    connect(mshflexNeuro, &FlexGrid::Click, this, &pgChartResults::mshflexNeuro_Click);
}

void pgChartResults::Get_NeuroResults()
{
    m_loads << 8;
    static const int widths[] = {1000, 3000, 2000, 1000, 1000, 1000, 1000};
    rebuildGrid(mshflexNeuro,
                QStringLiteral(" |<Exam. No  |<Exam. Name               |<Trans. Date        |<Charge Slip|<Request No.|<Section|<File Number"),
                widths, 7);
    Guarded([&] {
        // Without a result there is nothing to view, so the button is disabled. With results it
        // keeps its state, and View then works on the grid's current row, or on row 1.
        if (!loadList(mshflexNeuro, QStringLiteral("STATION..Nurse_GetNeuro"), admission(),
                      {"Code", "Description", "Request Date/Time", "Charge Slip", "Request No.", "Section", "File Number"}))
            cmdNeuro[1]->setEnabled(false);
    });
}

void pgChartResults::mshflexNeuro_Click()
{
    cmdNeuro[1]->setEnabled(true);
}

// Reloads, or opens the report that fits the section of the chosen examination: section A has a
// single report, every other section the one with two subreports.
void pgChartResults::cmdNeuro_Click(int Index)
{
    if (Index == 0) {
        Get_NeuroResults();
        return;
    }
    if (Index != 1)
        return;
    Guarded([&] {
        FlexGrid* g = mshflexNeuro;
        const int r = qMax(1, g->Row()); // row 1 until a row is chosen
        // Column 7 is the file number and column 6 the section, as ordered by the field list in
        // Get_NeuroResults. The reports are found by the file number, not the request number.
        const QString file = g->TextMatrix(r, 7).trimmed();
        const QString caption = QStringLiteral("Neurology Results Viewing");
        if (g->TextMatrix(r, 6).trimmed() == QLatin1String("A")) {
            Open_Report(Report_Path(QStringLiteral("EEGReport.Rpt")), {file});
            // The EEG tracing's report is always printable.
            Show_Report(false, caption, false, false, false);
            return;
        }
        // Needed only by the two subreports, which take the hospital number besides the file
        // number.
        const QString hospNum = (patient ? patient() : ResultsPatient()).txtPno.trimmed();
        Open_Report(Report_Path(QStringLiteral("EMG-NCVReport.Rpt")), {file});
        // Both subreports get their values after the main report is opened and before it is shown;
        // the names must match those inside the report file.
        Open_SubReport(QStringLiteral("NCVDataReport"), {file, hospNum});
        Open_SubReport(QStringLiteral("EMGDataReport"), {file, hospNum});
        Show_Report(false, caption, false, false, gSettings->DisablePrintAllResults());
    });
}

// --- pulmonary reports ----------------------------------------------------------

void pgChartResults::cmdPulmo_Click(int Index)
{
    // Index 0 reloads; every other number goes on to print the chosen examination.
    if (Index == 0) {
        Get_PulmoResults();
        return;
    }
    Guarded([&] {
        FlexGrid* g = mshflexPulmo;
        const int r = qMax(1, g->Row()); // row 1 until a row is chosen
        const ResultsPatient p = patient ? patient() : ResultsPatient();
        // One client prints every pulmonary result through its own form, whatever the form type.
        // For the others column 9 must be exactly A, which it can be only if the list was loaded
        // with the print switch on.
        if (!isClient("TAVO")) {
            // Only an arterial blood gas has a printed form here.
            if (g->TextMatrix(r, 9) != QLatin1String("A"))
                return;
            Open_Report(Report_Path(QStringLiteral("ABGResult.Rpt")), {g->TextMatrix(r, 1), p.txtPno.trimmed(), gHospitalAddress.trimmed()});
            Show_Report(false, QStringLiteral("ABG RESULT"), false, false, gSettings->DisablePrintAllResults());
            return;
        }
        // Eleven positional values: the first and third are left empty but must be sent so that
        // the rest keep their places. The last names the signed-on employee, or is empty without
        // one.
        Open_Report(Report_Path(QStringLiteral("PulmoResult_ABG_WithNValues.rpt")),
                    {QString(), gHospitalAddress, QString(), p.txtPatient, p.txtAge, p.txtSex, p.txtPno, p.txtRoom, p.txtDoctor2,
                     g->TextMatrix(r, 1).trimmed(), gCurrentUser ? gCurrentUser->EmployeeName() : QString()});
        Show_Report(false, QStringLiteral("Pulmo Result"), false, false, gSettings->DisablePrintAllResults());
    });
}
