// The README's table of client functions against the running program: a
// button of the chart that only a client's demo hospital shows and that
// answers "... is not available on this workstation." is named in that
// client's row together with that answer, so nobody reads of a function
// the workstation does not have.
#include "support/messagescript.h"
#include "support/scenario.h"
#include "support/testgroup.h"

#include "chart/frmFinal.h"
#include "platform/ui/form.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QtTest>

namespace {

const QString kNotHere = QStringLiteral("is not available on this workstation.");

// The README's row of a client in the table of client functions.
QString readmeRow(const QString& client)
{
    // The build folder's Reports is a link into the source tree, whose top
    // holds the README.
    const QString reports = QFileInfo(QCoreApplication::applicationDirPath() + QStringLiteral("/Reports")).canonicalFilePath();
    QFile f(QFileInfo(reports).absolutePath() + QStringLiteral("/README.md"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("| ")) && line.contains(QStringLiteral(" | %1 | ").arg(client)))
            return line;
    return QString();
}

// The captions of the chart's action buttons shown on the client's demo
// hospital, by their number.
QMap<int, QString> shownButtons(const QString& client)
{
    scenario::makeDemoHospital(client);
    scenario::Workstation ws;
    ws.logIn(QStringLiteral("SUPER01"), QStringLiteral("super01"));
    frmFinal& chart = ws.openLoadedChart(QStringLiteral("DELA CRUZ, JUAN"));
    QMap<int, QString> shown;
    for (int i = 0; i < 13; ++i)
        if (QPushButton* b = chart.cmdNextPatient(i); b && b->isVisibleTo(chart.window()))
            shown.insert(i, b->text().remove(QLatin1Char('&')));
    return shown;
}

} // namespace

class TestClientTable : public QObject {
    Q_OBJECT

private slots:
    // CTest runs the program in groups (tests/CMakeLists.txt).
    void init()
    {
        if (!testgroup::takes(testgroup::ofCurrentTest()))
            QSKIP("another group of this program runs it");
    }
    void clientOnlyButtonsSayWhatTheyDo_data()
    {
        QTest::addColumn<QString>("client");
        QTest::newRow("TAVO") << "TAVO";
        QTest::newRow("MURG") << "MURG";
    }
    void clientOnlyButtonsSayWhatTheyDo()
    {
        QFETCH(QString, client);
        const QMap<int, QString> everyone = shownButtons(QStringLiteral("SBQ"));
        const QMap<int, QString> shown = shownButtons(client);
        const QString row = readmeRow(client);
        QVERIFY2(!row.isEmpty(), qPrintable(client));

        scenario::Workstation ws;
        ws.logIn(QStringLiteral("SUPER01"), QStringLiteral("super01"));
        frmFinal& chart = ws.openLoadedChart(QStringLiteral("DELA CRUZ, JUAN"));
        for (auto it = shown.cbegin(); it != shown.cend(); ++it) {
            if (everyone.contains(it.key()))
                continue;
            MessageScript ms;
            ms.allowAny();
            // A window the button opens is closed at once.
            ms.expectModal([](QDialog*) { return int(QDialog::Rejected); });
            QTest::mouseClick(chart.cmdNextPatient(it.key()), Qt::LeftButton);
            for (const QString& said : ms.messages())
                if (said.contains(kNotHere)) {
                    QVERIFY2(row.contains(QLatin1Char('"') + it.value() + QLatin1Char('"')), qPrintable(it.value()));
                    QVERIFY2(row.contains(said), qPrintable(said));
                }
            ms.clear();
        }
    }
};

QTEST_MAIN(TestClientTable)
#include "test_clienttable.moc"
