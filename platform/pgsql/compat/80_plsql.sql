-- Run-time support of translated PL/SQL blocks and stored code.

-- raise_application_error(-20000..-20999, message): the message reaches
-- the caller as "ORA-2NNNN: message".
CREATE OR REPLACE PROCEDURE oracompat.raise_application_error(code numeric, message text,
                                                              keep_errors boolean DEFAULT false)
  LANGUAGE plpgsql AS $$
BEGIN
  IF code > -20000 OR code < -20999 THEN
    RAISE EXCEPTION 'ORA-21000: error number argument to raise_application_error of % is out of range', code;
  END IF;
  -- SQLSTATE UA000..UA999 per number: what PRAGMA EXCEPTION_INIT handlers catch.
  RAISE EXCEPTION USING MESSAGE = format('ORA-%s: %s', lpad((-code)::int::text, 5, '0'), message),
    ERRCODE = 'UA' || lpad(((-code)::int - 20000)::text, 3, '0');
END $$;

-- Oracle's error number and text of a PostgreSQL error seen by a handler.
CREATE OR REPLACE FUNCTION oracompat.ora_number(state text, message text) RETURNS int
  LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE
    WHEN message ~ '^ORA-[0-9]{5}: ' THEN substr(message, 5, 5)::int
    WHEN state = 'P0002' THEN 1403
    WHEN state = 'P0003' THEN 1422
    WHEN state = '23505' THEN 1
    WHEN state = '23502' THEN 1400
    WHEN state = '23503' AND message LIKE 'update or delete %' THEN 2292
    WHEN state = '23503' THEN 2291
    WHEN state = '23514' THEN 2290
    WHEN state = '22012' THEN 1476
    WHEN state = '20000' THEN 6592
    WHEN state = '2F005' THEN 6503
    WHEN state = '22P02' THEN 1722
    WHEN state = '22001' THEN 1401
    WHEN state LIKE '22%' THEN 6502
    WHEN state = '42P01' THEN 942
    WHEN state = '42703' THEN 904
    WHEN state = '55P03' THEN 54
    WHEN state = '40P01' THEN 60
    WHEN state = '24000' THEN 1001
    WHEN state = '42P03' THEN 6511
    WHEN state = '57014' THEN 1013
    ELSE 600
  END $$;

-- SQLCODE: 0 outside a handler, +100 for no data found, else minus the number.
CREATE OR REPLACE FUNCTION oracompat.sqlcode(state text, message text) RETURNS int
  LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE
    WHEN state IS NULL OR state = '00000' THEN 0
    WHEN state LIKE 'V%' THEN 1  -- a user-defined exception
    WHEN oracompat.ora_number(state, message) = 1403 THEN 100
    ELSE -oracompat.ora_number(state, message)
  END $$;

-- The Oracle text of a constraint's or a value's error, as the call layer
-- writes it for a statement: the constraint as SCHEMA.NAME (its schema the
-- first of the search path that has one of that name), a NOT NULL column as
-- "SCHEMA"."TABLE"."COLUMN"; NULL for other errors.
CREATE OR REPLACE FUNCTION oracompat.sql_error_text(state text, message text) RETURNS text
  LANGUAGE plpgsql STABLE AS $$
DECLARE
  name text := substring(message FROM 'constraint "([^"]+)"');
  relation text := substring(message FROM 'relation "([^"]+)"');
  owner text;
BEGIN
  IF state IN ('23505', '23503', '23514') THEN
    SELECT n.nspname INTO owner FROM pg_constraint c JOIN pg_namespace n ON n.oid = c.connamespace
    WHERE c.conname = name
    ORDER BY array_position(current_schemas(false), n.nspname::text) NULLS LAST LIMIT 1;
    name := oracompat.oracle_name(coalesce(owner || '.', '') || name);
    RETURN CASE state
      WHEN '23505' THEN format('ORA-00001: unique constraint (%s) violated', name)
      WHEN '23514' THEN format('ORA-02290: check constraint (%s) violated', name)
      WHEN '23503' THEN CASE WHEN message LIKE 'update or delete %'
        THEN format('ORA-02292: integrity constraint (%s) violated - child record found', name)
        ELSE format('ORA-02291: integrity constraint (%s) violated - parent key not found', name) END
    END;
  END IF;
  IF state = '23502' AND relation IS NOT NULL THEN
    SELECT c.relnamespace::regnamespace::text INTO owner FROM pg_class c
    WHERE c.oid = to_regclass(quote_ident(relation));
    RETURN format('ORA-01400: cannot insert NULL into (%s"%s"."%s")',
                  coalesce('"' || oracompat.oracle_name(owner) || '".', ''),
                  oracompat.oracle_name(relation),
                  oracompat.oracle_name(substring(message FROM 'column "([^"]+)"')));
  END IF;
  IF state = '22P02' AND message NOT LIKE '%timestamp%' AND message NOT LIKE '%date%' THEN
    RETURN 'ORA-01722: invalid number';
  END IF;
  IF state = '22001' THEN
    RETURN 'ORA-01401: inserted value too large for column';
  END IF;
  RETURN NULL;
