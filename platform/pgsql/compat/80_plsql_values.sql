-- oracompat.plsql_value for every other type a block hands to a bind: the
-- value as it is (an exact overload each, so that no call is ambiguous).
CREATE OR REPLACE FUNCTION oracompat.plsql_value(n smallint) RETURNS smallint
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT n $$;
CREATE OR REPLACE FUNCTION oracompat.plsql_value(n integer) RETURNS integer
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT n $$;
CREATE OR REPLACE FUNCTION oracompat.plsql_value(n bigint) RETURNS bigint
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT n $$;
CREATE OR REPLACE FUNCTION oracompat.plsql_value(n real) RETURNS real
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT n $$;
CREATE OR REPLACE FUNCTION oracompat.plsql_value(n double precision) RETURNS double precision
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT n $$;
CREATE OR REPLACE FUNCTION oracompat.plsql_value(d date) RETURNS date
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT d $$;
CREATE OR REPLACE FUNCTION oracompat.plsql_value(d timestamptz) RETURNS timestamptz
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT d $$;
CREATE OR REPLACE FUNCTION oracompat.plsql_value(i interval) RETURNS interval
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT i $$;
CREATE OR REPLACE FUNCTION oracompat.plsql_value(b boolean) RETURNS boolean
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT b $$;
CREATE OR REPLACE FUNCTION oracompat.plsql_value(v anyelement) RETURNS anyelement
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT v $$;

-- RAISE_APPLICATION_ERROR with a number for its message, as Oracle writes
-- the number.
CREATE OR REPLACE PROCEDURE oracompat.raise_application_error(code numeric, message numeric,
                                                              keep_errors boolean DEFAULT false)
  LANGUAGE plpgsql AS $$
BEGIN
  CALL oracompat.raise_application_error(code, oracompat.number_text(message), keep_errors);
END $$;

-- A DBMS_OUTPUT argument as Oracle converts it to VARCHAR2: numbers as
-- TO_CHAR writes them, DATEs in NLS_DATE_FORMAT (NULL and text as they are).
CREATE OR REPLACE FUNCTION oracompat.output_text(t text) RETURNS text
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT t $$;
CREATE OR REPLACE FUNCTION oracompat.output_text(a anynonarray) RETURNS text
  LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT oracompat.concat_operand(a) $$;
