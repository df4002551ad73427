// How much the RecordSet costs over a bare QSqlQuery loop: 10,000 rows of
// text, numbers and dates read field by field, by name through RecordSet
// and by index through QSqlQuery. Prints the best of a few runs of each.
#include "benchprogram.h"
#include "platform/db/connection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

const int kRows = bench::volume(10000, 500);
const int kRuns = bench::isShort() ? 1 : 5;
const QStringList kColumns{QStringLiteral("ID"), QStringLiteral("Code"), QStringLiteral("Name"),
                           QStringLiteral("Qty"), QStringLiteral("Amount"), QStringLiteral("Created"),
                           QStringLiteral("Remarks")};

void fill(Connection& c)
{
    c.execute(QStringLiteral("CREATE TABLE BENCH..tbRows (ID INTEGER PRIMARY KEY, Code TEXT, Name TEXT, Qty INTEGER, "
                             "Amount REAL, Created DATETIME, Remarks TEXT)"));
    const QDateTime start(QDate(2024, 1, 1), QTime(8, 0));
    Transaction t(c);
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
    q.setForwardOnly(true);
    q.exec(QStringLiteral("SELECT ID, Code, Name, Qty, Amount, Created, Remarks FROM bench__tbrows ORDER BY ID"));
    while (q.next()) {
        sum += q.value(0).toInt();
        sum += q.value(1).toString().size();
        sum += q.value(2).toString().size();
        sum += q.value(3).toInt();
        sum += qint64(q.value(4).toDouble());
        sum += QDateTime::fromString(q.value(5).toString(), Qt::ISODate).time().minute();
        sum += q.value(6).toString().size();
    }
    return sum;
}

template <class F>
double bestMs(F f, qint64& checksum)
{
    double best = 1e300;
    for (int r = 0; r < kRuns; ++r) {
        QElapsedTimer t;
        t.start();
        checksum = f();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const auto dialogs = bench::scriptedDialogs();
    QTextStream out(stdout);
    QTemporaryDir dir;
    Connection c(QStringLiteral("bench"));
    c.connect(dir.filePath(QStringLiteral("bench.db")), true);
    fill(c);

    qint64 a = 0, b = 0;
    const double rs = bestMs([&] { return viaRecordSet(c); }, a);
    const double q = bestMs([&] { return viaQuery(c); }, b);
    out << "rows: " << kRows << ", columns: " << kColumns.size() << ", best of " << kRuns << " runs\n";
    out << "RecordSet, Fields(name): " << QString::number(rs, 'f', 2) << " ms\n";
    out << "QSqlQuery, value(index): " << QString::number(q, 'f', 2) << " ms\n";
    const double ratio = q > 0 ? rs / q : 0;
    out << "ratio: " << QString::number(ratio, 'f', 2) << "x (must be at most 1.5x)\n";
    if (a != b)
        out << "warning: the two loops read different values (" << a << " vs " << b << ")\n";
    out.flush();
    dialogs->verifyDone();
    return bench::verdict(a == b, ratio <= 1.5);
}
