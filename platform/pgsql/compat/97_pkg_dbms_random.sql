-- DBMS_RANDOM: orafce's generator, with Oracle's STRING options and the
-- NUMBER arguments PL/SQL variables bring.

-- orafce's STRING(text, integer) makes way (once).
DO $$
BEGIN
  IF to_regprocedure('dbms_random.orafce_string(text, integer)') IS NULL THEN
    ALTER FUNCTION dbms_random.string(text, integer) RENAME TO orafce_string;
    REVOKE EXECUTE ON FUNCTION dbms_random.orafce_string(text, integer) FROM PUBLIC;
  END IF;
END
$$;

-- STRING(opt, len): 'U' upper case letters, 'L' lower case, 'A' both, 'X'
-- upper case letters and digits, 'P' any printable character; any other
-- option upper case letters. NULL when len is NULL or below 1.
CREATE OR REPLACE FUNCTION dbms_random.string(opt text, len numeric) RETURNS text
  LANGUAGE sql VOLATILE
  AS $$
  WITH pool(chars) AS (
    SELECT CASE upper(opt)
             WHEN 'L' THEN 'abcdefghijklmnopqrstuvwxyz'
             WHEN 'A' THEN 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz'
             WHEN 'X' THEN 'ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789'
             WHEN 'P' THEN (SELECT string_agg(chr(code), '' ORDER BY code) FROM generate_series(32, 126) code)
             ELSE 'ABCDEFGHIJKLMNOPQRSTUVWXYZ'
           END)
  SELECT nullif(string_agg(substr(chars, 1 + floor(dbms_random.value() * length(chars))::integer, 1),
                           '' ORDER BY n), '')
    FROM pool, generate_series(1, trunc(len)::integer) n
$$;

CREATE OR REPLACE FUNCTION dbms_random.seed(val numeric) RETURNS void
  LANGUAGE sql VOLATILE
  AS $$ SELECT dbms_random.seed(trunc(val)::integer) $$;

CREATE OR REPLACE FUNCTION dbms_random.initialize(val numeric) RETURNS void
  LANGUAGE sql VOLATILE
  AS $$ SELECT dbms_random.initialize(trunc(val)::integer) $$;
