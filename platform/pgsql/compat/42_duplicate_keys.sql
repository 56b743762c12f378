-- A table keeps one unique or primary key per column list: a second key
-- over the same columns in the same order is refused.
CREATE OR REPLACE FUNCTION oracompat.refuse_duplicate_keys() RETURNS event_trigger
  LANGUAGE plpgsql
  SET search_path = pg_catalog, pg_temp
  AS $$
BEGIN
  IF EXISTS (SELECT 1
               FROM pg_event_trigger_ddl_commands() c
               JOIN pg_constraint a ON a.conrelid = c.objid
               JOIN pg_constraint b ON b.conrelid = a.conrelid AND b.conkey = a.conkey
                                   AND b.oid > a.oid
              WHERE c.object_type = 'table'
                AND a.contype IN ('p', 'u') AND b.contype IN ('p', 'u')) THEN
    RAISE EXCEPTION 'ORA-02261: such unique or primary key already exists in the table'
      USING ERRCODE = '42P16';
  END IF;
END
$$;

DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_event_trigger WHERE evtname = 'oracompat_refuse_duplicate_keys') THEN
    CREATE EVENT TRIGGER oracompat_refuse_duplicate_keys ON ddl_command_end
      WHEN TAG IN ('ALTER TABLE')
      EXECUTE FUNCTION oracompat.refuse_duplicate_keys();
  END IF;
END
$$;
