-- Synonyms. A synonym of a table or view is a view of the same name that
-- reads it with the rights of whoever uses it (security_invoker): the
-- synonym gives no right of its own. A private synonym lives in its
-- owner's schema (the name space of tables), a public one in `public`,
-- which comes after the user's own schema in the search path: the user's
-- own object, then own synonym, then public synonym. `synonym` records
-- what each names; a synonym whose object is missing is a view that fails
-- with ORA-00980 when read, and becomes a view of its object again when
-- that object is made. DDL that drops or alters a table or view first
-- turns the synonyms of it into that failing form (detach_synonyms), so
-- that they never hold their object (just before the DDL, in a
-- transaction of its own: a DDL routine may commit); the event trigger
-- below makes them again after a table or view is created or altered, and
-- attach_synonyms_of after a DDL that failed.
CREATE TABLE IF NOT EXISTS oracompat.synonym (
  synonym_schema name NOT NULL, -- 'public' for a public synonym
  synonym_name name NOT NULL,
  table_schema name NOT NULL,
  table_name name NOT NULL,
  PRIMARY KEY (synonym_schema, synonym_name)
);
REVOKE ALL ON oracompat.synonym FROM PUBLIC;

INSERT INTO oracompat.system_privilege (grantee, privilege)
SELECT 'vlm', p FROM unnest(ARRAY['CREATE PUBLIC SYNONYM', 'DROP PUBLIC SYNONYM']) p
ON CONFLICT DO NOTHING;

CREATE OR REPLACE FUNCTION oracompat.invalid_synonym() RETURNS SETOF integer
  LANGUAGE plpgsql AS $$
BEGIN
  RAISE EXCEPTION 'ORA-00980: synonym translation is no longer valid' USING ERRCODE = 'UA980';
END $$;

-- Whether the session's login holds the system privilege.
CREATE OR REPLACE FUNCTION oracompat.holds_system_privilege(privilege text) RETURNS boolean
  LANGUAGE sql STABLE
  SET search_path = pg_catalog, pg_temp
  AS $$
  SELECT EXISTS (SELECT FROM oracompat.system_privilege p JOIN pg_roles r ON r.rolname = p.grantee
                  WHERE p.privilege = holds_system_privilege.privilege
                    AND pg_has_role(session_user, r.oid, 'MEMBER'))
$$;

-- Makes the synonym's view: of its object when that is a table or view
-- (and `follow`), else the failing form.
CREATE OR REPLACE FUNCTION oracompat.make_synonym_view(s oracompat.synonym, follow boolean DEFAULT true)
  RETURNS void
  LANGUAGE plpgsql SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp
  AS $$
DECLARE
  target oid := to_regclass(format('%I.%I', s.table_schema, s.table_name));
  view text := format('%I.%I', s.synonym_schema, s.synonym_name);
  owner name;
BEGIN
  IF NOT follow OR target IS NOT NULL
     AND NOT EXISTS (SELECT FROM pg_class c WHERE c.oid = target AND c.relkind IN ('r', 'p', 'v', 'm', 'f')) THEN
    target := NULL;
  END IF;
  EXECUTE format('DROP VIEW IF EXISTS %s', view);
  IF target IS NULL THEN
    EXECUTE format('CREATE VIEW %s WITH (security_invoker = true) AS '
                   'SELECT NULL::integer AS "INVALID" FROM oracompat.invalid_synonym()', view);
  ELSE
    EXECUTE format('CREATE VIEW %s WITH (security_invoker = true) AS SELECT * FROM %s', view,
                   target::regclass);
  END IF;
  EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON %s TO PUBLIC', view);
  IF s.synonym_schema <> 'public' THEN
    SELECT pg_get_userbyid(n.nspowner) INTO owner FROM pg_namespace n WHERE n.nspname = s.synonym_schema;
    EXECUTE format('ALTER VIEW %s OWNER TO %I', view, owner);
  END IF;
END $$;
REVOKE ALL ON FUNCTION oracompat.make_synonym_view(oracompat.synonym, boolean) FROM PUBLIC;

-- CREATE [OR REPLACE] [PUBLIC] SYNONYM: names are catalogue names.
CREATE OR REPLACE PROCEDURE oracompat.create_synonym(is_public boolean, replace boolean, schema text,
                                                     name text, table_schema text, table_name text)
  LANGUAGE plpgsql SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp
  AS $$
DECLARE
  s oracompat.synonym;
  known boolean;
