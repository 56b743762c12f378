-- Constraints switched off by ALTER TABLE ... DISABLE: PostgreSQL has no
-- disabled constraint, so the constraint is dropped and its definition
-- kept here until ENABLE adds it again (the dictionary shows it DISABLED).
CREATE TABLE IF NOT EXISTS oracompat.disabled_constraint (
  relid oid NOT NULL,
  constraint_name name NOT NULL,
  kind "char" NOT NULL,
  definition text NOT NULL,
  PRIMARY KEY (relid, constraint_name)
);
-- The constraint's columns (attribute numbers, in key order).
ALTER TABLE oracompat.disabled_constraint ADD COLUMN IF NOT EXISTS columns int2[];
GRANT SELECT ON oracompat.disabled_constraint TO PUBLIC;

-- Columns declared NOT NULL beside the primary key that covers them:
-- PostgreSQL's key makes its columns NOT NULL and keeps no mark of a
-- declaration, so disabling the key takes NOT NULL only from the others.
CREATE TABLE IF NOT EXISTS oracompat.declared_not_null (
  relid oid NOT NULL,
  attnum int2 NOT NULL,
  PRIMARY KEY (relid, attnum)
);
GRANT SELECT ON oracompat.declared_not_null TO PUBLIC;

-- Notes the named columns of a table the session's user owns (NULL: those
-- NOT NULL now, before a key is added) as declared NOT NULL.
CREATE OR REPLACE FUNCTION oracompat.note_declared_not_null(table_oid regclass, columns text[] DEFAULT NULL)
  RETURNS void
  LANGUAGE plpgsql SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp
  AS $$
BEGIN
  IF NOT pg_has_role(session_user, (SELECT relowner FROM pg_class WHERE oid = table_oid), 'USAGE') THEN
    RETURN; -- the DDL that follows reports it
  END IF;
  INSERT INTO oracompat.declared_not_null (relid, attnum)
  SELECT table_oid, a.attnum FROM pg_attribute a
   WHERE a.attrelid = table_oid AND a.attnum > 0 AND NOT a.attisdropped
     AND CASE WHEN columns IS NULL THEN a.attnotnull ELSE a.attname = ANY (columns) END
  ON CONFLICT DO NOTHING;
END
$$;

-- Keeps (a NULL definition: forgets) a disabled constraint of a table that
-- the session's user owns.
CREATE OR REPLACE FUNCTION oracompat.keep_disabled_constraint(table_oid regclass, constraint_name name,
                                                              kind "char", definition text)
  RETURNS void
  LANGUAGE plpgsql SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp
  AS $$
BEGIN
  IF NOT pg_has_role(session_user, (SELECT relowner FROM pg_class WHERE oid = table_oid), 'USAGE') THEN
    RAISE EXCEPTION 'ORA-01031: insufficient privileges' USING ERRCODE = '42501';
  END IF;
  IF definition IS NULL THEN
    DELETE FROM oracompat.disabled_constraint d
     WHERE d.relid = table_oid AND d.constraint_name = keep_disabled_constraint.constraint_name;
  ELSE
    INSERT INTO oracompat.disabled_constraint (relid, constraint_name, kind, definition, columns)
    VALUES (table_oid, constraint_name, kind, definition,
            coalesce((SELECT k.conkey FROM pg_constraint k
                       WHERE k.conrelid = table_oid AND k.conname = keep_disabled_constraint.constraint_name),
                      -- a key never added: the columns its definition lists
                      (SELECT array_agg(a.attnum ORDER BY c.position)
                         FROM unnest(string_to_array(substring(definition from '\(([^)]*)\)'), ','))
                                WITH ORDINALITY AS c(name, position)
                         JOIN pg_attribute a ON a.attrelid = table_oid
                                            AND a.attname = (parse_ident(btrim(c.name)))[1])));
  END IF;
