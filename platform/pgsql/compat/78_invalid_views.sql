-- Views set aside by DDL on what they select from (86_dependent_views.sql),
-- kept until they are made again. A row with a view_oid stands for an
-- invalid view: the view of that oid is a placeholder with the view's
-- columns that raises ORA-04063 when a statement reads it. Rows without
-- one are the views the running DDL set aside.
CREATE TABLE IF NOT EXISTS oracompat.kept_view (
  id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  schema_name name NOT NULL,
  view_name name NOT NULL,
  owner name NOT NULL,
  definition text NOT NULL,
  options text[],
  columns name[] NOT NULL,
  column_types text[] NOT NULL,
  column_comments text[] NOT NULL,
  comment text,
  acl aclitem[],
  old_oid oid NOT NULL,               -- the view's oid when it was set aside
  needs bigint[] NOT NULL DEFAULT '{}', -- ids of the kept views it selects from
  view_oid oid                        -- the placeholder
);
-- The search path of a FORCE view's query, which names its objects as the
-- user wrote them (93_force_views.sql); NULL for a view set aside.
ALTER TABLE oracompat.kept_view ADD COLUMN IF NOT EXISTS search_path text;
REVOKE ALL ON oracompat.kept_view FROM PUBLIC;

-- The condition of a placeholder of an invalid view. Immutable, so that
-- planning a statement that reads the view raises it, whatever else the
-- statement says ("WHERE 1 = 0" too).
CREATE OR REPLACE FUNCTION oracompat.invalid_view(view_name text) RETURNS boolean
  LANGUAGE plpgsql IMMUTABLE
  AS $$
BEGIN
  RAISE EXCEPTION 'ORA-04063: view "%" has errors', view_name;
END
$$;
