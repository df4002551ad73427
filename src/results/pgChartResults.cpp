#include "results/pgChartResults.h"

#include "components/clsCurrentuser.h"
#include "components/clsRequest.h"
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/guard.h"
#include "results/boundlist.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "shared/modCommon.h"
#include "shared/modReports.h"
#include "shared/standinwindow.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

const QString kRadiologyFormat = QStringLiteral(
    " |<Trans. No |<Exam. Name               |<Trans. Date        |<Result Date       |<DR. Lastname |<DR. Firstname "
    "|<DR. Middlename |<Interpretation");
const int kRadiologyWidths[] = {1000, 3000, 2000, 2000, 1500, 1500, 1500, 1500};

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
    g->Clear();
    g->setCols(count + 1);
    g->setRows(2);
    g->setFormatString(format);
    g->setColWidth(0, 1);
    for (int c = 1; c <= count; ++c)
        g->setColWidth(c, g->ColWidth(0) + widths[c - 1]);
}

// The target row of the next record: row 1 while its column 1 is empty,
// else a new last row.
int nextRow(FlexGrid* g)
{
    if (g->TextMatrix(1, 1).isEmpty())
        return 1;
    g->setRows(g->Rows() + 1);
    return g->Rows() - 1;
}

} // namespace

clsResults& NurseResults()
{
    static clsResults fallback;
    return gNurseResults ? *gNurseResults : fallback;
}

pgChartResults::pgChartResults(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pgChartResults"));
    auto* layout = new QVBoxLayout(this);
    tabSSTab2 = new QTabWidget(this);
    tabSSTab2->setObjectName(QStringLiteral("tabSSTab2"));
    const char* captions[] = {"&X-ray", "&Ultrasound", "CT-Scan", "&Laboratory", "Heart Station", "Rehabilitation Medicine",
                              "Nuclear", "Pulmonary", "Neurology", "Center for Women", "MRI"};
    for (const char* c : captions) {
        auto* page = new QWidget(tabSSTab2);
        new QVBoxLayout(page);
        tabSSTab2->addTab(page, QString::fromLatin1(c));
    }
    layout->addWidget(tabSSTab2);

    xray = buildRadiologyPage(0, "mshflexXray", "txtXrayInterp", "lblXrayInfo", {6, 7, 8, 9, 10, 11}, "Radiologist", "cmdResultX", 0, 2);
    ultra = buildRadiologyPage(1, "mshflexUltra", "txtUltraInterp", "lblXrayInfo", {17, 16, 15, 14, 13, 12}, "Sonologist", "cmdResultU", 0, 2);
    ct = buildRadiologyPage(2, "mshflexCT", "txtCTInterp", "lblXrayInfo", {29, 28, 27, 26, 25, 24}, "Radiologist", "cmdCTExit", 0, 2);
    wc = buildRadiologyPage(9, "mshWCResults", "txtWCInterpretation", "lblXrayInfo", {41, 40, 39, 38, 37, 36}, "Radiologist",
                            "cmdResultWC", 3, 1);
    mri = buildRadiologyPage(10, "MSHFlexMRI", "txtMRIInterp", "lblMRIInfo", {6, 7, 8, 9, 10, 11}, "Radiologist", "cmdMRIResult", 0, 2);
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
    connect(xray.view, &QPushButton::clicked, this, [this] { cmdResultX_Click(2); });
    connect(ultra.view, &QPushButton::clicked, this, [this] { cmdResultU_Click(2); });
    connect(ct.view, &QPushButton::clicked, this, [this] { cmdCTExit_Click(2); });
    connect(wc.view, &QPushButton::clicked, this, [this] { cmdResultWC_Click(1); });
    connect(mri.view, &QPushButton::clicked, this, [this] { cmdMRIResult_Click(2); });

    buildLabPage();

    buildHeartPage();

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
    for (int i = 0; i < 10; ++i) {
        lblPulmoInfo[i] = new QLabel(i < 5 ? QString::fromLatin1(pulmoCaptions[i]) : QString(), pulmo);
        lblPulmoInfo[i]->setObjectName(QStringLiteral("lblPulmoInfo_%1").arg(i));
        pulmoInfo->addWidget(lblPulmoInfo[i], i % 5, i / 5);
    }
    pulmoInfo->setColumnStretch(1, 1);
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
    cmdPulmo1->hide();
    pulmoButtons->addWidget(cmdPulmo0);
    pulmoButtons->addWidget(cmdPulmo1);
    pulmoLayout->addLayout(pulmoButtons);
    connect(cmdPulmo0, &QPushButton::clicked, this, [this] { Get_PulmoResults(); });
    connect(cmdPulmo1, &QPushButton::clicked, this, [] { Show_NotAvailable(QStringLiteral("Pulmonary result reports")); });
    connect(mshflexPulmo, &FlexGrid::Click, this, &pgChartResults::mshflexPulmo_Click);

    connect(tabSSTab2, &QTabWidget::currentChanged, this, &pgChartResults::tabSSTab2_Click);
}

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
    rebuildGrid(p.grid, kRadiologyFormat, kRadiologyWidths, 8);
    left->addWidget(p.grid, 1);
    top->addLayout(left, 3);

    auto* details = new QGridLayout;
    const QString captions[] = {QStringLiteral("Trans. No."), QStringLiteral("Trans. Date"), QStringLiteral("Result Date"),
                                QStringLiteral("Exam Name"), QStringLiteral("No. of Films"), QString::fromLatin1(readerCaption)};
    for (int i = 0; i < 6; ++i) {
        details->addWidget(new QLabel(captions[i], page), i, 0);
        p.values[i] = new QLabel(page);
        p.values[i]->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(labelArray)).arg(labelIndexes[i]));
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
    p.view->setEnabled(false);
    row->addWidget(p.refresh);
    row->addWidget(p.view);
    layout->addLayout(row);
    return p;
}

