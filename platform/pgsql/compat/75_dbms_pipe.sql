-- DBMS_PIPE: pipes in the server's shared memory, each of one database,
-- as many as memory holds (platform/oci/server/pipe_area.cpp). The
-- members are C functions of the server module whose path vlmoci-setup
-- gives in the setting vlmoci.server_module; UNPACK_MESSAGE and the
-- constant are written here. EXECUTE on the package is USAGE on the
-- schema (90_builtin_package_privileges.sql).

-- The schema was orafce's, with pipes of its own for the whole cluster:
-- its members there are dropped (once) and the schema kept, with its
-- grants. So are the routines an earlier set-up wrote over them.
DO $$
DECLARE
  orafce oid := (SELECT oid FROM pg_extension WHERE extname = 'orafce');
  member record;
BEGIN
  IF to_regnamespace('dbms_pipe') IS NULL THEN
    CREATE SCHEMA dbms_pipe;
    GRANT USAGE ON SCHEMA dbms_pipe TO PUBLIC;
  END IF;
  FOR member IN
    SELECT format('VIEW %s', c.oid::regclass) AS object FROM pg_class c
      JOIN pg_depend d ON d.classid = 'pg_class'::regclass AND d.objid = c.oid AND d.deptype = 'e'
     WHERE c.relnamespace = 'dbms_pipe'::regnamespace AND d.refobjid = orafce
    UNION ALL
    SELECT format('ROUTINE %s', p.oid::regprocedure) FROM pg_proc p
      JOIN pg_depend d ON d.classid = 'pg_proc'::regclass AND d.objid = p.oid AND d.deptype = 'e'
     WHERE p.pronamespace = 'dbms_pipe'::regnamespace AND d.refobjid = orafce
  LOOP
    EXECUTE format('ALTER EXTENSION orafce DROP %s', member.object);
    EXECUTE format('DROP %s', member.object);
  END LOOP;
  IF EXISTS (SELECT FROM pg_depend d WHERE d.classid = 'pg_namespace'::regclass
               AND d.objid = 'dbms_pipe'::regnamespace AND d.refobjid = orafce AND d.deptype = 'e') THEN
    EXECUTE 'ALTER EXTENSION orafce DROP SCHEMA dbms_pipe';
  END IF;
  FOR member IN SELECT p.oid::regprocedure AS routine FROM pg_proc p
                 WHERE p.pronamespace = 'dbms_pipe'::regnamespace LOOP
    EXECUTE format('DROP ROUTINE %s', member.routine);
  END LOOP;
  DROP FUNCTION IF EXISTS oracompat.pipe_in_database(text);
END $$;

-- The members in C: Oracle's names and parameters, each a function (a
-- member called as a statement drops its result).
DO $$
DECLARE
  module text := current_setting('vlmoci.server_module', true);
  member record;
BEGIN
  IF coalesce(module, '') = '' THEN
    RAISE EXCEPTION 'vlmoci.server_module is not set: run this file through vlmoci-setup';
  END IF;
  FOR member IN SELECT * FROM (VALUES
      ('pack_message(item numeric)', 'void', 'pack_number'),
      ('pack_message(item text)', 'void', 'pack_varchar'),
      ('pack_message(item timestamp)', 'void', 'pack_date'),
      ('pack_message_raw(item bytea)', 'void', 'pack_raw'),
      ('pack_message_rowid(item text)', 'void', 'pack_rowid'),
      ('unpack_message_number()', 'numeric', 'unpack_number'),
      ('unpack_message_text()', 'text', 'unpack_varchar'),
      ('unpack_message_date()', 'timestamp(0)', 'unpack_date'),
      ('unpack_message_raw()', 'bytea', 'unpack_raw'),
      ('unpack_message_rowid()', 'varchar', 'unpack_rowid'),
      ('next_item_type()', 'integer', 'next_item_type'),
      ('reset_buffer()', 'void', 'reset_buffer'),
      ('send_message(pipename text, timeout integer DEFAULT 86400000, maxpipesize integer DEFAULT 8192)',
       'integer', 'send'),
      ('receive_message(pipename text, timeout integer DEFAULT 86400000)', 'integer', 'receive'),
      ('create_pipe(pipename text, maxpipesize integer DEFAULT 8192, private boolean DEFAULT true)',
       'integer', 'create'),
      ('remove_pipe(pipename text)', 'integer', 'remove'),
      ('purge(pipename text)', 'void', 'purge')) AS m(signature, result, symbol)
  LOOP
    EXECUTE format('CREATE FUNCTION dbms_pipe.%s RETURNS %s LANGUAGE c VOLATILE PARALLEL UNSAFE AS %L, %L',
                   member.signature, member.result, module, 'vlmoci_pipe_' || member.symbol);
  END LOOP;
  -- Every pipe of the server's databases, for a superuser: database, name,
  -- owner (NULL for a public pipe), messages, their bytes, size limit.
  EXECUTE format('CREATE OR REPLACE FUNCTION oracompat.pipes() RETURNS TABLE (database oid, name text, '
                 'owner oid, messages integer, bytes bigint, maxpipesize bigint) '
                 'LANGUAGE c VOLATILE PARALLEL UNSAFE AS %L, %L', module, 'vlmoci_pipe_list');
  REVOKE ALL ON FUNCTION oracompat.pipes() FROM PUBLIC;
END $$;

-- The package constant, read as a function without arguments.
CREATE FUNCTION dbms_pipe.maxwait() RETURNS integer LANGUAGE sql IMMUTABLE AS 'SELECT 86400000';

-- A name no other session now connected has, the same for the session's
-- life: its process id and start.
CREATE FUNCTION dbms_pipe.unique_session_name() RETURNS varchar
  LANGUAGE sql STABLE
  SET search_path = pg_catalog, pg_temp
  AS $$
  SELECT 'ORA$PIPE$' || lpad(to_hex(pg_backend_pid()), 8, '0') ||
         lpad(to_hex((extract(epoch FROM s.backend_start) * 1000000)::bigint % 281474976710656), 12, '0')
    FROM pg_stat_get_activity(pg_backend_pid()) s
$$;

-- UNPACK_MESSAGE(item): the next item of the received message, which must
-- be of the variable's type (ORA-06559 when it is not).
CREATE PROCEDURE dbms_pipe.unpack_message(INOUT item anyelement)
  LANGUAGE plpgsql
  AS $$
BEGIN
  CASE pg_typeof(item)
    WHEN 'numeric'::regtype, 'integer'::regtype, 'bigint'::regtype, 'smallint'::regtype,
         'double precision'::regtype, 'real'::regtype THEN
      item := dbms_pipe.unpack_message_number();
    WHEN 'timestamp without time zone'::regtype, 'date'::regtype,
         'timestamp with time zone'::regtype THEN
      item := dbms_pipe.unpack_message_date();
    WHEN 'bytea'::regtype THEN
      item := dbms_pipe.unpack_message_raw();
    ELSE
      item := dbms_pipe.unpack_message_text();
  END CASE;
END
$$;

CREATE PROCEDURE dbms_pipe.unpack_message_raw(INOUT item bytea)
  LANGUAGE plpgsql
  AS $$ BEGIN item := dbms_pipe.unpack_message_raw(); END $$;

CREATE PROCEDURE dbms_pipe.unpack_message_rowid(INOUT item varchar)
  LANGUAGE plpgsql
  AS $$ BEGIN item := dbms_pipe.unpack_message_rowid(); END $$;
