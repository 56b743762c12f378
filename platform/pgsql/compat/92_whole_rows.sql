-- A table's row as one value: whole_row(t.*). A bare "t" would name a
-- column t of a table in the query before the row of table t.
CREATE OR REPLACE FUNCTION oracompat.whole_row(r anyelement) RETURNS anyelement
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT r $$;
