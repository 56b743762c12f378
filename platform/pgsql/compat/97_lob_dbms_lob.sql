-- DBMS_LOB over LOB values: a CLOB is text, a BLOB bytea, and a PL/SQL
-- locator variable holds the value itself, so the procedures hand the
-- changed value back through their IN OUT argument. Lengths, amounts and
-- offsets count characters of a CLOB and bytes of a BLOB. The functions
-- give NULL for a NULL or out-of-range argument; the procedures raise
-- ORA-22275 for a NULL locator and ORA-21560 naming the argument that is
-- out of range.
CREATE SCHEMA IF NOT EXISTS dbms_lob;
GRANT USAGE ON SCHEMA dbms_lob TO PUBLIC;

-- The package constants, read as functions without arguments.
CREATE OR REPLACE FUNCTION dbms_lob.lob_readonly() RETURNS numeric LANGUAGE sql IMMUTABLE AS 'SELECT 0';
CREATE OR REPLACE FUNCTION dbms_lob.lob_readwrite() RETURNS numeric LANGUAGE sql IMMUTABLE AS 'SELECT 1';
CREATE OR REPLACE FUNCTION dbms_lob.file_readonly() RETURNS numeric LANGUAGE sql IMMUTABLE AS 'SELECT 0';
CREATE OR REPLACE FUNCTION dbms_lob.session() RETURNS numeric LANGUAGE sql IMMUTABLE AS 'SELECT 10';
CREATE OR REPLACE FUNCTION dbms_lob.call() RETURNS numeric LANGUAGE sql IMMUTABLE AS 'SELECT 12';
CREATE OR REPLACE FUNCTION dbms_lob.lobmaxsize() RETURNS numeric LANGUAGE sql IMMUTABLE AS 'SELECT 4294967295';

-- Errors. Volatile: a planner folding them in a CASE branch would raise them.
CREATE OR REPLACE FUNCTION dbms_lob.invalid_locator() RETURNS void
  LANGUAGE plpgsql VOLATILE
  AS $$
BEGIN
  RAISE EXCEPTION 'ORA-22275: invalid LOB locator specified' USING ERRCODE = '22004';
END $$;

CREATE OR REPLACE FUNCTION dbms_lob.invalid_argument(argument integer) RETURNS void
  LANGUAGE plpgsql VOLATILE
  AS $$
BEGIN
  RAISE EXCEPTION 'ORA-21560: argument % is null, invalid, or out of range', argument
    USING ERRCODE = '22023';
END $$;

-- Raises ORA-22925 for a LOB of more bytes than a value holds here (1 GB).
CREATE OR REPLACE FUNCTION dbms_lob.check_size(bytes numeric) RETURNS void
  LANGUAGE plpgsql IMMUTABLE
  AS $$
BEGIN
  IF bytes > 1073741823 THEN
    RAISE EXCEPTION 'ORA-22925: operation would exceed maximum size allowed for a LOB value'
      USING ERRCODE = '54000';
  END IF;
END $$;

-- Raises ORA-21560 for argument unless value is a whole number from low to high.
CREATE OR REPLACE FUNCTION dbms_lob.check_range(value numeric, low numeric, high numeric,
                                                argument integer) RETURNS void
  LANGUAGE plpgsql IMMUTABLE
  AS $$
BEGIN
  IF value IS NULL OR trunc(value) < low OR trunc(value) > high THEN
    PERFORM dbms_lob.invalid_argument(argument);
  END IF;
END $$;

-- GETLENGTH: characters or bytes; an empty LOB is 0.
CREATE OR REPLACE FUNCTION dbms_lob.getlength(lob_loc text) RETURNS numeric
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS 'SELECT char_length(lob_loc)::numeric';
CREATE OR REPLACE FUNCTION dbms_lob.getlength(lob_loc bytea) RETURNS numeric
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS 'SELECT octet_length(lob_loc)::numeric';

-- SUBSTR(lob, amount, offset): NULL for an amount outside 1 to 32767, an
-- offset outside 1 to LOBMAXSIZE, or nothing read.
CREATE OR REPLACE FUNCTION dbms_lob.substr(lob_loc text, amount numeric DEFAULT 32767,
                                           "offset" numeric DEFAULT 1) RETURNS text
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
  SELECT CASE WHEN trunc(amount) BETWEEN 1 AND 32767 AND trunc("offset") BETWEEN 1 AND 4294967295
              THEN nullif(substring(lob_loc FROM least(trunc("offset"), 2147483647)::int FOR trunc(amount)::int), '')
         END
