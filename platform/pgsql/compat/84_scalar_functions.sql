-- Oracle's single-row functions that PostgreSQL lacks or answers otherwise:
-- the translator calls them in oracompat under their Oracle names.

-- ORA-01428 for an argument outside a function's domain.
CREATE OR REPLACE FUNCTION oracompat.argument_out_of_range(n numeric) RETURNS numeric
  LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE
  AS $$
BEGIN
  RAISE EXCEPTION 'ORA-01428: argument ''%'' is out of range', oracompat.number_text(n)
    USING ERRCODE = '22003';
END $$;

-- Numbers: NUMBER results to 40 decimal places (the call layer rounds
-- them to NUMBER's digits), without trailing zeros; a negative base takes
-- integer exponents only.
CREATE OR REPLACE FUNCTION oracompat.sqrt(n numeric) RETURNS numeric
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$ SELECT CASE WHEN n < 0 THEN oracompat.argument_out_of_range(n) ELSE trim_scale(sqrt(round(n, 40))) END $$;
CREATE OR REPLACE FUNCTION oracompat.ln(n numeric) RETURNS numeric
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$ SELECT CASE WHEN n <= 0 THEN oracompat.argument_out_of_range(n) ELSE trim_scale(ln(round(n, 40))) END $$;
CREATE OR REPLACE FUNCTION oracompat.log(base numeric, n numeric) RETURNS numeric
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
  SELECT CASE WHEN base <= 0 OR base = 1 THEN oracompat.argument_out_of_range(base)
              WHEN n <= 0 THEN oracompat.argument_out_of_range(n)
              ELSE trim_scale(log(round(base, 40), round(n, 40))) END
$$;
CREATE OR REPLACE FUNCTION oracompat.exp(n numeric) RETURNS numeric
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT trim_scale(exp(round(n, 40))) $$;
CREATE OR REPLACE FUNCTION oracompat.power(base numeric, exponent numeric) RETURNS numeric
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
  SELECT CASE WHEN exponent = trunc(exponent) THEN trim_scale(power(base, exponent))
              WHEN base < 0 THEN oracompat.argument_out_of_range(base)
              ELSE trim_scale(power(round(base, 40), exponent)) END
$$;
CREATE OR REPLACE FUNCTION oracompat.asin(n double precision) RETURNS double precision
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$ SELECT CASE WHEN abs(n) > 1 THEN oracompat.argument_out_of_range(n::numeric)::float8 ELSE asin(n) END $$;
CREATE OR REPLACE FUNCTION oracompat.acos(n double precision) RETURNS double precision
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$ SELECT CASE WHEN abs(n) > 1 THEN oracompat.argument_out_of_range(n::numeric)::float8 ELSE acos(n) END $$;

-- BITAND of the integer parts.
CREATE OR REPLACE FUNCTION oracompat.bitand(a numeric, b numeric) RETURNS numeric
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$ SELECT (trunc(a)::bigint & trunc(b)::bigint)::numeric $$;

-- A NUMBER as Oracle stores it: an exponent byte, then base-100 digits
-- (plus one; negative numbers 101 minus the digit and a closing 102 when
-- fewer than 20 digits). Zero is the byte 128.
CREATE OR REPLACE FUNCTION oracompat.number_bytes(n numeric) RETURNS int[]
  LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
DECLARE
  written text := trim_scale(abs(round(n, 130)))::text;
  whole text := split_part(written, '.', 1);
  fraction text := split_part(written, '.', 2);
  digits text;
  exponent int;
  pairs int[] := '{}';
  b int[];
  k int;
BEGIN
  IF n = 0 THEN
    RETURN ARRAY[128];
  END IF;
  IF whole = '0' THEN
    whole := '';
  END IF;
  IF length(whole) % 2 = 1 THEN
    whole := '0' || whole;
  END IF;
  IF length(fraction) % 2 = 1 THEN
    fraction := fraction || '0';
  END IF;
  digits := whole || fraction;
  exponent := length(whole) / 2 - 1;
  WHILE left(digits, 2) = '00' LOOP
    digits := substr(digits, 3);
    exponent := exponent - 1;
  END LOOP;
  WHILE right(digits, 2) = '00' LOOP
    digits := left(digits, -2);
  END LOOP;
  FOR k IN 0 .. least(length(digits) / 2, 20) - 1 LOOP
    pairs := pairs || substr(digits, 2 * k + 1, 2)::int;
  END LOOP;
  IF n > 0 THEN
    b := ARRAY[193 + exponent];
    FOR k IN 1 .. array_length(pairs, 1) LOOP
      b := b || pairs[k] + 1;
    END LOOP;
  ELSE
    b := ARRAY[62 - exponent];
    FOR k IN 1 .. array_length(pairs, 1) LOOP
      b := b || 101 - pairs[k];
    END LOOP;
    IF array_length(pairs, 1) < 20 THEN
      b := b || 102;
    END IF;
  END IF;
  RETURN b;
END $$;

-- A DATE as Oracle stores it: century and year (plus 100), month, day,
-- hour, minute and second (plus 1).
CREATE OR REPLACE FUNCTION oracompat.date_bytes(d timestamp) RETURNS int[]
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
  SELECT ARRAY[y / 100 + 100, y % 100 + 100, extract(month FROM d)::int, extract(day FROM d)::int,
               extract(hour FROM d)::int + 1, extract(minute FROM d)::int + 1,
               floor(extract(second FROM d))::int + 1]
    FROM (SELECT extract(year FROM d)::int AS y) f
$$;

-- DUMP's text: type code, length and the bytes from `start` (negative:
-- from the end) for `len` bytes, in octal (8), decimal (10), hexadecimal
-- (16) or as characters (17); 1000 more names the character set.
CREATE OR REPLACE FUNCTION oracompat.dump_text(type_code int, b int[], fmt numeric, start numeric,
                                               len numeric, character_type boolean) RETURNS text
  LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE
  AS $$
