-- PERCENTILE_CONT of DATEs (and timestamps): the point between the two
-- neighbouring values, as a DATE, where numbers interpolate as NUMBERs.
CREATE OR REPLACE FUNCTION oracompat.percentile_cont(p numeric, a timestamp[]) RETURNS timestamp
  LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$
  SELECT a[f] + (a[c] - a[f]) * (r - f)::double precision
  FROM (SELECT r, floor(r)::int AS f, ceil(r)::int AS c
        FROM (SELECT 1 + p * (cardinality(a) - 1) AS r
              WHERE cardinality(a) > 0) AS position) AS neighbours
$$;

CREATE OR REPLACE FUNCTION oracompat.percentile_cont(p numeric, a timestamptz[]) RETURNS timestamptz
  LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$
  SELECT a[f] + (a[c] - a[f]) * (r - f)::double precision
  FROM (SELECT r, floor(r)::int AS f, ceil(r)::int AS c
        FROM (SELECT 1 + p * (cardinality(a) - 1) AS r
              WHERE cardinality(a) > 0) AS position) AS neighbours
$$;

CREATE OR REPLACE FUNCTION oracompat.percentile_cont(p numeric, a date[]) RETURNS timestamp
  LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT oracompat.percentile_cont(p, a::timestamp[]) $$;
