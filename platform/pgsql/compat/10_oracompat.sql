-- The schema of Oracle compatibility objects named by translated statements.
CREATE SCHEMA IF NOT EXISTS oracompat;
GRANT USAGE ON SCHEMA oracompat TO PUBLIC;

-- Oracle's one-row table.
CREATE OR REPLACE VIEW oracompat.dual AS SELECT 'X'::varchar(1) AS dummy;
GRANT SELECT ON oracompat.dual TO PUBLIC;

-- SYSDATE: the time of the statement in the session's time zone, whole
-- seconds (Oracle's DATE has no fraction).
CREATE OR REPLACE FUNCTION oracompat.sysdate() RETURNS timestamp(0)
  LANGUAGE sql STABLE PARALLEL SAFE
  AS $$ SELECT date_trunc('second', statement_timestamp())::timestamp(0) $$;

-- Names. PostgreSQL folds unquoted names to lower case, Oracle to upper
-- case; a quoted Oracle name is kept in the catalogue with the case of its
-- letters swapped, so that "lower" never meets the unquoted LOWER. The
-- mapping is its own inverse.

-- A PostgreSQL name as Oracle shows it ('states' is STATES, 'LOWER' the
-- quoted "lower"): the case of its ASCII letters swapped. The dictionary
-- views apply it to every catalogue row they read; it is the server
-- module's (vlmoci-setup names the module in vlmoci.server_module).
DO $$
DECLARE
  module text := current_setting('vlmoci.server_module', true);
BEGIN
  IF coalesce(module, '') = '' THEN
    RAISE EXCEPTION 'vlmoci.server_module is not set: run this file through vlmoci-setup';
  END IF;
  EXECUTE format('CREATE OR REPLACE FUNCTION oracompat.oracle_name(name text) RETURNS text '
                 'LANGUAGE c IMMUTABLE STRICT PARALLEL SAFE AS %L, %L',
                 module, 'vlmoci_oracle_name');
END $$;

-- The PostgreSQL name of an Oracle name as the dictionary shows it
-- ('STATES', 'lower').
CREATE OR REPLACE FUNCTION oracompat.pg_name(oracle_name text) RETURNS text
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$ SELECT oracompat.oracle_name(oracle_name) $$;

-- The PostgreSQL name of a name as SQL writes it: unquoted it is folded
-- (States is STATES), quoted ('"States"') it keeps its case.
CREATE OR REPLACE FUNCTION oracompat.pg_name_as_written(name text) RETURNS text
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$ SELECT CASE WHEN name ~ '^".+"$' THEN oracompat.pg_name(substr(name, 2, length(name) - 2))
                    ELSE translate(name, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz') END $$;
