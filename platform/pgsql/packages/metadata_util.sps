CREATE OR REPLACE PACKAGE metadata_util
IS
  -- Release of this package, read by the server installation check.
  C_package_release               CONSTANT PLS_INTEGER := 1003;

  -- object_type of a record attached to a table.
  C_metadata_object_type_table    CONSTANT INTEGER := 1;

  -- One row of VLM.METADATA.
  TYPE metadata_record_t IS RECORD (
    record_id      INTEGER,
    object_name    VARCHAR2(160),
    object_owner   VARCHAR2(32),
    object_type    INTEGER,
    class_name     VARCHAR2(32),
    property       VARCHAR2(32),
    prop_value     VARCHAR2(255),
    description    VARCHAR2(65),
    creation_date  DATE);

  TYPE metadata_record_list_t IS TABLE OF metadata_record_t INDEX BY BINARY_INTEGER;
  TYPE record_id_list_t IS TABLE OF INTEGER INDEX BY BINARY_INTEGER;
  -- A query of record ids (its first column) whose records are deleted.
  TYPE delete_info_cursor_t IS REF CURSOR;

  -- The procedures below act only on records of the caller's own objects
  -- (object_owner is the caller), except for VLM, and raise -20025
  -- otherwise. They are part of the caller's transaction.

  -- Inserts the records of the list.
  PROCEDURE insert_metadata (records IN metadata_record_list_t);

  -- Replaces class name, property, value, description and creation date of
  -- the record with that id; -20267 when there is none.
  PROCEDURE update_metadata (changed IN metadata_record_t);

  -- Deletes the records of the listed ids (ids without a record are
  -- skipped).
  PROCEDURE delete_metadata (record_ids IN record_id_list_t);

  -- Deletes the records whose ids the open cursor gives.
  PROCEDURE delete_metadata (selected IN delete_info_cursor_t);
END metadata_util;
/
