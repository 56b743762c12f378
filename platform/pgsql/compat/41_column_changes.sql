-- ALTER TABLE ... MODIFY to NUMBER(p,s): a value the new precision or
-- scale would round or could not hold refuses the change instead of being
-- altered.
CREATE OR REPLACE FUNCTION oracompat.narrowed_number(value numeric, digits integer, places integer)
  RETURNS numeric
  LANGUAGE plpgsql IMMUTABLE
  AS $$
BEGIN
  IF value IS NOT NULL AND (round(value, places) <> value OR abs(value) >= 10::numeric ^ (digits - places)) THEN
    RAISE EXCEPTION 'ORA-01440: column to be modified must be empty to decrease precision or scale'
      USING ERRCODE = '22003';
  END IF;
  RETURN value;
END
$$;

-- ALTER TABLE ... DROP UNIQUE (columns) [CASCADE]: the unique key over
-- exactly those columns, in that order, whatever its name.
CREATE OR REPLACE FUNCTION oracompat.drop_unique_key(table_name text, columns text[], cascade boolean)
  RETURNS void
  LANGUAGE plpgsql
  AS $$
DECLARE
  table_oid oid := table_name::regclass;
  key_name name;
BEGIN
  SELECT k.conname INTO key_name
    FROM pg_constraint k
   WHERE k.conrelid = table_oid AND k.contype = 'u'
     AND ARRAY(SELECT a.attname::text
                 FROM unnest(k.conkey) WITH ORDINALITY AS c(attnum, position)
                 JOIN pg_attribute a ON a.attrelid = k.conrelid AND a.attnum = c.attnum
                ORDER BY c.position) = columns;
  PERFORM oracompat.drop_key_constraint(table_oid, key_name, cascade,
                                        'ORA-02442: Cannot drop nonexistent unique key');
END
$$;

-- CREATE TABLE ... AS query: a column of the same name and PostgreSQL type
-- as a column of a table the query reads (the first such table) takes that
-- column's recorded Oracle type; integer and floating-point columns (of
-- literals, COUNT(*), ...) become NUMBER, as Oracle has no other numbers.
CREATE OR REPLACE FUNCTION oracompat.take_column_types(table_oid regclass, sources text[])
  RETURNS void
  LANGUAGE plpgsql
  AS $$
DECLARE
  names text[];
  types text[];
  numbers text;
BEGIN
  SELECT array_agg(t.attname::text ORDER BY t.attnum), array_agg(found.oracle_type ORDER BY t.attnum)
    INTO names, types
    FROM pg_attribute t
    CROSS JOIN LATERAL (
      SELECT ct.oracle_type
        FROM unnest(sources) WITH ORDINALITY AS src(name, position)
        JOIN pg_attribute s ON s.attrelid = to_regclass(src.name) AND s.attname = t.attname
                           AND s.atttypid = t.atttypid AND NOT s.attisdropped
        JOIN oracompat.column_type ct ON ct.relid = s.attrelid AND ct.attnum = s.attnum
       ORDER BY src.position
       LIMIT 1) found
   WHERE t.attrelid = table_oid AND t.attnum > 0 AND NOT t.attisdropped;
  IF names IS NOT NULL THEN
    PERFORM oracompat.declare_column_types(table_oid, names, types);
  END IF;
  SELECT string_agg(format('ALTER COLUMN %I TYPE numeric', attname), ', ' ORDER BY attnum)
    INTO numbers
    FROM pg_attribute
   WHERE attrelid = table_oid AND attnum > 0 AND NOT attisdropped
     AND atttypid IN ('int2'::regtype, 'int4'::regtype, 'int8'::regtype, 'float4'::regtype,
                      'float8'::regtype);
  IF numbers IS NOT NULL THEN
    EXECUTE format('ALTER TABLE %s %s', table_oid, numbers);
  END IF;
END
$$;
