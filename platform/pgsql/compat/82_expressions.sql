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
CREATE OR REPLACE FUNCTION oracompat.to_char(t text) RETURNS text
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT t $$;

-- TO_NUMBER with one argument: a character value that is no number is
-- ORA-01722 (invalid input syntax).
CREATE OR REPLACE FUNCTION oracompat.to_number(t text) RETURNS numeric
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT t::numeric $$;
CREATE OR REPLACE FUNCTION oracompat.to_number(n numeric) RETURNS numeric
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT n $$;

-- TO_NUMBER with a format: hexadecimal digits for X formats; otherwise
-- more digits before the decimal point than the format has is ORA-01722.
CREATE OR REPLACE FUNCTION oracompat.to_number(t text, fmt text) RETURNS numeric
  LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
DECLARE
  digits text := regexp_replace(trim(t), '^[<+-]?[$]?', '');
  n numeric := 0;
  k int;
BEGIN
  IF fmt ~* '^(fm)?0*x+$' THEN
    IF digits !~ '^[0-9A-Fa-f]+$' OR length(digits) > length(regexp_replace(fmt, '^[Ff][Mm]', '')) THEN
      RAISE EXCEPTION 'ORA-01722: invalid number' USING ERRCODE = '22P02';
    END IF;
    FOR k IN 1 .. length(digits) LOOP
      n := n * 16 + strpos('0123456789ABCDEF', upper(substr(digits, k, 1))) - 1;
    END LOOP;
    RETURN n;
  END IF;
  IF length(regexp_replace(split_part(digits, '.', 1), '[^0-9]', '', 'g'))
     > length(regexp_replace(split_part(upper(fmt), CASE WHEN upper(fmt) ~ 'D' THEN 'D' ELSE '.' END, 1),
                             '[^09]', '', 'g')) AND upper(fmt) !~ 'EEEE' THEN
    RAISE EXCEPTION 'ORA-01722: invalid number' USING ERRCODE = '22P02';
  END IF;
  RETURN to_number(t, fmt);
END $$;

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
  LANGUAGE plpgsql STABLE STRICT PARALLEL SAFE
  AS $$
BEGIN
  RETURN (oracle.next_day(d::date, day) + (d - date_trunc('day', d)))::timestamp(0);
EXCEPTION WHEN invalid_datetime_format THEN
  RAISE EXCEPTION 'ORA-01846: not a valid day of the week' USING ERRCODE = '22007';
END $$;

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

-- NLS_DATE_FORMAT of the session (ALTER SESSION sets orafce's setting);
-- Oracle's default otherwise.
CREATE OR REPLACE FUNCTION oracompat.nls_date_format() RETURNS text
  LANGUAGE sql STABLE PARALLEL SAFE
  AS $$ SELECT coalesce(nullif(current_setting('orafce.nls_date_format', true), ''), 'DD-MON-RR') $$;

-- An Oracle date format as PostgreSQL's to_char reads it: RR years are
-- written as YY, fill mode as below.

-- Oracle's FM toggles fill mode for the rest of a date format (PostgreSQL's
-- applies to the next field only): each field after an odd number of FMs
-- gets its own FM.
CREATE OR REPLACE FUNCTION oracompat.fill_mode_format(fmt text) RETURNS text
  LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
DECLARE
  written text := '';
  fill boolean := false;
  n int := length(fmt);
  i int := 1;
  j int;
BEGIN
  WHILE i <= n LOOP
    IF substr(fmt, i, 1) = '"' THEN
      j := oracompat.quoted_text_end(fmt, i);
      written := written || substr(fmt, i, j - i);
      i := j;
    ELSIF upper(substr(fmt, i, 2)) = 'FM' THEN
      fill := NOT fill;
      i := i + 2;
    ELSIF substr(fmt, i, 1) ~ '[A-Za-z]' THEN
      j := i + 1;
      WHILE j <= n AND substr(fmt, j, 1) ~ '[A-Za-z0-9]' AND upper(substr(fmt, j, 2)) <> 'FM' LOOP
        j := j + 1;
      END LOOP;
      written := written || CASE WHEN fill THEN 'FM' ELSE '' END || substr(fmt, i, j - i);
      i := j;
    ELSE
      written := written || substr(fmt, i, 1);
      i := i + 1;
    END IF;
  END LOOP;
  RETURN written;
END $$;

