-- Oracle's dictionary views, as the DBMS layer queries them. Names read
-- as Oracle writes them (oracompat.oracle_name). The
-- views live in the schema oracompat; the translator names them so.
-- Owners are the schemas of logins (schemas owned by a superuser, such as
-- the system's and the compatibility ones, are left out).

-- The schemas that count as Oracle users, with their names as owners, and
-- the session's temporary schema, whose tables (global temporary tables,
-- which last for the session here) are the user's.
CREATE OR REPLACE VIEW oracompat.dictionary_schema AS
  SELECT n.oid, n.nspname, oracompat.oracle_name(n.nspname) AS owner
    FROM pg_namespace n JOIN pg_roles r ON r.oid = n.nspowner
   WHERE NOT r.rolsuper AND n.nspname NOT LIKE 'pg\_%' AND n.nspname <> 'information_schema'
  UNION ALL
  SELECT n.oid, n.nspname, oracompat.oracle_name(current_user)
    FROM pg_namespace n WHERE n.oid = pg_my_temp_schema();

-- The Oracle declaration of a column: the one the translator recorded, or
-- the one its PostgreSQL type stands for.
-- An expression of the catalogue (a default, a check) as Oracle shows it:
-- without PostgreSQL's casts, the parentheses it sets around names,
-- numbers and the whole, or the compatibility schema's forms of SYSDATE,
-- SYSTIMESTAMP, USER, || and IN lists.
CREATE OR REPLACE FUNCTION oracompat.oracle_expression(expression text) RETURNS text
  LANGUAGE plpgsql IMMUTABLE STRICT
  SET search_path = pg_catalog, pg_temp
  AS $$
DECLARE
  e text := expression;
  before text;
  depth int;
  quoted boolean;
  k int;
