#pragma once
// "OPERATING ROOM PACKAGES": the user picks a package, leaves items out if
// allowed, and the chosen items are written as package lines into the
// caller's entry grid (column 15 carries the package code).
#include "platform/ui/form.h"

class FlexGrid;
class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidget;

class frmListPackage : public Form {
    Q_OBJECT
public:
    Ctl<QTreeWidget> lstPackages{this};
    Ctl<QLabel> lblInfo1{this}, lblInfo2{this}, lblInfo3{this};
    Ctl<FlexGrid> mshflexPackageItems{this};
    Ctl<QRadioButton> optCheckAll{this}, optUncheckAll{this};
    Ctl<QPushButton> cmdAccept{this}; // cmdOption(1)
    Ctl<QPushButton> cmdClose{this}; // cmdOption(0)

    // The caller's entry grid and package grid.
    FlexGrid* SourceGrid = nullptr;
    FlexGrid* PackageGrid = nullptr;

    void lstPackages_Click();
    void mshflexPackageItems_Click();
    void optCheckAll_Click(bool check);
    void cmdAccept_Click();
    double Compute_PackageGross() const;
    // True when every item row is marked un-used.
    bool Check_NoItemSelected() const;
    // True when a line of the charge grid already carries the package.
    bool Check_PackageAdded(const QString& package) const;

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;

private:
    void List_PackageItems(const QString& code);
    // The item grid's columns: headings and widths.
    void setItemColumns();
    // The width of the item grid when its widest line shows whole.
    int itemLineWidth() const;
    bool shortOfStock(int row);
    void setFlag(int row, bool selected);
    void showGross();
    QString m_grossText;
    bool m_incomplete = false;
};
