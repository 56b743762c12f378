-- The spatial object types of the schema MDSYS, their constructors, the
-- geometry metadata views, the spatial index and the window filter.
--
-- SDO_GEOMETRY is a composite type; its element information and ordinates
-- are numeric arrays. A spatial index is a GiST index over the geometry's
-- bounding box (mdsys.sdo_box); the translator turns
-- "sdo_filter(g, w, ...) = 'TRUE'" into a box overlap that uses it.
-- PostGIS serves the exact interaction test and the coordinate systems.

CREATE SCHEMA IF NOT EXISTS mdsys;
GRANT USAGE ON SCHEMA mdsys TO PUBLIC;
CREATE SCHEMA IF NOT EXISTS postgis;
GRANT USAGE ON SCHEMA postgis TO PUBLIC;
CREATE EXTENSION IF NOT EXISTS postgis SCHEMA postgis;

DO $$
BEGIN
  CREATE TYPE mdsys.sdo_point_type AS (x numeric, y numeric, z numeric);
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$
BEGIN
  CREATE DOMAIN mdsys.sdo_elem_info_array AS numeric[]
    CHECK (cardinality(VALUE) <= 1048576);
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$
BEGIN
  CREATE DOMAIN mdsys.sdo_ordinate_array AS numeric[]
    CHECK (cardinality(VALUE) <= 1048576);
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$
BEGIN
  CREATE TYPE mdsys.sdo_geometry AS (
    sdo_gtype numeric, sdo_srid numeric, sdo_point mdsys.sdo_point_type,
    sdo_elem_info mdsys.sdo_elem_info_array, sdo_ordinates mdsys.sdo_ordinate_array);
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$
BEGIN
  CREATE TYPE mdsys.sdo_dim_element AS (
    sdo_dimname varchar(64), sdo_lb numeric, sdo_ub numeric, sdo_tolerance numeric);
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$
BEGIN
  CREATE DOMAIN mdsys.sdo_dim_array AS mdsys.sdo_dim_element[]
    CHECK (cardinality(VALUE) <= 4);
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;

-- Constructors, called as Oracle calls them.
CREATE OR REPLACE FUNCTION mdsys.sdo_point_type(x numeric, y numeric, z numeric)
  RETURNS mdsys.sdo_point_type LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT ROW(x, y, z)::mdsys.sdo_point_type $$;
CREATE OR REPLACE FUNCTION mdsys.sdo_elem_info_array(VARIADIC elements numeric[])
  RETURNS mdsys.sdo_elem_info_array LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT elements::mdsys.sdo_elem_info_array $$;
CREATE OR REPLACE FUNCTION mdsys.sdo_elem_info_array()
  RETURNS mdsys.sdo_elem_info_array LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT '{}'::mdsys.sdo_elem_info_array $$;
CREATE OR REPLACE FUNCTION mdsys.sdo_ordinate_array(VARIADIC elements numeric[])
  RETURNS mdsys.sdo_ordinate_array LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT elements::mdsys.sdo_ordinate_array $$;
CREATE OR REPLACE FUNCTION mdsys.sdo_ordinate_array()
  RETURNS mdsys.sdo_ordinate_array LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT '{}'::mdsys.sdo_ordinate_array $$;
CREATE OR REPLACE FUNCTION mdsys.sdo_geometry(gtype numeric, srid numeric,
    point mdsys.sdo_point_type, elem_info mdsys.sdo_elem_info_array,
    ordinates mdsys.sdo_ordinate_array)
  RETURNS mdsys.sdo_geometry LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT ROW(gtype, srid, point, elem_info, ordinates)::mdsys.sdo_geometry $$;
CREATE OR REPLACE FUNCTION mdsys.sdo_dim_element(name varchar, lb numeric, ub numeric,
    tolerance numeric)
  RETURNS mdsys.sdo_dim_element LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT ROW(name, lb, ub, tolerance)::mdsys.sdo_dim_element $$;
CREATE OR REPLACE FUNCTION mdsys.sdo_dim_array(VARIADIC elements mdsys.sdo_dim_element[])
  RETURNS mdsys.sdo_dim_array LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT elements::mdsys.sdo_dim_array $$;

-- The number of ordinates per point: the D of a gtype DLTT, else 2.
CREATE OR REPLACE FUNCTION mdsys.sdo_dimensions(g mdsys.sdo_geometry) RETURNS int
  LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT CASE WHEN (g).sdo_gtype >= 1000 THEN greatest(trunc((g).sdo_gtype / 1000)::int, 2)
                    ELSE 2 END $$;

