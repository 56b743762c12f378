-- AGG(x) KEEP (DENSE_RANK FIRST|LAST ORDER BY keys) OVER (PARTITION BY ...):
-- the partition's values `v` and key rows `k` gathered in the keys' order
-- (reversed for LAST); the first rank is the rows whose keys equal the
-- first row's. In NUMBERs, as Oracle computes them.
CREATE OR REPLACE FUNCTION oracompat.keep_sum(v anyarray, k anycompatiblearray) RETURNS numeric
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT sum(v[i]::numeric) FROM generate_subscripts(v, 1) i WHERE k[i] IS NOT DISTINCT FROM k[1]
$$;

CREATE OR REPLACE FUNCTION oracompat.keep_count(v anyarray, k anycompatiblearray) RETURNS numeric
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT count(v[i]) FROM generate_subscripts(v, 1) i WHERE k[i] IS NOT DISTINCT FROM k[1]
$$;

CREATE OR REPLACE FUNCTION oracompat.keep_avg(v anyarray, k anycompatiblearray) RETURNS numeric
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT sum(v[i]::numeric) / oracompat.divisor(count(v[i]))
  FROM generate_subscripts(v, 1) i WHERE k[i] IS NOT DISTINCT FROM k[1]
$$;
