// What every box does whichever window built it: typed dates and times,
// filled boxes that show their beginning, entry boxes named after their own
// label; and a grid that sizes its columns once a fill is over.
#include "platform/ui/conventions.h"
#include "platform/ui/datetyping.h"
#include "platform/ui/flexgrid.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimeEdit>

class TestConventions : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installWidgetConventions(); }

    void typedValues_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QDateTime>("expected"); // invalid: not a value
        const QDateTime now(QDate(2026, 1, 31), QTime(10, 15, 0));
        QTest::newRow("date with slashes") << "12/13/2026"
                                           << "MM/dd/yyyy" << QDateTime(QDate(2026, 12, 13), now.time());
        QTest::newRow("date as digits") << "12132026"
                                        << "MM/dd/yyyy" << QDateTime(QDate(2026, 12, 13), now.time());
        QTest::newRow("one-digit month") << "1/5/27"
                                         << "MM/dd/yyyy" << QDateTime(QDate(2027, 1, 5), now.time());
        QTest::newRow("month alone keeps a day that fits") << "2"
                                                           << "MM/dd/yyyy" << QDateTime(QDate(2026, 2, 28), now.time());
        QTest::newRow("month and year") << "03/2027"
                                        << "MM/yyyy" << QDateTime(QDate(2027, 3, 31), now.time());
        QTest::newRow("time with P") << "0330P"
                                     << "hh:mm:ss AP" << QDateTime(now.date(), QTime(15, 30));
        QTest::newRow("time, three digits and am") << "330 am"
                                                   << "hh:mm:ss AP" << QDateTime(now.date(), QTime(3, 30));
        QTest::newRow("24-hour time") << "15:30"
                                      << "hh:mm:ss AP" << QDateTime(now.date(), QTime(15, 30));
        QTest::newRow("noon") << "12:00p"
                              << "hh:mm AP" << QDateTime(now.date(), QTime(12, 0));
        QTest::newRow("midnight") << "12a"
                                  << "hh:mm AP" << QDateTime(now.date(), QTime(0, 15));
        QTest::newRow("date and time") << "12/13/2026 0330P"
                                       << "MM/dd/yyyy hh:mm AP"
                                       << QDateTime(QDate(2026, 12, 13), QTime(15, 30));
        QTest::newRow("13th month") << "13/01/2026"
                                    << "MM/dd/yyyy" << QDateTime();
        QTest::newRow("February 30th") << "02/30/2026"
                                       << "MM/dd/yyyy" << QDateTime();
        QTest::newRow("25 o'clock") << "25:00"
                                    << "hh:mm AP" << QDateTime();
        QTest::newRow("no number") << "pm"
                                   << "hh:mm AP" << QDateTime();
        QTest::newRow("too many numbers") << "1/2/2026/4"
                                          << "MM/dd/yyyy" << QDateTime();
    }
    void typedValues()
    {
        QFETCH(QString, typed);
        QFETCH(QString, format);
        QFETCH(QDateTime, expected);
        QCOMPARE(typedDateTime(typed, format, QDateTime(QDate(2026, 1, 31), QTime(10, 15, 0))), expected);
    }

    // Typing into the boxes themselves sets what they show.
    void typingIntoDateAndTimeBoxes()
    {
        QWidget w;
        auto* date = new QDateEdit(QDate(2026, 1, 5), &w);
        date->setDisplayFormat("MM/dd/yyyy");
        auto* time = new QTimeEdit(QTime(9, 0), &w);
        time->setDisplayFormat("hh:mm:ss AP");
        auto* layout = new QHBoxLayout(&w);
        layout->addWidget(date);
        layout->addWidget(time);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        date->setFocus();
        QTest::keyClicks(date, "12/13/2026");
        QCOMPARE(date->date(), QDate(2026, 12, 13));
        QCOMPARE(date->text(), QString("12/13/2026"));
        time->setFocus();
        QTest::keyClicks(time, "0330P");
        QCOMPARE(time->time(), QTime(15, 30));
        // A new entry after the focus came back starts afresh.
        date->setFocus();
        time->setFocus();
        QTest::keyClicks(time, "15:45");
        QCOMPARE(time->time(), QTime(15, 45));
        // The arrow keys still step the part they are on.
        QTest::keyClick(time, Qt::Key_Up);
        QVERIFY(time->time() != QTime(15, 45));
    }

    // A box the program fills shows the beginning of a text too long for
    // it; a user who then types adds to the end.
    void filledBoxShowsItsBeginning()
    {
        QWidget w;
        auto* layout = new QHBoxLayout(&w);
        auto* other = new QLineEdit(&w);
        auto* box = new QLineEdit(&w);
        box->setFixedWidth(60);
        layout->addWidget(other);
        layout->addWidget(box);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        other->setFocus();
        box->setText("ALCANTARA, EVELYN BUENAVENTURA");
        QCOMPARE(box->cursorPosition(), 0);
        QTest::keyClicks(box, "X");
        QCOMPARE(box->text(), QString("ALCANTARA, EVELYN BUENAVENTURAX"));
        // Typed into by the user with the focus in it, it is left alone.
        box->setFocus();
        box->setText("ABC");
        QCOMPARE(box->cursorPosition(), 3);
    }

    void entryBoxesAreNamedAfterTheirLabel()
    {
        QWidget w;
        auto* outer = new QHBoxLayout(&w);
        auto* group = new QGroupBox("Vital Signs Data Entry:", &w);
        outer->addWidget(group);
        auto* grid = new QGridLayout(group);
        auto* temperature = new QLineEdit(group);
        grid->addWidget(new QLabel("&Temperature:", group), 0, 0);
        grid->addWidget(temperature, 0, 1);
        // A box with its unit after it, in a row of its own.
        auto* pulse = new QLineEdit(group);
        auto* row = new QHBoxLayout;
        row->addWidget(pulse);
        row->addWidget(new QLabel("/min", group));
        grid->addWidget(new QLabel("Pulse Rate", group), 1, 0);
        grid->addLayout(row, 1, 1);
        auto* unnamed = new QLineEdit(group);
        grid->addWidget(unnamed, 2, 1);
        auto* buddy = new QLineEdit(&w);
        auto* caption = new QLabel("Remarks", &w);
        caption->setBuddy(buddy);
        outer->addWidget(buddy);
        outer->addWidget(caption);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(temperature->accessibleName(), QString("Temperature"));
        QCOMPARE(pulse->accessibleName(), QString("Pulse Rate"));
        QCOMPARE(buddy->accessibleName(), QString("Remarks"));
        QVERIFY(!unnamed->accessibleName().contains("Vital Signs"));
    }

    // After a fill, once the event loop runs, every shown column shows its
    // header and its cells, a long text up to the grid's cap.
    void gridFitsItsColumnsAfterAFill()
    {
        FlexGrid g;
        g.setFormatString("<Room|<Remarks|Key");
        g.setColWidth(0, 300);
        g.setColWidth(1, 300);
        g.setColWidth(2, 0);
        g.resize(600, 300);
        g.show();
        const QString longText(200, QLatin1Char('W'));
        g.beginFill();
        g.AddItem("OR-1\t" + longText + "\tK1");
        g.AddItem("DELIVERY ROOM 2\tshort\tK2");
        g.endFill();
        QTRY_VERIFY(g.columnWidth(0) > g.fontMetrics().horizontalAdvance("DELIVERY ROOM 2"));
        QCOMPARE(g.columnWidth(1) >= g.widestFit(), true);
        QVERIFY(g.columnWidth(1) < g.fontMetrics().horizontalAdvance(longText));
        QVERIFY(g.isColumnHidden(2));
    }
};

QTEST_MAIN(TestConventions)
#include "test_conventions.moc"