BEGIN
  e := regexp_replace(e, '''(-?[0-9]+(\.[0-9]+)?)''::(numeric|integer|bigint)', '\1', 'g');
  e := regexp_replace(e,
    '::(character varying|double precision|timestamp(\(\d+\))? without time zone|[a-z_][a-z0-9_]*)(\(\d+(,\d+)?\))?(\[\])?',
    '', 'g');
  LOOP
    before := e;
    e := regexp_replace(e, '(^|[^A-Za-z0-9_$#."])\(([A-Za-z0-9_$#."]+|''[^'']*''|-[0-9.]+)\)', '\1\2', 'g');
    EXIT WHEN e = before;
  END LOOP;
  e := replace(e, ' OPERATOR(oracompat.||) ', ' || ');
  e := replace(e, 'oracompat.sysdate()', 'SYSDATE');
  e := replace(e, 'statement_timestamp()', 'SYSTIMESTAMP');
  e := replace(e, 'oracompat.oracle_name(SESSION_USER)', 'USER');
  e := regexp_replace(e, 'oracompat\.text_of\(([^()]*)\)', '\1', 'g');
  e := regexp_replace(e, ' = ANY \(\(ARRAY\[([^]]*)\]\)\)', ' IN (\1)', 'g');
  e := regexp_replace(e, ' = ANY \(ARRAY\[([^]]*)\]\)', ' IN (\1)', 'g');
  -- Parentheses around the whole.
  WHILE left(e, 1) = '(' AND right(e, 1) = ')' LOOP
    depth := 0;
    quoted := false;
    FOR k IN 1 .. length(e) - 1 LOOP
      CASE substr(e, k, 1)
        WHEN '''' THEN quoted := NOT quoted;
        WHEN '(' THEN depth := depth + CASE WHEN quoted THEN 0 ELSE 1 END;
        WHEN ')' THEN depth := depth - CASE WHEN quoted THEN 0 ELSE 1 END;
        ELSE NULL;
      END CASE;
      EXIT WHEN depth = 0;
    END LOOP;
    EXIT WHEN depth = 0; -- the first one closes before the end
    e := substr(e, 2, length(e) - 2);
  END LOOP;
  RETURN e;
END
$$;

CREATE OR REPLACE VIEW oracompat.dictionary_column AS
  SELECT a.attrelid, a.attnum, oracompat.oracle_name(a.attname) AS column_name,
         -- TIMESTAMP and INTERVAL types show their precisions
         coalesce(dt.datetime_type, split_part(ct.oracle_type, '(', 1),
                  CASE a.atttypid
                    WHEN 'numeric'::regtype THEN 'NUMBER'
                    WHEN 'varchar'::regtype THEN 'VARCHAR2'
                    WHEN 'bpchar'::regtype THEN 'CHAR'
                    WHEN 'timestamp'::regtype THEN 'DATE'
                    WHEN 'bytea'::regtype THEN 'LONG RAW'
                    WHEN 'text'::regtype THEN 'CLOB'
                    ELSE regexp_replace(upper(format_type(a.atttypid, NULL)), '^MDSYS\.', '')
                  END) AS data_type,
         CASE
           WHEN a.atttypid IN ('varchar'::regtype, 'bpchar'::regtype) AND a.atttypmod > 4 THEN a.atttypmod - 4
           WHEN ct.oracle_type ~ '^(RAW|NVARCHAR2|NCHAR)\(' THEN substring(ct.oracle_type from '\((\d+)\)')::int
           WHEN dt.datetime_type ~ '^TIMESTAMP\(\d+\) WITH TIME ZONE' THEN 13
           WHEN dt.datetime_type ~ '^(TIMESTAMP|INTERVAL DAY)' THEN 11
           WHEN dt.datetime_type ~ '^INTERVAL YEAR' THEN 5
           WHEN a.atttypid = 'timestamp'::regtype THEN 7
           WHEN a.atttypid IN ('bytea'::regtype, 'text'::regtype) THEN 4000
           ELSE 22
         END AS data_length,
         CASE WHEN a.atttypid = 'numeric'::regtype AND a.atttypmod > 0 THEN ((a.atttypmod - 4) >> 16) & 65535
              WHEN ct.oracle_type ~ '^FLOAT\(' THEN substring(ct.oracle_type from '\((\d+)\)')::int
              WHEN dt.datetime_type ~ '^INTERVAL' THEN substring(dt.datetime_type from '\((\d+)\)')::int END
           AS data_precision,
         -- the scale is 11 bits with a sign (NUMBER(5,-2))
         CASE WHEN a.atttypid = 'numeric'::regtype AND a.atttypmod > 0
              THEN (((a.atttypmod - 4) & 2047) # 1024) - 1024
              WHEN dt.datetime_type ~ '^INTERVAL YEAR' THEN 0
              WHEN dt.datetime_type IS NOT NULL THEN substring(dt.datetime_type from '\((\d+)\)[^(]*$')::int END
           AS data_scale,
         CASE WHEN a.attnotnull THEN 'N' ELSE 'Y' END AS nullable,
         oracompat.oracle_expression(pg_get_expr(d.adbin, d.adrelid)) AS data_default,
         -- Columns count from 1 without gaps: dropped ones and the row id
         -- (which moves behind columns added later) leave none.
         (SELECT count(*) FROM pg_attribute b
           WHERE b.attrelid = a.attrelid AND b.attnum > 0 AND b.attnum <= a.attnum
             AND NOT b.attisdropped AND b.attname <> 'rowid')::numeric AS column_id
    FROM pg_attribute a
    LEFT JOIN oracompat.column_type ct ON ct.relid = a.attrelid AND ct.attnum = a.attnum
    -- A TIMESTAMP or INTERVAL declared, else one of a view's column types
    -- (a DATE is a timestamp without fraction digits)
    CROSS JOIN LATERAL (SELECT CASE
      WHEN ct.oracle_type ~ '^(TIMESTAMP|INTERVAL)' THEN ct.oracle_type
      WHEN ct.oracle_type IS NOT NULL THEN NULL
      WHEN a.atttypid = 'timestamp'::regtype AND a.atttypmod BETWEEN 1 AND 6
        THEN format('TIMESTAMP(%s)', a.atttypmod)
      WHEN a.atttypid = 'timestamptz'::regtype AND a.atttypmod >= 0
        THEN format('TIMESTAMP(%s) WITH TIME ZONE', a.atttypmod)
      ELSE CASE format_type(a.atttypid, NULL)
        WHEN 'oracompat.timestamp_value' THEN 'TIMESTAMP(6)'
        WHEN 'oracompat.timestamp_tz_value' THEN 'TIMESTAMP(6) WITH TIME ZONE'
        WHEN 'oracompat.timestamp_difference' THEN 'INTERVAL DAY(9) TO SECOND(6)' END
      END AS datetime_type) dt
    LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum
   WHERE a.attnum > 0 AND NOT a.attisdropped AND a.attname <> 'rowid';

-- The indexes that hold a table's hidden row ids (85_rowid.sql).
CREATE OR REPLACE VIEW oracompat.rowid_index AS
  SELECT i.indexrelid FROM pg_index i
    JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = i.indkey[0]
   WHERE i.indnatts = 1 AND a.attname = 'rowid';

-- Whether an index is one of those: a look-up of its own key column, where
-- the view above reads every index of the database.
CREATE OR REPLACE FUNCTION oracompat.holds_row_ids(index_oid oid) RETURNS boolean
  LANGUAGE sql STABLE STRICT PARALLEL SAFE
  AS $$ SELECT EXISTS (SELECT FROM pg_index i
                         JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = i.indkey[0]
                        WHERE i.indexrelid = index_oid AND i.indnatts = 1 AND a.attname = 'rowid') $$;

CREATE OR REPLACE VIEW oracompat.all_tables AS
  SELECT s.owner, oracompat.oracle_name(c.relname) AS table_name, 'USERS'::text AS tablespace_name,
         NULL::text AS iot_type, CASE WHEN c.reltuples >= 0 THEN c.reltuples::numeric END AS num_rows,
         pg_stat_get_last_analyze_time(c.oid)::timestamp(0) AS last_analyzed,
         CASE WHEN c.relpersistence = 't' THEN 'Y' ELSE 'N' END AS temporary
    FROM pg_class c JOIN oracompat.dictionary_schema s ON s.oid = c.relnamespace
   WHERE c.relkind IN ('r', 'p') AND has_table_privilege(c.oid, 'SELECT, INSERT, UPDATE, DELETE');

CREATE OR REPLACE VIEW oracompat.user_tables AS
  SELECT table_name, tablespace_name, iot_type, num_rows, last_analyzed, temporary
    FROM oracompat.all_tables WHERE owner = oracompat.oracle_name(current_user);

CREATE OR REPLACE VIEW oracompat.all_views AS
  SELECT s.owner, oracompat.oracle_name(c.relname) AS view_name,
         coalesce((SELECT k.definition FROM oracompat.kept_view k WHERE k.view_oid = c.oid),
                  pg_get_viewdef(c.oid)) AS text
    FROM pg_class c JOIN oracompat.dictionary_schema s ON s.oid = c.relnamespace
   WHERE c.relkind IN ('v', 'm') AND has_table_privilege(c.oid, 'SELECT')
     AND NOT coalesce(c.reloptions @> ARRAY['security_invoker=true'], false); -- a synonym

CREATE OR REPLACE VIEW oracompat.all_tab_columns AS
  SELECT s.owner, oracompat.oracle_name(c.relname) AS table_name, col.column_name, col.data_type,
         col.data_length, col.data_precision, col.data_scale, col.nullable,
         col.column_id, col.data_default,
         length(col.data_default)::numeric AS default_length,
         CASE WHEN col.data_type IN ('CHAR', 'VARCHAR2', 'NCHAR', 'NVARCHAR2') THEN col.data_length
              ELSE 0 END::numeric AS char_length
    FROM pg_class c JOIN oracompat.dictionary_schema s ON s.oid = c.relnamespace
    JOIN oracompat.dictionary_column col ON col.attrelid = c.oid
   WHERE c.relkind IN ('r', 'p', 'v', 'm') AND has_table_privilege(c.oid, 'SELECT, INSERT, UPDATE, DELETE')
     AND NOT coalesce(c.reloptions @> ARRAY['security_invoker=true'], false); -- a synonym

CREATE OR REPLACE VIEW oracompat.user_tab_columns AS
  SELECT table_name, column_name, data_type, data_length, data_precision, data_scale, nullable,
         column_id, data_default, default_length, char_length
    FROM oracompat.all_tab_columns WHERE owner = oracompat.oracle_name(current_user);

-- Whether an index is a text (CONTEXT) index: GIN over the 'simple' words
-- of one column.
CREATE OR REPLACE FUNCTION oracompat.is_context_index(index_oid oid) RETURNS boolean
  LANGUAGE sql STABLE STRICT
  AS $$ SELECT EXISTS (SELECT FROM pg_class ic JOIN pg_am am ON am.oid = ic.relam
                        WHERE ic.oid = index_oid AND am.amname = 'gin'
                          AND pg_get_indexdef(index_oid, 1, false) ~ '^to_tsvector\(''simple''::regconfig, ') $$;

CREATE OR REPLACE VIEW oracompat.all_indexes AS
  SELECT s.owner, oracompat.oracle_name(ic.relname) AS index_name,
         CASE WHEN am.amname = 'gist' OR x.context THEN 'DOMAIN'
              -- keys that are expressions, or descending
              WHEN 0 = ANY (i.indkey::int2[]) OR 1 = ANY (ARRAY(SELECT o & 1 FROM unnest(i.indoption::int2[]) o))
              THEN 'FUNCTION-BASED NORMAL' ELSE 'NORMAL' END AS index_type,
         s.owner AS table_owner, oracompat.oracle_name(tc.relname) AS table_name,
         CASE WHEN i.indisunique THEN 'UNIQUE' ELSE 'NONUNIQUE' END AS uniqueness,
         CASE WHEN am.amname = 'gist' THEN 'MDSYS' WHEN x.context THEN 'CTXSYS' END AS ityp_owner,
         CASE WHEN am.amname = 'gist' THEN 'SPATIAL_INDEX' WHEN x.context THEN 'CONTEXT' END AS ityp_name,
         CASE WHEN x.context THEN obj_description(i.indexrelid, 'pg_class') END AS parameters,
         'VALID'::text AS status, 'USERS'::text AS tablespace_name
    FROM pg_index i
    JOIN pg_class ic ON ic.oid = i.indexrelid
    JOIN pg_class tc ON tc.oid = i.indrelid
    JOIN pg_am am ON am.oid = ic.relam
    JOIN oracompat.dictionary_schema s ON s.oid = tc.relnamespace
    CROSS JOIN LATERAL (SELECT oracompat.is_context_index(i.indexrelid) AS context) x
   WHERE has_table_privilege(tc.oid, 'SELECT, INSERT, UPDATE, DELETE')
     AND NOT oracompat.holds_row_ids(i.indexrelid);

CREATE OR REPLACE VIEW oracompat.user_indexes AS
  SELECT index_name, index_type, table_owner, table_name, uniqueness, ityp_owner, ityp_name,
         parameters, status, tablespace_name
    FROM oracompat.all_indexes WHERE owner = oracompat.oracle_name(current_user);

CREATE OR REPLACE VIEW oracompat.all_ind_columns AS
  SELECT s.owner AS index_owner, oracompat.oracle_name(ic.relname) AS index_name,
         s.owner AS table_owner, oracompat.oracle_name(tc.relname) AS table_name,
         oracompat.oracle_name(coalesce(a.attname, x.spatial_column)) AS column_name,
         k.position::numeric AS column_position,
         CASE WHEN k.options & 1 = 1 THEN 'DESC' ELSE 'ASC' END AS descend
    FROM pg_index i
    JOIN pg_class ic ON ic.oid = i.indexrelid
    JOIN pg_class tc ON tc.oid = i.indrelid
    JOIN oracompat.dictionary_schema s ON s.oid = tc.relnamespace
    -- indoption bit 0: the key is descending.
    CROSS JOIN LATERAL unnest(i.indkey::int2[], i.indoption::int2[])
                         WITH ORDINALITY AS k(attnum, options, position)
    LEFT JOIN pg_attribute a ON a.attrelid = tc.oid AND a.attnum = k.attnum AND k.attnum > 0
    -- The column of a spatial index (88_spatial.sql): the box of one column.
    CROSS JOIN LATERAL (SELECT substring(pg_get_indexdef(i.indexrelid, k.position::int, false)
                                         from '^(?:mdsys\.)?sdo_box\("?([^")]*)"?\)$') AS spatial_column) x
   WHERE has_table_privilege(tc.oid, 'SELECT, INSERT, UPDATE, DELETE')
     AND NOT oracompat.holds_row_ids(i.indexrelid)
     AND coalesce(a.attname, x.spatial_column) IS NOT NULL;

CREATE OR REPLACE VIEW oracompat.user_ind_columns AS
  SELECT index_name, table_name, column_name, column_position, descend
    FROM oracompat.all_ind_columns WHERE index_owner = oracompat.oracle_name(current_user);

-- A column's NOT NULL, which Oracle keeps as a check constraint named by
-- the system (key columns have it from their key).
CREATE OR REPLACE VIEW oracompat.not_null_constraint AS
  SELECT a.attrelid, a.attnum, 'SYS_C' || a.attrelid::bigint || lpad(a.attnum::text, 4, '0') AS constraint_name,
         ('"' || oracompat.oracle_name(a.attname) || '" IS NOT NULL') COLLATE "default" AS search_condition
    FROM pg_attribute a JOIN pg_class tc ON tc.oid = a.attrelid
   WHERE a.attnotnull AND a.attnum > 0 AND NOT a.attisdropped AND a.attname <> 'rowid'
     AND tc.relkind IN ('r', 'p')
     AND NOT EXISTS (SELECT FROM pg_constraint p
                      WHERE p.conrelid = a.attrelid AND p.contype = 'p' AND a.attnum = ANY (p.conkey));

CREATE OR REPLACE VIEW oracompat.all_constraints AS
  SELECT s.owner, oracompat.oracle_name(k.conname) AS constraint_name,
         CASE k.contype WHEN 'p' THEN 'P' WHEN 'u' THEN 'U' WHEN 'f' THEN 'R' ELSE 'C' END
           AS constraint_type,
         oracompat.oracle_name(tc.relname) AS table_name,
         CASE WHEN k.contype = 'c'
              THEN oracompat.oracle_expression(regexp_replace(pg_get_constraintdef(k.oid), '^CHECK \((.*)\)( NOT VALID)?$', '\1')) END
           AS search_condition,
         rs.owner AS r_owner, oracompat.oracle_name(rk.conname) AS r_constraint_name,
         'ENABLED'::text AS status, oracompat.oracle_name(ix.relname) AS index_name,
         CASE WHEN k.contype = 'f' THEN CASE k.confdeltype WHEN 'c' THEN 'CASCADE' WHEN 'n' THEN 'SET NULL'
                                                           ELSE 'NO ACTION' END END AS delete_rule,
         CASE WHEN k.convalidated THEN 'VALIDATED' ELSE 'NOT VALIDATED' END AS validated
    FROM pg_constraint k
    JOIN pg_class tc ON tc.oid = k.conrelid
    JOIN oracompat.dictionary_schema s ON s.oid = tc.relnamespace
    LEFT JOIN pg_constraint rk ON k.contype = 'f' AND rk.conrelid = k.confrelid
                              AND rk.contype IN ('p', 'u') AND rk.conkey = k.confkey
    LEFT JOIN pg_class rc ON rc.oid = rk.conrelid
    LEFT JOIN oracompat.dictionary_schema rs ON rs.oid = rc.relnamespace
    LEFT JOIN pg_class ix ON ix.oid = k.conindid AND k.contype IN ('p', 'u')
   WHERE k.contype IN ('p', 'u', 'f', 'c')
     AND has_table_privilege(tc.oid, 'SELECT, INSERT, UPDATE, DELETE')
  UNION ALL
  SELECT s.owner, oracompat.oracle_name(d.constraint_name),
         CASE d.kind WHEN 'p' THEN 'P' WHEN 'u' THEN 'U' WHEN 'f' THEN 'R' ELSE 'C' END,
         oracompat.oracle_name(tc.relname),
         CASE WHEN d.kind = 'c'
              THEN oracompat.oracle_expression(regexp_replace(d.definition, '^CHECK \((.*)\)$', '\1')) END,
         NULL, NULL, 'DISABLED', NULL,
         CASE WHEN d.kind = 'f' THEN CASE WHEN d.definition LIKE '%ON DELETE CASCADE%' THEN 'CASCADE'
                                          WHEN d.definition LIKE '%ON DELETE SET NULL%' THEN 'SET NULL'
                                          ELSE 'NO ACTION' END END,
         'NOT VALIDATED'
    FROM oracompat.disabled_constraint d
    JOIN pg_class tc ON tc.oid = d.relid
    JOIN oracompat.dictionary_schema s ON s.oid = tc.relnamespace
   WHERE has_table_privilege(tc.oid, 'SELECT, INSERT, UPDATE, DELETE')
  UNION ALL
  SELECT s.owner, n.constraint_name, 'C', oracompat.oracle_name(tc.relname), n.search_condition,
         NULL, NULL, 'ENABLED', NULL, NULL, 'VALIDATED'
    FROM oracompat.not_null_constraint n
    JOIN pg_class tc ON tc.oid = n.attrelid
    JOIN oracompat.dictionary_schema s ON s.oid = tc.relnamespace
   WHERE has_table_privilege(tc.oid, 'SELECT, INSERT, UPDATE, DELETE');

CREATE OR REPLACE VIEW oracompat.user_constraints AS
  SELECT * FROM oracompat.all_constraints WHERE owner = oracompat.oracle_name(current_user);

-- POSITION: the place of the column in a key; none for a check.
CREATE OR REPLACE VIEW oracompat.all_cons_columns AS
  SELECT s.owner, oracompat.oracle_name(k.conname) AS constraint_name,
         oracompat.oracle_name(tc.relname) AS table_name,
         oracompat.oracle_name(a.attname) AS column_name,
         CASE WHEN k.contype <> 'c' THEN c.position::numeric END AS position
    FROM pg_constraint k
    JOIN pg_class tc ON tc.oid = k.conrelid
    JOIN oracompat.dictionary_schema s ON s.oid = tc.relnamespace
    CROSS JOIN LATERAL unnest(k.conkey) WITH ORDINALITY AS c(attnum, position)
    JOIN pg_attribute a ON a.attrelid = tc.oid AND a.attnum = c.attnum
   WHERE k.contype IN ('p', 'u', 'f', 'c')
     AND has_table_privilege(tc.oid, 'SELECT, INSERT, UPDATE, DELETE')
  UNION ALL
  SELECT s.owner, n.constraint_name, oracompat.oracle_name(tc.relname),
         oracompat.oracle_name(a.attname), NULL
    FROM oracompat.not_null_constraint n
    JOIN pg_class tc ON tc.oid = n.attrelid
    JOIN pg_attribute a ON a.attrelid = n.attrelid AND a.attnum = n.attnum
    JOIN oracompat.dictionary_schema s ON s.oid = tc.relnamespace
   WHERE has_table_privilege(tc.oid, 'SELECT, INSERT, UPDATE, DELETE')
  UNION ALL
  SELECT s.owner, oracompat.oracle_name(d.constraint_name), oracompat.oracle_name(tc.relname),
         oracompat.oracle_name(a.attname), CASE WHEN d.kind <> 'c' THEN c.position::numeric END
    FROM oracompat.disabled_constraint d
    JOIN pg_class tc ON tc.oid = d.relid
    JOIN oracompat.dictionary_schema s ON s.oid = tc.relnamespace
    CROSS JOIN LATERAL unnest(d.columns) WITH ORDINALITY AS c(attnum, position)
    JOIN pg_attribute a ON a.attrelid = tc.oid AND a.attnum = c.attnum AND NOT a.attisdropped
   WHERE has_table_privilege(tc.oid, 'SELECT, INSERT, UPDATE, DELETE');

-- LAST_NUMBER: the next value the sequence hands out.
CREATE OR REPLACE VIEW oracompat.all_sequences AS
  SELECT s.owner AS sequence_owner, oracompat.oracle_name(q.sequencename) AS sequence_name,
         -- The limits of an unbounded sequence as Oracle shows them.
         CASE WHEN q.min_value = -9223372036854775808 THEN -99999999999999999999999999
              ELSE q.min_value END::numeric AS min_value,
         CASE WHEN q.max_value = 9223372036854775807 THEN 999999999999999999999999999
              ELSE q.max_value END::numeric AS max_value,
         q.increment_by::numeric AS increment_by, CASE WHEN q.cycle THEN 'Y' ELSE 'N' END AS cycle_flag,
         'N'::text AS order_flag,
         -- Values are not kept ahead unless CACHE says so; NOCACHE leaves
         -- its mark as the sequence's comment (Oracle's default is 20).
         CASE WHEN q.cache_size > 1 THEN q.cache_size
              WHEN obj_description(format('%I.%I', q.schemaname, q.sequencename)::regclass, 'pg_class') = 'NOCACHE'
              THEN 0 ELSE 20 END::numeric AS cache_size,
         coalesce(q.last_value + q.increment_by, q.start_value)::numeric AS last_number
    FROM pg_sequences q JOIN oracompat.dictionary_schema s ON s.nspname = q.schemaname
   WHERE has_sequence_privilege(format('%I.%I', q.schemaname, q.sequencename), 'SELECT, USAGE, UPDATE');

CREATE OR REPLACE VIEW oracompat.user_sequences AS
  SELECT sequence_name, min_value, max_value, increment_by, cycle_flag, order_flag, cache_size, last_number
    FROM oracompat.all_sequences WHERE sequence_owner = oracompat.oracle_name(current_user);

-- A package is a schema of its own, named after it and owned by its
-- owner; its body made the routines that are not the specification's
-- constants.
CREATE OR REPLACE VIEW oracompat.package_schema AS
  SELECT n.oid, oracompat.oracle_name(n.nspname) AS package_name,
         oracompat.oracle_name(pg_get_userbyid(n.nspowner)) AS owner,
         EXISTS (SELECT FROM pg_proc p WHERE p.pronamespace = n.oid
                    AND obj_description(p.oid, 'pg_proc') IS DISTINCT FROM 'package constant') AS has_body
    FROM pg_namespace n JOIN oracompat.dictionary_schema s ON s.oid = n.oid
   WHERE NOT EXISTS (SELECT FROM pg_roles r WHERE r.rolname = n.nspname)
     AND NOT EXISTS (SELECT FROM pg_class c WHERE c.relnamespace = n.oid AND c.relkind IN ('r', 'p', 'v', 'm', 'S'));

-- The objects the user may use (an index: its table; a trigger: the
-- user's own). CREATED and LAST_DDL_TIME: as 79_object_times.sql noted
-- them; an index made by a key has its table's.
CREATE OR REPLACE VIEW oracompat.all_objects AS
  SELECT s.owner, oracompat.oracle_name(c.relname) AS object_name, NULL::text AS subobject_name,
         c.oid::bigint::numeric AS object_id,
         CASE c.relkind WHEN 'i' THEN 'INDEX' WHEN 'S' THEN 'SEQUENCE'
                        WHEN 'v' THEN CASE WHEN s.owner = 'PUBLIC' OR coalesce(c.reloptions @> ARRAY['security_invoker=true'], false)
                                           THEN 'SYNONYM' ELSE 'VIEW' END
                        WHEN 'm' THEN 'VIEW' ELSE 'TABLE' END AS object_type,
         CASE WHEN c.relkind = 'v' AND c.oid IN (SELECT view_oid FROM oracompat.kept_view)
              THEN 'INVALID' ELSE 'VALID' END::text AS status,
         CASE WHEN c.relpersistence = 't' THEN 'Y' ELSE 'N' END AS temporary,
         coalesce(t.created, it.created) AS created, coalesce(t.last_ddl_time, it.last_ddl_time) AS last_ddl_time
    FROM pg_class c JOIN oracompat.dictionary_schema s ON s.oid = c.relnamespace
    LEFT JOIN oracompat.object_time t ON t.classid = 'pg_class'::regclass AND t.objid = c.oid
    LEFT JOIN pg_index i ON i.indexrelid = c.oid
    LEFT JOIN oracompat.object_time it ON it.classid = 'pg_class'::regclass AND it.objid = i.indrelid
   WHERE c.relkind IN ('r', 'p', 'v', 'm', 'i', 'S')
     AND (c.relkind <> 'i' OR NOT oracompat.holds_row_ids(c.oid))
     AND CASE c.relkind WHEN 'S' THEN has_sequence_privilege(c.oid, 'SELECT, USAGE, UPDATE')
                        ELSE has_table_privilege(coalesce(i.indrelid, c.oid), 'SELECT, INSERT, UPDATE, DELETE') END
  UNION ALL
  -- Standalone routines; trigger functions and nested subprograms are
  -- parts of their trigger or routine, and the routines of a synonym
  -- (93_routine_synonyms.sql) the synonym.
  SELECT s.owner, oracompat.oracle_name(p.proname), NULL, p.oid::bigint::numeric,
         CASE p.prokind WHEN 'p' THEN 'PROCEDURE' ELSE 'FUNCTION' END, 'VALID', 'N',
         t.created, t.last_ddl_time
    FROM pg_proc p JOIN oracompat.dictionary_schema s ON s.oid = p.pronamespace
    LEFT JOIN oracompat.object_time t ON t.classid = 'pg_proc'::regclass AND t.objid = p.oid
   WHERE has_function_privilege(p.oid, 'EXECUTE') AND p.prorettype <> 'trigger'::regtype
     AND p.proname NOT LIKE 'vlm\_sub\_%'
     AND obj_description(p.oid, 'pg_proc') IS DISTINCT FROM 'synonym'
     AND p.pronamespace NOT IN (SELECT oid FROM oracompat.package_schema)
     -- the constructors of a SQL type (98_types_objects.sql) are the type's
     AND NOT EXISTS (SELECT 1 FROM pg_type ty
                      WHERE ty.oid = p.prorettype AND ty.typname = p.proname
                        AND ty.typnamespace = p.pronamespace
                        AND obj_description(ty.oid, 'pg_type') ~ '^(OBJECT|TABLE|VARYING ARRAY [0-9]+)$')
  UNION ALL
  SELECT k.owner, k.package_name, NULL, k.oid::bigint::numeric, b.object_type, 'VALID', 'N',
         b.created, b.last_ddl_time
    FROM oracompat.package_schema k
    LEFT JOIN oracompat.object_time t ON t.classid = 'pg_namespace'::regclass AND t.objid = k.oid
    CROSS JOIN LATERAL (SELECT min(pt.created) AS created, max(pt.last_ddl_time) AS last_ddl_time
                          FROM pg_proc p JOIN oracompat.object_time pt
                            ON pt.classid = 'pg_proc'::regclass AND pt.objid = p.oid
                         WHERE p.pronamespace = k.oid) r
    CROSS JOIN LATERAL (VALUES ('PACKAGE', true, t.created, greatest(t.last_ddl_time, r.last_ddl_time)),
                               ('PACKAGE BODY', k.has_body, r.created, r.last_ddl_time))
                         b(object_type, made, created, last_ddl_time)
   WHERE b.made AND has_schema_privilege(k.oid, 'USAGE')
  UNION ALL
  SELECT s.owner, oracompat.oracle_name(g.tgname), NULL, g.oid::bigint::numeric, 'TRIGGER', 'VALID', 'N',
         t.created, t.last_ddl_time
    FROM pg_trigger g JOIN pg_class c ON c.oid = g.tgrelid
    JOIN oracompat.dictionary_schema s ON s.oid = c.relnamespace
    LEFT JOIN oracompat.object_time t ON t.classid = 'pg_trigger'::regclass AND t.objid = g.oid
   WHERE NOT g.tgisinternal AND pg_has_role(c.relowner, 'USAGE')
  UNION ALL
  -- Types made by CREATE TYPE (98_types_objects.sql): their kind is their comment.
  SELECT s.owner, oracompat.oracle_name(ty.typname), NULL, ty.oid::bigint::numeric, 'TYPE', 'VALID', 'N',
         t.created, t.last_ddl_time
    FROM pg_type ty JOIN oracompat.dictionary_schema s ON s.oid = ty.typnamespace
    LEFT JOIN oracompat.object_time t ON t.classid = 'pg_type'::regclass AND t.objid = ty.oid
   WHERE obj_description(ty.oid, 'pg_type') ~ '^(OBJECT|TABLE|VARYING ARRAY [0-9]+)$'
     AND has_type_privilege(ty.oid, 'USAGE');

CREATE OR REPLACE VIEW oracompat.user_objects AS
  SELECT object_name, subobject_name, object_id, object_type, status, temporary, created, last_ddl_time
    FROM oracompat.all_objects WHERE owner = oracompat.oracle_name(current_user);

-- The storage of the user's tables and indexes: bytes on disk, with the
-- one tablespace the stand-in names.
CREATE OR REPLACE VIEW oracompat.user_segments AS
  SELECT oracompat.oracle_name(c.relname) AS segment_name,
         CASE c.relkind WHEN 'i' THEN 'INDEX' ELSE 'TABLE' END AS segment_type,
         'USERS'::text AS tablespace_name, pg_total_relation_size(c.oid)::numeric AS bytes
    FROM pg_class c JOIN oracompat.dictionary_schema s ON s.oid = c.relnamespace
   WHERE c.relkind IN ('r', 'p', 'i') AND s.owner = oracompat.oracle_name(current_user);

CREATE OR REPLACE VIEW oracompat.all_users AS
  SELECT oracompat.oracle_name(r.rolname) AS username, r.oid::bigint::numeric AS user_id, NULL::timestamp(0) AS created
    FROM pg_roles r WHERE r.rolcanlogin;

-- Table privileges granted to, by or on the objects of the current user
-- (USER_) or to the user, PUBLIC or a role the user has (ALL_).
CREATE OR REPLACE VIEW oracompat.table_grant AS
  SELECT s.owner, oracompat.oracle_name(c.relname) AS table_name,
         oracompat.oracle_name(pg_get_userbyid(g.grantor)) AS grantor,
         CASE WHEN g.grantee = 0 THEN 'PUBLIC' ELSE oracompat.oracle_name(pg_get_userbyid(g.grantee)) END AS grantee,
         g.grantee AS grantee_oid, g.grantor AS grantor_oid, c.relowner,
         g.privilege_type AS privilege, CASE WHEN g.is_grantable THEN 'YES' ELSE 'NO' END AS grantable
    FROM pg_class c JOIN oracompat.dictionary_schema s ON s.oid = c.relnamespace
    CROSS JOIN LATERAL aclexplode(c.relacl) g
   WHERE c.relkind IN ('r', 'p', 'v', 'm', 'S') AND g.grantee <> c.relowner;

CREATE OR REPLACE VIEW oracompat.user_tab_privs AS
  SELECT grantee, owner, table_name, grantor, privilege, grantable FROM oracompat.table_grant
   WHERE current_user IN (pg_get_userbyid(grantee_oid), pg_get_userbyid(grantor_oid), pg_get_userbyid(relowner));

CREATE OR REPLACE VIEW oracompat.all_tab_privs AS
  SELECT grantor, grantee, owner AS table_schema, table_name, privilege, grantable FROM oracompat.table_grant
   WHERE grantee_oid = 0 OR pg_has_role(grantee_oid, 'USAGE')
      OR current_user IN (pg_get_userbyid(grantor_oid), pg_get_userbyid(relowner));

-- System privileges: CREATE SESSION for every login, the privileges of
-- building in its own schema for a login that has one, and what the
-- administrator recorded here (the "ANY" privileges, granted to roles or
-- users; a grantee is a PostgreSQL role name).
CREATE TABLE IF NOT EXISTS oracompat.system_privilege (
  grantee name NOT NULL,
  privilege text NOT NULL,
  admin_option boolean NOT NULL DEFAULT false,
  PRIMARY KEY (grantee, privilege)
);
GRANT SELECT ON oracompat.system_privilege TO PUBLIC;

INSERT INTO oracompat.system_privilege (grantee, privilege)
SELECT 'vlm', p FROM unnest(ARRAY['SELECT ANY TABLE', 'CREATE ANY SEQUENCE', 'SELECT ANY SEQUENCE',
                                  'DROP ANY SEQUENCE', 'DROP ANY TABLE', 'CREATE ANY VIEW', 'DROP ANY VIEW',
                                  'CREATE ANY TRIGGER', 'CREATE ANY PROCEDURE', 'EXECUTE ANY PROCEDURE',
                                  'ALTER ANY TABLE', 'DROP ANY INDEX', 'ALTER ANY INDEX', 'CREATE ANY INDEX',
                                  'ANALYZE ANY', 'DROP ANY PROCEDURE']) p
ON CONFLICT DO NOTHING;

CREATE OR REPLACE VIEW oracompat.user_sys_privs AS
  SELECT oracompat.oracle_name(current_user) AS username, 'CREATE SESSION'::text AS privilege,
         'NO'::text AS admin_option
  UNION
  SELECT oracompat.oracle_name(current_user), p, 'NO'
    FROM unnest(ARRAY['CREATE TABLE', 'CREATE VIEW', 'CREATE SEQUENCE', 'CREATE PROCEDURE',
                      'CREATE TRIGGER', 'UNLIMITED TABLESPACE']) p
   WHERE EXISTS (SELECT FROM pg_namespace n
                  WHERE n.nspname = current_user AND has_schema_privilege(n.oid, 'CREATE'))
  UNION
  SELECT oracompat.oracle_name(current_user), privilege, CASE WHEN admin_option THEN 'YES' ELSE 'NO' END
    FROM oracompat.system_privilege WHERE grantee = current_user;

CREATE OR REPLACE VIEW oracompat.role_sys_privs AS
  SELECT oracompat.oracle_name(g.grantee) AS role, g.privilege,
         CASE WHEN g.admin_option THEN 'YES' ELSE 'NO' END AS admin_option
    FROM oracompat.system_privilege g JOIN pg_roles r ON r.rolname = g.grantee
   WHERE NOT r.rolcanlogin AND pg_has_role(current_user, r.oid, 'MEMBER');

CREATE OR REPLACE VIEW oracompat.session_privs AS
  SELECT privilege FROM oracompat.user_sys_privs UNION SELECT privilege FROM oracompat.role_sys_privs;

-- The release and settings of the one release the stand-in reports.
CREATE OR REPLACE VIEW oracompat."v$version" AS
  SELECT banner FROM (VALUES (1, 'Oracle9i Enterprise Edition Release 9.2.0.1.0 - Production'),
                             (2, 'PL/SQL Release 9.2.0.1.0 - Production'),
                             (3, 'CORE	9.2.0.1.0	Production'),
                             (4, 'NLSRTL Version 9.2.0.1.0 - Production')) v(k, banner);

CREATE OR REPLACE VIEW oracompat."v$parameter" AS
  SELECT name, value, type::numeric, 'TRUE'::text AS isdefault
    FROM (VALUES ('open_cursors', '300', 3), ('compatible', '9.2.0.0.0', 2),
                 ('db_block_size', '8192', 3), ('processes', '150', 3),
                 ('nls_language', 'AMERICAN', 2), ('nls_territory', 'AMERICA', 2),
                 ('nls_date_format', 'DD-MON-RR', 2)) p(name, value, type);

CREATE OR REPLACE VIEW oracompat.nls_database_parameters AS
  SELECT parameter, value
    FROM (VALUES ('NLS_LANGUAGE', 'AMERICAN'), ('NLS_TERRITORY', 'AMERICA'),
                 ('NLS_CHARACTERSET', 'AL32UTF8'), ('NLS_NCHAR_CHARACTERSET', 'AL16UTF16'),
                 ('NLS_NUMERIC_CHARACTERS', '.,'), ('NLS_DATE_FORMAT', 'DD-MON-RR'),
                 ('NLS_RDBMS_VERSION', '9.2.0.1.0')) p(parameter, value);

GRANT SELECT ON oracompat.dictionary_schema, oracompat.dictionary_column, oracompat.rowid_index,
  oracompat.not_null_constraint, oracompat.package_schema,
  oracompat.table_grant,
  oracompat.all_tables, oracompat.user_tables, oracompat.all_views, oracompat.all_tab_columns, oracompat.user_tab_columns,
  oracompat.all_indexes, oracompat.user_indexes, oracompat.all_ind_columns, oracompat.user_ind_columns,
  oracompat.all_constraints, oracompat.user_constraints, oracompat.all_cons_columns, oracompat.all_sequences,
  oracompat.user_sequences, oracompat.all_objects, oracompat.user_objects, oracompat.user_segments,
  oracompat.all_users, oracompat.user_tab_privs,
  oracompat.all_tab_privs, oracompat.user_sys_privs, oracompat.role_sys_privs, oracompat.session_privs,
  oracompat."v$version", oracompat."v$parameter", oracompat.nls_database_parameters TO PUBLIC;
