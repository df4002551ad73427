#pragma once
// "LIST OF PACKAGES CHARGED": the packages charged to the chart's admission
// and, for the package clicked, the items charged with it, each marked used
// ("1") or un-used ("2"); clicking an item switches its mark. The dialog
// writes nothing.
#include "platform/ui/form.h"

#include <QString>

class FlexGrid;
class QLabel;
class QPushButton;

class frmCancelPackage : public Form {
    Q_OBJECT
public:
    Ctl<QLabel> lblPackage{this};
    Ctl<QLabel> lblCode{this};
    Ctl<QLabel> lblGross{this};
    Ctl<FlexGrid> mshflexPackage{this};
    Ctl<FlexGrid> mshflexPackageItems{this};
    Ctl<QPushButton> cmdExit{this};
    Ctl<QPushButton> cmdCancel{this};

    // The admission; the chart's when empty.
    QString IdNum;

    // The items' columns: 1 the mark's picture, 2..8 what the list gives,
    // 9 the mark itself.
    enum ItemCol { itmPicture = 1,
                   itmDept = 2,
                   itmItem = 3,
                   itmDesc = 4,
                   itmQty = 5,
                   itmAmount = 6,
                   itmSlip = 7,
                   itmDate = 8,
                   itmMark = 9 };

    void mshflexPackage_Click();
    void mshflexPackageItems_Click();
    void Load_PackageItems(const QString& packageCode, const QString& chargeSlip);
    // True when every item listed is un-used.
    bool AllItemsUnused() const;

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;

private:
    void showMark(int row);
    int m_selected = 0;
};
