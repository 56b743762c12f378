-- The ORDER BY key of a window whose RANGE offset is a number: a DATE as
-- its days since 1970 (the offset counts days, as in Oracle), numbers as
-- they are.
CREATE OR REPLACE FUNCTION oracompat.range_key(k numeric) RETURNS numeric
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT k $$;

CREATE OR REPLACE FUNCTION oracompat.range_key(k double precision) RETURNS double precision
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT k $$;

CREATE OR REPLACE FUNCTION oracompat.range_key(k timestamp) RETURNS numeric
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT extract(epoch FROM k) / 86400 $$;

CREATE OR REPLACE FUNCTION oracompat.range_key(k timestamptz) RETURNS numeric
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT extract(epoch FROM k) / 86400 $$;
