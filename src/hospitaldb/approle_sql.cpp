// The SQL of the owner's functions that log in, check passwords and access
// codes, and change passwords and rights, with the tables they keep
// (PostgreSQL); approle.cpp calls them.
#include "hospitaldb/approle.h"
#include "hospitaldb/approle_sql.h"

namespace hospitaldb {

namespace {

// The owner's functions. search_path is fixed to the catalogue, so nothing
// the caller puts in a schema of his own is found instead of what is meant;
// everything else is named with its schema (pgcrypto's functions live in
// public; the workstation's name is read from its setting directly:
// host_name() would look for its type on the search path). Names are
// compared without regard to case, as everywhere in the program. Bodies are
// PL/pgSQL, which is checked when first run: the tables come after the
// functions in the schema.
const char* const kPgcrypto = "CREATE EXTENSION IF NOT EXISTS pgcrypto SCHEMA public";

// Only a digest of each token is kept: whoever reads the table cannot act
// in a session's name. A log-in is bound to the server process of the
// connection that made it: its number and a mark only that process holds
// (the number of a temporary table of its own, which no other process sees
// and which goes with it), and to the address the server saw the
// workstation at. Until the owner's tools hand one over (open_session), a
// session is bound to none. lastseen: when a connection last took it on.
const char* const kSessions = "CREATE TABLE IF NOT EXISTS password.tbloginsessions (tokendigest bytea PRIMARY KEY, "
                              "employeeid text NOT NULL, hostname text, issued timestamptz NOT NULL DEFAULT clock_timestamp(), "
                              "backendpid integer, backendmark oid, clientaddress text, "
                              "lastseen timestamptz NOT NULL DEFAULT clock_timestamp())";

// How long a log-in lasts at most: a working shift. It ends sooner with the
// connection that made it.
// The bcrypt cost of every hash the server makes, and of the one it makes
// for an unknown employee so that the answer takes as long. Made where it is
// missing and kept otherwise: a database's owner may set another cost, and
// the tests' databases take bcrypt's least, so that their thousands of
// log-ins do not cost the test server minutes.
const char* const kHashCost = R"sql(
DO $do$
BEGIN
    IF to_regprocedure('password.hash_cost()') IS NULL THEN
        CREATE FUNCTION password.hash_cost() RETURNS integer LANGUAGE sql IMMUTABLE
            SET search_path = pg_catalog, pg_temp AS 'SELECT 10';
    END IF;
END
$do$)sql";

const char* const kLogInLasts = R"sql(
CREATE OR REPLACE FUNCTION password.log_in_lasts()
RETURNS interval LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $fn$
    SELECT interval '12 hours'
$fn$)sql";

// When a log-in's connection last wrote in its name, to the minute. Kept
// apart from the log-in's row: a write's transaction holds this row while it
// runs, and a connection that takes the log-in on never waits for it (a
// transaction a cut left open holds it until the server ends it).
const char* const kSessionSeen = "CREATE TABLE IF NOT EXISTS password.tbsessionseen (tokendigest bytea PRIMARY KEY "
                                 "REFERENCES password.tbloginsessions ON DELETE CASCADE, lastseen timestamptz NOT NULL)";

// How long a log-in whose connection is gone may still be taken on by a
// connection made anew from its workstation's address: the program's own
// reconnect comes within seconds of the server or the network being back.
// Counted from the last moment its connection acted in it (took it on, or
// wrote in its name).
const char* const kReconnectWithin = R"sql(
CREATE OR REPLACE FUNCTION password.reconnect_within()
RETURNS interval LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $fn$
    SELECT interval '10 minutes'
$fn$)sql";

// Whether the server process a log-in is bound to still runs: its number
// among the server's processes and its mark among the tables (a process
// takes its temporary tables with it when it ends).
const char* const kHolderRuns = R"sql(
CREATE OR REPLACE FUNCTION password.holder_runs(p_pid integer, p_mark oid)
RETURNS boolean LANGUAGE sql STABLE SET search_path = pg_catalog, pg_temp AS $fn$
    SELECT p_pid IS NOT NULL AND p_mark IS NOT NULL
       AND EXISTS (SELECT 1 FROM pg_catalog.pg_stat_activity a WHERE a.pid = p_pid)
       AND EXISTS (SELECT 1 FROM pg_catalog.pg_class c WHERE c.oid = p_mark)
$fn$)sql";

// Whether a log-in that was bound to a connection is past taking on: its
// connection is gone, and gone longer than a reconnect takes.
const char* const kOrphanedTooLong = R"sql(
CREATE OR REPLACE FUNCTION password.orphaned_too_long(p_digest bytea)
RETURNS boolean LANGUAGE plpgsql STABLE SET search_path = pg_catalog, pg_temp AS $fn$
BEGIN
    RETURN (SELECT s.backendpid IS NOT NULL
                   AND greatest(s.lastseen, (SELECT w.lastseen FROM password.tbsessionseen w WHERE w.tokendigest = s.tokendigest))
                       <= clock_timestamp() - password.reconnect_within()
                   AND NOT password.holder_runs(s.backendpid, s.backendmark)
              FROM password.tbloginsessions s WHERE s.tokendigest = p_digest);
