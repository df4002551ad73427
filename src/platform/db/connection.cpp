#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "platform/db/serverfunctions.h"

#include <QDateTime>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSysInfo>
#include <QUrl>

#include <sqlite3.h>
#include <ctime>

namespace {

QString describe(const QSqlError& e)
{
    QString text = e.databaseText().trimmed();
    if (text.isEmpty())
        text = e.text().trimmed();
    if (text.isEmpty())
        text = QStringLiteral("Unknown database error.");
    return text;
}

QString sqliteDateTime(const QDateTime& dt)
{
    return dt.time().msec() ? dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))
                            : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// SQLite has neither the server's clock function nor its host function.
void sqlGetDate(sqlite3_context* ctx, int, sqlite3_value**)
{
    const QByteArray s = sqliteDateTime(QDateTime::currentDateTime()).toUtf8();
    sqlite3_result_text(ctx, s.constData(), int(s.size()), SQLITE_TRANSIENT);
}

void sqlHostName(sqlite3_context* ctx, int, sqlite3_value**)
{
    const QByteArray s = Connection::workstationName().toUtf8();
    sqlite3_result_text(ctx, s.constData(), int(s.size()), SQLITE_TRANSIENT);
}

// The body of a registered server function, called by SQLite.
void sqlServerFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const auto* f = static_cast<const ServerFunction*>(sqlite3_user_data(ctx));
    QVariantList args;
    for (int i = 0; i < argc; ++i) {
        switch (sqlite3_value_type(argv[i])) {
        case SQLITE_NULL: args << QVariant(); break;
        case SQLITE_INTEGER: args << QVariant(qlonglong(sqlite3_value_int64(argv[i]))); break;
        case SQLITE_FLOAT: args << QVariant(sqlite3_value_double(argv[i])); break;
        default:
            args << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[i])), sqlite3_value_bytes(argv[i]));
        }
    }
    const QVariant r = f->body(args);
    if (r.isNull() || !r.isValid()) {
        sqlite3_result_null(ctx);
    } else if (r.typeId() == QMetaType::Int || r.typeId() == QMetaType::LongLong) {
        sqlite3_result_int64(ctx, r.toLongLong());
    } else if (r.typeId() == QMetaType::Double) {
        sqlite3_result_double(ctx, r.toDouble());
    } else {
        const QByteArray s = r.toString().toUtf8();
        sqlite3_result_text(ctx, s.constData(), int(s.size()), SQLITE_TRANSIENT);
    }
}

QVariant bindable(const QVariant& v, Engine engine)
{
    // Text is text, even a default-constructed QString: only a QVariant
    // without a value (or a typed Null of another kind) reaches the database
    // as Null.
    if (v.typeId() == QMetaType::QString && v.toString().isNull() && v.isValid() && !v.data_ptr().is_null)
        return QString(QLatin1String(""));
    if (!v.isValid() || v.isNull())
        return QVariant(QMetaType(QMetaType::QString)); // a typed Null binds on both drivers
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    case QMetaType::QDateTime:
        if (engine == Engine::SQLite)
            return sqliteDateTime(v.toDateTime());
        return v;
    case QMetaType::QDate:
        if (engine == Engine::SQLite)
            return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        return v.toDate().startOfDay();
    default:
        return v;
    }
}

} // namespace

Connection::Connection(const QString& connectionName) : m_name(connectionName) {}

Connection::~Connection() { close(); }

