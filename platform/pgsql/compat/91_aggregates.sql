-- Aggregates as Oracle computes them. Over the values of a window or group
-- gathered in an array: the DISTINCT forms of window aggregates, which
-- PostgreSQL lacks, and the percentiles as NUMBERs (the array sorted, its
-- NULLs left out). AVG from its sum and count.

CREATE OR REPLACE FUNCTION oracompat.count_distinct(a anyarray) RETURNS bigint
  LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT count(DISTINCT v) FROM unnest(a) v $$;

CREATE OR REPLACE FUNCTION oracompat.sum_distinct(a anyarray) RETURNS numeric
  LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT sum(DISTINCT v::numeric) FROM unnest(a) v $$;

CREATE OR REPLACE FUNCTION oracompat.avg_distinct(a anyarray) RETURNS numeric
  LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$
  SELECT sum(DISTINCT v::numeric) / oracompat.divisor(count(DISTINCT v))
  FROM unnest(a) v
$$;

-- The value at row 1 + p * (n - 1), interpolated between its neighbours.
CREATE OR REPLACE FUNCTION oracompat.percentile_cont(p numeric, a anyarray) RETURNS numeric
  LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$
  SELECT CASE WHEN f = c THEN a[f]::numeric
              ELSE (c - r) * a[f]::numeric + (r - f) * a[c]::numeric END
  FROM (SELECT r, floor(r)::int AS f, ceil(r)::int AS c
        FROM (SELECT 1 + p * (cardinality(a) - 1) AS r
              WHERE cardinality(a) > 0) AS position) AS neighbours
$$;

-- The first value whose cumulative distribution reaches p.
CREATE OR REPLACE FUNCTION oracompat.percentile_disc(p numeric, a anyarray) RETURNS anyelement
  LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT a[greatest(ceil(p * cardinality(a))::int, 1)] $$;

-- AVG as a sum over a count: a NUMBER quotient with NUMBER's digits (the
-- sum is NULL when nothing was counted).
CREATE OR REPLACE FUNCTION oracompat.average(total numeric, n bigint) RETURNS numeric
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$ SELECT total / oracompat.divisor(n) $$;
CREATE OR REPLACE FUNCTION oracompat.average(total double precision, n bigint)
  RETURNS double precision
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT total / n $$;
CREATE OR REPLACE FUNCTION oracompat.average(total interval, n bigint) RETURNS interval
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT total / n $$;