END
$fn$)sql";

// The mark of the connection's server process, made the first time it is
// asked for.
const char* const kBackendMark = R"sql(
CREATE OR REPLACE FUNCTION password.backend_mark()
RETURNS oid LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $fn$
BEGIN
    IF to_regclass('pg_temp.quillmere_log_in') IS NULL THEN
        CREATE TEMPORARY TABLE quillmere_log_in (mark integer);
    END IF;
    RETURN to_regclass('pg_temp.quillmere_log_in')::oid;
END
$fn$)sql";

// The digest of the token when it is a log-in of this very connection that
// has not lapsed, else NULL. Every function that acts on a token asks here.
const char* const kLiveSession = R"sql(
CREATE OR REPLACE FUNCTION password.live_session(p_token text)
RETURNS bytea LANGUAGE plpgsql STABLE SET search_path = pg_catalog, pg_temp AS $fn$
DECLARE
    v_digest bytea;
BEGIN
    IF p_token ~ '^[0-9a-f]{64}$' THEN
        SELECT s.tokendigest INTO v_digest FROM password.tbloginsessions s
         WHERE s.tokendigest = public.digest(decode(p_token, 'hex'), 'sha256')
           AND s.backendpid = pg_backend_pid() AND s.backendmark = to_regclass('pg_temp.quillmere_log_in')::oid
           AND s.issued > clock_timestamp() - password.log_in_lasts();
    END IF;
    RETURN v_digest;
END
$fn$)sql";

// Why a token is no log-in of this connection, raised in the user's words.
const char* const kRefuseSession = R"sql(
CREATE OR REPLACE FUNCTION password.refuse_session(p_token text)
RETURNS void LANGUAGE plpgsql STABLE SET search_path = pg_catalog, pg_temp AS $fn$
BEGIN
    IF p_token ~ '^[0-9a-f]{64}$'
       AND EXISTS (SELECT 1 FROM password.tbloginsessions WHERE tokendigest = public.digest(decode(p_token, 'hex'), 'sha256')) THEN
        RAISE EXCEPTION 'This log-in has ended or is another connection''s, so this was not done: a log-in serves only the '
                        'workstation that made it, while the program runs there, and at most % hours. Please log in again.',
            extract(epoch FROM password.log_in_lasts())::int / 3600
            USING ERRCODE = 'QM401';
    END IF;
    RAISE EXCEPTION 'The server does not know this log-in, so this was not done. Please log in again.' USING ERRCODE = 'QM401';
END
$fn$)sql";

// Removes the log-ins past their time, and those whose connection is gone
// for longer than a reconnect takes; rows another session holds go with a
// later clean-up. Every log-in, log-out and reconnect runs it.
const char* const kEndLapsedSessions = R"sql(
CREATE OR REPLACE FUNCTION password.end_lapsed_sessions()
RETURNS void LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $fn$
BEGIN
    DELETE FROM password.tbloginsessions WHERE ctid = ANY (ARRAY(
        SELECT s.ctid FROM password.tbloginsessions s
         WHERE s.issued <= clock_timestamp() - password.log_in_lasts()
            OR password.orphaned_too_long(s.tokendigest)
         LIMIT 1000 FOR UPDATE SKIP LOCKED));
END
$fn$)sql";

// Binds a session to this connection when it may be: one the owner's tools
// opened for a workstation and no connection took yet, or one that a
// connection from the same address holds or held (the workstation's own
// connection made anew after the server or the network dropped it, while
// the server may not have noticed yet that the old one is gone: that one
// loses it), as long as the old connection still runs or is gone for less
// than a reconnect takes. One past that is removed first, and one past its
// time is not taken on either.
const char* const kBindSession = R"sql(
CREATE OR REPLACE FUNCTION password.bind_session(p_token text)
RETURNS void LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $fn$
DECLARE
    v_address text := coalesce(host(inet_client_addr()), 'local');
BEGIN
    IF p_token !~ '^[0-9a-f]{64}$' THEN
        RETURN;
    END IF;
    PERFORM password.end_lapsed_sessions();
    UPDATE password.tbloginsessions s SET backendpid = pg_backend_pid(), backendmark = password.backend_mark(), clientaddress = v_address,
                                          lastseen = clock_timestamp()
     WHERE s.tokendigest = public.digest(decode(p_token, 'hex'), 'sha256')
       AND NOT coalesce(password.orphaned_too_long(s.tokendigest), false)
       AND s.issued > clock_timestamp() - password.log_in_lasts()
       AND (s.backendpid IS NULL OR s.clientaddress = v_address);
END
$fn$)sql";

// The signers whose password the server checked in a session: an audit row
// of that session may name them. They go with their session.
const char* const kSessionSigners = "CREATE TABLE IF NOT EXISTS password.tbsessionsigners (tokendigest bytea NOT NULL "
                                    "REFERENCES password.tbloginsessions ON DELETE CASCADE, employeeid text NOT NULL, "
                                    "verified timestamp NOT NULL DEFAULT clock_timestamp(), PRIMARY KEY (tokendigest, employeeid))";

