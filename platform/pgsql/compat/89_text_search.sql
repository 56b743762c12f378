-- Oracle Text on PostgreSQL full text search. A CONTEXT index is a GIN
-- index on to_tsvector('simple', column): words lower-cased, no stemming,
-- no stop words. It is current at commit, so a synchronisation only checks
-- that the index exists. The index's PARAMETERS text is kept as its
-- comment, not read.

CREATE SCHEMA IF NOT EXISTS ctx_ddl;
GRANT USAGE ON SCHEMA ctx_ddl TO PUBLIC;

CREATE OR REPLACE FUNCTION oracompat.create_context_index(index_name text, table_text text,
                                                          column_text text, parameters text)
  RETURNS void LANGUAGE plpgsql
  AS $$
DECLARE
  relation regclass := to_regclass(table_text);
  column_type regtype;
BEGIN
  IF relation IS NULL THEN
    RAISE EXCEPTION 'ORA-00942: table or view does not exist' USING ERRCODE = '42P01';
  END IF;
  SELECT atttypid::regtype INTO column_type FROM pg_attribute
   WHERE attrelid = relation AND attname = column_text AND attnum > 0 AND NOT attisdropped;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'ORA-00904: "%": invalid identifier', oracompat.oracle_name(column_text) USING ERRCODE = '42703';
  END IF;
  IF column_type NOT IN ('text'::regtype, 'character varying'::regtype, 'character'::regtype) THEN
    RAISE EXCEPTION 'ORA-29855: error occurred in the execution of ODCIINDEXCREATE routine'
      USING ERRCODE = '42804';
  END IF;
  EXECUTE format('CREATE INDEX %I ON %s USING gin (to_tsvector(''simple'', %I))',
                 index_name, relation, column_text);
  IF parameters IS NOT NULL THEN
    EXECUTE format('COMMENT ON INDEX %I.%I IS %L',
                   (SELECT n.nspname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
                     WHERE c.oid = relation), index_name, parameters);
  END IF;
END $$;

-- The text query of CONTAINS as a tsquery: words joined by blanks are a
-- phrase, AND or & is &, OR or | is |, NOT or ~ is "and not", a trailing %
-- makes a word a prefix, braces quote a word, parentheses group. Anything
-- else raises ORA-29902.
CREATE OR REPLACE FUNCTION oracompat.ctx_query(query text) RETURNS tsquery
  LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE
  AS $$
DECLARE
  token text;
  operand text;
  built text := '';
  phrase text := '';
  after_group boolean := false;
  expect_operand boolean := true;
  depth integer := 0;
  invalid constant text := 'ORA-29902: error in executing ODCIIndexStart() routine';
BEGIN
  FOR token IN SELECT m[1] FROM regexp_matches(query, '(\{[^{}]*\}|[&|~(){}]|[^\s&|~(){}]+)', 'g') AS m LOOP
    IF token IN ('&', '|', '~') OR upper(token) IN ('AND', 'OR', 'NOT') THEN
      IF expect_operand THEN
        RAISE EXCEPTION '%', invalid USING ERRCODE = '42601';
      END IF;
      IF phrase <> '' THEN
        built := built || '(' || phrase || ')';
        phrase := '';
      END IF;
      built := built || CASE WHEN token = '&' OR upper(token) = 'AND' THEN ' & '
                             WHEN token = '|' OR upper(token) = 'OR' THEN ' | '
                             ELSE ' & !' END;
      expect_operand := true;
      after_group := false;
    ELSIF token = '(' THEN
      IF NOT expect_operand THEN
        RAISE EXCEPTION '%', invalid USING ERRCODE = '42601';
      END IF;
      built := built || '(';
      depth := depth + 1;
    ELSIF token = ')' THEN
      IF expect_operand OR depth = 0 THEN
        RAISE EXCEPTION '%', invalid USING ERRCODE = '42601';
      END IF;
      IF phrase <> '' THEN
        built := built || '(' || phrase || ')';
        phrase := '';
      END IF;
      built := built || ')';
      depth := depth - 1;
      after_group := true;
    ELSE
      IF after_group OR token IN ('{', '}') THEN
        RAISE EXCEPTION '%', invalid USING ERRCODE = '42601';
      END IF;
      IF left(token, 1) = '{' THEN
        operand := substr(token, 2, length(token) - 2);
      ELSE
        operand := regexp_replace(token, '%$', '');
      END IF;
      IF btrim(operand) = '' OR (left(token, 1) <> '{' AND position('%' IN operand) > 0) THEN
        RAISE EXCEPTION '%', invalid USING ERRCODE = '42601';
      END IF;
      operand := '''' || replace(replace(operand, '\', '\\'), '''', '''''') || ''''
                 || CASE WHEN left(token, 1) <> '{' AND right(token, 1) = '%' THEN ':*' ELSE '' END;
      phrase := CASE WHEN phrase = '' THEN operand ELSE phrase || ' <-> ' || operand END;
      expect_operand := false;
    END IF;
  END LOOP;
  IF expect_operand OR depth <> 0 THEN
    RAISE EXCEPTION '%', invalid USING ERRCODE = '42601';
  END IF;
  IF phrase <> '' THEN
    built := built || '(' || phrase || ')';
  END IF;
  RETURN to_tsquery('simple', built);
END $$;

-- CTXSYS.CTX_DDL.SYNC_INDEX: ORA-20000 for an index that does not exist.
CREATE OR REPLACE PROCEDURE ctx_ddl.sync_index(idx_name text, memory text DEFAULT NULL)
  LANGUAGE plpgsql
  AS $$
DECLARE
  parts text[] := string_to_array(idx_name, '.');
  found_index oid;
BEGIN
  SELECT ic.oid INTO found_index
    FROM pg_class ic JOIN pg_namespace n ON n.oid = ic.relnamespace
   WHERE ic.relkind = 'i'
     AND ic.relname = oracompat.pg_name_as_written(parts[cardinality(parts)])
     AND CASE WHEN cardinality(parts) = 2 THEN n.nspname = oracompat.pg_name_as_written(parts[1])
              ELSE n.oid = ANY (current_schemas(false)::regnamespace[]) END
     AND oracompat.is_context_index(ic.oid);
  IF found_index IS NULL OR cardinality(parts) > 2 THEN
    RAISE EXCEPTION 'ORA-20000: Oracle Text error: DRG-10502: index % does not exist',
      upper(idx_name) USING ERRCODE = 'P0001';
  END IF;
END $$;
GRANT EXECUTE ON PROCEDURE ctx_ddl.sync_index(text, text) TO PUBLIC;
