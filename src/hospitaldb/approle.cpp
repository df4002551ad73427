// Who is who: the password hashes, the users' rights and the audit trail.
//
// On PostgreSQL the workstations' role may read these tables but not write
// them freely: the passwords and the rights change only through two
// functions that run as the schema's owner and write their audit row in the
// same transaction, and the audit table takes new rows only. On the
// embedded engine the same writes run directly, in one transaction.
#include "hospitaldb/approle.h"
#include "hospitaldb/hospitaldb.h"
#include "hospitaldb/migrations.h"
#include "platform/db/connection.h"

namespace hospitaldb {

namespace {

// The owner's functions. search_path is fixed to the catalogue, so nothing
// the caller puts in a schema of his own is found instead of what is meant;
// everything else is named with its schema (the workstation's name is read
// from its setting directly: host_name() would look for its type on the
// search path). Names are compared without regard to case, as everywhere
// in the program.
const char* const kSaveUserRights = R"sql(
CREATE OR REPLACE FUNCTION station.save_user_rights(p_employee text, p_rights text, p_by text, p_station text)
RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
DECLARE
    v_old text;
BEGIN
    IF coalesce(btrim(p_employee), '') = '' THEN
        RAISE EXCEPTION 'No employee was given for the user rights.';
    END IF;
    SELECT employeerights::text INTO v_old FROM station.tbnurseuserrights
     WHERE lower(employeeid::text) = lower(btrim(p_employee)) FOR UPDATE;
    IF FOUND THEN
        UPDATE station.tbnurseuserrights SET employeerights = p_rights, updatedby = btrim(p_by), updatedon = public.getdate()
         WHERE lower(employeeid::text) = lower(btrim(p_employee));
    ELSE
        INSERT INTO station.tbnurseuserrights (employeeid, employeerights, updatedby, updatedon)
        VALUES (btrim(p_employee), p_rights, btrim(p_by), public.getdate());
    END IF;
    INSERT INTO station.tbstationlogs (idnum, transdate, remarks, userid, hostname, stationid)
    VALUES (btrim(p_employee), public.getdate(),
            format('User rights of %s changed from "%s" to "%s"', btrim(p_employee), coalesce(v_old, ''), coalesce(p_rights, '')),
            btrim(p_by), coalesce(current_setting('quillmere.host_name', true), ''), p_station);
END
$fn$)sql";

const char* const kSetPasswordHash = R"sql(
CREATE OR REPLACE FUNCTION password.set_password_hash(p_employee text, p_hash text, p_by text, p_station text)
RETURNS boolean LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
BEGIN
    IF p_hash IS NULL OR left(p_hash, 10) <> '$argon2id$' THEN
        RAISE EXCEPTION 'A password is stored only as its hash.';
    END IF;
    UPDATE password.tbpasswordmain SET passwordhash = p_hash, passwordchanged = public.getdate()
     WHERE lower(employeeid::text) = lower(btrim(p_employee));
    IF NOT FOUND THEN
        RETURN false;
    END IF;
    INSERT INTO station.tbstationlogs (idnum, transdate, remarks, userid, hostname, stationid)
    VALUES (btrim(p_employee), public.getdate(), format('Password of %s changed', btrim(p_employee)),
            btrim(p_by), coalesce(current_setting('quillmere.host_name', true), ''), p_station);
    RETURN true;
END
$fn$)sql";

QString auditRemarksForRights(const QString& employee, const QString& before, const QString& after)
{
    return QStringLiteral("User rights of %1 changed from \"%2\" to \"%3\"").arg(employee, before, after);
}

void writeAudit(Connection& c, const QString& idNum, const QString& remarks, const QString& by, const QString& station)
{
    c.execute(QStringLiteral("INSERT INTO STATION..tbStationLogs (Idnum, Transdate, Remarks, UserID, Hostname, StationID) "
                             "VALUES (?, GETDATE(), ?, ?, HOST_NAME(), ?)"),
              {idNum, remarks, by, station});
}

} // namespace

QStringList guardedWriteFunctions()
{
    return {QString::fromUtf8(kSaveUserRights).trimmed(), QString::fromUtf8(kSetPasswordHash).trimmed()};
}

