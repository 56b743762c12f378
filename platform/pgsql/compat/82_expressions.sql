-- Oracle's answers for the expressions users write: NUMBER division, the
-- text of a number, functions whose empty results are NULL, DATE functions
-- that keep the time of day, and character values compared with numbers.

-- The divisor of every "/": numeric, with 40 decimal places shown so that
-- the quotient carries Oracle's 40 significant digits (1/3, 10/4 = 2.5).
CREATE OR REPLACE FUNCTION oracompat.divisor(n numeric) RETURNS numeric
  LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT n + 0.0000000000000000000000000000000000000000 $$;

-- A NUMBER as TO_CHAR writes it: at most 20 base-100 digits, no trailing
-- zeros, no zero before the decimal point (.5, -.5).
CREATE OR REPLACE FUNCTION oracompat.number_text(n numeric) RETURNS text
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
  SELECT regexp_replace(
           trim_scale(CASE WHEN n = 0 THEN 0
                           ELSE round(n, 38 - 2 * floor(floor(log(abs(n))) / 2)::int) END)::text,
           '^(-?)0\.', '\1.')
$$;

-- TO_CHAR with one argument.
CREATE OR REPLACE FUNCTION oracompat.to_char(n integer) RETURNS text
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT n::text $$;
CREATE OR REPLACE FUNCTION oracompat.to_char(n bigint) RETURNS text
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT oracompat.number_text(n) $$;
CREATE OR REPLACE FUNCTION oracompat.to_char(n numeric) RETURNS text
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT oracompat.number_text(n) $$;
CREATE OR REPLACE FUNCTION oracompat.to_char(n double precision) RETURNS text
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT oracompat.number_text(n::numeric) $$;
CREATE OR REPLACE FUNCTION oracompat.to_char(d timestamp) RETURNS text
  LANGUAGE sql STABLE STRICT PARALLEL SAFE AS $$ SELECT oracle.to_char(d) $$;
CREATE OR REPLACE FUNCTION oracompat.to_char(t text) RETURNS text
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT t $$;

-- TO_NUMBER with one argument: a character value that is no number is
-- ORA-01722 (invalid input syntax).
CREATE OR REPLACE FUNCTION oracompat.to_number(t text) RETURNS numeric
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT t::numeric $$;
CREATE OR REPLACE FUNCTION oracompat.to_number(n numeric) RETURNS numeric
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT n $$;

-- SUBSTR: position 0 counts as 1, a negative one counts from the end, a
-- length below 1 and an empty result are NULL; fractions are cut off.
CREATE OR REPLACE FUNCTION oracompat.substr(s text, p numeric) RETURNS text
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
  SELECT CASE WHEN trunc(p) < -length(s) THEN NULL
              ELSE nullif(oracle.substr(s, trunc(p)::int), '') END
$$;
CREATE OR REPLACE FUNCTION oracompat.substr(s text, p numeric, l numeric) RETURNS text
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
  SELECT CASE WHEN trunc(l) < 1 OR trunc(p) < -length(s) THEN NULL
              ELSE nullif(oracle.substr(s, trunc(p)::int, least(trunc(l), 2147483647)::int), '') END
$$;

-- INSTR(s, sub [, position [, occurrence]]); a negative position searches
-- backwards from that place.
CREATE OR REPLACE FUNCTION oracompat.instr(s text, sub text, p numeric DEFAULT 1, nth numeric DEFAULT 1)
  RETURNS numeric
  LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
BEGIN
  IF trunc(nth) < 1 THEN
    RAISE EXCEPTION 'ORA-01428: argument ''%'' is out of range', nth USING ERRCODE = '22003';
  END IF;
  IF trunc(p) = 0 THEN
    RETURN 0;
  END IF;
  RETURN oracle.instr(s, sub, trunc(p)::int, trunc(nth)::int);
END $$;

-- DATE functions: the time of day stays.
CREATE OR REPLACE FUNCTION oracompat.add_months(d timestamp, n numeric) RETURNS timestamp(0)
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$ SELECT (oracle.add_months(d::date, trunc(n)::int) + (d - date_trunc('day', d)))::timestamp(0) $$;
CREATE OR REPLACE FUNCTION oracompat.last_day(d timestamp) RETURNS timestamp(0)
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$ SELECT (oracle.last_day(d::date) + (d - date_trunc('day', d)))::timestamp(0) $$;
CREATE OR REPLACE FUNCTION oracompat.next_day(d timestamp, day text) RETURNS timestamp(0)
  LANGUAGE sql STABLE STRICT PARALLEL SAFE
  AS $$ SELECT (oracle.next_day(d::date, day) + (d - date_trunc('day', d)))::timestamp(0) $$;