// The digest of the session the connection acts in, or NULL. log_in tells
// the connection its token; a connection that was never told, or told a
// made-up one, another connection's, or one that lapsed, is in no session.
const char* const kConnectionSession = R"sql(
CREATE OR REPLACE FUNCTION password.connection_session()
RETURNS bytea LANGUAGE plpgsql STABLE SET search_path = pg_catalog, pg_temp AS $fn$
BEGIN
    RETURN password.live_session(current_setting('quillmere.session', true));
END
$fn$)sql";

// Whether a secret matches a stored hash: bcrypt is checked here; a legacy
// Argon2id hash only by the proof the workstation computed with its salt.
const char* const kSecretMatches = R"sql(
CREATE OR REPLACE FUNCTION password.secret_matches(p_stored text, p_secret text, p_proof text)
RETURNS boolean LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $fn$
BEGIN
    IF p_stored IS NULL OR p_secret IS NULL THEN
        RETURN false;
    ELSIF p_stored LIKE '$2_$%' THEN
        RETURN public.crypt(p_secret, p_stored) = p_stored;
    ELSIF left(p_stored, 10) = '$argon2id$' THEN
        RETURN coalesce(p_proof = p_stored, false);
    END IF;
    RETURN false;
END
$fn$)sql";

// Every failed check of a password or an access code leaves a row here, with
// the workstation's name as it claims it and its address as the server sees
// it; the role can neither read nor change them. The trace is kept a week,
// and at most the newest 1,000 rows of one address: a workstation that
// guesses without end crowds out only its own oldest rows.
const char* const kFailedChecks = "CREATE TABLE IF NOT EXISTS password.tbfailedchecks (checkid bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY, "
                                  "kind text NOT NULL, subject text NOT NULL, hostname text, clientaddress inet, "
                                  "failed timestamptz NOT NULL DEFAULT clock_timestamp())";
const char* const kFailedChecksIndex = "CREATE INDEX IF NOT EXISTS ix_password_tbfailedchecks_subject ON password.tbfailedchecks (subject, failed)";
const char* const kFailedChecksAddressIndex =
    "CREATE INDEX IF NOT EXISTS ix_password_tbfailedchecks_address ON password.tbfailedchecks (clientaddress, failed)";
const char* const kFailedChecksAgeIndex = "CREATE INDEX IF NOT EXISTS ix_password_tbfailedchecks_failed ON password.tbfailedchecks (failed)";

// What slows guessing: per subject (an employee ID as typed, or the one who
// types an access code) and per address the server sees the workstation at
// ('local' over the server's own socket), the failures since the last
// success, and when the last one was. A check counts as a failure as soon as
// it starts, so guesses sent side by side each take their own turn; a
// success removes the row. A row quiet for a quarter of an hour counts
// nothing any more and is pruned.
const char* const kCheckCounts = "CREATE TABLE IF NOT EXISTS password.tbcheckcounts (subject text NOT NULL, clientaddress text NOT NULL, "
                                 "failures int NOT NULL, lastfailed timestamptz NOT NULL, PRIMARY KEY (subject, clientaddress))";
const char* const kCheckCountsAgeIndex = "CREATE INDEX IF NOT EXISTS ix_password_tbcheckcounts_lastfailed ON password.tbcheckcounts (lastfailed)";

// Before a check: after 5 failures within 15 minutes at one address, the next
// check there is refused at once until 1, 2, 4, 8 and then 16 seconds have
// passed since the last failure, with a sentence that says how long is left.
// A refused check tests no password, so it counts nothing and does not push
// the wait further. Nobody waits on the server: a row another check holds is
// waited for at most a second (a check takes a fraction of that), then the
// check is refused in words; guesses from another address, and locks anyone
// takes elsewhere, do not touch this workstation's row at all. Each address
// keeps at most 1,000 rows; beyond that the ones with the fewest failures go
// first, so random IDs cannot push out the count of a real one. The server's
// own clock counts, never the moment a workstation claims.
const char* const kThrottleCheck = R"sql(
CREATE OR REPLACE FUNCTION password.throttle_check(p_subject text)
RETURNS void LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp SET lock_timeout = '1s' AS $fn$
DECLARE
    v_address text := coalesce(host(inet_client_addr()), 'local');
    v_failures int;
    v_last timestamptz;
    v_left int;