BEGIN
  IF is_public THEN
    schema := 'public';
    IF NOT oracompat.holds_system_privilege('CREATE PUBLIC SYNONYM') THEN
      RAISE EXCEPTION 'ORA-01031: insufficient privileges' USING ERRCODE = '42501';
    END IF;
  ELSIF NOT EXISTS (SELECT FROM pg_namespace n WHERE n.nspname = schema
                     AND pg_has_role(session_user, n.nspowner, 'USAGE'))
        AND NOT oracompat.holds_system_privilege('CREATE ANY SYNONYM') THEN
    RAISE EXCEPTION 'ORA-01031: insufficient privileges' USING ERRCODE = '42501';
  END IF;
  known := EXISTS (SELECT FROM oracompat.synonym y WHERE y.synonym_schema = schema AND y.synonym_name = name);
  IF (known AND NOT replace)
     OR (NOT known AND (EXISTS (SELECT FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
                                 WHERE n.nspname = schema AND c.relname = name)
                        OR EXISTS (SELECT FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
                                    WHERE n.nspname = schema AND p.proname = name))) THEN
    RAISE EXCEPTION 'ORA-00955: name is already used by an existing object' USING ERRCODE = '42P07';
  END IF;
  s := ROW(schema, name, table_schema, table_name);
  INSERT INTO oracompat.synonym VALUES (s.*)
  ON CONFLICT (synonym_schema, synonym_name)
  DO UPDATE SET table_schema = excluded.table_schema, table_name = excluded.table_name;
  PERFORM oracompat.make_synonym_view(s);
  PERFORM oracompat.make_synonym_routines(s); -- 93_routine_synonyms.sql
END $$;

-- DROP [PUBLIC] SYNONYM.
CREATE OR REPLACE PROCEDURE oracompat.drop_synonym(is_public boolean, schema text, name text)
  LANGUAGE plpgsql SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp
  AS $$
BEGIN
  IF is_public THEN
    schema := 'public';
    IF NOT oracompat.holds_system_privilege('DROP PUBLIC SYNONYM') THEN
      RAISE EXCEPTION 'ORA-01031: insufficient privileges' USING ERRCODE = '42501';
    END IF;
  END IF;
  IF NOT EXISTS (SELECT FROM oracompat.synonym y WHERE y.synonym_schema = schema AND y.synonym_name = name) THEN
    IF is_public THEN
      RAISE EXCEPTION 'ORA-01432: public synonym to be dropped does not exist' USING ERRCODE = 'UA432';
    END IF;
    RAISE EXCEPTION 'ORA-01434: private synonym to be dropped does not exist' USING ERRCODE = 'UA434';
  END IF;
  IF NOT is_public AND NOT EXISTS (SELECT FROM pg_namespace n WHERE n.nspname = schema
                                    AND pg_has_role(session_user, n.nspowner, 'USAGE'))
     AND NOT oracompat.holds_system_privilege('DROP ANY SYNONYM') THEN
    RAISE EXCEPTION 'ORA-01031: insufficient privileges' USING ERRCODE = '42501';
  END IF;
  EXECUTE format('DROP VIEW IF EXISTS %I.%I', schema, name);
  DELETE FROM oracompat.synonym y WHERE y.synonym_schema = schema AND y.synonym_name = name;
  PERFORM oracompat.make_synonym_routines(ROW(schema, name, NULL, NULL)); -- drops its routines
END $$;

-- Makes the views of the synonyms of `target` again, as make_synonym_view
-- does with `follow`; a synonym that a view of it holds keeps its form (a
-- DDL on `target` reports that).
CREATE OR REPLACE FUNCTION oracompat.make_synonym_views_of(target regclass, follow boolean)
  RETURNS void
  LANGUAGE plpgsql SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp
  AS $$
DECLARE
  s oracompat.synonym;
BEGIN
  FOR s IN SELECT y.* FROM oracompat.synonym y JOIN pg_class c ON c.oid = target
             JOIN pg_namespace n ON n.oid = c.relnamespace
            WHERE y.table_schema = n.nspname AND y.table_name = c.relname
  LOOP
    BEGIN
      PERFORM oracompat.make_synonym_view(s, follow);
    EXCEPTION WHEN dependent_objects_still_exist THEN
      NULL;
    END;
  END LOOP;
END $$;
REVOKE ALL ON FUNCTION oracompat.make_synonym_views_of(regclass, boolean) FROM PUBLIC;

-- Before a DROP or ALTER of the relation `target`: its synonyms take the
-- failing form, so that they do not hold it. Only for its owner or a
-- holder of a privilege to drop or alter it.
CREATE OR REPLACE PROCEDURE oracompat.detach_synonyms(target regclass)
  LANGUAGE plpgsql SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp
  AS $$
BEGIN
  IF target IS NULL OR NOT EXISTS (SELECT FROM oracompat.synonym) THEN
    RETURN;
  END IF;
  IF NOT EXISTS (SELECT FROM pg_class c WHERE c.oid = target AND pg_has_role(session_user, c.relowner, 'USAGE'))
     AND NOT (oracompat.holds_system_privilege('DROP ANY TABLE')
              OR oracompat.holds_system_privilege('ALTER ANY TABLE')
              OR oracompat.holds_system_privilege('DROP ANY VIEW')) THEN
    RETURN;
  END IF;
  PERFORM oracompat.make_synonym_views_of(target, false);