-- FF without a digit count is the fraction of a second to the microsecond
-- (FF7 .. FF9 add zeros to it), X the decimal point.
CREATE OR REPLACE FUNCTION oracompat.date_format(fmt text) RETURNS text
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
  SELECT regexp_replace(regexp_replace(regexp_replace(regexp_replace(regexp_replace(
           replace(replace(replace(replace(
           CASE WHEN strpos(upper(fmt), 'FM') > 0 THEN oracompat.fill_mode_format(fmt) ELSE fmt END,
           'RRRR', 'YYYY'), 'rrrr', 'yyyy'), 'RR', 'YY'), 'rr', 'yy'), 'FF(?![1-9])', 'US', 'gi'),
           'FF9', 'US"000"', 'gi'), 'FF8', 'US"00"', 'gi'), 'FF7', 'US"0"', 'gi'),
           CASE WHEN strpos(fmt, '"') > 0 THEN '^$' ELSE '(?<![Ff])X' END, '.', 'gi')
$$;


-- A number in the hexadecimal format (X digits, led by 0 for leading zeros
-- or FM for no padding; x for lower case): the rounded value, one leading
-- blank unless 0 or FM; all '#' when negative or too wide.
CREATE OR REPLACE FUNCTION oracompat.hex_to_char(n numeric, fmt text) RETURNS text
  LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
DECLARE
  fill boolean := upper(fmt) LIKE 'FM%';
  digits int := length(fmt) - CASE WHEN upper(fmt) LIKE 'FM%' THEN 2 ELSE 0 END;
  zeros boolean := strpos(fmt, '0') > 0;
  v numeric := round(n);
  hex text := '';
BEGIN
  IF v < 0 THEN
    RETURN repeat('#', digits + 1);
  END IF;
  LOOP
    hex := substr('0123456789ABCDEF', (v % 16)::int + 1, 1) || hex;
    v := div(v, 16);
    EXIT WHEN v = 0;
  END LOOP;
  IF length(hex) > digits THEN
    RETURN repeat('#', digits + 1);
  END IF;
  IF strpos(fmt, 'x') > 0 THEN
    hex := lower(hex);
  END IF;
  IF zeros THEN
    RETURN lpad(hex, digits, '0');
  END IF;
  RETURN CASE WHEN fill THEN hex ELSE lpad(hex, digits + 1) END;
END $$;

-- A number in a format: one that does not fit is all '#', the sign's
-- place included; '$' and the local currency 'L' (NLS_CURRENCY '$') stand
-- just before the digits; scientific notation (EEEE) writes E+nn.
CREATE OR REPLACE FUNCTION oracompat.number_to_char(n numeric, fmt text) RETURNS text
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
  SELECT CASE WHEN fmt ~* '^(fm)?0*x+$' THEN oracompat.hex_to_char(n, fmt)
              WHEN fmt ~* '^(fm)?[09]*(\.[09]*)?eeee$' THEN
                CASE WHEN fmt ~* '^fm' THEN ltrim(upper(to_char(n, substr(fmt, 3))))
                     ELSE upper(to_char(n, fmt)) END
              WHEN strpos(written, '#') > 0 THEN repeat('#', length(written) + dollar)
              WHEN dollar = 1 THEN regexp_replace(written, '([0-9.])', '$\1')
              ELSE written END
    FROM (SELECT CASE WHEN fmt !~* '^(fm)?[09]*(\.[09]*)?eeee$' THEN to_char(n, regexp_replace(fmt, '[$Ll]', '', 'g')) END AS written,
                 CASE WHEN fmt ~ '[$Ll]' THEN 1 ELSE 0 END AS dollar) f
$$;

-- Spelled elements (DDSP) are written out first (96_fmt_dates.sql
-- redefines both with the model checked).
CREATE OR REPLACE FUNCTION oracompat.to_char(d timestamp, fmt text) RETURNS text
  LANGUAGE sql STABLE STRICT PARALLEL SAFE
  AS $$
  SELECT to_char(d, oracompat.date_format(CASE WHEN fmt ~* 'SP' THEN oracompat.spelled_date_format(d, fmt)
                                               ELSE fmt END))
$$;
CREATE OR REPLACE FUNCTION oracompat.to_char(d timestamptz, fmt text) RETURNS text
  LANGUAGE sql STABLE STRICT PARALLEL SAFE
  AS $$
  SELECT to_char(d, oracompat.date_format(CASE WHEN fmt ~* 'SP' THEN oracompat.spelled_date_format(d::timestamp, fmt)
                                               ELSE fmt END))
$$;
CREATE OR REPLACE FUNCTION oracompat.to_char(n numeric, fmt text) RETURNS text
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$ SELECT oracompat.number_to_char(n::numeric, fmt) $$;
CREATE OR REPLACE FUNCTION oracompat.to_char(n double precision, fmt text) RETURNS text
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$ SELECT oracompat.number_to_char(n::numeric, fmt) $$;
CREATE OR REPLACE FUNCTION oracompat.to_char(n integer, fmt text) RETURNS text
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$ SELECT oracompat.number_to_char(n::numeric, fmt) $$;
CREATE OR REPLACE FUNCTION oracompat.to_char(n bigint, fmt text) RETURNS text
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$ SELECT oracompat.number_to_char(n::numeric, fmt) $$;
CREATE OR REPLACE FUNCTION oracompat.to_char(d timestamp) RETURNS text
  LANGUAGE sql STABLE STRICT PARALLEL SAFE AS $$ SELECT oracompat.to_char(d, oracompat.nls_date_format()) $$;

