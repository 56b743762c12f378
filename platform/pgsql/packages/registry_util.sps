CREATE OR REPLACE PACKAGE registry_util
IS
  -- Release of this package, read by the server installation check.
  C_package_release  CONSTANT PLS_INTEGER := 1008;

  -- One row of VLM.TABLE_REGISTRY.
  TYPE registration_record_t IS RECORD (
    registration_id    INTEGER,
    table_name         VARCHAR2(160),
    owner              VARCHAR2(32),
    rowid_column       VARCHAR2(32),
    description        VARCHAR2(65),
    object_flags       INTEGER,
    registration_date  INTEGER,
    config_keyword     VARCHAR2(32),
    minimum_id         INTEGER,
    imv_view_name      VARCHAR2(32));
END registry_util;
/
