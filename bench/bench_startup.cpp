// How long the program's own work takes from the main window's load to the
// end of its first tick (splash, patient list, notice and revoked-request
// polls) on the demo hospital, with the offscreen platform. The log-in
// dialog's wait for a person, the one-second wait before the first tick and
// the splash window's half second are left out: the user is logged in
// without the dialog and the splash window is answered at once (any other
// dialog ends the benchmark). Each run must end with the patient list
// showing the demo hospital's patients still admitted. Prints the best and
// the median of a few runs; exits with 1 when the median is one second or
// more.
#include "benchprogram.h"
#include "components/clsCurrentuser.h"
#include "components/registry.h"
#include "mainwindow/frmSearch.h"
#include "mainwindow/mdiORMenu.h"
#include "platform/db/connection.h"
#include "platform/media/sound.h"
#include "support/scenario.h"
#include "support/testdb.h"
#include "support/testuser.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWidget>

#include <algorithm>

namespace {

constexpr int kRuns = 7;

// The admissions the patient list shows, in the order shown.
QStringList listedAdmissions()
{
    const frmSearch& list = form<frmSearch>();
    QStringList out;
    if (!list.isLoaded())
        return out;
    for (int row = 1; list.IsPatientRow(row); ++row)
        if (!list.AdmissionNumberAt(row).trimmed().isEmpty())
            out << list.AdmissionNumberAt(row).trimmed();
    return out;
}

// The real current-user component, logged in without its dialog. As the
// program's own log-in does, it opens the database the last unload closed
// and (on PostgreSQL) the user's session.
class BenchUser : public HalvoraCurrentUser {
public:
    void showmain() override
    {
        if (!db().isOpen())
            db().connect(testdb::spec());
        user().logInWithoutPassword(QStringLiteral("NURSE01"));
        testuser::openSession(QStringLiteral("NURSE01"));
    }
};

} // namespace

int main(int argc, char** argv)
{
    bench::Program program(argc, argv);
    QTextStream out(stdout);
    scenario::makeDemoHospital();

    QTemporaryDir dir;
    media::setProgramFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/resources"));
    mdiORMenu::setInstanceLockPath(dir.filePath(QStringLiteral("quillmere.lock")));
    components::replace(QStringLiteral("Halvora_User.clsCurrentuser"), [] { return new BenchUser; });

    // The in-patients not discharged, whom the list opens on.
    QStringList admitted;
    for (RecordSet rs = db().open(QStringLiteral("SELECT IdNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL")); !rs.Eof(); rs.MoveNext())
        admitted << rs.Fields(QStringLiteral("IdNum")).toString().trimmed();
    admitted.sort();
    if (admitted.isEmpty())
        bench::fail(QStringLiteral("the demo hospital has no patient in"));

    const int runs = bench::isShort() ? 1 : kRuns;
    QList<double> loadMs, tickMs, totalMs;
    for (int run = 0; run < runs; ++run) {
        // The splash window stands while the program starts, and goes by itself.
        program.dialogs().expectModal(QStringLiteral("frmSplash"), [](QDialog*) { return int(QDialog::Accepted); });
        QElapsedTimer t;
        t.start();
        mdiORMenu& m = form<mdiORMenu>();
        m.Show();
        const qint64 loaded = t.nsecsElapsed();
        if (!m.isLoaded())
            bench::fail(QStringLiteral("the start-up stopped"));
        m.Timer1_Timer();
        QCoreApplication::processEvents();
        const qint64 ticked = t.nsecsElapsed();
        QStringList listed = listedAdmissions();
        listed.sort();
        bench::check(listed == admitted, QStringLiteral("the patient list shows %1 admissions (%2), expected the %3 still admitted (%4)").arg(listed.size()).arg(listed.join(QLatin1Char(' '))).arg(admitted.size()).arg(admitted.join(QLatin1Char(' '))));
        loadMs << loaded / 1e6;
        tickMs << (ticked - loaded) / 1e6;
        totalMs << ticked / 1e6;
        if (run == runs - 1 && argc > 1) {
            // bench_startup <file.png>: a picture of the running window.
            m.window()->resize(1100, 700);
            QCoreApplication::processEvents();
            m.window()->grab().save(QString::fromLocal8Bit(argv[1]));
        }
        m.Unload();
        QCoreApplication::processEvents();
    }
    auto median = [](QList<double> v) {
        std::sort(v.begin(), v.end());
        return v.at(v.size() / 2);
    };
    auto best = [](const QList<double>& v) { return *std::min_element(v.begin(), v.end()); };
    out << QStringLiteral("%1: start-up to first tick, %2 runs on the demo hospital (offscreen)\n").arg(QLatin1String(bench::engineName())).arg(runs);
    out << QStringLiteral("  load:        best %1 ms, median %2 ms\n").arg(best(loadMs), 0, 'f', 1).arg(median(loadMs), 0, 'f', 1);
    out << QStringLiteral("  first tick:  best %1 ms, median %2 ms\n").arg(best(tickMs), 0, 'f', 1).arg(median(tickMs), 0, 'f', 1);
    out << QStringLiteral("  total:       best %1 ms, median %2 ms (limit 1000 ms)\n")
               .arg(best(totalMs), 0, 'f', 1)
               .arg(median(totalMs), 0, 'f', 1);
    out.flush();
    program.dialogs().verifyDone();
    return bench::verdict(true, median(totalMs) < 1000.0);
}
