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
