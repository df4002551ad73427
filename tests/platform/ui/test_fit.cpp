#include "platform/ui/fit.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString kCaption = QStringLiteral("Surgeon, Anesthesiologist, and Nurse review the key concerns for recovery "
                                        "and management of this patient");

// A column narrower than the caption, as a phase of a checklist is, on a
// page that scrolls down.
struct Column {
    std::unique_ptr<QScrollArea> window;
    WrappingCheckBox* box;
    QCheckBox* plain;

    explicit Column(int width)
    {
        auto* page = new QWidget;
        auto* lines = new QVBoxLayout(page);
        box = new WrappingCheckBox(kCaption, page);
        plain = new QCheckBox(QStringLiteral("Name"), page);
        lines->addWidget(box);
        lines->addWidget(plain);
        lines->addStretch(1);
        window.reset(scrolling(page));
        window->resize(width, 300);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
};

} // namespace

class TestFit : public QObject {
    Q_OBJECT
private slots:
    // The caption breaks into lines within the column instead of widening
    // it, and the box is as high as its lines.
    // A small form under a long title opens wide enough to show the title.
    void windowFitsItsTitle()
    {
        QWidget w;
        auto* v = new QVBoxLayout(&w);
        v->addWidget(new QLabel(QStringLiteral("From:")));
        const QString title = QStringLiteral("Enter Report Date for Historical Laboratory Result");
        QVERIFY(naturalSize(&w).width() < QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(title));
        w.setWindowTitle(title);
        QVERIFY(naturalSize(&w).width() > QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(title));
    }

    void wrappingCheckBoxKeepsToItsColumn()
    {
        Column c(220);
        QVERIFY(c.box->width() <= 220);
        QCOMPARE(c.box->text(), kCaption);
        QVERIFY(c.box->height() >= c.box->heightForWidth(c.box->width()));
        QVERIFY(c.box->height() >= 3 * c.plain->height() / 2);
        // A wider column takes fewer lines.
        QVERIFY(c.box->heightForWidth(600) < c.box->heightForWidth(220));
    }

    // A click anywhere on the caption, its last line included, toggles the box.
    void wrappingCheckBoxToggles_data()
    {
        QTest::addColumn<QPointF>("at"); // as parts of the box's width and height
        QTest::newRow("the box") << QPointF(0.02, 0.1);
        QTest::newRow("first line") << QPointF(0.5, 0.1);
        QTest::newRow("last line") << QPointF(0.5, 0.9);
    }
    void wrappingCheckBoxToggles()
    {
        QFETCH(QPointF, at);
        Column c(220);
        const QPoint pos(int(at.x() * c.box->width()), int(at.y() * c.box->height()));
        QTest::mouseClick(c.box, Qt::LeftButton, {}, pos);
        QVERIFY(c.box->isChecked());
        QTest::mouseClick(c.box, Qt::LeftButton, {}, pos);
        QVERIFY(!c.box->isChecked());
    }
};

QTEST_MAIN(TestFit)
#include "test_fit.moc"
