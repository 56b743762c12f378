-- EXECUTE on DBMS_LOCK and DBMS_PIPE is a privilege of each login, as in
-- Oracle: USAGE on the package's schema, granted directly to the login by
-- vlmoci-setup, revocable, and grantable through a role. A login without
-- it does not see the package (its blocks fail with ORA-06550), and a
-- stored procedure naming the package compiles only when its owner holds
-- the privilege directly (or through PUBLIC), not through a role.

-- Once, when PUBLIC still holds the privilege (a database set up before it
-- was per login): every login gets it directly, then PUBLIC loses it.
DO $$
DECLARE
  package text;
  login record;
BEGIN
  FOREACH package IN ARRAY ARRAY['dbms_lock', 'dbms_pipe'] LOOP
    IF EXISTS (SELECT FROM pg_namespace n, aclexplode(n.nspacl) a
                WHERE n.nspname = package AND a.grantee = 0 AND a.privilege_type = 'USAGE') THEN
      FOR login IN SELECT r.rolname FROM pg_roles r JOIN pg_namespace s ON s.nspname = r.rolname
                    WHERE r.rolcanlogin AND s.nspowner = r.oid LOOP
        EXECUTE format('GRANT USAGE ON SCHEMA %I TO %I', package, login.rolname);
      END LOOP;
      EXECUTE format('REVOKE USAGE ON SCHEMA %I FROM PUBLIC', package);
    END IF;
  END LOOP;
END $$;

-- Raises ORA-06550 unless the current user may name the package in a
-- stored procedure: a superuser, or USAGE granted to it directly or to
-- PUBLIC.
CREATE OR REPLACE FUNCTION oracompat.require_direct_execute(package text) RETURNS void
  LANGUAGE plpgsql STABLE
  SET search_path = pg_catalog, pg_temp
  AS $$
BEGIN
  IF (SELECT rolsuper FROM pg_roles WHERE rolname = current_user) THEN
    RETURN;
  END IF;
  IF has_schema_privilege(current_user, package, 'USAGE') AND EXISTS (
       SELECT FROM pg_namespace n, aclexplode(coalesce(n.nspacl, acldefault('n', n.nspowner))) a
        WHERE n.nspname = package AND a.privilege_type = 'USAGE'
          AND (a.grantee = 0 OR a.grantee = (SELECT oid FROM pg_roles WHERE rolname = current_user)))
  THEN
    RETURN;
  END IF;
  RAISE EXCEPTION USING MESSAGE = format(
    'ORA-06550: line 1, column 1:%sPLS-00201: identifier ''%s'' must be declared', E'\n',
    upper(package)), ERRCODE = '42501';
END $$;
