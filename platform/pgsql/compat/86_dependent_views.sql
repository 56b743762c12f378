-- Views over a table or view that DDL drops or changes (DROP TABLE, DROP
-- VIEW, ALTER TABLE MODIFY / DROP / RENAME, RENAME) are set aside just
-- before it (their definitions, options, grants and comments go into
-- oracompat.kept_view, the views are dropped) and made again when the DDL
-- ends. A view that no longer compiles stays invalid: a placeholder of its
-- name and columns raises ORA-04063, and later DDL (CREATE TABLE, CREATE
-- VIEW, ALTER TABLE, ALTER VIEW, GRANT) and ALTER VIEW ... COMPILE try it
-- again.
--
-- The routines that make, drop or own views of other logins run as
-- oracompat_package_owner (a member of every login role); the views are
-- handed back to their owners.

-- The views over `target` (the views over those too), each after the views
-- it selects from, when all of them can be set aside: plain views without
-- triggers, not temporary. NULL when there are none or one cannot be.
CREATE OR REPLACE FUNCTION oracompat.views_over(target oid) RETURNS oid[]
  LANGUAGE sql STABLE
  SET search_path = pg_catalog, pg_temp
  AS $$
  WITH RECURSIVE over(view_oid, depth) AS (
    SELECT r.ev_class, 1
      FROM pg_depend d JOIN pg_rewrite r ON r.oid = d.objid
     WHERE d.classid = 'pg_rewrite'::regclass AND d.refclassid = 'pg_class'::regclass
       AND d.refobjid = target AND r.ev_class <> target
    UNION
    SELECT r.ev_class, o.depth + 1
      FROM over o JOIN pg_depend d ON d.refclassid = 'pg_class'::regclass AND d.refobjid = o.view_oid
      JOIN pg_rewrite r ON r.oid = d.objid
     WHERE d.classid = 'pg_rewrite'::regclass AND r.ev_class <> o.view_oid AND o.depth < 64
  ), ordered AS (
    SELECT view_oid, max(depth) AS depth FROM over GROUP BY view_oid
  )
  SELECT CASE WHEN bool_and(c.relkind = 'v' AND NOT c.relhastriggers AND c.relpersistence <> 't')
              THEN array_agg(o.view_oid ORDER BY o.depth, o.view_oid) END
    FROM ordered o JOIN pg_class c ON c.oid = o.view_oid
$$;

CREATE OR REPLACE PROCEDURE oracompat.set_aside_views_of(target oid)
  LANGUAGE plpgsql SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp
  AS $$
DECLARE
  views oid[];
BEGIN
  -- Only the owner of what the DDL changes sets its views aside.
  IF NOT EXISTS (SELECT FROM pg_class WHERE oid = target AND pg_has_role(session_user, relowner, 'USAGE')) THEN
    RETURN;
  END IF;
  views := oracompat.views_over(target);
  -- Views of owners this routine cannot act for stay, and the DDL fails.
  IF views IS NULL OR EXISTS (SELECT FROM pg_class WHERE oid = ANY (views) AND NOT pg_has_role(relowner, 'USAGE')) THEN
    RETURN;
  END IF;
  INSERT INTO oracompat.kept_view (schema_name, view_name, owner, definition, options, columns,
                                   column_types, column_comments, comment, acl, old_oid)
  SELECT n.nspname, c.relname, pg_get_userbyid(c.relowner),
         regexp_replace(pg_get_viewdef(c.oid), ';\s*$', ''), c.reloptions,
         a.columns, a.types, a.comments, obj_description(c.oid, 'pg_class'), c.relacl, c.oid
    FROM unnest(views) WITH ORDINALITY v(oid, position)
    JOIN pg_class c ON c.oid = v.oid JOIN pg_namespace n ON n.oid = c.relnamespace
    CROSS JOIN LATERAL (
      SELECT array_agg(attname ORDER BY attnum) AS columns,
             array_agg(format_type(atttypid, atttypmod) ORDER BY attnum) AS types,
             array_agg(col_description(c.oid, attnum) ORDER BY attnum) AS comments
        FROM pg_attribute WHERE attrelid = c.oid AND attnum > 0 AND NOT attisdropped) a
   ORDER BY v.position;
  UPDATE oracompat.kept_view k
     SET needs = ARRAY(SELECT DISTINCT o.id
                         FROM pg_rewrite r JOIN pg_depend d ON d.classid = 'pg_rewrite'::regclass AND d.objid = r.oid
                         JOIN oracompat.kept_view o ON o.old_oid = d.refobjid AND o.view_oid IS NULL
                        WHERE r.ev_class = k.old_oid AND d.refclassid = 'pg_class'::regclass
                          AND o.id <> k.id)
   WHERE k.view_oid IS NULL AND k.old_oid = ANY (views);
  PERFORM set_config('oracompat.recompiling', 'on', true);
  FOR i IN REVERSE array_length(views, 1) .. 1 LOOP
    EXECUTE format('DROP VIEW %s', views[i]::regclass);
  END LOOP;
  PERFORM set_config('oracompat.recompiling', 'off', true);
  PERFORM set_config('oracompat.views_set_aside', 'on', true);
