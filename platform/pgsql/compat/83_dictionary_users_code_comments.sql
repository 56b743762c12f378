-- More of Oracle's dictionary views: the short catalogue views (TAB, CAT,
-- COLS, DICTIONARY), the user's views, triggers, comments, account and
-- roles. They build on 80_dictionary.sql and 81_catalog_and_grants_made.sql.
-- The names that are common words live in public, found after the user's
-- own schema as Oracle finds its public synonyms: a user's table TAB hides
-- the view TAB. The translator names the others in oracompat.

-- TAB: the user's tables and views; CAT: with the sequences.
CREATE OR REPLACE VIEW public.tab AS
  SELECT table_name AS tname, table_type AS tabtype, NULL::numeric AS clusterid
    FROM oracompat.all_catalog WHERE owner = oracompat.oracle_name(current_user) AND table_type <> 'SEQUENCE';

CREATE OR REPLACE VIEW public.cat AS
  SELECT table_name, table_type FROM oracompat.all_catalog WHERE owner = oracompat.oracle_name(current_user);

CREATE OR REPLACE VIEW public.cols AS SELECT * FROM oracompat.user_tab_columns;

CREATE OR REPLACE VIEW oracompat.user_cons_columns AS
  SELECT * FROM oracompat.all_cons_columns WHERE owner = oracompat.oracle_name(current_user);

CREATE OR REPLACE VIEW oracompat.user_views AS
  SELECT view_name, length(text)::numeric AS text_length, text
    FROM oracompat.all_views WHERE owner = oracompat.oracle_name(current_user);

-- Triggers of the tables of the user (or of a role the user has).
-- pg_trigger.tgtype bits 1 row, 2 before, 4 insert, 8 delete,
-- 16 update, 64 instead of.
CREATE OR REPLACE VIEW oracompat.all_triggers AS
  SELECT s.owner, oracompat.oracle_name(t.tgname) AS trigger_name,
         CASE WHEN t.tgtype & 64 <> 0 THEN 'INSTEAD OF'
              ELSE CASE WHEN t.tgtype & 2 <> 0 THEN 'BEFORE' ELSE 'AFTER' END ||
                   CASE WHEN t.tgtype & 1 <> 0 THEN ' EACH ROW' ELSE ' STATEMENT' END END AS trigger_type,
         array_to_string(ARRAY[CASE WHEN t.tgtype & 4 <> 0 THEN 'INSERT' END,
                               CASE WHEN t.tgtype & 16 <> 0 THEN 'UPDATE' END,
                               CASE WHEN t.tgtype & 8 <> 0 THEN 'DELETE' END], ' OR ') AS triggering_event,
         s.owner AS table_owner,
         CASE WHEN c.relkind IN ('v', 'm') THEN 'VIEW' ELSE 'TABLE' END AS base_object_type,
         oracompat.oracle_name(c.relname) AS table_name,
         CASE WHEN t.tgenabled = 'D' THEN 'DISABLED' ELSE 'ENABLED' END AS status,
         'PL/SQL'::text AS action_type
    FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid
    JOIN oracompat.dictionary_schema s ON s.oid = c.relnamespace
   WHERE NOT t.tgisinternal AND pg_has_role(c.relowner, 'USAGE');

CREATE OR REPLACE VIEW oracompat.user_triggers AS
  SELECT trigger_name, trigger_type, triggering_event, table_owner, base_object_type, table_name,
         status, action_type
    FROM oracompat.all_triggers WHERE owner = oracompat.oracle_name(current_user);

-- COMMENT ON TABLE and COLUMN: every table and view, with its comment or none.
CREATE OR REPLACE VIEW oracompat.all_tab_comments AS
  SELECT s.owner, oracompat.oracle_name(c.relname) AS table_name,
         CASE WHEN c.relkind IN ('v', 'm') THEN 'VIEW' ELSE 'TABLE' END AS table_type,
         obj_description(c.oid, 'pg_class') AS comments
    FROM pg_class c JOIN oracompat.dictionary_schema s ON s.oid = c.relnamespace
   WHERE c.relkind IN ('r', 'p', 'v', 'm') AND has_table_privilege(c.oid, 'SELECT, INSERT, UPDATE, DELETE');

CREATE OR REPLACE VIEW oracompat.user_tab_comments AS
  SELECT table_name, table_type, comments
    FROM oracompat.all_tab_comments WHERE owner = oracompat.oracle_name(current_user);

CREATE OR REPLACE VIEW oracompat.all_col_comments AS
  SELECT s.owner, oracompat.oracle_name(c.relname) AS table_name, col.column_name,
         col_description(c.oid, col.attnum) AS comments
    FROM pg_class c JOIN oracompat.dictionary_schema s ON s.oid = c.relnamespace
    JOIN oracompat.dictionary_column col ON col.attrelid = c.oid
   WHERE c.relkind IN ('r', 'p', 'v', 'm') AND has_table_privilege(c.oid, 'SELECT, INSERT, UPDATE, DELETE');

CREATE OR REPLACE VIEW oracompat.user_col_comments AS
  SELECT table_name, column_name, comments
    FROM oracompat.all_col_comments WHERE owner = oracompat.oracle_name(current_user);

