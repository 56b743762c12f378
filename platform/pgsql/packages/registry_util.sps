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

  -- One row of VLM.COLUMN_REGISTRY.
  TYPE registered_column_record_t IS RECORD (
    table_name      VARCHAR2(160),
    owner           VARCHAR2(32),
    column_name     VARCHAR2(32),
    vlm_type        INTEGER,
    column_size     INTEGER,
    decimal_digits  INTEGER,
    description     VARCHAR2(65),
    object_flags    INTEGER,
    object_id       INTEGER);

  -- The procedures below change the rows of a table only for its owner or
  -- VLM (-20025 otherwise). Refusals:
  --   -20218 a table registered already
  --   -20220 a registration id without a row
  --   -20038 a registered column without a row
  -- None commits: the changes belong to the caller's transaction.

  -- A new registration; its table's name and owner are unique.
  PROCEDURE insert_registration (registration IN registration_record_t);
  -- Row-id column, description, flags, keyword, minimum id and
  -- multiversion view name of the stored registration.
  PROCEDURE update_registration (registration IN registration_record_t);
  -- The registration and its table's registered columns.
  PROCEDURE delete_registration (which_registration IN INTEGER);
  -- The table name of the registration and of its registered columns.
  PROCEDURE change_registration_table_name (new_table_name      IN VARCHAR2,
                                            which_registration  IN INTEGER);
  -- Forgets in which states the registration's table was modified.
  PROCEDURE clear_registration_modified (which_registration IN INTEGER);

  PROCEDURE insert_registered_column (reg_column IN registered_column_record_t);
  -- Type, size, digits, description, flags and object id of the column.
  PROCEDURE update_registered_column (reg_column IN registered_column_record_t);
  PROCEDURE delete_registered_column (reg_column IN registered_column_record_t);
END registry_util;
/
