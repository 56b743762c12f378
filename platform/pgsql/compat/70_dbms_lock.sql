-- DBMS_LOCK over PostgreSQL advisory locks. A lock is a 64-bit advisory
-- key: the id itself for Oracle's numbered locks (0 to 1073741823), and for
-- a named lock a hash of the name with bit 62 set, so that the two kinds
-- never meet. Session locks last until released or until the session
-- ends; release_on_commit locks until the transaction ends. PostgreSQL has
-- only shared and exclusive advisory locks: NL, SS and S are taken shared,
-- SX, SSX and X exclusive, which never lets two holders in that Oracle
-- keeps apart.
-- EXECUTE on the package is USAGE on the schema: a new schema is PUBLIC's
-- until 90_builtin_package_privileges.sql hands it to each login.
DO $$
BEGIN
  IF to_regnamespace('dbms_lock') IS NULL THEN
    CREATE SCHEMA dbms_lock;
    GRANT USAGE ON SCHEMA dbms_lock TO PUBLIC;
  END IF;
END $$;

-- The package constants, read as functions without arguments.
CREATE OR REPLACE FUNCTION dbms_lock.nl_mode() RETURNS integer LANGUAGE sql IMMUTABLE AS 'SELECT 1';
CREATE OR REPLACE FUNCTION dbms_lock.ss_mode() RETURNS integer LANGUAGE sql IMMUTABLE AS 'SELECT 2';
CREATE OR REPLACE FUNCTION dbms_lock.sx_mode() RETURNS integer LANGUAGE sql IMMUTABLE AS 'SELECT 3';
CREATE OR REPLACE FUNCTION dbms_lock.s_mode() RETURNS integer LANGUAGE sql IMMUTABLE AS 'SELECT 4';
CREATE OR REPLACE FUNCTION dbms_lock.ssx_mode() RETURNS integer LANGUAGE sql IMMUTABLE AS 'SELECT 5';
CREATE OR REPLACE FUNCTION dbms_lock.x_mode() RETURNS integer LANGUAGE sql IMMUTABLE AS 'SELECT 6';
CREATE OR REPLACE FUNCTION dbms_lock.maxwait() RETURNS integer LANGUAGE sql IMMUTABLE AS 'SELECT 32767';

-- The handle of a lock name: the same in every session, so nothing needs
-- to be stored or committed.
CREATE OR REPLACE PROCEDURE dbms_lock.allocate_unique(lockname text, OUT lockhandle varchar,
                                                      expiration_secs integer DEFAULT 864000)
  LANGUAGE plpgsql
  AS $$
BEGIN
  IF lockname IS NULL OR lockname = '' OR length(lockname) > 128 OR lockname LIKE 'ORA$%' THEN
    RAISE EXCEPTION 'ORA-20000: ORU-10003: lock name is not valid' USING ERRCODE = '22023';
  END IF;
  lockhandle := 'VLMLOCK' || ((hashtextextended(lockname, 0) & x'3FFFFFFFFFFFFFFF'::bigint)
                              | x'4000000000000000'::bigint)::text;
END
$$;

-- The advisory key of a handle; NULL when it is not one.
CREATE OR REPLACE FUNCTION dbms_lock.handle_key(lockhandle text) RETURNS bigint
  LANGUAGE sql IMMUTABLE
  AS $$
    SELECT CASE WHEN lockhandle ~ '^VLMLOCK[0-9]{19}$' THEN substr(lockhandle, 8)::bigint END
  $$;

-- The mode in which this session holds the key: 'ExclusiveLock',
-- 'ShareLock' or NULL. A loopback session running an autonomous procedure
-- holds what the session it serves holds.
CREATE OR REPLACE FUNCTION dbms_lock.held_mode(key bigint) RETURNS text
  LANGUAGE sql STABLE
  AS $$
    SELECT mode FROM pg_locks
     WHERE locktype = 'advisory' AND granted AND objsubid = 1
       AND pid IN (pg_backend_pid(), oracompat.autonomous_parent())
       AND classid = (key >> 32)::oid AND objid = (key & x'FFFFFFFF'::bigint)::oid
     LIMIT 1
  $$;