END $$;

-- SQLERRM: "ORA-NNNNN: text".
CREATE OR REPLACE FUNCTION oracompat.sqlerrm(state text, message text) RETURNS text
  LANGUAGE sql STABLE AS $$
  SELECT CASE
    WHEN state IS NULL OR state = '00000' THEN 'ORA-0000: normal, successful completion'
    WHEN state LIKE 'V%' THEN 'User-Defined Exception'
    WHEN message ~ '^ORA-[0-9]{5}: ' THEN message
    WHEN state IN ('23505', '23503', '23514', '23502', '22P02', '22001')
         AND oracompat.sql_error_text(state, message) IS NOT NULL
      THEN oracompat.sql_error_text(state, message)
    WHEN state = 'P0002' THEN 'ORA-01403: no data found'
    WHEN state = 'P0003' THEN 'ORA-01422: exact fetch returns more than requested number of rows'
    WHEN state = '22012' THEN 'ORA-01476: divisor is equal to zero'
    WHEN state = '20000' THEN 'ORA-06592: CASE not found while executing CASE statement'
    WHEN state = '2F005' THEN 'ORA-06503: PL/SQL: Function returned without value'
    ELSE format('ORA-%s: %s', lpad(oracompat.ora_number(state, message)::text, 5, '0'), message)
  END $$;

-- The same for a handler that knows where its error came from (the first
-- line of its context): a value a PL/SQL variable cannot hold is ORA-06502.
CREATE OR REPLACE FUNCTION oracompat.plsql_value_error(state text, context text) RETURNS text
  LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN state IN ('22001', '22003', '22P02')
                   AND (split_part(context, E'\n', 1) LIKE 'PL/pgSQL assignment%'
                        OR split_part(context, E'\n', 1) ~ '^PL/pgSQL function .* (at assignment|local variable initialization)')
              THEN 'ORA-06502: PL/SQL: numeric or value error: '
                   || CASE state WHEN '22001' THEN 'character string buffer too small'
                                 WHEN '22003' THEN 'number precision too large'
                                 ELSE 'character to number conversion error' END
         END $$;
CREATE OR REPLACE FUNCTION oracompat.sqlcode(state text, message text, context text) RETURNS int
  LANGUAGE sql IMMUTABLE AS $$
  SELECT oracompat.sqlcode(state, coalesce(oracompat.plsql_value_error(state, context), message)) $$;
CREATE OR REPLACE FUNCTION oracompat.sqlerrm(state text, message text, context text) RETURNS text
  LANGUAGE sql STABLE AS $$
  SELECT oracompat.sqlerrm(state, coalesce(oracompat.plsql_value_error(state, context), message)) $$;

-- A PL/SQL value handed to a bind: a NUMBER without its scale's trailing
-- zeros (300, not 300.00); other values as they are.
CREATE OR REPLACE FUNCTION oracompat.plsql_value(n numeric) RETURNS numeric
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT trim_scale(n) $$;
CREATE OR REPLACE FUNCTION oracompat.plsql_value(t text) RETURNS text
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT t $$;
CREATE OR REPLACE FUNCTION oracompat.plsql_value(c bpchar) RETURNS bpchar
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT c $$;
CREATE OR REPLACE FUNCTION oracompat.plsql_value(d timestamp) RETURNS timestamp
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT d $$;
CREATE OR REPLACE FUNCTION oracompat.plsql_value(b bytea) RETURNS bytea
  LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT b $$;

