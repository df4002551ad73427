// quillmere-dbsetup: creates the hospital database's schema in an empty
// database (a PostgreSQL server for several workstations, or an SQLite file),
// or brings an existing one up to this program's schema version; with --demo
// it also loads the demo hospital into a database that holds no rows, as the
// hospital of one client (--client) and with the switches --switch sets. On
// PostgreSQL it also makes the application role the workstations log in with.
#include "hospitaldb/approle.h"
#include "hospitaldb/demo/democlient.h"
#include "hospitaldb/hospitaldb.h"
#include "hospitaldb/migrations.h"
#include "platform/db/connection.h"
#include "hospitaldb/departmentswitches.h"
#include "platform/vb/vb.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTextStream>
#include <QUrl>

#include <cmath>
#include <cstdio>
#include <termios.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kDefaultRole = QStringLiteral("quillmere_app");

// Why `value` cannot set the department switch `key`, by how the program
// reads the switch's kind (hospitaldb/departmentswitches.h); empty when it can.
QString switchValueProblem(const QString& key, const QString& value)
{
    // A value of 400 digits is named by its start.
    const QString shown = value.size() > 24 ? value.left(20) + QStringLiteral("...") : value;
    const auto number = [&value](bool whole) {
        try {
            const double d = vb::CDbl(value);
            if (!std::isfinite(d))
                return false;
            const double r = std::nearbyint(d); // the program rounds half to even
            return !whole || (r >= -32768.0 && r <= 32767.0);
        } catch (const std::exception&) {
            return false;
        }
    };
    enum Kind { OneOrZero,
                AnyText,
                Whole,
                Decimal };
    const auto kindOf = [](const char* kind, const char* type) {
        const QByteArray k(kind);
        if (k == "Text" || k == "AnyText")
            return AnyText;
        if (k == "Number")
            return QByteArray(type) == "qint16" ? Whole : Decimal;
        // Every other kind acts on "1" (and "0") alone.
        return OneOrZero;
    };
    static const QHash<QString, Kind> kinds = [&kindOf] {
        QHash<QString, Kind> h;
#define QUILLMERE_SWITCH_KIND(kind, key, prop, type, def) h.insert(QStringLiteral(key), kindOf(#kind, #type));
        QUILLMERE_DEPARTMENT_SWITCHES(QUILLMERE_SWITCH_KIND)
#undef QUILLMERE_SWITCH_KIND
        h.insert(QStringLiteral("ORAllowZeroOnHand"), OneOrZero);
        return h;
    }();
    switch (kinds.value(key, AnyText)) {
    case AnyText:
        return {};
    case Whole:
        return number(true) ? QString() : QStringLiteral("%1 takes a whole number from -32768 to 32767, not \"%2\".").arg(key, shown);
    case Decimal:
        return number(false) ? QString() : QStringLiteral("%1 takes a number, not \"%2\".").arg(key, shown);
    case OneOrZero:
        break;
    }
    if (value == QLatin1String("1") || value == QLatin1String("0"))
        return {};
    return QStringLiteral("%1 is switched with 1 or 0, not \"%2\".").arg(key, shown);
}

bool holdsRows(Connection& c)
{
    for (const QString& t : hospitaldb::tables())
        if (!c.open(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(t)).Eof())
            return true;
    return false;
}

// Reads a line from the terminal without showing it.
QString askPassword(const QString& prompt)
{
    if (!isatty(STDIN_FILENO))
        return QString();
    std::fputs(prompt.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    termios old{};
    tcgetattr(STDIN_FILENO, &old);
    termios quiet = old;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    char buf[512] = {};
    const bool read = std::fgets(buf, sizeof buf, stdin) != nullptr;
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &old);
    std::fputs("\n", stderr);
    QString s = read ? QString::fromLocal8Bit(buf) : QString();
    while (s.endsWith(QLatin1Char('\n')) || s.endsWith(QLatin1Char('\r')))
        s.chop(1);
    return s;
}

// Whether a PostgreSQL address holds a password (an address that is none
// is refused in words when it is connected to).
bool hasPassword(const QString& spec)
{
    try {
        return !Connection::serverAddress(spec).password.isEmpty();
    } catch (const DbError&) {
        return false;
    }
}

