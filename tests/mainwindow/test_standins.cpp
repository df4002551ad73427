// Stand-ins only where the design gives no action: every menu command, every
// toolbar button and every button of the chart's action bar is chosen on the
// demo hospital by a user who holds every right, and the only "... is not
// available yet." windows that come are the functions listed here, which are
// the ones the README names under "What it does not do".
#include "mainwindow_fixture.h"

#include "chart/frmFinal.h"
#include "hospitaldb/hospitaldb.h"
#include "mainwindow/commands.h"
#include "shared/clientprofile.h"
#include "platform/ui/form.h"
#include "shared/modCommon.h"
#include "support/listpick.h"
#include "support/messagescript.h"
#include "support/testowner.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>

namespace {

// The functions without an action in the department's design, as the
// stand-in names them.
const QStringList kStandIns{
    QStringLiteral("Result Entry (Discharge Entry)"),
    QStringLiteral("Build OR Packages"),
    QStringLiteral("OR Stockcard"),
    QStringLiteral("NSD LogBook"),
    QStringLiteral("MSS Referral"),
    QStringLiteral("Build OR Package"),
    QStringLiteral("Confirm"),
    QStringLiteral("Revoke"),
};

const QString kNotAvailable = QStringLiteral(" is not available yet.");

// The functions whose stand-in came while `click` ran: stand-in windows
// (found by their notice) and messages that say the same.
QStringList standInsOf(const std::function<void()>& click)
{
    QStringList out;
    {
        MessageScript ms;
        // Whatever the command asks is answered and recorded, not judged.
        ms.setFailureHandler([](const QString&) {});
        click();
        QCoreApplication::processEvents();
        for (const MessageScript::Call& c : ms.calls()) {
            QString notice = c.text;
            if (c.kind == MessageScript::Kind::Modal) {
                notice.clear();
                // An earlier window of the same name may wait for its deletion.
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->objectName() == c.text && w->windowTitle() == c.title)
                        if (auto* label = w->findChild<QLabel*>(QStringLiteral("lblNotice")))
                            notice = label->text();
            }
            if (notice.endsWith(kNotAvailable))
                out << notice.chopped(kNotAvailable.size());
        }
    }
    MessageScript quiet;
    quiet.setFailureHandler([](const QString&) {});
    quiet.allowAny(vbNo);
    Unload_AllForms();
    return out;
}

// The functions the README's "What it does not do" names as stand-ins: the
// quoted names of the list under its first item, each with the words after
// it (where the command is).
QList<std::pair<QString, QString>> readmeStandInEntries()
{
    // The build folder's Reports is a link into the source tree, whose top
    // holds the README.
    const QString reports = QFileInfo(QCoreApplication::applicationDirPath() + QStringLiteral("/Reports")).canonicalFilePath();
    QFile f(QFileInfo(reports).absolutePath() + QStringLiteral("/README.md"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(f.readAll());
    const qsizetype section = text.indexOf(QStringLiteral("\n## What it does not do\n"));
    if (section < 0)
        return {};
    const qsizetype end = text.indexOf(QStringLiteral("\n## "), section + 1);
    const QStringList lines = text.mid(section, end < 0 ? -1 : end - section).split(QLatin1Char('\n'));
    static const QRegularExpression entry(QStringLiteral("^  - \"([^\"]+)\",?\\s*(.*)$"));
    QList<std::pair<QString, QString>> out;
    QString bullet;
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1String("- "))) {
            if (!out.isEmpty())
                break;
            bullet = line;
            continue;
        }
        const QRegularExpressionMatch m = entry.match(line);
        if (m.hasMatch()) {
            if (bullet.contains(kNotAvailable))
                out.append({m.captured(1), m.captured(2)});
        } else {
            bullet += QLatin1Char(' ') + line.trimmed();
        }
    }
    return out;
}

QStringList readmeStandIns()
{
    QStringList out;
    for (const auto& [name, where] : readmeStandInEntries())
        out << name;
    return out;
}

// The row of the main window's commands with this caption.
const mainwindow::Command* commandCaptioned(const QString& caption)
{
    for (const mainwindow::Command& c : mainwindow::commands())
        if (QString(c.caption).remove(QLatin1Char('&')).trimmed() == caption)
            return &c;
    return nullptr;
}

} // namespace

class TestStandIns : public QObject {
    Q_OBJECT
    MainWindowFixture fx;

private slots:
    void init() { fx.setUp(); }
    void cleanup() { fx.tearDown(); }

    void listMatchesTheReadme()
    {
        const QStringList readme = readmeStandIns();
        QVERIFY2(!readme.isEmpty(), "README.md names no stand-ins");
        QCOMPARE(readme, kStandIns);
    }

