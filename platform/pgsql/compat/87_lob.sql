-- Empty LOB values: a LOB column holding one is not NULL and has length 0.
CREATE OR REPLACE FUNCTION oracompat.empty_blob() RETURNS bytea
  LANGUAGE sql IMMUTABLE AS $$SELECT '\x'::bytea$$;
CREATE OR REPLACE FUNCTION oracompat.empty_clob() RETURNS text
  LANGUAGE sql IMMUTABLE AS $$SELECT ''::text$$;
GRANT EXECUTE ON FUNCTION oracompat.empty_blob(), oracompat.empty_clob() TO PUBLIC;
