-- Checks PL/SQL statements make when they run.

-- An INSERT without a column list gives exactly the table's (or view's)
-- visible columns: fewer values are ORA-00947, more ORA-00913. A name that
-- does not resolve is left to the INSERT's own error.
CREATE OR REPLACE FUNCTION oracompat.check_insert_width(target text, given int) RETURNS void
  LANGUAGE plpgsql STABLE AS $$
DECLARE
  wanted int;
BEGIN
  SELECT count(*) INTO wanted FROM pg_attribute
  WHERE attrelid = to_regclass(target) AND attnum > 0 AND NOT attisdropped AND attname <> 'rowid';
  IF wanted = 0 OR given = wanted THEN
    RETURN;
  END IF;
  IF given < wanted THEN
    RAISE EXCEPTION 'ORA-00947: not enough values' USING ERRCODE = '21000';
  END IF;
  RAISE EXCEPTION 'ORA-00913: too many values' USING ERRCODE = '21000';
END $$;

-- SQLERRM(n): the message of the error number n (SQLCODE's numbering).
CREATE OR REPLACE FUNCTION oracompat.sqlerrm_of(code numeric) RETURNS text
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE
    WHEN code = 0 THEN 'ORA-0000: normal, successful completion'
    WHEN code = 1 THEN 'User-Defined Exception'
    WHEN code = 100 THEN 'ORA-01403: no data found'
    WHEN code > 0 THEN format('-%s: non-ORACLE exception ', code)
    WHEN code BETWEEN -20999 AND -20000 THEN format('ORA%s: ', code)
    ELSE format('ORA-%s: %s', lpad((-code)::text, 5, '0'),
                coalesce((SELECT known.message FROM (VALUES
                            (1, 'unique constraint (.) violated'),
                            (54, 'resource busy and acquire with NOWAIT specified'),
                            (60, 'deadlock detected while waiting for resource'),
                            (1001, 'invalid cursor'),
                            (1403, 'no data found'),
                            (1422, 'exact fetch returns more than requested number of rows'),
                            (1476, 'divisor is equal to zero'),
                            (1722, 'invalid number'),
                            (6502, 'PL/SQL: numeric or value error'),
                            (6511, 'PL/SQL: cursor already open'),
                            (6592, 'CASE not found while executing CASE statement'))
                            AS known(number, message) WHERE known.number = -code),
                         format('Message %s not found;  product=RDBMS; facility=ORA', -code)))
  END $$;

-- SQL%BULK_ROWCOUNT(i): the rows the FORALL iteration of index i changed.
CREATE OR REPLACE FUNCTION oracompat.bulk_rowcount(counts integer[], i numeric) RETURNS integer
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT counts[i::int] $$;

-- SQL%BULK_EXCEPTIONS over the failed iterations of FORALL ... SAVE
-- EXCEPTIONS, kept as pairs (iteration, error number): their count, and
-- the iteration ('index') or error number ('code') of the j-th.
CREATE OR REPLACE FUNCTION oracompat.bulk_exception_count(errors integer[]) RETURNS integer
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT coalesce(cardinality(errors), 0) / 2 $$;
CREATE OR REPLACE FUNCTION oracompat.bulk_exception(errors integer[], j numeric, field text)
  RETURNS integer LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT errors[2 * j::int - CASE field WHEN 'index' THEN 1 ELSE 0 END] $$;