-- Marks the transaction as holding a lock granted to be released at
-- commit: the call layer ends a transaction that only read unless it holds
-- one (the session's own locks outlive its transactions).
CREATE OR REPLACE FUNCTION dbms_lock.note_transaction_lock(release_on_commit boolean) RETURNS void
  LANGUAGE plpgsql
  AS $$
BEGIN
  IF release_on_commit THEN
    PERFORM set_config('vlm.transaction_advisory_locks', 'on', true);
  END IF;
END
$$;

-- REQUEST: 0 granted, 1 timed out, 2 deadlock, 3 bad argument, 4 already
-- held by this session; NULL for a NULL key (the callers answer 5, an
-- illegal handle).
CREATE OR REPLACE FUNCTION dbms_lock.request_key(key bigint, lockmode integer, timeout numeric,
                                                 release_on_commit boolean)
  RETURNS integer
  LANGUAGE plpgsql
  AS $$
DECLARE
  shared boolean := lockmode IN (1, 2, 4);
  scope text := CASE WHEN release_on_commit THEN '_xact' ELSE '' END;
  kind text := CASE WHEN lockmode IN (1, 2, 4) THEN '_shared' ELSE '' END;
  previous text := current_setting('lock_timeout');
  granted boolean;
BEGIN
  IF key IS NULL THEN
    RETURN NULL;
  END IF;
  IF lockmode IS NULL OR lockmode NOT BETWEEN 1 AND 6 OR timeout IS NULL OR timeout < 0 THEN
    RETURN 3;
  END IF;
  IF dbms_lock.held_mode(key) IS NOT NULL THEN
    RETURN 4;
  END IF;
  IF timeout = 0 THEN
    EXECUTE format('SELECT pg_try_advisory%s_lock%s($1)', scope, kind) INTO granted USING key;
    IF granted THEN
      PERFORM dbms_lock.note_transaction_lock(release_on_commit);
    END IF;
    RETURN CASE WHEN granted THEN 0 ELSE 1 END;
  END IF;
  PERFORM set_config('lock_timeout',
                     CASE WHEN timeout >= 32767 THEN '0' ELSE ceil(timeout * 1000)::bigint::text END,
                     true);
  BEGIN
    EXECUTE format('SELECT pg_advisory%s_lock%s($1)', scope, kind) USING key;
  EXCEPTION
    WHEN lock_not_available THEN
      PERFORM set_config('lock_timeout', previous, true);
      RETURN 1;
    WHEN deadlock_detected THEN
      PERFORM set_config('lock_timeout', previous, true);
      RETURN 2;
  END;
  PERFORM set_config('lock_timeout', previous, true);
  PERFORM dbms_lock.note_transaction_lock(release_on_commit);
  RETURN 0;
END
$$;

CREATE OR REPLACE FUNCTION dbms_lock.request(id integer, lockmode integer DEFAULT 6,
                                             timeout numeric DEFAULT 32767,
                                             release_on_commit boolean DEFAULT false)
  RETURNS integer
  LANGUAGE sql
  AS $$
    SELECT CASE WHEN id BETWEEN 0 AND 1073741823
                THEN dbms_lock.request_key(id, lockmode, timeout, release_on_commit) ELSE 3 END
  $$;

CREATE OR REPLACE FUNCTION dbms_lock.request(lockhandle varchar, lockmode integer DEFAULT 6,
                                             timeout numeric DEFAULT 32767,
                                             release_on_commit boolean DEFAULT false)
  RETURNS integer
  LANGUAGE sql
  AS $$
    SELECT coalesce(dbms_lock.request_key(dbms_lock.handle_key(lockhandle), lockmode, timeout,
                                          release_on_commit), 5)
  $$;

-- RELEASE: 0 released, 4 not held, 3 held until the transaction ends
-- (a release_on_commit lock, which PostgreSQL cannot give back earlier).
CREATE OR REPLACE FUNCTION dbms_lock.release_key(key bigint) RETURNS integer
  LANGUAGE plpgsql
  SET client_min_messages = error
  AS $$
DECLARE
  mode text := dbms_lock.held_mode(key);
  released boolean;
BEGIN
  IF key IS NULL THEN
    RETURN NULL;
  END IF;
  IF mode IS NULL THEN
    RETURN 4;
  END IF;
  IF mode = 'ShareLock' THEN
    released := pg_advisory_unlock_shared(key);
  ELSE
    released := pg_advisory_unlock(key);
  END IF;
  RETURN CASE WHEN released THEN 0 ELSE 3 END;
END
$$;

CREATE OR REPLACE FUNCTION dbms_lock.release(id integer) RETURNS integer
  LANGUAGE sql
  AS $$ SELECT CASE WHEN id BETWEEN 0 AND 1073741823 THEN dbms_lock.release_key(id) ELSE 3 END $$;

CREATE OR REPLACE FUNCTION dbms_lock.release(lockhandle varchar) RETURNS integer
  LANGUAGE sql
  AS $$ SELECT coalesce(dbms_lock.release_key(dbms_lock.handle_key(lockhandle)), 5) $$;

-- Suspends the session for the seconds given (to the hundredth).
CREATE OR REPLACE FUNCTION dbms_lock.sleep(seconds numeric) RETURNS void
  LANGUAGE sql
  AS $$ SELECT pg_sleep(round(seconds, 2)) $$;
