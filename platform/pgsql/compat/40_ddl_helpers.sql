-- Drops the table's key constraint key_name (with CASCADE, the keys that
-- refer to it too); without one, fails with the error `missing`.
CREATE OR REPLACE FUNCTION oracompat.drop_key_constraint(table_oid oid, key_name name, cascade boolean,
                                                         missing text)
  RETURNS void
  LANGUAGE plpgsql
  AS $$
BEGIN
  IF key_name IS NULL THEN
    RAISE EXCEPTION '%', missing USING ERRCODE = '42704';
  END IF;
  EXECUTE format('ALTER TABLE %s DROP CONSTRAINT %I', table_oid::regclass, key_name)
          || CASE WHEN cascade THEN ' CASCADE' ELSE '' END;
END
$$;

-- ALTER TABLE ... DROP PRIMARY KEY: the key's constraint is found by kind,
-- whatever its name; a disabled key is forgotten.
CREATE OR REPLACE FUNCTION oracompat.drop_primary_key(table_name text) RETURNS void
  LANGUAGE plpgsql
  AS $$
BEGIN
  PERFORM oracompat.drop_primary_key(table_name, false);
END
$$;

-- DROP PRIMARY KEY CASCADE: the keys that refer to it go with it.
CREATE OR REPLACE FUNCTION oracompat.drop_primary_key(table_name text, cascade boolean) RETURNS void
  LANGUAGE plpgsql
  AS $$
DECLARE
  table_oid oid := table_name::regclass;
  key_name name;
BEGIN
  SELECT conname INTO key_name FROM pg_constraint WHERE conrelid = table_oid AND contype = 'p';
  IF key_name IS NULL THEN
    SELECT d.constraint_name INTO key_name FROM oracompat.disabled_constraint d
     WHERE d.relid = table_oid AND d.kind = 'p';
    IF key_name IS NOT NULL THEN
      PERFORM oracompat.keep_disabled_constraint(table_oid, key_name, 'p', NULL);
      RETURN;
    END IF;
  END IF;
  PERFORM oracompat.drop_key_constraint(table_oid, key_name, cascade,
                                        'ORA-02441: Cannot drop nonexistent primary key');
END
$$;

-- ALTER TABLE ... DROP or SET UNUSED of columns: a foreign key that refers
-- to them (ORA-12992) and a constraint of theirs that other columns share
-- (ORA-12991) stop the drop, unless CASCADE CONSTRAINTS drops them first.
-- Constraints of the dropped columns alone go with the columns.
CREATE OR REPLACE FUNCTION oracompat.drop_column_constraints(table_name text, column_names text[],
                                                             cascade boolean)
  RETURNS void
  LANGUAGE plpgsql
  AS $$
DECLARE
  table_oid oid := table_name::regclass;
  dropped int2[];
  c record;
BEGIN
  SELECT coalesce(array_agg(attnum), '{}') INTO dropped
    FROM pg_attribute
   WHERE attrelid = table_oid AND attname = ANY (column_names) AND attnum > 0 AND NOT attisdropped;
  FOR c IN SELECT conname, conrelid FROM pg_constraint
            WHERE contype = 'f' AND confrelid = table_oid AND confkey && dropped
              AND NOT (conrelid = table_oid AND conkey <@ dropped) LOOP
    IF NOT cascade THEN
      RAISE EXCEPTION 'ORA-12992: cannot drop parent key column' USING ERRCODE = '2BP01';
    END IF;
    EXECUTE format('ALTER TABLE %s DROP CONSTRAINT %I', c.conrelid::regclass, c.conname);
  END LOOP;
  FOR c IN SELECT conname FROM pg_constraint
            WHERE conrelid = table_oid AND conkey && dropped AND NOT conkey <@ dropped LOOP
    IF NOT cascade THEN
      RAISE EXCEPTION 'ORA-12991: column is referenced in a multi-column constraint'
        USING ERRCODE = '2BP01';
    END IF;
    EXECUTE format('ALTER TABLE %s DROP CONSTRAINT %I', table_oid::regclass, c.conname);
  END LOOP;
