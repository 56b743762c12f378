-- DBMS_SQL: cursors over Oracle texts, translated as EXECUTE IMMEDIATE
-- translates them and run with the caller's rights.
--
-- A cursor is a number of the session; its state (the translated text, the
-- names of its placeholders in order, the bound values, the defined columns
-- and the row last fetched) is a session setting "oracompat.dbms_sql_N"
-- holding a jsonb object, and a query's rows come from the portal
-- "dbms_sql_N" (open until the transaction ends). orafce's members of the
-- schema are renamed with a leading "orafce_" (once) and closed to logins.
DO $$
DECLARE
  member record;
BEGIN
  FOR member IN
    SELECT p.oid::regprocedure AS signature, p.proname, p.prokind FROM pg_proc p
      JOIN pg_depend d ON d.classid = 'pg_proc'::regclass AND d.objid = p.oid AND d.deptype = 'e'
     WHERE p.pronamespace = 'dbms_sql'::regnamespace AND p.proname NOT LIKE 'orafce\_%'
  LOOP
    EXECUTE format('ALTER ROUTINE %s RENAME TO %I', member.signature, 'orafce_' || member.proname);
    EXECUTE format('REVOKE EXECUTE ON ROUTINE %s FROM PUBLIC', member.signature);
  END LOOP;
END
$$;

-- The language flags of PARSE (all parse the same way).
CREATE OR REPLACE FUNCTION dbms_sql.v6() RETURNS integer LANGUAGE sql IMMUTABLE AS 'SELECT 0';
CREATE OR REPLACE FUNCTION dbms_sql.native() RETURNS integer LANGUAGE sql IMMUTABLE AS 'SELECT 1';
CREATE OR REPLACE FUNCTION dbms_sql.v7() RETURNS integer LANGUAGE sql IMMUTABLE AS 'SELECT 2';

CREATE OR REPLACE FUNCTION oracompat.dbms_sql_fail(message text) RETURNS void
  LANGUAGE plpgsql
  AS $$ BEGIN RAISE EXCEPTION '%', message USING ERRCODE = 'P0001'; END $$;

-- The state of an open cursor; ORA-01001 for any other number.
CREATE OR REPLACE FUNCTION oracompat.dbms_sql_state(c numeric) RETURNS jsonb
  LANGUAGE plpgsql STABLE
  AS $$
DECLARE
  state text;
BEGIN
  IF c IS NOT NULL AND c = trunc(c) AND c BETWEEN 1 AND 2147483647 THEN
    state := current_setting('oracompat.dbms_sql_' || c::bigint, true);
  END IF;
  IF coalesce(state, '') = '' THEN
    PERFORM oracompat.dbms_sql_fail('ORA-01001: invalid cursor');
  END IF;
  RETURN state::jsonb;
END
$$;

CREATE OR REPLACE FUNCTION oracompat.dbms_sql_save(c numeric, state jsonb) RETURNS void
  LANGUAGE sql
  AS $$ SELECT set_config('oracompat.dbms_sql_' || c::bigint, coalesce(state::text, ''), false) $$;

-- Closes the portal of a cursor when it is open.
CREATE OR REPLACE FUNCTION oracompat.dbms_sql_close_portal(c numeric) RETURNS void
  LANGUAGE plpgsql
  AS $$
DECLARE
  portal refcursor := 'dbms_sql_' || c::bigint;
BEGIN
  IF EXISTS (SELECT 1 FROM pg_cursors WHERE name = portal::text) THEN
    CLOSE portal;
  END IF;
END
$$;

-- The placeholders of an Oracle text in order, upper case, once per use.
CREATE OR REPLACE FUNCTION oracompat.dbms_sql_placeholders(statement text) RETURNS text[]
  LANGUAGE sql IMMUTABLE
  AS $$
  SELECT coalesce(array_agg(upper(m[1]) ORDER BY n), '{}')
    FROM regexp_matches(
           regexp_replace(regexp_replace(regexp_replace(regexp_replace(statement,
             '''([^'']|'''')*''', ' ', 'g'),
             '"[^"]*"', ' ', 'g'),
             '--[^\n]*', ' ', 'g'),
             '/\*([^*]|\*+[^*/])*\*+/', ' ', 'g'),
           ':([A-Za-z0-9_#$]+)', 'g') WITH ORDINALITY AS found(m, n)
$$;

