#pragma once
// The report viewers. frmReportViewer is modeless: Show_Report makes a new
// one for every report, so several can be open at once, each keeping the
// report that was open when it loaded. frmReportMedicationsheet is the
// modal one. Both offer the export panel (spreadsheet or rich text).
#include "platform/reports/report.h"
#include "platform/reports/reportview.h"
#include "platform/ui/form.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <memory>

class ReportViewerForm : public Form {
    Q_OBJECT
public:
    // Read when the window loads (set it before the caption).
    bool ShowGroupTree = false;

    Ctl<reports::ReportView> CRViewer1{this};
    Ctl<QPushButton> cmdExport{this};
    Ctl<QFrame> pctMore{this};
    Ctl<QToolButton> imgExcel{this};
    Ctl<QLabel> Label2{this};
    Ctl<QToolButton> imgRTF{this};
    Ctl<QLabel> Label3{this};

    // The report this window shows and exports.
    std::shared_ptr<reports::Report> report() const { return m_report; }

    void cmdExport_Click();
    void imgExcel_Click();
    void imgRTF_Click();

protected:
    void buildControls(QWidget* w) override;
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The print and export buttons of the viewer control.
    virtual void setViewerButtons() = 0;

private:
    std::shared_ptr<reports::Report> m_report;
};

class frmReportViewer : public ReportViewerForm {
    Q_OBJECT
public:
    frmReportViewer();
    ~frmReportViewer() override;
    // Nonzero switches off the viewer control's print and export buttons.
    short DisablePrintExport = 0;

    // The viewers open now, oldest first.
    static QList<frmReportViewer*> openViewers();
    // Closes every open viewer (the program's shut-down: viewers are not in
    // the one-instance-per-class registry that Forms::unloadAll walks).
    static void closeAll();

protected:
    void setViewerButtons() override;
};
