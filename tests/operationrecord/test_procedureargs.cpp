// The record saves' procedures read their arguments by name: each field,
// given a value no other field holds, comes back in its own column.
#include "hospitaldb/procedures/recordargs.h"
#include "platform/db/connection.h"
#include "support/testdb.h"

#include <QDateTime>
#include <QtTest>

#include <functional>

namespace {

using Override = std::function<QVariant(const QString& column)>;

// Fills every field with a value of its own (`special` may give one), calls
// the procedure and compares each column of the row `select` reads.
template <class Args>
void roundTrip(const QString& procedure, const QString& select, const Override& special)
{
    // The members of Args are filled only through the field list, so a field missing from fields()
    // is neither given a value nor compared.
    Args args;
    QMap<QString, QString> expected;
    int i = 0;
    for (const auto& f : Args::fields()) {
        const QString column = QString::fromLatin1(f.column);
        QVariant v = special(column);
        // An invalid variant from special means no override. The running index then makes the
        // value: the field at index 3 gets 08:03 on 1 March 2024 if it is a date, else "v3". The
        // index serves as the minute, so a date field's index has to stay below 60.
        if (!v.isValid())
            v = f.dateTime ? QVariant(QDateTime(QDate(2024, 3, 1), QTime(8, i, 0))) : QVariant(QStringLiteral("v%1").arg(i));
        args.*(f.member) = v;
        expected.insert(column, v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : v.toString());
        ++i;
    }
    db().call(procedure, args.toParams());
    RecordSet rs = db().open(select);
    // The select has no condition, so the count of one also relies on the database being fresh for
    // this data row.
    QCOMPARE(rs.RecordCount(), 1);
    // A mismatch returns from roundTrip at once, so one run reports only the first wrong column in
    // the map's alphabetical order.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QVERIFY2(rs.Fields(it.key()).toString() == it.value(),
                 qPrintable(QStringLiteral("%1: '%2', expected '%3'").arg(it.key(), rs.Fields(it.key()).toString(), it.value())));
}

QVariant none(const QString&)
{
    return QVariant();
}

} // namespace

class TestProcedureArgs : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls init before each data row, not just once per function, which keeps each
    // procedure's row alone in its table.
    void init() { testdb::fresh(); }

    void eachFieldInItsColumn_data()
    {
        QTest::addColumn<QString>("procedure");
        for (const char* p : {"STATION..Nurse_SavePreOp", "STATION..Nurse_PreAnes", "STATION..Nurse_SSC", "Station..SaveHourlyMonitoringSheet",
                              "STATION..UpdateCVORInfo", "STATION..sp_OR_SaveSpongeCount"})
            QTest::newRow(p) << p;
    }
    void eachFieldInItsColumn()
    {
        QFETCH(QString, procedure);
        using namespace recordargs;
        // The procedures are told apart by the end of their name, so the spelling of the database
        // prefix does not matter. A name no branch knows falls to the sponge count at the end.
        if (procedure.endsWith(QLatin1String("Nurse_SavePreOp"))) {
            roundTrip<NursePreOp>(procedure, QStringLiteral("SELECT * FROM STATION..tbNursePreOp"), none);
        } else if (procedure.endsWith(QLatin1String("Nurse_PreAnes"))) {
            roundTrip<NursePreAnes>(procedure, QStringLiteral("SELECT * FROM STATION..tbNursePreAnesthetic"), none);
        } else if (procedure.endsWith(QLatin1String("Nurse_SSC"))) {
            roundTrip<SurgicalSafety>(procedure, QStringLiteral("SELECT * FROM STATION..tbORSSC"), none);
        } else if (procedure.endsWith(QLatin1String("SaveHourlyMonitoringSheet"))) {
            // The sheet's day is kept at midnight.
            roundTrip<HourlyMonitoringRow>(procedure, QStringLiteral("SELECT * FROM STATION..tbHourlyMonitoringSheet"), [](const QString& c) {
                // 2 March keeps this value apart from the generated dates, which are all on 1
                // March.
                return c == QLatin1String("Date") ? QVariant(QDateTime(QDate(2024, 3, 2), QTime(0, 0))) : QVariant();
            });
        } else if (procedure.endsWith(QLatin1String("UpdateCVORInfo"))) {
            roundTrip<CVORInfo>(procedure, QStringLiteral("SELECT * FROM STATION..tbCVORInfo"), none);
        } else {
            // Counts and numbers are whole numbers, each its own.
            const QStringList numbers{QStringLiteral("InitialCount"), QStringLiteral("FirstCountOnTable"),
                                      QStringLiteral("FirstCountOnFloor"), QStringLiteral("FirstCountTotal"),
                                      QStringLiteral("SecondCountOnTable"), QStringLiteral("SecondCountOnFloor"),
                                      QStringLiteral("SecondCountTotal"), QStringLiteral("EntryNum"), QStringLiteral("OperatingNum")};
            roundTrip<SpongeCountRow>(procedure, QStringLiteral("SELECT * FROM STATION..tbORSpongeCount"), [numbers](const QString& c) {
                // The position in the list gives the number: InitialCount is 11, OperatingNum, the
                // ninth, is 19. Other columns give -1 and fall back to the generated value.
                const int n = int(numbers.indexOf(c));
                return n >= 0 ? QVariant(QString::number(11 + n)) : QVariant();
            });
        }
    }
};

QTEST_MAIN(TestProcedureArgs)
#include "test_procedureargs.moc"
