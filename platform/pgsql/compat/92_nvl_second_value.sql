-- NVL(a, b) where b may be of another type than a: COALESCE(a,
-- oracompat.nvl_value(a, b)) gives b as a value of a's type, as Oracle
-- converts it (a number into text as TO_CHAR writes it; a character
-- value read as a's type, so that 'x' for a number is ORA-01722). `model`
-- only gives the type and is not read.
CREATE OR REPLACE FUNCTION oracompat.nvl_value(model anycompatible, value anyelement)
  RETURNS anycompatible LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
BEGIN
  IF value IS NULL THEN
    RETURN NULL;
  END IF;
  IF pg_typeof(model) IN ('text'::regtype, 'character varying'::regtype, 'character'::regtype)
     AND pg_typeof(value) IN ('numeric'::regtype, 'integer'::regtype, 'bigint'::regtype,
                              'smallint'::regtype) THEN
    RETURN oracompat.to_char(value::numeric);
  END IF;
  RETURN value;
END $$;