BEGIN
    BEGIN
        INSERT INTO password.tbcheckcounts (subject, clientaddress, failures, lastfailed)
        VALUES (p_subject, v_address, 0, clock_timestamp())
        ON CONFLICT (subject, clientaddress) DO NOTHING;
        SELECT k.failures, k.lastfailed INTO v_failures, v_last FROM password.tbcheckcounts k
         WHERE k.subject = p_subject AND k.clientaddress = v_address FOR UPDATE;
    EXCEPTION WHEN lock_not_available THEN
        RAISE EXCEPTION 'Another check of the same user ID is under way at this workstation, so this one was not made. Please try again in a moment.';
    END;
    IF v_last < clock_timestamp() - interval '15 minutes' THEN
        v_failures := 0;
    END IF;
    IF v_failures >= 5 THEN
        v_left := ceil(extract(epoch FROM v_last + least(power(2, v_failures - 5), 16) * interval '1 second' - clock_timestamp()));
        IF v_left > 0 THEN
            RAISE EXCEPTION 'Too many failed attempts. Please wait % and try again.',
                CASE WHEN v_left = 1 THEN '1 second' ELSE v_left || ' seconds' END;
        END IF;
    END IF;
    UPDATE password.tbcheckcounts SET failures = v_failures + 1, lastfailed = clock_timestamp()
     WHERE subject = p_subject AND clientaddress = v_address;
    DELETE FROM password.tbcheckcounts WHERE ctid = ANY (ARRAY(
        SELECT k.ctid FROM password.tbcheckcounts k WHERE k.lastfailed < clock_timestamp() - interval '15 minutes'
         LIMIT 100 FOR UPDATE SKIP LOCKED));
    DELETE FROM password.tbcheckcounts WHERE ctid = ANY (ARRAY(
        SELECT k.ctid FROM password.tbcheckcounts k WHERE k.clientaddress = v_address
         ORDER BY k.failures DESC, k.lastfailed DESC OFFSET 1000 LIMIT 100 FOR UPDATE SKIP LOCKED));
END
$fn$)sql";

// After a check: a failure is traced (it was counted when the check began),
// a success ends the count of its subject at this address. The trace's
// clean-up passes over rows another session holds (another check pruning
// the same old rows): they go with a later check, and no check waits for
// them or fails on them.
const char* const kNoteCheck = R"sql(
CREATE OR REPLACE FUNCTION password.note_check(p_kind text, p_subject text, p_failed boolean)
RETURNS void LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp SET lock_timeout = '1s' AS $fn$
DECLARE
    v_address inet := inet_client_addr();
BEGIN
    IF NOT p_failed THEN
        DELETE FROM password.tbcheckcounts WHERE subject = p_subject AND clientaddress = coalesce(host(v_address), 'local');
        RETURN;
    END IF;
    INSERT INTO password.tbfailedchecks (kind, subject, hostname, clientaddress)
    VALUES (p_kind, p_subject, nullif(current_setting('quillmere.host_name', true), ''), v_address);
    DELETE FROM password.tbfailedchecks WHERE checkid = ANY (ARRAY(
        SELECT f.checkid FROM password.tbfailedchecks f WHERE f.failed < clock_timestamp() - interval '7 days'
         LIMIT 100 FOR UPDATE SKIP LOCKED));
    IF v_address IS NULL THEN
        DELETE FROM password.tbfailedchecks WHERE checkid = ANY (ARRAY(
            SELECT f.checkid FROM password.tbfailedchecks f WHERE f.clientaddress IS NULL
             ORDER BY f.failed DESC, f.checkid DESC OFFSET 1000 LIMIT 100 FOR UPDATE SKIP LOCKED));
    ELSE
        DELETE FROM password.tbfailedchecks WHERE checkid = ANY (ARRAY(
            SELECT f.checkid FROM password.tbfailedchecks f WHERE f.clientaddress = v_address
             ORDER BY f.failed DESC, f.checkid DESC OFFSET 1000 LIMIT 100 FOR UPDATE SKIP LOCKED));
    END IF;
END
$fn$)sql";

// The employee whose password this is (re-keyed to bcrypt when it was an
// Argon2id hash), or NULL. An unknown employee costs a hash all the same,
// so the answer does not tell which IDs exist. The log-in, a signature and a
// password change all check here, so each is slowed and traced alike.
const char* const kCheckedEmployee = R"sql(
CREATE OR REPLACE FUNCTION password.checked_employee(p_employee text, p_password text, p_proof text)
RETURNS text LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $fn$
DECLARE
    v_subject text := lower(btrim(coalesce(p_employee, '')));
    v_id text;
    v_hash text;
BEGIN
    PERFORM password.throttle_check(v_subject);
    SELECT employeeid::text, passwordhash::text INTO v_id, v_hash FROM password.tbpasswordmain
     WHERE lower(employeeid::text) = v_subject;
    IF v_id IS NULL OR v_hash IS NULL THEN
        PERFORM public.crypt(coalesce(p_password, ''), public.gen_salt('bf', password.hash_cost()));
        PERFORM password.note_check('password', v_subject, true);
        RETURN NULL;
    END IF;
    IF NOT password.secret_matches(v_hash, p_password, p_proof) THEN
        PERFORM password.note_check('password', v_subject, true);
        RETURN NULL;
    END IF;
    IF left(v_hash, 10) = '$argon2id$' THEN
        UPDATE password.tbpasswordmain SET passwordhash = public.crypt(p_password, public.gen_salt('bf', password.hash_cost()))
         WHERE employeeid = v_id;
    END IF;
    PERFORM password.note_check('password', v_subject, false);
    RETURN v_id;
END
$fn$)sql";

