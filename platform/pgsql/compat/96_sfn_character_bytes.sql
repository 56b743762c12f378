-- Character functions over the bytes of the database character set
-- (UTF-8): INSTRB, SUBSTRB, ASCII and CHR; the C and 4 forms of LENGTH,
-- SUBSTR and INSTR.

-- INSTRB(s, sub [, position [, occurrence]]) in bytes; a negative position
-- searches backwards from that byte. A UTF-8 substring matches only where
-- a character starts.
CREATE OR REPLACE FUNCTION oracompat.instrb(s text, sub text, p numeric DEFAULT 1, nth numeric DEFAULT 1)
  RETURNS numeric
  LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
DECLARE
  b bytea := convert_to(s, 'UTF8');
  f bytea := convert_to(sub, 'UTF8');
  start int;
  wanted int := trunc(nth);
  found int := 0;
  at int;
BEGIN
  IF wanted < 1 THEN
    RAISE EXCEPTION 'ORA-01428: argument ''%'' is out of range', nth USING ERRCODE = '22003';
  END IF;
  IF trunc(p) = 0 OR abs(trunc(p)) > length(b) THEN
    RETURN 0;
  END IF;
  start := trunc(p);
  IF start > 0 THEN
    LOOP
      at := position(f IN substring(b FROM start));
      IF at = 0 THEN
        RETURN 0;
      END IF;
      found := found + 1;
      IF found = wanted THEN
        RETURN start + at - 1;
      END IF;
      start := start + at;
    END LOOP;
  END IF;
  FOR at IN REVERSE least(length(b) + start + 1, length(b) - length(f) + 1) .. 1 LOOP
    IF substring(b FROM at FOR length(f)) = f THEN
      found := found + 1;
      IF found = wanted THEN
        RETURN at;
      END IF;
    END IF;
  END LOOP;
  RETURN 0;
END $$;
CREATE OR REPLACE FUNCTION oracompat.instrb(n numeric, sub text, p numeric DEFAULT 1, nth numeric DEFAULT 1)
  RETURNS numeric
  LANGUAGE sql STABLE STRICT PARALLEL SAFE
  AS $$ SELECT oracompat.instrb(oracompat.text_of(n), sub, p, nth) $$;
CREATE OR REPLACE FUNCTION oracompat.instrb(d timestamp, sub text, p numeric DEFAULT 1, nth numeric DEFAULT 1)
  RETURNS numeric
  LANGUAGE sql STABLE STRICT PARALLEL SAFE
  AS $$ SELECT oracompat.instrb(oracompat.to_char(d), sub, p, nth) $$;

-- SUBSTRB(s, position [, length]) in bytes, positions and lengths as
-- SUBSTR takes them; each byte of a character cut at either end becomes a
-- blank.
CREATE OR REPLACE FUNCTION oracompat.substrb(s text, p numeric, l numeric)
  RETURNS text
  LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
DECLARE
  b bytea := convert_to(s, 'UTF8');
  first int;
  last int;
  k int;
  lead int := 0;
  trail int := 0;
BEGIN
  first := CASE WHEN trunc(p) = 0 THEN 1 WHEN trunc(p) < 0 THEN length(b) + trunc(p) + 1 ELSE trunc(p) END;
  IF first < 1 OR first > length(b) OR trunc(l) < 1 THEN
    RETURN NULL;
  END IF;
  last := least(length(b)::numeric, first + trunc(l) - 1);
  -- get_byte counts from 0: byte k is get_byte(b, k - 1); 10xxxxxx continues a character
  WHILE first + lead <= last AND get_byte(b, first + lead - 1) & 192 = 128 LOOP
    lead := lead + 1;
  END LOOP;
  IF first + lead <= last AND last < length(b) AND get_byte(b, last) & 192 = 128 THEN
    k := last;
    WHILE k > first + lead AND get_byte(b, k - 1) & 192 = 128 LOOP
      k := k - 1;
    END LOOP;
    trail := last - k + 1;
  END IF;
  RETURN nullif(repeat(' ', lead)
                || convert_from(substring(b FROM first + lead FOR last - trail - first - lead + 1), 'UTF8')
                || repeat(' ', trail), '');
