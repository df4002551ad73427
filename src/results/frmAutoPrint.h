#pragma once
// "Verified Results": the results the laboratory and radiology verified for
// this station and that wait to be printed on the ward, one tab per section
// (0 laboratory, 1 X-ray, 2 CT scan, 3 ultrasound). "&Print Tagged" prints
// the chosen row of a tab, "Print &All" every row of it; a printed request is
// marked printed on the server, which takes it off the lists and, once
// nothing waits, off the main window's alert. A tab without rows cannot be
// chosen; with nothing to print the window says so and closes.
//
// Laboratory results print through the laboratory result viewer (a child
// of this form named "clslabViewer" while it shows); radiology results go
// to the printer as the radiology result report.
#include "platform/ui/form.h"

class FlexGrid;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;

class frmAutoPrint : public Form {
    Q_OBJECT
public:
    Ctl<QTabWidget> tabViewResults{this};

    Ctl<FlexGrid> grdResults{this};
    Ctl<QPushButton> cmdAll{this};
    Ctl<QPushButton> cmdPrint{this};
    Ctl<QPushButton> cmdClose{this};
    Ctl<QLabel> lblStatus{this};
    Ctl<QProgressBar> pbarPrint{this};

    // mshflexRadiology(0) X-ray, (1) CT scan, (2) ultrasound.
    FlexGrid* mshflexRadiology(int index) const;
    Ctl<QPushButton> cmdXrayPrintAll{this};
    Ctl<QPushButton> cmdPrintTag{this};
    Ctl<QPushButton> cmdXrayExit{this};
    Ctl<QLabel> lblXray{this};
    Ctl<QProgressBar> pbarXray{this};
    Ctl<QPushButton> cmdPrintAllCT{this};
    Ctl<QPushButton> cmdPrintCT{this};
    Ctl<QPushButton> cmdCTExit{this};
    Ctl<QLabel> lblCT{this};
    Ctl<QProgressBar> pbarCT{this};
    Ctl<QPushButton> cmdPrintAllUltra{this};
    Ctl<QPushButton> cmdPrintUltra{this};
    Ctl<QPushButton> cmdUltraExit{this};
    Ctl<QLabel> lblUltra{this};
    Ctl<QProgressBar> pbarUltra{this};

    void Refresh_ResultLists();
    void Load_LabAutoPrint() { loadList(0); }
    void Load_XrayAutoPrint() { loadList(1); }
    void Load_CTAutoPrint() { loadList(2); }
    void Load_UltraAutoPrint() { loadList(3); }
    void Format_ResultGrids();
    void Check_ResultsAvailable();

    void cmdAll_Click() { printAll(0); }
    void cmdXrayPrintAll_Click() { printAll(1); }
    void cmdPrintAllCT_Click() { printAll(2); }
    void cmdPrintAllUltra_Click() { printAll(3); }
    void cmdPrint_Click() { printTagged(0); }
    void cmdPrintTag_Click() { printTagged(1); }
    void cmdPrintCT_Click() { printTagged(2); }
    void cmdPrintUltra_Click() { printTagged(3); }
    void cmdClose_Click() { Unload(); }
    void cmdXrayExit_Click() { Unload(); }
    void cmdCTExit_Click() { Unload(); }
    void cmdUltraExit_Click() { Unload(); }
    void grdResults_Click();
    void mshflexRadiology_Click(int Index);

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* window) override;
    void Form_Load() override;

private:
    // The controls of one tab.
    struct Tab {
        FlexGrid* grid = nullptr;
        QPushButton* all = nullptr;
        QPushButton* tagged = nullptr;
        QLabel* status = nullptr;
        QProgressBar* bar = nullptr;
    };
    Tab tab(int index) const;
    void loadList(int index);
    // Runs the tab's loader.
    void loadTab(int index);
    void printAll(int index);
    void printTagged(int index);
    // Prints the current row of the tab and marks it printed; reports its
    // own failures.
    void printRow(int index);
    void Print_LabResult();
    // The radiology prints: each prints the current row of its tab, marks it
    // printed and reports its own failures.
    void Print_XrayResult() { printRadiology(1); }
    void Print_CTResult() { printRadiology(2); }
    void Print_UltraResult() { printRadiology(3); }
    void printRadiology(int index);
    // The current row of the tab was verified but has no result: says so and
    // takes it off the list when the user agrees. Throws DbError.
    void Offer_ClearMissingResult(int index);

    bool m_has[4] = {false, false, false, false};
    bool mPrintAll = false;
    Ctl<FlexGrid> m_radiology[3] = {Ctl<FlexGrid>(this), Ctl<FlexGrid>(this), Ctl<FlexGrid>(this)};
};