-- DATE arithmetic in days: a DATE plus or minus a number of days.
CREATE OR REPLACE FUNCTION oracompat.date_plus_days(d timestamp, days numeric) RETURNS timestamp(0)
  LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT (d + days * interval '1 day')::timestamp(0) $$;
CREATE OR REPLACE FUNCTION oracompat.days_plus_date(days numeric, d timestamp) RETURNS timestamp(0)
  LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT (d + days * interval '1 day')::timestamp(0) $$;
CREATE OR REPLACE FUNCTION oracompat.date_minus_days(d timestamp, days numeric) RETURNS timestamp(0)
  LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT (d - days * interval '1 day')::timestamp(0) $$;
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_operator WHERE oprname = '+' AND oprleft = 'timestamp'::regtype
                 AND oprright = 'numeric'::regtype) THEN
    CREATE OPERATOR public.+ (LEFTARG = timestamp, RIGHTARG = numeric, FUNCTION = oracompat.date_plus_days);
    CREATE OPERATOR public.+ (LEFTARG = numeric, RIGHTARG = timestamp, FUNCTION = oracompat.days_plus_date);
    CREATE OPERATOR public.- (LEFTARG = timestamp, RIGHTARG = numeric, FUNCTION = oracompat.date_minus_days);
  END IF;
END $$;

-- DATE - DATE is a number of days in Oracle, an interval here: an
-- interval is taken as days where a number is wanted (assignment to a
-- number, comparison with a number, a number added or subtracted, ROUND
-- and TRUNC).
CREATE OR REPLACE FUNCTION oracompat.interval_days(i interval) RETURNS numeric
  LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT extract(epoch FROM i) / 86400 $$;
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_cast WHERE castsource = 'interval'::regtype
                 AND casttarget = 'numeric'::regtype) THEN
    CREATE CAST (interval AS numeric) WITH FUNCTION oracompat.interval_days(interval) AS ASSIGNMENT;
  END IF;
END $$;
CREATE OR REPLACE FUNCTION oracompat.interval_compare(a interval, b numeric) RETURNS int
  LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT sign(oracompat.interval_days(a) - b)::int $$;
CREATE OR REPLACE FUNCTION oracompat.interval_lt(a interval, b numeric) RETURNS boolean
  LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT oracompat.interval_compare(a, b) < 0 $$;
CREATE OR REPLACE FUNCTION oracompat.interval_le(a interval, b numeric) RETURNS boolean
  LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT oracompat.interval_compare(a, b) <= 0 $$;
CREATE OR REPLACE FUNCTION oracompat.interval_gt(a interval, b numeric) RETURNS boolean
  LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT oracompat.interval_compare(a, b) > 0 $$;
CREATE OR REPLACE FUNCTION oracompat.interval_ge(a interval, b numeric) RETURNS boolean
  LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT oracompat.interval_compare(a, b) >= 0 $$;
CREATE OR REPLACE FUNCTION oracompat.interval_eq(a interval, b numeric) RETURNS boolean
  LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT oracompat.interval_compare(a, b) = 0 $$;
CREATE OR REPLACE FUNCTION oracompat.interval_ne(a interval, b numeric) RETURNS boolean
  LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT oracompat.interval_compare(a, b) <> 0 $$;
CREATE OR REPLACE FUNCTION oracompat.interval_plus(a interval, b numeric) RETURNS numeric
  LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT oracompat.interval_days(a) + b $$;
CREATE OR REPLACE FUNCTION oracompat.interval_minus(a interval, b numeric) RETURNS numeric
  LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT oracompat.interval_days(a) - b $$;
CREATE OR REPLACE FUNCTION public.round(i interval, places int DEFAULT 0) RETURNS numeric
  LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT round(oracompat.interval_days(i), places) $$;
CREATE OR REPLACE FUNCTION public.trunc(i interval, places int DEFAULT 0) RETURNS numeric
  LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT trunc(oracompat.interval_days(i), places) $$;
DO $$
DECLARE
  op record;
