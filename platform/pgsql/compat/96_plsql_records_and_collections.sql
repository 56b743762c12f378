-- "x.EXTEND(n, i)" of a nested table or VARRAY: n copies of element i at
-- its end (max_size: a VARRAY's limit, NULL for a nested table).
CREATE OR REPLACE FUNCTION oracompat.collection_extend(v anyarray, n numeric, i numeric,
                                                       max_size integer)
  RETURNS anyarray LANGUAGE plpgsql AS $$
DECLARE
  copied integer := oracompat.collection_subscript(v, i, NULL);
  count integer := cardinality(v);
BEGIN
  IF count + n > max_size THEN
    RAISE EXCEPTION 'ORA-06532: Subscript outside of limit' USING ERRCODE = 'P6532';
  END IF;
  FOR k IN count + 1 .. count + n LOOP
    v[k] := v[copied];
  END LOOP;
  RETURN v;
END $$;

-- "UPDATE t SET ROW = r" of a PL/SQL record: the statement that puts the
-- fields of $1 by position into the table's visible columns of the rows
-- whose ctids are $2.
CREATE OR REPLACE FUNCTION oracompat.record_update(target regclass) RETURNS text
  LANGUAGE sql STABLE AS $$
  SELECT format('UPDATE %s SET (%s) = (SELECT %s FROM (SELECT ($1).*) AS s(%s))'
                ' WHERE ctid = ANY ($2)', target,
                string_agg(quote_ident(attname), ', ' ORDER BY attnum),
                string_agg('s.c' || n, ', ' ORDER BY attnum),
                string_agg('c' || n, ', ' ORDER BY attnum))
  FROM (SELECT attname, attnum, row_number() OVER (ORDER BY attnum) AS n
        FROM pg_attribute
        WHERE attrelid = target AND attnum > 0 AND NOT attisdropped AND attname <> 'rowid') a $$;

-- "INSERT INTO t VALUES (...)" without a column list at line `line` of a
-- block being made: values that do not fill t's columns fail the block's
-- compilation (a table not there yet is left to the run).
CREATE OR REPLACE FUNCTION oracompat.compile_insert_width(target text, given int, line int)
  RETURNS void LANGUAGE plpgsql STABLE AS $$
DECLARE
  wanted int;
  at text := format('ORA-06550: line %s, column 1:', line);
BEGIN
  SELECT count(*) INTO wanted FROM pg_attribute
  WHERE attrelid = to_regclass(target) AND attnum > 0 AND NOT attisdropped AND attname <> 'rowid';
  IF wanted = 0 OR given = wanted THEN
    RETURN;
  END IF;
  RAISE EXCEPTION '%', concat_ws(E'\n', at,
    CASE WHEN given < wanted THEN 'PL/SQL: ORA-00947: not enough values'
         ELSE 'PL/SQL: ORA-00913: too many values' END,
    at, 'PL/SQL: SQL Statement ignored') USING ERRCODE = 'P6550';
END $$;
