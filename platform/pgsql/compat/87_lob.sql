-- Empty LOB values: a LOB column holding one is not NULL and has length 0.
CREATE OR REPLACE FUNCTION oracompat.empty_blob() RETURNS bytea
  LANGUAGE sql IMMUTABLE AS $$SELECT '\x'::bytea$$;
CREATE OR REPLACE FUNCTION oracompat.empty_clob() RETURNS text
  LANGUAGE sql IMMUTABLE AS $$SELECT ''::text$$;
GRANT EXECUTE ON FUNCTION oracompat.empty_blob(), oracompat.empty_clob() TO PUBLIC;

-- TO_LOB of a LONG RAW or LONG value: the stand-in keeps both kinds in
-- the same type as their LOBs.
CREATE OR REPLACE FUNCTION oracompat.to_lob(value bytea) RETURNS bytea
  LANGUAGE sql IMMUTABLE AS $$SELECT value$$;
CREATE OR REPLACE FUNCTION oracompat.to_lob(value text) RETURNS text
  LANGUAGE sql IMMUTABLE AS $$SELECT value$$;
GRANT EXECUTE ON FUNCTION oracompat.to_lob(bytea), oracompat.to_lob(text) TO PUBLIC;