void pgChartResults::Set_ReloadMarks()
{
    gReloadChartTab2 = gReloadChartTab6 = true;
    for (bool* mark : {&gReloadResultTab1, &gReloadResultTab2, &gReloadResultTab3, &gReloadResultTab4, &gReloadResultTab5,
                       &gReloadResultTab6, &gReloadResultTab7, &gReloadResultTab8, &gReloadResultTab9, &gReloadResultTab10})
        *mark = true;
}

QString pgChartResults::admission() const
{
    return patient ? patient().txtId : QString();
}

void pgChartResults::loadRadiology(RadiologyPage& page, const std::function<RecordSet()>& fetch, bool fillMiddleName)
{
    rebuildGrid(page.grid, kRadiologyFormat, kRadiologyWidths, 8);
    if (&page != &xray)
        page.interp->clear();
    Guarded([&] {
        RecordSet rs = fetch();
        FlexGrid* g = page.grid;
        g->beginFill();
        for (; !rs.Eof(); rs.MoveNext()) {
            const int r = nextRow(g);
            g->setTextMatrix(r, 1, results::CellText(rs.Fields(QStringLiteral("TRANS. NO"))));
            g->setTextMatrix(r, 2, results::CellText(rs.Fields(QStringLiteral("EXAM. NAME"))));
            g->setTextMatrix(r, 3, results::CellText(rs.Fields(QStringLiteral("TRANS. DATE"))));
            g->setTextMatrix(r, 4, results::CellText(rs.Fields(QStringLiteral("RESULT DATE"))));
            g->setTextMatrix(r, 5, results::CellText(rs.Fields(QStringLiteral("DR. LASTNAME"))));
            g->setTextMatrix(r, 6, results::CellText(rs.Fields(QStringLiteral("DR. FIRSTNAME"))));
            if (fillMiddleName)
                g->setTextMatrix(r, 7, results::CellText(rs.Fields(QStringLiteral("Dr. MiddleName"))));
            // The grid shows the reading's text; the box below shows it formatted.
            QString reading = results::CellText(rs.Fields(QStringLiteral("Interpretation")));
            if (Qt::mightBeRichText(reading))
                reading = QTextDocumentFragment::fromHtml(reading).toPlainText().simplified();
            g->setTextMatrix(r, 8, reading);
        }
        g->endFill();
    });
    page.grid->endFill();
}

void pgChartResults::Get_XrayResults()
{
    m_loads << 0;
    // A new X-ray list starts the radiology particulars afresh on all three pages.
    for (RadiologyPage* p : {&xray, &ultra, &ct})
        for (QLabel* l : p->values)
            l->clear();
    xray.interp->clear();
    loadRadiology(xray, [this] { return NurseResults().GetResults(QString(), admission(), QStringLiteral("1")); }, false);
}