END $$;
CREATE OR REPLACE FUNCTION oracompat.substrb(s text, p numeric) RETURNS text
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$ SELECT oracompat.substrb(s, p, 2147483647) $$;
CREATE OR REPLACE FUNCTION oracompat.substrb(n numeric, p numeric, l numeric DEFAULT 2147483647)
  RETURNS text
  LANGUAGE sql STABLE STRICT PARALLEL SAFE
  AS $$ SELECT oracompat.substrb(oracompat.text_of(n), p, l) $$;
CREATE OR REPLACE FUNCTION oracompat.substrb(d timestamp, p numeric, l numeric DEFAULT 2147483647)
  RETURNS text
  LANGUAGE sql STABLE STRICT PARALLEL SAFE
  AS $$ SELECT oracompat.substrb(oracompat.to_char(d), p, l) $$;

-- ASCII: the first character's bytes as one number (é is 50089); CHR the
-- character of such a number. A number that is no UTF-8 character (128 to
-- 255 among them) gives the character of that code point.
CREATE OR REPLACE FUNCTION oracompat.ascii(t text) RETURNS numeric
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
  SELECT sum(get_byte(b, k)::numeric * 256 ^ (length(b) - 1 - k))
    FROM (SELECT convert_to(left(t, 1), 'UTF8') AS b) c, generate_series(0, length(b) - 1) k
$$;
CREATE OR REPLACE FUNCTION oracompat.chr(n numeric) RETURNS text
  LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
DECLARE
  v bigint := trunc(n);
  b bytea := '';
BEGIN
  IF v < 128 OR v > 4294967295 THEN
    RETURN chr(v::int);
  END IF;
  WHILE v > 0 LOOP
    b := set_byte('\x00'::bytea, 0, (v % 256)::int) || b;
    v := v / 256;
  END LOOP;
  RETURN convert_from(b, 'UTF8');
EXCEPTION WHEN character_not_in_repertoire THEN
  RETURN chr(trunc(n)::int);
END $$;

-- LENGTH4, SUBSTR4 and INSTR4 count code points, as LENGTH, SUBSTR and
-- INSTR do here; the C forms count complete characters, the same for text
-- without combining marks.
DO $$
DECLARE
  suffix text;
  t text;
BEGIN
  FOREACH suffix IN ARRAY ARRAY['c', '4'] LOOP
    FOREACH t IN ARRAY ARRAY['text', 'bpchar', 'numeric', 'timestamp'] LOOP
      EXECUTE format('CREATE OR REPLACE FUNCTION oracompat.length%s(s %s) RETURNS integer '
                     'LANGUAGE sql STABLE PARALLEL SAFE AS $f$ SELECT oracompat.length(s) $f$',
                     suffix, t);
      EXECUTE format('CREATE OR REPLACE FUNCTION oracompat.substr%s(s %s, p numeric) RETURNS text '
                     'LANGUAGE sql STABLE PARALLEL SAFE AS $f$ SELECT oracompat.substr(s, p) $f$',
                     suffix, t);
      EXECUTE format('CREATE OR REPLACE FUNCTION oracompat.substr%s(s %s, p numeric, l numeric) '
                     'RETURNS text LANGUAGE sql STABLE PARALLEL SAFE '
                     'AS $f$ SELECT oracompat.substr(s, p, l) $f$', suffix, t);
      EXECUTE format('CREATE OR REPLACE FUNCTION oracompat.instr%s(s %s, sub text, p numeric DEFAULT 1, '
                     'nth numeric DEFAULT 1) RETURNS numeric LANGUAGE sql STABLE PARALLEL SAFE '
                     'AS $f$ SELECT oracompat.instr(s, sub, p, nth) $f$', suffix, t);
    END LOOP;
  END LOOP;
END $$;