-- The bounding box of a geometry in x and y: of its ordinates, or of its
-- point when it has none. NULL for a null or empty geometry. One pass over
-- the ordinates: the dimension count is taken once (OFFSET 0 keeps it from
-- being pulled into the filter of each ordinate, which would read the whole
-- stored geometry again per ordinate). Its cost tells the planner to read
-- the boxes a spatial index keeps rather than make each row's again.
CREATE OR REPLACE FUNCTION mdsys.sdo_box(g mdsys.sdo_geometry) RETURNS box
  LANGUAGE sql IMMUTABLE PARALLEL SAFE COST 10000
  AS $$
  SELECT CASE
    WHEN cardinality((g).sdo_ordinates) >= 2 THEN (
      SELECT box(point(min(o.v) FILTER (WHERE (o.i - 1) % d.n = 0), min(o.v) FILTER (WHERE (o.i - 1) % d.n = 1)),
                 point(max(o.v) FILTER (WHERE (o.i - 1) % d.n = 0), max(o.v) FILTER (WHERE (o.i - 1) % d.n = 1)))
        FROM (SELECT mdsys.sdo_dimensions(g) AS n OFFSET 0) d,
             unnest((g).sdo_ordinates) WITH ORDINALITY AS o(v, i)
       WHERE o.v IS NOT NULL AND o.v <> 'NaN')
    WHEN ((g).sdo_point).x IS NOT NULL AND ((g).sdo_point).y IS NOT NULL THEN
      box(point(((g).sdo_point).x, ((g).sdo_point).y))
  END $$;

-- The window filter outside a WHERE clause the translator rewrites.
CREATE OR REPLACE FUNCTION mdsys.sdo_filter(geometry mdsys.sdo_geometry, area mdsys.sdo_geometry,
    params varchar DEFAULT NULL) RETURNS varchar
  LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT CASE WHEN mdsys.sdo_box(geometry) && mdsys.sdo_box(area) THEN 'TRUE' ELSE 'FALSE' END $$;

-- The geometry as PostGIS sees it: points, lines and polygons whose
-- edges are straight or circular arcs, and rectangles. Compound elements
-- and circles are refused (ORA-13199) rather than approximated.
CREATE OR REPLACE FUNCTION mdsys.sdo_postgis(g mdsys.sdo_geometry) RETURNS postgis.geometry
  LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE
  SET search_path = postgis, pg_catalog
  AS $$
DECLARE
  d int := mdsys.sdo_dimensions(g);
  info numeric[] := (g).sdo_elem_info;
  ords numeric[] := (g).sdo_ordinates;
  parts text[] := '{}';
  polygon text := NULL;
  k int;
  first int;
  last int;
  etype int;
  interp int;
  coords text;
  x0 numeric; y0 numeric; x1 numeric; y1 numeric;
BEGIN
  IF g IS NULL THEN
    RETURN NULL;
  END IF;
  IF info IS NULL OR cardinality(info) = 0 THEN
    IF ((g).sdo_point).x IS NULL THEN
      RETURN NULL;
    END IF;
    RETURN ST_MakePoint(((g).sdo_point).x, ((g).sdo_point).y);
  END IF;
  k := 1;
  WHILE k + 2 <= cardinality(info) LOOP
    first := info[k];
    etype := info[k + 1];
    interp := info[k + 2];
    last := CASE WHEN k + 3 <= cardinality(info) THEN info[k + 3] - 1 ELSE cardinality(ords) END;
    SELECT string_agg(ords[i] || ' ' || ords[i + 1], ',' ORDER BY i) INTO coords
      FROM generate_series(first, last - 1, d) AS i;
    IF etype = 1 THEN
      parts := parts || ('MULTIPOINT(' || coords || ')');
    ELSIF etype = 2 AND interp IN (1, 2) THEN
      parts := parts || (CASE interp WHEN 1 THEN 'LINESTRING(' ELSE 'CIRCULARSTRING(' END || coords || ')');
    ELSIF etype IN (1003, 2003) AND interp IN (1, 2, 3) THEN
      IF interp = 3 THEN
        x0 := ords[first]; y0 := ords[first + 1]; x1 := ords[first + d]; y1 := ords[first + d + 1];
        coords := format('%s %s,%s %s,%s %s,%s %s,%s %s', x0, y0, x1, y0, x1, y1, x0, y1, x0, y0);
      END IF;
      coords := CASE interp WHEN 2 THEN 'CIRCULARSTRING(' || coords || ')' ELSE '(' || coords || ')' END;
      IF etype = 1003 THEN
        IF polygon IS NOT NULL THEN
          parts := parts || ('CURVEPOLYGON(' || polygon || ')');
        END IF;
        polygon := coords;
      ELSIF polygon IS NOT NULL THEN
        polygon := polygon || ',' || coords;
      END IF;
    ELSIF etype <> 0 THEN
      RAISE EXCEPTION 'ORA-13199: element type % with interpretation % is not supported', etype, interp;
    END IF;
    k := k + 3;
  END LOOP;
  IF polygon IS NOT NULL THEN
    parts := parts || ('CURVEPOLYGON(' || polygon || ')');
  END IF;
  RETURN ST_CurveToLine(ST_GeomFromText('GEOMETRYCOLLECTION(' || array_to_string(parts, ',') || ')'));
