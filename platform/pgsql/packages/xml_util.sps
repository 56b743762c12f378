CREATE OR REPLACE PACKAGE xml_util
IS
  -- Release of this package, read by the server installation check.
  C_package_release  CONSTANT PLS_INTEGER := 1004;

  -- Index types of VLM.vlm_xml_indexes.
  C_index_type_template    CONSTANT INTEGER := 1;
  C_index_type_definition  CONSTANT INTEGER := 2;
  C_index_type_auto        CONSTANT INTEGER := 3;

  SUBTYPE xml_indexes_owner_t IS VARCHAR2(32);
  SUBTYPE xml_indexes_name_t IS VARCHAR2(32);
  SUBTYPE xml_index_tags_index_id_t IS INTEGER;
  SUBTYPE xml_columns_column_id_t IS INTEGER;

  -- One row of VLM.vlm_xml_indexes.
  TYPE xml_indexes_record_t IS RECORD (
    index_id     INTEGER,
    index_name   VARCHAR2(32),
    owner        VARCHAR2(32),
    index_type   INTEGER,
    description  VARCHAR2(64));

  -- One row of VLM.vlm_xml_index_tags without its index id.
  TYPE xml_index_tags_record_t IS RECORD (
    tag_id       INTEGER,
    tag_name     NVARCHAR2(1024),
    data_type    INTEGER,
    tag_alias    INTEGER,
    description  VARCHAR2(64),
    is_excluded  INTEGER);

  -- One row of VLM.vlm_xml_columns.
  TYPE xml_columns_record_t IS RECORD (
    column_id        INTEGER,
    registration_id  INTEGER,
    column_name      VARCHAR2(32),
    index_id         INTEGER,
    minimum_id       INTEGER,
    config_keyword   VARCHAR2(32),
    xflags           INTEGER);

  -- The procedures below are part of the caller's transaction. Definitions
  -- belong to the user who made them; only their owner, or VLM, changes
  -- them.

  -- Inserts the definition of the caller (-20025 for another owner);
  -- -20333 when the owner has one of that name.
  PROCEDURE xml_indexes_def_insert (xml_index IN xml_indexes_record_t);

  -- Replaces the caller's definition of the record's name by the record
  -- (its new index id included): the old one and its tags go, and the XML
  -- columns that used it use the new one. -20334 when there is none.
  PROCEDURE xml_indexes_def_alter (xml_index IN xml_indexes_record_t);

  -- Adds a tag to a definition: its owner's or, for an AUTO definition,
  -- anyone's (documents being indexed add their tags). -20334 when the
  -- definition does not exist, -20332 when it has a tag of that name,
  -- -20066 for a data type other than 1 (text) or 2 (number).
  PROCEDURE xml_index_tags_def_insert (definition_id IN xml_index_tags_index_id_t,
                                       index_tag IN xml_index_tags_record_t);

  -- Deletes a definition with its tags; -20334 when there is none, -20337
  -- when it is not the caller's.
  PROCEDURE xml_indexes_def_delete (doomed_owner IN xml_indexes_owner_t,
                                    doomed_name IN xml_indexes_name_t);

  -- Inserts an XML column of a registered table the caller owns (-20025
  -- otherwise, -20220 for a registration that does not exist).
  PROCEDURE xml_columns_def_insert (xml_column IN xml_columns_record_t);

  -- Updates the column's row: index_id (above 0, else none), minimum_id
  -- (kept when -1), config_keyword (kept when NULL) and xflags (kept when
  -- -1). -20343 when the column does not exist, -20025 when its table is
  -- not the caller's.
  PROCEDURE xml_columns_def_update (xml_column IN xml_columns_record_t);

  -- Deletes the column's row; -20343 and -20025 as for the update.
  PROCEDURE xml_columns_def_delete (doomed_column_id IN xml_columns_column_id_t);
END xml_util;
/