-- Why a text does not read as a DATE of the format, with Oracle's number:
-- the fields are read as Oracle reads them and checked in Oracle's order,
-- then text left after the format's end (blanks aside) when every element
-- of the format is one read here. NULL when nothing is at fault.
CREATE OR REPLACE FUNCTION oracompat.date_field_error(t text, fmt text) RETURNS text
  LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
DECLARE
  f text := upper(fmt);
  i int := 1;
  j int := 1;
  e text;
  element text;
  value text;
  width int;
  year int;
  month int;
  day int;
  hour24 int;
  hour12 int;
  minute int;
  second int;
  julian int;
  day_seconds int;
  year_day int;
  days_in_year int;
  full_year_zero boolean := false;
  fx boolean := false;
  fm boolean := false;
  months text[] := ARRAY['JAN', 'FEB', 'MAR', 'APR', 'MAY', 'JUN', 'JUL', 'AUG', 'SEP', 'OCT', 'NOV', 'DEC'];
  every_element_read boolean := true;
BEGIN
  WHILE i <= length(f) LOOP
    -- The longest element starting here.
    element := substring(substr(f, i, 5) FROM
                         '^(YYYY|RRRR|HH24|HH12|MONTH|MON|YYY|YY|RR|MM|DDD|DD|DAY|DY|RM|HH|MI|SSSSS|SS|FF|AM|PM|Y|J)');
    IF element IS NULL THEN
      IF substr(f, i, 1) = '"' THEN
        every_element_read := false;
        e := substr(fmt, i + 1, coalesce(nullif(strpos(substr(f, i + 1), '"'), 0) - 1, length(f)));
        i := coalesce(nullif(strpos(substr(f, i + 1), '"'), 0) + i, length(f)) + 1;
        IF fx THEN
          -- FX: quoted text and punctuation as written, numbers at full width.
          IF substr(t, j, length(e)) <> e THEN
            RETURN 'ORA-01861: literal does not match format string';
          END IF;
          j := j + length(e);
          CONTINUE;
        END IF;
      ELSIF substr(f, i, 2) IN ('FM', 'FX') THEN
        fx := fx OR substr(f, i, 2) = 'FX';
        fm := fm <> (substr(f, i, 2) = 'FM');
        i := i + 2;
        IF fx THEN
          CONTINUE;
        END IF;
      ELSIF fx AND substr(f, i, 1) !~ '[[:alnum:]]' THEN
        IF substr(t, j, 1) <> substr(f, i, 1) THEN
          RETURN 'ORA-01861: literal does not match format string';
        END IF;
        i := i + 1;
        j := j + 1;
        CONTINUE;
      ELSE
        IF substr(f, i, 1) ~ '[[:alnum:]]' THEN
          every_element_read := false;
        END IF;
        i := i + 1;
      END IF;
      WHILE j <= length(t) AND substr(t, j, 1) !~ '[[:alnum:]]' LOOP
        j := j + 1;
      END LOOP;
      CONTINUE;
    END IF;
    i := i + length(element);
    IF element IN ('DAY', 'DY', 'RM') THEN
      value := upper(substring(substr(t, j) FROM '^[A-Za-z]+'));
      j := j + coalesce(length(value), 0);
      IF element IN ('DAY', 'DY')
         AND (value IS NULL OR NOT (substr(value, 1, 3) = ANY (ARRAY['SUN', 'MON', 'TUE', 'WED', 'THU', 'FRI', 'SAT'])
                                    AND (element = 'DAY' OR length(value) = 3))) THEN
        RETURN 'ORA-01846: not a valid day of the week';
      END IF;
      IF element = 'RM' THEN
        month := array_position(ARRAY['I', 'II', 'III', 'IV', 'V', 'VI', 'VII', 'VIII', 'IX', 'X', 'XI', 'XII'], value);
        IF month IS NULL THEN
          RETURN 'ORA-01843: not a valid month';
        END IF;
      END IF;
      CONTINUE;
    END IF;
    IF element IN ('MON', 'MONTH', 'AM', 'PM') THEN
      value := upper(substring(substr(t, j) FROM '^[A-Za-z.]+'));
      j := j + coalesce(length(value), 0);
      IF element IN ('MON', 'MONTH') THEN
        month := array_position(months, substr(value, 1, 3));
        IF month IS NULL OR (element = 'MON' AND length(value) <> 3) THEN
          RETURN 'ORA-01843: not a valid month';
        END IF;
      ELSIF value IS NULL OR value NOT IN ('AM', 'PM', 'A.M.', 'P.M.') THEN
        RETURN 'ORA-01855: AM/A.M. or PM/P.M. required';
      END IF;
      CONTINUE;
    END IF;
    width := CASE WHEN element IN ('YYYY', 'RRRR') OR (element IN ('YY', 'RR') AND NOT fx) THEN 4
                  WHEN element IN ('YYY', 'DDD') THEN 3 WHEN element = 'Y' THEN 1 WHEN element = 'J' THEN 7
                  WHEN element = 'SSSSS' THEN 5 WHEN element = 'FF' THEN 9 ELSE 2 END;
    value := substring(substr(t, j) FROM '^[0-9]{1,' || width || '}');
    IF value IS NULL THEN
      RETURN 'ORA-01858: a non-numeric character was found where a numeric was expected';
    END IF;
    -- FM under FX lets numbers go without their leading zeros.
    IF fx AND NOT fm AND length(value) < width AND element <> 'FF' THEN
      RETURN 'ORA-01862: the numeric value does not match the length of the format item';
    END IF;
    j := j + length(value);
    CASE
      WHEN element IN ('YYYY', 'RRRR', 'YYY', 'YY', 'RR', 'Y') THEN
        year := value::int;
        full_year_zero := element IN ('YYYY', 'RRRR') AND year = 0;
      WHEN element = 'DDD' THEN year_day := value::int;
      WHEN element = 'MM' THEN month := value::int;
      WHEN element = 'DD' THEN day := value::int;
      WHEN element = 'HH24' THEN hour24 := value::int;
      WHEN element IN ('HH', 'HH12') THEN hour12 := value::int;
      WHEN element = 'MI' THEN minute := value::int;
      WHEN element = 'SS' THEN second := value::int;
      WHEN element = 'J' THEN julian := value::int;
      WHEN element = 'SSSSS' THEN day_seconds := value::int;
      WHEN element = 'FF' THEN NULL;
    END CASE;
  END LOOP;
  IF full_year_zero THEN
    RETURN 'ORA-01841: (full) year must be between -4713 and +9999, and not be 0';
  END IF;
  IF month NOT BETWEEN 1 AND 12 THEN RETURN 'ORA-01843: not a valid month'; END IF;
  -- A missing year is the current one; a two-digit 00 (year 0) is 2000.
  year := CASE WHEN year IS NULL THEN extract(year FROM statement_timestamp())::int
               WHEN year = 0 THEN 2000 ELSE year END;
  days_in_year := 365 + (CASE WHEN year % 4 = 0 AND (year % 100 <> 0 OR year % 400 = 0) THEN 1 ELSE 0 END);
  IF year_day NOT BETWEEN 1 AND days_in_year THEN
    RETURN 'ORA-01848: day of year must be between 1 and 365 (366 for leap year)';
  END IF;
  IF day NOT BETWEEN 1 AND 31 THEN RETURN 'ORA-01847: day of month must be between 1 and last day of month'; END IF;
  IF hour24 NOT BETWEEN 0 AND 23 THEN RETURN 'ORA-01850: hour must be between 0 and 23'; END IF;
  IF hour12 NOT BETWEEN 1 AND 12 THEN RETURN 'ORA-01849: hour must be between 1 and 12'; END IF;
  IF minute NOT BETWEEN 0 AND 59 THEN RETURN 'ORA-01851: minutes must be between 0 and 59'; END IF;
  IF second NOT BETWEEN 0 AND 59 THEN RETURN 'ORA-01852: seconds must be between 0 and 59'; END IF;
  IF julian NOT BETWEEN 1 AND 5373484 THEN RETURN 'ORA-01854: julian date must be between 1 and 5373484'; END IF;
  IF day_seconds NOT BETWEEN 0 AND 86399 THEN RETURN 'ORA-01853: seconds in day must be between 0 and 86399'; END IF;
  IF day IS NOT NULL AND day > extract(day FROM date_trunc('month', make_date(year, coalesce(month, 1), 1))
                                          + interval '1 month - 1 day') THEN
    RETURN 'ORA-01839: date not valid for month specified';
  END IF;
  IF every_element_read AND substr(t, j) ~ '[^[:space:]]' THEN
    RETURN 'ORA-01830: date format picture ends before converting entire input string';
  END IF;
  RETURN NULL;
