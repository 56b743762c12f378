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