// Connects; on PostgreSQL a password comes from PGPASSWORD, ~/.pgpass or, when
// the server asks for one, a prompt — never from the command line, where
// every user of the machine could read it.
void connectTo(const QString& spec)
{
    try {
        db().connect(spec, true);
        return;
    } catch (const DbError& e) {
        const bool wantsPassword = Connection::isPostgresSpec(spec) && qEnvironmentVariableIsEmpty("PGPASSWORD")
            && e.Description().contains(QLatin1String("password"), Qt::CaseInsensitive);
        if (!wantsPassword)
            throw;
        // The address in any form libpq reads (a local socket's folder for
        // its host, too): the password joins its query.
        const QString user = Connection::serverAddress(spec).user;
        const QString password = askPassword(QStringLiteral("Password of %1: ").arg(user.isEmpty() ? qEnvironmentVariable("USER") : user));
        if (password.isEmpty())
            throw;
        db().connect(spec + (spec.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?')) + QStringLiteral("password=")
                         + QString::fromLatin1(QUrl::toPercentEncoding(password)),
                     true);
    }
}

// On PostgreSQL, the right the run needs last and would miss after the
// schema and the demo were made: making the workstations' role, when there
// is none yet. Asked before anything changes; empty when the owner has it,
// else what is missing and what an administrator runs.
QString missingRight(const QString& role)
{
    hospitaldb::requirePlainRoleName(role);
    if (db().scalar(QStringLiteral("select count(*) from pg_roles where rolname = ?"), {role}).toInt() > 0)
        return {};
    const RecordSet me = db().open(QStringLiteral("select quote_ident(current_user), rolcreaterole or rolsuper from pg_roles "
                                                  "where rolname = current_user"));
    if (me.Eof() || me.Fields(1).toBool())
        return {};
    const QString owner = me.Fields(0).toString();
    return QStringLiteral("the workstations' role %1 does not exist yet, and %2 may not make roles (the CREATEROLE right), so "
                          "nothing was changed. An administrator either gives %2 that right, as a superuser:\n"
                          "    ALTER ROLE %2 CREATEROLE;\n"
                          "or makes the role beforehand:\n"
                          "    CREATE ROLE %1 LOGIN;\n"
                          "then run quillmere-dbsetup again.")
        .arg(role, owner);
}

// `word` as one word of a shell's command line: as it is when it holds
// nothing the shell reads otherwise, else in single quotes.
QString shellWord(const QString& word)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./:@%+=,-]+$"));
    if (plain.match(word).hasMatch())
        return word;
    return QLatin1Char('\'') + QString(word).replace(QLatin1Char('\''), QStringLiteral("'\\''")) + QLatin1Char('\'');
}

// A psql command an administrator runs on the server's own machine, as root:
// it logs in as the postgres user over the local socket, the way a
// superuser usually may (peer authentication), where a log-in over the
// network often is refused to him. `command` is psql's -c, if any.
QString asSuperuserOnServer(const QString& command)
{
    QString psql = QStringLiteral("psql -p %1 -d %2").arg(QString::number(db().database().port()), shellWord(db().databaseName()));
    if (!command.isEmpty())
        psql += QStringLiteral(" -c \"%1\"").arg(command);
    return QStringLiteral("su - postgres -c ") + shellWord(psql);
}

// The run's exit status when the database is set up but an administrator
// must still change the workstations' role (named in the usage and the
// README): an installation script must not take the run as complete.
constexpr int kExitAdministratorLeft = 3;

void printUsage(QTextStream& to)
{
    to << "usage: quillmere-dbsetup DATABASE [--demo [--client CODE] [--switch KEY=VALUE]...] [--app-role NAME]\n"
          "  DATABASE    postgresql://owner@host:port/dbname[?sslmode=require&...], or an SQLite file path;\n"
          "              the password comes from PGPASSWORD, ~/.pgpass or a prompt\n"
          "  --demo      also load the demo hospital (only into a database without rows)\n"
          "  --client    the demo hospital's client code, 1 to 20 letters or digits (default "
       << hospitaldb::kDemoDefaultClient
       << ")\n"
          "  --switch    sets a switch of the demo hospital: a department switch (a key of STATION..tbNurseSetup)\n"
          "              or a column of PATIENT_DATA..tbHospitalInfo or STATION..tbNursing_Settings; repeatable\n"
          "  --app-role  the workstations' role on PostgreSQL (default quillmere_app)\n"
          "exit status:\n"
          "  0  the database is set up\n"
          "  1  it failed; the message says why\n"
          "  2  the command line is wrong\n"
       << "  " << kExitAdministratorLeft
       << "  the database is set up, but the owner may not change the workstations' role (one an administrator made):\n"
          "     the settings that end what a cut-off workstation leaves on the server are not in place; the message\n"
          "     gives what an administrator runs, after which the command it names ends with 0\n";
}

