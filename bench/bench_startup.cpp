// How long the program's own work takes from the main window's load to the
// end of its first tick (splash, patient list, notice and revoked-request
// polls) on the demo hospital, with the offscreen platform. The log-in
// dialog's wait for a person, the one-second wait before the first tick and
// the splash window's half second are left out: the user is logged in
// without the dialog and the splash window is answered at once (any other
// dialog ends the benchmark). Each run must end with the patient list
// showing the demo hospital's patients still admitted. Prints the medians
// of a few runs; the whole must take under a second on SQLite and under
// 600 ms at a workstation's 1 ms round trip.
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
#include <QTemporaryDir>
#include <QWidget>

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
            db().connect(bench::databaseSpec());
        user().logInWithoutPassword(QStringLiteral("NURSE01"));
        testuser::openSession(QStringLiteral("NURSE01"));
    }
};

} // namespace

int main(int argc, char** argv)
{
    bench::Program program(argc, argv);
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

    QList<bench::Figure> loads, ticks, totals;
    const int runs = bench::isShort() ? 1 : kRuns;
    for (int run = 0; run < runs; ++run) {
        // The splash window stands while the program starts, and goes by itself.
        program.dialogs().expectModal(QStringLiteral("frmSplash"), [](QDialog*) { return int(QDialog::Accepted); });
        const bench::Stopwatch started;
        mdiORMenu& m = form<mdiORMenu>();
        m.Show();
        const bench::Figure loaded = started.elapsed();
        if (!m.isLoaded())
            bench::fail(QStringLiteral("the start-up stopped"));
        const bench::Stopwatch tick;
        m.Timer1_Timer();
        QCoreApplication::processEvents();
        ticks << tick.elapsed();
        totals << started.elapsed();
        loads << loaded;
        QStringList listed = listedAdmissions();
        listed.sort();
        bench::check(listed == admitted, QStringLiteral("the patient list shows %1 admissions (%2), expected the %3 still admitted (%4)").arg(listed.size()).arg(listed.join(QLatin1Char(' '))).arg(admitted.size()).arg(admitted.join(QLatin1Char(' '))));
        if (run == runs - 1 && argc > 1) {
            // bench_startup <file.png>: a picture of the running window.
            m.window()->resize(1100, 700);
            QCoreApplication::processEvents();
            m.window()->grab().save(QString::fromLocal8Bit(argv[1]));
        }
        m.Unload();
        QCoreApplication::processEvents();
    }
    const QString what = QStringLiteral("start-up on the demo hospital (median of %1)").arg(runs);
    bool within = bench::report(what + QStringLiteral(", main window loaded"), bench::median(loads), bench::shownOnly(12));
    within = bench::report(what + QStringLiteral(", its first tick"), bench::median(ticks), bench::shownOnly(6)) && within;
    within = bench::report(what + QStringLiteral(", to the end of the first tick"), bench::median(totals),
                           {.sqliteMs = 1000, .networkMs = 600, .roundTrips = 18})
        && within;
    program.dialogs().verifyDone();
    return bench::verdict(true, within);
}
