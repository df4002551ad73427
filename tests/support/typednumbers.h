#pragma once
// The numbers users type into an entry window's quantity, price and amount
// boxes where a comma may stand for a decimal point. Each is refused in the
// box's own words or read as a thousands mark, never as another number the
// user does not see ("0,500" as 500, "2,5" as 25).
#include "support/messagescript.h"
#include "platform/ui/flexgrid.h"

#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QtTest>

#include <array>

namespace typednumbers {

// What a box makes of one typed number: refused in `words` (the line keeps
// what it held), or taken, the cell then showing `shown`.
struct Outcome {
    QString words;
    QString shown;
};

inline Outcome refused(const QString& words)
{
    return {words, QString()};
}

inline Outcome taken(const QString& shown)
{
    return {QString(), shown};
}

// The columns the rows fill: the box's column, the text typed and what the
// box makes of it.
inline void addColumns()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("shown");
}

// A row for each number typed into one box: the commas that stand for a
// decimal point are refused in `comma`; "1,000" and " 2.5 " come out as
// given.
inline void addRows(const QString& box, int col, const QString& comma, const Outcome& thousand, const Outcome& point)
{
    for (const char* t : {"2,5", "0,5", "0,500", "00,5"})
        QTest::newRow(qPrintable(box + QStringLiteral(", ") + QLatin1String(t))) << col << QString::fromLatin1(t) << comma << QString();
    QTest::newRow(qPrintable(box + QStringLiteral(", 1,000"))) << col << QStringLiteral("1,000") << thousand.words << thousand.shown;
    QTest::newRow(qPrintable(box + QStringLiteral(",  2.5 "))) << col << QStringLiteral(" 2.5 ") << point.words << point.shown;
}

// Types `typed` key by key over what the box holds, then Enter.
inline void typeOver(QLineEdit* box, const QString& typed)
{
    box->selectAll();
    QTest::keyClicks(box, typed);
    QTest::keyClick(box, Qt::Key_Return);
}

// Types the row's number over the box of column `col` of line 1 and checks
// what came of it: the cell shows what was taken, or the words were said
// and the line keeps its quantity, price and amount (the columns `line`).
inline void typeAndCheck(MessageScript& ms, const FlexGrid& g, QLineEdit* box, int col, const std::array<int, 3>& line)
{
    QFETCH(QString, typed);
    QFETCH(QString, words);
    QFETCH(QString, shown);
    const auto lineText = [&] {
        QStringList texts;
        for (int c : line)
            texts << g.TextMatrix(1, c);
        return texts;
    };
    const QStringList held = lineText();
    if (!words.isEmpty())
        ms.expect(words).withTitle(QStringLiteral("Notification")).withButtons(vbInformation);
    typeOver(box, typed);
    ms.verifyDone();
    if (words.isEmpty())
        QCOMPARE(g.TextMatrix(1, col), shown);
    else
        QCOMPARE(lineText(), held);
}

inline const QString kQuantityComma = QStringLiteral("Quantity should be written with a decimal point, not a comma: 2.5, not 2,5.");
inline const QString kPriceComma = QStringLiteral("Unit price should be written with a decimal point, not a comma: 2.5, not 2,5.");

} // namespace typednumbers