$$;
CREATE OR REPLACE FUNCTION dbms_lob.substr(lob_loc bytea, amount numeric DEFAULT 32767,
                                           "offset" numeric DEFAULT 1) RETURNS bytea
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
  SELECT CASE WHEN trunc(amount) BETWEEN 1 AND 32767 AND trunc("offset") BETWEEN 1 AND 4294967295
              THEN nullif(substring(lob_loc FROM trunc("offset")::int FOR trunc(amount)::int), '')
         END
$$;

-- INSTR(lob, pattern, offset, nth): the position of the nth match at or
-- after offset, 0 when there is none; NULL for an offset or nth outside 1
-- to LOBMAXSIZE.
CREATE OR REPLACE FUNCTION dbms_lob.instr(lob_loc text, pattern text, "offset" numeric DEFAULT 1,
                                          nth numeric DEFAULT 1) RETURNS numeric
  LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
DECLARE
  at bigint := trunc("offset");
  found int;
  left_to_find bigint := trunc(nth);
BEGIN
  IF at NOT BETWEEN 1 AND 4294967295 OR left_to_find NOT BETWEEN 1 AND 4294967295 OR pattern = '' THEN
    RETURN NULL;
  END IF;
  LOOP
    IF at > char_length(lob_loc) THEN
      RETURN 0;
    END IF;
    found := strpos(substring(lob_loc FROM least(at, 2147483647)::int), pattern);
    IF found = 0 THEN
      RETURN 0;
    END IF;
    at := at + found - 1;
    left_to_find := left_to_find - 1;
    IF left_to_find = 0 THEN
      RETURN at;
    END IF;
    at := at + 1;
  END LOOP;
END $$;
CREATE OR REPLACE FUNCTION dbms_lob.instr(lob_loc bytea, pattern bytea, "offset" numeric DEFAULT 1,
                                          nth numeric DEFAULT 1) RETURNS numeric
  LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
DECLARE
  at bigint := trunc("offset");
  found int;
  left_to_find bigint := trunc(nth);
BEGIN
  IF at NOT BETWEEN 1 AND 4294967295 OR left_to_find NOT BETWEEN 1 AND 4294967295 OR pattern = '' THEN
    RETURN NULL;
  END IF;
  LOOP
    IF at > octet_length(lob_loc) THEN
      RETURN 0;
    END IF;
    found := position(pattern IN substring(lob_loc FROM least(at, 2147483647)::int));
    IF found = 0 THEN
      RETURN 0;
    END IF;
    at := at + found - 1;
    left_to_find := left_to_find - 1;
    IF left_to_find = 0 THEN
      RETURN at;
    END IF;
    at := at + 1;
  END LOOP;
END $$;

-- COMPARE(lob1, lob2, amount, offset1, offset2): 0 when the amount read
-- from each offset is the same, else -1 or 1 as the first sorts by bytes
-- (a shorter one first); NULL for an amount or offset outside 1 to
-- LOBMAXSIZE.
CREATE OR REPLACE FUNCTION dbms_lob.compare(lob_1 bytea, lob_2 bytea, amount numeric DEFAULT 4294967295,
                                            offset_1 numeric DEFAULT 1, offset_2 numeric DEFAULT 1)
  RETURNS numeric
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
  SELECT CASE WHEN a = b THEN 0 WHEN a < b THEN -1 ELSE 1 END
    FROM (SELECT substring(lob_1 FROM trunc(offset_1)::int FOR least(trunc(amount), 2147483647)::int) a,
                 substring(lob_2 FROM trunc(offset_2)::int FOR least(trunc(amount), 2147483647)::int) b
           WHERE trunc(amount) BETWEEN 1 AND 4294967295 AND trunc(offset_1) BETWEEN 1 AND 4294967295
             AND trunc(offset_2) BETWEEN 1 AND 4294967295) parts
$$;
CREATE OR REPLACE FUNCTION dbms_lob.compare(lob_1 text, lob_2 text, amount numeric DEFAULT 4294967295,
                                            offset_1 numeric DEFAULT 1, offset_2 numeric DEFAULT 1)
  RETURNS numeric
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
  SELECT CASE WHEN trunc(amount) BETWEEN 1 AND 4294967295 AND trunc(offset_1) BETWEEN 1 AND 4294967295
                   AND trunc(offset_2) BETWEEN 1 AND 4294967295
              THEN dbms_lob.compare(
                     convert_to(substring(lob_1 FROM least(trunc(offset_1), 2147483647)::int FOR least(trunc(amount), 2147483647)::int), 'UTF8'),
                     convert_to(substring(lob_2 FROM least(trunc(offset_2), 2147483647)::int FOR least(trunc(amount), 2147483647)::int), 'UTF8'))
         END
