#pragma once
// "Post Returned Medicines" / "Post Returned Supplies": issued items of the
// chart's patient picked line by line with the quantity that comes back, and
// posted together under one credit memo. The opener sets isCSRMode,
// PatientID and ReturnOrAdjustment, then shows the window modally.
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "platform/ui/guard.h"

class CellEditor;
class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

// The entry grid's columns.
enum ReturnCol {
    retSlip = 0,
    retCode = 1,
    retDesc = 2,
    retIssued = 3,
    retReturned = 4,
    retStock = 5,
    retAmount = 6,
    retRemarks = 7,
    retSellPriceIn = 8,
    retLocation = 9,
    retUnitAmount = 10,
    retColumns = 12
};

class frmReturn : public Form {
    Q_OBJECT
public:
    bool isCSRMode = false;
    QString PatientID;
    int ReturnOrAdjustment = 1;
    int InorOut = 0;

    Ctl<FlexGrid> flexMSEntry{this};
    Ctl<FlexGrid> mshflexReturnDrugs{this};
    Ctl<QLineEdit> txtEntry{this};
    Ctl<QPushButton> cmdEntry{this}, cmdClearRow{this}, cmdPosted{this}, cmdSave{this}, cmdPrintSave{this}, cmdClose{this};
    // The header's value labels 0 to 9 (objectNames lblPatInfo_0 ..).
    QLabel* lblPatInfo(int index) const;
    CellEditor* Editor() const { return m_editor; }

    static constexpr int kLines = 30;

    bool Is_EmptyLine(int line) const;
    bool Is_CompleteLine(int line) const;
    bool Has_CompleteLine() const;
    QString Get_TotalAmount() const;
    void Fill_PostingList();
    int Find_ItemLine(const QString& code, const QString& chargeSlip) const;
    QString Get_ActualAmount(const QString& chargeSlip, const QString& itemCode);

    // The quantity's spin buttons beside the edit box (shown while
    // "Qty. Returned" is edited); they change the box's text only.
    QAction* UpDown(bool up) const { return up ? m_up : m_down; }
    void UpDown_UpClick();
    void UpDown_DownClick();

    // Picks an issued item for the current line.
    void cmdEntry_Click();
    void cmdClearRow_Click();
    void cmdPosted_Click();
    void cmdClose_Click();
    void flexMSEntry_EnterCell();
    void flexMSEntry_Click();
    void flexMSEntry_Scroll();
    void flexMSEntry_DblClick();
    void txtEntry_DblClick();
    // The Post command: true when the lines were posted.
    bool cmdPrintSave_Click();

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupGrids();
    void refreshButtons();
    void refreshTotal();
    bool validateCell(int row, int col, QString& text);
    bool confirmUser();
    // Answers the credit memo ("" when nothing was posted) and the room
    // the return was posted for.
    QString Post_ReturnedItems(QString& room);
    QString Check_ReturnStatus(const QString& idNum);
    QString revenueCode() const { return isCSRMode ? QStringLiteral("CC") : QStringLiteral("PC"); }
    QString label(int index) const;
    // Home, End, Page Up and Page Down in the edit box: the text typed is
    // dropped and the move made; the editor follows to an editable cell.
    bool entryMoveKey(int key);

    // Who signed the return and why, as the re-validation returned them,
    // and the supervisor who approved it where one was asked (empty when
    // none was). The reason stays the signer's: the approval's "Allowed"
    // is not the return's reason.
    struct SignOff {
        QString userID, userName, reason;
        QString supervisor{};
    };
    SignOff m_signOff;
    // Set once a posting has gone through, until the window loads again: a
    // slip that failed to print leaves the lines on screen, and a further
    // Post then prints the posted return's slip again and writes nothing.
    bool m_posted = false;
    QVariantList m_postedSlip;

    CellEditor* m_editor = nullptr;
    QAction* m_up = nullptr;
    QAction* m_down = nullptr;
    QPointer<QLabel> m_labels[10];
    QPointer<QLabel> m_captions[13];
};

// Opens the return window for the patient, as the request windows' return
// buttons do: central-supply items when csr is true, medicines otherwise.
void Open_ReturnEntry(bool csr, const QString& patientId);
