-- The spatial operators SDO_RELATE and SDO_WITHIN_DISTANCE and the
-- SDO_GEOM package (a schema of its own), computed by PostGIS.
--
-- A tolerance is given as a number or as a dimension array (the tolerance
-- of its first dimension). Results of geometry functions come back as
-- SDO_GEOMETRY through mdsys.sdo_from_postgis: rings exterior
-- counter-clockwise, interior clockwise. NULL in gives NULL out.

CREATE SCHEMA IF NOT EXISTS sdo_geom;
GRANT USAGE ON SCHEMA sdo_geom TO PUBLIC;

-- The geometry as PostGIS sees it, as the simplest type that holds it.
CREATE OR REPLACE FUNCTION mdsys.sdo_postgis_simple(g mdsys.sdo_geometry) RETURNS postgis.geometry
  LANGUAGE sql IMMUTABLE PARALLEL SAFE
  SET search_path = postgis, pg_catalog
  AS $$ SELECT ST_CollectionHomogenize(mdsys.sdo_postgis(g)) $$;

-- The tolerance of a dimension array: that of its first dimension.
CREATE OR REPLACE FUNCTION mdsys.sdo_tolerance(dims mdsys.sdo_dim_array) RETURNS numeric
  LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT (dims[1]).sdo_tolerance $$;

-- A PostGIS geometry as SDO_GEOMETRY: a point as SDO_POINT, lines and
-- polygons as elements; empty gives NULL.
CREATE OR REPLACE FUNCTION mdsys.sdo_from_postgis(p postgis.geometry, srid numeric)
  RETURNS mdsys.sdo_geometry LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE
  SET search_path = postgis, pg_catalog
  AS $$
DECLARE
  info numeric[] := '{}';
  ords numeric[] := '{}';
  part postgis.geometry;
  ring postgis.geometry;
  n int;
  kind int;
  kinds int[] := '{}';
  gtype int;
BEGIN
  IF p IS NULL OR ST_IsEmpty(p) THEN
    RETURN NULL;
  END IF;
  p := ST_CollectionHomogenize(ST_Force2D(p));
  IF GeometryType(p) = 'POINT' THEN
    RETURN mdsys.sdo_geometry(2001, srid, mdsys.sdo_point_type(ST_X(p)::numeric, ST_Y(p)::numeric, NULL),
                              NULL, NULL);
  END IF;
  IF GeometryType(p) = 'MULTIPOINT' THEN
    info := ARRAY[1, 1, ST_NumGeometries(p)];
    SELECT array_agg(v ORDER BY d.path, k) INTO ords
      FROM ST_DumpPoints(p) d, LATERAL (VALUES (1, ST_X(d.geom)::numeric), (2, ST_Y(d.geom)::numeric)) c(k, v);
    RETURN mdsys.sdo_geometry(2005, srid, NULL, info::mdsys.sdo_elem_info_array, ords::mdsys.sdo_ordinate_array);
  END IF;
  FOR part IN SELECT d.geom FROM ST_Dump(p) d ORDER BY d.path LOOP
    kind := CASE GeometryType(part) WHEN 'POINT' THEN 1 WHEN 'LINESTRING' THEN 2 ELSE 3 END;
    kinds := kinds || kind;
    IF kind = 3 THEN
      -- Lines keep their direction; only polygons are turned.
      part := ST_ForcePolygonCCW(part);
    END IF;
    IF kind = 1 THEN
      info := info || ARRAY[cardinality(ords) + 1, 1, 1]::numeric[];
      ords := ords || ARRAY[ST_X(part)::numeric, ST_Y(part)::numeric];
      CONTINUE;
    END IF;
    FOR n IN 0 .. CASE kind WHEN 3 THEN ST_NumInteriorRings(part) ELSE 0 END LOOP
      ring := CASE WHEN kind = 2 THEN part WHEN n = 0 THEN ST_ExteriorRing(part) ELSE ST_InteriorRingN(part, n) END;
      info := info || ARRAY[cardinality(ords) + 1,
                            CASE WHEN kind = 2 THEN 2 WHEN n = 0 THEN 1003 ELSE 2003 END, 1]::numeric[];
      SELECT ords || array_agg(v ORDER BY d.path, k) INTO ords
        FROM ST_DumpPoints(ring) d, LATERAL (VALUES (1, ST_X(d.geom)::numeric), (2, ST_Y(d.geom)::numeric)) c(k, v);
    END LOOP;
  END LOOP;
  gtype := CASE
    WHEN kinds <@ ARRAY[2] AND cardinality(kinds) = 1 THEN 2002
    WHEN kinds <@ ARRAY[3] AND cardinality(kinds) = 1 THEN 2003
    WHEN kinds <@ ARRAY[2] THEN 2006
    WHEN kinds <@ ARRAY[3] THEN 2007
    ELSE 2004 END;
  RETURN mdsys.sdo_geometry(gtype, srid, NULL, info::mdsys.sdo_elem_info_array, ords::mdsys.sdo_ordinate_array);