    // Where the README says a stand-in is, it is: a command "kept hidden"
    // (or under a hidden menu) is shown by no client or switch, one "shown
    // for the client X only" by that client alone, and any other shows for
    // every hospital.
    void readmeSaysWhereEachStandInShows()
    {
        static const QRegularExpression client(QStringLiteral("shown for the client (\\w+) only"));
        const ClientProfile other = ClientProfile::of(QStringLiteral("SBQ"));
        for (const auto& [name, where] : readmeStandInEntries()) {
            const mainwindow::Command* c = commandCaptioned(name);
            QVERIFY2(c, qPrintable(name));
            const mainwindow::Command* parent = mainwindow::command(c->parent);
            const auto hiddenEverywhere = [](const mainwindow::Command* x) { return x && (x->flags & mainwindow::Hidden) && !x->shown; };
            const QString what = name + QStringLiteral(": ") + where;
            if (where.contains(QLatin1String("kept hidden"))) {
                QVERIFY2(hiddenEverywhere(c), qPrintable(what));
            } else if (where.contains(QLatin1String("of the hidden "))) {
                QVERIFY2(hiddenEverywhere(parent), qPrintable(what));
            } else if (const QRegularExpressionMatch m = client.match(where); m.hasMatch()) {
                QVERIFY2((c->flags & mainwindow::Hidden) && c->shown, qPrintable(what));
                QVERIFY2(c->shown(ClientProfile::of(m.captured(1))), qPrintable(what));
                QVERIFY2(!c->shown(other), qPrintable(what));
            } else {
                QVERIFY2(!(c->flags & mainwindow::Hidden), qPrintable(what));
                QVERIFY2(!parent || !(parent->flags & mainwindow::Hidden), qPrintable(what));
            }
        }
    }

    void standInsOnlyWhereTheDesignGivesNoAction()
    {
        hospitaldb::loadDemoData(testdb::owner());
        testdb::makeTodayOrdinary();
        testdb::owner().execute(QStringLiteral("DELETE FROM STATION..tbNurseUserRights WHERE EmployeeID = 'NURSE01'"));
        QStringList all;
        for (int i = 1; i <= 60; ++i)
            all << QString::number(i);
        testdb::owner().execute(QStringLiteral("INSERT INTO STATION..tbNurseUserRights (EmployeeID, EmployeeRights) VALUES ('NURSE01', ?)"),
                                {QLatin1Char('|') + all.join(QLatin1Char('|'))});
        const QString idNum = db().scalar(QStringLiteral("SELECT MIN(IdNum) FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL "
                                                         "AND IdNum NOT IN (SELECT IdNum FROM PATIENT_DATA..tbPatientCashBasis)"))
                                  .toString();
        const QString hospNum = db().scalar(QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IdNum = ?"), {idNum}).toString();
        QVERIFY(!idNum.isEmpty());

        MessageScript boot;
        boot.setFailureHandler([](const QString&) {});
        boot.allowAny();
        mdiORMenu& m = fx.start();
        m.Timer1->stop();
        auto choosePatient = [&] {
            listpick::admission(hospNum, idNum);
            m.Enable_PatientMenus(true);
            if (QToolButton* op = m.toolbarButton(QStringLiteral("Operation")))
                op->setEnabled(true);
        };

        QMap<QString, QString> seen; // function -> where
        auto note = [&seen](const QStringList& functions, const QString& where) {
            for (const QString& f : functions)
                if (!seen.contains(f))
                    seen.insert(f, where);
        };
        for (const mainwindow::Command& c : mainwindow::commands()) {
            if (c.flags & (mainwindow::Submenu | mainwindow::Separator))
                continue;
            choosePatient();
            if (c.parent == mainwindow::kToolbar) {
                QToolButton* button = m.toolbarButton(c.name);
                QVERIFY2(button, qPrintable(c.name));
                note(standInsOf([button] { QTest::mouseClick(button, Qt::LeftButton); }), c.name);
            } else if (QAction* action = c.name.startsWith(QLatin1String("mnu")) ? m.menuItem(c.name) : nullptr) {
                // Hidden items too: a client or a switch shows them.
                action->setEnabled(true);
                note(standInsOf([action] { action->trigger(); }), c.name);
            }
        }
        choosePatient();
        if (QToolButton* reports = m.toolbarButton(QStringLiteral("Report")); reports && reports->menu())
            for (QAction* entry : reports->menu()->actions())
                note(standInsOf([entry] { entry->trigger(); }), entry->objectName());

        // The chart's action bar, on a patient every department may charge.
        int pressed = 0;
        for (int i = 0; i < 13; ++i) {
            choosePatient();
            MessageScript quiet;
            quiet.setFailureHandler([](const QString&) {});
            quiet.allowAny();
            frmFinal& chart = form<frmFinal>();
            chart.Load();
            chart.Timer1->stop();
            chart.SetPatientNumbers(hospNum, idNum);
            chart.Timer1_Timer();
            QPushButton* button = chart.cmdNextPatient(i);
            if (!button || !button->isVisibleTo(chart.window()) || !button->isEnabled())
                continue;
            note(standInsOf([button] { QTest::mouseClick(button, Qt::LeftButton); }), QStringLiteral("cmdNextPatient_%1").arg(i));
            ++pressed;
        }
        QVERIFY2(pressed > 6, qPrintable(QStringLiteral("%1 buttons of the action bar pressed").arg(pressed)));

        QStringList unlisted;
        for (auto it = seen.cbegin(); it != seen.cend(); ++it)
            if (!kStandIns.contains(it.key()))
                unlisted << QStringLiteral("%1 (%2)").arg(it.key(), it.value());
        QVERIFY2(unlisted.isEmpty(), qPrintable(QStringLiteral("stand-ins the list does not name: ") + unlisted.join(QStringLiteral(", "))));
    }
};

QTEST_MAIN(TestStandIns)
#include "test_standins.moc"