END $$;

-- A year read from two digits (RR or YY) in Oracle's century: RR the one
-- that keeps it within 50 years of now, YY the current one (the parsers
-- read such years as 1970-2069).
CREATE OR REPLACE FUNCTION oracompat.two_digit_year(d timestamp, rr boolean, yy boolean) RETURNS timestamp
  LANGUAGE plpgsql STABLE PARALLEL SAFE
  AS $$
DECLARE
  now_year int := extract(year FROM statement_timestamp())::int;
  two int;
  century int;
BEGIN
  IF (rr OR yy) AND extract(year FROM d) BETWEEN 1970 AND 2069 THEN
    two := extract(year FROM d)::int % 100;
    century := now_year / 100 * 100;
    IF rr AND now_year % 100 < 50 AND two >= 50 THEN
      century := century - 100;
    ELSIF rr AND now_year % 100 >= 50 AND two < 50 THEN
      century := century + 100;
    END IF;
    d := d + make_interval(years => century + two - extract(year FROM d)::int);
  END IF;
  RETURN d;
END $$;

-- A text the parser could not read as a date of the format: Oracle's error
-- for it when one is found, else the parser's.
CREATE OR REPLACE FUNCTION oracompat.raise_date_field_error(t text, fmt text) RETURNS void
  LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