END $$;

-- The one relationship of a to b, named as SDO_GEOM.RELATE's DETERMINE
-- names it, from their intersection matrix.
CREATE OR REPLACE FUNCTION mdsys.sdo_relationship(a postgis.geometry, b postgis.geometry) RETURNS varchar
  LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE
  SET search_path = postgis, pg_catalog
  AS $$
DECLARE
  m text;
BEGIN
  IF a IS NULL OR b IS NULL THEN
    RETURN NULL;
  END IF;
  m := ST_Relate(a, b);
  IF ST_Disjoint(a, b) THEN
    RETURN 'DISJOINT';
  ELSIF ST_Equals(a, b) THEN
    RETURN 'EQUAL';
  ELSIF ST_RelateMatch(m, 'F*F**F***') AND substr(m, 2, 1) <> 'F' AND substr(m, 4, 1) = 'F' THEN
    RETURN 'ON';
  ELSIF substr(m, 1, 1) = 'F' THEN
    RETURN 'TOUCH';
  ELSIF ST_RelateMatch(m, 'T*F**F***') THEN
    RETURN CASE WHEN ST_RelateMatch(m, 'TFF*FF***') THEN 'INSIDE' ELSE 'COVEREDBY' END;
  ELSIF ST_RelateMatch(m, 'T*****FF*') THEN
    RETURN CASE WHEN ST_RelateMatch(m, 'T***F*FF*') AND substr(m, 4, 1) = 'F' THEN 'CONTAINS' ELSE 'COVERS' END;
  ELSIF substr(m, 5, 1) = 'F' THEN
    RETURN 'OVERLAPBDYDISJOINT';
  END IF;
  RETURN 'OVERLAPBDYINTERSECT';
END $$;

-- The masks of a mask list ("INSIDE+COVEREDBY"); an empty or unknown one
-- raises ORA-13207 for the operator named.
CREATE OR REPLACE FUNCTION mdsys.sdo_masks(mask varchar, operator_name varchar) RETURNS text[]
  LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE
  AS $$
DECLARE
  masks text[] := string_to_array(upper(btrim(mask)), '+');
BEGIN
  IF mask IS NULL OR btrim(mask) = '' OR EXISTS (
      SELECT FROM unnest(masks) m WHERE btrim(m) NOT IN ('ANYINTERACT', 'TOUCH', 'OVERLAPBDYDISJOINT',
        'OVERLAPBDYINTERSECT', 'EQUAL', 'INSIDE', 'COVEREDBY', 'CONTAINS', 'COVERS', 'ON', 'DISJOINT', 'DETERMINE')
        OR btrim(m) IN ('DISJOINT', 'DETERMINE') AND operator_name = 'SDO_RELATE') THEN
    RAISE EXCEPTION 'ORA-13207: incorrect use of the [%] operator', operator_name USING ERRCODE = '22023';
  END IF;
  RETURN ARRAY(SELECT btrim(m) FROM unnest(masks) m);
END $$;

-- The value of one keyword of an operator's parameter text
-- ("mask=INSIDE querytype=WINDOW").
CREATE OR REPLACE FUNCTION mdsys.sdo_parameter(params varchar, keyword varchar) RETURNS varchar
  LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT (regexp_match(params, '(?:^|[\s,])' || keyword || '\s*=\s*([^\s,]+)', 'i'))[1] $$;

