-- Nested tables and VARRAYs of blocks are arrays from 1; an uninitialised
-- one is NULL. These check a subscript, EXTEND, TRIM, NEXT and PRIOR as
-- Oracle does (max_size: a VARRAY's limit, NULL for a nested table).
CREATE OR REPLACE FUNCTION oracompat.collection_subscript(v anyarray, i numeric, max_size integer)
  RETURNS integer LANGUAGE plpgsql AS $$
BEGIN
  IF v IS NULL THEN
    RAISE EXCEPTION 'ORA-06531: Reference to uninitialized collection' USING ERRCODE = 'P6531';
  END IF;
  IF i IS NULL THEN
    RAISE EXCEPTION 'ORA-06502: PL/SQL: numeric or value error: NULL index table key value'
      USING ERRCODE = '22004';
  END IF;
  IF round(i) < 1 OR round(i) > max_size THEN
    RAISE EXCEPTION 'ORA-06532: Subscript outside of limit' USING ERRCODE = 'P6532';
  END IF;
  IF round(i) > coalesce(cardinality(v), 0) THEN
    RAISE EXCEPTION 'ORA-06533: Subscript beyond count' USING ERRCODE = 'P6533';
  END IF;
  RETURN round(i);
END $$;

-- The count of an initialised collection.
CREATE OR REPLACE FUNCTION oracompat.collection_count(v anyarray)
  RETURNS integer LANGUAGE plpgsql AS $$
BEGIN
  IF v IS NULL THEN
    RAISE EXCEPTION 'ORA-06531: Reference to uninitialized collection' USING ERRCODE = 'P6531';
  END IF;
  RETURN coalesce(cardinality(v), 0);
END $$;

CREATE OR REPLACE FUNCTION oracompat.collection_extend(v anyarray, n numeric, max_size integer)
  RETURNS anyarray LANGUAGE plpgsql AS $$
DECLARE
  count integer;
BEGIN
  count := oracompat.collection_count(v);
  IF count + n > max_size THEN
    RAISE EXCEPTION 'ORA-06532: Subscript outside of limit' USING ERRCODE = 'P6532';
  END IF;
  FOR k IN count + 1 .. count + n LOOP
    v[k] := NULL;
  END LOOP;
  RETURN v;
END $$;

CREATE OR REPLACE FUNCTION oracompat.collection_trim(v anyarray, n numeric)
  RETURNS anyarray LANGUAGE plpgsql AS $$
DECLARE
  count integer;
BEGIN
  count := oracompat.collection_count(v);
  IF n > count THEN
    RAISE EXCEPTION 'ORA-06533: Subscript beyond count' USING ERRCODE = 'P6533';
  END IF;
  RETURN v[1:count - n];
END $$;

-- NEXT and PRIOR of a collection without gaps.
CREATE OR REPLACE FUNCTION oracompat.collection_next(v anyarray, i numeric) RETURNS integer
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN i IS NULL OR coalesce(cardinality(v), 0) = 0 THEN NULL
              WHEN i < array_lower(v, 1) THEN array_lower(v, 1)
              WHEN floor(i) + 1 <= array_upper(v, 1) THEN floor(i)::integer + 1 END $$;
CREATE OR REPLACE FUNCTION oracompat.collection_prior(v anyarray, i numeric) RETURNS integer
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN i IS NULL OR coalesce(cardinality(v), 0) = 0 THEN NULL
              WHEN i > array_upper(v, 1) THEN array_upper(v, 1)
              WHEN ceil(i) - 1 >= array_lower(v, 1) THEN ceil(i)::integer - 1 END $$;

-- "INSERT INTO t VALUES r" of a PL/SQL record: the statement that puts the
-- fields of $1 by position into the table's visible columns (not its row
-- id, which a %ROWTYPE record carries last).
CREATE OR REPLACE FUNCTION oracompat.record_insert(target regclass) RETURNS text
  LANGUAGE sql STABLE AS $$
  SELECT format('INSERT INTO %s (%s) SELECT %s FROM (SELECT ($1).*) AS s(%s)', target,
                string_agg(quote_ident(attname), ', ' ORDER BY attnum),
                string_agg('s.c' || n, ', ' ORDER BY attnum),
                string_agg('c' || n, ', ' ORDER BY attnum))
  FROM (SELECT attname, attnum, row_number() OVER (ORDER BY attnum) AS n
        FROM pg_attribute
        WHERE attrelid = target AND attnum > 0 AND NOT attisdropped AND attname <> 'rowid') a $$;
