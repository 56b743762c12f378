-- Synonyms of procedures and functions: PostgreSQL has no alias of a
-- routine, so a synonym of one is a routine of the synonym's name (in its
-- owner's schema, or in `public` for a public synonym, found as its view
-- is) for each routine of the object's name, with the same parameters and
-- defaults, that calls it with the caller's rights: the synonym gives no
-- right of its own. Made with the synonym, and again whenever a routine of
-- the object's name is made or replaced; dropped with the synonym.
CREATE OR REPLACE FUNCTION oracompat.make_synonym_routines(s oracompat.synonym) RETURNS void
  LANGUAGE plpgsql SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp
  AS $$
DECLARE
  r record;
  arguments text;
  signature text;
  made text;
  owner name;
BEGIN
  FOR r IN SELECT p.oid FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
            WHERE n.nspname = s.synonym_schema AND p.proname = s.synonym_name LOOP
    EXECUTE format('DROP ROUTINE %s', r.oid::regprocedure);
  END LOOP;
  IF s.synonym_schema <> 'public' THEN
    SELECT pg_get_userbyid(n.nspowner) INTO owner FROM pg_namespace n WHERE n.nspname = s.synonym_schema;
  END IF;
  FOR r IN SELECT p.oid, p.prokind, p.pronargs,
                  coalesce(cardinality(p.proallargtypes), p.pronargs) AS all_arguments
             FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
            WHERE n.nspname = s.table_schema AND p.proname = s.table_name AND p.prokind IN ('f', 'p')
              AND p.provariadic = 0 LOOP
    -- A function's call takes its input parameters, a procedure's all.
    SELECT string_agg('$' || k, ', ' ORDER BY k) INTO arguments
      FROM generate_series(1, CASE WHEN r.prokind = 'p' THEN r.all_arguments ELSE r.pronargs END) k;
    signature := format('%I.%I(%s)', s.synonym_schema, s.synonym_name, pg_get_function_arguments(r.oid));
    IF r.prokind = 'p' THEN
      EXECUTE format('CREATE PROCEDURE %s LANGUAGE plpgsql AS %L', signature,
                     format('BEGIN CALL %s(%s); END', r.oid::regproc, coalesce(arguments, '')));
    ELSE
      EXECUTE format('CREATE FUNCTION %s RETURNS %s LANGUAGE sql AS %L', signature,
                     pg_get_function_result(r.oid),
                     format('SELECT * FROM %s(%s)', r.oid::regproc, coalesce(arguments, '')));
    END IF;
    made := format('%I.%I(%s)', s.synonym_schema, s.synonym_name, pg_get_function_identity_arguments(r.oid));
    EXECUTE format('COMMENT ON ROUTINE %s IS %L', made, 'synonym'); -- not an object of its own
    EXECUTE format('GRANT EXECUTE ON ROUTINE %s TO PUBLIC', made);
    IF owner IS NOT NULL THEN
      EXECUTE format('ALTER ROUTINE %s OWNER TO %I', made, owner);
    END IF;
  END LOOP;
END $$;
REVOKE ALL ON FUNCTION oracompat.make_synonym_routines(oracompat.synonym) FROM PUBLIC;

-- After a routine is made or replaced: the synonyms of its name call it.
CREATE OR REPLACE FUNCTION oracompat.attach_routine_synonyms() RETURNS event_trigger
  LANGUAGE plpgsql SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp
  AS $$
DECLARE
  s oracompat.synonym;
BEGIN
  IF NOT EXISTS (SELECT FROM oracompat.synonym) THEN
    RETURN;
  END IF;
  FOR s IN SELECT DISTINCT y.* FROM pg_event_trigger_ddl_commands() d
             JOIN pg_proc p ON p.oid = d.objid AND d.classid = 'pg_proc'::regclass
             JOIN pg_namespace n ON n.oid = p.pronamespace
             JOIN oracompat.synonym y ON y.table_schema = n.nspname AND y.table_name = p.proname
  LOOP
    PERFORM oracompat.make_synonym_routines(s);
  END LOOP;
END $$;

DO $$
BEGIN
  IF NOT EXISTS (SELECT FROM pg_event_trigger WHERE evtname = 'oracompat_routine_synonyms_follow') THEN
    CREATE EVENT TRIGGER oracompat_routine_synonyms_follow ON ddl_command_end
      WHEN TAG IN ('CREATE FUNCTION', 'CREATE PROCEDURE')
      EXECUTE FUNCTION oracompat.attach_routine_synonyms();
  END IF;
END $$;