-- Measures: in the units of the coordinates, or for a geometry in a
-- geodetic (longitude/latitude) system on its ellipsoid, in metres.
CREATE OR REPLACE FUNCTION mdsys.sdo_geodetic(srid numeric) RETURNS boolean
  LANGUAGE sql STABLE PARALLEL SAFE
  AS $$ SELECT EXISTS (SELECT FROM postgis.spatial_ref_sys s
                        WHERE s.srid = sdo_geodetic.srid AND s.proj4text LIKE '%+proj=longlat%') $$;
CREATE OR REPLACE FUNCTION mdsys.sdo_geography(g mdsys.sdo_geometry) RETURNS postgis.geography
  LANGUAGE sql IMMUTABLE PARALLEL SAFE
  SET search_path = postgis, pg_catalog
  AS $$ SELECT geography(ST_SetSRID(mdsys.sdo_postgis_simple(g), (g).sdo_srid::int)) $$;

CREATE OR REPLACE FUNCTION sdo_geom.sdo_area(geom mdsys.sdo_geometry, tolerance numeric) RETURNS numeric
  LANGUAGE sql STABLE PARALLEL SAFE
  SET search_path = postgis, pg_catalog
  AS $$ SELECT CASE WHEN mdsys.sdo_geodetic((geom).sdo_srid) THEN ST_Area(mdsys.sdo_geography(geom))
                    ELSE ST_Area(mdsys.sdo_postgis_simple(geom)) END::numeric $$;
CREATE OR REPLACE FUNCTION sdo_geom.sdo_area(geom mdsys.sdo_geometry, dim mdsys.sdo_dim_array) RETURNS numeric
  LANGUAGE sql STABLE PARALLEL SAFE
  AS $$ SELECT sdo_geom.sdo_area(geom, mdsys.sdo_tolerance(dim)) $$;
CREATE OR REPLACE FUNCTION sdo_geom.sdo_length(geom mdsys.sdo_geometry, tolerance numeric) RETURNS numeric
  LANGUAGE sql STABLE PARALLEL SAFE
  SET search_path = postgis, pg_catalog
  AS $$ SELECT CASE WHEN mdsys.sdo_geodetic((geom).sdo_srid)
                    THEN ST_Length(mdsys.sdo_geography(geom)) + ST_Perimeter(mdsys.sdo_geography(geom))
                    ELSE ST_Length(p) + ST_Perimeter(p) END::numeric
          FROM (SELECT mdsys.sdo_postgis_simple(geom) AS p) s $$;
CREATE OR REPLACE FUNCTION sdo_geom.sdo_length(geom mdsys.sdo_geometry, dim mdsys.sdo_dim_array) RETURNS numeric
  LANGUAGE sql STABLE PARALLEL SAFE
  AS $$ SELECT sdo_geom.sdo_length(geom, mdsys.sdo_tolerance(dim)) $$;
-- The distance of two geometries; SDO_DISTANCE counts one closer than the
-- tolerance as 0.
CREATE OR REPLACE FUNCTION mdsys.sdo_separation(geom1 mdsys.sdo_geometry, geom2 mdsys.sdo_geometry)
  RETURNS numeric LANGUAGE sql STABLE PARALLEL SAFE
  SET search_path = postgis, pg_catalog
  AS $$ SELECT CASE WHEN mdsys.sdo_geodetic((geom1).sdo_srid)
                    THEN ST_Distance(mdsys.sdo_geography(geom1), mdsys.sdo_geography(geom2))
                    ELSE ST_Distance(mdsys.sdo_postgis_simple(geom1), mdsys.sdo_postgis_simple(geom2)) END::numeric $$;
CREATE OR REPLACE FUNCTION sdo_geom.sdo_distance(geom1 mdsys.sdo_geometry, geom2 mdsys.sdo_geometry,
    tolerance numeric) RETURNS numeric
  LANGUAGE sql STABLE PARALLEL SAFE
  AS $$ SELECT CASE WHEN d < tolerance THEN 0 ELSE d END::numeric
          FROM (SELECT mdsys.sdo_separation(geom1, geom2) AS d) s $$;
