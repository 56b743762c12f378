-- CREATE OR REPLACE VIEW: a new query whose columns differ from the old
-- one's (renamed, reordered, dropped, of another type) replaces the view
-- as Oracle does: the view is made again, keeping its grants and comment.
-- A view that other views use keeps PostgreSQL's refusal.
CREATE OR REPLACE FUNCTION oracompat.replace_view(view_name text, definition text) RETURNS void
  LANGUAGE plpgsql
  AS $$
DECLARE
  old_oid oid;
  saved aclitem[];
  note text;
  kept record;
  refusal text;
BEGIN
  BEGIN
    EXECUTE definition;
    RETURN;
  EXCEPTION WHEN invalid_table_definition THEN
    GET STACKED DIAGNOSTICS refusal = MESSAGE_TEXT;
  END;
  old_oid := view_name::regclass;
  SELECT c.relacl, obj_description(c.oid, 'pg_class') INTO saved, note
    FROM pg_class c WHERE c.oid = old_oid;
  BEGIN
    EXECUTE format('DROP VIEW %s', old_oid::regclass);
  EXCEPTION WHEN dependent_objects_still_exist THEN
    RAISE EXCEPTION '%', refusal USING ERRCODE = 'invalid_table_definition';
  END;
  EXECUTE definition;
  FOR kept IN
    SELECT a.privilege_type, a.is_grantable,
           CASE WHEN a.grantee = 0 THEN 'PUBLIC' ELSE quote_ident(r.rolname) END AS grantee
      FROM aclexplode(saved) a
      LEFT JOIN pg_roles r ON r.oid = a.grantee
     WHERE a.grantee <> a.grantor
  LOOP
    EXECUTE format('GRANT %s ON %s TO %s%s', kept.privilege_type, view_name::regclass, kept.grantee,
                   CASE WHEN kept.is_grantable THEN ' WITH GRANT OPTION' ELSE '' END);
  END LOOP;
  IF note IS NOT NULL THEN
    EXECUTE format('COMMENT ON VIEW %s IS %L', view_name::regclass, note);
  END IF;
END
$$;

-- COMMENT ON TABLE names tables and views alike.
CREATE OR REPLACE FUNCTION oracompat.comment_on_table(table_name text, note text) RETURNS void
  LANGUAGE plpgsql
  AS $$
DECLARE
  relation regclass := table_name::regclass;
BEGIN
  EXECUTE format('COMMENT ON %s %s IS %L',
                 CASE (SELECT relkind FROM pg_class WHERE oid = relation)
                   WHEN 'v' THEN 'VIEW' WHEN 'm' THEN 'MATERIALIZED VIEW' ELSE 'TABLE' END,
                 relation, note);
END
$$;
