-- Statistics of a table: its owner's, or a login's holding ANALYZE ANY
-- (through a routine of the set-up's, which may analyze any table);
-- another user who may use the table gets ORA-01031, one who may not
-- ORA-00942, where PostgreSQL would skip the table with a warning and
-- succeed.
CREATE OR REPLACE FUNCTION oracompat.analyze_relation(relation oid) RETURNS void
  LANGUAGE plpgsql
  SET search_path = pg_catalog, pg_temp
  AS $$
DECLARE
  owner oid;
  kind "char";
BEGIN
  SELECT c.relowner, c.relkind INTO owner, kind FROM pg_class c WHERE c.oid = relation;
  IF kind IS NULL OR NOT has_table_privilege(relation,
                                             'SELECT, INSERT, UPDATE, DELETE, TRUNCATE, REFERENCES, TRIGGER') THEN
    RAISE EXCEPTION 'ORA-00942: table or view does not exist' USING ERRCODE = '42P01';
  END IF;
  IF kind = 'v' THEN
    RAISE EXCEPTION 'ORA-01702: a view is not appropriate here' USING ERRCODE = '42809';
  END IF;
  IF kind NOT IN ('r', 'p', 'm') THEN
    RAISE EXCEPTION 'ORA-00942: table or view does not exist' USING ERRCODE = '42P01';
  END IF;
  IF pg_has_role(owner, 'USAGE') THEN
    EXECUTE format('ANALYZE %s', relation::regclass);
  ELSE
    PERFORM oracompat.analyze_any(relation);
  END IF;
END
$$;

CREATE OR REPLACE FUNCTION oracompat.analyze_any(relation oid) RETURNS void
  LANGUAGE plpgsql SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp
  AS $$
BEGIN
  IF NOT oracompat.holds_system_privilege('ANALYZE ANY') THEN
    RAISE EXCEPTION 'ORA-01031: insufficient privileges' USING ERRCODE = '42501';
  END IF;
  EXECUTE format('ANALYZE %s', relation::regclass);
END
$$;

-- The relation a name gives in the caller's search path; ORA-00942 when
-- there is none.
CREATE OR REPLACE FUNCTION oracompat.existing_relation(table_name text) RETURNS regclass
  LANGUAGE plpgsql STABLE
  AS $$
DECLARE
  relation regclass := to_regclass(table_name);
BEGIN
  IF relation IS NULL THEN
    RAISE EXCEPTION 'ORA-00942: table or view does not exist' USING ERRCODE = '42P01';
  END IF;
  RETURN relation;
END
$$;

-- ANALYZE TABLE name.
CREATE OR REPLACE FUNCTION oracompat.analyze_table(table_name text) RETURNS void
  LANGUAGE sql
  AS $$ SELECT oracompat.analyze_relation(oracompat.existing_relation(table_name)) $$;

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
  PERFORM oracompat.analyze_relation(table_oid);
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
  PERFORM oracompat.analyze_relation(table_oid);
EXCEPTION WHEN undefined_table OR insufficient_privilege OR wrong_object_type THEN
  RAISE EXCEPTION 'ORA-20000: Unable to analyze TABLE "%"."%", insufficient privileges or does not exist',
    upper(ownname), upper(tabname) USING ERRCODE = 'P0001';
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
    PERFORM oracompat.analyze_relation(t);
  END LOOP;
EXCEPTION WHEN undefined_table OR insufficient_privilege THEN
  RAISE EXCEPTION 'ORA-20000: Insufficient privileges to analyze an object in Schema' USING ERRCODE = 'P0001';
END
$$;