// 'ok', 'wrong' or 'department'.
const char* const kCheckOutcome = R"sql(
CREATE OR REPLACE FUNCTION password.check_outcome(p_employee text, p_password text, p_proof text, p_department text)
RETURNS text LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $fn$
DECLARE
    v_id text;
    v_department text;
BEGIN
    v_id := password.checked_employee(p_employee, p_password, p_proof);
    IF v_id IS NULL THEN
        RETURN 'wrong';
    END IF;
    SELECT btrim(coalesce(originaldepartment::text, '')) INTO v_department FROM password.tbpasswordmain WHERE employeeid = v_id;
    IF coalesce(btrim(p_department), '') <> '' AND lower(v_department) <> lower(btrim(p_department)) THEN
        RETURN 'department';
    END IF;
    RETURN 'ok';
END
$fn$)sql";

// The salt and cost of a legacy Argon2id hash (its text without the hash
// itself), so that the workstation can compute its proof; NULL otherwise.
const char* const kHashSetting = R"sql(
CREATE OR REPLACE FUNCTION password.hash_setting(p_employee text)
RETURNS text LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
BEGIN
    RETURN (SELECT substring(passwordhash::text from '^([$]argon2id[$][^$]*[$][^$]*[$][^$]*[$])') FROM password.tbpasswordmain
             WHERE lower(employeeid::text) = lower(btrim(coalesce(p_employee, ''))));
END
$fn$)sql";

// The functions a workstation calls with a password, an access code or a
// token answer an integer and nothing else (see the workstation's call):
// an outcome is 0 'ok', 1 'wrong', 2 'department' or 3 'right'; a yes 1,
// a no 0.
const char* const kOutcomeNumber = R"sql(
CREATE OR REPLACE FUNCTION password.outcome_number(p_outcome text)
RETURNS integer LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $fn$
    SELECT CASE p_outcome WHEN 'ok' THEN 0 WHEN 'department' THEN 2 WHEN 'right' THEN 3 ELSE 1 END
$fn$)sql";

// An older database's functions of the same names answered text or a
// boolean; the server replaces a function's answer type only by dropping it
// (the role's grants on it come back with the set-up).
const char* const kDropOtherAnswers = R"sql(
DO $do$
DECLARE
    v_function regprocedure;
BEGIN
    FOR v_function IN
        SELECT p.oid::regprocedure FROM pg_catalog.pg_proc p
         WHERE p.prorettype <> 'pg_catalog.int4'::pg_catalog.regtype
           AND p.oid = ANY (ARRAY[to_regprocedure('password.check_password(text,text,text,text,text)'),
                                  to_regprocedure('password.log_in(text,text,text,text)'),
                                  to_regprocedure('password.log_out(text)'),
                                  to_regprocedure('password.change_password(text,text,text,text,text)'),
                                  to_regprocedure('station.change_user_rights(text,text,text,text)'),
                                  to_regprocedure('station.check_access_code(text,text)')]::oid[])
    LOOP
        EXECUTE pg_catalog.format('DROP FUNCTION %s', v_function);
    END LOOP;
END
$do$)sql";

// As check_outcome, in its number; 3 ('right') when the password is right
// but the employee does not hold the right he signs for. A signature that
// passes is kept with the connection's session, so that the audit rows it
// answers for may name the signer.
const char* const kCheckPassword = R"sql(
CREATE OR REPLACE FUNCTION password.check_password(p_employee text, p_password text, p_proof text, p_department text, p_right text)
RETURNS integer LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
DECLARE
    v_outcome text := password.check_outcome(p_employee, p_password, p_proof, p_department);
    v_session bytea;
BEGIN
    IF v_outcome = 'ok' AND coalesce(btrim(p_right), '') <> '' AND NOT station.holds_right(p_employee, p_right) THEN
        RETURN password.outcome_number('right');
    END IF;
    IF v_outcome = 'ok' THEN
        v_session := password.connection_session();
        IF v_session IS NOT NULL THEN
            INSERT INTO password.tbsessionsigners (tokendigest, employeeid)
            SELECT v_session, employeeid::text FROM password.tbpasswordmain WHERE lower(employeeid::text) = lower(btrim(p_employee))
            ON CONFLICT DO NOTHING;
        END IF;
    END IF;
    RETURN password.outcome_number(v_outcome);
END
$fn$)sql";

const char* const kOpenSession = R"sql(
CREATE OR REPLACE FUNCTION password.open_session(p_employee text)
RETURNS text LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
DECLARE
    v_id text;
    v_token bytea := public.gen_random_bytes(32);
BEGIN
    SELECT employeeid::text INTO v_id FROM password.tbpasswordmain WHERE lower(employeeid::text) = lower(btrim(coalesce(p_employee, '')));
    IF v_id IS NULL THEN
        RAISE EXCEPTION 'There is no employee %.', p_employee;
    END IF;
    PERFORM password.end_lapsed_sessions();
    INSERT INTO password.tbloginsessions (tokendigest, employeeid, hostname)
    VALUES (public.digest(v_token, 'sha256'), v_id, current_setting('quillmere.host_name', true));
    INSERT INTO password.tbsessionseen (tokendigest, lastseen) VALUES (public.digest(v_token, 'sha256'), clock_timestamp());
    RETURN encode(v_token, 'hex');