void restrictApplicationRole(Connection& c, const QString& role)
{
    if (c.engine() != Engine::PostgreSQL)
        return;
    requirePlainRoleName(role);
    Transaction t(c);
    // Read, never written directly: the hashes are what the log-in checks,
    // the rights what every action checks.
    c.execute(QStringLiteral("REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON ALL TABLES IN SCHEMA password FROM %1").arg(role));
    c.execute(QStringLiteral("ALTER DEFAULT PRIVILEGES IN SCHEMA password REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON TABLES FROM %1").arg(role));
    c.execute(QStringLiteral("REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON station.tbnurseuserrights FROM %1").arg(role));
    // The audit trail grows and is read; what is in it stays.
    c.execute(QStringLiteral("REVOKE UPDATE, DELETE, TRUNCATE ON station.tbstationlogs FROM %1").arg(role));
    for (const char* f : {"station.save_user_rights(text, text, text, text)", "password.set_password_hash(text, text, text, text)"}) {
        c.execute(QStringLiteral("REVOKE ALL ON FUNCTION %1 FROM PUBLIC").arg(QLatin1String(f)));
        c.execute(QStringLiteral("GRANT EXECUTE ON FUNCTION %1 TO %2").arg(QLatin1String(f), role));
    }
    t.commit();
}

void saveUserRights(Connection& c, const QString& employee, const QString& rights, const QString& by, const QString& station)
{
    if (c.engine() == Engine::PostgreSQL) {
        c.execute(QStringLiteral("SELECT station.save_user_rights(?, ?, ?, ?)"), {employee, rights, by, station});
        return;
    }
    const QString id = employee.trimmed();
    if (id.isEmpty())
        throw DbError(QStringLiteral("No employee was given for the user rights."));
    Transaction t(c);
    const QVariant before = c.scalar(QStringLiteral("SELECT EmployeeRights FROM STATION..tbNurseUserRights WHERE EmployeeID = ?"), {id});
    if (c.execute(QStringLiteral("UPDATE STATION..tbNurseUserRights SET EmployeeRights = ?, UpdatedBy = ?, UpdatedOn = GETDATE() "
                                 "WHERE EmployeeID = ?"),
                  {rights, by.trimmed(), id})
        == 0)
        c.execute(QStringLiteral("INSERT INTO STATION..tbNurseUserRights (EmployeeID, EmployeeRights, UpdatedBy, UpdatedOn) "
                                 "VALUES (?, ?, ?, GETDATE())"),
                  {id, rights, by.trimmed()});
    writeAudit(c, id, auditRemarksForRights(id, before.toString(), rights), by.trimmed(), station);
    t.commit();
}

bool setPasswordHash(Connection& c, const QString& employee, const QString& hash, const QString& by, const QString& station)
{
    if (c.engine() == Engine::PostgreSQL)
        return c.scalar(QStringLiteral("SELECT password.set_password_hash(?, ?, ?, ?)"), {employee, hash, by, station}).toBool();
    if (!hash.startsWith(QLatin1String("$argon2id$")))
        throw DbError(QStringLiteral("A password is stored only as its hash."));
    const QString id = employee.trimmed();
    Transaction t(c);
    if (c.execute(QStringLiteral("UPDATE PASSWORD..tbpasswordmain SET PasswordHash = ?, PasswordChanged = GETDATE() WHERE EmployeeID = ?"),
                  {hash, id})
        == 0)
        return false;
    writeAudit(c, id, QStringLiteral("Password of %1 changed").arg(id), by.trimmed(), station);
    t.commit();
    return true;
}

} // namespace hospitaldb

namespace {
// A database set up before the owner's functions existed is sent back to
// quillmere-dbsetup, which makes them and narrows the workstations' role;
// the version step itself has nothing to change.
void passwordsAndRightsThroughTheOwner(Connection&) { }
} // namespace
REGISTER_MIGRATION(130, "Passwords and rights change through the owner's functions; audit rows are kept", passwordsAndRightsThroughTheOwner);
