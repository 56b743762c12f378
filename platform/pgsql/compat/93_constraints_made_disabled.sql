-- A constraint declared DISABLE where it is made (CREATE TABLE, ALTER
-- TABLE ... ADD): added and switched off at once (constraint_state keeps
-- its definition), so no row is checked against it. A CHECK or foreign key
-- is added NOT VALID, leaving the rows there unchecked, and a key that the
-- rows break is kept without being added; the NOT NULL a
-- primary key gives its columns goes again from the columns that did not
-- have it before. Runs with the caller's rights and search path: the
-- definition is the caller's own SQL.
CREATE OR REPLACE FUNCTION oracompat.add_disabled_constraint(table_oid regclass, constraint_name text,
                                                             definition text)
  RETURNS void
  LANGUAGE plpgsql
  AS $$
DECLARE
  not_null int2[];
  column_name name;
BEGIN
  SELECT pg_catalog.array_agg(a.attnum) INTO not_null FROM pg_catalog.pg_attribute a
   WHERE a.attrelid = table_oid AND a.attnum > 0 AND a.attnotnull;
  BEGIN
    EXECUTE pg_catalog.format('ALTER TABLE %s ADD CONSTRAINT %I %s', table_oid, constraint_name, definition)
            || CASE WHEN definition ~* '^\s*(CHECK|FOREIGN)\M' THEN ' NOT VALID' ELSE '' END;
  EXCEPTION WHEN not_null_violation OR unique_violation THEN
    -- A key the rows break: kept switched off without ever being added.
    PERFORM oracompat.keep_disabled_constraint(
      table_oid, constraint_name::name,
      (CASE WHEN definition ~* '^\s*PRIMARY\M' THEN 'p' ELSE 'u' END)::"char", definition);
    RETURN;
  END;
  PERFORM oracompat.constraint_state(table_oid, constraint_name, false, false, false);
  FOR column_name IN SELECT a.attname FROM pg_catalog.pg_attribute a
                      WHERE a.attrelid = table_oid AND a.attnum = ANY (not_null) AND NOT a.attnotnull LOOP
    EXECUTE pg_catalog.format('ALTER TABLE %s ALTER COLUMN %I SET NOT NULL', table_oid, column_name);
  END LOOP;
END
$$;