END
$fn$)sql";

// 0 ('ok') when the password is right and the employee belongs to the
// department, 1 ('wrong') or 2 ('department') otherwise. The connection
// acts in the new session from here on, and it alone: its token is in the
// setting quillmere.session, where the workstation reads it.
const char* const kLogIn = R"sql(
CREATE OR REPLACE FUNCTION password.log_in(p_employee text, p_password text, p_proof text, p_department text)
RETURNS integer LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
DECLARE
    v_outcome text := password.check_outcome(p_employee, p_password, p_proof, p_department);
    v_token text;
BEGIN
    PERFORM set_config('quillmere.session', '', false);
    IF v_outcome = 'ok' THEN
        v_token := password.open_session(p_employee);
        PERFORM password.bind_session(v_token);
        PERFORM set_config('quillmere.session', v_token, false);
    END IF;
    RETURN password.outcome_number(v_outcome);
END
$fn$)sql";

// Tells a connection the session it acts in (the workstation's connection
// made anew after the server or the network dropped it); 1 when the session
// is this connection's now, 0 otherwise.
const char* const kResumeSession = R"sql(
CREATE OR REPLACE FUNCTION password.resume_session(p_session text)
RETURNS integer LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
BEGIN
    PERFORM set_config('quillmere.session', coalesce(p_session, ''), false);
    PERFORM password.bind_session(p_session);
    RETURN CASE WHEN password.connection_session() IS NULL THEN 0 ELSE 1 END;
END
$fn$)sql";

// Ends a log-in this connection holds (1), and no other (0): a token in
// another connection's hands, or one past its time, ends nothing here.
const char* const kLogOut = R"sql(
CREATE OR REPLACE FUNCTION password.log_out(p_session text)
RETURNS integer LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
DECLARE
    v_digest bytea;
BEGIN
    v_digest := password.live_session(p_session);
    PERFORM set_config('quillmere.session', '', false);
    DELETE FROM password.tbloginsessions WHERE tokendigest = v_digest;
    PERFORM password.end_lapsed_sessions();
    RETURN CASE WHEN v_digest IS NULL THEN 0 ELSE 1 END;
END
$fn$)sql";

const char* const kSessionEmployee = R"sql(
CREATE OR REPLACE FUNCTION password.session_employee(p_session text)
RETURNS text LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $fn$
DECLARE
    v_id text;
BEGIN
    SELECT employeeid INTO v_id FROM password.tbloginsessions WHERE tokendigest = password.live_session(p_session);
    IF v_id IS NULL THEN
        PERFORM password.refuse_session(p_session);
    END IF;
    RETURN v_id;
END
$fn$)sql";

// Whether the employee's rights text (|1|5|29) holds the right number: each
// piece after a bar, blanks aside, is one; what stands before the first bar
// is none.
const char* const kHoldsRight = R"sql(
CREATE OR REPLACE FUNCTION station.holds_right(p_employee text, p_right text)
RETURNS boolean LANGUAGE plpgsql STABLE SET search_path = pg_catalog, pg_temp AS $fn$
BEGIN
    RETURN EXISTS (SELECT 1 FROM station.tbnurseuserrights r,
                          unnest(string_to_array(coalesce(r.employeerights::text, ''), '|')) WITH ORDINALITY AS t(piece, n)
                    WHERE lower(r.employeeid::text) = lower(btrim(coalesce(p_employee, '')))
                      AND t.n > 1 AND btrim(t.piece) <> '' AND btrim(t.piece) = btrim(coalesce(p_right, '')));
END
$fn$)sql";

const char* const kChangeUserRights = R"sql(
CREATE OR REPLACE FUNCTION station.change_user_rights(p_employee text, p_rights text, p_session text, p_station text)
RETURNS integer LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
DECLARE
    v_by text := password.session_employee(p_session);
    v_old text;
BEGIN
    IF coalesce(btrim(p_employee), '') = '' THEN
        RAISE EXCEPTION 'No employee was given for the user rights.';
    END IF;
    -- Only a supervisor grants rights: the screen asks too, but what a
    -- workstation asks binds nobody.
    IF NOT station.holds_right(v_by, '29') THEN
        RAISE EXCEPTION 'Sorry, you don''t have supervisory rights.';
    END IF;
    SELECT employeerights::text INTO v_old FROM station.tbnurseuserrights
     WHERE lower(employeeid::text) = lower(btrim(p_employee)) FOR UPDATE;
    IF FOUND THEN
        UPDATE station.tbnurseuserrights SET employeerights = p_rights, updatedby = v_by, updatedon = public.getdate()
         WHERE lower(employeeid::text) = lower(btrim(p_employee));
    ELSE
        INSERT INTO station.tbnurseuserrights (employeeid, employeerights, updatedby, updatedon)
        VALUES (btrim(p_employee), p_rights, v_by, public.getdate());
    END IF;
    INSERT INTO station.tbstationlogs (idnum, transdate, remarks, userid, hostname, stationid)
    VALUES (btrim(p_employee), public.getdate(),
            format('User rights of %s changed from "%s" to "%s"', btrim(p_employee), coalesce(v_old, ''), coalesce(p_rights, '')),
            v_by, coalesce(current_setting('quillmere.host_name', true), ''), p_station);
    RETURN 1;