-- A translated text whose placeholder $k reads the k-th element of the
-- one text array parameter, cast to the type of the value bound there.
CREATE OR REPLACE FUNCTION oracompat.dbms_sql_cast_placeholders(statement text, types text[])
  RETURNS text
  LANGUAGE plpgsql IMMUTABLE
  AS $$
DECLARE
  out text := '';
  i integer := 1;
  len integer := length(statement);
  ch text;
  quote text;
  digits text;
BEGIN
  WHILE i <= len LOOP
    ch := substr(statement, i, 1);
    IF quote IS NOT NULL THEN
      out := out || ch;
      IF ch = quote THEN
        quote := NULL;
      END IF;
      i := i + 1;
    ELSIF ch IN ('''', '"') THEN
      quote := ch;
      out := out || ch;
      i := i + 1;
    ELSIF ch = '$' AND substr(statement, i + 1, 1) ~ '[0-9]' THEN
      digits := substring(substr(statement, i + 1) FROM '^[0-9]+');
      out := out || '($1[' || digits || ']::' || types[digits::integer] || ')';
      i := i + 1 + length(digits);
    ELSE
      out := out || ch;
      i := i + 1;
    END IF;
  END LOOP;
  RETURN out;
END
$$;

CREATE OR REPLACE FUNCTION dbms_sql.open_cursor() RETURNS integer
  LANGUAGE plpgsql
  AS $$
DECLARE
  c integer := coalesce(nullif(current_setting('oracompat.dbms_sql_next', true), '')::integer, 0) + 1;
BEGIN
  PERFORM set_config('oracompat.dbms_sql_next', c::text, false);
  PERFORM oracompat.dbms_sql_save(c, '{"binds": {}, "defined": {}}');
  RETURN c;
END
$$;

CREATE OR REPLACE FUNCTION dbms_sql.is_open(c numeric) RETURNS boolean
  LANGUAGE sql STABLE
  AS $$
  SELECT c IS NOT NULL AND c = trunc(c) AND c BETWEEN 1 AND 2147483647
     AND coalesce(current_setting('oracompat.dbms_sql_' || c::bigint, true), '') <> ''
$$;

-- CLOSE_CURSOR(c): the variable becomes NULL, as in Oracle.
CREATE OR REPLACE PROCEDURE dbms_sql.close_cursor(INOUT c numeric)
  LANGUAGE plpgsql
  AS $$
BEGIN
  PERFORM oracompat.dbms_sql_state(c);
  PERFORM oracompat.dbms_sql_close_portal(c);
  PERFORM oracompat.dbms_sql_save(c, NULL);
  c := NULL;
END
$$;

-- The same for a PLS_INTEGER or BINARY_INTEGER variable.
CREATE OR REPLACE PROCEDURE dbms_sql.close_cursor(INOUT c integer)
  LANGUAGE plpgsql
  AS $$
DECLARE
  id numeric := c;
BEGIN
  CALL dbms_sql.close_cursor(id);
  c := NULL;
END
$$;

-- PARSE: DDL runs here, as Oracle runs it at parse; other statements wait
-- for EXECUTE.
CREATE OR REPLACE PROCEDURE dbms_sql.parse(c numeric, statement text, language_flag numeric)
  LANGUAGE plpgsql
  AS $$
DECLARE
  state jsonb := oracompat.dbms_sql_state(c);
  translated text;
  kind text := 'dml';
BEGIN
  PERFORM oracompat.dbms_sql_close_portal(c);
  state := jsonb_build_object('binds', '{}'::jsonb, 'defined', '{}'::jsonb);
  PERFORM oracompat.dbms_sql_save(c, state);
  translated := oracompat.dynamic_sql(statement);
  IF translated ~ ';\nSELECT oracompat\.end_transaction\(''commit''\)$' THEN
    EXECUTE translated;
    kind := 'done';
  ELSIF regexp_replace(statement, '^(\s+|--[^\n]*(\n|$)|/\*([^*]|\*+[^*/])*\*+/)+', '')
          ~* '^(\(\s*)*(SELECT|WITH)\M' THEN
    kind := 'query';
  END IF;
  PERFORM oracompat.dbms_sql_save(c, state || jsonb_build_object(
    'sql', translated, 'kind', kind, 'names', to_jsonb(oracompat.dbms_sql_placeholders(statement)),
    'fetched', 0));
END
$$;

-- The type a value converts to: a CHAR variable's whole length (a plain
-- "character" is one character long).
CREATE OR REPLACE FUNCTION oracompat.dbms_sql_type(type regtype) RETURNS text
  LANGUAGE sql IMMUTABLE
  AS $$ SELECT CASE type WHEN 'character'::regtype THEN 'bpchar' ELSE type::text END $$;

-- BIND_VARIABLE: the value as text and its type, for every use of the name.
CREATE OR REPLACE FUNCTION oracompat.dbms_sql_bind(c numeric, name text, value text, type text)
  RETURNS void
  LANGUAGE plpgsql
  AS $$
DECLARE
  state jsonb := oracompat.dbms_sql_state(c);
  key text := upper(ltrim(name, ':'));
BEGIN
  IF NOT coalesce(state -> 'names', '[]') ? key THEN
    PERFORM oracompat.dbms_sql_fail('ORA-01006: bind variable does not exist');
  END IF;
  PERFORM oracompat.dbms_sql_save(c, jsonb_set(state, ARRAY['binds', key],
    jsonb_build_object('v', value, 't', type)));
END
$$;

CREATE OR REPLACE PROCEDURE dbms_sql.bind_variable(c numeric, name text, value anyelement)
  LANGUAGE sql
  AS $$ SELECT oracompat.dbms_sql_bind(c, name, value::text, oracompat.dbms_sql_type(pg_typeof(value))) $$;
CREATE OR REPLACE PROCEDURE dbms_sql.bind_variable(c numeric, name text, value anyelement,
                                                   out_value_size numeric)
  LANGUAGE sql
  AS $$ SELECT oracompat.dbms_sql_bind(c, name, value::text, oracompat.dbms_sql_type(pg_typeof(value))) $$;
-- A literal binds as text.
CREATE OR REPLACE PROCEDURE dbms_sql.bind_variable(c numeric, name text, value text)
  LANGUAGE sql
  AS $$ SELECT oracompat.dbms_sql_bind(c, name, value, 'text') $$;
CREATE OR REPLACE PROCEDURE dbms_sql.bind_variable(c numeric, name text, value text,
                                                   out_value_size numeric)
  LANGUAGE sql
  AS $$ SELECT oracompat.dbms_sql_bind(c, name, value, 'text') $$;

CREATE OR REPLACE PROCEDURE dbms_sql.define_column(c numeric, pos numeric, column_value anyelement)
  LANGUAGE plpgsql
  AS $$
DECLARE
  state jsonb := oracompat.dbms_sql_state(c);
BEGIN
  IF state ->> 'kind' IS DISTINCT FROM 'query' THEN
    PERFORM oracompat.dbms_sql_fail('ORA-01007: variable not in select list');
  END IF;
  PERFORM oracompat.dbms_sql_save(c, jsonb_set(state, ARRAY['defined', pos::bigint::text],
                                                to_jsonb(pg_typeof(column_value)::text)));
END
$$;

CREATE OR REPLACE PROCEDURE dbms_sql.define_column(c numeric, pos numeric,
                                                   column_value anyelement, column_size numeric)
  LANGUAGE sql
  AS $$ CALL dbms_sql.define_column(c, pos, column_value) $$;

-- EXECUTE: the rows a DML statement processed; 0 for a query (its rows
-- come with FETCH_ROWS) and for DDL.
CREATE OR REPLACE FUNCTION dbms_sql.execute(c numeric) RETURNS integer
  LANGUAGE plpgsql
  AS $$
DECLARE
  state jsonb := oracompat.dbms_sql_state(c);
  names text[];
  types text[] := '{}';
  bound text[] := '{}';
  name text;
  statement text;
  portal refcursor := 'dbms_sql_' || c::bigint;
  processed integer := 0;
BEGIN
  IF state ->> 'sql' IS NULL THEN
    PERFORM oracompat.dbms_sql_fail('ORA-01003: no statement parsed');
  END IF;
  IF state ->> 'kind' = 'done' THEN
    RETURN 0;
  END IF;
  SELECT coalesce(array_agg(value ORDER BY n), '{}') INTO names
    FROM jsonb_array_elements_text(state -> 'names') WITH ORDINALITY AS e(value, n);
  FOREACH name IN ARRAY names LOOP
    IF NOT state -> 'binds' ? name THEN
      PERFORM oracompat.dbms_sql_fail('ORA-01008: not all variables bound');
    END IF;
    types := types || (state -> 'binds' -> name ->> 't');
    bound := bound || (state -> 'binds' -> name ->> 'v');
  END LOOP;
  statement := oracompat.dbms_sql_cast_placeholders(state ->> 'sql', types);
  PERFORM oracompat.dbms_sql_close_portal(c);
  IF state ->> 'kind' = 'query' THEN
    OPEN portal FOR EXECUTE statement USING bound;
  ELSIF cardinality(names) = 0 THEN
    EXECUTE statement;
    GET DIAGNOSTICS processed = ROW_COUNT;
  ELSE
    EXECUTE statement USING bound;
    GET DIAGNOSTICS processed = ROW_COUNT;
  END IF;
  PERFORM oracompat.dbms_sql_save(c, state - 'row' - 'ended' || jsonb_build_object('fetched', 0));
  RETURN processed;
END
$$;

-- FETCH_ROWS: 1 with the next row, 0 at the end; fetching again after the
-- end (or without an executed query) is ORA-01002.
CREATE OR REPLACE FUNCTION dbms_sql.fetch_rows(c numeric) RETURNS integer
  LANGUAGE plpgsql
  AS $$
DECLARE
  state jsonb := oracompat.dbms_sql_state(c);
  portal refcursor := 'dbms_sql_' || c::bigint;
  fetched record;
BEGIN
  PERFORM set_config('oracompat.dbms_sql_last', c::bigint::text, false);
  IF state ? 'ended' OR state ->> 'kind' IS DISTINCT FROM 'query'
     OR NOT EXISTS (SELECT 1 FROM pg_cursors WHERE name = portal::text) THEN
    PERFORM oracompat.dbms_sql_fail('ORA-01002: fetch out of sequence');
  END IF;
  FETCH portal INTO fetched;
  IF NOT FOUND THEN
    PERFORM oracompat.dbms_sql_save(c, state - 'row' || '{"ended": true}');
    RETURN 0;
  END IF;
  PERFORM oracompat.dbms_sql_save(c, state || jsonb_build_object(
    'row', row_to_json(fetched)::text, 'fetched', (state ->> 'fetched')::integer + 1));
  RETURN 1;
END
$$;

-- EXECUTE_AND_FETCH(c, exact): with exact, a query without rows is
-- ORA-01403 and one of more rows than one ORA-01422.
DROP FUNCTION IF EXISTS dbms_sql.execute_and_fetch(numeric);
CREATE OR REPLACE FUNCTION dbms_sql.execute_and_fetch(c numeric, exact boolean DEFAULT false)
  RETURNS integer
  LANGUAGE plpgsql
  AS $$
DECLARE
  portal refcursor := 'dbms_sql_' || c::bigint;
  fetched integer;
BEGIN
  PERFORM dbms_sql.execute(c);
  fetched := dbms_sql.fetch_rows(c);
  IF exact AND fetched = 0 THEN
    PERFORM oracompat.dbms_sql_fail('ORA-01403: no data found');
  ELSIF exact THEN
    MOVE FORWARD 1 FROM portal;
    IF FOUND THEN
      PERFORM oracompat.dbms_sql_fail('ORA-01422: exact fetch returns more than requested number of rows');
    END IF;
  END IF;
  RETURN fetched;
END
$$;

-- The rows fetched since its last EXECUTE by the cursor last fetched from.
CREATE OR REPLACE FUNCTION dbms_sql.last_row_count() RETURNS integer
  LANGUAGE sql STABLE
  AS $$
  SELECT coalesce((nullif(current_setting('oracompat.dbms_sql_' ||
                    coalesce(nullif(current_setting('oracompat.dbms_sql_last', true), ''), '0'), true),
                  '')::jsonb ->> 'fetched')::integer, 0)
$$;

-- COLUMN_VALUE: the fetched row's column in the caller's variable type; a
-- column not defined is ORA-01007.
CREATE OR REPLACE PROCEDURE dbms_sql.column_value(c numeric, pos numeric, INOUT value anyelement)
  LANGUAGE plpgsql
  AS $$
DECLARE
  state jsonb := oracompat.dbms_sql_state(c);
  item text;
BEGIN
  IF NOT state -> 'defined' ? pos::bigint::text THEN
    PERFORM oracompat.dbms_sql_fail('ORA-01007: variable not in select list');
  END IF;
  IF NOT state ? 'row' THEN
    PERFORM oracompat.dbms_sql_fail('ORA-01002: fetch out of sequence');
  END IF;
  SELECT e.value INTO item FROM json_each_text((state ->> 'row')::json) WITH ORDINALITY AS e(key, value, n)
   WHERE e.n = pos;
  EXECUTE format('SELECT $1::%s', oracompat.dbms_sql_type(pg_typeof(value))) INTO value USING item;
END
$$;