void pgChartResults::Get_UltraResults()
{
    m_loads << 1;
    loadRadiology(ultra, [this] { return NurseResults().GetResults(QString(), admission(), QStringLiteral("2")); }, true);
}

void pgChartResults::Get_CTResults()
{
    m_loads << 2;
    loadRadiology(ct, [this] { return NurseResults().GetResults(QString(), admission(), QStringLiteral("3")); }, true);
}

void pgChartResults::Get_WCResults()
{
    m_loads << 9;
    for (QLabel* l : wc.values)
        l->clear();
    loadRadiology(wc, [this] { return db().call(QStringLiteral("STATION..Nurse_GetWC"), {admission().trimmed()}); }, false);
    // Without results there is no row to choose.
    wc.grid->setEnabled(!(wc.grid->TextMatrix(1, 1).isEmpty() && wc.grid->Rows() == 2));
}

void pgChartResults::Get_MRIResults()
{
    m_loads << 10;
    for (QLabel* l : mri.values)
        l->clear();
    loadRadiology(mri, [this] { return db().call(QStringLiteral("STATION..Nurse_GetMRI"), {admission().trimmed()}); }, false);
    // Without results there is no row to choose.
    mri.grid->setEnabled(!(mri.grid->TextMatrix(1, 1).isEmpty() && mri.grid->Rows() == 2));
}

void pgChartResults::Get_PTResults() { m_loads << 5; }
void pgChartResults::Get_NuclearResults() { m_loads << 6; }
void pgChartResults::Get_NeuroResults() { m_loads << 8; }

void pgChartResults::viewRadiology(RadiologyPage& page, const QString& statement)
{
    // Trans. No., Trans. Date, Result Date, Exam Name and the reader; the
    // number of films is never filled.
    for (int i : {0, 1, 2, 3, 5})
        page.values[i]->clear();
    page.interp->clear();
    FlexGrid* g = page.grid;
    const int r = g->Row();
    if (r < 1 || (g->TextMatrix(r, 1).isEmpty() && g->Rows() == 2)) {
        page.view->setEnabled(false);
        return;
    }
    page.values[0]->setText(g->TextMatrix(r, 1));
    page.values[1]->setText(g->TextMatrix(r, 3));
    page.values[2]->setText(g->TextMatrix(r, 4));
    page.values[3]->setText(g->TextMatrix(r, 2));
    page.values[5]->setText(g->TextMatrix(r, 5) + QStringLiteral(" , ") + g->TextMatrix(r, 6) + QStringLiteral(" ")
                            + g->TextMatrix(r, 7));
    Guarded([&] {
        const RecordSet rs = db().open(statement, {g->TextMatrix(r, 1).trimmed()});
        if (!rs.Eof())
            setRichText(page.interp, rs.Fields(QStringLiteral("Interpretation")).toString());
        page.view->setEnabled(true);
    });
}

void pgChartResults::mshflexXray_Click()
{
    viewRadiology(xray, QStringLiteral("SELECT Interpretation FROM RADIOLOGY..tbXRResult WHERE RequestNum = ?"));
}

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

void pgChartResults::mshWCResults_Click()
{
    viewRadiology(wc, QStringLiteral("SELECT Interpretation FROM RADIOLOGY..tbOBULResult WHERE RequestNum = ?"));
}

void pgChartResults::MSHFlexMRI_Click()
{
    viewRadiology(mri, QStringLiteral("SELECT Interpretation FROM RADIOLOGY..tbMRIResult WHERE RequestNum = ?"));
}

void pgChartResults::tabSSTab2_Click()
{
    struct Page {
        bool* mark;
        void (pgChartResults::*loader)();
    };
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
    if (tab < 1 || tab > 10 || !*pages[tab].mark)
        return;
    (this->*pages[tab].loader)();
    *pages[tab].mark = false;
}

