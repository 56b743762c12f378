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
