-- Time zones and intervals: CURRENT_DATE, SESSIONTIMEZONE, DBTIMEZONE, TZ_OFFSET,
-- FROM_TZ, SYS_EXTRACT_UTC, TO_DSINTERVAL and TO_YMINTERVAL.

-- CURRENT_DATE: the statement's date and time in the session's time zone,
-- whole seconds.
CREATE OR REPLACE FUNCTION oracompat.current_date() RETURNS timestamp(0)
  LANGUAGE sql STABLE PARALLEL SAFE
  AS $$ SELECT date_trunc('second', statement_timestamp())::timestamp(0) $$;

-- An offset '+hh:mm' of a PostgreSQL time zone setting written as an
-- offset ('<+02>-02', '<-05:30>+05:30'), else the setting as it stands.
CREATE OR REPLACE FUNCTION oracompat.zone_name(setting text) RETURNS text
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
  SELECT CASE
    WHEN m IS NULL THEN setting
    ELSE m[1] || lpad(m[2], 2, '0') || ':' || coalesce(m[3], '00')
  END
  FROM (SELECT regexp_match(setting, '^<([+-])(\d{1,2})(?::?(\d{2}))?>')) AS r(m)
$$;

-- The offset from UTC of a time zone now, as '+hh:mm'; an offset is
-- written as one. ORA-01882 for a zone the server does not know.
CREATE OR REPLACE FUNCTION oracompat.tz_offset(zone text) RETURNS text
  LANGUAGE plpgsql STABLE STRICT PARALLEL SAFE
  AS $$
DECLARE
  m text[] := regexp_match(trim(zone), '^([+-])(\d{1,2}):(\d{2})$');
  seconds int;
BEGIN
  IF m IS NOT NULL THEN
    RETURN m[1] || lpad(m[2], 2, '0') || ':' || m[3];
  END IF;
  BEGIN
    seconds := extract(epoch FROM (statement_timestamp() AT TIME ZONE trim(zone))
                                  - (statement_timestamp() AT TIME ZONE 'UTC'))::int;
  EXCEPTION WHEN invalid_parameter_value THEN
    RAISE EXCEPTION 'ORA-01882: timezone region  not found' USING ERRCODE = '22023';
  END;
  RETURN CASE WHEN seconds < 0 THEN '-' ELSE '+' END
         || lpad((abs(seconds) / 3600)::text, 2, '0') || ':'
         || lpad((abs(seconds) / 60 % 60)::text, 2, '0');
END $$;

-- The session's time zone as ALTER SESSION SET TIME_ZONE named it (the
-- server's default as its offset); the database's as that offset.
CREATE OR REPLACE FUNCTION oracompat.sessiontimezone() RETURNS text
  LANGUAGE sql STABLE PARALLEL SAFE
  AS $$
  SELECT CASE WHEN setting = reset_val THEN oracompat.tz_offset(oracompat.zone_name(setting))
              ELSE oracompat.zone_name(setting) END
  FROM pg_settings WHERE name = 'TimeZone'
$$;
CREATE OR REPLACE FUNCTION oracompat.dbtimezone() RETURNS text
  LANGUAGE sql STABLE PARALLEL SAFE
  AS $$ SELECT oracompat.tz_offset(oracompat.zone_name(reset_val)) FROM pg_settings WHERE name = 'TimeZone' $$;

-- A TIMESTAMP read as the time of day in a zone ('+03:00' or a region).
CREATE OR REPLACE FUNCTION oracompat.from_tz(t timestamp, zone text) RETURNS timestamptz
  LANGUAGE plpgsql STABLE STRICT PARALLEL SAFE
  AS $$
DECLARE
  m text[] := regexp_match(trim(zone), '^([+-])(\d{1,2}):(\d{2})$');
BEGIN
  IF m IS NOT NULL THEN
    RETURN t AT TIME ZONE (m[1] || m[2] || ':' || m[3])::interval;
  END IF;
  RETURN t AT TIME ZONE oracompat.zone_name(trim(zone));
EXCEPTION WHEN invalid_parameter_value THEN
  RAISE EXCEPTION 'ORA-01882: timezone region  not found' USING ERRCODE = '22023';
END $$;

-- The UTC time of a TIMESTAMP WITH TIME ZONE; a TIMESTAMP or DATE is of
-- the session's zone.
CREATE OR REPLACE FUNCTION oracompat.sys_extract_utc(t timestamptz) RETURNS timestamp
  LANGUAGE sql STABLE STRICT PARALLEL SAFE AS $$ SELECT t AT TIME ZONE 'UTC' $$;

-- 'D HH:MI:SS[.FF]' (a sign before the days counts for the whole) as an
-- interval of days to seconds; ORA-01867 for another text, Oracle's error
-- for a field out of range.
CREATE OR REPLACE FUNCTION oracompat.to_dsinterval(t text) RETURNS interval
  LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
