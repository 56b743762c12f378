-- Oracle's || : NULL operands count as empty strings and an empty result
-- is NULL. Translated statements write it OPERATOR(oracompat.||).
CREATE OR REPLACE FUNCTION oracompat.concat(a text, b text) RETURNS text
  LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT nullif(coalesce(a, '') || coalesce(b, ''), '') $$;

-- CHAR operands keep their padding, which a cast to text would drop.
CREATE OR REPLACE FUNCTION oracompat.concat(a bpchar, b text) RETURNS text
  LANGUAGE sql STABLE PARALLEL SAFE
  AS $$ SELECT nullif(pg_catalog.concat(a, b), '') $$;

CREATE OR REPLACE FUNCTION oracompat.concat(a text, b bpchar) RETURNS text
  LANGUAGE sql STABLE PARALLEL SAFE
  AS $$ SELECT nullif(pg_catalog.concat(a, b), '') $$;

CREATE OR REPLACE FUNCTION oracompat.concat(a bpchar, b bpchar) RETURNS text
  LANGUAGE sql STABLE PARALLEL SAFE
  AS $$ SELECT nullif(pg_catalog.concat(a, b), '') $$;

-- Other operands are written as text first: numbers as TO_CHAR writes
-- them (2.5, .5), DATEs in the session's NLS_DATE_FORMAT. PL/pgSQL, as
-- those functions come with a later file.
-- A domain (a collection's element of a column's type) as its base type.
CREATE OR REPLACE FUNCTION oracompat.concat_operand(a anynonarray) RETURNS text
  LANGUAGE plpgsql STABLE PARALLEL SAFE
  AS $$
DECLARE
  type regtype := pg_typeof(a);
BEGIN
  IF a IS NULL THEN
    RETURN NULL;
  END IF;
  IF type::oid >= 16384 THEN
    type := coalesce((SELECT typbasetype FROM pg_type WHERE oid = type AND typtype = 'd'), type);
  END IF;
  IF type IN ('numeric'::regtype, 'double precision'::regtype, 'real'::regtype) THEN
    RETURN oracompat.number_text(a::text::numeric);
  END IF;
  IF type = 'timestamp'::regtype THEN
    RETURN oracompat.to_char(a::text::timestamp);
  END IF;
  IF pg_typeof(a) = 'interval'::regtype THEN
    RETURN oracompat.to_char(a::text::interval);
  END IF;
  RETURN a::text;
END $$;

CREATE OR REPLACE FUNCTION oracompat.concat(a anynonarray, b text) RETURNS text
  LANGUAGE sql STABLE PARALLEL SAFE
  AS $$ SELECT oracompat.concat(oracompat.concat_operand(a), b) $$;

CREATE OR REPLACE FUNCTION oracompat.concat(a text, b anynonarray) RETURNS text
  LANGUAGE sql STABLE PARALLEL SAFE
  AS $$ SELECT oracompat.concat(a, oracompat.concat_operand(b)) $$;

CREATE OR REPLACE FUNCTION oracompat.concat(a anynonarray, b anynonarray) RETURNS text
  LANGUAGE sql STABLE PARALLEL SAFE
  AS $$ SELECT oracompat.concat(oracompat.concat_operand(a), oracompat.concat_operand(b)) $$;

DO $$
DECLARE
  operands text[][] := ARRAY[['text', 'text'], ['bpchar', 'text'], ['text', 'bpchar'], ['bpchar', 'bpchar'],
                             ['anynonarray', 'text'], ['text', 'anynonarray'], ['anynonarray', 'anynonarray']];
  k int;
BEGIN
  FOR k IN 1 .. array_length(operands, 1) LOOP
    IF NOT EXISTS (SELECT 1 FROM pg_operator
                    WHERE oprname = '||' AND oprnamespace = 'oracompat'::regnamespace
                      AND oprleft = operands[k][1]::regtype AND oprright = operands[k][2]::regtype) THEN
      EXECUTE format('CREATE OPERATOR oracompat.|| (LEFTARG = %s, RIGHTARG = %s, FUNCTION = oracompat.concat)',
                     operands[k][1], operands[k][2]);
    END IF;
  END LOOP;
END
$$;