CREATE OR REPLACE FUNCTION sdo_geom.sdo_distance(geom1 mdsys.sdo_geometry, dim1 mdsys.sdo_dim_array,
    geom2 mdsys.sdo_geometry, dim2 mdsys.sdo_dim_array) RETURNS numeric
  LANGUAGE sql STABLE PARALLEL SAFE
  AS $$ SELECT sdo_geom.sdo_distance(geom1, geom2, mdsys.sdo_tolerance(dim1)) $$;
-- SDO_RELATE: 'TRUE' when one of the masks holds; the translator puts the
-- box filter before it.
CREATE OR REPLACE FUNCTION mdsys.sdo_relate(geometry mdsys.sdo_geometry, area mdsys.sdo_geometry,
    params varchar) RETURNS varchar
  LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE
  SET search_path = postgis, pg_catalog
  AS $$
DECLARE
  masks text[] := mdsys.sdo_masks(mdsys.sdo_parameter(params, 'mask'), 'SDO_RELATE');
  a postgis.geometry;
  b postgis.geometry;
BEGIN
  IF geometry IS NULL OR area IS NULL THEN
    RETURN NULL;
  END IF;
  a := mdsys.sdo_postgis_simple(geometry);
  b := mdsys.sdo_postgis_simple(area);
  IF 'ANYINTERACT' = ANY (masks) THEN
    RETURN CASE WHEN ST_Intersects(a, b) THEN 'TRUE' ELSE 'FALSE' END;
  END IF;
  RETURN CASE WHEN mdsys.sdo_relationship(a, b) = ANY (masks) THEN 'TRUE' ELSE 'FALSE' END;
END $$;

-- SDO_WITHIN_DISTANCE: 'TRUE' when the geometries are at most the
-- distance apart; the box of the window grown by it is the filter.
CREATE OR REPLACE FUNCTION mdsys.sdo_distance_parameter(params varchar) RETURNS numeric
  LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE
  AS $$
DECLARE
  text_value varchar := mdsys.sdo_parameter(params, 'distance');
BEGIN
  IF text_value IS NULL OR text_value !~ '^[+]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][-+]?[0-9]+)?$' THEN
    RAISE EXCEPTION 'ORA-13207: incorrect use of the [SDO_WITHIN_DISTANCE] operator' USING ERRCODE = '22023';
  END IF;
  RETURN text_value::numeric;
END $$;

CREATE OR REPLACE FUNCTION mdsys.sdo_box_within(area mdsys.sdo_geometry, params varchar) RETURNS box
  LANGUAGE plpgsql STABLE PARALLEL SAFE
  AS $$
DECLARE
  b box := mdsys.sdo_box(area);
  d float8 := mdsys.sdo_distance_parameter(params);
  dy float8;
  edge float8;
BEGIN
  IF b IS NULL OR NOT mdsys.sdo_geodetic((area).sdo_srid) THEN
    RETURN box(point((b[1])[0] - d, (b[1])[1] - d), point((b[0])[0] + d, (b[0])[1] + d));
  END IF;
  -- Metres in degrees: at least 110 km a degree of latitude; a degree of
  -- longitude shrinks toward the poles, where the box takes every longitude.
  dy := d / 110000;
  edge := greatest(abs((b[1])[1]), abs((b[0])[1])) + dy;
  IF edge >= 89 THEN
    RETURN box(point(-180, (b[1])[1] - dy), point(180, (b[0])[1] + dy));
  END IF;
  RETURN box(point((b[1])[0] - dy / cos(radians(edge)), (b[1])[1] - dy),
             point((b[0])[0] + dy / cos(radians(edge)), (b[0])[1] + dy));
END $$;

CREATE OR REPLACE FUNCTION mdsys.sdo_within_distance(geometry mdsys.sdo_geometry, area mdsys.sdo_geometry,
    params varchar) RETURNS varchar
  LANGUAGE sql STABLE PARALLEL SAFE
  AS $$ SELECT CASE WHEN mdsys.sdo_separation(geometry, area) <= mdsys.sdo_distance_parameter(params)
                    THEN 'TRUE' ELSE 'FALSE' END $$;