END
$$;
ALTER PROCEDURE oracompat.set_aside_views_of(oid) OWNER TO oracompat_package_owner;

-- Called before the DDL with the relation's name as the statement writes
-- it: one catalogue look-up when no view selects from it.
CREATE OR REPLACE PROCEDURE oracompat.set_aside_dependent_views(relation text)
  LANGUAGE plpgsql
  AS $$
DECLARE
  target oid := to_regclass(relation);
BEGIN
  IF target IS NOT NULL AND EXISTS (
       SELECT FROM pg_catalog.pg_depend d JOIN pg_catalog.pg_rewrite r ON r.oid = d.objid
        WHERE d.classid = 'pg_catalog.pg_rewrite'::pg_catalog.regclass
          AND d.refclassid = 'pg_catalog.pg_class'::pg_catalog.regclass
          AND d.refobjid = target AND r.ev_class <> target) THEN
    CALL oracompat.set_aside_views_of(target);
  END IF;
END
$$;

-- A view's owner, grants and comments, as they were before it was made
-- again.
CREATE OR REPLACE FUNCTION oracompat.restore_view_properties(view_name text, owner name, acl aclitem[],
                                                            comment text, columns name[],
                                                            column_comments text[]) RETURNS void
  LANGUAGE plpgsql
  SET search_path = pg_catalog, pg_temp
  AS $$
DECLARE
  grant_row record;
BEGIN
  EXECUTE format('ALTER VIEW %s OWNER TO %I', view_name, owner);
  FOR grant_row IN
    SELECT a.grantee, a.privilege_type, a.is_grantable FROM aclexplode(acl) a
     WHERE a.grantee <> (SELECT oid FROM pg_roles WHERE rolname = owner)
  LOOP
    EXECUTE format('GRANT %s ON %s TO %s%s', grant_row.privilege_type, view_name,
                   CASE WHEN grant_row.grantee = 0 THEN 'PUBLIC' ELSE quote_ident(pg_get_userbyid(grant_row.grantee)) END,
                   CASE WHEN grant_row.is_grantable THEN ' WITH GRANT OPTION' ELSE '' END);
  END LOOP;
  IF comment IS NOT NULL THEN
    EXECUTE format('COMMENT ON VIEW %s IS %L', view_name, comment);
  END IF;
  FOR i IN 1 .. coalesce(array_length(columns, 1), 0) LOOP
    IF column_comments[i] IS NOT NULL THEN
      EXECUTE format('COMMENT ON COLUMN %s.%I IS %L', view_name, columns[i], column_comments[i]);
    END IF;
  END LOOP;
END
$$;

-- Makes a kept view again (a placeholder of it goes first) with its owner,
-- options, grants and comments; false when it does not compile.
CREATE OR REPLACE FUNCTION oracompat.make_kept_view(k oracompat.kept_view) RETURNS boolean
  LANGUAGE plpgsql
  SET search_path = pg_catalog, pg_temp
  AS $$