$$;

-- Raises ORA-22275 for a NULL locator.
CREATE OR REPLACE FUNCTION dbms_lob.check_locator(lob_loc anyelement) RETURNS void
  LANGUAGE plpgsql IMMUTABLE
  AS $$
BEGIN
  IF lob_loc IS NULL THEN
    PERFORM dbms_lob.invalid_locator();
  END IF;
END $$;

-- The value with what is written at offset: a gap past the end is filled
-- with blanks (CLOB) or zero bytes (BLOB).
CREATE OR REPLACE FUNCTION dbms_lob.overwrite(lob_loc text, "offset" bigint, data text) RETURNS text
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
  SELECT rpad(substring(lob_loc FOR "offset"::int - 1), "offset"::int - 1, ' ')
         || data || substring(lob_loc FROM "offset"::int + char_length(data))
$$;
CREATE OR REPLACE FUNCTION dbms_lob.overwrite(lob_loc bytea, "offset" bigint, data bytea) RETURNS bytea
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
  SELECT substring(lob_loc FOR "offset"::int - 1)
         || decode(repeat('00', greatest(0, "offset" - octet_length(lob_loc) - 1)::int), 'hex')
         || data || substring(lob_loc FROM "offset"::int + octet_length(data))
$$;

-- APPEND(dest_lob, src_lob).
CREATE OR REPLACE PROCEDURE dbms_lob.append(INOUT dest_lob anyelement, src_lob anyelement)
  LANGUAGE plpgsql
  AS $$
BEGIN
  PERFORM dbms_lob.check_locator(dest_lob);
  PERFORM dbms_lob.check_locator(src_lob);
  PERFORM dbms_lob.check_size(octet_length(dest_lob)::numeric + octet_length(src_lob));
  dest_lob := dest_lob || src_lob;
END $$;

-- WRITEAPPEND(lob, amount, buffer): the first amount characters or bytes
-- of buffer, which must hold them.
CREATE OR REPLACE PROCEDURE dbms_lob.writeappend(INOUT lob_loc text, amount numeric, buffer text)
  LANGUAGE plpgsql
  AS $$
BEGIN
  PERFORM dbms_lob.check_locator(lob_loc);
  PERFORM dbms_lob.check_range(amount, 1, least(32767, coalesce(char_length(buffer), 0)), 2);
  PERFORM dbms_lob.check_size(octet_length(lob_loc)::numeric + octet_length(buffer));
  lob_loc := lob_loc || substring(buffer FOR trunc(amount)::int);
END $$;
CREATE OR REPLACE PROCEDURE dbms_lob.writeappend(INOUT lob_loc bytea, amount numeric, buffer bytea)
  LANGUAGE plpgsql
  AS $$
BEGIN
  PERFORM dbms_lob.check_locator(lob_loc);
  PERFORM dbms_lob.check_range(amount, 1, least(32767, coalesce(octet_length(buffer), 0)), 2);
  PERFORM dbms_lob.check_size(octet_length(lob_loc)::numeric + octet_length(buffer));
  lob_loc := lob_loc || substring(buffer FOR trunc(amount)::int);
END $$;

-- WRITE(lob, amount, offset, buffer): over what is there, past the end
-- after a filled gap.
CREATE OR REPLACE PROCEDURE dbms_lob.write(INOUT lob_loc text, amount numeric, "offset" numeric,
                                           buffer text)
  LANGUAGE plpgsql
  AS $$
BEGIN
  PERFORM dbms_lob.check_locator(lob_loc);
  PERFORM dbms_lob.check_range(amount, 1, least(32767, coalesce(char_length(buffer), 0)), 2);
  PERFORM dbms_lob.check_range("offset", 1, 4294967295, 3);
  PERFORM dbms_lob.check_size(trunc("offset") - 1 + octet_length(buffer));
  lob_loc := dbms_lob.overwrite(lob_loc, trunc("offset")::bigint, substring(buffer FOR trunc(amount)::int));
END $$;
CREATE OR REPLACE PROCEDURE dbms_lob.write(INOUT lob_loc bytea, amount numeric, "offset" numeric,
                                           buffer bytea)
  LANGUAGE plpgsql
  AS $$