bool Connection::isPostgresSpec(const QString& spec)
{
    return spec.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
        || spec.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

void Connection::connect(const QString& spec, bool createIfMissing)
{
    // Every date-time read from the database is a local time. Without TZ the C
    // library looks at /etc/localtime again for each conversion, which made
    // reading a date column several times slower than reading the row.
    static const bool tzFixed = [] {
        if (qEnvironmentVariableIsEmpty("TZ") && QFileInfo::exists(QStringLiteral("/etc/localtime"))) {
            qputenv("TZ", ":/etc/localtime");
            tzset();
        }
        return true;
    }();
    Q_UNUSED(tzFixed);
    close();
    if (spec.trimmed().isEmpty())
        throw DbError(QStringLiteral("No database is configured."));
    if (isPostgresSpec(spec))
        openPostgres(spec);
    else
        openSqlite(spec, createIfMissing);
    m_spec = spec;
}

void Connection::openSqlite(const QString& path, bool createIfMissing)
{
    const QFileInfo fi(path);
    if (!fi.exists() && !createIfMissing)
        throw DbError(QStringLiteral("The database file %1 does not exist.").arg(QDir::toNativeSeparators(path)));
    if (fi.exists() && !fi.isReadable())
        throw DbError(QStringLiteral("The database file %1 cannot be read.").arg(QDir::toNativeSeparators(path)));
    m_engine = Engine::SQLite;
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_db.setDatabaseName(path);
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!m_db.open()) {
        const QString why = describe(m_db.lastError());
        close();
        throw DbError(QStringLiteral("The database file %1 cannot be opened: %2").arg(QDir::toNativeSeparators(path), why));
    }
    auto* handle = *static_cast<sqlite3* const*>(m_db.driver()->handle().data());
    sqlite3_create_function(handle, "GETDATE", 0, SQLITE_UTF8, nullptr, sqlGetDate, nullptr, nullptr);
    sqlite3_create_function(handle, "HOST_NAME", 0, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, sqlHostName, nullptr, nullptr);
    for (const ServerFunction& f : serverfunctions::all())
        sqlite3_create_function(handle, mapSql(f.name, Engine::SQLite).toUtf8().constData(), f.arguments, SQLITE_UTF8,
                                const_cast<ServerFunction*>(&f), sqlServerFunction, nullptr, nullptr);
    try {
        // Reading the catalogue is what tells a corrupt or foreign file apart.
        raw(QStringLiteral("select count(*) from sqlite_master"));
        raw(QStringLiteral("PRAGMA foreign_keys = ON"));
        if (fi.exists() || createIfMissing)
            raw(QStringLiteral("PRAGMA journal_mode = WAL"));
    } catch (const DbError& e) {
        close();
        throw DbError(QStringLiteral("The database file %1 is damaged or is not a database: %2")
                          .arg(QDir::toNativeSeparators(path), e.Description()));
    }
}

void Connection::openPostgres(const QString& spec)
{
    const QUrl url(spec);
    if (!url.isValid() || url.host().isEmpty())
        throw DbError(QStringLiteral("The database address %1 is not valid.").arg(spec));
    m_engine = Engine::PostgreSQL;
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
    m_db.setHostName(url.host());
    m_db.setPort(url.port(5432));
    m_db.setUserName(url.userName());
    m_db.setPassword(url.password());
    QString dbname = url.path();
    if (dbname.startsWith(QLatin1Char('/')))
        dbname.remove(0, 1);
    m_db.setDatabaseName(dbname);
    m_db.setConnectOptions(QStringLiteral("connect_timeout=10"));
    if (!m_db.open()) {
        const QString why = describe(m_db.lastError());
        close();
        throw DbError(QStringLiteral("The database server %1 cannot be reached: %2").arg(url.host(), why));
    }
    m_db.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    raw(QStringLiteral("SET client_min_messages = warning"));
    execute(QStringLiteral("select set_config('quillmere.host_name', ?, false)"), {workstationName()});
}