DECLARE
  problem text := oracompat.date_field_error(t, fmt);
BEGIN
  IF problem IS NOT NULL THEN
    RAISE EXCEPTION '%', problem USING ERRCODE = '22008';
  END IF;
END $$;

-- A date the parser read, checked for the fields it lets through (text
-- left over, month 0, year 0, ...); a format without a year takes the
-- current year, one without a month the current month.
CREATE OR REPLACE FUNCTION oracompat.date_fields_checked(t text, fmt text, d timestamp) RETURNS timestamp
  LANGUAGE plpgsql STABLE STRICT PARALLEL SAFE
  AS $$
DECLARE
  problem text := oracompat.date_field_error(t, fmt);
  fields text := regexp_replace(regexp_replace(upper(fmt), '"[^"]*"', '', 'g'), 'DAY|DY', '', 'g');
BEGIN
  IF substr(problem, 1, 9) IN ('ORA-01830', 'ORA-01841', 'ORA-01843', 'ORA-01848', 'ORA-01853', 'ORA-01854',
                               'ORA-01855', 'ORA-01861', 'ORA-01862') THEN
    RAISE EXCEPTION '%', problem USING ERRCODE = '22008';
  END IF;
  IF fields !~ 'Y|J|RR' OR fields !~ 'MM|MON|RM|DDD|J' THEN
    BEGIN
      d := make_timestamp(CASE WHEN fields ~ 'Y|J|RR' THEN extract(year FROM d)::int
                               ELSE extract(year FROM statement_timestamp())::int END,
                          CASE WHEN fields ~ 'MM|MON|RM|DDD|J' THEN extract(month FROM d)::int
                               ELSE extract(month FROM statement_timestamp())::int END,
                          extract(day FROM d)::int, 0, 0, 0) + d::time;
    EXCEPTION WHEN datetime_field_overflow THEN
      RAISE EXCEPTION 'ORA-01839: date not valid for month specified' USING ERRCODE = '22008';
    END;
  END IF;
  RETURN d;
END $$;

-- The models a text is read with: the model itself and, unless FX asks
-- for exact matching, the month as Oracle also tries it (MM as MON or
-- MONTH, MON as MONTH, MONTH as MON).
CREATE OR REPLACE FUNCTION oracompat.date_input_models(fmt text) RETURNS text[]
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
  SELECT CASE WHEN fmt ~* 'fx' THEN ARRAY[fmt]
              WHEN fmt ~* 'month' THEN ARRAY[fmt, regexp_replace(fmt, 'month', 'MON', 'i')]
              WHEN fmt ~* 'mon' THEN ARRAY[fmt, regexp_replace(fmt, 'mon', 'MONTH', 'i')]
              WHEN fmt ~* '(?<!f)mm' THEN ARRAY[fmt, regexp_replace(fmt, '(?<!f)mm', 'MON', 'i'),
                                                 regexp_replace(fmt, '(?<!f)mm', 'MONTH', 'i')]
              ELSE ARRAY[fmt] END
$$;

-- A model as the parser reads it: RRRR and RR years as YYYY and YY, the
-- signed year SYYYY as YYYY.
CREATE OR REPLACE FUNCTION oracompat.date_input_format(fmt text) RETURNS text
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$ SELECT replace(replace(replace(upper(fmt), 'SYYYY', 'YYYY'), 'RRRR', 'YYYY'), 'RR', 'YY') $$;

