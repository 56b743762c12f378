-- When each object was made and last changed by DDL (CREATED and
-- LAST_DDL_TIME of the dictionary's object views): relations, routines,
-- triggers and schemas (packages), noted by event triggers.
CREATE TABLE IF NOT EXISTS oracompat.object_time (
  classid oid NOT NULL,
  objid oid NOT NULL,
  created timestamp(0) NOT NULL,
  last_ddl_time timestamp(0) NOT NULL,
  PRIMARY KEY (classid, objid)
);
GRANT SELECT ON oracompat.object_time TO PUBLIC;

CREATE OR REPLACE FUNCTION oracompat.note_object_times() RETURNS event_trigger
  LANGUAGE plpgsql SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp
  AS $$
DECLARE
  now_time timestamp(0) := date_trunc('second', localtimestamp);
BEGIN
  INSERT INTO oracompat.object_time (classid, objid, created, last_ddl_time)
  SELECT DISTINCT d.classid, d.objid, now_time, now_time FROM pg_event_trigger_ddl_commands() d
   WHERE d.objid <> 0 AND d.classid IN ('pg_class'::regclass, 'pg_proc'::regclass,
                                         'pg_trigger'::regclass, 'pg_namespace'::regclass)
  ON CONFLICT (classid, objid) DO UPDATE SET last_ddl_time = excluded.last_ddl_time;
END
$$;

CREATE OR REPLACE FUNCTION oracompat.forget_object_times() RETURNS event_trigger
  LANGUAGE plpgsql SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp
  AS $$
BEGIN
  DELETE FROM oracompat.object_time t USING pg_event_trigger_dropped_objects() d
   WHERE t.classid = d.classid AND t.objid = d.objid AND d.objsubid = 0;
END
$$;

DO $$
BEGIN
  IF NOT EXISTS (SELECT FROM pg_event_trigger WHERE evtname = 'oracompat_note_object_times') THEN
    CREATE EVENT TRIGGER oracompat_note_object_times ON ddl_command_end
      EXECUTE FUNCTION oracompat.note_object_times();
  END IF;
  IF NOT EXISTS (SELECT FROM pg_event_trigger WHERE evtname = 'oracompat_forget_object_times') THEN
    CREATE EVENT TRIGGER oracompat_forget_object_times ON sql_drop
      EXECUTE FUNCTION oracompat.forget_object_times();
  END IF;
END
$$;
