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

-- The PostgreSQL name of an Oracle name given as text: a plain upper-case
-- name ('STATES') is folded to lower case as unquoted names are.
CREATE OR REPLACE FUNCTION oracompat.pg_name(oracle_name text) RETURNS text
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$ SELECT CASE WHEN oracle_name ~ '^[A-Z][A-Z0-9_$#]*$' THEN lower(oracle_name) ELSE oracle_name END $$;
