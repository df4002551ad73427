// What the connection checks of where it goes and of the session it is
// given: a database address as libpq reads it, why a server was not
// reached, whether the session on the server is the connection's own (no
// pooler's), and the settings every statement relies on (standard strings,
// UTF8).
#include "platform/db/connection.h"
#include "platform/db/connection_p.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

#include <libpq-fe.h>

#include <memory>

namespace connectiondetail {

namespace {

// A database address as it may be shown: without its password, whether in
// its user part or in its query.
QString shown(const QString& spec)
{
    static const QRegularExpression password(QStringLiteral("^([a-z]+://[^:@/]*):[^@/]*@"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression inQuery(QStringLiteral("([?&])password=[^&]*&?"), QRegularExpression::CaseInsensitiveOption);
    QString s = spec;
    s.replace(password, QStringLiteral("\\1@")).replace(inQuery, QStringLiteral("\\1"));
    while (s.endsWith(QLatin1Char('&')) || s.endsWith(QLatin1Char('?')))
        s.chop(1);
    return s;
}

// The libpq options a database address may carry (?sslmode=require&...).
const QStringList& libpqOptions()
{
    static const QStringList names{
        QStringLiteral("sslmode"), QStringLiteral("sslcert"), QStringLiteral("sslkey"),
        QStringLiteral("sslrootcert"), QStringLiteral("sslcrl"), QStringLiteral("sslcompression"),
        QStringLiteral("sslsni"), QStringLiteral("requirepeer"), QStringLiteral("ssl_min_protocol_version"),
        QStringLiteral("ssl_max_protocol_version"), QStringLiteral("gssencmode"), QStringLiteral("krbsrvname"),
        QStringLiteral("channel_binding"), QStringLiteral("connect_timeout"), QStringLiteral("application_name"),
        QStringLiteral("keepalives"), QStringLiteral("keepalives_idle"), QStringLiteral("keepalives_interval"),
        QStringLiteral("keepalives_count"), QStringLiteral("tcp_user_timeout"), QStringLiteral("target_session_attrs"),
        QStringLiteral("passfile"), QStringLiteral("service"), QStringLiteral("hostaddr")};
    return names;
}

// What works where a connection pooler stands between the workstation and
// the server. The session holds the user's log-in (its token), the
// workstation's name for the audit rows, its time zone and timeouts: in a
// pooler's transaction or statement mode the next workstation's statements
// run in that session, and in its session mode the session passes to the
// next workstation after a reset query the program cannot see from its side
// (a workstation that ends without logging out leaves its token there for
// whatever the pooler is set to run, possibly nothing). So the program
// takes a session of the server's own, or none.
QString connectDirectly()
{
    return QStringLiteral("This program keeps the user's log-in in its own session on the server, which a pooler would pass to "
                          "other connections, so it connects only directly to the PostgreSQL server, not through a pooler in any "
                          "mode. Please ask your IT department for the server's own address and port (usually 5432).");
}

} // namespace

// The server as the user's messages name it: its host, or the local socket.
QString serverShown(const QString& host)
{
    return host.isEmpty() ? QStringLiteral("on this computer") : host;
}

DbError notReached(const QString& host, const QString& why)
{
    const QString server = serverShown(host);
    // A connection pooler that refuses the start-up options the session
    // is set up with: the network is fine, the way in is the wrong one.
    if (why.contains(QLatin1String("unsupported startup parameter"), Qt::CaseInsensitive))
        return DbError(QStringLiteral("The database server %1 is reached through a connection pooler, which refused the options "
                                      "this program starts its session with. %2")
                           .arg(server, connectDirectly()),
                       -1, why);
    // Every connection the server (or the role, or the database) allows
    // is taken: the network is fine, and waiting helps.
    if (why.contains(QLatin1String("too many clients"), Qt::CaseInsensitive)
        || why.contains(QLatin1String("too many connections"), Qt::CaseInsensitive)
        || why.contains(QLatin1String("connection slots are reserved"), Qt::CaseInsensitive))
        return DbError(QStringLiteral("The database server %1 has no free connection: every connection it allows is in use. "
                                      "Please try again in a moment, or ask your IT department.")
                           .arg(server),
                       -1, why);
    QString what = QStringLiteral("Please check that the server is running and that the network reaches it, or ask your IT department.");
    if (why.contains(QLatin1String("password"), Qt::CaseInsensitive))
        what = QStringLiteral("It did not accept the user name or password. Please check them, or ask your IT department.");
    else if (why.contains(QLatin1String("SSL")))
        what = QStringLiteral("It does not offer the secure connection (SSL) that the database address asks for. Please ask your IT department.");
    else if (why.contains(QLatin1String("does not exist")))
        what = QStringLiteral("It does not know the database or the user that the database address names. Please ask your IT department.");
    return DbError(QStringLiteral("The database server %1 cannot be reached. %2").arg(server, what), -1, why);
}

ServerStatement ownSessionRead()
{
    // The idle limit rides along: how soon the server ends a transaction of
    // this session left idle (the role's setting), for waiting past it for
    // a lost commit.
    return ServerStatement::command("select pg_backend_pid(), coalesce(current_setting('quillmere.host_name', true), ''), "
                                    "(extract(epoch from current_setting('idle_in_transaction_session_timeout')::interval) * 1000)::int");
}

ServerStatement sessionSettings(int key, bool readOnly, const QString& hostName, const QString& zone)
{
    // One statement, whose row (and with it every setting) exists only in
    // the connection's own session: the server's process is the one the
    // start-up gave the workstation's key for (a pooler gives a key of its
    // own), and no other workstation has named the session (one handed on).
    // The program's reads are a window's: compiling one to machine code
    // costs the server some 20 ms, more than it saves on a list of a few
    // thousand rows, and whether it does so turns on the planner's
    // estimate, so the same list would open sometimes half again as slowly.
    // Date-times are the workstation's local times: the server reads and
    // writes them in the workstation's zone, whatever its own.
    QByteArray sql = "select set_config('client_min_messages', 'warning', false), set_config('jit', 'off', false), ";
    if (readOnly)
        sql += "set_config('default_transaction_read_only', 'on', false), ";
    sql += "set_config('TimeZone', ?, false), set_config('quillmere.host_name', ?, false) "
           "where pg_backend_pid() = ? and coalesce(current_setting('quillmere.host_name', true), '') = ''";
    return ServerStatement(sql, {zone, hostName, key});
}

bool ownSession(const PGresult* read, const PGresult* settings, PGconn* conn, const QString& host)
{
    const bool own = PQntuples(read) == 1 && QByteArray(PQgetvalue(read, 0, 0)).toInt() == PQbackendPID(conn)
        && PQgetlength(read, 0, 1) == 0 && PQntuples(settings) == 1;
    if (!own)
        qCWarning(lcConnection).noquote() << "the session on" << serverShown(host) << "is not this connection's own: the server's process"
                                          << (PQntuples(read) == 1 ? PQgetvalue(read, 0, 0) : "?") << ", the start-up's key"
                                          << PQbackendPID(conn) << "; nothing was set in it";
    return own;
}

DbError pooledSession(const QString& host)
{
    return DbError(QStringLiteral("The database server %1 is reached through a connection pooler, which passes its sessions "
                                  "on the server from one connection to another. %2")
                       .arg(serverShown(host), connectDirectly()));
}

bool standardStrings(PGconn* conn)
{
    const char* setting = PQparameterStatus(conn, "standard_conforming_strings");
    // A connection that lost its server no longer knows: it sends nothing anyway.
    return !setting || qstrcmp(setting, "on") == 0;
}

const QString& nonStandardStrings()
{
    static const QString s = QStringLiteral("The server reads this session's statements with standard_conforming_strings off.");
    return s;
}

bool utf8Client(PGconn* conn)
{
    const char* setting = PQparameterStatus(conn, "client_encoding");
    // A connection that lost its server no longer knows: it sends nothing anyway.
    if (!setting)
        return true;
    // Read by libpq's table of names: the server reports the name the
    // session was told, an alias among them (the driver says UNICODE).
    static const int utf8 = pg_char_to_encoding("UTF8");
    return pg_char_to_encoding(setting) == utf8 && PQclientEncoding(conn) == utf8;
}

const QString& otherClientEncoding()
{
    static const QString s = QStringLiteral("The server reads this session's statements in a client_encoding other than UTF8.");
    return s;
}

} // namespace connectiondetail

using namespace connectiondetail;

bool Connection::isPostgresSpec(const QString& spec)
{
    return spec.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
        || spec.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

Connection::ServerAddress Connection::serverAddress(const QString& spec)
{
    const auto invalid = [&spec] { return DbError(QStringLiteral("The database address %1 is not valid.").arg(shown(spec))); };
    if (!isPostgresSpec(spec))
        throw invalid();
    // An option libpq does not know, or one the program sets itself (the
    // session's start-up options, its encoding), is refused, not dropped.
    static const QStringList parts{QStringLiteral("host"), QStringLiteral("port"), QStringLiteral("user"),
                                   QStringLiteral("password"), QStringLiteral("dbname")};
    const qsizetype question = spec.indexOf(QLatin1Char('?'));
    if (question >= 0)
        for (const auto& item : QUrlQuery(spec.mid(question + 1)).queryItems(QUrl::FullyDecoded)) {
            const QString key = item.first.toLower();
            if (!libpqOptions().contains(key) && !parts.contains(key))
                throw DbError(QStringLiteral("The database address %1 has an option this program does not know: %2.")
                                  .arg(shown(spec), item.first));
        }
    char* error = nullptr;
    const std::unique_ptr<PQconninfoOption, void (*)(PQconninfoOption*)> info(PQconninfoParse(spec.toUtf8().constData(), &error),
                                                                              PQconninfoFree);
    if (error)
        PQfreemem(error);
    if (!info)
        throw invalid();
    ServerAddress a;
    for (const PQconninfoOption* o = info.get(); o->keyword; ++o) {
        if (!o->val)
            continue;
        const QString key = QString::fromLatin1(o->keyword);
        const QString value = QString::fromUtf8(o->val);
        if (key == QLatin1String("host"))
            a.host = value;
        else if (key == QLatin1String("port")) {
            bool number = false;
            a.port = value.toInt(&number);
            if (!number || a.port <= 0 || a.port > 65535)
                throw invalid();
        } else if (key == QLatin1String("user"))
            a.user = value;
        else if (key == QLatin1String("password"))
            a.password = value;
        else if (key == QLatin1String("dbname"))
            a.dbname = value;
        else if (libpqOptions().contains(key)) {
            // The driver hands the options on unquoted: a blank, quote or ';'
            // would start another option.
            static const QRegularExpression unsafe(QStringLiteral(R"([\s;'"\\])"));
            if (value.contains(unsafe))
                throw DbError(QStringLiteral("The database address %1 has a value for %2 that cannot be used.").arg(shown(spec), key));
            a.options << key + QLatin1Char('=') + value;
        } else
            throw DbError(QStringLiteral("The database address %1 has an option this program does not know: %2.").arg(shown(spec), key));
    }
    return a;
}

QString Connection::addressOf(const QString& host, int port, const QString& user, const QString& dbname)
{
    const QString at = user.isEmpty() ? QString() : QString::fromUtf8(QUrl::toPercentEncoding(user)) + QLatin1Char('@');
    const QString path = QLatin1Char('/') + QString::fromUtf8(QUrl::toPercentEncoding(dbname));
    // A local socket's folder is no name a URL's host may hold.
    if (host.isEmpty() || host.startsWith(QLatin1Char('/'))) {
        QString address = QStringLiteral("postgresql://") + at + path + QStringLiteral("?port=%1").arg(port);
        if (!host.isEmpty())
            address += QStringLiteral("&host=") + QString::fromUtf8(QUrl::toPercentEncoding(host, "/"));
        return address;
    }
    QUrl url;
    url.setScheme(QStringLiteral("postgresql"));
    url.setHost(host);
    url.setPort(port);
    url.setUserName(user);
    url.setPath(QLatin1Char('/') + dbname);
    return url.toString();
}