-- A model read by the parser: TO_DATE's, or TO_TIMESTAMP's with the
-- fraction of a second.
CREATE OR REPLACE FUNCTION oracompat.parsed_date(t text, model text, fraction boolean) RETURNS timestamp
  LANGUAGE sql STABLE STRICT PARALLEL SAFE
  AS $$
  SELECT CASE WHEN fraction THEN to_timestamp(t, oracompat.date_format(oracompat.date_input_format(model)))::timestamp
              ELSE oracle.to_date(t, oracompat.date_input_format(model))::timestamp END
$$;

-- TO_DATE and TO_TIMESTAMP: RR years (and RRRR years of two digits) take
-- the century that keeps them within 50 years of now, YY, YYY and Y years
-- the current year's other digits; Oracle's error for a field out of
-- range.
CREATE OR REPLACE FUNCTION oracompat.read_date(t text, fmt text, fraction boolean) RETURNS timestamp
  LANGUAGE plpgsql STABLE STRICT PARALLEL SAFE
  AS $$
DECLARE
  model text;
  f text;
  yy boolean;
  d timestamp;
  now_year int := extract(year FROM statement_timestamp())::int;
BEGIN
  PERFORM oracompat.check_date_input_format(fmt);
  FOREACH model IN ARRAY oracompat.date_input_models(fmt) LOOP
    BEGIN
      d := oracompat.parsed_date(t, model, fraction);
      EXIT;
    EXCEPTION WHEN invalid_datetime_format OR datetime_field_overflow THEN
      d := NULL;
    END;
  END LOOP;
  IF d IS NULL THEN
    PERFORM oracompat.raise_date_field_error(t, fmt);
    d := oracompat.parsed_date(t, fmt, fraction);
  END IF;
  d := oracompat.date_fields_checked(t, model, d);
  IF extract(year FROM d) < 100 AND model ~* 'rrrr' THEN
    -- Two digits read as RR.
    BEGIN
      model := regexp_replace(model, 'rrrr', 'RR', 'i');
      IF oracompat.date_field_error(t, model) IS NULL THEN
        d := oracompat.date_fields_checked(t, model, oracompat.parsed_date(t, model, fraction));
      END IF;
    EXCEPTION WHEN invalid_datetime_format OR datetime_field_overflow THEN
      NULL;
    END;
  END IF;
  f := upper(model);
  yy := strpos(f, 'RR') = 0 AND strpos(replace(f, 'YYYY', ''), 'YY') > 0 AND strpos(replace(f, 'YYYY', ''), 'YYY') = 0;
  -- Y and YYY take the other digits of the current year.
  f := regexp_replace(f, '"[^"]*"', '', 'g');
  IF f ~ '(^|[^YAD,])Y([^Y,]|$)' THEN
    d := d + make_interval(years => now_year / 10 * 10 + extract(year FROM d)::int % 10 - extract(year FROM d)::int);
  ELSIF f ~ '(^|[^Y,])YYY([^Y]|$)' THEN
    d := d + make_interval(years => now_year / 1000 * 1000 + extract(year FROM d)::int % 1000 - extract(year FROM d)::int);
  END IF;
  RETURN oracompat.two_digit_year(d, strpos(f, 'RR') > 0 AND strpos(f, 'RRRR') = 0, yy);
END $$;

-- TO_DATE: the session's NLS_DATE_FORMAT when no format is given.
CREATE OR REPLACE FUNCTION oracompat.to_date(t text, fmt text) RETURNS timestamp(0)
  LANGUAGE sql STABLE STRICT PARALLEL SAFE AS $$ SELECT oracompat.read_date(t, fmt, false)::timestamp(0) $$;
CREATE OR REPLACE FUNCTION oracompat.to_date(t text) RETURNS timestamp(0)
  LANGUAGE sql STABLE STRICT PARALLEL SAFE AS $$ SELECT oracompat.to_date(t, oracompat.nls_date_format()) $$;
-- A number is read as its text (TO_DATE(2453045, 'J')).
CREATE OR REPLACE FUNCTION oracompat.to_date(n numeric, fmt text) RETURNS timestamp(0)
  LANGUAGE sql STABLE STRICT PARALLEL SAFE AS $$ SELECT oracompat.to_date(oracompat.number_text(n), fmt) $$;
CREATE OR REPLACE FUNCTION oracompat.to_date(t text, fmt text, nls text) RETURNS timestamp(0)
  LANGUAGE sql STABLE STRICT PARALLEL SAFE AS $$ SELECT oracompat.to_date(t, fmt) $$;

-- Intervals of a number of days, hours, minutes or seconds, or of years or
-- months (whole months); another unit is ORA-01760.
CREATE OR REPLACE FUNCTION oracompat.numtodsinterval(n numeric, unit text) RETURNS interval
  LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