-- SDO_GEOM.RELATE: the mask named when it holds ('TRUE' for
-- ANYINTERACT), 'FALSE' when none does, the relationship for DETERMINE.
CREATE OR REPLACE FUNCTION sdo_geom.relate(geom1 mdsys.sdo_geometry, mask varchar,
    geom2 mdsys.sdo_geometry, tolerance numeric) RETURNS varchar
  LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE
  SET search_path = postgis, pg_catalog
  AS $$
DECLARE
  masks text[] := mdsys.sdo_masks(mask, 'RELATE');
  a postgis.geometry;
  b postgis.geometry;
  relationship varchar;
BEGIN
  IF geom1 IS NULL OR geom2 IS NULL THEN
    RETURN NULL;
  END IF;
  a := mdsys.sdo_postgis_simple(geom1);
  b := mdsys.sdo_postgis_simple(geom2);
  -- Vertices within the tolerance of the other geometry meet it.
  IF tolerance > 0 THEN
    a := ST_Snap(a, b, tolerance);
  END IF;
  relationship := mdsys.sdo_relationship(a, b);
  IF 'DETERMINE' = ANY (masks) THEN
    RETURN relationship;
  ELSIF 'ANYINTERACT' = ANY (masks) THEN
    RETURN CASE WHEN relationship = 'DISJOINT' THEN 'FALSE' ELSE 'TRUE' END;
  ELSIF relationship = ANY (masks) THEN
    RETURN relationship;
  END IF;
  RETURN 'FALSE';
END $$;
CREATE OR REPLACE FUNCTION sdo_geom.relate(geom1 mdsys.sdo_geometry, dim1 mdsys.sdo_dim_array, mask varchar,
    geom2 mdsys.sdo_geometry, dim2 mdsys.sdo_dim_array) RETURNS varchar
  LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT sdo_geom.relate(geom1, mask, geom2, mdsys.sdo_tolerance(dim1)) $$;

CREATE OR REPLACE FUNCTION sdo_geom.within_distance(geom1 mdsys.sdo_geometry, dist numeric,
    geom2 mdsys.sdo_geometry, tolerance numeric) RETURNS varchar
  LANGUAGE sql STABLE PARALLEL SAFE
  AS $$ SELECT CASE WHEN sdo_geom.sdo_distance(geom1, geom2, tolerance) <= dist THEN 'TRUE' ELSE 'FALSE' END $$;
CREATE OR REPLACE FUNCTION sdo_geom.within_distance(geom1 mdsys.sdo_geometry, dim1 mdsys.sdo_dim_array,
    dist numeric, geom2 mdsys.sdo_geometry, dim2 mdsys.sdo_dim_array) RETURNS varchar
  LANGUAGE sql STABLE PARALLEL SAFE
  AS $$ SELECT sdo_geom.within_distance(geom1, dist, geom2, mdsys.sdo_tolerance(dim1)) $$;

-- Geometries made from one geometry: each in its tolerance and its
-- dimension-array form.
CREATE OR REPLACE FUNCTION sdo_geom.sdo_mbr(geom mdsys.sdo_geometry) RETURNS mdsys.sdo_geometry
  LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT CASE WHEN b IS NOT NULL THEN
    mdsys.sdo_geometry(2003, (geom).sdo_srid, NULL, mdsys.sdo_elem_info_array(1, 1003, 3),
      mdsys.sdo_ordinate_array((b[1])[0]::numeric, (b[1])[1]::numeric, (b[0])[0]::numeric, (b[0])[1]::numeric)) END
    FROM (SELECT mdsys.sdo_box(geom) AS b) s $$;
CREATE OR REPLACE FUNCTION sdo_geom.sdo_mbr(geom mdsys.sdo_geometry, dim mdsys.sdo_dim_array)
  RETURNS mdsys.sdo_geometry LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT sdo_geom.sdo_mbr(geom) $$;

CREATE OR REPLACE FUNCTION sdo_geom.sdo_centroid(geom mdsys.sdo_geometry, tolerance numeric)
  RETURNS mdsys.sdo_geometry LANGUAGE sql IMMUTABLE PARALLEL SAFE
  SET search_path = postgis, pg_catalog
  AS $$ SELECT mdsys.sdo_from_postgis(ST_Centroid(mdsys.sdo_postgis_simple(geom)), (geom).sdo_srid) $$;