BEGIN
  FOR op IN SELECT * FROM (VALUES ('<', 'lt'), ('<=', 'le'), ('>', 'gt'), ('>=', 'ge'), ('=', 'eq'),
                                  ('<>', 'ne'), ('+', 'plus'), ('-', 'minus')) AS o(symbol, name)
  LOOP
    IF NOT EXISTS (SELECT 1 FROM pg_operator WHERE oprname = op.symbol
                   AND oprleft = 'interval'::regtype AND oprright = 'numeric'::regtype) THEN
      EXECUTE format('CREATE OPERATOR public.%s (LEFTARG = interval, RIGHTARG = numeric, FUNCTION = oracompat.interval_%s)',
                     op.symbol, op.name);
    END IF;
  END LOOP;
END $$;

-- How a PL/SQL block's COMMIT or ROLLBACK ends the transaction: a
-- function cannot end it, so the block marks it and the call layer ends
-- the transaction when the block returns (the last mark holds).
CREATE OR REPLACE FUNCTION oracompat.end_transaction(how text) RETURNS void
  LANGUAGE sql AS $$ SELECT set_config('vlm.end_transaction', how, true) $$;

-- The start of the calling session's backend: with its process id it
-- names the session whose package variables a row keeps.
CREATE OR REPLACE FUNCTION oracompat.session_started() RETURNS timestamptz
  LANGUAGE sql STABLE SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp AS $$
  SELECT backend_start FROM pg_stat_get_activity(pg_backend_pid())
$$;

-- The definition of a composite type or domain as the catalogue gives it.
CREATE OR REPLACE FUNCTION oracompat.type_definition(t regtype) RETURNS text
  LANGUAGE sql STABLE AS $$
  SELECT CASE y.typtype
    WHEN 'c' THEN (SELECT string_agg(a.attname || ' ' || format_type(a.atttypid, a.atttypmod), ', '
                                     ORDER BY a.attnum)
                   FROM pg_attribute a WHERE a.attrelid = y.typrelid AND a.attnum > 0 AND NOT a.attisdropped)
    WHEN 'd' THEN format_type(y.typbasetype, y.typtypmod)
  END
  FROM pg_type y WHERE y.oid = t
$$;

-- A package type (kind TYPE or DOMAIN, "AS ..."): made when missing, made
-- anew (dropping what uses it) when its definition changed, left alone
-- otherwise, so that a specification installed again keeps the routines
-- and views that use its types.
CREATE OR REPLACE PROCEDURE oracompat.replace_type(name text, kind text, definition text)
  LANGUAGE plpgsql AS $$
DECLARE
  existing regtype := to_regtype(name);
  scratch text := name || '_vlm_new';
  same boolean;
BEGIN
  IF kind NOT IN ('TYPE', 'DOMAIN') THEN
    RAISE EXCEPTION 'ORA-06550: unknown kind of type %', kind;
  END IF;
  IF existing IS NOT NULL THEN
    EXECUTE format('CREATE %s %s %s', kind, scratch, definition);
    same := oracompat.type_definition(existing) = oracompat.type_definition(scratch::regtype)
            AND (SELECT typtype FROM pg_type WHERE oid = existing) =
                (SELECT typtype FROM pg_type WHERE oid = scratch::regtype);
    EXECUTE format('DROP %s %s', kind, scratch);
    IF same THEN
      RETURN;
    END IF;
    EXECUTE format('DROP %s %s CASCADE',
                   CASE (SELECT typtype FROM pg_type WHERE oid = existing) WHEN 'd' THEN 'DOMAIN' ELSE 'TYPE' END,
                   name);
  END IF;
  EXECUTE format('CREATE %s %s %s', kind, name, definition);
END $$;

-- The routines of a package body: every routine of the package's schema
-- but its constants. A routine that views or triggers use stays (a new
-- body replaces it in place).
CREATE OR REPLACE PROCEDURE oracompat.drop_package_routines(package text)
  LANGUAGE plpgsql AS $$
DECLARE
  routine regprocedure;
BEGIN
  FOR routine IN
    SELECT p.oid FROM pg_proc p
    WHERE p.pronamespace = package::regnamespace
      AND coalesce(obj_description(p.oid, 'pg_proc'), '') <> 'package constant'
  LOOP
    BEGIN
      EXECUTE format('DROP ROUTINE %s', routine);
    EXCEPTION WHEN dependent_objects_still_exist THEN
      NULL;
    END;
  END LOOP;
END $$;

