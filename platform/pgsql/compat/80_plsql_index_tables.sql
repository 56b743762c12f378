-- Index-by tables of blocks are sparse maps kept as jsonb objects: each
-- present key (an integer's digits, or a string) names its element's text
-- (JSON null for a NULL element). `numbered` tells integer keys, walked in
-- numeric order, from string keys, walked in byte order.
CREATE OR REPLACE FUNCTION oracompat.index_key(k text, numbered boolean) RETURNS text
  LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  IF k IS NULL OR k = '' THEN
    RAISE EXCEPTION 'ORA-06502: PL/SQL: numeric or value error: NULL index table key value'
      USING ERRCODE = '22004';
  END IF;
  IF numbered THEN
    RETURN round(k::numeric)::integer::text;
  END IF;
  RETURN k;
END $$;

-- The element at k, of proto's type; a missing one is ORA-01403, or NULL
-- when not `required`.
CREATE OR REPLACE FUNCTION oracompat.index_get(m jsonb, k text, numbered boolean, proto anyelement,
                                               required boolean DEFAULT true)
  RETURNS anyelement LANGUAGE plpgsql AS $$
DECLARE
  key text := oracompat.index_key(k, numbered);
  element record;
BEGIN
  IF m IS NULL OR NOT m ? key THEN
    IF required THEN
      RAISE EXCEPTION 'ORA-01403: no data found' USING ERRCODE = 'P0002';
    END IF;
    RETURN NULL;
  END IF;
  IF m ->> key IS NULL THEN
    RETURN NULL;
  END IF;
  IF (SELECT typrelid <> 0 FROM pg_catalog.pg_type WHERE oid = pg_typeof(proto)) THEN
    EXECUTE format('SELECT ($1::%s).*', pg_typeof(proto)) INTO element USING m ->> key;
    RETURN element;
  END IF;
  RETURN m ->> key;
END $$;

CREATE OR REPLACE FUNCTION oracompat.index_set(m jsonb, k text, numbered boolean, v anyelement)
  RETURNS jsonb LANGUAGE sql IMMUTABLE AS $$
  SELECT coalesce(m, '{}') || jsonb_build_object(oracompat.index_key(k, numbered), v::text) $$;

CREATE OR REPLACE FUNCTION oracompat.index_exists(m jsonb, k text, numbered boolean)
  RETURNS boolean LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN k IS NULL OR k = '' THEN false
              ELSE coalesce(m ? oracompat.index_key(k, numbered), false) END $$;

CREATE OR REPLACE FUNCTION oracompat.index_count(m jsonb) RETURNS integer
  LANGUAGE sql IMMUTABLE AS $$
  SELECT count(*)::integer FROM jsonb_object_keys(coalesce(m, '{}')) $$;

-- The map without the keys from lo to hi (none when lo > hi).
CREATE OR REPLACE FUNCTION oracompat.index_delete(m jsonb, lo text, hi text, numbered boolean)
  RETURNS jsonb LANGUAGE sql IMMUTABLE AS $$
  SELECT coalesce(jsonb_object_agg(key, value), '{}')
  FROM jsonb_each(coalesce(m, '{}'))
  WHERE NOT CASE WHEN numbered
                 THEN key::numeric BETWEEN round(lo::numeric) AND round(hi::numeric)
                 ELSE key COLLATE "C" >= lo COLLATE "C" AND key COLLATE "C" <= hi COLLATE "C" END
        OR lo IS NULL OR hi IS NULL $$;

-- FIRST and LAST; NEXT and PRIOR of k (k need not be present).
CREATE OR REPLACE FUNCTION oracompat.index_number_bound(m jsonb, last boolean) RETURNS integer
  LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN last THEN max(key::integer) ELSE min(key::integer) END
  FROM jsonb_object_keys(coalesce(m, '{}')) key $$;
CREATE OR REPLACE FUNCTION oracompat.index_text_bound(m jsonb, last boolean) RETURNS text
  LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN last THEN max(key COLLATE "C") ELSE min(key COLLATE "C") END
  FROM jsonb_object_keys(coalesce(m, '{}')) key $$;
CREATE OR REPLACE FUNCTION oracompat.index_number_step(m jsonb, k numeric, forward boolean)
  RETURNS integer LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN forward THEN min(key::integer) FILTER (WHERE key::integer > k)
              ELSE max(key::integer) FILTER (WHERE key::integer < k) END
  FROM jsonb_object_keys(coalesce(m, '{}')) key $$;
CREATE OR REPLACE FUNCTION oracompat.index_text_step(m jsonb, k text, forward boolean)
  RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN forward THEN min(key COLLATE "C") FILTER (WHERE key COLLATE "C" > k COLLATE "C")
              ELSE max(key COLLATE "C") FILTER (WHERE key COLLATE "C" < k COLLATE "C") END
  FROM jsonb_object_keys(coalesce(m, '{}')) key $$;

-- The elements of a, from 1 (BULK COLLECT into an index-by table).
CREATE OR REPLACE FUNCTION oracompat.index_of(a anyarray) RETURNS jsonb
  LANGUAGE sql IMMUTABLE AS $$
  SELECT coalesce(jsonb_object_agg(n::text, a[n]::text), '{}')
  FROM generate_subscripts(a, 1) n $$;
