-- Prepares a new database for the OCI layer; run by vlmoci-setup as a
-- superuser before the compatibility files. Safe to run again.

-- Oracle's functions and types.
CREATE EXTENSION IF NOT EXISTS orafce;

-- The schema of the compatibility objects (filled by the compat files).
CREATE SCHEMA IF NOT EXISTS oracompat;
GRANT USAGE ON SCHEMA oracompat TO PUBLIC;

-- The administrator account VLM: a login role and the schema of the same
-- name, which is first on its search path. It has no password until
-- vlmoci-setup --user VLM sets one. Roles belong to the whole cluster, so a
-- set-up of another database may change them at the same moment: set-ups
-- take their turn on the role catalogue until this file's end.
LOCK TABLE pg_catalog.pg_authid IN SHARE ROW EXCLUSIVE MODE;
DO $$
BEGIN
  CREATE ROLE vlm LOGIN;
EXCEPTION WHEN duplicate_object OR unique_violation THEN
  NULL;
END $$;
CREATE SCHEMA IF NOT EXISTS vlm AUTHORIZATION vlm;
ALTER ROLE vlm SET search_path = "$user", public;

-- Oracle refuses a second index on the same column list (ORA-01408).
CREATE OR REPLACE FUNCTION oracompat.refuse_duplicate_index() RETURNS event_trigger
  LANGUAGE plpgsql
  SET search_path = pg_catalog, pg_temp
  AS $$
DECLARE
  command record;
BEGIN
  FOR command IN SELECT objid FROM pg_event_trigger_ddl_commands()
                  WHERE command_tag = 'CREATE INDEX' LOOP
    IF EXISTS (SELECT FROM pg_index made JOIN pg_index other
                 ON other.indrelid = made.indrelid AND other.indexrelid <> made.indexrelid
                WHERE made.indexrelid = command.objid AND other.indkey = made.indkey
                  AND made.indexprs IS NULL AND other.indexprs IS NULL) THEN
      RAISE EXCEPTION 'ORA-01408: such column list already indexed' USING ERRCODE = '42P07';
    END IF;
  END LOOP;
END $$;

DO $$
BEGIN
  IF NOT EXISTS (SELECT FROM pg_event_trigger WHERE evtname = 'oracompat_refuse_duplicate_index') THEN
    CREATE EVENT TRIGGER oracompat_refuse_duplicate_index ON ddl_command_end
      WHEN TAG IN ('CREATE INDEX') EXECUTE FUNCTION oracompat.refuse_duplicate_index();
  END IF;
END $$;
