#pragma once
// The pharmacy or supplies menu the chart's pharmacy and supply buttons
// open for the chart's patient: request entry, returns, reprints, close.
#include "platform/ui/form.h"

#include <functional>

class QLabel;
class QPushButton;

class frmPharmacyRequest : public Form {
    Q_OBJECT
public:
    Ctl<QLabel> lblPharmacy{this};
    // cmdRequest: 0 "Transcription Request Entry" (laid out hidden and
    // disabled), 1 "Request Entry", 2 "Close", 3 returns, 4 "Reprint Request Forms".
    Ctl<QPushButton> cmdRequest0{this};
    Ctl<QPushButton> cmdRequest1{this};
    Ctl<QPushButton> cmdRequest2{this};
    Ctl<QPushButton> cmdRequest3{this};
    Ctl<QPushButton> cmdRequest4{this};
    QPushButton* cmdRequest(int Index) const;

    // "PH" pharmacy; any other value central supply. Set before showing.
    void SetRevenue(const QString& revenue) { m_revenue = revenue; }
    // The chart's central-supply gate, which opens the supply entry when the
    // patient passes it; set by the chart before showing the menu.
    std::function<void()> CSRGate;

    void cmdRequest_Click(int Index);

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;
    void Form_Activate() override;

private:
    bool pharmacy() const { return m_revenue == QLatin1String("PH"); }
    // The gates of the pharmacy's request entry; true when one refused.
    bool Refuse_PharmacyEntry();
    QString m_revenue;
};
