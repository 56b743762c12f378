CREATE OR REPLACE PACKAGE layers_util
IS
  -- Release of this package, read by the server installation check.
  C_package_release  CONSTANT PLS_INTEGER := 1008;

  SUBTYPE layer_id_t IS INTEGER;

  -- One row of VLM.LAYERS. A NULL z (m) pair is a layer without z values
  -- (measures).
  TYPE layer_record_t IS RECORD (
    layer_id            INTEGER,
    description         VARCHAR2(65),
    database_name       VARCHAR2(32),
    owner               VARCHAR2(32),
    table_name          VARCHAR2(160),
    spatial_column      VARCHAR2(32),
    eflags              INTEGER,
    layer_mask          INTEGER,
    gsize1              FLOAT(64),
    gsize2              FLOAT(64),
    gsize3              FLOAT(64),
    minx                FLOAT(64),
    miny                FLOAT(64),
    maxx                FLOAT(64),
    maxy                FLOAT(64),
    cdate               INTEGER,
    layer_config        VARCHAR2(32),
    optimal_array_size  INTEGER,
    stats_date          INTEGER,
    minimum_id          INTEGER,
    srid                INTEGER,
    base_layer_id       INTEGER,
    minz                FLOAT(64),
    minm                FLOAT(64),
    maxz                FLOAT(64),
    maxm                FLOAT(64));

  -- One row of VLM.GEOMETRY_COLUMNS.
  TYPE geocol_record_t IS RECORD (
    f_table_catalog    VARCHAR2(32),
    f_table_schema     VARCHAR2(32),
    f_table_name       VARCHAR2(160),
    f_geometry_column  VARCHAR2(32),
    g_table_catalog    VARCHAR2(32),
    g_table_schema     VARCHAR2(32),
    g_table_name       VARCHAR2(160),
    storage_type       INTEGER,
    geometry_type      INTEGER,
    coord_dimension    INTEGER,
    max_ppr            INTEGER,
    srid               INTEGER);

  -- One row of VLM.SPATIAL_REFERENCES.
  TYPE spatial_record_t IS RECORD (
    srid          INTEGER,
    description   VARCHAR2(64),
    auth_name     VARCHAR2(256),
    auth_srid     INTEGER,
    falsex        FLOAT(64),
    falsey        FLOAT(64),
    xyunits       FLOAT(64),
    falsez        FLOAT(64),
    zunits        FLOAT(64),
    falsem        FLOAT(64),
    munits        FLOAT(64),
    object_flags  INTEGER,
    srtext        VARCHAR2(1024));

  -- The procedures below change the definition of a layer only for its
  -- owner or VLM (-20025 otherwise); a layer id without a row raises
  -- -20020. None commits: the changes belong to the caller's transaction.

  -- The LAYERS row and the GEOMETRY_COLUMNS row of a new layer. The
  -- column's geometry table is g_table_name, or feature_table when that is
  -- NULL.
  PROCEDURE insert_layer (layer          IN layer_record_t,
                          gcol           IN geocol_record_t,
                          feature_table  IN VARCHAR2);
  -- Description, grid sizes, extent, flags, mask, keyword, array size,
  -- statistics date and minimum id of the layer's row.
  PROCEDURE update_layer (layer IN layer_record_t);
  -- The text of the layer's spatial reference; -20025 also when another
  -- layer or raster column uses that reference.
  PROCEDURE update_spatial_references (which_layer IN layer_id_t, new_srtext IN VARCHAR2);
  PROCEDURE update_layer_srid (which_layer IN layer_id_t, new_srid IN INTEGER);
  PROCEDURE update_layer_extent (which_layer  IN layer_id_t,
                                 new_minx     IN FLOAT,
                                 new_miny     IN FLOAT,
                                 new_maxx     IN FLOAT,
                                 new_maxy     IN FLOAT,
                                 new_minz     IN FLOAT,
                                 new_minm     IN FLOAT,
                                 new_maxz     IN FLOAT,
                                 new_maxm     IN FLOAT);
  -- The layer's LAYERS and GEOMETRY_COLUMNS rows.
  PROCEDURE delete_layer (which_layer IN layer_id_t);
  -- The table name of the layer's rows; a geometry table that is the
  -- business table itself is renamed with it.
  PROCEDURE change_layer_table_name (new_table_name IN VARCHAR2, which_layer IN layer_id_t);
  PROCEDURE update_layer_mask (which_layer IN layer_id_t, new_layer_mask IN INTEGER);

  -- Locks SPATIAL_REFERENCES until the caller's transaction ends, so that
  -- its highest srid can be read and a new one added without a race.
  PROCEDURE lock_spatial_ref;
  -- Adds one SPATIAL_REFERENCES row under the record's srid.
  PROCEDURE insert_spatial_ref (spatial IN spatial_record_t);
END layers_util;
/
