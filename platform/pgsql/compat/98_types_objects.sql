-- SQL types made by CREATE TYPE: an object type is a composite type, a
-- nested table or VARRAY a domain over an array; each has constructors of
-- its own name. The comment on the type says its kind: 'OBJECT', 'TABLE'
-- or 'VARYING ARRAY n'.

-- Drops the type `type_name` of the current schema with its constructors,
-- for DROP TYPE (must_exist) and before CREATE OR REPLACE TYPE makes it
-- again. A table or type that uses it is ORA-02303 unless forced (FORCE
-- drops the columns of the type with it).
CREATE OR REPLACE PROCEDURE oracompat.drop_sql_type(type_name text, force boolean,
                                                    must_exist boolean)
  LANGUAGE plpgsql AS $$
DECLARE
  made oid;
  kind char;
  f regprocedure;
BEGIN
  SELECT t.oid, t.typtype INTO made, kind FROM pg_type t
   WHERE t.typname = type_name AND t.typnamespace = current_schema()::regnamespace
     AND obj_description(t.oid, 'pg_type') ~ '^(OBJECT|TABLE|VARYING ARRAY [0-9]+)$';
  IF made IS NULL THEN
    IF must_exist THEN
      RAISE EXCEPTION 'ORA-04043: object % does not exist', oracompat.oracle_name(type_name)
        USING ERRCODE = 'P4043';
    END IF;
    RETURN;
  END IF;
  FOR f IN SELECT p.oid FROM pg_proc p
            WHERE p.proname = type_name AND p.pronamespace = current_schema()::regnamespace
              AND p.prorettype = made
  LOOP
    EXECUTE format('DROP FUNCTION %s', f);
  END LOOP;
  BEGIN
    EXECUTE format('DROP %s %I.%I %s', CASE kind WHEN 'd' THEN 'DOMAIN' ELSE 'TYPE' END,
                   current_schema(), type_name, CASE WHEN force THEN 'CASCADE' ELSE 'RESTRICT' END);
  EXCEPTION WHEN dependent_objects_still_exist THEN
    RAISE EXCEPTION 'ORA-02303: cannot drop or replace a type with type or table dependents'
      USING ERRCODE = 'P2303';
  END;
END $$;

-- The limit of a VARRAY type: its domain's check.
CREATE OR REPLACE FUNCTION oracompat.varray_within(v anyarray, max_size integer)
  RETURNS boolean LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  IF cardinality(v) > max_size THEN
    RAISE EXCEPTION 'ORA-22909: exceeded maximum VARRAY limit' USING ERRCODE = 'P2909';
  END IF;
  RETURN true;
END $$;

-- The Oracle name of an element type of a collection (`elem`, with the
-- type modifier `typmod`).
CREATE OR REPLACE FUNCTION oracompat.sql_type_name(elem oid) RETURNS text
  LANGUAGE sql STABLE AS $$
  SELECT CASE elem
           WHEN 'numeric'::regtype THEN 'NUMBER'
           WHEN 'varchar'::regtype THEN 'VARCHAR2'
           WHEN 'bpchar'::regtype THEN 'CHAR'
           WHEN 'timestamp'::regtype THEN 'DATE'
           WHEN 'text'::regtype THEN 'CLOB'
           WHEN 'bytea'::regtype THEN 'BLOB'
           ELSE regexp_replace(upper(format_type(elem, NULL)), '^MDSYS\.', '')
         END
$$;

-- The user's types made by CREATE TYPE.
CREATE OR REPLACE VIEW oracompat.user_types AS
  SELECT oracompat.oracle_name(t.typname) AS type_name,
         CASE t.typtype WHEN 'c' THEN 'OBJECT' ELSE 'COLLECTION' END::text AS typecode,
         (SELECT count(*) FROM pg_attribute a
           WHERE t.typtype = 'c' AND a.attrelid = t.typrelid AND a.attnum > 0
             AND NOT a.attisdropped)::numeric AS attributes,
         0::numeric AS methods, 'NO'::text AS predefined, 'NO'::text AS incomplete,
         'YES'::text AS final, 'YES'::text AS instantiable,
         NULL::text AS supertype_owner, NULL::text AS supertype_name
    FROM pg_type t
   WHERE t.typnamespace = current_schema()::regnamespace
     AND obj_description(t.oid, 'pg_type') ~ '^(OBJECT|TABLE|VARYING ARRAY [0-9]+)$';

-- The attributes of the user's object types.
CREATE OR REPLACE VIEW oracompat.user_type_attrs AS
  SELECT oracompat.oracle_name(t.typname) AS type_name, c.column_name AS attr_name,
         NULL::text AS attr_type_mod, NULL::text AS attr_type_owner, c.data_type AS attr_type_name,
         CASE WHEN c.data_type IN ('CHAR', 'VARCHAR2') THEN c.data_length END::numeric AS length,
         c.data_precision::numeric AS precision, c.data_scale::numeric AS scale,
         NULL::text AS character_set_name, c.attnum::numeric AS attr_no
    FROM pg_type t JOIN oracompat.dictionary_column c ON c.attrelid = t.typrelid
   WHERE t.typtype = 'c' AND c.attnum > 0 AND t.typnamespace = current_schema()::regnamespace
     AND obj_description(t.oid, 'pg_type') = 'OBJECT';

-- The user's nested table and VARRAY types.
CREATE OR REPLACE VIEW oracompat.user_coll_types AS
  SELECT oracompat.oracle_name(t.typname) AS type_name,
         CASE WHEN k.kind = 'TABLE' THEN 'TABLE' ELSE 'VARYING ARRAY' END::text AS coll_type,
         substring(k.kind FROM '[0-9]+$')::numeric AS upper_bound,
         NULL::text AS elem_type_mod, NULL::text AS elem_type_owner,
         oracompat.sql_type_name(a.typelem) AS elem_type_name,
         CASE WHEN a.typelem IN ('varchar'::regtype, 'bpchar'::regtype) AND t.typtypmod > 4
              THEN t.typtypmod - 4 END::numeric AS length,
         CASE WHEN a.typelem = 'numeric'::regtype AND t.typtypmod > 4
              THEN ((t.typtypmod - 4) >> 16) & 65535 END::numeric AS precision,
         CASE WHEN a.typelem = 'numeric'::regtype AND t.typtypmod > 4
              THEN (((t.typtypmod - 4) & 2047) # 1024) - 1024 END::numeric AS scale
    FROM pg_type t JOIN pg_type a ON a.oid = t.typbasetype
    CROSS JOIN LATERAL (SELECT obj_description(t.oid, 'pg_type') AS kind) k
   WHERE t.typtype = 'd' AND t.typnamespace = current_schema()::regnamespace
     AND k.kind ~ '^(TABLE|VARYING ARRAY [0-9]+)$';

GRANT SELECT ON oracompat.user_types, oracompat.user_type_attrs, oracompat.user_coll_types TO PUBLIC;