DECLARE
  view_name text := format('%I.%I', k.schema_name, k.view_name);
BEGIN
  IF k.view_oid IS NOT NULL THEN
    EXECUTE format('DROP VIEW %s', view_name);
  END IF;
  IF k.search_path IS NOT NULL THEN
    PERFORM set_config('search_path', k.search_path, true); -- until the function returns
  END IF;
  EXECUTE format('CREATE VIEW %s%s AS %s', view_name,
                 CASE WHEN k.options IS NOT NULL
                      THEN format(' WITH (%s)', array_to_string(k.options, ', ')) ELSE '' END,
                 k.definition);
  -- It compiles for its owner only when the owner may read what it reads.
  IF EXISTS (SELECT FROM pg_rewrite r JOIN pg_depend d ON d.classid = 'pg_rewrite'::regclass AND d.objid = r.oid
              WHERE r.ev_class = view_name::regclass AND d.refclassid = 'pg_class'::regclass
                AND d.refobjid <> r.ev_class AND NOT has_table_privilege(k.owner, d.refobjid, 'SELECT')) THEN
    RAISE EXCEPTION 'ORA-01031: insufficient privileges'; -- undoes the view
  END IF;
  PERFORM oracompat.restore_view_properties(view_name, k.owner, k.acl, k.comment, k.columns,
                                            k.column_comments);
  RETURN true;
EXCEPTION WHEN OTHERS THEN
  RETURN false;
END
$$;

-- A placeholder of an invalid kept view, with the view's grants and
-- comments; its oid. Fails when the DDL took the view's name (RENAME t TO
-- v), which undoes that DDL.
CREATE OR REPLACE FUNCTION oracompat.make_placeholder(k oracompat.kept_view) RETURNS oid
  LANGUAGE plpgsql
  SET search_path = pg_catalog, pg_temp
  AS $$
DECLARE
  view_name text := format('%I.%I', k.schema_name, k.view_name);
  columns text;
BEGIN
  SELECT string_agg(format('NULL::%s AS %I', t, c), ', ' ORDER BY i) INTO columns
    FROM unnest(k.columns, k.column_types) WITH ORDINALITY u(c, t, i);
  EXECUTE format('CREATE VIEW %s AS SELECT %s WHERE oracompat.invalid_view(%L)', view_name, columns,
                 oracompat.oracle_name(k.schema_name) || '.' || oracompat.oracle_name(k.view_name));
  PERFORM oracompat.restore_view_properties(view_name, k.owner, k.acl, k.comment, k.columns,
                                            k.column_comments);
  RETURN view_name::regclass::oid;
END
$$;

-- Makes again the kept views that compile, in the order they were set
-- aside: those this transaction set aside, the invalid ones whose query
-- names one of `objects` (schema.name as the catalogue writes it; NULL:
-- every invalid view) and those over a view made again here. A view over
-- an invalid one stays invalid.
CREATE OR REPLACE PROCEDURE oracompat.recompile_views(objects text[] DEFAULT NULL)
  LANGUAGE plpgsql SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp
  AS $$
DECLARE
  k oracompat.kept_view;
  made bigint[] := '{}';