BEGIN
  PERFORM dbms_lob.check_locator(lob_loc);
  PERFORM dbms_lob.check_range(amount, 1, least(32767, coalesce(octet_length(buffer), 0)), 2);
  PERFORM dbms_lob.check_range("offset", 1, 4294967295, 3);
  PERFORM dbms_lob.check_size(trunc("offset") - 1 + octet_length(buffer));
  lob_loc := dbms_lob.overwrite(lob_loc, trunc("offset")::bigint, substring(buffer FOR trunc(amount)::int));
END $$;

-- READ(lob, amount, offset, buffer): up to amount from offset; amount
-- becomes what was read. An offset past the end is NO_DATA_FOUND.
CREATE OR REPLACE PROCEDURE dbms_lob.read(lob_loc text, INOUT amount numeric, "offset" numeric,
                                          OUT buffer varchar)
  LANGUAGE plpgsql
  AS $$
BEGIN
  PERFORM dbms_lob.check_locator(lob_loc);
  PERFORM dbms_lob.check_range(amount, 1, 32767, 2);
  PERFORM dbms_lob.check_range("offset", 1, 4294967295, 3);
  IF trunc("offset") > char_length(lob_loc) THEN
    RAISE EXCEPTION 'ORA-01403: no data found' USING ERRCODE = 'P0002';
  END IF;
  buffer := substring(lob_loc FROM trunc("offset")::int FOR trunc(amount)::int);
  amount := char_length(buffer);
END $$;
CREATE OR REPLACE PROCEDURE dbms_lob.read(lob_loc bytea, INOUT amount numeric, "offset" numeric,
                                          OUT buffer bytea)
  LANGUAGE plpgsql
  AS $$
BEGIN
  PERFORM dbms_lob.check_locator(lob_loc);
  PERFORM dbms_lob.check_range(amount, 1, 32767, 2);
  PERFORM dbms_lob.check_range("offset", 1, 4294967295, 3);
  IF trunc("offset") > octet_length(lob_loc) THEN
    RAISE EXCEPTION 'ORA-01403: no data found' USING ERRCODE = 'P0002';
  END IF;
  buffer := substring(lob_loc FROM trunc("offset")::int FOR trunc(amount)::int);
  amount := octet_length(buffer);
END $$;