DECLARE
  m text[] := regexp_match(t, '^\s*([+-]?)(\d{1,9})\s+(\d{1,2}):(\d{1,2}):(\d{1,2}(\.\d{1,9})?)\s*$');
BEGIN
  IF m IS NULL THEN
    RAISE EXCEPTION 'ORA-01867: the interval is invalid' USING ERRCODE = '22007';
  ELSIF m[3]::int > 23 THEN
    RAISE EXCEPTION 'ORA-01850: hour must be between 0 and 23' USING ERRCODE = '22008';
  ELSIF m[4]::int > 59 THEN
    RAISE EXCEPTION 'ORA-01851: minutes must be between 0 and 59' USING ERRCODE = '22008';
  ELSIF m[5]::numeric >= 60 THEN
    RAISE EXCEPTION 'ORA-01852: seconds must be between 0 and 59' USING ERRCODE = '22008';
  END IF;
  RETURN CASE WHEN m[1] = '-' THEN -1 ELSE 1 END
         * make_interval(days => m[2]::int, hours => m[3]::int, mins => m[4]::int,
                         secs => m[5]::double precision);
END $$;

-- 'Y-M' (a sign before the years counts for both) as an interval of
-- years and months; ORA-01867 for another text, ORA-01843 for a month
-- past 11.
CREATE OR REPLACE FUNCTION oracompat.to_yminterval(t text) RETURNS interval
  LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
DECLARE
  m text[] := regexp_match(t, '^\s*([+-]?)(\d{1,9})-(\d{1,2})\s*$');
BEGIN
  IF m IS NULL THEN
    RAISE EXCEPTION 'ORA-01867: the interval is invalid' USING ERRCODE = '22007';
  ELSIF m[3]::int > 11 THEN
    RAISE EXCEPTION 'ORA-01843: not a valid month' USING ERRCODE = '22008';
  END IF;
  RETURN CASE WHEN m[1] = '-' THEN -1 ELSE 1 END
         * make_interval(years => m[2]::int, months => m[3]::int);
END $$;

-- The session's NLS_TIMESTAMP_FORMAT (ALTER SESSION SET keeps it).
CREATE OR REPLACE FUNCTION oracompat.nls_timestamp_format() RETURNS text
  LANGUAGE sql STABLE PARALLEL SAFE
  AS $$ SELECT coalesce(nullif(current_setting('vlm_session.nls_timestamp_format', true), ''),
                        'DD-MON-RR HH.MI.SSXFF AM') $$;