DECLARE
  base int := coalesce(fmt, 10)::int % 1000;
  first int := coalesce(start, 1)::int;
  n int := array_length(b, 1);
  shown text[] := '{}';
  k int;
BEGIN
  IF base NOT IN (8, 10, 16, 17) THEN
    base := 10;
  END IF;
  IF first < 0 THEN
    first := n + first + 1;
  ELSIF first = 0 THEN
    first := 1;
  END IF;
  FOR k IN greatest(first, 1) .. least(n, CASE WHEN len IS NULL THEN n ELSE first + len::int - 1 END) LOOP
    shown := shown || CASE base WHEN 8 THEN oracompat.octal(b[k])
                                WHEN 16 THEN to_hex(b[k])
                                WHEN 17 THEN CASE WHEN b[k] BETWEEN 32 AND 126 THEN chr(b[k]) ELSE '^' || chr(b[k] + 64 & 127) END
                                ELSE b[k]::text END;
  END LOOP;
  RETURN 'Typ=' || type_code || ' Len=' || n
         || CASE WHEN character_type AND coalesce(fmt, 0) >= 1000 THEN ' CharacterSet=AL32UTF8' ELSE '' END
         || ': ' || array_to_string(shown, ',');
END $$;

CREATE OR REPLACE FUNCTION oracompat.octal(v int) RETURNS text
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$ SELECT CASE WHEN v < 8 THEN v::text ELSE oracompat.octal(v / 8) || (v % 8)::text END $$;

CREATE OR REPLACE FUNCTION oracompat.text_bytes(t text) RETURNS int[]
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$ SELECT array_agg(get_byte(b, k) ORDER BY k) FROM (SELECT convert_to(t, 'UTF8') AS b) f,
               generate_series(0, octet_length(b) - 1) k $$;