CREATE OR REPLACE FUNCTION sdo_geom.sdo_centroid(geom mdsys.sdo_geometry, dim mdsys.sdo_dim_array)
  RETURNS mdsys.sdo_geometry LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT sdo_geom.sdo_centroid(geom, mdsys.sdo_tolerance(dim)) $$;
CREATE OR REPLACE FUNCTION sdo_geom.sdo_pointonsurface(geom mdsys.sdo_geometry, tolerance numeric)
  RETURNS mdsys.sdo_geometry LANGUAGE sql IMMUTABLE PARALLEL SAFE
  SET search_path = postgis, pg_catalog
  AS $$ SELECT mdsys.sdo_from_postgis(ST_PointOnSurface(mdsys.sdo_postgis_simple(geom)), (geom).sdo_srid) $$;
CREATE OR REPLACE FUNCTION sdo_geom.sdo_pointonsurface(geom mdsys.sdo_geometry, dim mdsys.sdo_dim_array)
  RETURNS mdsys.sdo_geometry LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT sdo_geom.sdo_pointonsurface(geom, mdsys.sdo_tolerance(dim)) $$;
CREATE OR REPLACE FUNCTION sdo_geom.sdo_convexhull(geom mdsys.sdo_geometry, tolerance numeric)
  RETURNS mdsys.sdo_geometry LANGUAGE sql IMMUTABLE PARALLEL SAFE
  SET search_path = postgis, pg_catalog
  AS $$ SELECT mdsys.sdo_from_postgis(ST_ConvexHull(mdsys.sdo_postgis_simple(geom)), (geom).sdo_srid) $$;
CREATE OR REPLACE FUNCTION sdo_geom.sdo_convexhull(geom mdsys.sdo_geometry, dim mdsys.sdo_dim_array)
  RETURNS mdsys.sdo_geometry LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT sdo_geom.sdo_convexhull(geom, mdsys.sdo_tolerance(dim)) $$;

-- The overlay of two geometries, the vertices of the first within the
-- tolerance of the second snapped to it.
CREATE OR REPLACE FUNCTION mdsys.sdo_overlay(geom1 mdsys.sdo_geometry, geom2 mdsys.sdo_geometry,
    tolerance numeric, operation text) RETURNS mdsys.sdo_geometry
  LANGUAGE sql IMMUTABLE PARALLEL SAFE
  SET search_path = postgis, pg_catalog
  AS $$ SELECT mdsys.sdo_from_postgis(CASE operation
      WHEN 'INTERSECTION' THEN ST_Intersection(a, b)
      WHEN 'UNION' THEN ST_Union(a, b)
      WHEN 'DIFFERENCE' THEN ST_Difference(a, b)
      ELSE ST_SymDifference(a, b) END, (geom1).sdo_srid)
    FROM (SELECT CASE WHEN tolerance > 0 THEN ST_Snap(p, q, tolerance) ELSE p END AS a, q AS b
            FROM (SELECT mdsys.sdo_postgis_simple(geom1) AS p, mdsys.sdo_postgis_simple(geom2) AS q) g) s $$;
CREATE OR REPLACE FUNCTION sdo_geom.sdo_intersection(geom1 mdsys.sdo_geometry, geom2 mdsys.sdo_geometry,
    tolerance numeric) RETURNS mdsys.sdo_geometry LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT mdsys.sdo_overlay(geom1, geom2, tolerance, 'INTERSECTION') $$;
CREATE OR REPLACE FUNCTION sdo_geom.sdo_intersection(geom1 mdsys.sdo_geometry, dim1 mdsys.sdo_dim_array,
    geom2 mdsys.sdo_geometry, dim2 mdsys.sdo_dim_array) RETURNS mdsys.sdo_geometry LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT mdsys.sdo_overlay(geom1, geom2, mdsys.sdo_tolerance(dim1), 'INTERSECTION') $$;
CREATE OR REPLACE FUNCTION sdo_geom.sdo_union(geom1 mdsys.sdo_geometry, geom2 mdsys.sdo_geometry,
    tolerance numeric) RETURNS mdsys.sdo_geometry LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT mdsys.sdo_overlay(geom1, geom2, tolerance, 'UNION') $$;
