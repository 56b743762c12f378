-- Oracle declarations of the columns whose PostgreSQL type does not tell
-- them apart (FLOAT(b), NVARCHAR2(n), NCHAR(n), RAW(n), LONG RAW, BLOB,
-- LONG, CLOB, NCLOB), read when a column is described.
CREATE TABLE IF NOT EXISTS oracompat.column_type (
  relid oid NOT NULL,
  attnum int2 NOT NULL,
  oracle_type text NOT NULL,
  PRIMARY KEY (relid, attnum)
);
GRANT SELECT ON oracompat.column_type TO PUBLIC;

-- Records (or, for a NULL type, forgets) the Oracle declarations of columns
-- of a table that the session's user owns. The caller names the table as a
-- regclass so that it is found on the caller's search path.
CREATE OR REPLACE FUNCTION oracompat.declare_column_types(table_oid regclass, column_names text[],
                                                          oracle_types text[])
  RETURNS void
  LANGUAGE plpgsql SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp
  AS $$
DECLARE
  k int;
  column_number int2;
BEGIN
  IF NOT pg_has_role(session_user, (SELECT relowner FROM pg_class WHERE oid = table_oid), 'USAGE') THEN
    RAISE EXCEPTION 'ORA-01031: insufficient privileges' USING ERRCODE = '42501';
  END IF;
  FOR k IN 1 .. coalesce(array_length(column_names, 1), 0) LOOP
    SELECT attnum INTO column_number FROM pg_attribute
     WHERE attrelid = table_oid AND attname = column_names[k] AND NOT attisdropped;
    IF column_number IS NULL THEN
      RAISE EXCEPTION 'ORA-00904: "%": invalid identifier', oracompat.oracle_name(column_names[k]) USING ERRCODE = '42703';
    END IF;
    IF oracle_types[k] IS NULL THEN
      DELETE FROM oracompat.column_type WHERE relid = table_oid AND attnum = column_number;
    ELSE
      INSERT INTO oracompat.column_type (relid, attnum, oracle_type)
      VALUES (table_oid, column_number, oracle_types[k])
      ON CONFLICT (relid, attnum) DO UPDATE SET oracle_type = excluded.oracle_type;
    END IF;
  END LOOP;
END
$$;
REVOKE ALL ON FUNCTION oracompat.declare_column_types(regclass, text[], text[]) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION oracompat.declare_column_types(regclass, text[], text[]) TO PUBLIC;

-- Dropped tables and columns take their records with them.
CREATE OR REPLACE FUNCTION oracompat.forget_dropped_columns() RETURNS event_trigger
  LANGUAGE plpgsql SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp
  AS $$
BEGIN
  DELETE FROM oracompat.column_type c
   USING pg_event_trigger_dropped_objects() d
   WHERE d.classid = 'pg_class'::regclass
     AND c.relid = d.objid
     AND (d.objsubid = 0 OR c.attnum = d.objsubid);
END
$$;

DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_event_trigger WHERE evtname = 'oracompat_forget_dropped_columns') THEN
    CREATE EVENT TRIGGER oracompat_forget_dropped_columns ON sql_drop
      EXECUTE FUNCTION oracompat.forget_dropped_columns();
  END IF;
END
$$;
