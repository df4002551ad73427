// The embedded engine's side of the connection: opening a database file,
// checking it, and the server's functions the file's engine lacks.
#include "platform/db/connection.h"
#include "platform/db/clock.h"
#include "platform/db/connection_p.h"
#include "platform/db/serverfunctions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDriver>
#include <QSqlQuery>

#include <mutex>
#include <sqlite3.h>

using namespace connectiondetail;

QString connectiondetail::sqliteDateTime(const QDateTime& dt)
{
    return dt.time().msec() ? dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))
                            : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

namespace {

// SQLite has neither the server's clock function nor its host function.
void sqlGetDate(sqlite3_context* ctx, int, sqlite3_value**)
{
    const QByteArray s = sqliteDateTime(Clock::now()).toUtf8();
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
        case SQLITE_NULL:
            args << QVariant();
            break;
        case SQLITE_INTEGER:
            args << QVariant(qlonglong(sqlite3_value_int64(argv[i])));
            break;
        case SQLITE_FLOAT:
            args << QVariant(sqlite3_value_double(argv[i]));
            break;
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

// A file found damaged stays refused until a check of the whole file (its
// indexes against their tables too) finds it whole: repaired, or restored
// from a backup. The journal that asked for that check after a crash is gone
// once the refusal has closed the file, so the finding is kept beside the
// file, where every workstation's next open sees it, and in this program in
// case the folder takes no new file.
QString damageNote(const QString& path)
{
    return path + QStringLiteral("-damaged");
}

std::mutex gDamagedLock;

QSet<QString>& damagedHere()
{
    static QSet<QString> paths;
    return paths;
}

bool wasFoundDamaged(const QString& path)
{
    {
        std::lock_guard<std::mutex> lock(gDamagedLock);
        if (damagedHere().contains(QFileInfo(path).absoluteFilePath()))
            return true;
    }
    return QFileInfo::exists(damageNote(path));
}

void noteDamaged(const QString& path, const QStringList& found)
{
    {
        std::lock_guard<std::mutex> lock(gDamagedLock);
        damagedHere().insert(QFileInfo(path).absoluteFilePath());
    }
    QFile note(damageNote(path));
    if (!note.open(QIODevice::WriteOnly | QIODevice::Truncate, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        qCWarning(lcConnection).noquote() << "the damage found in" << path << "cannot be noted beside it:" << note.errorString();
        return;
    }
    note.write((QStringLiteral("The check of this database file found it damaged on %1; it is refused until a check "
                               "finds it whole:\n")
                    .arg(QDateTime::currentDateTime().toString(Qt::ISODate))
                + found.join(QLatin1Char('\n')) + QLatin1Char('\n'))
                   .toUtf8());
}

void noteWhole(const QString& path)
{
    {
        std::lock_guard<std::mutex> lock(gDamagedLock);
        damagedHere().remove(QFileInfo(path).absoluteFilePath());
    }
    qCWarning(lcConnection).noquote() << "the database file" << path << "found damaged before is whole now";
    QFile::remove(damageNote(path));
}

// The engine's words for a file or table another connection holds locked
// (SQLITE_BUSY, SQLITE_LOCKED and their kinds, SQLITE_PROTOCOL).
bool heldByAnother(const QString& detail)
{
    for (const char* words : {"database is locked", "database table is locked", "database schema is locked", "locking protocol"})
        if (detail.contains(QLatin1String(words), Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

void Connection::openSqlite(const QString& path, bool createIfMissing)
{
    const QFileInfo fi(path);
    if (!fi.exists() && !createIfMissing)
        throw DbError(QStringLiteral("The database file %1 does not exist.").arg(QDir::toNativeSeparators(path)));
    if (fi.exists() && !fi.isReadable())
        throw DbError(QStringLiteral("The database file %1 cannot be read.").arg(QDir::toNativeSeparators(path)));
    // SQLite takes an empty file for an empty database and would fill it; an
    // empty file where the hospital database should be is a fault to report
    // (a failed copy, a truncated disk), never a database to make up.
    if (fi.exists() && fi.isFile() && fi.size() == 0)
        throw DbError(QStringLiteral("The database file %1 is empty (0 bytes): it is not a hospital database.")
                          .arg(QDir::toNativeSeparators(path)));
    // A journal beside the file when no one holds it open says the last
    // program that wrote it ended without closing it (a crash, a power cut):
    // its indexes are checked against their tables too, which the quick
    // check leaves out. (Another program that has the file open leaves its
    // journal there as well, and only costs the longer check.)
    const bool uncleanExit = fi.exists()
        && (QFileInfo::exists(path + QStringLiteral("-wal")) || QFileInfo::exists(path + QStringLiteral("-journal")));
    const bool foundDamaged = fi.exists() && wasFoundDamaged(path);
    bool created = false;
    if (!fi.exists()) {
        // Made owner-only before SQLite writes a byte (its journal files take
        // the same permissions): the file holds the password hashes.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            throw DbError(QStringLiteral("The database file %1 cannot be created: %2")
                              .arg(QDir::toNativeSeparators(path), f.errorString()));
        created = true;
    }
    m_engine = Engine::SQLite;
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_db.setDatabaseName(path);
    // Until the command timeout takes over at the first statement.
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!m_db.open()) {
        const QString why = driverWords(m_db.lastError());
        qCWarning(lcConnection).noquote() << "opening" << path << "failed:" << why;
        close();
        if (created)
            QFile::remove(path);
        throw DbError(QStringLiteral("The database file %1 cannot be opened. Please check that it is there and that this "
                                     "workstation may read and write it, or ask your IT department.")
                          .arg(QDir::toNativeSeparators(path)),
                      -1, why);
    }
    auto* handle = *static_cast<sqlite3* const*>(m_db.driver()->handle().data());
    sqlite3_create_function(handle, "GETDATE", 0, SQLITE_UTF8, nullptr, sqlGetDate, nullptr, nullptr);
    sqlite3_create_function(handle, "HOST_NAME", 0, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, sqlHostName, nullptr, nullptr);
    for (const ServerFunction& f : serverfunctions::all())
        sqlite3_create_function(handle, mapSql(f.name, Engine::SQLite).toUtf8().constData(), f.arguments, SQLITE_UTF8,
                                const_cast<ServerFunction*>(&f), sqlServerFunction, nullptr, nullptr);
    // A file that is no database (or one damaged at its start) is refused
    // with what the engine said; one this call made goes again. A file that
    // another program keeps locked past the wait (a crashed write it must
    // roll back while this one reads, a program that holds it alone) is
    // whole as far as anyone knows: whoever read "damaged" would restore a
    // backup and lose every record since.
    auto notADatabase = [&](const DbError& e) {
        close();
        if (created)
            QFile::remove(path);
        qCWarning(lcConnection).noquote() << "opening" << path << "failed:" << (e.Detail().isEmpty() ? e.Description() : e.Detail());
        if (heldByAnother(e.Detail()))
            return DbError(QStringLiteral("The database file %1 is held by another program at the moment, so it cannot be "
                                          "opened now. Nothing in it was changed. Please wait a moment and try again; if it "
                                          "stays held, close the other programs that use this file (another Quillmere, a "
                                          "copy or a backup of the file) and try again.")
                               .arg(QDir::toNativeSeparators(path)),
                           -1, e.Detail());
        return DbError(QStringLiteral("The database file %1 is damaged or is not a database. Please restore it from a backup "
                                      "or ask your administrator.")
                           .arg(QDir::toNativeSeparators(path)),
                       -1, e.Detail());
    };
    QStringList damage;
    try {
        // Reading the catalogue is what tells a corrupt or foreign file apart.
        raw(QStringLiteral("select count(*) from sqlite_master"));
        // A file whose catalogue reads may still be damaged further in (a
        // disk fault, a copy cut short): every page's structure is checked
        // before anything is read from it or written to it.
        if (!created && !m_readOnly)
            damage = checkFile(uncleanExit || foundDamaged);
    } catch (const DbError& e) {
        throw notADatabase(e);
    }
    if (!damage.isEmpty()) {
        close();
        const QString found = damage.mid(0, 3).join(QStringLiteral("; ")) + (damage.size() > 3 ? QStringLiteral("; ...") : QString());
        qCWarning(lcConnection).noquote() << "the database file" << path << "is damaged:" << found;
        noteDamaged(path, damage);
        // The administrator who reads this needs where the finding is and
        // what cures it: an index out of step with its table (the usual
        // damage after a crash) is rebuilt by REINDEX; anything else is not.
        throw DbError(QStringLiteral("The database file %1 is damaged. Nothing was changed in it. What the check found is "
                                     "written in %2. Where it names only indexes, your administrator repairs the file by "
                                     "running REINDEX on it; otherwise restore it from a backup.")
                          .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(damageNote(path))),
                      -1, found);
    }
    if (foundDamaged && !m_readOnly)
        noteWhole(path);
    try {
        raw(QStringLiteral("PRAGMA foreign_keys = ON"));
        // A file that can only be read keeps its journal as it is (and is
        // reported at log-in).
        if (m_readOnly)
            raw(QStringLiteral("PRAGMA query_only = ON"));
        else if (!sqlite3_db_readonly(handle, "main"))
            raw(QStringLiteral("PRAGMA journal_mode = WAL"));
    } catch (const DbError& e) {
        throw notADatabase(e);
    }
}

QStringList Connection::checkFile(bool full)
{
    QSqlQuery q(m_db);
    if (!q.exec(full ? QStringLiteral("PRAGMA integrity_check") : QStringLiteral("PRAGMA quick_check")))
        throw failure(q.lastError());
    QStringList problems;
    while (q.next()) {
        const QString line = q.value(0).toString();
        if (line.compare(QLatin1String("ok"), Qt::CaseInsensitive) != 0)
            problems << line;
    }
    return problems;
}