END
$fn$)sql";

const char* const kChangePassword = R"sql(
CREATE OR REPLACE FUNCTION password.change_password(p_employee text, p_old text, p_proof text, p_new text, p_station text)
RETURNS integer LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
DECLARE
    v_id text;
BEGIN
    IF coalesce(p_new, '') = '' THEN
        RAISE EXCEPTION 'A new password must not be empty.';
    END IF;
    v_id := password.checked_employee(p_employee, p_old, p_proof);
    IF v_id IS NULL THEN
        RETURN 0;
    END IF;
    UPDATE password.tbpasswordmain SET passwordhash = public.crypt(p_new, public.gen_salt('bf', password.hash_cost())), passwordchanged = public.getdate()
     WHERE employeeid = v_id;
    INSERT INTO station.tbstationlogs (idnum, transdate, remarks, userid, hostname, stationid)
    VALUES (v_id, public.getdate(), format('Password of %s changed', v_id),
            v_id, coalesce(current_setting('quillmere.host_name', true), ''), p_station);
    RETURN 1;
END
$fn$)sql";

// Run first in every transaction a connection in a log-in may write in: the
// transaction goes on only while the log-in is live and this connection's.
// A connection told no log-in (the owner's tools) is not asked. Refused in the user's words,
// with the SQLSTATE the workstation knows an ended log-in by.
const char* const kRequireLiveSession = R"sql(
CREATE OR REPLACE FUNCTION password.require_live_session()
RETURNS integer LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
DECLARE
    v_token text := current_setting('quillmere.session', true);
    v_digest bytea := password.live_session(v_token);
BEGIN
    IF v_digest IS NULL THEN
        PERFORM password.refuse_session(v_token);
    END IF;
    -- Noted once a minute at most, and never waited for.
    UPDATE password.tbsessionseen SET lastseen = clock_timestamp() WHERE ctid = ANY (ARRAY(
        SELECT w.ctid FROM password.tbsessionseen w WHERE w.tokendigest = v_digest AND w.lastseen < clock_timestamp() - interval '1 minute'
           FOR UPDATE SKIP LOCKED));
    RETURN 1;
END
$fn$)sql";

// Whether an audit row may name p_user: the employee of the connection's
// session, or a signer whose password the server checked in it. A row that
// names nobody claims nobody.
const char* const kRequireVerifiedActor = R"sql(
CREATE OR REPLACE FUNCTION station.require_verified_actor(p_user text)
RETURNS void LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
DECLARE
    v_session bytea;
    v_user text := lower(btrim(coalesce(p_user, '')));
BEGIN
    IF v_user = '' THEN
        RETURN;
    END IF;
    v_session := password.connection_session();
    IF v_session IS NULL THEN
        PERFORM password.refuse_session(current_setting('quillmere.session', true));
    END IF;
    IF NOT EXISTS (SELECT 1 FROM password.tbloginsessions WHERE tokendigest = v_session AND lower(employeeid) = v_user)
       AND NOT EXISTS (SELECT 1 FROM password.tbsessionsigners WHERE tokendigest = v_session AND lower(employeeid) = v_user) THEN
        RAISE EXCEPTION 'The employee % was not verified by the server, so this was not done.', btrim(p_user);
    END IF;
END
$fn$)sql";

// The audit trail's guard. It runs as whoever inserts, since a function of
// the owner's could not tell who called it: the owner's own functions name
// the actor they verified themselves and pass; every other role's row must
// name someone the server verified.
const char* const kAuditRowActor = R"sql(
CREATE OR REPLACE FUNCTION station.audit_row_actor()
RETURNS trigger LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $fn$
BEGIN
    IF NOT pg_has_role(current_user, (SELECT nspowner FROM pg_namespace WHERE nspname = TG_TABLE_SCHEMA), 'MEMBER') THEN
        PERFORM station.require_verified_actor(NEW.userid::text);
    END IF;
    RETURN NEW;
END
$fn$)sql";

// The salt and cost of each legacy Argon2id access code, as hash_setting.
const char* const kAccessCodeSettings = R"sql(
CREATE OR REPLACE FUNCTION station.access_code_settings()
RETURNS SETOF text LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
BEGIN
    RETURN QUERY SELECT substring(accesscodehash::text from '^([$]argon2id[$][^$]*[$][^$]*[$][^$]*[$])') FROM station.tbnurseaccesscode
                  WHERE left(accesscodehash::text, 10) = '$argon2id$' ORDER BY accesscodeid;
END
$fn$)sql";

// p_proofs: the workstation's proofs for the legacy codes, one a line.
const char* const kCheckAccessCode = R"sql(
CREATE OR REPLACE FUNCTION station.check_access_code(p_code text, p_proofs text)
RETURNS integer LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
DECLARE
    r record;
    v_subject text;