void pgChartResults::printRadiology(RadiologyPage& page, const QString& kind, const QString& section, const QString& caption)
{
    Guarded([&] {
        FlexGrid* g = page.grid;
        const int r = g->Row();
        const RecordSet rs = db().call(QStringLiteral("STATION..sp_Nurse_Get_RadiologyResults"), {g->TextMatrix(r, 1).trimmed(), kind});
        if (!rs.Eof()) {
            const ResultsPatient p = patient ? patient() : ResultsPatient();
            const QString user = gCurrentUser ? gCurrentUser->EmployeeCode() : QString();
            auto field = [&rs](const char* name) { return rs.Fields(QString::fromLatin1(name)).toString(); };
            if (rs.Fields(QStringLiteral("RadCode")).isNull())
                throw DbError(QStringLiteral("The result has no radiologist."));
            // The user's earlier print rows of this admission make way for
            // this result's, all or nothing.
            Transaction t;
            db().execute(QStringLiteral("DELETE FROM RADIOLOGY..tbRadioResult WHERE UserID = ? AND AdmNum = ?"), {user, p.txtId.trimmed()});
            db().call(QStringLiteral("RADIOLOGY..SPRADIO_ResultPrint"),
                      {p.txtPatient, p.txtPno, p.txtDoctor2, g->TextMatrix(r, 2), p.txtStatus, p.txtAge, p.txtSex, p.txtId,
                       field("XrayNum"), p.txtRoom, g->TextMatrix(r, 3), field("Interpretation"),
                       g->TextMatrix(r, 5) + QStringLiteral(", ") + g->TextMatrix(r, 6) + QStringLiteral(" ") + g->TextMatrix(r, 7),
                       gPatientAddress, field("TelNum"), field("XrayNum"), field("ControlNum"), user, field("Radiologist2"),
                       field("Remarks"), QString(), field("RadCode").trimmed(), field("Radiologist3"), field("Radiologist4")});
            t.commit();
            Open_Report(Report_Path(QStringLiteral("RadioResult.Rpt")),
                        {section, gHospitalName.trimmed(), gHospitalAddress.trimmed(), user.trimmed(), p.txtId.trimmed()});
            Show_Report(false, caption, false, false, gSettings->DisablePrintAllResults());
        }
        page.view->setEnabled(false);
    });
}

void pgChartResults::cmdResultX_Click(int Index)
{
    if (Index == 0)
        Get_XrayResults();
    else if (Index == 2)
        printRadiology(xray, QStringLiteral("1"), QStringLiteral("X-RAY SECTION"), QStringLiteral("Xray Result"));
}

void pgChartResults::cmdResultU_Click(int Index)
{
    if (Index == 0)
        Get_UltraResults();
    else if (Index == 2)
        printRadiology(ultra, QStringLiteral("3"), QStringLiteral("ULTRASOUND SECTION"), QStringLiteral("ULTRASOUND Result"));
}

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
    for (int i : {1, 2}) {
        cmdExitResultE[i] = new QPushButton(QString::fromLatin1(buttons[i]), page);
        cmdExitResultE[i]->setObjectName(QStringLiteral("cmdExitResultE_%1").arg(i));
        row->addWidget(cmdExitResultE[i]);
    }
    cmdExitResultE[2]->setEnabled(false);
    layout->addLayout(row);
    connect(cmdExitResultE[1], &QPushButton::clicked, this, [this] { Get_HeartResults(); });
    // The heart station's report forms are not built yet.
    connect(cmdExitResultE[2], &QPushButton::clicked, this, [] { Show_NotAvailable(QStringLiteral("Heart-station reports")); });
    connect(mshflexHeart, &FlexGrid::Click, this, &pgChartResults::mshflexHeart_Click);
}

