// How long the program's own work takes from the main window's load to the
// end of its first tick (splash, patient list, notice and revoked-request
// polls) on the demo hospital, with the offscreen platform. The log-in
// dialog's wait for a person, the one-second wait before the first tick and
// the splash window's half second are left out: the user is logged in
// without the dialog and modal windows are answered at once. Prints the
// best and the median of a few runs; exits with 1 when the median is one
// second or more.
#include "mainwindow/mainlinks.h"
#include "components/clsCurrentuser.h"
#include "components/registry.h"
#include "hospitaldb/hospitaldb.h"
#include "mainwindow/mdiORMenu.h"
#include "platform/db/connection.h"
#include "platform/media/sound.h"
#include "platform/ui/msgbox.h"
#include "shared/globals.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QPixmap>
#include <QTextStream>

#include <algorithm>

namespace {

constexpr int kRuns = 7;

// The real current-user component, logged in without its dialog. As the
// program's own log-in does, it opens the database the last unload closed.
class BenchUser : public HalvoraCurrentUser {
public:
    static inline QString database;
    void showmain() override
    {
        if (!db().isOpen())
            db().connect(database);
        user().logInWithoutPassword(QStringLiteral("NURSE01"));
    }
};

// Answers every box and modal window at once.
class AtOnce : public UiSeam {
public:
    int msgBox(const QString& text, int, const QString&) override
    {
        last = text;
        return vbOK;
    }
    int showModal(QDialog*) override { return QDialog::Accepted; }
    QString last; // the last box's text: why a start-up stopped
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Register_WindowLinks();
    QTextStream out(stdout);

    QTemporaryDir dir;
    BenchUser::database = dir.filePath(QStringLiteral("hospital.db"));
    db().connect(BenchUser::database, true);
    hospitaldb::createSchema(db());
    hospitaldb::loadDemoData(db());

    media::setProgramFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/resources"));
    mdiORMenu::setInstanceLockPath(dir.filePath(QStringLiteral("quillmere.lock")));
    components::replace(QStringLiteral("Halvora_User.clsCurrentuser"), [] { return new BenchUser; });
    AtOnce seam;
    setUiSeam(&seam);

    QList<double> loadMs, tickMs, totalMs;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer t;
        t.start();
        mdiORMenu& m = form<mdiORMenu>();
        m.Show();
        const qint64 loaded = t.nsecsElapsed();
        if (!m.isLoaded()) {
            out << "start-up stopped: " << seam.last << "\n";
            return 2;
        }
        m.Timer1_Timer();
        QCoreApplication::processEvents();
        const qint64 ticked = t.nsecsElapsed();
        loadMs << loaded / 1e6;
        tickMs << (ticked - loaded) / 1e6;
        totalMs << ticked / 1e6;
        if (run == kRuns - 1 && argc > 1) {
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
    out << QStringLiteral("start-up to first tick, %1 runs on the demo hospital (offscreen)\n").arg(kRuns);
    out << QStringLiteral("  load:        best %1 ms, median %2 ms\n").arg(best(loadMs), 0, 'f', 1).arg(median(loadMs), 0, 'f', 1);
    out << QStringLiteral("  first tick:  best %1 ms, median %2 ms\n").arg(best(tickMs), 0, 'f', 1).arg(median(tickMs), 0, 'f', 1);
    out << QStringLiteral("  total:       best %1 ms, median %2 ms (limit 1000 ms)\n")
               .arg(best(totalMs), 0, 'f', 1)
               .arg(median(totalMs), 0, 'f', 1);
    out.flush();
    setUiSeam(nullptr);
    return median(totalMs) < 1000.0 ? 0 : 1;
}
