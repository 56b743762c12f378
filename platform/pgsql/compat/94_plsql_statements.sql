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