BEGIN
  CASE upper(trim(unit))
    WHEN 'DAY' THEN RETURN n * interval '1 day';
    WHEN 'HOUR' THEN RETURN n * interval '1 hour';
    WHEN 'MINUTE' THEN RETURN n * interval '1 minute';
    WHEN 'SECOND' THEN RETURN n * interval '1 second';
    ELSE RAISE EXCEPTION 'ORA-01760: illegal argument for function';
  END CASE;
END $$;
CREATE OR REPLACE FUNCTION oracompat.numtoyminterval(n numeric, unit text) RETURNS interval
  LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
BEGIN
  CASE upper(trim(unit))
    WHEN 'YEAR' THEN RETURN make_interval(months => trunc(n * 12)::int);
    WHEN 'MONTH' THEN RETURN make_interval(months => trunc(n)::int);
    ELSE RAISE EXCEPTION 'ORA-01760: illegal argument for function';
  END CASE;
END $$;


-- The rows from the root of a CONNECT BY tree to a row, by address.
CREATE OR REPLACE FUNCTION oracompat.row_path(ancestors tid[], row_address tid) RETURNS tid[]
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT coalesce(ancestors, '{}') || row_address $$;
-- The same by row number, for the rows of a subquery.
CREATE OR REPLACE FUNCTION oracompat.row_path(ancestors bigint[], row_address bigint) RETURNS bigint[]
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT coalesce(ancestors, '{}') || row_address $$;

-- A CONNECT BY query whose rows loop (a row its own ancestor).
CREATE OR REPLACE FUNCTION oracompat.no_connect_by_loop(looped boolean) RETURNS boolean
  LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  IF looped THEN
    RAISE EXCEPTION 'ORA-01436: CONNECT BY loop in user data' USING ERRCODE = '22000';
  END IF;
  RETURN true;
END $$;

-- HEXTORAW: the bytes a text of hexadecimal digits spells (an odd count
-- led by a zero); other text is ORA-01465.
CREATE OR REPLACE FUNCTION oracompat.hextoraw(t text) RETURNS bytea
  LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
BEGIN
  IF t !~ '^[0-9A-Fa-f]*$' THEN
    RAISE EXCEPTION 'ORA-01465: invalid hex number' USING ERRCODE = '22023';
  END IF;
  RETURN decode(CASE WHEN length(t) % 2 = 1 THEN '0' || t ELSE t END, 'hex');
END $$;

-- MOD of a zero divisor is the dividend.
CREATE OR REPLACE FUNCTION oracompat.mod(a numeric, b numeric) RETURNS numeric
  LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT CASE WHEN b = 0 THEN a ELSE mod(a, b) END $$;

-- LENGTH counts a CHAR value's padding, the characters of a number's or a
-- date's text, and the bytes of a BLOB.
CREATE OR REPLACE FUNCTION oracompat.length(s text) RETURNS integer
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT length(s) $$;
CREATE OR REPLACE FUNCTION oracompat.length(s bpchar) RETURNS integer
  LANGUAGE sql STABLE STRICT PARALLEL SAFE AS $$ SELECT length(pg_catalog.concat(s)) $$;
CREATE OR REPLACE FUNCTION oracompat.length(n numeric) RETURNS integer
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT length(oracompat.number_text(n)) $$;
CREATE OR REPLACE FUNCTION oracompat.length(b bytea) RETURNS integer
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT length(b) $$;
CREATE OR REPLACE FUNCTION oracompat.length(d timestamp) RETURNS integer
  LANGUAGE sql STABLE STRICT PARALLEL SAFE AS $$ SELECT length(oracompat.to_char(d)) $$;

-- GREATEST and LEAST compare as the first argument's type and give it: the
-- others are converted to it (text as TO_CHAR writes them, ORA-01722 for
-- text that is no number); NULL when any argument is.
CREATE OR REPLACE FUNCTION oracompat.extreme_of(first anyelement, rest anycompatiblearray,
                                                largest boolean) RETURNS anyelement
  LANGUAGE plpgsql STABLE PARALLEL SAFE
  AS $$
DECLARE
  best first%TYPE := first;
  candidate first%TYPE;
  element text;
  as_text boolean := pg_typeof(first) IN ('text'::regtype, 'character varying'::regtype,
                                          'character'::regtype);
BEGIN
  IF first IS NULL OR array_position(rest, NULL) IS NOT NULL THEN
    RETURN NULL;
  END IF;
  FOR k IN 1 .. coalesce(array_length(rest, 1), 0) LOOP
    IF as_text THEN
      element := oracompat.to_char(rest[k]);
      candidate := element;
    ELSE
      BEGIN
        candidate := rest[k];
      EXCEPTION WHEN invalid_text_representation THEN
        RAISE EXCEPTION 'ORA-01722: invalid number' USING ERRCODE = '22P02';
      END;
    END IF;
    IF (largest AND candidate > best) OR (NOT largest AND candidate < best) THEN
      best := candidate;
    END IF;
  END LOOP;
  RETURN best;
