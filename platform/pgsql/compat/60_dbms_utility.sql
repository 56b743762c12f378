-- DBMS_UTILITY as the DBMS layer calls it when it connects. The translator
-- turns the two blocks into queries of these functions.

-- The one release the stand-in reports.
CREATE OR REPLACE FUNCTION oracompat.dbms_utility_db_version(OUT version text, OUT compatibility text)
  LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT '9.2.0.1.0'::text, '9.2.0.0.0'::text $$;

-- The block ":rval := get_parameter_value(:nval, :ival, :sval); :sql_code := 0;
-- EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; :error_string := SQLERRM".
-- Integer parameters only; an unknown name fails as Oracle's does.
-- open_cursors is 300 unless the session setting oracompat.open_cursors
-- says otherwise (for instance PGOPTIONS="-c oracompat.open_cursors=1").
CREATE OR REPLACE FUNCTION oracompat.dbms_utility_parameter_block(
    name text, OUT rval integer, OUT ival integer, OUT sval text, OUT sql_code integer,
    OUT error_string text)
  LANGUAGE plpgsql STABLE PARALLEL SAFE
  AS $$
BEGIN
  rval := 0;
  ival := 0;
  sval := '';
  sql_code := 0;
  error_string := '';
  CASE lower(name)
    WHEN 'open_cursors' THEN
      ival := coalesce(nullif(current_setting('oracompat.open_cursors', true), '')::integer, 300);
    ELSE
      sql_code := -20000;
      error_string := 'ORA-20000: get_parameter_value: invalid or unsupported parameter "' || name || '"';
  END CASE;
END
$$;
