-- ALTER TABLE ... DROP PRIMARY KEY: the key's constraint is found by kind,
-- whatever its name.
CREATE OR REPLACE FUNCTION oracompat.drop_primary_key(table_name text) RETURNS void
  LANGUAGE plpgsql
  AS $$
DECLARE
  table_oid oid := table_name::regclass;
  key_name name;
BEGIN
  SELECT conname INTO key_name FROM pg_constraint WHERE conrelid = table_oid AND contype = 'p';
  IF key_name IS NULL THEN
    RAISE EXCEPTION 'ORA-02441: Cannot drop nonexistent primary key' USING ERRCODE = '42704';
  END IF;
  EXECUTE format('ALTER TABLE %s DROP CONSTRAINT %I', table_oid::regclass, key_name);
END
$$;
