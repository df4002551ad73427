// How much the RecordSet costs over a bare QSqlQuery loop: 10,000 rows of
// text, numbers and dates read field by field, by name through RecordSet
// and by index through QSqlQuery, the two in turns. The RecordSet may take
// at most half again the work of the bare loop, their least runs held (in
// turns, the middle of the turns').
#include "benchprogram.h"
#include "platform/db/connection.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Fills one table in a temporary SQLite file and reads it whole in two ways that add up the same
// seven fields of each row. The two sums serve twice: they keep the reads from being skipped, and
// their equality shows that both loops saw the same values. A field added to one loop therefore
// has to be added to the other, or the sums part and the ratio compares unequal work. The row
// count is set before main runs.
const int kRows = bench::volume(10000, 500);
const int kRuns = 7;
// Just the number of names is used, for the report's label; the queries and loops spell the
// columns out themselves.
const QStringList kColumns{QStringLiteral("ID"), QStringLiteral("Code"), QStringLiteral("Name"),
                           QStringLiteral("Qty"), QStringLiteral("Amount"), QStringLiteral("Created"),
                           QStringLiteral("Remarks")};

void fill(Connection& c)
{
    c.execute(QStringLiteral("CREATE TABLE BENCH..tbRows (ID INTEGER PRIMARY KEY, Code TEXT, Name TEXT, Qty INTEGER, "
                             "Amount REAL, Created DATETIME, Remarks TEXT)"));
    const QDateTime start(QDate(2024, 1, 1), QTime(8, 0));
    Transaction t(c);
    // Row 3 reads back as ID 3, a code of 7 characters, a name of 22, quantity 3, amount 38.25 cut
    // to 38, minute 3 and a NULL remark of length 0, adding 76 to either sum. Every third remark
    // is NULL.
    for (int i = 1; i <= kRows; ++i)
        c.execute(QStringLiteral("INSERT INTO BENCH..tbRows (ID, Code, Name, Qty, Amount, Created, Remarks) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  {i, QStringLiteral("LB%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("COMPLETE BLOOD COUNT %1").arg(i),
                   i % 17, i * 12.75, start.addSecs(i * 60), i % 3 ? QVariant(QStringLiteral("routine")) : QVariant()});
    t.commit();
}

// Returns a checksum so the reads cannot be skipped.
qint64 viaRecordSet(Connection& c)
{
    qint64 sum = 0;
    RecordSet rs = c.open(QStringLiteral("SELECT ID, Code, Name, Qty, Amount, Created, Remarks FROM BENCH..tbRows ORDER BY ID"));
    for (; !rs.Eof(); rs.MoveNext()) {
        sum += rs.Fields(QStringLiteral("ID")).toInt();
        sum += rs.Fields(QStringLiteral("Code")).toString().size();
        sum += rs.Fields(QStringLiteral("Name")).toString().size();
        sum += rs.Fields(QStringLiteral("Qty")).toInt();
        sum += qint64(rs.Fields(QStringLiteral("Amount")).toDouble());
        sum += rs.Fields(QStringLiteral("Created")).toDateTime().time().minute();
        sum += rs.Fields(QStringLiteral("Remarks")).toString().size();
    }
    return sum;
}

qint64 viaQuery(Connection& c)
{
    qint64 sum = 0;
    QSqlQuery q(c.database());
    // Has to be set before exec; it spares Qt from keeping the rows already passed.
    q.setForwardOnly(true);
    // A plain QSqlQuery goes past Connection, so the table is given by its name in the SQLite file
    // instead of BENCH..tbRows.
    q.exec(QStringLiteral("SELECT ID, Code, Name, Qty, Amount, Created, Remarks FROM bench__tbrows ORDER BY ID"));
    while (q.next()) {
        sum += q.value(0).toInt();
        sum += q.value(1).toString().size();
        sum += q.value(2).toString().size();
        sum += q.value(3).toInt();
        sum += qint64(q.value(4).toDouble());
        // SQLite has no date type and hands back text, so the bare loop parses it here and pays
        // for a date conversion too.
        sum += QDateTime::fromString(q.value(5).toString(), Qt::ISODate).time().minute();
        sum += q.value(6).toString().size();
    }
    return sum;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const auto dialogs = bench::scriptedDialogs();
    // Declared before the connection, so that it is destroyed, and its directory removed, after
    // it.
    QTemporaryDir dir;
    Connection c(QStringLiteral("bench"));
    c.connect(dir.filePath(QStringLiteral("bench.db")), true);
    fill(c);

    qint64 a = 0, b = 0;
    const bench::Pair t = bench::medianPairMs(
        kRuns, [&] { return bench::timeMs([&] { a = viaRecordSet(c); }); }, [&] { return bench::timeMs([&] { b = viaQuery(c); }); });
    const QString what = QStringLiteral("%1 rows of %2 columns").arg(kRows).arg(kColumns.size());
    bool within = bench::report(what + QStringLiteral(", RecordSet, Fields(name)"), t.first, bench::shownOnly(0));
    within = bench::report(what + QStringLiteral(", QSqlQuery, value(index)"), t.second, bench::shownOnly(0)) && within;
    // RecordSet is t.first here, so the arguments run first to second: against a bare loop of 20
    // ms it may take 30 ms.
    within = bench::reportRatio(what + QStringLiteral(", RecordSet against QSqlQuery"), t.first, t.second, 1.5) && within;
    if (a != b)
        std::printf("warning: the two loops read different values (%lld vs %lld)\n", static_cast<long long>(a), static_cast<long long>(b));
    dialogs->verifyDone();
    // Differing sums print the warning above and also reach the verdict.
    return bench::verdict(a == b, within);
}