BEGIN
  IF current_setting('oracompat.recompiling', true) = 'on' OR NOT EXISTS (SELECT FROM oracompat.kept_view) THEN
    RETURN;
  END IF;
  PERFORM set_config('oracompat.recompiling', 'on', true);
  -- Views another session is making again are left to it.
  FOR k IN SELECT * FROM oracompat.kept_view ORDER BY id FOR UPDATE SKIP LOCKED LOOP
    -- A FORCE view's query may name its objects without their schema.
    IF k.view_oid IS NOT NULL AND objects IS NOT NULL AND NOT k.needs && made
       AND NOT EXISTS (SELECT FROM unnest(objects) o
                        WHERE position(CASE WHEN k.search_path IS NULL THEN o
                                            ELSE substring(o from '[^.]*$') END IN k.definition) > 0) THEN
      CONTINUE;
    END IF;
    IF NOT EXISTS (SELECT FROM oracompat.kept_view n WHERE n.id = ANY (k.needs))
       AND oracompat.make_kept_view(k) THEN
      DELETE FROM oracompat.kept_view WHERE id = k.id;
      made := made || k.id;
    ELSIF k.view_oid IS NULL THEN
      UPDATE oracompat.kept_view SET view_oid = oracompat.make_placeholder(k) WHERE id = k.id;
    END IF;
  END LOOP;
  PERFORM set_config('oracompat.recompiling', 'off', true);
  PERFORM set_config('oracompat.views_set_aside', 'off', true);
END
$$;
ALTER PROCEDURE oracompat.recompile_views(text[]) OWNER TO oracompat_package_owner;

-- Whether a view is valid, after trying to make it again when it is not.
CREATE OR REPLACE FUNCTION oracompat.view_compiles(target oid) RETURNS boolean
  LANGUAGE plpgsql SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp
  AS $$
DECLARE
  kept oracompat.kept_view;
BEGIN
  SELECT * INTO kept FROM oracompat.kept_view WHERE view_oid = target;
  IF NOT FOUND THEN
    RETURN true;
  END IF;
  CALL oracompat.recompile_views();
  RETURN NOT EXISTS (SELECT FROM oracompat.kept_view WHERE id = kept.id);
END
$$;
ALTER FUNCTION oracompat.view_compiles(oid) OWNER TO oracompat_package_owner;

-- ALTER VIEW name COMPILE.
CREATE OR REPLACE PROCEDURE oracompat.compile_view(relation text)
  LANGUAGE plpgsql
  AS $$
DECLARE
  target oid := to_regclass(relation);
BEGIN
  IF target IS NULL THEN
    RAISE EXCEPTION 'ORA-00942: table or view does not exist' USING ERRCODE = '42P01';
  END IF;
  IF NOT oracompat.view_compiles(target) THEN
    RAISE EXCEPTION 'ORA-04063: view "%" has errors',
      (SELECT oracompat.oracle_name(n.nspname) || '.' || oracompat.oracle_name(c.relname)
         FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace
        WHERE c.oid = target);
  END IF;
END
$$;

-- CREATE OR REPLACE VIEW over an invalid view: the placeholder goes first.
CREATE OR REPLACE PROCEDURE oracompat.forget_invalid_view_of(target oid)
  LANGUAGE plpgsql SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp
  AS $$
BEGIN
  IF NOT EXISTS (SELECT FROM pg_class WHERE oid = target AND pg_has_role(session_user, relowner, 'USAGE'))
     OR NOT EXISTS (SELECT FROM oracompat.kept_view WHERE view_oid = target) THEN
    RETURN;
  END IF;
  DELETE FROM oracompat.kept_view WHERE view_oid = target;
  PERFORM set_config('oracompat.recompiling', 'on', true);
  EXECUTE format('DROP VIEW %s', target::regclass);
  PERFORM set_config('oracompat.recompiling', 'off', true);
END
$$;
ALTER PROCEDURE oracompat.forget_invalid_view_of(oid) OWNER TO oracompat_package_owner;

-- CREATE OR REPLACE VIEW (`statement`, run as the caller): an invalid view
-- of that name goes first; a view whose columns the new query does not
-- keep (which PostgreSQL cannot replace) is dropped and made anew with its
-- grants and comment, the views over it set aside and made again.
CREATE OR REPLACE PROCEDURE oracompat.replace_view(relation text, statement text)
  LANGUAGE plpgsql
  AS $$
DECLARE
  target oid := to_regclass(relation);
  old pg_catalog.pg_class;
  view_name text;
  old_comment text;
