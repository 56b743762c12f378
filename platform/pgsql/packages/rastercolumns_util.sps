CREATE OR REPLACE PACKAGE rastercolumns_util
IS
  -- Release of this package, read by the server installation check.
  C_package_release  CONSTANT PLS_INTEGER := 1002;

  -- One row of VLM.RASTER_COLUMNS.
  TYPE rastercolumn_record_t IS RECORD (
    rastercolumn_id       INTEGER,
    description           VARCHAR2(65),
    database_name         VARCHAR2(32),
    owner                 VARCHAR2(32),
    table_name            VARCHAR2(160),
    raster_column         VARCHAR2(32),
    cdate                 INTEGER,
    config_keyword        VARCHAR2(32),
    minimum_id            INTEGER,
    base_rastercolumn_id  INTEGER,
    rastercolumn_mask     INTEGER,
    srid                  INTEGER);

  -- The procedures below act only on raster columns of the caller's own
  -- tables, except for VLM, and raise -20025 otherwise; -20226 when the
  -- raster column of the id does not exist. They are part of the caller's
  -- transaction.

  -- Inserts the row of the record (a raster column that exists raises
  -- ORA-00001).
  PROCEDURE insert_rastercolumn (rastercolumn IN rastercolumn_record_t);

  -- Deletes the row of the id.
  PROCEDURE delete_rastercolumn (doomed_id IN INTEGER);

  -- Sets description, config_keyword, minimum_id and rastercolumn_mask of
  -- the row of the record's id.
  PROCEDURE update_rastercolumn (rastercolumn IN rastercolumn_record_t);

  -- Replaces the text of the spatial reference the row points to; -20256
  -- when another raster column or a layer shares it.
  PROCEDURE update_spatial_references (column_id IN INTEGER, new_srtext IN VARCHAR2);

  -- Points the row at another spatial reference; -20255 when there is no
  -- spatial reference of that srid.
  PROCEDURE update_rastercolumn_srid (column_id IN INTEGER, new_srid IN INTEGER);

  -- Gives the row a new business table name.
  PROCEDURE rename_rastercolumn (new_table_name IN VARCHAR2, column_id IN INTEGER);
END rastercolumns_util;
/
