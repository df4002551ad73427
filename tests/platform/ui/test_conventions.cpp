// What every box does whichever window built it: typed dates and times,
// filled boxes that show their beginning, entry boxes named after their own
// label; and a grid that sizes its columns once a fill is over.
#include "platform/ui/conventions.h"
#include "platform/ui/datetyping.h"
#include "platform/ui/flexgrid.h"
#include "support/messagescript.h"
#include "support/press.h"

#include <QDateEdit>
#include <QDialog>
#include <QPushButton>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimeEdit>

namespace {
// Shows `box` in `w` with a plain box after it, as a window's next field;
// null when the window did not become active.
QLineEdit* showWithNextBox(QWidget& w, QWidget* box)
{
    auto* next = new QLineEdit(&w);
    auto* layout = new QHBoxLayout(&w);
    layout->addWidget(box);
    layout->addWidget(next);
    w.show();
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w) ? next : nullptr;
}
} // namespace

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

    // What a person types, Shift and all, into a box that showed `start`:
    // the box shows exactly that when it leaves the box with Tab, or it
    // keeps `start` and says why in words.
    void typedLikeAPerson_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QTime>("earliest"); // invalid: none
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("refusal"); // "": taken

        const QDateTime afternoon(QDate(2000, 1, 1), QTime(15, 0));
        const QDateTime morning(QDate(2000, 1, 1), QTime(9, 0));
        const QDateTime day(QDate(2026, 1, 5), QTime(0, 0));
        const QString t = QStringLiteral("hh:mm AP");
        const QString d = QStringLiteral("MM/dd/yyyy");
        QTest::newRow("2:30 PM") << t << afternoon << QTime() << "2:30 PM"
                                 << "02:30 PM"
                                 << "";
        QTest::newRow("2:30 pm") << t << morning << QTime() << "2:30 pm"
                                 << "02:30 PM"
                                 << "";
        QTest::newRow("02:00 PM") << t << afternoon << QTime() << "02:00 PM"
                                  << "02:00 PM"
                                  << "";
        QTest::newRow("0200 pm") << t << afternoon << QTime() << "0200 pm"
                                 << "02:00 PM"
                                 << "";
        QTest::newRow("14:30") << t << morning << QTime() << "14:30"
                               << "02:30 PM"
                               << "";
        QTest::newRow("0230P") << t << morning << QTime() << "0230P"
                               << "02:30 PM"
                               << "";
        QTest::newRow("2:30 AM on an afternoon") << t << afternoon << QTime() << "2:30 AM"
                                                 << "02:30 AM"
                                                 << "";
        QTest::newRow("12:00 AM") << t << afternoon << QTime() << "12:00 AM"
                                  << "12:00 AM"
                                  << "";
        QTest::newRow("date with slashes") << d << day << QTime() << "12/13/2026"
                                           << "12/13/2026"
                                           << "";
        QTest::newRow("date with dashes, two-digit year") << d << day << QTime() << "12-13-26"
                                                          << "12/13/2026"
                                                          << "";
        QTest::newRow("no such minute") << t << afternoon << QTime() << "2:75 PM"
                                        << "03:00 PM"
                                        << "\"2:75 PM\" is not a time.";
        QTest::newRow("no such date") << d << day << QTime() << "13/45/2026"
                                      << "01/05/2026"
                                      << "\"13/45/2026\" is not a date.";
        QTest::newRow("earlier than the box takes") << t << afternoon << QTime(15, 0) << "2:30 PM"
                                                    << "03:00 PM"
                                                    << "\"2:30 PM\" is earlier than 03:00 PM";
        QTest::newRow("later, within what the box takes") << t << afternoon << QTime(15, 0) << "3:30 PM"
                                                          << "03:30 PM"
                                                          << "";
    }
    void typedLikeAPerson()
    {
        QFETCH(QString, format);
        QFETCH(QDateTime, start);
        QFETCH(QTime, earliest);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, refusal);

        QWidget w;
        auto* box = new QDateTimeEdit(start, &w);
        box->setDisplayFormat(format);
        if (earliest.isValid())
            box->setMinimumTime(earliest);
        QLineEdit* next = showWithNextBox(w, box);
        QVERIFY(next);
        next->setFocus();
        QTest::keyClick(next, Qt::Key_Tab, Qt::ShiftModifier); // as a user tabs in
        QVERIFY(box->hasFocus());

        MessageScript script;
        if (!refusal.isEmpty())
            script.expectContaining(refusal, vbOK);
        ui::typeKeys(box, typed);
        QTest::keyClick(box, Qt::Key_Tab);
        script.verifyDone();
        QCOMPARE(box->text(), shown);
        // A refused value keeps the user in the box to type it again.
        QCOMPARE(box->hasFocus(), !refusal.isEmpty());
    }

    // A value left by a click elsewhere is refused just the same, once the
    // click is over.
    void leavingABoxWithAValueItCannotTake()
    {
        QWidget w;
        auto* box = new QDateEdit(QDate(2026, 1, 5), &w);
        box->setDisplayFormat("MM/dd/yyyy");
        QLineEdit* next = showWithNextBox(w, box);
        QVERIFY(next);
        box->setFocus();
        MessageScript script;
        script.expect("\"02/30/2026\" is not a date. Type it as 01/05/2026.", vbOK).withButtons(vbExclamation);
        ui::typeKeys(box, "02/30/2026");
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(box->date(), QDate(2026, 1, 5));
        QTRY_VERIFY(script.calls().size() == 1);
        script.verifyDone();
    }

    // Enter presses the button that has the focus, in a dialog whether or
    // not the button is its default, and in a plain window; with the focus
    // in a box, a dialog's default button takes it as before.
    void enterPressesTheFocusedButton_data()
    {
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<QString>("focus"); // "first", "second" or "box"
        QTest::addColumn<QString>("pressed"); // "" none
        QTest::newRow("dialog, a plain button") << true << "second"
                                                << "second";
        QTest::newRow("dialog, the default button") << true << "first"
                                                    << "first";
        QTest::newRow("dialog, focus in a box") << true << "box"
                                                << "first";
        QTest::newRow("plain window, a button") << false << "second"
                                                << "second";
        QTest::newRow("plain window, focus in a box") << false << "box"
                                                      << "";
    }
    void enterPressesTheFocusedButton()
    {
        QFETCH(bool, dialog);
        QFETCH(QString, focus);
        QFETCH(QString, pressed);
        std::unique_ptr<QWidget> w(dialog ? new QDialog : new QWidget);
        auto* box = new QLineEdit(w.get());
        auto* first = new QPushButton("First", w.get());
        auto* second = new QPushButton("Second", w.get());
        for (QPushButton* b : {first, second})
            b->setAutoDefault(false);
        if (dialog)
            first->setDefault(true);
        auto* layout = new QHBoxLayout(w.get());
        layout->addWidget(box);
        layout->addWidget(first);
        layout->addWidget(second);
        QString clicked;
        connect(first, &QPushButton::clicked, [&] { clicked += "first"; });
        connect(second, &QPushButton::clicked, [&] { clicked += "second"; });
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QWidget* target = focus == "first" ? first : focus == "second" ? static_cast<QWidget*>(second)
                                                                       : box;
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Return);
        QCOMPARE(clicked, pressed);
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
        // A box under another box's caption, and one right of a caption
        // that was given to another box, are not named after it.
        grid->addWidget(new QLabel("Old Station", group), 3, 0);
        grid->addWidget(new QLineEdit(group), 3, 1);
        auto* clock = new QLineEdit(group);
        grid->addWidget(clock, 4, 0);
        auto* diagnosis = new QLineEdit(group);
        auto* diagnosisCaption = new QLabel("Diagnosis", group);
        diagnosisCaption->setBuddy(diagnosis);
        auto* beside = new QLineEdit(group);
        grid->addWidget(diagnosisCaption, 5, 0);
        grid->addWidget(beside, 5, 1);
        grid->addWidget(diagnosis, 6, 1);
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
        QCOMPARE(clock->accessibleName(), QString());
        QCOMPARE(beside->accessibleName(), QString());
        QCOMPARE(diagnosis->accessibleName(), QString("Diagnosis"));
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