CREATE OR REPLACE FUNCTION sdo_geom.sdo_union(geom1 mdsys.sdo_geometry, dim1 mdsys.sdo_dim_array,
    geom2 mdsys.sdo_geometry, dim2 mdsys.sdo_dim_array) RETURNS mdsys.sdo_geometry LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT mdsys.sdo_overlay(geom1, geom2, mdsys.sdo_tolerance(dim1), 'UNION') $$;
CREATE OR REPLACE FUNCTION sdo_geom.sdo_difference(geom1 mdsys.sdo_geometry, geom2 mdsys.sdo_geometry,
    tolerance numeric) RETURNS mdsys.sdo_geometry LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT mdsys.sdo_overlay(geom1, geom2, tolerance, 'DIFFERENCE') $$;
CREATE OR REPLACE FUNCTION sdo_geom.sdo_difference(geom1 mdsys.sdo_geometry, dim1 mdsys.sdo_dim_array,
    geom2 mdsys.sdo_geometry, dim2 mdsys.sdo_dim_array) RETURNS mdsys.sdo_geometry LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT mdsys.sdo_overlay(geom1, geom2, mdsys.sdo_tolerance(dim1), 'DIFFERENCE') $$;
CREATE OR REPLACE FUNCTION sdo_geom.sdo_xor(geom1 mdsys.sdo_geometry, geom2 mdsys.sdo_geometry,
    tolerance numeric) RETURNS mdsys.sdo_geometry LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT mdsys.sdo_overlay(geom1, geom2, tolerance, 'XOR') $$;
CREATE OR REPLACE FUNCTION sdo_geom.sdo_xor(geom1 mdsys.sdo_geometry, dim1 mdsys.sdo_dim_array,
    geom2 mdsys.sdo_geometry, dim2 mdsys.sdo_dim_array) RETURNS mdsys.sdo_geometry LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT mdsys.sdo_overlay(geom1, geom2, mdsys.sdo_tolerance(dim1), 'XOR') $$;

-- VALIDATE_GEOMETRY_WITH_CONTEXT: 'TRUE', or the number of the first
-- error found with the element (and ring, coordinate) it is in. Each ring
-- and line is checked for its count of points, adjacent points closer than
-- the tolerance, closing, crossing itself and orientation.
CREATE OR REPLACE FUNCTION sdo_geom.validate_geometry_with_context(geom mdsys.sdo_geometry, tolerance numeric)
  RETURNS varchar LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE
  SET search_path = postgis, pg_catalog
  AS $$
DECLARE
  d int := mdsys.sdo_dimensions(geom);
  info numeric[] := (geom).sdo_elem_info;
  ords numeric[] := (geom).sdo_ordinates;
  k int := 1;
  first int;
  last int;
  etype int;
  interp int;
  points int;
  element int := 0;
  ring_no int := 0;
  context text;
  line postgis.geometry;