END
$$;

-- ALTER TABLE ... ADD CONSTRAINT ... EXCEPTIONS INTO: the constraint is
-- added; when rows break it, their row ids, owner, table and constraint
-- go into the exceptions table and stay there (committed, as Oracle keeps
-- them) while the statement fails with Oracle's error. A procedure, so
-- that it may commit: the call layer runs it as a statement of its own.
CREATE OR REPLACE PROCEDURE oracompat.add_constraint_noting_exceptions(
  table_name text, definition text, exceptions_table text, kind text, constraint_name text,
  key_columns text, parent_table text, parent_columns text)
  LANGUAGE plpgsql
  AS $$
DECLARE
  table_oid regclass := table_name::regclass;
  owner_name text;
  relation_name text;
  offending text;
  failure text;
  failure_code text;
BEGIN
  BEGIN
    EXECUTE format('ALTER TABLE %s ADD %s', table_oid, definition);
    RETURN;
  EXCEPTION
    WHEN unique_violation OR not_null_violation THEN
      offending := format('SELECT rowid FROM %1$s WHERE (%2$s) IN (SELECT %2$s FROM %1$s GROUP BY %2$s HAVING count(*) > 1)',
                          table_oid, key_columns);
      IF kind = 'p' THEN
        offending := offending || format(' OR num_nulls(%s) > 0', key_columns);
      END IF;
      failure := format('ORA-02437: cannot validate (%s) - primary key violated', upper(constraint_name));
      failure_code := '23505';
    WHEN foreign_key_violation THEN
      IF coalesce(parent_columns, '') = '' THEN
        SELECT string_agg(quote_ident(a.attname), ',' ORDER BY array_position(c.conkey, a.attnum))
          INTO parent_columns
          FROM pg_constraint c JOIN pg_attribute a ON a.attrelid = c.conrelid AND a.attnum = ANY (c.conkey)
         WHERE c.conrelid = parent_table::regclass AND c.contype = 'p';
      END IF;
      offending := format('SELECT rowid FROM %s WHERE num_nulls(%s) = 0 AND (%s) NOT IN (SELECT %s FROM %s)',
                          table_oid, key_columns, key_columns, parent_columns, parent_table::regclass);
      failure := format('ORA-02298: cannot validate (%s) - parent keys not found', upper(constraint_name));
      failure_code := '23503';
  END;
  SELECT upper(n.nspname), upper(c.relname) INTO owner_name, relation_name
    FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace WHERE c.oid = table_oid;
  EXECUTE format('INSERT INTO %s (row_id, owner, table_name, "constraint") SELECT q.rowid, %L, %L, %L FROM (%s) q',
                 exceptions_table::regclass, owner_name, relation_name, upper(constraint_name), offending);
  COMMIT;
  RAISE EXCEPTION '%', failure USING ERRCODE = failure_code;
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
  schema_oid oid;
  grantee_name text;
  routine regprocedure;
