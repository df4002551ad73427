#pragma once
// The laboratory examinations posted for the chart's admission at this
// station, one line per examination with its charge slip, and the
// laboratory request form of one charge slip printed again straight to the
// printer. Opened from the chart's action bar for the one client that
// offers it; works under the logged-in user.
#include "platform/reports/report.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"

#include <QPushButton>

#include <memory>

class frmReprintLabFormTAVO : public Form {
    Q_OBJECT
public:
    Ctl<FlexGrid> mshflexLabList{this};
    // 0 "&Reprint", 1 "&Close"; objectNames cmdOption_0, cmdOption_1.
    Ctl<QPushButton> cmdOption[2]{Ctl<QPushButton>(this), Ctl<QPushButton>(this)};

    void cmdOption_Click(int index);

    // The form the last reprint sent to the printer (null before any).
    std::shared_ptr<reports::Report> PrintedForm() const { return m_printed; }

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* window) override;
    void Form_Load() override;

private:
    void Print_LabRequestForm();
    // Prints the rebuilt form of the charge slip, with its priority and section.
    void Show_LabRequestForm(const QString& priority, const QString& section, const QString& chargeSlip, const QString& user);
    std::shared_ptr<reports::Report> m_printed;
};
