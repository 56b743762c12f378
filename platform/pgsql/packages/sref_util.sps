CREATE OR REPLACE PACKAGE sref_util
IS
  -- Release of this package, read by the server installation check.
  C_package_release  CONSTANT PLS_INTEGER := 1002;

  -- One row of VLM.SPATIAL_REFERENCES.
  TYPE sref_record_t IS RECORD (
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

  -- Locks SPATIAL_REFERENCES until the caller's transaction ends, so that
  -- its highest srid can be read and a new one added without a race.
  PROCEDURE lock_spatial_references;
  -- Adds the row of the record's srid (an srid that exists raises
  -- ORA-00001).
  PROCEDURE insert_spatial_references (spatial IN sref_record_t);
  -- Rewrites every column of the row of the record's srid; -20255 when
  -- there is none.
  PROCEDURE alter_spatial_references (spatial IN sref_record_t);
  -- Deletes the row of the srid; -20255 when there is none, -20256 while a
  -- layer or a raster column uses it.
  PROCEDURE delete_spatial_references (sref_id IN INTEGER);
END sref_util;
/
