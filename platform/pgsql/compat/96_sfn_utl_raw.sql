-- UTL_RAW: RAW values (bytea) as bytes. Character values are UTF-8, the
-- database character set. A bad position, length or count is VALUE_ERROR.
CREATE SCHEMA IF NOT EXISTS utl_raw;
GRANT USAGE ON SCHEMA utl_raw TO PUBLIC;

-- Volatile: a planner folding it in a CASE branch would raise it.
CREATE OR REPLACE FUNCTION utl_raw.value_error() RETURNS bytea
  LANGUAGE plpgsql VOLATILE
  AS $$
BEGIN
  RAISE EXCEPTION 'ORA-06502: PL/SQL: numeric or value error' USING ERRCODE = '22023';
END $$;

CREATE OR REPLACE FUNCTION utl_raw.cast_to_raw(c text) RETURNS bytea
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT nullif(convert_to(c, 'UTF8'), '') $$;
CREATE OR REPLACE FUNCTION utl_raw.cast_to_varchar2(r bytea) RETURNS text
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT nullif(convert_from(r, 'UTF8'), '') $$;
CREATE OR REPLACE FUNCTION utl_raw.length(r bytea) RETURNS numeric
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT length(r)::numeric $$;

CREATE OR REPLACE FUNCTION utl_raw.concat(r1 bytea DEFAULT NULL, r2 bytea DEFAULT NULL,
                                          r3 bytea DEFAULT NULL, r4 bytea DEFAULT NULL,
                                          r5 bytea DEFAULT NULL, r6 bytea DEFAULT NULL,
                                          r7 bytea DEFAULT NULL, r8 bytea DEFAULT NULL,
                                          r9 bytea DEFAULT NULL, r10 bytea DEFAULT NULL,
                                          r11 bytea DEFAULT NULL, r12 bytea DEFAULT NULL)
  RETURNS bytea
  LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$
  SELECT nullif(coalesce(r1, '') || coalesce(r2, '') || coalesce(r3, '') || coalesce(r4, '')
                || coalesce(r5, '') || coalesce(r6, '') || coalesce(r7, '') || coalesce(r8, '')
                || coalesce(r9, '') || coalesce(r10, '') || coalesce(r11, '') || coalesce(r12, ''), '')
$$;

-- SUBSTR(r, pos [, len]): a negative pos counts from the end.
CREATE OR REPLACE FUNCTION utl_raw.substr(r bytea, pos numeric, len numeric DEFAULT NULL) RETURNS bytea
  LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE
  AS $$
DECLARE
  first int;
BEGIN
  IF r IS NULL OR pos IS NULL THEN
    RETURN NULL;
  END IF;
  first := CASE WHEN trunc(pos) < 0 THEN length(r) + trunc(pos) + 1 ELSE trunc(pos) END;
  IF trunc(pos) = 0 OR first < 1 OR first > length(r)
     OR (len IS NOT NULL AND (trunc(len) < 1 OR trunc(len) > length(r) - first + 1)) THEN
    RETURN utl_raw.value_error();
  END IF;
  RETURN substring(r FROM first FOR coalesce(trunc(len)::int, length(r) - first + 1));
END $$;

-- COMPARE: 0 when equal, else the position of the first byte that differs,
-- the shorter value padded with pad's first byte (0 without one).
CREATE OR REPLACE FUNCTION utl_raw.compare(r1 bytea, r2 bytea, pad bytea DEFAULT NULL) RETURNS numeric
  LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE
  AS $$
DECLARE
  a bytea := coalesce(r1, '');
  b bytea := coalesce(r2, '');
  filler int := CASE WHEN length(pad) > 0 THEN get_byte(pad, 0) ELSE 0 END;
BEGIN
  FOR k IN 0 .. greatest(length(a), length(b)) - 1 LOOP
    IF (CASE WHEN k < length(a) THEN get_byte(a, k) ELSE filler END)
       <> (CASE WHEN k < length(b) THEN get_byte(b, k) ELSE filler END) THEN
      RETURN k + 1;
    END IF;
  END LOOP;
  RETURN 0;
END $$;

-- BIT_AND, BIT_OR and BIT_XOR work over the shorter value's bytes; the
-- rest of the longer one follows unchanged.
CREATE OR REPLACE FUNCTION utl_raw.bitwise(r1 bytea, r2 bytea, operation text) RETURNS bytea
  LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
DECLARE
  shorter int := least(length(r1), length(r2));
  result bytea := CASE WHEN length(r1) >= length(r2) THEN r1 ELSE r2 END;
  a int;
  b int;
BEGIN
  FOR k IN 0 .. shorter - 1 LOOP
    a := get_byte(r1, k);
    b := get_byte(r2, k);
    result := set_byte(result, k, CASE operation WHEN 'and' THEN a & b WHEN 'or' THEN a | b ELSE a # b END);
  END LOOP;
  RETURN result;
END $$;
CREATE OR REPLACE FUNCTION utl_raw.bit_and(r1 bytea, r2 bytea) RETURNS bytea
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT utl_raw.bitwise(r1, r2, 'and') $$;
CREATE OR REPLACE FUNCTION utl_raw.bit_or(r1 bytea, r2 bytea) RETURNS bytea
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT utl_raw.bitwise(r1, r2, 'or') $$;
CREATE OR REPLACE FUNCTION utl_raw.bit_xor(r1 bytea, r2 bytea) RETURNS bytea
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT utl_raw.bitwise(r1, r2, 'xor') $$;
CREATE OR REPLACE FUNCTION utl_raw.bit_complement(r bytea) RETURNS bytea
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$ SELECT utl_raw.bitwise(r, decode(repeat('ff', length(r)), 'hex'), 'xor') $$;

CREATE OR REPLACE FUNCTION utl_raw.reverse(r bytea) RETURNS bytea
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$ SELECT decode(string_agg(encode(substring(r FROM k FOR 1), 'hex'), '' ORDER BY k DESC), 'hex')
          FROM generate_series(1, length(r)) k $$;
CREATE OR REPLACE FUNCTION utl_raw.copies(r bytea, n numeric) RETURNS bytea
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$ SELECT CASE WHEN length(r) = 0 OR trunc(n) < 1 THEN utl_raw.value_error()
                    ELSE decode(repeat(encode(r, 'hex'), trunc(n)::int), 'hex') END $$;