-- DROP TRIGGER by the trigger's name alone, as Oracle names triggers; its
-- function goes with it when the trigger is dropped for good.
CREATE OR REPLACE PROCEDURE oracompat.drop_trigger(owner text, name text, must_exist boolean)
  LANGUAGE plpgsql AS $$
DECLARE
  found record;
BEGIN
  SELECT t.tgrelid::regclass AS relation, t.tgfoid::regprocedure AS function INTO found
  FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid
  WHERE NOT t.tgisinternal AND t.tgname = name
    AND (owner = '' OR c.relnamespace = owner::regnamespace)
    AND pg_has_role(c.relowner, 'USAGE')
  LIMIT 1;
  IF found IS NULL THEN
    IF must_exist THEN
      RAISE EXCEPTION 'ORA-04080: trigger ''%'' does not exist', oracompat.oracle_name(name);
    END IF;
    RETURN;
  END IF;
  EXECUTE format('DROP TRIGGER %I ON %s', name, found.relation);
  IF must_exist THEN
    EXECUTE format('DROP FUNCTION %s', found.function);
  END IF;
END $$;

-- ALTER TRIGGER name ENABLE or DISABLE, by the trigger's name alone.
CREATE OR REPLACE PROCEDURE oracompat.trigger_state(owner text, name text, enable boolean)
  LANGUAGE plpgsql AS $$
DECLARE
  found record;
BEGIN
  SELECT t.tgrelid::regclass AS relation INTO found
  FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid
  WHERE NOT t.tgisinternal AND t.tgname = name
    AND (owner = '' OR c.relnamespace = owner::regnamespace)
    AND pg_has_role(c.relowner, 'USAGE')
  LIMIT 1;
  IF found IS NULL THEN
    RAISE EXCEPTION 'ORA-04080: trigger ''%'' does not exist', oracompat.oracle_name(name);
  END IF;
  EXECUTE format('ALTER TABLE %s %s TRIGGER %I', found.relation,
                 CASE WHEN enable THEN 'ENABLE' ELSE 'DISABLE' END, name);
END $$;

-- GRANT EXECUTE ON a package (its schema and routines) or on a routine,
-- by its owner or a user holding the privilege WITH GRANT OPTION (else
-- ORA-01031, where PostgreSQL would grant nothing and only warn).
CREATE OR REPLACE PROCEDURE oracompat.grant_execute(owner text, name text, grantee text,
                                                    grant_option boolean)
  LANGUAGE plpgsql AS $$
DECLARE
  target text := CASE WHEN grantee = 'public' THEN 'PUBLIC' ELSE quote_ident(grantee) END;
  option text := CASE WHEN grant_option AND grantee <> 'public' THEN ' WITH GRANT OPTION' ELSE '' END;
  package oid := to_regnamespace(quote_ident(name));
BEGIN
  IF (CASE WHEN package IS NOT NULL THEN
        NOT pg_has_role((SELECT n.nspowner FROM pg_namespace n WHERE n.oid = package), 'USAGE')
        AND NOT has_schema_privilege(package, 'USAGE WITH GRANT OPTION')
      ELSE EXISTS (SELECT FROM pg_proc p
                    WHERE p.proname = name
                      AND CASE WHEN owner = '' THEN pg_function_is_visible(p.oid)
                               ELSE p.pronamespace = to_regnamespace(quote_ident(owner)) END
                      AND NOT pg_has_role(p.proowner, 'USAGE')
                      AND NOT has_function_privilege(p.oid, 'EXECUTE WITH GRANT OPTION')) END) THEN
    RAISE EXCEPTION 'ORA-01031: insufficient privileges' USING ERRCODE = '42501';
  END IF;
  IF package IS NOT NULL THEN
    EXECUTE format('GRANT USAGE ON SCHEMA %I TO %s%s', name, target, option);
    EXECUTE format('GRANT EXECUTE ON ALL ROUTINES IN SCHEMA %I TO %s%s', name, target, option);
  ELSIF owner = '' THEN
    EXECUTE format('GRANT EXECUTE ON ROUTINE %I TO %s%s', name, target, option);
  ELSE
    EXECUTE format('GRANT EXECUTE ON ROUTINE %I.%I TO %s%s', owner, name, target, option);
  END IF;
END $$;

