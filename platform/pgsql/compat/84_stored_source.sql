-- The text of stored code as written (USER_SOURCE, ALL_SOURCE): the
-- translator adds a call of keep_source after each CREATE of a package,
-- package body, procedure, function, trigger or type. The source goes with its
-- object: the views show only objects ALL_OBJECTS lists, and a drop
-- forgets it.
CREATE TABLE IF NOT EXISTS oracompat.stored_source (
  classid oid NOT NULL,
  objid oid NOT NULL,
  type text NOT NULL,
  source text NOT NULL,
  PRIMARY KEY (classid, objid, type)
);
REVOKE ALL ON oracompat.stored_source FROM PUBLIC;

-- Keeps the source of the object just made: of kind `type`, named `name`
-- (catalogue name) in `schema` (a package: the schema `name`), which the
-- session's login owns.
CREATE OR REPLACE FUNCTION oracompat.keep_source(type text, schema text, name text, source text)
  RETURNS void
  LANGUAGE plpgsql SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp
  AS $$
#variable_conflict use_column
BEGIN
  IF keep_source.type IN ('PROCEDURE', 'FUNCTION') THEN
    INSERT INTO oracompat.stored_source
    SELECT 'pg_proc'::regclass, p.oid, keep_source.type, keep_source.source
      FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
     WHERE n.nspname = keep_source.schema AND p.proname = keep_source.name
       AND pg_has_role(session_user, p.proowner, 'USAGE')
    ON CONFLICT (classid, objid, type) DO UPDATE SET source = excluded.source;
  ELSIF keep_source.type IN ('PACKAGE', 'PACKAGE BODY') THEN
    INSERT INTO oracompat.stored_source
    SELECT 'pg_namespace'::regclass, n.oid, keep_source.type, keep_source.source
      FROM pg_namespace n
     WHERE n.nspname = keep_source.name AND pg_has_role(session_user, n.nspowner, 'USAGE')
    ON CONFLICT (classid, objid, type) DO UPDATE SET source = excluded.source;
  ELSIF keep_source.type = 'TRIGGER' THEN
    INSERT INTO oracompat.stored_source
    SELECT 'pg_trigger'::regclass, g.oid, keep_source.type, keep_source.source
      FROM pg_trigger g JOIN pg_class c ON c.oid = g.tgrelid
      JOIN pg_namespace n ON n.oid = c.relnamespace
     WHERE g.tgname = keep_source.name AND n.nspname = keep_source.schema
       AND pg_has_role(session_user, c.relowner, 'USAGE')
    ON CONFLICT (classid, objid, type) DO UPDATE SET source = excluded.source;
  ELSIF keep_source.type = 'TYPE' THEN
    INSERT INTO oracompat.stored_source
    SELECT 'pg_type'::regclass, t.oid, keep_source.type, keep_source.source
      FROM pg_type t JOIN pg_namespace n ON n.oid = t.typnamespace
     WHERE n.nspname = keep_source.schema AND t.typname = keep_source.name
       AND pg_has_role(session_user, t.typowner, 'USAGE')
    ON CONFLICT (classid, objid, type) DO UPDATE SET source = excluded.source;
  END IF;
END $$;

CREATE OR REPLACE FUNCTION oracompat.forget_stored_source() RETURNS event_trigger
  LANGUAGE plpgsql SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp
  AS $$
BEGIN
  DELETE FROM oracompat.stored_source s USING pg_event_trigger_dropped_objects() d
   WHERE s.classid = d.classid AND s.objid = d.objid AND d.objsubid = 0;
END
$$;

DO $$
BEGIN
  IF NOT EXISTS (SELECT FROM pg_event_trigger WHERE evtname = 'oracompat_forget_stored_source') THEN
    CREATE EVENT TRIGGER oracompat_forget_stored_source ON sql_drop
      EXECUTE FUNCTION oracompat.forget_stored_source();
  END IF;
END $$;

-- One row per line; each line but the last ends with its new line. A
-- package body's text is its owner's alone.
CREATE OR REPLACE VIEW oracompat.all_source AS
  SELECT o.owner, o.object_name AS name, o.object_type AS type, l.line::numeric AS line,
         l.text || CASE WHEN l.line < l.lines THEN E'\n' ELSE '' END AS text
    FROM oracompat.stored_source s
    JOIN oracompat.all_objects o ON o.object_id = s.objid::bigint::numeric AND o.object_type = s.type
    CROSS JOIN LATERAL (SELECT u.text, u.line, cardinality(a.lines) AS lines
                          FROM (SELECT string_to_array(s.source, E'\n') AS lines) a
                          CROSS JOIN LATERAL unnest(a.lines) WITH ORDINALITY AS u(text, line)) l
   WHERE s.type <> 'PACKAGE BODY' OR o.owner = oracompat.oracle_name(current_user);

CREATE OR REPLACE VIEW oracompat.user_source AS
  SELECT name, type, line, text FROM oracompat.all_source
   WHERE owner = oracompat.oracle_name(current_user);

GRANT SELECT ON oracompat.all_source, oracompat.user_source TO PUBLIC;