BEGIN
    -- The access code is the department's, not a person's: its guesses are
    -- slowed for whoever types them, the session's employee or else the
    -- workstation's address.
    SELECT 'access code: ' || coalesce((SELECT s.employeeid FROM password.tbloginsessions s WHERE s.tokendigest = password.connection_session()),
                                       host(inet_client_addr()), 'local')
      INTO v_subject;
    PERFORM password.throttle_check(v_subject);
    FOR r IN SELECT accesscodeid, accesscodehash::text AS h FROM station.tbnurseaccesscode ORDER BY accesscodeid LOOP
        IF password.secret_matches(r.h, p_code, CASE WHEN r.h = ANY(string_to_array(coalesce(p_proofs, ''), E'\n')) THEN r.h END) THEN
            IF left(r.h, 10) = '$argon2id$' THEN
                UPDATE station.tbnurseaccesscode SET accesscodehash = public.crypt(p_code, public.gen_salt('bf', password.hash_cost()))
                 WHERE accesscodeid = r.accesscodeid;
            END IF;
            PERFORM password.note_check('access code', v_subject, false);
            RETURN 1;
        END IF;
    END LOOP;
    PERFORM password.note_check('access code', v_subject, true);
    RETURN 0;
END
$fn$)sql";

// The functions the workstations' role may call; every other one only the
// owner and the functions themselves.
const char* const kPublicFunctions[] = {
    "password.hash_setting(text)",
    "password.check_password(text, text, text, text, text)",
    "password.log_in(text, text, text, text)",
    "password.log_out(text)",
    "password.resume_session(text)",
    "password.change_password(text, text, text, text, text)",
    "station.change_user_rights(text, text, text, text)",
    "station.access_code_settings()",
    "station.check_access_code(text, text)",
    "station.require_verified_actor(text)",
    "password.require_live_session()",
};
const char* const kInternalFunctions[] = {
    "password.secret_matches(text, text, text)",
    "password.throttle_check(text)",
    "password.note_check(text, text, boolean)",
    "password.checked_employee(text, text, text)",
    "password.check_outcome(text, text, text, text)",
    "password.open_session(text)",
    "password.outcome_number(text)",
    "password.session_employee(text)",
    "password.connection_session()",
    "password.log_in_lasts()",
    "password.hash_cost()",
    "password.backend_mark()",
    "password.live_session(text)",
    "password.refuse_session(text)",
    "password.end_lapsed_sessions()",
    "password.bind_session(text)",
    "password.reconnect_within()",
    "password.holder_runs(integer, oid)",
    "password.orphaned_too_long(bytea)",
    "station.holds_right(text, text)",
    "station.audit_row_actor()",
};

} // namespace

const QStringList& applicationRoleFunctions()
{
    static const QStringList names = [] {
        QStringList out;
        for (const char* f : kPublicFunctions)
            out << QLatin1String(f);
        return out;
    }();
    return names;
}

QStringList checkTraceTables() { return {QStringLiteral("password.tbfailedchecks"), QStringLiteral("password.tbcheckcounts")}; }

QStringList guardedWriteFunctions()
{
    QStringList out{QString::fromLatin1(kPgcrypto), QString::fromLatin1(kSessions), QString::fromLatin1(kSessionSeen), QString::fromLatin1(kSessionSigners),
                    QString::fromLatin1(kFailedChecks), QString::fromLatin1(kFailedChecksIndex), QString::fromLatin1(kFailedChecksAddressIndex),
                    QString::fromLatin1(kFailedChecksAgeIndex), QString::fromLatin1(kCheckCounts), QString::fromLatin1(kCheckCountsAgeIndex)};
    for (const char* f : {kDropOtherAnswers, kThrottleCheck, kNoteCheck, kSecretMatches, kCheckedEmployee, kCheckOutcome, kOutcomeNumber, kHashSetting,
                          kHashCost, kLogInLasts, kReconnectWithin, kHolderRuns, kOrphanedTooLong, kBackendMark, kLiveSession, kRefuseSession, kEndLapsedSessions, kBindSession, kConnectionSession, kCheckPassword, kOpenSession, kLogIn, kResumeSession, kLogOut, kSessionEmployee, kHoldsRight, kChangeUserRights, kChangePassword, kRequireLiveSession, kRequireVerifiedActor,
                          kAuditRowActor, kAccessCodeSettings, kCheckAccessCode})
        out << QString::fromUtf8(f).trimmed();
    // A new function may be run by anyone until it is revoked: none is
    // left so for a moment between the set-up and the role's grants.
    for (const char* f : kPublicFunctions)
        out << QStringLiteral("REVOKE ALL ON FUNCTION %1 FROM PUBLIC").arg(QLatin1String(f));
    for (const char* f : kInternalFunctions)
        out << QStringLiteral("REVOKE ALL ON FUNCTION %1 FROM PUBLIC").arg(QLatin1String(f));
    return out;
}

} // namespace hospitaldb
