#pragma once
// The chart's tab "Nurses Activity Request": the patient's processed,
// pending and resulted requests (mshflexProcessed 0, 1, 2), the clinical
// assessments entered (MSHFlexList), the pending-request reports, and the
// station reports list (mshflexReports). A pending request is revoked by
// double-clicking it.
#include "platform/db/connection.h"

#include <QImage>
#include <QVariantList>
#include <QWidget>

class FlexGrid;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class RecordSet;

class pgRequestStatus : public QWidget {
    Q_OBJECT
public:
    explicit pgRequestStatus(QWidget* parent = nullptr);

    enum { Processed = 0,
           Pending = 1,
           Results = 2 };
    FlexGrid* mshflexProcessed[3] = {nullptr, nullptr, nullptr};
    QLabel* imgRequest[4] = {nullptr, nullptr, nullptr, nullptr}; // 0 "Reports", 1..3 the list headings
    QGroupBox* fraList = nullptr; // "List of Assessment Entered"
    FlexGrid* MSHFlexList = nullptr;
    QLineEdit* txtMessage = nullptr; // "No Assessment Entered........"
    QPushButton* cmdView0 = nullptr; // "Refresh"
    QPushButton* imgPendingRequest[2] = {nullptr, nullptr}; // the report pictures
    QLabel* lblPendingRequest[2] = {nullptr, nullptr}; // beside them; a click opens the same report
    QProgressBar* ProgressBarMeter = nullptr;
    FlexGrid* mshflexReports = nullptr;

    bool mListZoomed = false;

    // Refills the three request lists and the assessment list for the chart's
    // admission; failures go to the caller.
    void Get_CanPenProc();
    // The pending list alone.
    void Reload_PendingRequests();
    // The station reports the chart offers, each row with its picture.
    void Load_ReportList();
    // Its read, for a step that asks for it ahead with its own.
    static Connection::Read reportListRead();
    // The report list's pictures, 16 by 16: 1 "Census", 2 "Diet", 3 "Home",
    // 4 "Run", 5 "Cash", 6 "Document", 7 "Medicine", 8 "Orders",
    // 9 "Supplies", 10 "Notice"; null for any other number.
    static QImage ReportPicture(int index);
    // The picture of row `row` of the list (rows from 1): null past the last
    // picture.
    static QImage ReportRowPicture(int row);

    // Revokes the pending request of the current row (member 1), then refills.
    void mshflexProcessed_DblClick(int Index);
    void imgPendingRequest_Click(int Index);
    void cmdView_Click(int Index);
    // Enlarges the assessment list over the tab, or restores it.
    void fraList_DblClick();
    // Enlarges the request list under heading Index (1 to 3), or restores it.
    void imgRequest_DblClick(int Index);
    // The all-station label says, in bold, that its report prints the
    // patient's pending requests first; otherwise it names the report.
    void Show_PrintPendingRequests(bool on);
    void mshflexReports_DblClick();
    // Enlarges one list over the tab, or restores the tab (the assessment
    // frame always; the request lists while ExpandPostChargeList is on).
    void toggleZoom(QWidget* list);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static QImage drawReportPicture(int index);
    // The revocation of the pending list's current row; false when it was
    // refused before any question and the lists stay as they are.
    bool revokeCurrentRequest();
    // Revokes the request in one transaction while a line of it is still
    // pending; false, with nothing written, once none is.
    bool revokeIfPending(const QString& requestNum, const QVariantList& values);
    void prepare(int index);
    void fillPending();
    void fillPending(RecordSet& rs);
    void fillWritten(int index, RecordSet& rs);
};