END
$$;
REVOKE ALL ON FUNCTION oracompat.keep_disabled_constraint(regclass, name, "char", text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION oracompat.keep_disabled_constraint(regclass, name, "char", text) TO PUBLIC;

-- Dropped tables take their disabled constraints with them.
CREATE OR REPLACE FUNCTION oracompat.forget_disabled_constraints() RETURNS event_trigger
  LANGUAGE plpgsql SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp
  AS $$
BEGIN
  DELETE FROM oracompat.disabled_constraint c
   USING pg_event_trigger_dropped_objects() d
   WHERE d.classid = 'pg_class'::regclass AND c.relid = d.objid AND d.objsubid = 0;
  DELETE FROM oracompat.declared_not_null c
   USING pg_event_trigger_dropped_objects() d
   WHERE d.classid = 'pg_class'::regclass AND c.relid = d.objid AND d.objsubid IN (0, c.attnum);
END
$$;

DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_event_trigger WHERE evtname = 'oracompat_forget_disabled_constraints') THEN
    CREATE EVENT TRIGGER oracompat_forget_disabled_constraints ON sql_drop
      EXECUTE FUNCTION oracompat.forget_disabled_constraints();
  END IF;
END
$$;

DROP FUNCTION IF EXISTS oracompat.constraint_state(regclass, text, boolean);

-- ALTER TABLE ... ENABLE|DISABLE [VALIDATE|NOVALIDATE] CONSTRAINT c |
-- PRIMARY KEY [CASCADE] (a NULL name: the primary key). DISABLE drops the
-- constraint, keeping its definition (a key's index goes with it, and its
-- columns may hold NULLs); a key that foreign keys use is disabled only
-- with CASCADE, which disables them too (ORA-02297). ENABLE adds it again:
-- rows that break it refuse it, unless NOVALIDATE leaves the rows of a
-- CHECK or foreign key unchecked.
CREATE OR REPLACE FUNCTION oracompat.constraint_state(table_oid regclass, constraint_name text,
                                                      enable boolean, validate boolean,
                                                      cascade boolean)
  RETURNS void
  LANGUAGE plpgsql
  SET search_path = pg_catalog, pg_temp
  AS $$
DECLARE
  key pg_constraint%ROWTYPE;
  kept oracompat.disabled_constraint%ROWTYPE;
  dependent record;
  full_name text;
  column_name name;