-- The same for an amount held in a PLS_INTEGER variable (an OUT argument
-- must be of the parameter's own type).
CREATE OR REPLACE PROCEDURE dbms_lob.read(lob_loc text, INOUT amount integer, "offset" numeric,
                                          OUT buffer varchar)
  LANGUAGE plpgsql
  AS $$
DECLARE
  read_amount numeric := amount;
BEGIN
  CALL dbms_lob.read(lob_loc, read_amount, "offset", buffer);
  amount := read_amount;
END $$;
CREATE OR REPLACE PROCEDURE dbms_lob.read(lob_loc bytea, INOUT amount integer, "offset" numeric,
                                          OUT buffer bytea)
  LANGUAGE plpgsql
  AS $$
DECLARE
  read_amount numeric := amount;
BEGIN
  CALL dbms_lob.read(lob_loc, read_amount, "offset", buffer);
  amount := read_amount;
END $$;

-- TRIM(lob, newlen): cut to newlen; longer than the value is ORA-22926.
CREATE OR REPLACE PROCEDURE dbms_lob.trim(INOUT lob_loc text, newlen numeric)
  LANGUAGE plpgsql
  AS $$
BEGIN
  PERFORM dbms_lob.check_locator(lob_loc);
  PERFORM dbms_lob.check_range(newlen, 0, 4294967295, 2);
  IF trunc(newlen) > char_length(lob_loc) THEN
    RAISE EXCEPTION 'ORA-22926: specified trim length is greater than current LOB value''s length'
      USING ERRCODE = '22023';
  END IF;
  lob_loc := substring(lob_loc FOR trunc(newlen)::int);
END $$;
CREATE OR REPLACE PROCEDURE dbms_lob.trim(INOUT lob_loc bytea, newlen numeric)
  LANGUAGE plpgsql
  AS $$
BEGIN
  PERFORM dbms_lob.check_locator(lob_loc);
  PERFORM dbms_lob.check_range(newlen, 0, 4294967295, 2);
  IF trunc(newlen) > octet_length(lob_loc) THEN
    RAISE EXCEPTION 'ORA-22926: specified trim length is greater than current LOB value''s length'
      USING ERRCODE = '22023';
  END IF;
  lob_loc := substring(lob_loc FOR trunc(newlen)::int);
END $$;

-- ERASE(lob, amount, offset): blanks or zero bytes over amount from
-- offset, not past the end; amount becomes how many were erased.
CREATE OR REPLACE PROCEDURE dbms_lob.erase(INOUT lob_loc text, INOUT amount numeric,
                                           "offset" numeric DEFAULT 1)
  LANGUAGE plpgsql
  AS $$
BEGIN
  PERFORM dbms_lob.check_locator(lob_loc);
  PERFORM dbms_lob.check_range(amount, 1, 4294967295, 2);
  PERFORM dbms_lob.check_range("offset", 1, 4294967295, 3);
  amount := greatest(0, least(trunc(amount), char_length(lob_loc) - trunc("offset") + 1));
  IF amount > 0 THEN
    lob_loc := dbms_lob.overwrite(lob_loc, trunc("offset")::bigint, repeat(' ', amount::int));
  END IF;
END $$;
CREATE OR REPLACE PROCEDURE dbms_lob.erase(INOUT lob_loc bytea, INOUT amount numeric,
                                           "offset" numeric DEFAULT 1)
  LANGUAGE plpgsql
  AS $$
BEGIN
  PERFORM dbms_lob.check_locator(lob_loc);
  PERFORM dbms_lob.check_range(amount, 1, 4294967295, 2);
  PERFORM dbms_lob.check_range("offset", 1, 4294967295, 3);
  amount := greatest(0, least(trunc(amount), octet_length(lob_loc) - trunc("offset") + 1));
  IF amount > 0 THEN
    lob_loc := dbms_lob.overwrite(lob_loc, trunc("offset")::bigint,
                                  decode(repeat('00', amount::int), 'hex'));
  END IF;
END $$;

CREATE OR REPLACE PROCEDURE dbms_lob.erase(INOUT lob_loc text, INOUT amount integer,
                                           "offset" numeric DEFAULT 1)
  LANGUAGE plpgsql
  AS $$
DECLARE
  erased numeric := amount;
BEGIN
  CALL dbms_lob.erase(lob_loc, erased, "offset");
  amount := erased;
END $$;
CREATE OR REPLACE PROCEDURE dbms_lob.erase(INOUT lob_loc bytea, INOUT amount integer,
                                           "offset" numeric DEFAULT 1)
  LANGUAGE plpgsql
  AS $$
DECLARE
  erased numeric := amount;
BEGIN
  CALL dbms_lob.erase(lob_loc, erased, "offset");
  amount := erased;
END $$;

-- COPY(dest, src, amount, dest_offset, src_offset): amount (or what src
-- holds from src_offset) written into dest at dest_offset.
CREATE OR REPLACE PROCEDURE dbms_lob.copy(INOUT dest_lob anyelement, src_lob anyelement, amount numeric,
                                          dest_offset numeric DEFAULT 1, src_offset numeric DEFAULT 1)
  LANGUAGE plpgsql
  AS $$
BEGIN
  PERFORM dbms_lob.check_locator(dest_lob);
  PERFORM dbms_lob.check_locator(src_lob);
  PERFORM dbms_lob.check_range(amount, 1, 4294967295, 3);
  PERFORM dbms_lob.check_range(dest_offset, 1, 4294967295, 4);
  PERFORM dbms_lob.check_range(src_offset, 1, 4294967295, 5);
  PERFORM dbms_lob.check_size(trunc(dest_offset) - 1 + least(trunc(amount), octet_length(src_lob)));
  dest_lob := dbms_lob.overwrite(dest_lob, trunc(dest_offset)::bigint,
                                 substring(src_lob FROM trunc(src_offset)::int
                                           FOR least(trunc(amount), 2147483647)::int));
END $$;

-- CREATETEMPORARY(lob, cache, dur): an empty value; FREETEMPORARY makes
-- the variable NULL again. The duration is SESSION or CALL.
CREATE OR REPLACE PROCEDURE dbms_lob.createtemporary(INOUT lob_loc text, cache boolean,
                                                     dur numeric DEFAULT 10)
  LANGUAGE plpgsql
  AS $$
BEGIN
  IF dur IS NULL OR dur NOT IN (10, 12) THEN
    PERFORM dbms_lob.invalid_argument(3);
  END IF;
  lob_loc := '';
END $$;
CREATE OR REPLACE PROCEDURE dbms_lob.createtemporary(INOUT lob_loc bytea, cache boolean,
                                                     dur numeric DEFAULT 10)
  LANGUAGE plpgsql
  AS $$
BEGIN
  IF dur IS NULL OR dur NOT IN (10, 12) THEN
    PERFORM dbms_lob.invalid_argument(3);
  END IF;
  lob_loc := '\x'::bytea;
END $$;
CREATE OR REPLACE PROCEDURE dbms_lob.freetemporary(INOUT lob_loc anyelement)
  LANGUAGE plpgsql AS $$ BEGIN lob_loc := NULL; END $$;

-- OPEN(lob, open_mode) and CLOSE(lob): a value needs neither; the mode
-- must be LOB_READONLY or LOB_READWRITE.
CREATE OR REPLACE PROCEDURE dbms_lob.open(INOUT lob_loc anyelement, open_mode numeric)
  LANGUAGE plpgsql
  AS $$
BEGIN
  PERFORM dbms_lob.check_locator(lob_loc);
  IF open_mode IS NULL OR open_mode NOT IN (0, 1) THEN
    PERFORM dbms_lob.invalid_argument(2);
  END IF;
END $$;
CREATE OR REPLACE PROCEDURE dbms_lob.close(INOUT lob_loc anyelement)
  LANGUAGE plpgsql AS $$ BEGIN PERFORM dbms_lob.check_locator(lob_loc); END $$;

-- GETCHUNKSIZE: the bytes of a chunk of an 8 KB block that hold data.
CREATE OR REPLACE FUNCTION dbms_lob.getchunksize(lob_loc text) RETURNS numeric
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS 'SELECT 8132::numeric';
CREATE OR REPLACE FUNCTION dbms_lob.getchunksize(lob_loc bytea) RETURNS numeric
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS 'SELECT 8132::numeric';

-- TO_CLOB and TO_NCLOB of character values.
CREATE OR REPLACE FUNCTION oracompat.to_clob(value text) RETURNS text
  LANGUAGE sql IMMUTABLE AS $$SELECT value$$;
CREATE OR REPLACE FUNCTION oracompat.to_nclob(value text) RETURNS text
  LANGUAGE sql IMMUTABLE AS $$SELECT value$$;
GRANT EXECUTE ON FUNCTION oracompat.to_clob(text), oracompat.to_nclob(text) TO PUBLIC;

-- A PL/SQL LOB variable selected FOR UPDATE from a LOB column names its
-- row as "table", "column" and the row id, one a line: DBMS_LOB writes
-- through the variable store its value there. Nothing for a variable
-- naming no row or a column that is not a LOB.
CREATE OR REPLACE FUNCTION oracompat.lob_row_column(target text, OUT table_oid regclass,
                                                    OUT column_name name, OUT row_id text)
  LANGUAGE sql STABLE
  AS $$
  SELECT c.oid::regclass, a.attname, parts[3]
    FROM (SELECT string_to_array(target, E'\n') parts) p
    JOIN pg_class c ON c.oid = to_regclass(parts[1])
    JOIN pg_attribute a ON a.attrelid = c.oid AND quote_ident(a.attname) = parts[2] AND NOT a.attisdropped
    JOIN oracompat.column_type t ON t.relid = c.oid AND t.attnum = a.attnum
   WHERE t.oracle_type IN ('BLOB', 'CLOB', 'NCLOB') AND cardinality(parts) = 3
$$;
CREATE OR REPLACE PROCEDURE oracompat.lob_write_back(target text, value text)
  LANGUAGE plpgsql
  AS $$
DECLARE
  found_row record;
BEGIN
  SELECT * INTO found_row FROM oracompat.lob_row_column(target);
  IF found_row.table_oid IS NOT NULL THEN
    EXECUTE format('UPDATE %s SET %I = $1 WHERE rowid = $2', found_row.table_oid, found_row.column_name)
      USING value, found_row.row_id;
  END IF;
END $$;
CREATE OR REPLACE PROCEDURE oracompat.lob_write_back(target text, value bytea)
  LANGUAGE plpgsql
  AS $$
DECLARE
  found_row record;
BEGIN
  SELECT * INTO found_row FROM oracompat.lob_row_column(target);
  IF found_row.table_oid IS NOT NULL THEN
    EXECUTE format('UPDATE %s SET %I = $1 WHERE rowid = $2', found_row.table_oid, found_row.column_name)
      USING value, found_row.row_id;
  END IF;
END $$;
GRANT EXECUTE ON FUNCTION oracompat.lob_row_column(text) TO PUBLIC;
GRANT EXECUTE ON PROCEDURE oracompat.lob_write_back(text, text), oracompat.lob_write_back(text, bytea) TO PUBLIC;
