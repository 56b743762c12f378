-- ROWID: every table of a login's schema (and every temporary table) has a
-- hidden last column "rowid": 18 digits drawn from one sequence, so that
-- row ids are unique across tables, order like the insertions, compare as
-- text and stay with their row through updates. The column is last so that
-- an INSERT without a column list fills the visible columns; the call
-- layer hides it from select lists and the dictionary views leave it out.
CREATE SEQUENCE IF NOT EXISTS oracompat.rowid_sequence;
GRANT USAGE ON SEQUENCE oracompat.rowid_sequence TO PUBLIC;

CREATE OR REPLACE FUNCTION oracompat.new_rowid() RETURNS varchar
  LANGUAGE sql VOLATILE PARALLEL SAFE
  AS $$ SELECT lpad(nextval('oracompat.rowid_sequence')::text, 18, '0') $$;

-- Gives a table its row id column, or moves it behind columns added since
-- (keeping every row's id). It runs as the role whose DDL made or altered
-- the table: the copy of the ids runs the table's own code (constraints,
-- index expressions), which must never get more rights than that role has.
CREATE OR REPLACE FUNCTION oracompat.keep_rowid_last(table_oid oid) RETURNS void
  LANGUAGE plpgsql SECURITY INVOKER
  SET search_path = pg_catalog, pg_temp
  AS $$
DECLARE
  table_name text := table_oid::regclass::text;
  index_name text := quote_ident(left((SELECT relname FROM pg_class WHERE oid = table_oid), 50) || '_rowid$');
  last_column int2;
  rowid_column int2;
  has_default boolean;
  paused_table text[];
  paused_trigger text[];
  paused_mode text[];
  k int;
  named_index regclass;
BEGIN
  SELECT max(attnum) INTO last_column FROM pg_attribute
   WHERE attrelid = table_oid AND attnum > 0 AND NOT attisdropped;
  SELECT attnum, atthasdef INTO rowid_column, has_default FROM pg_attribute
   WHERE attrelid = table_oid AND attname = 'rowid' AND NOT attisdropped;
  IF rowid_column = last_column AND has_default THEN
    -- A renamed table takes its row-id index's name along, so that the old
    -- name is free for a new table.
    SELECT x.indexrelid::regclass INTO named_index FROM pg_index x
      JOIN pg_class i ON i.oid = x.indexrelid
     WHERE x.indrelid = table_oid AND i.relname LIKE '%\_rowid$' ESCAPE '\'
       AND quote_ident(i.relname) <> index_name;
    IF named_index IS NOT NULL THEN
      EXECUTE format('ALTER INDEX %s RENAME TO %s', named_index, index_name);
    END IF;
    RETURN;
  END IF;
  PERFORM set_config('oracompat.rowid_work', 'on', true);
  IF rowid_column IS NOT NULL AND has_default THEN
    EXECUTE format('ALTER TABLE %s RENAME COLUMN rowid TO "rowid$moving"', table_name);
    EXECUTE format('ALTER TABLE %s ADD COLUMN rowid varchar(18) COLLATE "C"', table_name);
    -- The copy fires none of the table's own triggers: each enabled one is
    -- switched off for it and back on in its former mode.
    SELECT coalesce(array_agg(t.tgrelid::regclass::text ORDER BY p.level, t.tgname), '{}'),
           coalesce(array_agg(quote_ident(t.tgname) ORDER BY p.level, t.tgname), '{}'),
           coalesce(array_agg(CASE t.tgenabled WHEN 'A' THEN 'ALWAYS' WHEN 'R' THEN 'REPLICA' ELSE '' END
                              ORDER BY p.level, t.tgname), '{}')
      INTO paused_table, paused_trigger, paused_mode
      FROM (SELECT table_oid::regclass AS relid, 0 AS level
            UNION SELECT relid, level FROM pg_partition_tree(table_oid)) p
      JOIN pg_trigger t ON t.tgrelid = p.relid
     WHERE NOT t.tgisinternal AND t.tgenabled <> 'D';
    FOR k IN 1 .. cardinality(paused_table) LOOP
      EXECUTE format('ALTER TABLE %s DISABLE TRIGGER %s', paused_table[k], paused_trigger[k]);
    END LOOP;
    EXECUTE format('UPDATE %s SET rowid = "rowid$moving"', table_name);
    FOR k IN 1 .. cardinality(paused_table) LOOP
      EXECUTE format('ALTER TABLE %s ENABLE %s TRIGGER %s', paused_table[k], paused_mode[k],
                     paused_trigger[k]);
    END LOOP;
    EXECUTE format('ALTER TABLE %s DROP COLUMN "rowid$moving", '
                   'ALTER COLUMN rowid SET DEFAULT oracompat.new_rowid(), '
                   'ALTER COLUMN rowid SET NOT NULL', table_name);
  ELSE
    -- A column copied by CREATE TABLE AS from another table's ids goes.
    IF rowid_column IS NOT NULL THEN
      EXECUTE format('ALTER TABLE %s DROP COLUMN rowid', table_name);
    END IF;
    EXECUTE format('ALTER TABLE %s ADD COLUMN rowid varchar(18) COLLATE "C" NOT NULL '
                   'DEFAULT oracompat.new_rowid()', table_name);
  END IF;
  EXECUTE format('CREATE UNIQUE INDEX %s ON %s (rowid)', index_name, table_name);
  PERFORM set_config('oracompat.rowid_work', 'off', true);
END
$$;
GRANT EXECUTE ON FUNCTION oracompat.keep_rowid_last(oid) TO PUBLIC;

CREATE OR REPLACE FUNCTION oracompat.give_rowids() RETURNS event_trigger
  LANGUAGE plpgsql SECURITY INVOKER
  SET search_path = pg_catalog, pg_temp
  AS $$
DECLARE
  made record;
BEGIN
  IF current_setting('oracompat.rowid_work', true) = 'on' THEN
    RETURN;
  END IF;
  FOR made IN
    SELECT DISTINCT c.oid FROM pg_event_trigger_ddl_commands() d
      JOIN pg_class c ON c.oid = d.objid
      JOIN pg_namespace n ON n.oid = c.relnamespace
      JOIN pg_roles r ON r.oid = n.nspowner
     WHERE d.classid = 'pg_class'::regclass AND d.objsubid = 0 AND c.relkind IN ('r', 'p')
       AND (c.relpersistence = 't' OR (NOT r.rolsuper AND n.nspname NOT LIKE 'pg\_%'
                                       AND n.nspname <> 'information_schema'))
  LOOP
    PERFORM oracompat.keep_rowid_last(made.oid);
  END LOOP;
END
$$;

DO $$
BEGIN
  IF NOT EXISTS (SELECT FROM pg_event_trigger WHERE evtname = 'oracompat_give_rowids') THEN
    CREATE EVENT TRIGGER oracompat_give_rowids ON ddl_command_end
      WHEN TAG IN ('CREATE TABLE', 'CREATE TABLE AS', 'SELECT INTO', 'ALTER TABLE')
      EXECUTE FUNCTION oracompat.give_rowids();
  END IF;
END
$$;
