-- DBMS_PIPE: orafce's pipes, shared by all sessions of the cluster, with
-- what Oracle's package has besides.

-- The package constant, read as a function without arguments.
CREATE OR REPLACE FUNCTION dbms_pipe.maxwait() RETURNS integer LANGUAGE sql IMMUTABLE AS 'SELECT 86400000';

-- UNPACK_MESSAGE(item): the next item of the received message, converted
-- to the caller's variable type.
CREATE OR REPLACE PROCEDURE dbms_pipe.unpack_message(INOUT item anyelement)
  LANGUAGE plpgsql
  AS $$
BEGIN
  CASE dbms_pipe.next_item_type()
    WHEN 0 THEN
      RAISE EXCEPTION 'ORA-06556: the pipe is empty, cannot fulfill the unpack_message request'
        USING ERRCODE = 'P0001';
    WHEN 9 THEN
      item := dbms_pipe.unpack_message_number();
    WHEN 12 THEN
      item := dbms_pipe.unpack_message_date();
    WHEN 13 THEN
      item := dbms_pipe.unpack_message_timestamp();
    WHEN 23 THEN
      item := dbms_pipe.unpack_message_bytea();
    ELSE
      item := dbms_pipe.unpack_message_text();
  END CASE;
END
$$;

-- Oracle's pipes belong to one database, orafce's to the whole cluster: the
-- members that name a pipe take it within the current database. orafce's
-- members written in C are renamed with a leading "cluster_" (once) and
-- called with the pipe's name behind the database's number; its overloads
-- in SQL call these by their old names, so they reach the wrappers.
DO $$
DECLARE
  member record;
BEGIN
  FOR member IN
    SELECT p.oid::regprocedure AS signature, p.proname FROM pg_proc p
      JOIN pg_language l ON l.oid = p.prolang
      JOIN pg_depend d ON d.classid = 'pg_proc'::regclass AND d.objid = p.oid AND d.deptype = 'e'
     WHERE p.pronamespace = 'dbms_pipe'::regnamespace AND l.lanname = 'c'
       AND p.proname IN ('send_message', 'receive_message', 'create_pipe', 'purge', 'remove_pipe')
  LOOP
    EXECUTE format('ALTER FUNCTION %s RENAME TO %I', member.signature, 'cluster_' || member.proname);
  END LOOP;
END
$$;

CREATE OR REPLACE FUNCTION oracompat.pipe_in_database(pipe_name text) RETURNS text
  LANGUAGE sql STABLE
  AS $$ SELECT (SELECT oid FROM pg_database WHERE datname = current_database())::text || '$' || pipe_name $$;

CREATE OR REPLACE FUNCTION dbms_pipe.send_message(pipe_name text, timeout integer, size integer)
  RETURNS integer LANGUAGE sql VOLATILE
  AS $$ SELECT dbms_pipe.cluster_send_message(oracompat.pipe_in_database(pipe_name), timeout, size) $$;
CREATE OR REPLACE FUNCTION dbms_pipe.receive_message(pipe_name text, timeout integer)
  RETURNS integer LANGUAGE sql VOLATILE
  AS $$ SELECT dbms_pipe.cluster_receive_message(oracompat.pipe_in_database(pipe_name), timeout) $$;
CREATE OR REPLACE FUNCTION dbms_pipe.create_pipe(pipe_name text, size integer, private boolean)
  RETURNS void LANGUAGE sql VOLATILE
  AS $$ SELECT dbms_pipe.cluster_create_pipe(oracompat.pipe_in_database(pipe_name), size, private) $$;
CREATE OR REPLACE FUNCTION dbms_pipe.create_pipe(pipe_name text, size integer)
  RETURNS void LANGUAGE sql VOLATILE
  AS $$ SELECT dbms_pipe.cluster_create_pipe(oracompat.pipe_in_database(pipe_name), size) $$;
CREATE OR REPLACE FUNCTION dbms_pipe.create_pipe(pipe_name text)
  RETURNS void LANGUAGE sql VOLATILE
  AS $$ SELECT dbms_pipe.cluster_create_pipe(oracompat.pipe_in_database(pipe_name)) $$;
CREATE OR REPLACE FUNCTION dbms_pipe.purge(pipe_name text)
  RETURNS void LANGUAGE sql VOLATILE STRICT
  AS $$ SELECT dbms_pipe.cluster_purge(oracompat.pipe_in_database(pipe_name)) $$;
CREATE OR REPLACE FUNCTION dbms_pipe.remove_pipe(pipe_name text)
  RETURNS void LANGUAGE sql VOLATILE STRICT
  AS $$ SELECT dbms_pipe.cluster_remove_pipe(oracompat.pipe_in_database(pipe_name)) $$;