BEGIN
  IF target IS NOT NULL THEN
    CALL oracompat.forget_invalid_view_of(target);
  END IF;
  BEGIN
    EXECUTE statement;
    RETURN;
  EXCEPTION WHEN invalid_table_definition THEN
    target := to_regclass(relation);
    SELECT * INTO old FROM pg_catalog.pg_class WHERE oid = target AND relkind = 'v' AND NOT relhastriggers;
    IF NOT FOUND THEN
      RAISE;
    END IF;
  END;
  view_name := (SELECT pg_catalog.format('%I.%I', n.nspname, old.relname)
                  FROM pg_catalog.pg_namespace n WHERE n.oid = old.relnamespace);
  old_comment := pg_catalog.obj_description(target, 'pg_class');
  CALL oracompat.set_aside_views_of(target);
  PERFORM pg_catalog.set_config('oracompat.recompiling', 'on', true);
  EXECUTE pg_catalog.format('DROP VIEW %s', view_name);
  PERFORM pg_catalog.set_config('oracompat.recompiling', 'off', true);
  EXECUTE statement;
  PERFORM oracompat.restore_view_properties(view_name, pg_catalog.pg_get_userbyid(old.relowner), old.relacl,
                                            old_comment, NULL, NULL);
END
$$;

-- After DROP: the views this transaction set aside are made again; after
-- CREATE and ALTER also the invalid views over what they made or changed;
-- after GRANT every invalid view that compiles now.
CREATE OR REPLACE FUNCTION oracompat.recompile_views_after_ddl() RETURNS event_trigger
  LANGUAGE plpgsql
  AS $$
DECLARE
  objects text[];
BEGIN
  IF tg_tag LIKE 'DROP %' THEN
    IF current_setting('oracompat.views_set_aside', true) = 'on' THEN
      CALL oracompat.recompile_views('{}');
    END IF;
  ELSIF tg_tag = 'GRANT' THEN
    CALL oracompat.recompile_views();
  ELSE
    -- A column changed counts as its table.
    objects := ARRAY(SELECT (pg_catalog.pg_identify_object(classid, objid, 0)).identity
                       FROM pg_catalog.pg_event_trigger_ddl_commands() WHERE objid <> 0);
    CALL oracompat.recompile_views(objects);
  END IF;
END
$$;

-- A dropped invalid view is forgotten.
CREATE OR REPLACE FUNCTION oracompat.forget_dropped_invalid_views() RETURNS event_trigger
  LANGUAGE plpgsql SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp
  AS $$
BEGIN
  IF current_setting('oracompat.recompiling', true) = 'on' OR NOT EXISTS (SELECT FROM oracompat.kept_view) THEN
    RETURN;
  END IF;
  DELETE FROM oracompat.kept_view k USING pg_event_trigger_dropped_objects() d
   WHERE d.classid = 'pg_class'::regclass AND d.objsubid = 0 AND k.view_oid = d.objid;
END
$$;
ALTER FUNCTION oracompat.forget_dropped_invalid_views() OWNER TO oracompat_package_owner;

GRANT ALL ON oracompat.kept_view TO oracompat_package_owner;
REVOKE ALL ON FUNCTION oracompat.make_kept_view(oracompat.kept_view),
                       oracompat.make_placeholder(oracompat.kept_view) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION oracompat.make_kept_view(oracompat.kept_view),
                          oracompat.make_placeholder(oracompat.kept_view) TO oracompat_package_owner;

DROP EVENT TRIGGER IF EXISTS oracompat_recompile_views;
CREATE EVENT TRIGGER oracompat_recompile_views ON ddl_command_end
  WHEN TAG IN ('CREATE TABLE', 'CREATE TABLE AS', 'CREATE VIEW', 'ALTER TABLE', 'ALTER VIEW', 'GRANT',
               'DROP TABLE', 'DROP VIEW')
  EXECUTE FUNCTION oracompat.recompile_views_after_ddl();
DROP EVENT TRIGGER IF EXISTS oracompat_forget_invalid_views;
CREATE EVENT TRIGGER oracompat_forget_invalid_views ON sql_drop
  EXECUTE FUNCTION oracompat.forget_dropped_invalid_views();
