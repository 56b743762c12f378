-- CHAR values keep their padding through the character functions: a cast
-- to text would drop the trailing blanks, pg_catalog.concat writes them.
CREATE OR REPLACE FUNCTION oracompat.text_of(c bpchar) RETURNS text
  LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT nullif(pg_catalog.concat(c), '') $$;

CREATE OR REPLACE FUNCTION oracompat.substr(c bpchar, p numeric) RETURNS text
  LANGUAGE sql STABLE STRICT PARALLEL SAFE
  AS $$ SELECT oracompat.substr(pg_catalog.concat(c), p) $$;
CREATE OR REPLACE FUNCTION oracompat.substr(c bpchar, p numeric, l numeric) RETURNS text
  LANGUAGE sql STABLE STRICT PARALLEL SAFE
  AS $$ SELECT oracompat.substr(pg_catalog.concat(c), p, l) $$;
CREATE OR REPLACE FUNCTION oracompat.instr(c bpchar, sub text, p numeric DEFAULT 1, nth numeric DEFAULT 1)
  RETURNS numeric
  LANGUAGE sql STABLE STRICT PARALLEL SAFE
  AS $$ SELECT oracompat.instr(pg_catalog.concat(c), sub, p, nth) $$;
CREATE OR REPLACE FUNCTION oracompat.lpad(c bpchar, l numeric, pad text DEFAULT ' ') RETURNS text
  LANGUAGE sql STABLE STRICT PARALLEL SAFE
  AS $$ SELECT oracompat.lpad(pg_catalog.concat(c), l, pad) $$;
CREATE OR REPLACE FUNCTION oracompat.rpad(c bpchar, l numeric, pad text DEFAULT ' ') RETURNS text
  LANGUAGE sql STABLE STRICT PARALLEL SAFE
  AS $$ SELECT oracompat.rpad(pg_catalog.concat(c), l, pad) $$;
CREATE OR REPLACE FUNCTION oracompat.instrb(c bpchar, sub text, p numeric DEFAULT 1, nth numeric DEFAULT 1)
  RETURNS numeric
  LANGUAGE sql STABLE STRICT PARALLEL SAFE
  AS $$ SELECT oracompat.instrb(pg_catalog.concat(c), sub, p, nth) $$;
CREATE OR REPLACE FUNCTION oracompat.substrb(c bpchar, p numeric, l numeric DEFAULT 2147483647)
  RETURNS text
  LANGUAGE sql STABLE STRICT PARALLEL SAFE
  AS $$ SELECT oracompat.substrb(pg_catalog.concat(c), p, l) $$;
CREATE OR REPLACE FUNCTION oracompat.greatest_of(first bpchar, VARIADIC rest anycompatiblearray) RETURNS text
  LANGUAGE sql STABLE PARALLEL SAFE
  AS $$ SELECT oracompat.extreme_of(pg_catalog.concat(first), rest, true) $$;
CREATE OR REPLACE FUNCTION oracompat.least_of(first bpchar, VARIADIC rest anycompatiblearray) RETURNS text
  LANGUAGE sql STABLE PARALLEL SAFE
  AS $$ SELECT oracompat.extreme_of(pg_catalog.concat(first), rest, false) $$;