CREATE OR REPLACE VIEW oracompat.user_users AS
  SELECT oracompat.oracle_name(r.rolname) AS username, r.oid::bigint::numeric AS user_id,
         'OPEN'::text AS account_status, 'USERS'::text AS default_tablespace,
         'TEMP'::text AS temporary_tablespace
    FROM pg_roles r WHERE r.rolname = current_user;

-- The roles granted to the user itself.
CREATE OR REPLACE VIEW oracompat.user_role_privs AS
  SELECT oracompat.oracle_name(current_user) AS username, oracompat.oracle_name(r.rolname) AS granted_role,
         CASE WHEN m.admin_option THEN 'YES' ELSE 'NO' END AS admin_option,
         'YES'::text AS default_role, 'NO'::text AS os_granted
    FROM pg_auth_members m JOIN pg_roles r ON r.oid = m.roleid
   WHERE m.member = (SELECT oid FROM pg_roles WHERE rolname = current_user) AND NOT r.rolcanlogin;

-- DICTIONARY (and its synonym DICT): the dictionary views offered here.
CREATE OR REPLACE VIEW public.dictionary AS
  SELECT table_name, comments FROM (VALUES
    ('ALL_CATALOG', 'All tables, views and sequences accessible to the user'),
    ('ALL_COL_COMMENTS', 'Comments on columns of accessible tables and views'),
    ('ALL_CONS_COLUMNS', 'Information about accessible columns in constraint definitions'),
    ('ALL_CONSTRAINTS', 'Constraint definitions on accessible tables'),
    ('ALL_IND_COLUMNS', 'Columns comprising indexes on accessible tables'),
    ('ALL_INDEXES', 'Descriptions of indexes on tables accessible to the user'),
    ('ALL_OBJECTS', 'Objects accessible to the user'),
    ('ALL_SEQUENCES', 'Description of sequences accessible to the user'),
    ('ALL_TAB_COLUMNS', 'Columns of user''s tables, views and clusters'),
    ('ALL_TAB_COMMENTS', 'Comments on tables and views accessible to the user'),
    ('ALL_TAB_PRIVS', 'Grants on objects for which the user is the grantor, grantee, owner, or an enabled role or PUBLIC is the grantee'),
    ('ALL_TAB_PRIVS_MADE', 'User''s grants and grants on user''s objects'),
    ('ALL_TAB_PRIVS_RECD', 'Grants on objects for which the user, PUBLIC or enabled role is the grantee'),
    ('ALL_TABLES', 'Description of relational tables accessible to the user'),
    ('ALL_TRIGGERS', 'Triggers accessible to the current user'),
    ('ALL_USERS', 'Information about all users of the database'),
    ('ALL_VIEWS', 'Description of views accessible to the user'),
    ('CAT', 'Synonym for USER_CATALOG'),
    ('COLS', 'Synonym for USER_TAB_COLUMNS'),
    ('DICT', 'Synonym for DICTIONARY'),
    ('DICTIONARY', 'Description of data dictionary tables and views'),
    ('NLS_DATABASE_PARAMETERS', 'Permanent NLS parameters of the database'),
    ('ROLE_SYS_PRIVS', 'System privileges granted to roles'),
    ('SESSION_PRIVS', 'Privileges which the user currently has set'),
    ('TAB', NULL),
    ('USER_COL_COMMENTS', 'Comments on columns of user''s tables and views'),
    ('USER_CONS_COLUMNS', 'Information about accessible columns in constraint definitions'),
    ('USER_CONSTRAINTS', 'Constraint definitions on user''s own tables'),
    ('USER_IND_COLUMNS', 'COLUMNs comprising user''s INDEXes and INDEXes on user''s TABLES'),
    ('USER_INDEXES', 'Description of the user''s own indexes'),
    ('USER_OBJECTS', 'Objects owned by the user'),
    ('USER_ROLE_PRIVS', 'Roles granted to current user'),
    ('USER_SEGMENTS', 'Storage allocated for all database segments'),
    ('USER_SEQUENCES', 'Description of the user''s own SEQUENCEs'),
    ('USER_SYS_PRIVS', 'System privileges granted to current user'),
    ('USER_TAB_COLUMNS', 'Columns of user''s tables, views and clusters'),
    ('USER_TAB_COMMENTS', 'Comments on the tables and views owned by the user'),
    ('USER_TAB_PRIVS', 'Grants on objects for which the user is the owner, grantor or grantee'),
    ('USER_TAB_PRIVS_MADE', 'All grants on objects owned by the user'),
    ('USER_TABLES', 'Description of the user''s own relational tables'),
    ('USER_TRIGGERS', 'Triggers owned by the user'),
    ('USER_USERS', 'Information about the current user'),
    ('USER_VIEWS', 'Description of the user''s own views'),
    ('V$PARAMETER', 'Synonym for V_$PARAMETER'),
    ('V$VERSION', 'Synonym for V_$VERSION')) d(table_name, comments);

CREATE OR REPLACE VIEW public.dict AS SELECT * FROM public.dictionary;

GRANT SELECT ON public.tab, public.cat, public.cols, oracompat.user_cons_columns, oracompat.user_views,
  oracompat.all_triggers, oracompat.user_triggers, oracompat.all_tab_comments, oracompat.user_tab_comments,
  oracompat.all_col_comments, oracompat.user_col_comments, oracompat.user_users, oracompat.user_role_privs,
  public.dictionary, public.dict TO PUBLIC;