END $$;

CREATE OR REPLACE FUNCTION mdsys.sdo_anyinteract(geometry mdsys.sdo_geometry, area mdsys.sdo_geometry)
  RETURNS varchar LANGUAGE sql IMMUTABLE PARALLEL SAFE
  SET search_path = postgis, pg_catalog
  AS $$ SELECT CASE WHEN mdsys.sdo_box(geometry) && mdsys.sdo_box(area)
                         AND ST_Intersects(mdsys.sdo_postgis(geometry), mdsys.sdo_postgis(area))
                    THEN 'TRUE' ELSE 'FALSE' END $$;

-- Coordinate systems, by the ids PostGIS knows them under.
CREATE OR REPLACE VIEW mdsys.cs_srs AS
  SELECT substring(s.srtext from '^[A-Z_]+\["([^"]*)"')::varchar(68) AS cs_name,
         s.srid::numeric AS srid, s.auth_srid::numeric AS auth_srid,
         s.auth_name::varchar(256) AS auth_name, s.srtext::varchar(2046) AS wktext,
         NULL::mdsys.sdo_geometry AS cs_bounds
    FROM postgis.spatial_ref_sys s;
GRANT SELECT ON mdsys.cs_srs TO PUBLIC;

-- The rectangle of the x and y extent of a geometry column, given as table
-- ("OWNER.TABLE" or "TABLE") and column; NULL when no row has a geometry.
CREATE SCHEMA IF NOT EXISTS sdo_tune;
GRANT USAGE ON SCHEMA sdo_tune TO PUBLIC;
CREATE OR REPLACE FUNCTION sdo_tune.extent_of(table_name varchar, column_name varchar)
  RETURNS mdsys.sdo_geometry LANGUAGE plpgsql STABLE
  AS $$
DECLARE
  relation regclass;
  extent box;
BEGIN
  relation := to_regclass(array_to_string(ARRAY(
      SELECT quote_ident(oracompat.pg_name_as_written(part)) FROM unnest(string_to_array(table_name, '.')) part), '.'));
  IF relation IS NULL OR NOT EXISTS (
      SELECT FROM pg_attribute WHERE attrelid = relation AND attname = oracompat.pg_name_as_written(column_name)
         AND atttypid = 'mdsys.sdo_geometry'::regtype AND NOT attisdropped) THEN
    RAISE EXCEPTION 'ORA-13000: dimension number is out of range' USING HINT = 'no geometry column';
  END IF;
  EXECUTE format('SELECT box(point(min((b[1])[0]), min((b[1])[1])), point(max((b[0])[0]), max((b[0])[1]))) '
                 'FROM (SELECT mdsys.sdo_box(%I) AS b FROM %s) boxes',
                 oracompat.pg_name_as_written(column_name), relation) INTO extent;
  IF extent IS NULL THEN
    RETURN NULL;
  END IF;
  RETURN mdsys.sdo_geometry(2003, NULL, NULL, mdsys.sdo_elem_info_array(1, 1003, 3),
      mdsys.sdo_ordinate_array((extent[1])[0]::numeric, (extent[1])[1]::numeric,
                               (extent[0])[0]::numeric, (extent[0])[1]::numeric));
END $$;

-- SDO_AGGR_MBR: the rectangle of the x and y extent of the geometries it
-- aggregates; NULL when none has one.
CREATE OR REPLACE FUNCTION mdsys.sdo_aggr_mbr_step(extent box, g mdsys.sdo_geometry) RETURNS box
  LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT CASE WHEN mdsys.sdo_box(g) IS NULL THEN extent
                    WHEN extent IS NULL THEN mdsys.sdo_box(g)
                    ELSE bound_box(extent, mdsys.sdo_box(g)) END $$;
