-- Autonomous procedures called from other PL/SQL: the call runs on a
-- loopback session of the server, as the calling login, and commits there
-- whatever the caller's transaction does. DBMS_LOCK treats the locks of the
-- session it serves as its own, as Oracle's autonomous transactions see
-- their session's locks.

-- dblink for the loopback sessions, out of the logins' reach.
CREATE SCHEMA IF NOT EXISTS oracompat_link;
REVOKE ALL ON SCHEMA oracompat_link FROM PUBLIC;
CREATE EXTENSION IF NOT EXISTS dblink SCHEMA oracompat_link;

-- The loopback sessions and the sessions they serve.
CREATE TABLE IF NOT EXISTS oracompat.autonomous_session (
  pid integer NOT NULL,
  started timestamptz NOT NULL,
  parent_pid integer NOT NULL,
  PRIMARY KEY (pid, started));
REVOKE ALL ON oracompat.autonomous_session FROM PUBLIC;

-- The process id of the session this one serves, or NULL.
CREATE OR REPLACE FUNCTION oracompat.autonomous_parent() RETURNS integer
  LANGUAGE sql STABLE SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp AS $$
  SELECT s.parent_pid FROM oracompat.autonomous_session s
   WHERE s.pid = pg_backend_pid()
     AND s.started = (SELECT backend_start FROM pg_stat_get_activity(pg_backend_pid()))
$$;
GRANT EXECUTE ON FUNCTION oracompat.autonomous_parent() TO PUBLIC;

-- Runs the procedure schema.name with its arguments (their text forms) in
-- a transaction of its own. Only procedures declared PRAGMA
-- AUTONOMOUS_TRANSACTION with their owner's rights and IN parameters, and
-- only for a login that may run them.
CREATE OR REPLACE PROCEDURE oracompat.autonomous_call(schema_name text, routine_name text,
                                                      arguments text[])
  LANGUAGE plpgsql SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  link constant text := 'vlm_autonomous';
  caller constant name := session_user;
  routine regprocedure;
  types oid[];
  call text;
  outcome text;
  pending boolean;
BEGIN
  SELECT p.oid, p.proargtypes::oid[] INTO routine, types
    FROM pg_proc p
   WHERE p.pronamespace = to_regnamespace(quote_ident(schema_name)) AND p.proname = routine_name
     AND p.prokind = 'p' AND p.prosecdef AND p.proargmodes IS NULL
     AND p.pronargs = coalesce(array_length(arguments, 1), 0)
     AND p.prosrc LIKE '-- PRAGMA AUTONOMOUS_TRANSACTION%';
  IF routine IS NULL THEN
    RAISE EXCEPTION 'ORA-03001: unimplemented feature: autonomous routine %.% called within another transaction',
      upper(schema_name), upper(routine_name) USING ERRCODE = '0A000';
  END IF;
  IF NOT has_function_privilege(caller, routine, 'EXECUTE') THEN
    RAISE EXCEPTION 'ORA-01031: insufficient privileges' USING ERRCODE = '42501';
  END IF;
  call := 'CALL ' || routine::regproc::text || '(' ||
          coalesce((SELECT string_agg(quote_nullable(a.value) || '::' ||
                                      format_type(types[array_lower(types, 1) + a.n - 1], NULL), ', '
                                      ORDER BY a.n)
                      FROM unnest(arguments) WITH ORDINALITY AS a(value, n)), '') || ')';

  IF coalesce(link = ANY (oracompat_link.dblink_get_connections()), false) IS FALSE THEN
    PERFORM oracompat_link.dblink_connect_u(link, format(
      'dbname=%s host=%s port=%s user=%s application_name=vlm_autonomous',
      quote_literal(current_database()),
      quote_literal(split_part(current_setting('unix_socket_directories'), ',', 1)),
      current_setting('port'), quote_literal(current_user)));
    -- Registered by the loopback session itself, so that the row is there
    -- for it whatever this session's transaction does.
    PERFORM oracompat_link.dblink_exec(link, format(
      'DELETE FROM oracompat.autonomous_session s WHERE NOT EXISTS (SELECT FROM pg_stat_activity a '
      'WHERE a.pid = s.pid AND a.backend_start = s.started); '
      'INSERT INTO oracompat.autonomous_session SELECT pg_backend_pid(), backend_start, %s '
      'FROM pg_stat_get_activity(pg_backend_pid())', pg_backend_pid()));
    -- A lock the caller holds would wait for ever: give up as Oracle does.
    PERFORM oracompat_link.dblink_exec(link,
      'SET vlm_session.autonomous = ''on''; SET lock_timeout = ''10s''');
  END IF;
  PERFORM oracompat_link.dblink_exec(link, format('SET SESSION AUTHORIZATION %I', caller));
  BEGIN
    PERFORM oracompat_link.dblink_exec(link, 'BEGIN');
    PERFORM oracompat_link.dblink_exec(link, call);
    SELECT t.how, t.pending INTO outcome, pending FROM oracompat_link.dblink(link,
      'SELECT current_setting(''vlm.end_transaction'', true), '
      'pg_current_xact_id_if_assigned() IS NOT NULL') AS t(how text, pending boolean);
    -- A routine that neither commits nor rolls back what it wrote fails.
    IF coalesce(outcome, '') = '' AND pending THEN
      RAISE EXCEPTION 'ORA-06519: active autonomous transaction detected and rolled back';
    END IF;
    PERFORM oracompat_link.dblink_exec(link,
      CASE WHEN outcome = 'rollback' THEN 'ROLLBACK' ELSE 'COMMIT' END);
  EXCEPTION WHEN OTHERS THEN
    PERFORM oracompat_link.dblink_exec(link, 'ROLLBACK', false);
    PERFORM oracompat_link.dblink_exec(link, 'RESET SESSION AUTHORIZATION', false);
    RAISE;
  END;
  PERFORM oracompat_link.dblink_exec(link, 'RESET SESSION AUTHORIZATION');
END $$;
GRANT EXECUTE ON PROCEDURE oracompat.autonomous_call(text, text, text[]) TO PUBLIC;
