-- NVL(a, b) where b may be of another type than a: COALESCE(a,
-- oracompat.nvl_value(a, b)) gives b as Oracle converts it. `model` (a)
-- only chooses the function and is not read. Values of one kind keep
-- their common type, as COALESCE gives it; a number beside a character
-- value becomes text as TO_CHAR writes it; a character value beside a
-- number or a DATE is read as one ('x' for a number is ORA-01722).
CREATE OR REPLACE FUNCTION oracompat.nvl_value(model anycompatible, value anycompatible)
  RETURNS anycompatible LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT value $$;

CREATE OR REPLACE FUNCTION oracompat.nvl_value(model text, value numeric) RETURNS text
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT oracompat.to_char(value) $$;

CREATE OR REPLACE FUNCTION oracompat.nvl_value(model text, value double precision) RETURNS text
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT oracompat.to_char(value) $$;

CREATE OR REPLACE FUNCTION oracompat.nvl_value(model numeric, value text) RETURNS numeric
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT value::numeric $$;

CREATE OR REPLACE FUNCTION oracompat.nvl_value(model timestamp, value text) RETURNS timestamp
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT value::timestamp $$;
