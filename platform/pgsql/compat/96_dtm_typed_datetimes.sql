-- Results of datetime arithmetic typed as the call layer describes them
-- (the translator's oracompat.typed_datetime around a select-list item).
-- A query's column of a domain reaches the client as the domain's base type
-- and modifier: timestamp(6) is a TIMESTAMP, timestamptz(6) a TIMESTAMP
-- WITH TIME ZONE (an expression without a modifier is a DATE), and
-- interval day to second(6) the INTERVAL DAY(9) TO SECOND(6) of a difference
-- of timestamps (an interval without a modifier is a DATE - DATE: days).
DO $$
BEGIN
  IF to_regtype('oracompat.timestamp_value') IS NULL THEN
    CREATE DOMAIN oracompat.timestamp_value AS timestamp(6);
  END IF;
  IF to_regtype('oracompat.timestamp_tz_value') IS NULL THEN
    CREATE DOMAIN oracompat.timestamp_tz_value AS timestamptz(6);
  END IF;
  IF to_regtype('oracompat.timestamp_difference') IS NULL THEN
    CREATE DOMAIN oracompat.timestamp_difference AS interval day to second(6);
  END IF;
END $$;

CREATE OR REPLACE FUNCTION oracompat.typed_datetime(v timestamp) RETURNS oracompat.timestamp_value
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT v::oracompat.timestamp_value $$;
CREATE OR REPLACE FUNCTION oracompat.typed_datetime(v timestamptz) RETURNS oracompat.timestamp_tz_value
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT v::oracompat.timestamp_tz_value $$;
CREATE OR REPLACE FUNCTION oracompat.typed_datetime(v interval) RETURNS oracompat.timestamp_difference
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT v::oracompat.timestamp_difference $$;
-- Anything else (TIMESTAMP - n is a DATE; a NULL) as it is.
CREATE OR REPLACE FUNCTION oracompat.typed_datetime(v anyelement) RETURNS anyelement
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT v $$;
GRANT EXECUTE ON FUNCTION oracompat.typed_datetime(timestamp), oracompat.typed_datetime(timestamptz),
  oracompat.typed_datetime(interval), oracompat.typed_datetime(anyelement) TO PUBLIC;
GRANT USAGE ON DOMAIN oracompat.timestamp_value, oracompat.timestamp_tz_value,
  oracompat.timestamp_difference TO PUBLIC;

-- A TIMESTAMP WITH TIME ZONE plus or minus a number of days is a DATE of
-- its local time, as for a TIMESTAMP.
CREATE OR REPLACE FUNCTION oracompat.zoned_plus_days(t timestamptz, days numeric) RETURNS timestamp(0)
  LANGUAGE sql STABLE STRICT PARALLEL SAFE AS $$ SELECT oracompat.date_plus_days(t::timestamp, days) $$;
CREATE OR REPLACE FUNCTION oracompat.days_plus_zoned(days numeric, t timestamptz) RETURNS timestamp(0)
  LANGUAGE sql STABLE STRICT PARALLEL SAFE AS $$ SELECT oracompat.date_plus_days(t::timestamp, days) $$;
CREATE OR REPLACE FUNCTION oracompat.zoned_minus_days(t timestamptz, days numeric) RETURNS timestamp(0)
  LANGUAGE sql STABLE STRICT PARALLEL SAFE AS $$ SELECT oracompat.date_minus_days(t::timestamp, days) $$;
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_operator WHERE oprname = '+' AND oprleft = 'timestamptz'::regtype
                 AND oprright = 'numeric'::regtype) THEN
    CREATE OPERATOR public.+ (LEFTARG = timestamptz, RIGHTARG = numeric, FUNCTION = oracompat.zoned_plus_days);
    CREATE OPERATOR public.+ (LEFTARG = numeric, RIGHTARG = timestamptz, FUNCTION = oracompat.days_plus_zoned);
    CREATE OPERATOR public.- (LEFTARG = timestamptz, RIGHTARG = numeric, FUNCTION = oracompat.zoned_minus_days);
  END IF;
END $$;

-- An interval as text, as Oracle writes one of the default precisions:
-- '+01-02' (YEAR(2) TO MONTH: months alone) or '+01 02:03:04.500000'
-- (DAY(2) TO SECOND(6), a month counting 30 days). The value carries no
-- precision of its own: wider days or years take more digits.
CREATE OR REPLACE FUNCTION oracompat.to_char(i interval) RETURNS text
  LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
DECLARE
  months int := extract(year FROM i)::int * 12 + extract(month FROM i)::int;
  days int := extract(day FROM i)::int;
  seconds numeric := extract(epoch FROM i)
                     - extract(epoch FROM make_interval(months => months, days => days));
  total numeric;
  s text;
BEGIN
  IF days = 0 AND seconds = 0 AND months <> 0 THEN
    RETURN CASE WHEN months < 0 THEN '-' ELSE '+' END
           || lpad((abs(months) / 12)::text, greatest(2, length((abs(months) / 12)::text)), '0') || '-' || lpad((abs(months) % 12)::text, 2, '0');
  END IF;
  total := (months * 30 + days) * 86400::numeric + seconds;
  s := CASE WHEN total < 0 THEN '-' ELSE '+' END;
  total := abs(total);
  RETURN s || lpad(trunc(total / 86400)::text, greatest(2, length(trunc(total / 86400)::text)), '0') || ' '
         || lpad(trunc(mod(total, 86400) / 3600)::text, 2, '0') || ':'
         || lpad(trunc(mod(total, 3600) / 60)::text, 2, '0') || ':'
         || lpad(trunc(mod(total, 60))::text, 2, '0') || '.'
         || lpad(round(mod(total, 1) * 1000000)::text, 6, '0');
END $$;

-- A zone of AT TIME ZONE as PostgreSQL reads it as Oracle means it: an
-- offset '-05:00' is behind UTC (PostgreSQL reads '-05:00' as a POSIX zone,
-- ahead of it), a region as it stands.
CREATE OR REPLACE FUNCTION oracompat.zone_setting(zone text) RETURNS text
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
  SELECT CASE
    WHEN m IS NULL THEN trim(zone)
    ELSE format('<%s%s:%s>%s%s:%s', m[1], m[2], m[3], CASE m[1] WHEN '-' THEN '+' ELSE '-' END, m[2], m[3])
  END
  FROM (SELECT regexp_match(trim(zone), '^([+-])(\d{1,2}):(\d{2})$')) AS r(m)
$$;