END $$;
GRANT EXECUTE ON PROCEDURE oracompat.detach_synonyms(regclass) TO PUBLIC;

-- After a DROP or ALTER of `target` that failed: its synonyms read it
-- again.
CREATE OR REPLACE PROCEDURE oracompat.attach_synonyms_of(target regclass)
  LANGUAGE plpgsql SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp
  AS $$
BEGIN
  IF target IS NULL OR NOT EXISTS (SELECT FROM oracompat.synonym) THEN
    RETURN;
  END IF;
  PERFORM oracompat.make_synonym_views_of(target, true);
END $$;
GRANT EXECUTE ON PROCEDURE oracompat.attach_synonyms_of(regclass) TO PUBLIC;

-- After a table or view is made or altered: its synonyms read it again.
CREATE OR REPLACE FUNCTION oracompat.attach_synonyms() RETURNS event_trigger
  LANGUAGE plpgsql SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp
  AS $$
DECLARE
  s oracompat.synonym;
BEGIN
  IF current_setting('oracompat.rowid_work', true) = 'on' OR NOT EXISTS (SELECT FROM oracompat.synonym) THEN
    RETURN; -- the row id's move ends in another ALTER TABLE
  END IF;
  FOR s IN SELECT DISTINCT y.* FROM pg_event_trigger_ddl_commands() d
             JOIN pg_class c ON c.oid = d.objid AND d.classid = 'pg_class'::regclass
             JOIN pg_namespace n ON n.oid = c.relnamespace
             JOIN oracompat.synonym y ON y.table_schema = n.nspname AND y.table_name = c.relname
            WHERE c.relkind IN ('r', 'p', 'v', 'm', 'f')
  LOOP
    BEGIN
      PERFORM oracompat.make_synonym_view(s);
    EXCEPTION WHEN dependent_objects_still_exist OR invalid_table_definition THEN
      NULL; -- views of the synonym hold its present form
    END;
  END LOOP;
END $$;

DO $$
BEGIN
  IF NOT EXISTS (SELECT FROM pg_event_trigger WHERE evtname = 'oracompat_synonyms_follow') THEN
    CREATE EVENT TRIGGER oracompat_synonyms_follow ON ddl_command_end
      WHEN TAG IN ('CREATE TABLE', 'CREATE TABLE AS', 'CREATE VIEW', 'ALTER TABLE', 'ALTER VIEW')
      EXECUTE FUNCTION oracompat.attach_synonyms();
  END IF;
END $$;

CREATE OR REPLACE VIEW oracompat.all_synonyms AS
  SELECT CASE WHEN y.synonym_schema = 'public' THEN 'PUBLIC' ELSE oracompat.oracle_name(y.synonym_schema) END AS owner,
         oracompat.oracle_name(y.synonym_name) AS synonym_name,
         oracompat.oracle_name(y.table_schema) AS table_owner,
         oracompat.oracle_name(y.table_name) AS table_name, NULL::text AS db_link
    FROM oracompat.synonym y
   WHERE y.synonym_schema = 'public'
      OR EXISTS (SELECT FROM pg_namespace n WHERE n.nspname = y.synonym_schema
                  AND pg_has_role(n.nspowner, 'USAGE'))
      OR has_table_privilege(to_regclass(format('%I.%I', y.table_schema, y.table_name)),
                             'SELECT, INSERT, UPDATE, DELETE');

CREATE OR REPLACE VIEW oracompat.user_synonyms AS
  SELECT synonym_name, table_owner, table_name, db_link FROM oracompat.all_synonyms
   WHERE owner = oracompat.oracle_name(current_user);

GRANT SELECT ON oracompat.all_synonyms, oracompat.user_synonyms TO PUBLIC;

-- A schema dropped takes its private synonyms along.
CREATE OR REPLACE FUNCTION oracompat.forget_schema_synonyms() RETURNS event_trigger
  LANGUAGE plpgsql SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp
  AS $$
BEGIN
  DELETE FROM oracompat.synonym y USING pg_event_trigger_dropped_objects() d
   WHERE d.object_type = 'schema' AND y.synonym_schema = d.object_name;
END $$;

DO $$
BEGIN
  IF NOT EXISTS (SELECT FROM pg_event_trigger WHERE evtname = 'oracompat_forget_schema_synonyms') THEN
    CREATE EVENT TRIGGER oracompat_forget_schema_synonyms ON sql_drop
      WHEN TAG IN ('DROP SCHEMA', 'DROP OWNED')
      EXECUTE FUNCTION oracompat.forget_schema_synonyms();
  END IF;
END $$;