-- MONTHS_BETWEEN: whole months when the days of month are the same or both
-- the last; else the rest counts in 31-day months, time of day included.
CREATE OR REPLACE FUNCTION oracompat.months_between(a timestamp, b timestamp) RETURNS numeric
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
  SELECT CASE
    WHEN extract(day FROM a) = extract(day FROM b)
      OR (a::date = oracle.last_day(a::date) AND b::date = oracle.last_day(b::date))
    THEN (extract(year FROM a) - extract(year FROM b)) * 12 + extract(month FROM a) - extract(month FROM b)
    ELSE (extract(year FROM a) - extract(year FROM b)) * 12 + extract(month FROM a) - extract(month FROM b)
         + ((extract(day FROM a) - extract(day FROM b)) * 86400
            + extract(epoch FROM (a - date_trunc('day', a))) - extract(epoch FROM (b - date_trunc('day', b))))
           / oracompat.divisor(86400 * 31)
  END
$$;

-- TRUNC and ROUND of numbers, DATEs and DATE differences (in days).
CREATE OR REPLACE FUNCTION oracompat.trunc(n numeric) RETURNS numeric
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT trunc(n) $$;
CREATE OR REPLACE FUNCTION oracompat.trunc(n numeric, places numeric) RETURNS numeric
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT trunc(n, trunc(places)::int) $$;
CREATE OR REPLACE FUNCTION oracompat.trunc(d timestamp) RETURNS timestamp(0)
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT date_trunc('day', d)::timestamp(0) $$;
CREATE OR REPLACE FUNCTION oracompat.trunc(d timestamp, fmt text) RETURNS timestamp(0)
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT oracle.trunc(d, fmt)::timestamp(0) $$;
CREATE OR REPLACE FUNCTION oracompat.trunc(i interval) RETURNS numeric
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT trunc(oracompat.interval_days(i)) $$;
CREATE OR REPLACE FUNCTION oracompat.trunc(i interval, places numeric) RETURNS numeric
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$ SELECT trunc(oracompat.interval_days(i), trunc(places)::int) $$;
CREATE OR REPLACE FUNCTION oracompat.round(n numeric) RETURNS numeric
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT round(n) $$;
CREATE OR REPLACE FUNCTION oracompat.round(n numeric, places numeric) RETURNS numeric
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT round(n, trunc(places)::int) $$;
CREATE OR REPLACE FUNCTION oracompat.round(d timestamp) RETURNS timestamp(0)
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT oracle.round(d, 'DD')::timestamp(0) $$;
CREATE OR REPLACE FUNCTION oracompat.round(d timestamp, fmt text) RETURNS timestamp(0)
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT oracle.round(d, fmt)::timestamp(0) $$;
CREATE OR REPLACE FUNCTION oracompat.round(i interval) RETURNS numeric
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT round(oracompat.interval_days(i)) $$;
CREATE OR REPLACE FUNCTION oracompat.round(i interval, places numeric) RETURNS numeric
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$ SELECT round(oracompat.interval_days(i), trunc(places)::int) $$;

-- A character value compared with a number is converted to a number, as
-- Oracle does (ORA-01722 when it is none).
DO $$
DECLARE
  op record;
BEGIN
  FOR op IN SELECT * FROM (VALUES ('<', 'lt'), ('<=', 'le'), ('>', 'gt'), ('>=', 'ge'), ('=', 'eq'),
                                  ('<>', 'ne')) AS o(symbol, name)
  LOOP
    EXECUTE format('CREATE OR REPLACE FUNCTION oracompat.text_%s_number(a text, b numeric) RETURNS boolean '
                   'LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $f$ SELECT a::numeric %s b $f$',
                   op.name, op.symbol);
    EXECUTE format('CREATE OR REPLACE FUNCTION oracompat.number_%s_text(a numeric, b text) RETURNS boolean '
                   'LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $f$ SELECT a %s b::numeric $f$',
                   op.name, op.symbol);
    IF NOT EXISTS (SELECT 1 FROM pg_operator WHERE oprname = op.symbol
                   AND oprleft = 'text'::regtype AND oprright = 'numeric'::regtype) THEN
      EXECUTE format('CREATE OPERATOR public.%s (LEFTARG = text, RIGHTARG = numeric, FUNCTION = oracompat.text_%s_number)',
                     op.symbol, op.name);
      EXECUTE format('CREATE OPERATOR public.%s (LEFTARG = numeric, RIGHTARG = text, FUNCTION = oracompat.number_%s_text)',
                     op.symbol, op.name);
    END IF;
  END LOOP;
END $$;