CREATE OR REPLACE FUNCTION mdsys.sdo_aggr_mbr_final(extent box) RETURNS mdsys.sdo_geometry
  LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT CASE WHEN extent IS NULL THEN NULL ELSE
    mdsys.sdo_geometry(2003, NULL, NULL, mdsys.sdo_elem_info_array(1, 1003, 3),
      mdsys.sdo_ordinate_array((extent[1])[0]::numeric, (extent[1])[1]::numeric,
                               (extent[0])[0]::numeric, (extent[0])[1]::numeric)) END $$;
CREATE OR REPLACE AGGREGATE mdsys.sdo_aggr_mbr(mdsys.sdo_geometry) (
  SFUNC = mdsys.sdo_aggr_mbr_step, STYPE = box, FINALFUNC = mdsys.sdo_aggr_mbr_final);

-- A search window in a geodetic system: the window with that system's id.
CREATE SCHEMA IF NOT EXISTS sdo_cs;
GRANT USAGE ON SCHEMA sdo_cs TO PUBLIC;
CREATE OR REPLACE FUNCTION sdo_cs.viewport_transform(g mdsys.sdo_geometry, srid numeric)
  RETURNS mdsys.sdo_geometry LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT mdsys.sdo_geometry((g).sdo_gtype, srid, (g).sdo_point, (g).sdo_elem_info, (g).sdo_ordinates) $$;

-- Geometry metadata: one row per geometry column, written through
-- USER_SDO_GEOM_METADATA as the user who owns the table.
CREATE TABLE IF NOT EXISTS mdsys.sdo_geom_metadata_table (
  sdo_owner varchar(32) NOT NULL,
  sdo_table_name varchar(32) NOT NULL,
  sdo_column_name varchar(1024) NOT NULL,
  sdo_diminfo mdsys.sdo_dim_array,
  sdo_srid numeric,
  PRIMARY KEY (sdo_owner, sdo_table_name, sdo_column_name));

CREATE OR REPLACE VIEW oracompat.all_sdo_geom_metadata AS
  SELECT m.sdo_owner AS owner, m.sdo_table_name AS table_name, m.sdo_column_name AS column_name,
         m.sdo_diminfo AS diminfo, m.sdo_srid AS srid
    FROM mdsys.sdo_geom_metadata_table m
   WHERE m.sdo_owner = oracompat.oracle_name(current_user)
      OR EXISTS (SELECT FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
                  WHERE n.nspname = oracompat.pg_name(m.sdo_owner)
                    AND c.relname = oracompat.pg_name(m.sdo_table_name)
                    AND has_table_privilege(c.oid, 'SELECT'));

CREATE OR REPLACE VIEW oracompat.user_sdo_geom_metadata AS
  SELECT m.sdo_table_name AS table_name, m.sdo_column_name AS column_name,
         m.sdo_diminfo AS diminfo, m.sdo_srid AS srid
    FROM mdsys.sdo_geom_metadata_table m
   WHERE m.sdo_owner = oracompat.oracle_name(current_user);

-- Each user writes only the rows of the tables it owns.
ALTER TABLE mdsys.sdo_geom_metadata_table ENABLE ROW LEVEL SECURITY;
DROP POLICY IF EXISTS own_rows ON mdsys.sdo_geom_metadata_table;
CREATE POLICY own_rows ON mdsys.sdo_geom_metadata_table
  USING (sdo_owner = oracompat.oracle_name(current_user));
GRANT SELECT, INSERT, DELETE ON mdsys.sdo_geom_metadata_table TO PUBLIC;

CREATE OR REPLACE FUNCTION mdsys.write_user_geom_metadata() RETURNS trigger
  LANGUAGE plpgsql
  SET search_path = pg_catalog, pg_temp
  AS $$
DECLARE
  owner varchar := oracompat.oracle_name(current_user);
BEGIN
  IF TG_OP IN ('DELETE', 'UPDATE') THEN
    DELETE FROM mdsys.sdo_geom_metadata_table
     WHERE sdo_owner = owner AND sdo_table_name = OLD.table_name AND sdo_column_name = OLD.column_name;
  END IF;
  IF TG_OP IN ('INSERT', 'UPDATE') THEN
    BEGIN
      INSERT INTO mdsys.sdo_geom_metadata_table
        VALUES (owner, upper(NEW.table_name), upper(NEW.column_name), NEW.diminfo, NEW.srid);
    EXCEPTION WHEN unique_violation THEN
      RAISE EXCEPTION 'ORA-13223: duplicate entry for %.% in SDO_GEOM_METADATA',
        upper(NEW.table_name), upper(NEW.column_name) USING ERRCODE = '23505';
    END;
    RETURN NEW;
  END IF;
  RETURN OLD;
