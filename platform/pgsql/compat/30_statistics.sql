-- ANALYZE INDEX: PostgreSQL gathers statistics per table, so the index's
-- table is analyzed.
CREATE OR REPLACE FUNCTION oracompat.analyze_index(index_name text) RETURNS void
  LANGUAGE plpgsql
  AS $$
DECLARE
  table_oid oid;
BEGIN
  SELECT i.indrelid INTO table_oid FROM pg_index i WHERE i.indexrelid = to_regclass(index_name);
  IF table_oid IS NULL THEN
    RAISE EXCEPTION 'ORA-01418: specified index does not exist' USING ERRCODE = '42704';
  END IF;
  EXECUTE format('ANALYZE %s', table_oid::regclass);
END
$$;

-- DBMS_STATS procedures, with Oracle's parameter names.
CREATE SCHEMA IF NOT EXISTS dbms_stats;
GRANT USAGE ON SCHEMA dbms_stats TO PUBLIC;

CREATE OR REPLACE FUNCTION dbms_stats.qualified(owner text, name text) RETURNS text
  LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$
    SELECT CASE WHEN owner IS NULL THEN quote_ident(oracompat.pg_name_as_written(name))
                ELSE quote_ident(oracompat.pg_name_as_written(owner)) || '.' || quote_ident(oracompat.pg_name_as_written(name)) END
  $$;

CREATE OR REPLACE PROCEDURE dbms_stats.gather_table_stats(
    ownname text, tabname text, partname text DEFAULT NULL, estimate_percent numeric DEFAULT NULL,
    block_sample boolean DEFAULT false, method_opt text DEFAULT NULL, degree numeric DEFAULT NULL,
    granularity text DEFAULT NULL, cascade boolean DEFAULT NULL)
  LANGUAGE plpgsql
  AS $$
DECLARE
  table_oid oid := to_regclass(dbms_stats.qualified(ownname, tabname));
BEGIN
  IF table_oid IS NULL THEN
    RAISE EXCEPTION 'ORA-20000: Unable to analyze TABLE "%"."%", insufficient privileges or does not exist',
      upper(ownname), upper(tabname) USING ERRCODE = 'P0001';
  END IF;
  EXECUTE format('ANALYZE %s', table_oid::regclass);
END
$$;

CREATE OR REPLACE PROCEDURE dbms_stats.gather_index_stats(
    ownname text, indname text, partname text DEFAULT NULL, estimate_percent numeric DEFAULT NULL)
  LANGUAGE plpgsql
  AS $$
BEGIN
  PERFORM oracompat.analyze_index(dbms_stats.qualified(ownname, indname));
END
$$;

CREATE OR REPLACE PROCEDURE dbms_stats.gather_schema_stats(
    ownname text, estimate_percent numeric DEFAULT NULL, block_sample boolean DEFAULT false,
    method_opt text DEFAULT NULL, degree numeric DEFAULT NULL, granularity text DEFAULT NULL,
    cascade boolean DEFAULT NULL)
  LANGUAGE plpgsql
  AS $$
DECLARE
  t regclass;
BEGIN
  FOR t IN SELECT c.oid::regclass FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
            WHERE n.nspname = oracompat.pg_name_as_written(ownname) AND c.relkind IN ('r', 'm', 'p') LOOP
    EXECUTE format('ANALYZE %s', t);
  END LOOP;
END
$$;
