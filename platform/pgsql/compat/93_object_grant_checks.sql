-- Oracle's checks on GRANT and REVOKE of object privileges, run just before
-- the statement: no grant to or revoke from oneself (ORA-01749); a grant
-- only by the owner or of what the granting user holds WITH GRANT OPTION
-- (ORA-01031; one who may not use the object at all gets ORA-00942), where
-- PostgreSQL would grant nothing and only warn; on a sequence only SELECT
-- (ORA-02205); a revoke only of what the revoking user granted
-- (ORA-01927). A missing object or grantee is left to the statement, which
-- reports it. Names are catalogue names; `privileges` those PostgreSQL
-- keeps under Oracle's name, and ALL.
CREATE OR REPLACE FUNCTION oracompat.check_object_grant(revoking boolean, object text, privileges text[],
                                                        grantees text[])
  RETURNS void
  LANGUAGE plpgsql
  AS $$
DECLARE
  relation oid := pg_catalog.to_regclass(object);
  grantee text;
  grantee_oid oid;
  privilege text;
BEGIN
  IF current_user::text = ANY (grantees) THEN
    RAISE EXCEPTION 'ORA-01749: you may not GRANT/REVOKE privileges to/from yourself'
      USING ERRCODE = '42501';
  END IF;
  IF relation IS NULL THEN
    RETURN;
  END IF;
  IF (SELECT c.relkind FROM pg_catalog.pg_class c WHERE c.oid = relation) = 'S'
     AND EXISTS (SELECT FROM unnest(privileges) p WHERE p NOT IN ('SELECT', 'ALL')) THEN
    RAISE EXCEPTION 'ORA-02205: only SELECT and ALTER privilege are valid for sequences'
      USING ERRCODE = '0LP01';
  END IF;
  IF NOT revoking THEN
    PERFORM oracompat.check_grant_option(relation, privileges);
    RETURN;
  END IF;
  FOREACH grantee IN ARRAY grantees LOOP
    IF grantee = 'PUBLIC' THEN
      grantee_oid := 0;
    ELSE
      SELECT r.oid INTO grantee_oid FROM pg_catalog.pg_roles r WHERE r.rolname = grantee;
      CONTINUE WHEN grantee_oid IS NULL;
    END IF;
    FOREACH privilege IN ARRAY privileges LOOP
      CONTINUE WHEN privilege = 'ALL';
      IF NOT EXISTS (SELECT FROM pg_catalog.pg_class c, pg_catalog.aclexplode(c.relacl) a
                      WHERE c.oid = relation AND a.grantee = grantee_oid
                        AND a.grantor = (SELECT r.oid FROM pg_catalog.pg_roles r WHERE r.rolname = current_user)
                        AND a.privilege_type = privilege) THEN
        RAISE EXCEPTION 'ORA-01927: cannot REVOKE privileges you did not grant' USING ERRCODE = '42501';
      END IF;
    END LOOP;
  END LOOP;
END
$$;

-- The current user may grant the privileges on the relation: it owns it,
-- or holds each WITH GRANT OPTION (ALL: at least one).
CREATE OR REPLACE FUNCTION oracompat.check_grant_option(relation oid, privileges text[]) RETURNS void
  LANGUAGE plpgsql
  SET search_path = pg_catalog, pg_temp
  AS $$
DECLARE
  privilege text;
BEGIN
  IF pg_has_role((SELECT c.relowner FROM pg_class c WHERE c.oid = relation), 'USAGE') THEN
    RETURN;
  END IF;
  IF NOT has_table_privilege(relation, 'SELECT, INSERT, UPDATE, DELETE, TRUNCATE, REFERENCES, TRIGGER') THEN
    RAISE EXCEPTION 'ORA-00942: table or view does not exist' USING ERRCODE = '42P01';
  END IF;
  FOREACH privilege IN ARRAY privileges LOOP
    IF NOT has_table_privilege(relation, CASE WHEN privilege = 'ALL' THEN
             'SELECT WITH GRANT OPTION, INSERT WITH GRANT OPTION, UPDATE WITH GRANT OPTION, '
             'DELETE WITH GRANT OPTION, REFERENCES WITH GRANT OPTION'
           ELSE privilege || ' WITH GRANT OPTION' END) THEN
      RAISE EXCEPTION 'ORA-01031: insufficient privileges' USING ERRCODE = '42501';
    END IF;
  END LOOP;
END
$$;