CREATE OR REPLACE FUNCTION oracompat.dump(t text, fmt numeric DEFAULT NULL, start numeric DEFAULT NULL,
                                          len numeric DEFAULT NULL) RETURNS text
  LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT CASE WHEN t IS NULL OR t = '' THEN 'NULL'
                    ELSE oracompat.dump_text(1, oracompat.text_bytes(t), fmt, start, len, true) END $$;
CREATE OR REPLACE FUNCTION oracompat.dump(t bpchar, fmt numeric DEFAULT NULL, start numeric DEFAULT NULL,
                                          len numeric DEFAULT NULL) RETURNS text
  LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT CASE WHEN t IS NULL THEN 'NULL'
                    ELSE oracompat.dump_text(96, oracompat.text_bytes(t::text || repeat(' ', octet_length(t) - octet_length(rtrim(t::text)))),
                                             fmt, start, len, true) END $$;
CREATE OR REPLACE FUNCTION oracompat.dump(n numeric, fmt numeric DEFAULT NULL, start numeric DEFAULT NULL,
                                          len numeric DEFAULT NULL) RETURNS text
  LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT CASE WHEN n IS NULL THEN 'NULL'
                    ELSE oracompat.dump_text(2, oracompat.number_bytes(n), fmt, start, len, false) END $$;
CREATE OR REPLACE FUNCTION oracompat.dump(d timestamp, fmt numeric DEFAULT NULL, start numeric DEFAULT NULL,
                                          len numeric DEFAULT NULL) RETURNS text
  LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT CASE WHEN d IS NULL THEN 'NULL'
                    ELSE oracompat.dump_text(12, oracompat.date_bytes(d), fmt, start, len, false) END $$;
CREATE OR REPLACE FUNCTION oracompat.dump(b bytea, fmt numeric DEFAULT NULL, start numeric DEFAULT NULL,
                                          len numeric DEFAULT NULL) RETURNS text
  LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT CASE WHEN b IS NULL OR b = '' THEN 'NULL'
                    ELSE oracompat.dump_text(23, (SELECT array_agg(get_byte(b, k) ORDER BY k)
                                                    FROM generate_series(0, octet_length(b) - 1) k),
                                             fmt, start, len, false) END $$;

-- VSIZE: the bytes of the stored value.
CREATE OR REPLACE FUNCTION oracompat.vsize(t text) RETURNS numeric
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT nullif(octet_length(t), 0)::numeric $$;
CREATE OR REPLACE FUNCTION oracompat.vsize(t bpchar) RETURNS numeric
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT octet_length(t)::numeric $$;
CREATE OR REPLACE FUNCTION oracompat.vsize(n numeric) RETURNS numeric
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT array_length(oracompat.number_bytes(n), 1)::numeric $$;
CREATE OR REPLACE FUNCTION oracompat.vsize(d timestamp) RETURNS numeric
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT 7::numeric $$;
CREATE OR REPLACE FUNCTION oracompat.vsize(b bytea) RETURNS numeric
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT nullif(octet_length(b), 0)::numeric $$;

-- LENGTHB: bytes of the text (UTF-8); a number or date as its text.
CREATE OR REPLACE FUNCTION oracompat.lengthb(t text) RETURNS integer
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT nullif(octet_length(t), 0) $$;
CREATE OR REPLACE FUNCTION oracompat.lengthb(t bpchar) RETURNS integer
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT octet_length(t) $$;
CREATE OR REPLACE FUNCTION oracompat.lengthb(n numeric) RETURNS integer
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT octet_length(oracompat.number_text(n)) $$;

-- SOUNDEX: the first letter and three digits of the consonants after it
-- (H and W do not part two equal codes; vowels do), padded with zeros.
CREATE OR REPLACE FUNCTION oracompat.soundex(t text) RETURNS text
  LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
