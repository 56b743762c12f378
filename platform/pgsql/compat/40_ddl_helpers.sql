-- ALTER TABLE ... DROP PRIMARY KEY: the key's constraint is found by kind,
-- whatever its name.
CREATE OR REPLACE FUNCTION oracompat.drop_primary_key(table_name text) RETURNS void
  LANGUAGE plpgsql
  AS $$
DECLARE
  table_oid oid := table_name::regclass;
  key_name name;
BEGIN
  SELECT conname INTO key_name FROM pg_constraint WHERE conrelid = table_oid AND contype = 'p';
  IF key_name IS NULL THEN
    RAISE EXCEPTION 'ORA-02441: Cannot drop nonexistent primary key' USING ERRCODE = '42704';
  END IF;
  EXECUTE format('ALTER TABLE %s DROP CONSTRAINT %I', table_oid::regclass, key_name);
END
$$;

-- ALTER TABLE ... ENABLE/DISABLE CONSTRAINT and PRIMARY KEY. PostgreSQL
-- cannot switch a constraint off: it stays in force and only its existence
-- is checked, as Oracle checks it. A NULL name means the primary key.
CREATE OR REPLACE FUNCTION oracompat.constraint_state(table_oid regclass, constraint_name text,
                                                      enable boolean)
  RETURNS void
  LANGUAGE plpgsql
  AS $$
BEGIN
  IF constraint_name IS NULL THEN
    IF NOT EXISTS (SELECT 1 FROM pg_constraint WHERE conrelid = table_oid AND contype = 'p') THEN
      IF enable THEN
        RAISE EXCEPTION 'ORA-02432: cannot enable primary key - primary key not defined for table'
          USING ERRCODE = '42704';
      END IF;
      RAISE EXCEPTION 'ORA-02433: cannot disable primary key - primary key not defined for table'
        USING ERRCODE = '42704';
    END IF;
  ELSIF NOT EXISTS (SELECT 1 FROM pg_constraint WHERE conrelid = table_oid AND conname = constraint_name) THEN
    IF enable THEN
      RAISE EXCEPTION 'ORA-02430: cannot enable constraint (%) - no such constraint', oracompat.oracle_name(constraint_name)
        USING ERRCODE = '42704';
    END IF;
    RAISE EXCEPTION 'ORA-02431: cannot disable constraint (%) - no such constraint', oracompat.oracle_name(constraint_name)
      USING ERRCODE = '42704';
  END IF;
END
$$;

-- GRANT SELECT on a sequence: Oracle's grantee may take next values, which
-- PostgreSQL allows with USAGE. Objects that are no sequence are left alone.
CREATE OR REPLACE FUNCTION oracompat.grant_sequence_use(object_name text, grantees text[],
                                                        with_grant_option boolean)
  RETURNS void
  LANGUAGE plpgsql
  AS $$
DECLARE
  sequence_oid oid;
  grantee text;
BEGIN
  SELECT c.oid INTO sequence_oid FROM pg_class c WHERE c.oid = to_regclass(object_name) AND c.relkind = 'S';
  IF sequence_oid IS NULL THEN
    RETURN;
  END IF;
  FOREACH grantee IN ARRAY grantees LOOP
    EXECUTE format('GRANT USAGE ON SEQUENCE %s TO %s%s', sequence_oid::regclass,
                   CASE WHEN grantee = 'PUBLIC' THEN 'PUBLIC' ELSE quote_ident(grantee) END,
                   CASE WHEN with_grant_option THEN ' WITH GRANT OPTION' ELSE '' END);
  END LOOP;
END
$$;

-- GRANT on a table, view or sequence: Oracle's grantee reaches the object
-- in its owner's schema, which PostgreSQL allows with USAGE on the schema.
-- The routines already in that schema stay their owner's (in Oracle they
-- run for others only through GRANT EXECUTE): PUBLIC loses the EXECUTE that
-- PostgreSQL gives it by default. A routine made there later keeps it.
CREATE OR REPLACE FUNCTION oracompat.grant_schema_use(object_name text, grantees text[],
                                                      with_grant_option boolean)
  RETURNS void
  LANGUAGE plpgsql
  AS $$
DECLARE
  schema_name name;
  grantee text;
BEGIN
  SELECT n.nspname INTO schema_name FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
   WHERE c.oid = to_regclass(object_name);
  IF schema_name IS NULL OR schema_name IN ('oracompat', 'public', 'pg_catalog') THEN
    RETURN;
  END IF;
  IF pg_has_role((SELECT nspowner FROM pg_namespace WHERE nspname = schema_name), 'USAGE') THEN
    EXECUTE format('REVOKE EXECUTE ON ALL ROUTINES IN SCHEMA %I FROM PUBLIC', schema_name);
  END IF;
  FOREACH grantee IN ARRAY grantees LOOP
    EXECUTE format('GRANT USAGE ON SCHEMA %I TO %s', schema_name,
                   CASE WHEN grantee = 'PUBLIC' THEN 'PUBLIC' ELSE quote_ident(grantee) END);
  END LOOP;
END
$$;
