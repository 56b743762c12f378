-- Aggregates as Oracle computes them. Over the values of a window or group
-- gathered in an array: the DISTINCT forms of window aggregates, which
-- PostgreSQL lacks, and the percentiles as NUMBERs (the array sorted, its
-- NULLs left out). AVG from its sum and count; the statistics of values and
-- of pairs from their count and sums, in NUMBERs.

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

-- COVAR_POP, COVAR_SAMP, CORR and the REGR_ functions over NUMBERs: the
-- count and sums of the pairs (y, x) where both are not NULL, as
-- {n, sum x, sum y, sum x*x, sum y*y, sum x*y}, then the statistic of
-- them with NUMBER's digits.
CREATE OR REPLACE FUNCTION oracompat.pair_sums(s numeric[], y numeric, x numeric)
  RETURNS numeric[]
  LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$
  SELECT CASE WHEN y IS NULL OR x IS NULL THEN s
              ELSE ARRAY[s[1] + 1, s[2] + x, s[3] + y, s[4] + x * x, s[5] + y * y, s[6] + x * y]
         END
$$;

-- A pair statistic of the sums: n * sum(a*b) - sum(a) * sum(b), that is
-- n squared times the population covariance (variance when a = b).
CREATE OR REPLACE FUNCTION oracompat.pair_spread(s numeric[], which text) RETURNS numeric
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
  SELECT CASE which WHEN 'xy' THEN s[1] * s[6] - s[2] * s[3]
                    WHEN 'xx' THEN s[1] * s[4] - s[2] * s[2]
                    ELSE s[1] * s[5] - s[3] * s[3] END
$$;

CREATE OR REPLACE FUNCTION oracompat.pair_statistic(s numeric[], name text) RETURNS numeric
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
  SELECT CASE
    WHEN name = 'regr_count' THEN n
    WHEN n = 0 THEN NULL
    WHEN name = 'covar_pop' THEN xy / oracompat.divisor(n * n)
    WHEN name = 'covar_samp' THEN
      CASE WHEN n > 1 THEN xy / oracompat.divisor(n * (n - 1)) END
    WHEN name = 'corr' THEN
      CASE WHEN xx > 0 AND yy > 0 THEN xy / oracompat.divisor(sqrt(oracompat.divisor(xx * yy))) END
    WHEN name = 'regr_slope' THEN CASE WHEN xx > 0 THEN xy / oracompat.divisor(xx) END
    WHEN name = 'regr_intercept' THEN
      CASE WHEN xx > 0 THEN (s[3] - s[2] * xy / oracompat.divisor(xx)) / oracompat.divisor(n) END
    WHEN name = 'regr_r2' THEN
      CASE WHEN xx = 0 THEN NULL WHEN yy = 0 THEN 1
           ELSE xy * xy / oracompat.divisor(xx * yy) END
    WHEN name = 'regr_avgx' THEN s[2] / oracompat.divisor(n)
    WHEN name = 'regr_avgy' THEN s[3] / oracompat.divisor(n)
    WHEN name = 'regr_sxx' THEN xx / oracompat.divisor(n)
    WHEN name = 'regr_syy' THEN yy / oracompat.divisor(n)
    WHEN name = 'regr_sxy' THEN xy / oracompat.divisor(n)
  END
  FROM (SELECT s[1] AS n, oracompat.pair_spread(s, 'xy') AS xy, oracompat.pair_spread(s, 'xx') AS xx,
               oracompat.pair_spread(s, 'yy') AS yy) AS spreads
$$;

DO $do$
DECLARE
  name text;
BEGIN
  FOREACH name IN ARRAY ARRAY['covar_pop', 'covar_samp', 'corr', 'regr_slope', 'regr_intercept',
                              'regr_count', 'regr_r2', 'regr_avgx', 'regr_avgy', 'regr_sxx',
                              'regr_syy', 'regr_sxy'] LOOP
    EXECUTE format($f$CREATE OR REPLACE FUNCTION oracompat.%1$s_final(s numeric[]) RETURNS numeric
                      LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
                      AS $b$ SELECT oracompat.pair_statistic(s, %2$L) $b$$f$, name, name);
    EXECUTE format($f$CREATE OR REPLACE AGGREGATE oracompat.%1$s(numeric, numeric) (
                      SFUNC = oracompat.pair_sums, STYPE = numeric[],
                      INITCOND = '{0,0,0,0,0,0}', FINALFUNC = oracompat.%1$s_final)$f$, name);
  END LOOP;
END
$do$;

-- VARIANCE, STDDEV and their population and sample forms over NUMBERs,
-- from the same sums (x paired with itself); VARIANCE and STDDEV of one
-- row are 0.
CREATE OR REPLACE FUNCTION oracompat.value_sums(s numeric[], x numeric) RETURNS numeric[]
  LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT oracompat.pair_sums(s, x, x) $$;

CREATE OR REPLACE FUNCTION oracompat.spread_statistic(s numeric[], name text) RETURNS numeric
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
  SELECT CASE
    WHEN n = 0 THEN NULL
    WHEN name LIKE '%pop' THEN xx / oracompat.divisor(n * n)
    WHEN n = 1 THEN CASE WHEN name LIKE '%samp' THEN NULL ELSE 0 END
    ELSE xx / oracompat.divisor(n * (n - 1))
  END
  FROM (SELECT s[1] AS n, greatest(oracompat.pair_spread(s, 'xx'), 0) AS xx) AS spreads
$$;

DO $do$
DECLARE
  name text;
BEGIN
  FOREACH name IN ARRAY ARRAY['variance', 'var_pop', 'var_samp', 'stddev', 'stddev_pop',
                              'stddev_samp'] LOOP
    EXECUTE format($f$CREATE OR REPLACE FUNCTION oracompat.%1$s_final(s numeric[]) RETURNS numeric
                      LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
                      AS $b$ SELECT %3$s(oracompat.spread_statistic(s, %2$L)) $b$$f$,
                   name, replace(name, 'stddev', 'var'),
                   CASE WHEN name LIKE 'stddev%' THEN 'sqrt' ELSE '' END);
    EXECUTE format($f$CREATE OR REPLACE AGGREGATE oracompat.%1$s(numeric) (
                      SFUNC = oracompat.value_sums, STYPE = numeric[],
                      INITCOND = '{0,0,0,0,0,0}', FINALFUNC = oracompat.%1$s_final)$f$, name);
  END LOOP;
END
$do$;