BEGIN
  IF geom IS NULL THEN
    RETURN NULL;
  END IF;
  IF info IS NULL OR cardinality(info) = 0 THEN
    RETURN CASE WHEN ((geom).sdo_point).x IS NULL OR ((geom).sdo_point).y IS NULL THEN '13033' ELSE 'TRUE' END;
  END IF;
  IF cardinality(info) % 3 <> 0 THEN
    RETURN '13033';
  END IF;
  WHILE k + 2 <= cardinality(info) LOOP
    first := info[k];
    etype := info[k + 1];
    interp := info[k + 2];
    last := CASE WHEN k + 3 <= cardinality(info) THEN info[k + 3] - 1 ELSE cardinality(ords) END;
    IF first IS NULL OR first < 1 OR last > cardinality(ords) OR last < first OR (last - first + 1) % d <> 0 THEN
      RETURN '13033';
    END IF;
    points := (last - first + 1) / d;
    IF etype = 2003 THEN
      ring_no := ring_no + 1;
    ELSE
      element := element + 1;
      ring_no := 1;
    END IF;
    context := format(' [Element <%s>]', element) ||
               CASE WHEN etype IN (1003, 2003) THEN format(' [Ring <%s>]', ring_no) ELSE '' END;
    IF etype IN (2, 1003, 2003) AND interp IN (1, 2) THEN
      IF etype = 2 AND points < 2 THEN
        RETURN '13341' || context;
      ELSIF etype <> 2 AND points < 4 THEN
        RETURN '13343' || context;
      END IF;
      FOR n IN 1 .. points - 1 LOOP
        IF sqrt((ords[first + n * d] - ords[first + (n - 1) * d]) ^ 2
                + (ords[first + n * d + 1] - ords[first + (n - 1) * d + 1]) ^ 2) < tolerance THEN
          RETURN '13356' || context || format('[Coordinate <%s>]', n + 1);
        END IF;
      END LOOP;
      IF etype <> 2 AND interp = 1 THEN
        IF ords[first] <> ords[last - d + 1] OR ords[first + 1] <> ords[last - d + 2] THEN
          RETURN '13348' || context;
        END IF;
        SELECT ST_MakeLine(ARRAY(SELECT ST_MakePoint(ords[i], ords[i + 1])
                                   FROM generate_series(first, last - 1, d) i ORDER BY i)) INTO line;
        IF NOT ST_IsSimple(line) THEN
          RETURN '13349' || context;
        END IF;
        IF ST_IsPolygonCCW(ST_MakePolygon(line)) <> (etype = 1003) THEN
          RETURN '13367' || context;
        END IF;
      END IF;
    ELSIF etype IN (1003, 2003) AND interp = 3 THEN
      IF points <> 2 THEN
        RETURN '13033';
      END IF;
    ELSIF etype = 1 THEN
      NULL;
    ELSE
      RETURN '13033';
    END IF;
    k := k + 3;
  END LOOP;
  RETURN 'TRUE';
END $$;
CREATE OR REPLACE FUNCTION sdo_geom.validate_geometry_with_context(geom mdsys.sdo_geometry,
    dim mdsys.sdo_dim_array) RETURNS varchar LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT sdo_geom.validate_geometry_with_context(geom, mdsys.sdo_tolerance(dim)) $$;

-- VALIDATE_GEOMETRY: 'TRUE' or the error number alone.
CREATE OR REPLACE FUNCTION sdo_geom.validate_geometry(geom mdsys.sdo_geometry, tolerance numeric)
  RETURNS varchar LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT split_part(sdo_geom.validate_geometry_with_context(geom, tolerance), ' ', 1) $$;
CREATE OR REPLACE FUNCTION sdo_geom.validate_geometry(geom mdsys.sdo_geometry, dim mdsys.sdo_dim_array)
  RETURNS varchar LANGUAGE sql IMMUTABLE PARALLEL SAFE
  AS $$ SELECT sdo_geom.validate_geometry(geom, mdsys.sdo_tolerance(dim)) $$;

-- SDO_NN: the translator reads the sdo_num_res nearest rows of the
-- column's table through its spatial index; without that index, or on
-- anything but a table's column, the operator cannot be evaluated.
CREATE OR REPLACE FUNCTION mdsys.sdo_nn_count(params varchar, table_text text, column_name text)
  RETURNS bigint LANGUAGE plpgsql STABLE PARALLEL SAFE
  AS $$
DECLARE
  count_text varchar := mdsys.sdo_parameter(params, 'sdo_num_res');
BEGIN
  IF NOT EXISTS (SELECT FROM mdsys.spatial_index s
                  WHERE s.table_oid = to_regclass(table_text) AND s.column_name = sdo_nn_count.column_name) THEN
    RAISE EXCEPTION 'ORA-13249: SDO_NN cannot be evaluated without using index' USING ERRCODE = '55000';
  END IF;
  IF count_text IS NOT NULL AND count_text !~ '^[+]?[0-9]+$' THEN
    RAISE EXCEPTION 'ORA-13207: incorrect use of the [SDO_NN] operator' USING ERRCODE = '22023';
  END IF;
  RETURN count_text::bigint;
END $$;
CREATE OR REPLACE FUNCTION mdsys.sdo_nn(geometry mdsys.sdo_geometry, area mdsys.sdo_geometry,
    params varchar) RETURNS varchar LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE
  AS $$
BEGIN
  RAISE EXCEPTION 'ORA-13249: SDO_NN cannot be evaluated without using index' USING ERRCODE = '55000';
END $$;
