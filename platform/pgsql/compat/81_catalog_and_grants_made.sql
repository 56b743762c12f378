-- ALL_CATALOG: the tables, views and sequences the current user may use.
-- ALL_TAB_PRIVS_MADE: the table privileges the current user granted or
-- that were granted on its objects.
-- USER_TAB_PRIVS_MADE: the table privileges granted on the current user's
-- objects.
-- ALL_TAB_PRIVS_RECD: the table privileges granted to the current user, to
-- PUBLIC or to a role the user has.
-- Both carry HIERARCHY, always 'NO': no grant has a hierarchy option here.
CREATE OR REPLACE VIEW oracompat.all_catalog AS
  SELECT s.owner, oracompat.oracle_name(c.relname) AS table_name,
         CASE c.relkind WHEN 'S' THEN 'SEQUENCE'
                        WHEN 'v' THEN CASE WHEN coalesce(c.reloptions @> ARRAY['security_invoker=true'], false) THEN 'SYNONYM' ELSE 'VIEW' END
                        WHEN 'm' THEN 'VIEW' ELSE 'TABLE' END AS table_type
    FROM pg_class c JOIN oracompat.dictionary_schema s ON s.oid = c.relnamespace
   WHERE (c.relkind IN ('r', 'p', 'v', 'm') AND has_table_privilege(c.oid, 'SELECT, INSERT, UPDATE, DELETE'))
      OR (c.relkind = 'S' AND has_sequence_privilege(c.oid, 'SELECT, USAGE, UPDATE'));

CREATE OR REPLACE VIEW oracompat.all_tab_privs_made AS
  SELECT grantee, owner, table_name, grantor, privilege, grantable FROM oracompat.table_grant
   WHERE current_user IN (pg_get_userbyid(grantor_oid), pg_get_userbyid(relowner));

CREATE OR REPLACE VIEW oracompat.user_tab_privs_made AS
  SELECT grantee, table_name, grantor, privilege, grantable, 'NO'::varchar(3) AS hierarchy
    FROM oracompat.table_grant
   WHERE pg_get_userbyid(relowner) = current_user;

CREATE OR REPLACE VIEW oracompat.all_tab_privs_recd AS
  SELECT grantee, owner, table_name, grantor, privilege, grantable, 'NO'::varchar(3) AS hierarchy
    FROM oracompat.table_grant
   WHERE grantee_oid = 0 OR pg_has_role(grantee_oid, 'USAGE');

GRANT SELECT ON oracompat.all_catalog, oracompat.all_tab_privs_made, oracompat.user_tab_privs_made,
  oracompat.all_tab_privs_recd TO PUBLIC;