-- A TIMESTAMP (without time zone, as Oracle's TO_TIMESTAMP gives) from
-- text in a format, the fraction kept and the fields read as TO_DATE reads
-- them; without one, in the session's NLS_TIMESTAMP_FORMAT. X is the
-- decimal point.
CREATE OR REPLACE FUNCTION oracompat.to_timestamp(t text, fmt text) RETURNS timestamp
  LANGUAGE sql STABLE STRICT PARALLEL SAFE
  AS $$ SELECT oracompat.read_date(t, fmt, true) $$;
CREATE OR REPLACE FUNCTION oracompat.to_timestamp(t text) RETURNS timestamp
  LANGUAGE sql STABLE STRICT PARALLEL SAFE
  AS $$ SELECT oracompat.to_timestamp(t, oracompat.nls_timestamp_format()) $$;

-- CREATE TABLE ... AS SELECT: after the types of the columns read
-- (take_column_types above), a column of a character literal is CHAR of
-- its length and another character expression VARCHAR2(4000) (when its
-- values fit), where PostgreSQL would make them text (a CLOB).
CREATE OR REPLACE FUNCTION oracompat.take_column_types(table_oid regclass, sources text[],
                                                       literal_positions int[], literal_lengths int[])
  RETURNS void
  LANGUAGE plpgsql
  AS $$
DECLARE
  c record;
  changes text;
  longest int;
BEGIN
  PERFORM oracompat.take_column_types(table_oid, sources);
  FOR c IN
    SELECT a.attname, a.attnum, l.length
      FROM pg_attribute a
      LEFT JOIN oracompat.column_type ct ON ct.relid = a.attrelid AND ct.attnum = a.attnum
      LEFT JOIN unnest(literal_positions, literal_lengths) AS l(position, length)
        ON l.position = (SELECT count(*) FROM pg_attribute p
                          WHERE p.attrelid = a.attrelid AND p.attnum > 0 AND p.attnum <= a.attnum
                            AND NOT p.attisdropped AND p.attname <> 'rowid')
     WHERE a.attrelid = table_oid AND a.attnum > 0 AND NOT a.attisdropped
       AND a.atttypid = 'text'::regtype AND ct.oracle_type IS NULL
     ORDER BY a.attnum
  LOOP
    IF c.length IS NOT NULL THEN
      changes := concat_ws(', ', changes, format('ALTER COLUMN %I TYPE char(%s)', c.attname, c.length));
    ELSE
      EXECUTE format('SELECT max(length(%I)) FROM %s', c.attname, table_oid) INTO longest;
      IF coalesce(longest, 0) <= 4000 THEN
        changes := concat_ws(', ', changes, format('ALTER COLUMN %I TYPE varchar(4000)', c.attname));
      END IF;
    END IF;
  END LOOP;
  IF changes IS NOT NULL THEN
    EXECUTE format('ALTER TABLE %s %s', table_oid, changes);
  END IF;
END
$$;

-- A DATE or TIMESTAMP plus (or minus) an interval of years and months, as
-- Oracle adds them: the same day of the month it reaches, ORA-01839 when that
-- month has no such day (PostgreSQL gives its last day).
CREATE OR REPLACE FUNCTION oracompat.plus_months(t timestamp, i interval) RETURNS timestamp
  LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
DECLARE
  r timestamp := t + i;
BEGIN
  IF extract(day FROM r) <> extract(day FROM t) AND extract(day FROM i) = 0 THEN
    RAISE EXCEPTION 'ORA-01839: date not valid for month specified' USING ERRCODE = '22008';
  END IF;
  RETURN r;
END $$;
CREATE OR REPLACE FUNCTION oracompat.plus_months(t timestamptz, i interval) RETURNS timestamptz
  LANGUAGE sql STABLE STRICT PARALLEL SAFE
  AS $$ SELECT oracompat.plus_months(t::timestamp, i)::timestamptz $$;
CREATE OR REPLACE FUNCTION oracompat.plus_months(t date, i interval) RETURNS timestamp
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$ SELECT oracompat.plus_months(t::timestamp, i) $$;
CREATE OR REPLACE FUNCTION oracompat.minus_months(t timestamp, i interval) RETURNS timestamp
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT oracompat.plus_months(t, -i) $$;
CREATE OR REPLACE FUNCTION oracompat.minus_months(t timestamptz, i interval) RETURNS timestamptz
  LANGUAGE sql STABLE STRICT PARALLEL SAFE AS $$ SELECT oracompat.plus_months(t, -i) $$;
CREATE OR REPLACE FUNCTION oracompat.minus_months(t date, i interval) RETURNS timestamp
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT oracompat.plus_months(t, -i) $$;
DO $$
DECLARE
  operand text;
  op text;
BEGIN
  FOREACH operand IN ARRAY ARRAY['timestamp', 'timestamptz', 'date'] LOOP
    FOREACH op IN ARRAY ARRAY['+', '-'] LOOP
      IF NOT EXISTS (SELECT 1 FROM pg_operator
                      WHERE oprname = op AND oprnamespace = 'oracompat'::regnamespace
                        AND oprleft = operand::regtype AND oprright = 'interval'::regtype) THEN
        EXECUTE format('CREATE OPERATOR oracompat.%s (LEFTARG = %s, RIGHTARG = interval, FUNCTION = oracompat.%s)',
                       op, operand, CASE op WHEN '+' THEN 'plus_months' ELSE 'minus_months' END);
      END IF;
    END LOOP;
  END LOOP;
END $$;

-- TRUNC and ROUND of a TIMESTAMP WITH TIME ZONE (SYSTIMESTAMP): of its
-- time in the session's zone, a DATE.
CREATE OR REPLACE FUNCTION oracompat.trunc(d timestamptz) RETURNS timestamp(0)
  LANGUAGE sql STABLE STRICT PARALLEL SAFE AS $$ SELECT oracompat.trunc(d::timestamp) $$;
CREATE OR REPLACE FUNCTION oracompat.trunc(d timestamptz, fmt text) RETURNS timestamp(0)
  LANGUAGE sql STABLE STRICT PARALLEL SAFE AS $$ SELECT oracompat.trunc(d::timestamp, fmt) $$;
CREATE OR REPLACE FUNCTION oracompat.round(d timestamptz) RETURNS timestamp(0)
  LANGUAGE sql STABLE STRICT PARALLEL SAFE AS $$ SELECT oracompat.round(d::timestamp) $$;
CREATE OR REPLACE FUNCTION oracompat.round(d timestamptz, fmt text) RETURNS timestamp(0)
  LANGUAGE sql STABLE STRICT PARALLEL SAFE AS $$ SELECT oracompat.round(d::timestamp, fmt) $$;

-- TO_TIMESTAMP_TZ with a format (the zone as TZH:TZM).
CREATE OR REPLACE FUNCTION oracompat.to_timestamp_tz(t text, fmt text) RETURNS timestamptz
  LANGUAGE sql STABLE STRICT PARALLEL SAFE
  AS $$ SELECT to_timestamp(t, oracompat.date_format(fmt)) $$;