BEGIN
  SELECT * INTO key FROM pg_constraint k
   WHERE k.conrelid = table_oid
     AND (k.conname = constraint_state.constraint_name OR (constraint_state.constraint_name IS NULL AND k.contype = 'p'));
  SELECT * INTO kept FROM oracompat.disabled_constraint d
   WHERE d.relid = table_oid
     AND (d.constraint_name = constraint_state.constraint_name OR (constraint_state.constraint_name IS NULL AND d.kind = 'p'));
  IF key.oid IS NULL AND kept.relid IS NULL THEN
    IF constraint_name IS NULL THEN
      IF enable THEN
        RAISE EXCEPTION 'ORA-02432: cannot enable primary key - primary key not defined for table'
          USING ERRCODE = '42704';
      END IF;
      RAISE EXCEPTION 'ORA-02433: cannot disable primary key - primary key not defined for table'
        USING ERRCODE = '42704';
    END IF;
    IF enable THEN
      RAISE EXCEPTION 'ORA-02430: cannot enable constraint (%) - no such constraint', oracompat.oracle_name(constraint_name)
        USING ERRCODE = '42704';
    END IF;
    RAISE EXCEPTION 'ORA-02431: cannot disable constraint (%) - no such constraint', oracompat.oracle_name(constraint_name)
      USING ERRCODE = '42704';
  END IF;
  SELECT oracompat.oracle_name(n.nspname) || '.' || oracompat.oracle_name(coalesce(key.conname, kept.constraint_name))
    INTO full_name
    FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace WHERE c.oid = table_oid;

  IF NOT enable THEN
    IF key.oid IS NULL THEN
      RETURN;
    END IF;
    FOR dependent IN SELECT f.conrelid, f.conname FROM pg_constraint f
                      WHERE f.contype = 'f' AND key.contype IN ('p', 'u') AND f.confrelid = table_oid
                        AND f.confkey = key.conkey LOOP
      IF NOT cascade THEN
        RAISE EXCEPTION 'ORA-02297: cannot disable constraint (%) - dependencies exist', full_name
          USING ERRCODE = '2BP01';
      END IF;
      PERFORM oracompat.constraint_state(dependent.conrelid::regclass, dependent.conname, false, false, false);
    END LOOP;
    PERFORM oracompat.keep_disabled_constraint(table_oid, key.conname, key.contype,
                                               regexp_replace(pg_get_constraintdef(key.oid), ' NOT VALID$', ''));
    EXECUTE format('ALTER TABLE %s DROP CONSTRAINT %I', table_oid, key.conname);
    IF key.contype = 'p' THEN
      FOR column_name IN SELECT a.attname FROM pg_attribute a
                          WHERE a.attrelid = table_oid AND a.attnum = ANY (key.conkey)
                            AND NOT EXISTS (SELECT FROM oracompat.declared_not_null n
                                             WHERE n.relid = table_oid AND n.attnum = a.attnum) LOOP
        EXECUTE format('ALTER TABLE %s ALTER COLUMN %I DROP NOT NULL', table_oid, column_name);
      END LOOP;
    END IF;
    RETURN;
  END IF;

  BEGIN
    IF kept.relid IS NOT NULL THEN
      EXECUTE format('ALTER TABLE %s ADD CONSTRAINT %I %s', table_oid, kept.constraint_name, kept.definition)
              || CASE WHEN NOT validate AND kept.kind IN ('c', 'f') THEN ' NOT VALID' ELSE '' END;
      PERFORM oracompat.keep_disabled_constraint(table_oid, kept.constraint_name, kept.kind, NULL);
    ELSIF validate AND NOT key.convalidated THEN
      EXECUTE format('ALTER TABLE %s VALIDATE CONSTRAINT %I', table_oid, key.conname);
    END IF;
  EXCEPTION
    WHEN unique_violation OR not_null_violation THEN
      IF coalesce(kept.kind, key.contype) = 'p' THEN
        RAISE EXCEPTION 'ORA-02437: cannot validate (%) - primary key violated', full_name USING ERRCODE = '23505';
      END IF;
      RAISE EXCEPTION 'ORA-02299: cannot validate (%) - duplicate keys found', full_name USING ERRCODE = '23505';
    WHEN check_violation THEN
      RAISE EXCEPTION 'ORA-02293: cannot validate (%) - check constraint violated', full_name USING ERRCODE = '23514';
    WHEN foreign_key_violation THEN
      RAISE EXCEPTION 'ORA-02298: cannot validate (%) - parent keys not found', full_name USING ERRCODE = '23503';
  END;
END
$$;

-- ALTER TABLE ... DROP CONSTRAINT c [CASCADE]: a disabled constraint is
-- forgotten, another dropped.
CREATE OR REPLACE FUNCTION oracompat.drop_constraint(table_oid regclass, constraint_name text,
                                                     cascade boolean)
  RETURNS void
  LANGUAGE plpgsql
  SET search_path = pg_catalog, pg_temp
  AS $$
BEGIN
  IF EXISTS (SELECT FROM oracompat.disabled_constraint d
              WHERE d.relid = table_oid AND d.constraint_name = drop_constraint.constraint_name) THEN
    PERFORM oracompat.keep_disabled_constraint(table_oid, constraint_name, 'c', NULL);
    RETURN;
  END IF;
  EXECUTE format('ALTER TABLE %s DROP CONSTRAINT %I', table_oid, constraint_name)
          || CASE WHEN cascade THEN ' CASCADE' ELSE '' END;
EXCEPTION
  WHEN dependent_objects_still_exist THEN
    RAISE EXCEPTION 'ORA-02273: this unique/primary key is referenced by some foreign keys'
      USING ERRCODE = '2BP01';
END
$$;
