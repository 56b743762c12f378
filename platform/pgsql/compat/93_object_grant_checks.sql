-- Oracle's checks on GRANT and REVOKE of object privileges, run just before
-- the statement: no grant to or revoke from oneself (ORA-01749), and a
-- revoke only of what the revoking user granted (ORA-01927). A missing
-- object or grantee is left to the statement, which reports it. Names are
-- catalogue names; `privileges` those PostgreSQL keeps under Oracle's name.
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
  IF NOT revoking OR relation IS NULL THEN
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