void pgChartResults::Get_HeartResults()
{
    m_loads << 4;
    static const int widths[] = {1000, 3000, 2000, 2000, 1000, 4000, 4000};
    FlexGrid* g = mshflexHeart;
    rebuildGrid(g, QStringLiteral(" |<Trans. No |<Exam. Name               |<Trans. Date        |<Result Date       |<FORM |<ATTN. DOCTOR  "
                                  "           |<CARDIOLOGIST             |"),
                widths, 7);
    for (int i = 6; i < 12; ++i)
        lblHEart[i]->clear();
    Guarded([&] {
        RecordSet rs = db().call(QStringLiteral("STATION..Nurse_GetHrt"), {admission()});
        g->setEnabled(!rs.Eof());
        const char* fields[] = {"Request No.", "EXAMINATION NAME", "TRANS. DATE", "RESULT DATE", "Form", "ATTN. DOCTOR", "CARDIOLOGIST",
                                "ReaderID"};
        for (; !rs.Eof(); rs.MoveNext()) {
            const int r = nextRow(g);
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
    const int columns[] = {1, 3, 4, 2, 6, 7};
    for (int i = 0; i < 6; ++i)
        lblHEart[6 + i]->setText(mshflexHeart->TextMatrix(r, columns[i]));
    cmdExitResultE[2]->setEnabled(true);
}

void pgChartResults::printSection(RadiologyPage& page, const QString& recordProcedure, const QString& printProcedure,
                                  const QString& section, const QString& reportFile, const QString& caption)
{
    Guarded([&] {
        FlexGrid* g = page.grid;
        const int r = g->Row();
        const RecordSet rs = db().call(recordProcedure, {g->TextMatrix(r, 1).trimmed()});
        if (!rs.Eof()) {
            const ResultsPatient p = patient ? patient() : ResultsPatient();
            const QString user = gCurrentUser ? gCurrentUser->EmployeeCode() : QString();
            auto field = [&rs](const char* name) { return rs.Fields(QString::fromLatin1(name)).toString(); };
            db().call(printProcedure,
                      {p.txtPatient, p.txtPno, p.txtDoctor2, g->TextMatrix(r, 2), p.txtStatus, p.txtAge,
                       p.txtSex == QLatin1String("M") ? QStringLiteral("Male") : QStringLiteral("Female"), p.txtId, QStringLiteral("CTNUM"),
                       p.txtRoom, g->TextMatrix(r, 3), field("Interpretation"),
                       g->TextMatrix(r, 5) + QStringLiteral(", ") + g->TextMatrix(r, 6) + QStringLiteral(" ") + g->TextMatrix(r, 7),
                       gPatientAddress, QStringLiteral("TELNO"), field("XrayNum"), field("ControlNum"), user, field("RadCode2"),
                       QStringLiteral("Remarks")});
            // A result without its encoder or radiologist cannot be signed.
            if (rs.Fields(QStringLiteral("Encoder")).isNull() || rs.Fields(QStringLiteral("RadCode")).isNull())
                throw DbError(QStringLiteral("The result has no encoder or radiologist."));
            Open_Report(Report_Path(reportFile),
                        {section, gHospNum.trimmed(), gHospitalAddress.trimmed(), user, p.txtId.trimmed(), field("Encoder").trimmed(),
                         QStringLiteral("VERIFIER"), QStringLiteral("RADIOLOGIST"), QString(), QStringLiteral("INTERPRETATION"),
                         field("RadCode").trimmed()});
            Show_Report(false, caption, false, false, gSettings->DisablePrintAllResults());
        }
        page.view->setEnabled(false);
    });
}

void pgChartResults::cmdResultWC_Click(int Index)
{
    if (Index == 3)
        Get_WCResults();
    else if (Index == 1)
        printSection(wc, QStringLiteral("STATION..sp_Nurse_GetWC_Result"), QStringLiteral("RADIOLOGY..spWC_ResultPrint"),
                     QStringLiteral("CENTER FOR WOMEN"), QStringLiteral("RadioResult.rpt"), QStringLiteral("Center for Women Result"));
}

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
    rebuildGrid(g, kRadiologyFormat + QLatin1Char('|'), widths, 9);
    g->setColWidth(9, 0);
    for (int i = 5; i < 10; ++i)
        lblPulmoInfo[i]->clear();
    txtPulmoInterpretation->clear();
    Guarded([&] {
        RecordSet rs = db().call(QStringLiteral("STATION..Nurse_GetPulmo"), {admission()});
        g->setEnabled(!rs.Eof());
        const char* fields[] = {"TRANS. NO.", "EXAM. NAME", "TRANS. DATE", "RESULT DATE", "DR. LASTNAME", "DR. FIRSTNAME", "Dr. MiddleName",
                                "Interpretation"};
        for (; !rs.Eof(); rs.MoveNext()) {
            const int r = nextRow(g);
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
    if (g->Rows() <= 1)
        return;
    const int r = g->Row();
    lblPulmoInfo[5]->setText(g->TextMatrix(r, 1));
    lblPulmoInfo[6]->setText(g->TextMatrix(r, 3));
    lblPulmoInfo[7]->setText(g->TextMatrix(r, 4));
    lblPulmoInfo[8]->setText(g->TextMatrix(r, 2));
    lblPulmoInfo[9]->setText(g->TextMatrix(r, 5) + QStringLiteral(" , ") + g->TextMatrix(r, 6) + QStringLiteral(" ") + g->TextMatrix(r, 7));
    txtPulmoInterpretation->setPlainText(g->TextMatrix(r, 8));
}
