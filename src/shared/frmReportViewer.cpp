/*
 * Shows a report in a preview window and lets the user print or export it. Form_Load takes a
 * shared reference to gReport, and printing and exporting then use that reference, so a window
 * keeps its own report when another one is opened later. Form_Unload releases the reference and
 * schedules the form's deletion. frmReportViewer objects also enter themselves in a list, which
 * openViewers and closeAll work from.
 */
#include "shared/frmReportViewer.h"

#include "platform/ui/windowgone.h"
#include "shared/modReports.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPointer>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// Holds plain pointers and owns nothing: the constructor adds an entry and the destructor removes
// it, so no entry outlives its viewer.
QList<frmReportViewer*>& viewers()
{
    static QList<frmReportViewer*> list;
    return list;
}
} // namespace

// --- the common part of both viewers ------------------------------------------------

void ReportViewerForm::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("Form1"));
    w->resize(900, 700);
    auto* outer = new QVBoxLayout(w);
    outer->setContentsMargins(2, 2, 2, 2);

    auto* top = new QHBoxLayout;
    cmdExport = addControl<QPushButton>(w, "cmdExport");
    cmdExport->setText(QStringLiteral("Export"));
    // The filter hides pctMore when this button loses the focus. It is installed before pctMore
    // exists, which is why eventFilter tests pctMore first.
    cmdExport->installEventFilter(this);
    top->addWidget(cmdExport);
    top->addStretch(1);
    outer->addLayout(top);

    pctMore = addControl<QFrame>(w, "pctMore");
    pctMore->setFrameShape(QFrame::StyledPanel);
    auto* panel = new QHBoxLayout(pctMore);
    auto picture = [&](const char* name, QStyle::StandardPixmap icon) {
        auto* b = addControl<QToolButton>(pctMore, name);
        b->setIcon(w->style()->standardIcon(icon));
        b->setIconSize(QSize(32, 32));
        b->setAutoRaise(true);
        // A picture takes no focus, so clicking it does not first hide the
        // panel through cmdExport losing the focus.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    imgExcel = picture("imgExcel", QStyle::SP_FileDialogDetailedView);
    Label2 = addControl<QLabel>(pctMore, "Label2");
    Label2->setText(QStringLiteral("Export Report to Spreadsheet Document"));
    imgRTF = picture("imgRTF", QStyle::SP_FileDialogContentsView);
    Label3 = addControl<QLabel>(pctMore, "Label3");
    Label3->setText(QStringLiteral("Export Report to Rich Text Format"));
    panel->addWidget(imgExcel);
    panel->addWidget(Label2);
    panel->addSpacing(20);
    panel->addWidget(imgRTF);
    panel->addWidget(Label3);
    panel->addStretch(1);
    pctMore->hide();
    outer->addWidget(pctMore);

    CRViewer1 = addControl<reports::ReportView>(w, "CRViewer1");
    // cmdExport and its panel are the window's one way to export.
    CRViewer1->setExportButtonVisible(false);
    outer->addWidget(CRViewer1, 1);

    // Escape closes the preview, wherever in it the focus is; this window
    // alone, never the program behind it.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), w);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, [this] { Unload(); });
    // A preview whose window the windowing system destroyed is closed too.
    watchWindowGone(w, [self = QPointer<ReportViewerForm>(this)] {
        // The QPointer turns null when the form is deleted, so a late notice about the window does
        // nothing.
        if (self)
            self->Unload();
    });

    connect(cmdExport, &QPushButton::clicked, this, &ReportViewerForm::cmdExport_Click);
    connect(imgExcel, &QToolButton::clicked, this, &ReportViewerForm::imgExcel_Click);
    connect(imgRTF, &QToolButton::clicked, this, &ReportViewerForm::imgRTF_Click);
    // A request from the viewer control opens the same panel as the button, so the user still
    // picks the format there.
    connect(CRViewer1, &reports::ReportView::exportRequested, this, &ReportViewerForm::cmdExport_Click);
    connect(CRViewer1, &reports::ReportView::printRequested, this, [this] {
        if (m_report)
            Print_ReportWithDialog(*m_report);
    });
}

void ReportViewerForm::Form_Load()
{
    // Taken once per load. Later changes of gReport do not reach this window, and the shared
    // pointer keeps the report alive even when gReport is reset.
    m_report = gReport;
    CRViewer1->setReport(m_report);
    CRViewer1->setGroupTree(ShowGroupTree, ShowGroupTree);
    // Runs after the report is set; the derived class decides here which buttons can be used.
    setViewerButtons();
    CRViewer1->setZoom(100);
}

void ReportViewerForm::Form_Unload(bool& cancel)
{
    Q_UNUSED(cancel);
    // gReport is released only if it is still this window's report. If a second report was opened
    // meanwhile, closing the first window must leave the second one in place.
    if (gReport && gReport == m_report)
        gReport.reset();
    // deleteLater() below waits for the event loop, because Unload can be called from a signal
    // handler of this very form, such as the Escape shortcut.
    m_report.reset();
    // Each showing is a window of its own; it goes when it closes.
    deleteLater();
}

bool ReportViewerForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cmdExport && event->type() == QEvent::FocusOut && pctMore)
        pctMore->hide();
    return Form::eventFilter(watched, event);
}

void ReportViewerForm::cmdExport_Click()
{
    // isHidden() tells whether the panel itself was hidden, whatever the state of its window, so
    // each call switches it over.
    pctMore->setVisible(pctMore->isHidden());
}

void ReportViewerForm::imgExcel_Click()
{
    pctMore->hide();
    // A report is held only between Form_Load and Form_Unload; outside that time there is nothing
    // to export.
    if (m_report)
        Export_Report(*m_report, ExportKind::Spreadsheet);
}

void ReportViewerForm::imgRTF_Click()
{
    pctMore->hide();
    if (m_report)
        Export_Report(*m_report, ExportKind::RichText);
}

// --- frmReportViewer ------------------------------------------------------------------

frmReportViewer::frmReportViewer()
{
    setObjectName(QStringLiteral("frmReportViewer"));
    viewers().append(this);
}

frmReportViewer::~frmReportViewer()
{
    viewers().removeAll(this);
}

QList<frmReportViewer*> frmReportViewer::openViewers()
{
    QList<frmReportViewer*> out;
    // A closed viewer stays in the list until its delayed deletion runs, so entries that are no
    // longer loaded are left out.
    for (frmReportViewer* v : std::as_const(viewers()))
        if (v->isLoaded())
            out << v;
    return out;
}

void frmReportViewer::closeAll()
{
    // Walks the copy that openViewers() returns, so changes to the shared list while windows close
    // do not disturb the loop.
    for (frmReportViewer* v : openViewers())
        v->Unload();
}

void frmReportViewer::setViewerButtons()
{
    // Read only while the window loads, so DisablePrintExport has to be set before that. cmdExport
    // is switched off too, as it would otherwise still open the export panel.
    if (DisablePrintExport) {
        CRViewer1->setExportButtonEnabled(false);
        CRViewer1->setPrintButtonEnabled(false);
        cmdExport->setEnabled(false);
    }
}
