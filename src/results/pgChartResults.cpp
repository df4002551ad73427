#include "results/pgChartResults.h"

#include "platform/ui/flexgrid.h"
#include "shared/globals.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

pgChartResults::pgChartResults(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pgChartResults"));
    auto* layout = new QVBoxLayout(this);
    tabSSTab2 = new QTabWidget(this);
    tabSSTab2->setObjectName(QStringLiteral("tabSSTab2"));
    const char* captions[] = {"&X-ray", "&Ultrasound", "CT-Scan", "&Laboratory", "Heart Station", "Rehabilitation Medicine",
                              "Nuclear", "Pulmonary", "Neurology", "Center for Women", "MRI"};
    for (const char* c : captions) {
        auto* page = new QWidget(tabSSTab2);
        new QVBoxLayout(page);
        tabSSTab2->addTab(page, QString::fromLatin1(c));
    }
    layout->addWidget(tabSSTab2);

    auto button = [this](int tab, const char* name) {
        auto* b = new QPushButton(QStringLiteral("View"), tabSSTab2->widget(tab));
        b->setObjectName(QString::fromLatin1(name));
        tabSSTab2->widget(tab)->layout()->addWidget(b);
        return b;
    };
    cmdResultX2 = button(0, "cmdResultX_2");
    cmdResultU2 = button(1, "cmdResultU_2");
    cmdCTExit2 = button(2, "cmdCTExit_2");
    QWidget* pulmo = tabSSTab2->widget(7);
    lblHead10 = new QLabel(QStringLiteral("List of Examinations"), pulmo);
    lblHead10->setObjectName(QStringLiteral("lblHead_10"));
    lblHead11 = new QLabel(QStringLiteral("Interpretation"), pulmo);
    lblHead11->setObjectName(QStringLiteral("lblHead_11"));
    mshflexPulmo = new FlexGrid(pulmo);
    mshflexPulmo->setObjectName(QStringLiteral("mshflexPulmo"));
    fraPulmo = new QFrame(pulmo);
    fraPulmo->setObjectName(QStringLiteral("fraPulmo"));
    for (QWidget* w : std::initializer_list<QWidget*>{lblHead10, mshflexPulmo, lblHead11, fraPulmo})
        pulmo->layout()->addWidget(w);
    cmdPulmo1 = button(7, "cmdPulmo_1");
    cmdPulmo1->hide();

    connect(tabSSTab2, &QTabWidget::currentChanged, this, &pgChartResults::tabSSTab2_Click);
}

void pgChartResults::Get_XrayResults()
{
    m_loads << 0;
}

void pgChartResults::tabSSTab2_Click()
{
    bool* flags[] = {nullptr, &gReloadResultTab1, &gReloadResultTab2, &gReloadResultTab3, &gReloadResultTab4, &gReloadResultTab5,
                     &gReloadResultTab6, &gReloadResultTab7, &gReloadResultTab8, &gReloadResultTab9, &gReloadResultTab10};
    const int tab = tabSSTab2->currentIndex();
    if (tab < 1 || tab > 10 || !*flags[tab])
        return;
    m_loads << tab;
    *flags[tab] = false;
}