// Makes the role (when missing), grants it its rights and sets what ends a
// cut-off workstation's session. False when that last step is left to an
// administrator, who is then told what to run.
bool makeApplicationRole(const QString& spec, const QString& role, QTextStream& out, QTextStream& err)
{
    if (db().scalar(QStringLiteral("select count(*) from pg_roles where rolname = ?"), {role}).toInt() == 0) {
        hospitaldb::requirePlainRoleName(role);
        db().execute(QStringLiteral("CREATE ROLE %1 LOGIN").arg(role));
        out << "Application role " << role << " created.\n";
    }
    hospitaldb::grantApplicationRole(db(), role);
    const QString host = db().database().hostName();
    const int port = db().database().port();
    const QString workstations = Connection::addressOf(host, port, role, db().databaseName());
    const QString owner = db().scalar(QStringLiteral("select current_user")).toString();
    // Who may give the role its password: the schema's owner when it may
    // change the role, else an administrator (the role itself has none yet).
    const bool ownerMayChange = hospitaldb::mayChangeRole(db(), role);
    const QString passwordCommand = QStringLiteral("\\password ") + role;
    const QString password = QStringLiteral("    %1\n").arg(ownerMayChange ? QStringLiteral("psql %1-p %2 -U %3 -d %4 -c %5").arg(host.isEmpty() ? QString() : QStringLiteral("-h %1 ").arg(shellWord(host)), QString::number(port), owner, shellWord(db().databaseName()), shellWord(passwordCommand)) : asSuperuserOnServer(passwordCommand));
    out << "The role " << role << " may read and write rows but change no table; workstations log in with it.\n";
    // What a workstation cut off in the middle of a save leaves on the
    // server is ended there within seconds, on every run (an upgrade too).
    const QString refused = hospitaldb::limitOrphanedSessions(db(), role);
    if (refused.isEmpty())
        out << "The server ends a transaction of " << role << " left waiting " << hospitaldb::kOrphanedTransactionSeconds
            << " seconds between two statements (a workstation cut off in the middle of a save), and the connections of "
               "workstations that are gone: "
            << hospitaldb::roleSettings(db(), role).join(QStringLiteral(", ")) << "\n";
    // The server checks passwords itself (bcrypt); one it cannot compute yet
    // is re-keyed at its user's next log-in.
    const int older = db().scalar(QStringLiteral("select count(*) from password.tbpasswordmain where passwordhash like ?"),
                                  {QStringLiteral("$argon2id$%")})
                          .toInt();
    out << "Passwords are checked on the server; the role reads no password hash.\n";
    if (older > 0)
        out << older << " password(s) are still kept in the older Argon2id form; each is re-keyed on the server at its user's next log-in.\n";
    if (ownerMayChange)
        out << "Give " << role << " a password once (as " << owner << ", the schema's owner):\n"
            << password;
    else if (refused.isEmpty())
        out << owner << " may not change the role " << role << ": if it has no password yet, an administrator (a superuser) gives it one:\n"
            << password;
    out << "On each workstation, put the role's password in ~/.pgpass (mode 0600) and start the program with\n"
        << "    QUILLMERE_DATABASE=" << shellWord(workstations) << "\n";
    if (refused.isEmpty())
        return true;
    out.flush();
    err << "quillmere-dbsetup: the database is set up, but " << refused
        << ", so the settings that end what a workstation cut off in the middle of a save leaves on the server are not "
           "in place: until they are, nothing ends such a session, and the saves of the other workstations wait for the "
           "rows it holds. An administrator (a superuser) runs, in this database:\n";
    for (const QString& s : hospitaldb::orphanedSessionStatements(db(), role))
        err << "    " << s << ";\n";
    err << "(on the server's machine, as root, " << asSuperuserOnServer(QString()) << " opens it) and, if " << role
        << " has no password yet, gives it one:\n"
        << password << "Then this command (without --demo: the demo is loaded only into an empty database) "
        << "finds the settings in place and ends with exit status 0; until then it ends with " << kExitAdministratorLeft << ":\n"
        << "    " << shellWord(QCoreApplication::applicationFilePath()) << ' ' << shellWord(spec) << " --app-role " << role << "\n";
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // The files it makes (an SQLite database holds the password hashes) are the owner's alone.
    umask(077);
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app.arguments().mid(1);
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        printUsage(out);
        return 0;
    }
    const bool demo = args.removeAll(QStringLiteral("--demo")) > 0;
    // An option with its value; false when the option has none.
    const auto takeOption = [&args](const QString& name, QString& value) {
        const qsizetype at = args.indexOf(name);
        if (at < 0 || at + 1 >= args.size())
            return false;
        value = args.at(at + 1);
        args.remove(at, 2);
        return true;
    };
    QString role = kDefaultRole;
    takeOption(QStringLiteral("--app-role"), role);
    QString client = QString::fromLatin1(hospitaldb::kDemoDefaultClient);
    const bool clientGiven = takeOption(QStringLiteral("--client"), client);
    QList<std::pair<QString, QString>> switches;
    bool badSwitch = false;
    for (QString s; takeOption(QStringLiteral("--switch"), s);) {
        const qsizetype eq = s.indexOf(QLatin1Char('='));
        if (eq <= 0)
            badSwitch = true;
        else
            switches.append({s.left(eq), s.mid(eq + 1)});
    }
    static const QRegularExpression clientCode(QStringLiteral("^[A-Za-z0-9]{1,20}$"));
    const bool badClient = !clientCode.match(client).hasMatch();
    if (args.size() == 1 && !badClient && !hospitaldb::demoClient(client).isEmpty())
        client = hospitaldb::demoClient(client);
    else if (args.size() == 1 && !badClient && demo) {
        // The program would run as no client it knows: every client-only
        // window hidden, which is no demo of that client.
        err << "quillmere-dbsetup: there is no demo hospital of client " << client << "; the clients of the demo are "
            << hospitaldb::demoClients().join(QStringLiteral(", ")) << ".\n";
        return 2;
    }
    if (args.size() != 1 || args.first().startsWith(QLatin1Char('-')) || badSwitch || badClient
        || ((clientGiven || !switches.isEmpty()) && !demo)) {
        printUsage(err);
        return 2;
    }
    const QString spec = args.first();
    if (Connection::isPostgresSpec(spec) && hasPassword(spec)) {
        err << "quillmere-dbsetup: leave the password out of the address (the process list shows it to every user); "
               "set PGPASSWORD or let quillmere-dbsetup ask for it.\n";
        return 2;
    }
    const bool newFile = !Connection::isPostgresSpec(spec) && !QFileInfo::exists(spec);
    int status = 0;
    try {
        connectTo(spec);
        if (db().engine() == Engine::PostgreSQL) {
            const QString missing = missingRight(role);
            if (!missing.isEmpty()) {
                err << "quillmere-dbsetup: " << missing << "\n";
                return 1;
            }
        }
        const int stored = hospitaldb::storedSchemaVersion(db());
        if (demo && stored > 0 && holdsRows(db())) {
            err << "quillmere-dbsetup: the database already holds rows; the demo hospital is loaded only into an empty database.\n";
            return 1;
        }
        const hospitaldb::SetupResult r = hospitaldb::createOrUpgrade(db());
        if (r.from == 0)
            out << "Schema version " << r.to << " created in " << db().ConnectionString() << "\n";
        else if (r.from < r.to)
            out << "Schema upgraded from version " << r.from << " to " << r.to << " in " << db().ConnectionString() << "\n";
        else
            out << "Schema already at version " << r.to << " in " << db().ConnectionString() << "\n";
        if (demo) {
            // Every switch is checked before anything is loaded, so that a
            // mistyped key leaves no half-made demo behind.
#define QUILLMERE_SWITCH_KEY(kind, key, prop, type, def) QStringLiteral(key),
            // The department switches, and the one key that sets a hospital value.
            const QStringList keys{QUILLMERE_DEPARTMENT_SWITCHES(QUILLMERE_SWITCH_KEY) QStringLiteral("ORAllowZeroOnHand")};
#undef QUILLMERE_SWITCH_KEY
            for (const auto& [key, value] : switches) {
                // A column of the settings goes first, as setDemoSwitch sets it.
                const bool column = hospitaldb::isSettingsColumn(db(), key);
                if (!column && !keys.contains(key))
                    throw DbError(QStringLiteral("%1 is no switch of the program; nothing was loaded.").arg(key));
                // A value the switch cannot take would be stored and then
                // change nothing, or become another value on the way.
                const QString problem =
                    column ? hospitaldb::settingsValueProblem(db(), key, value) : switchValueProblem(key, value);
                if (!problem.isEmpty())
                    throw DbError(problem + QStringLiteral(" Nothing was loaded."));
            }
            Transaction t(db());
            hospitaldb::loadDemoData(db(), client);
            for (const auto& [key, value] : switches)
                hospitaldb::setDemoSwitch(db(), key, value);
            t.commit();
            out << "Demo hospital of client " << client << " loaded.\n";
        }
        if (db().engine() == Engine::PostgreSQL && !makeApplicationRole(spec, role, out, err))
            status = kExitAdministratorLeft;
    } catch (const DbError& e) {
        err << "quillmere-dbsetup: " << e.Description() << "\n";
        if (newFile) {
            // A file made here that failed to set up would be refused by the next run.
            db().close();
            for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
                QFile::remove(spec + suffix);
        }
        return 1;
    }
    // Closed, so that the file holds every row it was given.
    db().close();
    return status;
}