DECLARE
  letters text := upper(regexp_replace(t, '[^A-Za-z]', '', 'g'));
  codes text := translate(letters, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', '01230120022455012623010202');
  written text;
  last_code text;
  c text;
  k int;
BEGIN
  IF letters = '' THEN
    RETURN NULL;
  END IF;
  written := left(letters, 1);
  last_code := left(codes, 1);
  FOR k IN 2 .. length(letters) LOOP
    EXIT WHEN length(written) = 4;
    c := substr(codes, k, 1);
    IF substr(letters, k, 1) IN ('H', 'W') THEN
      CONTINUE;
    END IF;
    IF c <> '0' AND c <> last_code THEN
      written := written || c;
    END IF;
    last_code := c;
  END LOOP;
  RETURN rpad(written, 4, '0');
END $$;

-- ASCIISTR: characters outside ASCII, and '\', as \XXXX (UTF-16 units).
CREATE OR REPLACE FUNCTION oracompat.asciistr(t text) RETURNS text
  LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
DECLARE
  written text := '';
  c text;
  code int;
BEGIN
  FOREACH c IN ARRAY regexp_split_to_array(t, '') LOOP
    code := ascii(c);
    IF c = '\' THEN
      written := written || '\005C';
    ELSIF code < 128 THEN
      written := written || c;
    ELSIF code < 65536 THEN
      written := written || '\' || upper(lpad(to_hex(code), 4, '0'));
    ELSE
      code := code - 65536;
      written := written || '\' || upper(to_hex(55296 + code / 1024)) || '\' || upper(to_hex(56320 + code % 1024));
    END IF;
  END LOOP;
  RETURN nullif(written, '');
END $$;

-- NLS_UPPER, NLS_LOWER and NLS_INITCAP: the binary sort's case rules.
CREATE OR REPLACE FUNCTION oracompat.nls_upper(t text, nls text DEFAULT NULL) RETURNS text
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT nullif(upper(t), '') $$;
CREATE OR REPLACE FUNCTION oracompat.nls_lower(t text, nls text DEFAULT NULL) RETURNS text
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT nullif(lower(t), '') $$;
CREATE OR REPLACE FUNCTION oracompat.nls_initcap(t text, nls text DEFAULT NULL) RETURNS text
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT nullif(initcap(t), '') $$;

-- NEW_TIME: a DATE of one North American zone (or GMT) in another.
CREATE OR REPLACE FUNCTION oracompat.zone_offset(zone text) RETURNS interval
  LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
BEGIN
  CASE upper(zone)
    WHEN 'GMT' THEN RETURN interval '0 hours';
    WHEN 'AST' THEN RETURN interval '-4 hours';
    WHEN 'ADT' THEN RETURN interval '-3 hours';
    WHEN 'BST' THEN RETURN interval '-11 hours';
    WHEN 'BDT' THEN RETURN interval '-10 hours';
    WHEN 'CST' THEN RETURN interval '-6 hours';
    WHEN 'CDT' THEN RETURN interval '-5 hours';
    WHEN 'EST' THEN RETURN interval '-5 hours';
    WHEN 'EDT' THEN RETURN interval '-4 hours';
    WHEN 'HST' THEN RETURN interval '-10 hours';
    WHEN 'HDT' THEN RETURN interval '-9 hours';
    WHEN 'MST' THEN RETURN interval '-7 hours';
    WHEN 'MDT' THEN RETURN interval '-6 hours';
    WHEN 'NST' THEN RETURN interval '-3 hours -30 minutes';
    WHEN 'PST' THEN RETURN interval '-8 hours';
    WHEN 'PDT' THEN RETURN interval '-7 hours';
    WHEN 'YST' THEN RETURN interval '-9 hours';
    WHEN 'YDT' THEN RETURN interval '-8 hours';
    ELSE RAISE EXCEPTION 'ORA-01857: not a valid time zone' USING ERRCODE = '22023';
  END CASE;
END $$;
CREATE OR REPLACE FUNCTION oracompat.new_time(d timestamp, from_zone text, to_zone text) RETURNS timestamp(0)
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$ SELECT d - oracompat.zone_offset(from_zone) + oracompat.zone_offset(to_zone) $$;

-- The session: UID is the login's number (ALL_USERS.USER_ID), SESSIONID
-- the server process's.
CREATE OR REPLACE FUNCTION oracompat.uid() RETURNS numeric
  LANGUAGE sql STABLE PARALLEL SAFE
  AS $$ SELECT oid::bigint::numeric FROM pg_roles WHERE rolname = session_user $$;

-- USERENV(parameter); ORA-02003 for one it does not know.
CREATE OR REPLACE FUNCTION oracompat.userenv(parameter text) RETURNS text
  LANGUAGE plpgsql STABLE STRICT PARALLEL SAFE
  AS $$
BEGIN
  CASE upper(parameter)
    WHEN 'SESSIONID' THEN RETURN pg_backend_pid()::text;
    WHEN 'SID' THEN RETURN pg_backend_pid()::text;
    WHEN 'TERMINAL' THEN RETURN 'UNKNOWN';
    WHEN 'LANGUAGE' THEN RETURN 'AMERICAN_AMERICA.AL32UTF8';
    WHEN 'LANG' THEN RETURN 'US';
    WHEN 'ISDBA' THEN RETURN 'FALSE';
    WHEN 'INSTANCE' THEN RETURN '1';
    WHEN 'ENTRYID' THEN RETURN '0';
    WHEN 'CLIENT_INFO' THEN RETURN NULL;
    ELSE RAISE EXCEPTION 'ORA-02003: invalid USERENV parameter' USING ERRCODE = '22023';
  END CASE;
END $$;

-- SYS_CONTEXT('USERENV', attribute[, length]); no other namespace holds
-- values here (NULL).
CREATE OR REPLACE FUNCTION oracompat.sys_context(namespace text, attribute text, len numeric DEFAULT 256)
  RETURNS text
  LANGUAGE plpgsql STABLE PARALLEL SAFE
  AS $$
DECLARE
  v text;
BEGIN
  IF namespace IS NULL OR attribute IS NULL THEN
    RETURN NULL;
  END IF;
  IF upper(namespace) <> 'USERENV' THEN
    RETURN NULL;
  END IF;
  CASE upper(attribute)
    WHEN 'SESSION_USER' THEN v := oracompat.oracle_name(session_user);
    WHEN 'SESSION_USERID' THEN v := oracompat.uid()::text;
    WHEN 'CURRENT_USER' THEN v := oracompat.oracle_name(current_user);
    WHEN 'CURRENT_USERID' THEN v := (SELECT oid::bigint::text FROM pg_roles WHERE rolname = current_user);
    WHEN 'CURRENT_SCHEMA' THEN v := oracompat.oracle_name(current_schema());
    WHEN 'CURRENT_SCHEMAID' THEN v := (SELECT oid::bigint::text FROM pg_namespace WHERE nspname = current_schema());
    WHEN 'DB_NAME' THEN v := upper(current_database());
    WHEN 'DB_DOMAIN' THEN v := NULL;
    WHEN 'IP_ADDRESS' THEN v := host(inet_client_addr());
    WHEN 'NETWORK_PROTOCOL' THEN v := CASE WHEN inet_client_addr() IS NULL THEN NULL ELSE 'tcp' END;
    WHEN 'AUTHENTICATION_TYPE' THEN v := 'DATABASE';
    WHEN 'NLS_DATE_FORMAT' THEN v := oracompat.nls_date_format();
    WHEN 'NLS_DATE_LANGUAGE' THEN v := 'AMERICAN';
    WHEN 'NLS_TERRITORY' THEN v := 'AMERICA';
    WHEN 'NLS_CALENDAR' THEN v := 'GREGORIAN';
    WHEN 'NLS_CURRENCY' THEN v := '$';
    WHEN 'NLS_SORT' THEN v := 'BINARY';
    WHEN 'LANGUAGE', 'LANG', 'SESSIONID', 'SID', 'TERMINAL', 'ISDBA', 'INSTANCE', 'ENTRYID', 'CLIENT_INFO' THEN
      v := oracompat.userenv(attribute);
    ELSE RAISE EXCEPTION 'ORA-02003: invalid USERENV parameter' USING ERRCODE = '22023';
  END CASE;
  RETURN left(v, least(coalesce(len, 256), 4000)::int);
END $$;

-- SYS_GUID: a RAW(16) of random bytes.
CREATE OR REPLACE FUNCTION oracompat.sys_guid() RETURNS bytea
  LANGUAGE sql VOLATILE PARALLEL SAFE
  AS $$ SELECT decode(replace(gen_random_uuid()::text, '-', ''), 'hex') $$;

-- RAWTOHEX: upper-case hexadecimal digits; a character argument is read
-- as the RAW it spells.
CREATE OR REPLACE FUNCTION oracompat.rawtohex(b bytea) RETURNS text
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT nullif(upper(encode(b, 'hex')), '') $$;
CREATE OR REPLACE FUNCTION oracompat.rawtohex(t text) RETURNS text
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT oracompat.rawtohex(oracompat.hextoraw(t)) $$;

-- ROWIDTOCHAR and CHARTOROWID: a row id is its 18 digits; other text is
-- ORA-01410.
CREATE OR REPLACE FUNCTION oracompat.rowidtochar(r text) RETURNS text
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT r $$;
CREATE OR REPLACE FUNCTION oracompat.chartorowid(t text) RETURNS text
  LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
BEGIN
  IF t !~ '^[0-9]{18}$' THEN
    RAISE EXCEPTION 'ORA-01410: invalid ROWID' USING ERRCODE = '22023';
  END IF;
  RETURN t;
END $$;

-- The set of TRIM(set FROM s): one character, else ORA-30001.
CREATE OR REPLACE FUNCTION oracompat.trim_set(t text) RETURNS text
  LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
BEGIN
  IF length(t) <> 1 THEN
    RAISE EXCEPTION 'ORA-30001: trim set should have only one character' USING ERRCODE = '22023';
  END IF;
  RETURN t;
END $$;

-- A value of any type as CAST to a character type writes it: a DATE in
-- NLS_DATE_FORMAT, a number as TO_CHAR writes it, others as PostgreSQL does.
CREATE OR REPLACE FUNCTION oracompat.text_of(v anyelement) RETURNS text
  LANGUAGE sql STABLE PARALLEL SAFE
  AS $$
  SELECT CASE WHEN pg_typeof(v) IN ('timestamp'::regtype, 'date'::regtype)
                THEN oracompat.to_char(v::text::timestamp)
              WHEN pg_typeof(v) IN ('numeric'::regtype, 'integer'::regtype, 'bigint'::regtype,
                                    'smallint'::regtype, 'double precision'::regtype, 'real'::regtype)
                THEN oracompat.number_text(v::text::numeric)
              ELSE v::text END
$$;
-- Text, and values of no known type yet (binds), as they are.
CREATE OR REPLACE FUNCTION oracompat.text_of(t text) RETURNS text
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT t $$;

-- SUBSTR and INSTR of a DATE read its NLS_DATE_FORMAT text.
CREATE OR REPLACE FUNCTION oracompat.substr(d timestamp, p numeric) RETURNS text
  LANGUAGE sql STABLE STRICT PARALLEL SAFE
  AS $$ SELECT oracompat.substr(oracompat.to_char(d), p) $$;
CREATE OR REPLACE FUNCTION oracompat.substr(d timestamp, p numeric, l numeric) RETURNS text
  LANGUAGE sql STABLE STRICT PARALLEL SAFE
  AS $$ SELECT oracompat.substr(oracompat.to_char(d), p, l) $$;
CREATE OR REPLACE FUNCTION oracompat.instr(d timestamp, sub text, p numeric DEFAULT 1, nth numeric DEFAULT 1)
  RETURNS numeric
  LANGUAGE sql STABLE STRICT PARALLEL SAFE
  AS $$ SELECT oracompat.instr(oracompat.to_char(d), sub, p, nth) $$;