BEGIN
  SELECT n.nspname, n.oid INTO schema_name, schema_oid
    FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
   WHERE c.oid = to_regclass(object_name);
  IF schema_name IS NULL OR schema_name IN ('oracompat', 'public', 'pg_catalog') THEN
    RETURN;
  END IF;
  IF NOT pg_has_role((SELECT nspowner FROM pg_namespace WHERE nspname = schema_name), 'USAGE') THEN
    -- A user granting what it holds WITH GRANT OPTION may not grant the
    -- schema (PostgreSQL would only warn): the grantees reach it through
    -- the set-up's routine.
    FOREACH grantee_name IN ARRAY grantees LOOP
      PERFORM oracompat.reach_granted_relation(to_regclass(object_name), grantee_name);
    END LOOP;
    RETURN;
  END IF;
  -- Sessions of the owner grant at once: they change the schema's and its
  -- routines' rights one at a time, and only where they are not so yet
  -- (PostgreSQL fails a concurrent change of the same catalogue row).
  PERFORM pg_advisory_xact_lock(1001, schema_oid::integer);
  FOR routine IN
    SELECT p.oid FROM pg_proc p, aclexplode(coalesce(p.proacl, acldefault('f', p.proowner))) a
     WHERE p.pronamespace = schema_oid AND a.grantee = 0 AND a.privilege_type = 'EXECUTE'
  LOOP
    EXECUTE format('REVOKE EXECUTE ON ROUTINE %s FROM PUBLIC', routine);
  END LOOP;
  FOREACH grantee_name IN ARRAY grantees LOOP
    CONTINUE WHEN EXISTS (
      SELECT FROM pg_namespace n, aclexplode(n.nspacl) a
       WHERE n.oid = schema_oid AND a.privilege_type = 'USAGE'
         AND a.grantee = CASE WHEN grantee_name = 'PUBLIC' THEN 0
                              ELSE (SELECT r.oid FROM pg_roles r WHERE r.rolname = grantee_name) END);
    EXECUTE format('GRANT USAGE ON SCHEMA %I TO %s', schema_name,
                   CASE WHEN grantee_name = 'PUBLIC' THEN 'PUBLIC' ELSE quote_ident(grantee_name) END);
  END LOOP;
END
$$;

-- USAGE on the relation's schema for a grantee (a role name or PUBLIC)
-- that holds a privilege on the relation; nothing for another.
CREATE OR REPLACE FUNCTION oracompat.reach_granted_relation(relation oid, role_name text) RETURNS void
  LANGUAGE plpgsql SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp
  AS $$
BEGIN
  IF EXISTS (SELECT FROM pg_class c, aclexplode(c.relacl) a
              WHERE c.oid = relation
                AND a.grantee = CASE WHEN role_name = 'PUBLIC' THEN 0
                                     ELSE (SELECT r.oid FROM pg_roles r WHERE r.rolname = role_name) END) THEN
    EXECUTE format('GRANT USAGE ON SCHEMA %I TO %s',
                   (SELECT n.nspname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
                     WHERE c.oid = relation),
                   CASE WHEN role_name = 'PUBLIC' THEN 'PUBLIC' ELSE quote_ident(role_name) END);
  END IF;
END
$$;

-- TRUNCATE TABLE: PostgreSQL's; but on the session of autonomous
-- transactions, whose caller waits for it, it never waits: a table that
-- other transactions (the caller among them) only read, or the server's
-- upkeep (vacuum, analyze) holds, is emptied by a DELETE, as Oracle's
-- readers take no lock and it has no such upkeep; one another transaction
-- writes or locks is ORA-00054, as Oracle's TRUNCATE does not wait.
CREATE OR REPLACE FUNCTION oracompat.truncate_table(table_name text) RETURNS void
  LANGUAGE plpgsql
  AS $$
DECLARE
  target regclass := oracompat.existing_relation(table_name);
BEGIN
  IF coalesce(current_setting('vlm_session.autonomous', true), '') = 'on' THEN
    BEGIN
      EXECUTE format('LOCK TABLE %s IN ACCESS EXCLUSIVE MODE NOWAIT', target);
    EXCEPTION WHEN lock_not_available THEN
      IF EXISTS (SELECT FROM pg_catalog.pg_locks l
                  WHERE l.relation = target AND l.pid <> pg_backend_pid() AND l.granted
                    AND l.mode NOT IN ('AccessShareLock', 'ShareUpdateExclusiveLock')
                    AND l.database = (SELECT d.oid FROM pg_catalog.pg_database d
                                       WHERE d.datname = current_database())) THEN
        RAISE EXCEPTION 'ORA-00054: resource busy and acquire with NOWAIT specified'
          USING ERRCODE = '55P03';
      END IF;
      EXECUTE format('DELETE FROM %s', target);
      RETURN;
    END;
  END IF;
  EXECUTE format('TRUNCATE TABLE %s', target);
END
$$;