END $$;
DO $$
DECLARE
  first_type text;
  f record;
BEGIN
  FOREACH first_type IN ARRAY ARRAY['text', 'numeric', 'timestamp'] LOOP
    FOR f IN SELECT * FROM (VALUES ('greatest_of', true), ('least_of', false)) AS n(name, largest) LOOP
      EXECUTE format('CREATE OR REPLACE FUNCTION oracompat.%s(first %s, VARIADIC rest anycompatiblearray) '
                     'RETURNS %s LANGUAGE sql STABLE PARALLEL SAFE '
                     'AS $f$ SELECT oracompat.extreme_of(first, rest, %L) $f$',
                     f.name, first_type, first_type, f.largest);
    END LOOP;
  END LOOP;
END $$;

-- A bind in arithmetic: a character value is read as a number (ORA-01722
-- when it is none); numbers and DATEs stay as they are.
CREATE OR REPLACE FUNCTION oracompat.arithmetic_operand(v text) RETURNS numeric
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT v::numeric $$;
CREATE OR REPLACE FUNCTION oracompat.arithmetic_operand(v numeric) RETURNS numeric
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT v $$;
CREATE OR REPLACE FUNCTION oracompat.arithmetic_operand(v timestamp) RETURNS timestamp
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT v $$;

-- SUBSTR, INSTR, LPAD and RPAD of a number read the text TO_CHAR writes;
-- the lengths of LPAD and RPAD lose their fractions.
CREATE OR REPLACE FUNCTION oracompat.substr(n numeric, p numeric) RETURNS text
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$ SELECT oracompat.substr(oracompat.number_text(n), p) $$;
CREATE OR REPLACE FUNCTION oracompat.substr(n numeric, p numeric, l numeric) RETURNS text
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$ SELECT oracompat.substr(oracompat.number_text(n), p, l) $$;
CREATE OR REPLACE FUNCTION oracompat.instr(n numeric, sub text, p numeric DEFAULT 1, nth numeric DEFAULT 1)
  RETURNS numeric
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$ SELECT oracompat.instr(oracompat.number_text(n), sub, p, nth) $$;
CREATE OR REPLACE FUNCTION oracompat.lpad(s text, l numeric, pad text DEFAULT ' ') RETURNS text
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$ SELECT lpad(s, least(trunc(l), 2147483647)::int, pad) $$;
CREATE OR REPLACE FUNCTION oracompat.lpad(n numeric, l numeric, pad text DEFAULT ' ') RETURNS text
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$ SELECT oracompat.lpad(oracompat.number_text(n), l, pad) $$;
CREATE OR REPLACE FUNCTION oracompat.rpad(s text, l numeric, pad text DEFAULT ' ') RETURNS text
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$ SELECT rpad(s, least(trunc(l), 2147483647)::int, pad) $$;
CREATE OR REPLACE FUNCTION oracompat.rpad(n numeric, l numeric, pad text DEFAULT ' ') RETURNS text
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$ SELECT oracompat.rpad(oracompat.number_text(n), l, pad) $$;

-- Arithmetic with a character value reads it as a number, as Oracle does
-- (ORA-01722 when it is none): TO_CHAR(d, 'YYYY') - 1, '2' * '3'.
DO $$
DECLARE
  op record;
  operands text[][] := ARRAY[['text', 'numeric'], ['numeric', 'text'], ['text', 'text']];
  k int;
BEGIN
  FOR op IN SELECT * FROM (VALUES ('+', 'plus'), ('-', 'minus'), ('*', 'times'), ('/', 'divided'))
                        AS o(symbol, name)
  LOOP
    FOR k IN 1 .. array_length(operands, 1) LOOP
      EXECUTE format('CREATE OR REPLACE FUNCTION oracompat.%s_%s_%s(a %s, b %s) RETURNS numeric '
                     'LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $f$ SELECT a::numeric %s b::numeric $f$',
                     operands[k][1], op.name, operands[k][2], operands[k][1], operands[k][2], op.symbol);
      IF NOT EXISTS (SELECT 1 FROM pg_operator WHERE oprname = op.symbol
                     AND oprleft = operands[k][1]::regtype AND oprright = operands[k][2]::regtype) THEN
        EXECUTE format('CREATE OPERATOR public.%s (LEFTARG = %s, RIGHTARG = %s, FUNCTION = oracompat.%s_%s_%s)',
                       op.symbol, operands[k][1], operands[k][2], operands[k][1], op.name, operands[k][2]);
      END IF;
    END LOOP;
  END LOOP;
END $$;
