#pragma once
// The chart's ordering side, as far as the chart's life cycle and header use
// it: the request page (examination lists, order cart, send and delete), the
// request-status page, and the steps the header load hands over to. The
// catalogues, the cart's rules and the send itself come with the orders
// screens; until then the steps here do nothing and the send only reports
// that it ran (sent()).
#include <QWidget>

#include <functional>

class FlexGrid;
class QListWidget;
class QPushButton;

class pgChartOrders : public QWidget {
    Q_OBJECT
public:
    explicit pgChartOrders(QWidget* parent = nullptr);

    QListWidget* lstListLaboratory = nullptr;
    QListWidget* lstListXray = nullptr;
    QListWidget* lstListUltra = nullptr;
    QListWidget* lstListOthers = nullptr;
    QPushButton* cmdLabMore = nullptr;
    QPushButton* cmdXrayMore = nullptr;
    QPushButton* cmdUltraMore = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdDelete = nullptr;
    FlexGrid* mshflexOrders = nullptr; // the order cart; column 1 is the department
    // The request-status page (tab "Nurses Activity Request").
    QWidget* statusPage = nullptr;
    FlexGrid* mshflexProcessed[3] = {nullptr, nullptr, nullptr};

    // The steps of the chart's life cycle.
    void Form_Initialize();
    void Get_CanPenProc();
    void Load_ORRooms();
    void Clear_ScheduleEntry();
    void Enable_RequestLists();
    // Enables what an admission may order from (the header load's step).
    void enableOrdering();
    // Sends the cart.
    void cmdSave_Click();
    // True when the cart holds rows not yet sent: more than one row, or a
    // department in the first.
    bool hasUnsentRows() const;

    // How often the send ran (the send itself comes with the orders screens).
    int sent() const { return m_sent; }

private:
    int m_sent = 0;
};
