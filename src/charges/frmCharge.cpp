#include "charges/frmCharge.h"

#include <QVBoxLayout>

void frmCharge::buildControls(QWidget* window)
{
    window->setWindowTitle(QStringLiteral("Charges"));
    auto* layout = new QVBoxLayout(window);
    mshflexEntry = addControl<FlexGrid>(window, "mshflexEntry");
    mshflexEntry->setFormatString(QStringLiteral(
        "<# |<Dept.Code|<Item Code|< Item   Description    |<Quantity |<Unit Price|<Amount ||||||||||||<Dosage ID"));
    layout->addWidget(mshflexEntry);
}
