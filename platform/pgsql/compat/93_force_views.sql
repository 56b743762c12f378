-- CREATE [OR REPLACE] FORCE VIEW (the statement as translated, run as the
-- caller): a view whose query names a table, column or function that is
-- not there is kept invalid (86_dependent_views.sql) with the caller's
-- search path, a placeholder of its name and given columns answering
-- ORA-04063, and compiles when later DDL makes what it reads; the call
-- answers vlm_compilation_error true, which the call layer reports as
-- ORA-24344 (success with compilation error).
CREATE OR REPLACE PROCEDURE oracompat.create_force_view(relation text, replacing boolean, statement text,
                                                        query text, columns text[],
                                                        INOUT vlm_compilation_error boolean DEFAULT false)
  LANGUAGE plpgsql
  AS $$
DECLARE
  parts text[] := pg_catalog.parse_ident(relation);
  path text;
BEGIN
  vlm_compilation_error := false;
  BEGIN
    EXECUTE statement;
    RETURN;
  EXCEPTION WHEN undefined_table OR undefined_column OR undefined_function THEN
    NULL;
  END;
  IF pg_catalog.cardinality(parts) = 1 THEN
    parts := ARRAY[pg_catalog.current_schema()::text] || parts;
  END IF;
  SELECT pg_catalog.string_agg(pg_catalog.quote_ident(n), ', ') INTO path
    FROM pg_catalog.unnest(pg_catalog.current_schemas(false)) n;
  CALL oracompat.keep_force_view(parts[1], parts[2], replacing, query, columns, path);
  vlm_compilation_error := true;
END
$$;

-- The invalid view of a FORCE view that did not compile (names are
-- catalogue names), for a caller who may make views in that schema.
CREATE OR REPLACE PROCEDURE oracompat.keep_force_view(schema_name name, view_name name, replacing boolean,
                                                      query text, columns text[], search_path text)
  LANGUAGE plpgsql SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp
  AS $$
DECLARE
  target oid := to_regclass(format('%I.%I', schema_name, view_name));
  owner name;
  k oracompat.kept_view;
  width int := coalesce(cardinality(columns), 0);
BEGIN
  SELECT pg_get_userbyid(n.nspowner) INTO owner FROM pg_namespace n WHERE n.nspname = schema_name;
  IF owner IS NULL OR NOT pg_has_role(session_user, owner, 'USAGE') THEN
    RAISE EXCEPTION 'ORA-01031: insufficient privileges' USING ERRCODE = '42501';
  END IF;
  IF target IS NOT NULL THEN
    IF NOT replacing OR NOT EXISTS (SELECT FROM pg_class c WHERE c.oid = target AND c.relkind = 'v') THEN
      RAISE EXCEPTION 'ORA-00955: name is already used by an existing object' USING ERRCODE = '42P07';
    END IF;
    CALL oracompat.forget_invalid_view_of(target);
    EXECUTE format('DROP VIEW IF EXISTS %I.%I', schema_name, view_name);
  END IF;
  INSERT INTO oracompat.kept_view (schema_name, view_name, owner, definition, columns, column_types,
                                   column_comments, old_oid, search_path)
  VALUES (schema_name, view_name, owner,
          CASE WHEN width = 0 THEN query
               ELSE format('SELECT * FROM (%s) vlm_force_view(%s)', query,
                           (SELECT string_agg(quote_ident(c), ', ') FROM unnest(columns) c)) END,
          coalesce(columns, '{}'), array_fill('text'::text, ARRAY[width]),
          array_fill(NULL::text, ARRAY[width]), 0, search_path)
  RETURNING * INTO k;
  PERFORM set_config('oracompat.recompiling', 'on', true); -- the placeholder compiles nothing
  UPDATE oracompat.kept_view SET view_oid = oracompat.make_placeholder(k) WHERE id = k.id;
  PERFORM set_config('oracompat.recompiling', 'off', true);
END
$$;
ALTER PROCEDURE oracompat.keep_force_view(name, name, boolean, text, text[], text) OWNER TO oracompat_package_owner;
