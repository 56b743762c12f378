-- DBMS_UTILITY's common subprograms besides orafce's GET_TIME.

-- DB_VERSION(version, compatibility) called from PL/SQL.
CREATE OR REPLACE PROCEDURE dbms_utility.db_version(OUT version varchar, OUT compatibility varchar)
  LANGUAGE sql
  AS $$ SELECT version, compatibility FROM oracompat.dbms_utility_db_version() $$;

CREATE OR REPLACE FUNCTION dbms_utility.port_string() RETURNS text
  LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT 'x86_64/Linux 2.4.xx'::text $$;

-- GET_HASH_VALUE(name, base, size): a value from base to base + size - 1,
-- the same for the same name; size must be at least 1.
CREATE OR REPLACE FUNCTION dbms_utility.get_hash_value(name text, base numeric, hash_size numeric)
  RETURNS numeric
  LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE
  AS $$
BEGIN
  IF hash_size IS NULL OR trunc(hash_size) < 1 OR base IS NULL THEN
    RAISE EXCEPTION 'ORA-06502: PL/SQL: numeric or value error' USING ERRCODE = 'P0001';
  END IF;
  RETURN trunc(base) + mod(hashtextextended(coalesce(name, ''), 0)::numeric
                           + 9223372036854775808, trunc(hash_size));
END
$$;

-- Oracle's header, then orafce's lines of the PL/pgSQL frames.
CREATE OR REPLACE FUNCTION dbms_utility.format_call_stack() RETURNS text
  LANGUAGE sql VOLATILE
  AS $$
  SELECT '----- PL/SQL Call Stack -----' || chr(10) ||
         '  object      line  object' || chr(10) ||
         '  handle    number  name' || chr(10) ||
         array_to_string((string_to_array(dbms_utility.format_call_stack('o'), chr(10)))[4:], chr(10))
$$;

-- NAME_TOKENIZE(name, a, b, c, dblink, nextpos): "a[.b[.c]][@dblink]",
-- quoted parts as written, the others in upper case; nextpos is where the
-- parse stopped (after the name and the blanks that follow it).
CREATE OR REPLACE PROCEDURE dbms_utility.name_tokenize(name text, OUT a varchar, OUT b varchar,
                                                       OUT c varchar, OUT dblink varchar,
                                                       OUT nextpos integer)
  LANGUAGE plpgsql
  AS $$
DECLARE
  parts text[] := '{}';
  link text;
  rest text := coalesce(name, '');
  part text;
  taken integer;
  in_link boolean := false;
BEGIN
  LOOP
    rest := ltrim(rest, E' \t\n\r');
    part := substring(rest FROM '^"[^"]+"');
    IF part IS NOT NULL THEN
      taken := length(part);
      part := substr(part, 2, length(part) - 2);
    ELSE
      part := substring(rest FROM '^[A-Za-z][A-Za-z0-9_$#]*');
      IF part IS NULL THEN
        RAISE EXCEPTION 'ORA-00931: missing identifier' USING ERRCODE = 'P0001';
      END IF;
      taken := length(part);
      part := upper(part);
    END IF;
    rest := ltrim(substr(rest, taken + 1), E' \t\n\r');
    IF in_link THEN
      link := coalesce(link || '.', '') || part;
    ELSIF cardinality(parts) = 3 THEN
      RAISE EXCEPTION 'ORA-00931: missing identifier' USING ERRCODE = 'P0001';
    ELSE
      parts := parts || part;
    END IF;
    IF left(rest, 1) = '.' THEN
      rest := substr(rest, 2);
    ELSIF left(rest, 1) = '@' AND NOT in_link THEN
      in_link := true;
      rest := substr(rest, 2);
    ELSE
      EXIT;
    END IF;
  END LOOP;
  a := parts[1];
  b := parts[2];
  c := parts[3];
  dblink := link;
  nextpos := length(coalesce(name, '')) - length(rest);
END
$$;

-- COMMA_TO_TABLE(list, tablen, tab): the names of a comma-separated list
-- as written, in an index-by table from 1 (a jsonb map).
CREATE OR REPLACE PROCEDURE dbms_utility.comma_to_table(list text, INOUT tablen integer,
                                                        INOUT tab jsonb)
  LANGUAGE plpgsql
  AS $$
DECLARE
  items text[] := '{}';
  rest text := coalesce(list, '');
  item text;
  a varchar;
  b varchar;
  c varchar;
  dblink varchar;
  nextpos integer;
BEGIN
  LOOP
    CALL dbms_utility.name_tokenize(rest, a, b, c, dblink, nextpos);
    item := substr(rest, 1, nextpos);
    rest := substr(rest, nextpos + 1);
    items := items || item;
    IF rest = '' THEN
      EXIT;
    ELSIF left(rest, 1) <> ',' THEN
      RAISE EXCEPTION 'ORA-00931: missing identifier' USING ERRCODE = 'P0001';
    END IF;
    rest := substr(rest, 2);
  END LOOP;
  tablen := cardinality(items);
  tab := oracompat.index_of(items);
END
$$;

-- TABLE_TO_COMMA(tab, tablen, list): the elements from 1 up to the first
-- missing or NULL one, joined by commas.
CREATE OR REPLACE PROCEDURE dbms_utility.table_to_comma(tab jsonb, INOUT tablen integer,
                                                        INOUT list varchar)
  LANGUAGE plpgsql
  AS $$
DECLARE
  n integer := 1;
BEGIN
  list := NULL;
  WHILE tab ->> n::text IS NOT NULL LOOP
    list := CASE WHEN n = 1 THEN '' ELSE list || ',' END || (tab ->> n::text);
    n := n + 1;
  END LOOP;
  tablen := n - 1;
END
$$;

-- COMPILE_SCHEMA(schema [, compile_all]): routines and triggers are always
-- valid here; the invalid views are tried again (as ALTER VIEW ... COMPILE
-- tries them), those that still do not compile stay invalid.
CREATE OR REPLACE PROCEDURE dbms_utility.compile_schema(schema text, compile_all boolean DEFAULT true)
  LANGUAGE sql
  AS $$ CALL oracompat.recompile_views() $$;