-- A package is a schema owned by its login. Logins may not create schemas
-- (nor, with that right, extensions): the role oracompat_package_owner,
-- which holds CREATE on the database and is a member of each login role
-- (vlmoci-setup grants it), makes the schema for the login that asks.
-- Set-ups of other databases change the same roles: they take their turn.
LOCK TABLE pg_catalog.pg_authid IN SHARE ROW EXCLUSIVE MODE;
DO $$
BEGIN
  CREATE ROLE oracompat_package_owner NOLOGIN;
EXCEPTION WHEN duplicate_object OR unique_violation THEN
  NULL;
END $$;
DO $$
BEGIN
  EXECUTE format('REVOKE CREATE ON DATABASE %I FROM PUBLIC', current_database());
  IF EXISTS (SELECT FROM pg_roles WHERE rolname = 'vlm') THEN
    EXECUTE format('REVOKE CREATE ON DATABASE %I FROM vlm', current_database());
    GRANT vlm TO oracompat_package_owner;
  END IF;
  EXECUTE format('GRANT CREATE ON DATABASE %I TO oracompat_package_owner', current_database());
END $$;

CREATE OR REPLACE FUNCTION oracompat.create_package_schema(package text, owner name) RETURNS void
  LANGUAGE plpgsql SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp
  AS $$
BEGIN
  IF NOT pg_has_role(session_user, owner, 'USAGE') THEN
    RAISE EXCEPTION 'ORA-01031: insufficient privileges' USING ERRCODE = '42501';
  END IF;
  IF to_regnamespace(quote_ident(package)) IS NULL THEN
    EXECUTE format('CREATE SCHEMA %I AUTHORIZATION %I', package, owner);
  END IF;
END $$;
ALTER FUNCTION oracompat.create_package_schema(text, name) OWNER TO oracompat_package_owner;

-- DROP TABLE and DROP VIEW take the functions of the relation's triggers
-- along (a trigger function is named after its trigger, beside it).
CREATE OR REPLACE PROCEDURE oracompat.drop_trigger_functions(relation text)
  LANGUAGE plpgsql AS $$
DECLARE
  found record;
BEGIN
  IF to_regclass(relation) IS NULL THEN
    RETURN;
  END IF;
  FOR found IN
    SELECT t.tgname, t.tgfoid::regprocedure AS function
    FROM pg_trigger t JOIN pg_proc p ON p.oid = t.tgfoid
    WHERE t.tgrelid = to_regclass(relation) AND NOT t.tgisinternal AND p.proname = t.tgname
      AND NOT EXISTS (SELECT FROM pg_trigger o WHERE o.tgfoid = t.tgfoid AND o.oid <> t.oid)
  LOOP
    EXECUTE format('DROP TRIGGER %I ON %s', found.tgname, to_regclass(relation));
    EXECUTE format('DROP FUNCTION %s', found.function);
  END LOOP;
END $$;

-- How a routine (catalogue name "name", "schema.name" or
-- "owner.schema.name") declared PRAGMA AUTONOMOUS_TRANSACTION (its body
-- starts with that pragma as a comment) gets a transaction of its own:
-- 'session' when it needs the call layer's autonomous session, 'loopback'
-- when it takes a loopback session itself; NULL for any other routine.
CREATE OR REPLACE FUNCTION oracompat.autonomous_kind(routine text) RETURNS text
  LANGUAGE sql STABLE AS $$
  WITH parts AS (SELECT string_to_array(routine, '.') AS name)
  SELECT CASE WHEN bool_or(position('oracompat.autonomous_call(' IN p.prosrc) = 0) THEN 'session'
              WHEN count(*) > 0 THEN 'loopback' END
    FROM pg_proc p, parts
    WHERE p.proname = name[array_length(name, 1)]
      AND CASE WHEN array_length(name, 1) = 1
               THEN p.pronamespace IN (SELECT oid FROM pg_namespace WHERE nspname = ANY (current_schemas(false)))
               ELSE p.pronamespace IN (SELECT oid FROM pg_namespace WHERE nspname = name[array_length(name, 1) - 1])
          END
      AND p.prosrc LIKE '-- PRAGMA AUTONOMOUS_TRANSACTION%'
$$;
DROP FUNCTION IF EXISTS oracompat.is_autonomous(text);