void Connection::close()
{
    if (m_db.isValid()) {
        if (m_db.isOpen())
            m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    m_depth = 0;
    m_mapCache.clear();
    m_spec.clear();
}

bool Connection::isOpen() const { return m_db.isValid() && m_db.isOpen(); }

QString Connection::serverName() const
{
    return m_engine == Engine::PostgreSQL ? m_db.hostName() : workstationName();
}

QString Connection::databaseName() const { return m_db.databaseName(); }
QString Connection::userName() const { return m_db.userName(); }
QString Connection::password() const { return m_db.password(); }

QString Connection::ConnectionString() const
{
    if (m_engine == Engine::PostgreSQL)
        return QStringLiteral("postgresql://%1@%2:%3/%4").arg(m_db.userName(), m_db.hostName()).arg(m_db.port()).arg(m_db.databaseName());
    return m_db.databaseName();
}

QString Connection::workstationName()
{
    static const QString name = [] {
        QString n = qEnvironmentVariable("QUILLMERE_WORKSTATION");
        if (n.isEmpty())
            n = QSysInfo::machineHostName();
        return n.isEmpty() ? QStringLiteral("WORKSTATION") : n.toUpper();
    }();
    return name;
}

void Connection::setCommandTimeout(int seconds)
{
    m_commandTimeout = seconds;
    if (isOpen() && m_engine == Engine::PostgreSQL)
        execute(QStringLiteral("select set_config('statement_timeout', ?, false)"), {QString::number(seconds * 1000)});
}

QString Connection::mapped(const QString& sql)
{
    auto it = m_mapCache.constFind(sql);
    if (it != m_mapCache.constEnd())
        return it.value();
    const QString m = mapSql(sql, m_engine);
    if (m_mapCache.size() > 4000)
        m_mapCache.clear();
    m_mapCache.insert(sql, m);
    return m;
}

void Connection::raw(const QString& sql)
{
    QSqlQuery q(m_db);
    if (!q.exec(sql))
        throw DbError(describe(q.lastError()));
}

int Connection::run(const QString& sql, const QVariantList& params, RecordSet* rows)
{
    if (!isOpen())
        throw DbError(QStringLiteral("The connection to the database is not open."));
    // On PostgreSQL a failed statement spoils the whole transaction; a savepoint
    // around each statement keeps the server's behaviour, where only the
    // failed statement is lost and the caller decides what to do.
    const bool guard = m_engine == Engine::PostgreSQL && m_depth > 0;
    if (guard)
        raw(QStringLiteral("SAVEPOINT qm_stmt"));
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    bool ok;
    if (params.isEmpty()) {
        // Without values nothing is bound; statements the server cannot
        // prepare (CREATE, TRUNCATE, ...) run directly.
        ok = q.exec(mapped(sql));
    } else {
        ok = q.prepare(mapped(sql));
        if (ok) {
            for (const QVariant& v : params)
                q.addBindValue(bindable(v, m_engine));
            ok = q.exec();
        }
    }
    if (!ok) {
        const QString why = describe(q.lastError());
        q.finish();
        if (guard)
            raw(QStringLiteral("ROLLBACK TO SAVEPOINT qm_stmt"));
        throw DbError(why);
    }
    // The rows are read before anything else runs on the connection: the
    // PostgreSQL driver streams them and would drop them otherwise.
    int affected = 0;
    if (rows)
        *rows = RecordSet::fromQuery(q);
    else
        affected = q.numRowsAffected();
    q.finish();
    if (guard)
        raw(QStringLiteral("RELEASE SAVEPOINT qm_stmt"));
    return affected;
}

RecordSet Connection::open(const QString& sql, const QVariantList& params)
{
    RecordSet rs;
    run(sql, params, &rs);
    return rs;
}

int Connection::execute(const QString& sql, const QVariantList& params)
{
    return run(sql, params, nullptr);
}

QVariant Connection::scalar(const QString& sql, const QVariantList& params)
{
    RecordSet rs = open(sql, params);
    if (rs.Eof() || rs.FieldCount() == 0)
        return QVariant();
    return rs.Fields(0).Value();
}

qlonglong Connection::lastInsertId(const QString& qualifiedTable)
{
    if (m_engine == Engine::SQLite)
        return scalar(QStringLiteral("select last_insert_rowid()")).toLongLong();
    Q_UNUSED(qualifiedTable);
    return scalar(QStringLiteral("select lastval()")).toLongLong();
}

RecordSet Connection::call(const QString& procedure, QVariantList& params)
{
    const ProcedureInfo* p = procedures::find(procedure);
    if (!p)
        throw DbError(QStringLiteral("Could not find stored procedure '%1'.").arg(procedure), 2812);
    BeginTrans();
    try {
        RecordSet rs = p->body(*this, params);
        CommitTrans();
        return rs;
    } catch (...) {
        try { RollbackTrans(); } catch (...) {}
        throw;
    }
}

RecordSet Connection::call(const QString& procedure, const QVariantList& params)
{
    QVariantList copy = params;
    return call(procedure, copy);
}

void Connection::BeginTrans()
{
    if (!isOpen())
        throw DbError(QStringLiteral("The connection to the database is not open."));
    if (m_depth == 0) {
        if (!m_db.transaction())
            throw DbError(describe(m_db.lastError()));
    } else {
        raw(QStringLiteral("SAVEPOINT qm_level%1").arg(m_depth));
    }
    ++m_depth;
}

void Connection::CommitTrans()
{
    if (m_depth == 0)
        throw DbError(QStringLiteral("No transaction is active."));
    if (m_depth == 1) {
        if (!m_db.commit()) {
            const QString why = describe(m_db.lastError());
            m_db.rollback();
            m_depth = 0;
            throw DbError(why);
        }
    } else {
        raw(QStringLiteral("RELEASE SAVEPOINT qm_level%1").arg(m_depth - 1));
    }
    --m_depth;
}

void Connection::RollbackTrans()
{
    if (m_depth == 0)
        throw DbError(QStringLiteral("No transaction is active."));
    --m_depth;
    if (m_depth == 0) {
        if (!m_db.rollback())
            throw DbError(describe(m_db.lastError()));
    } else {
        raw(QStringLiteral("ROLLBACK TO SAVEPOINT qm_level%1").arg(m_depth));
        raw(QStringLiteral("RELEASE SAVEPOINT qm_level%1").arg(m_depth));
    }
}

Connection& db()
{
    // Never destroyed: it must outlive every window and timer, and Qt's own
    // driver registry is gone by the time static objects are destroyed.
    static Connection* c = new Connection;
    return *c;
}
