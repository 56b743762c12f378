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