END $$;

DROP TRIGGER IF EXISTS write_metadata ON oracompat.user_sdo_geom_metadata;
CREATE TRIGGER write_metadata INSTEAD OF INSERT OR UPDATE OR DELETE ON oracompat.user_sdo_geom_metadata
  FOR EACH ROW EXECUTE FUNCTION mdsys.write_user_geom_metadata();
GRANT SELECT ON oracompat.all_sdo_geom_metadata TO PUBLIC;
GRANT SELECT, INSERT, UPDATE, DELETE ON oracompat.user_sdo_geom_metadata TO PUBLIC;

-- Spatial indexes: "CREATE INDEX i ON t(c) INDEXTYPE IS MDSYS.SPATIAL_INDEX"
-- makes a GiST index of the boxes of column c. A second one on the same
-- column is refused as Oracle refuses it (ORA-29879).
CREATE OR REPLACE FUNCTION mdsys.create_spatial_index(index_name text, table_text text, column_text text)
  RETURNS void LANGUAGE plpgsql
  AS $$
DECLARE
  relation regclass := to_regclass(table_text);
  column_type oid;
BEGIN
  IF relation IS NULL THEN
    RAISE EXCEPTION 'ORA-00942: table or view does not exist' USING ERRCODE = '42P01';
  END IF;
  SELECT atttypid INTO column_type FROM pg_attribute
   WHERE attrelid = relation AND attname = column_text AND attnum > 0 AND NOT attisdropped;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'ORA-00904: "%": invalid identifier', oracompat.oracle_name(column_text) USING ERRCODE = '42703';
  END IF;
  IF column_type <> 'mdsys.sdo_geometry'::regtype THEN
    RAISE EXCEPTION 'ORA-29855: error occurred in the execution of ODCIINDEXCREATE routine'
      USING ERRCODE = '42804';
  END IF;
  IF EXISTS (SELECT FROM mdsys.spatial_index s WHERE s.table_oid = relation AND s.column_name = column_text) THEN
    RAISE EXCEPTION 'ORA-29879: cannot create multiple domain indexes on a column list using same indextype'
      USING ERRCODE = '42P07';
  END IF;
  EXECUTE format('CREATE INDEX %I ON %s USING gist (mdsys.sdo_box(%I))', index_name, relation, column_text);
END $$;

-- The spatial indexes: GiST indexes over mdsys.sdo_box of one column.
CREATE OR REPLACE VIEW mdsys.spatial_index AS
  SELECT i.indexrelid AS index_oid, i.indrelid AS table_oid,
         substring(pg_get_indexdef(i.indexrelid, 1, false) from '^(?:mdsys\.)?sdo_box\("?([^")]*)"?\)$') AS column_name
    FROM pg_index i JOIN pg_class ic ON ic.oid = i.indexrelid JOIN pg_am am ON am.oid = ic.relam
   WHERE am.amname = 'gist' AND i.indnatts = 1 AND i.indexprs IS NOT NULL
     AND pg_get_indexdef(i.indexrelid, 1, false) ~ '^(mdsys\.)?sdo_box\(';
GRANT SELECT ON mdsys.spatial_index TO PUBLIC;

-- The spatial indexes of the user. Their statistics are those of the
-- indexed table, so that table stands as the index table.
CREATE OR REPLACE VIEW oracompat.user_sdo_index_metadata AS
  SELECT s.owner AS sdo_index_owner, 'RTREE'::varchar(32) AS sdo_index_type,
         oracompat.oracle_name(ic.relname) AS sdo_index_name,
         oracompat.oracle_name(tc.relname) AS sdo_index_table,
         1::numeric AS sdo_index_primary,
         oracompat.oracle_name(x.column_name) AS sdo_column_name,
         2::numeric AS sdo_index_dims, 'DEFAULT'::varchar(32) AS sdo_layer_gtype,
         'FALSE'::varchar(8) AS sdo_index_geodetic, 'VALID'::varchar(32) AS sdo_index_status
    FROM mdsys.spatial_index x
    JOIN pg_class ic ON ic.oid = x.index_oid
    JOIN pg_class tc ON tc.oid = x.table_oid
    JOIN oracompat.dictionary_schema s ON s.oid = tc.relnamespace
   WHERE s.owner = oracompat.oracle_name(current_user);
GRANT SELECT ON oracompat.user_sdo_index_metadata TO PUBLIC;
