#pragma once
// The chart's ordering side: the request page "&Send Requests" (the
// laboratory, X-ray, ultrasound and other-department lists, the search
// buttons and the order cart with its send and delete), the request-status
// page "Nurses Activity Request" (pgRequestStatus) and the schedule-request
// page "Schedule Operation" (pgScheduleRequest). The chart (frmFinal) runs
// the steps of its life cycle here.
#include <QString>
#include <QWidget>

class FlexGrid;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class pgRequestStatus;
class pgScheduleRequest;
class PatientTransferred;

class pgChartOrders : public QWidget {
    Q_OBJECT
public:
    explicit pgChartOrders(QWidget* parent = nullptr);

    QListWidget* lstListLaboratory = nullptr;
    QListWidget* lstListXray = nullptr;
    QListWidget* lstListUltra = nullptr;
    QListWidget* lstListOthers = nullptr;
    QPushButton* cmdLabMore = nullptr; // "Search Laboratory Exams"
    QPushButton* cmdXrayMore = nullptr; // "Search Xray Exams"
    QPushButton* cmdUltraMore = nullptr; // "Search Ultrasound Exams"
    QPushButton* cmdSave = nullptr; // "&Save"
    QPushButton* cmdDelete = nullptr; // "&Delete"
    FlexGrid* mshflexOrders = nullptr; // the order cart (modOrderCart.h)
    FlexGrid* mshflexProfileList = nullptr; // laboratory profiles in the cart (hidden)

    pgRequestStatus* status = nullptr; // tab "Nurses Activity Request"
    QWidget* statusPage = nullptr; // the same page, as the chart's tab holds it
    pgScheduleRequest* schedule = nullptr; // tab "Schedule Operation"
    QWidget* schedulePage() const;
    class QCalendarWidget* scheduleMonthView() const;

    // The steps of the chart's life cycle.
    // Catalogues, report list, empty cart. `withOtherPages` false leaves the
    // report list and the examination dialogs' lists to the chart, which
    // loads them after its first page (Load_ReportList, Fill_ExamDialogs).
    void Form_Initialize(bool withOtherPages = true);
    void Fill_ExamDialogs();
    void Get_CanPenProc(); // request-status lists
    void Reload_PendingRequests();
    void Load_ORRooms();
    void Clear_ScheduleEntry();
    void Enable_RequestLists(); // by the patient's department flags
    // Enables what an admission may order from (the header load's step).
    void enableOrdering();

    // Sends the cart (also the chart's exit, when the user chooses to).
    void cmdSave_Click();
    // Removes the cart's current row and takes its item's tick away.
    void mshflexOrders_DblClick();
    void cmdDelete_Click();
    bool hasUnsentRows() const;

    // Handlers of the lists and buttons.
    void lstListLaboratory_Click(QListWidgetItem* item);
    void lstListXray_Click(QListWidgetItem* item);
    void lstListUltra_Click(QListWidgetItem* item);
    void lstList_Click(QListWidget* list, QListWidgetItem* item);
    void lstListOthers_Click(QListWidgetItem* item);
    void cmdLabMore_Click();
    void cmdXrayMore_Click();
    void cmdUltraMore_Click();
    void cmdMore_Click(const QString& dept);

    // After a save that staged laboratory rows, and the patient's pending list.
    void Save_LabRequestForm();
    void Print_PendingRequests(const QString& UserID, const QString& StationID);

    // Set at the chart's load: the pending list is shown after each save.
    bool mPrintPendingRequests = false;
    // The request numbers of the last successful save, in cart order.
    QStringList lastRequestNumbers() const { return m_lastRequests; }

private:
    // Who signs what this window writes: the user its own re-validation
    // returned.
    QString m_signer;
    // Throws PatientTransferred when the chart's patient is no longer in
    // the room the chart shows.
    void Check_ChartRoom();
    // A save stopped for a patient moved since the chart read the room.
    void Stop_PatientTransferred(const PatientTransferred& moved);
    // True when committed; throws PatientTransferred, rolled back, when the
    // patient was moved.
    bool Save_OrderCart();
    void untick(QListWidgetItem* item);
    void Untick_OtherRequest(QListWidgetItem* item);
    bool m_loadingLists = false;
    QString mExamCode;
    QString mListItemText;
    QStringList m_lastRequests;

public:
    // Whether the laboratory rows a save stages for the user are still there.
    bool Check_StagedLabRequests(const QString& UserID) const;
};
