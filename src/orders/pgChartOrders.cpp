#include "orders/pgChartOrders.h"

#include "platform/ui/flexgrid.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

template <class T>
T* named(QWidget* parent, const char* name)
{
    auto* w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

pgChartOrders::pgChartOrders(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pgChartOrders"));
    auto* layout = new QGridLayout(this);
    const char* titles[] = {"Laboratory", "X-Ray", "Ultrasound", "Others"};
    QListWidget** lists[] = {&lstListLaboratory, &lstListXray, &lstListUltra, &lstListOthers};
    const char* listNames[] = {"lstListLaboratory", "lstListXray", "lstListUltra", "lstListOthers"};
    for (int i = 0; i < 4; ++i) {
        layout->addWidget(new QLabel(QString::fromLatin1(titles[i]), this), 0, i);
        *lists[i] = named<QListWidget>(this, listNames[i]);
        (*lists[i])->setEnabled(false);
        layout->addWidget(*lists[i], 1, i);
    }
    cmdLabMore = named<QPushButton>(this, "cmdLabMore");
    cmdXrayMore = named<QPushButton>(this, "cmdXrayMore");
    cmdUltraMore = named<QPushButton>(this, "cmdUltraMore");
    int col = 0;
    for (QPushButton* b : {cmdLabMore, cmdXrayMore, cmdUltraMore}) {
        b->setText(QStringLiteral("More..."));
        b->setEnabled(false);
        layout->addWidget(b, 2, col++);
    }
    mshflexOrders = named<FlexGrid>(this, "mshflexOrders");
    mshflexOrders->setFormatString(QStringLiteral("^ |<Department|<Code|<Description|>Amount|<Remarks"));
    mshflexOrders->setEnabled(false);
    layout->addWidget(mshflexOrders, 3, 0, 1, 4);
    cmdSave = named<QPushButton>(this, "cmdSave");
    cmdSave->setText(QStringLiteral("&Send"));
    cmdDelete = named<QPushButton>(this, "cmdDelete");
    cmdDelete->setText(QStringLiteral("&Delete"));
    for (QPushButton* b : {cmdSave, cmdDelete})
        b->setEnabled(false);
    layout->addWidget(cmdSave, 4, 2);
    layout->addWidget(cmdDelete, 4, 3);
    connect(cmdSave, &QPushButton::clicked, this, &pgChartOrders::cmdSave_Click);

    statusPage = new QWidget;
    statusPage->setObjectName(QStringLiteral("pgRequestStatus"));
    auto* s = new QVBoxLayout(statusPage);
    for (int i = 0; i < 3; ++i) {
        mshflexProcessed[i] = new FlexGrid(statusPage);
        mshflexProcessed[i]->setObjectName(QStringLiteral("mshflexProcessed_%1").arg(i));
        s->addWidget(mshflexProcessed[i]);
    }
}

void pgChartOrders::Form_Initialize() {}
void pgChartOrders::Get_CanPenProc() {}
void pgChartOrders::Load_ORRooms() {}
void pgChartOrders::Clear_ScheduleEntry() {}
void pgChartOrders::Enable_RequestLists() {}

void pgChartOrders::enableOrdering()
{
    for (QWidget* w : std::initializer_list<QWidget*>{lstListLaboratory, lstListXray, lstListUltra, lstListOthers, cmdLabMore, cmdXrayMore,
                                                      cmdUltraMore, cmdSave, cmdDelete, mshflexOrders})
        w->setEnabled(true);
}

void pgChartOrders::cmdSave_Click()
{
    ++m_sent;
}

bool pgChartOrders::hasUnsentRows() const
{
    const int rows = mshflexOrders->Rows();
    return rows > 2 || (rows == 2 && !mshflexOrders->TextMatrix(1, 1).trimmed().isEmpty());
}
