CREATE OR REPLACE PACKAGE locator_util
IS
  -- Release of this package, read by the server installation check.
  C_package_release  CONSTANT PLS_INTEGER := 1005;

  -- One row of VLM.LOCATORS.
  TYPE locator_record_t IS RECORD (
    locator_id   INTEGER,
    name         VARCHAR2(32),
    owner        VARCHAR2(32),
    category     VARCHAR2(32),
    type         INTEGER,
    description  VARCHAR2(64));

  TYPE record_id_list_t IS TABLE OF INTEGER INDEX BY BINARY_INTEGER;
  TYPE property_list_t IS TABLE OF VARCHAR2(32) INDEX BY BINARY_INTEGER;
  TYPE value_list_t IS TABLE OF VARCHAR2(255) INDEX BY BINARY_INTEGER;

  -- The procedures below act only on the caller's own locators, except for
  -- VLM, and raise -20025 otherwise. A locator's properties are METADATA
  -- rows of object_type 2 under its name and owner, one per property, with
  -- the record ids given (the next value of VLM.METADATA_ID_GENERATOR for
  -- a NULL id). They are part of the caller's transaction.

  -- Inserts the locator and its first num_properties properties; -20276
  -- when the owner already has a locator of that name or that id is used.
  PROCEDURE insert_locator (locator IN locator_record_t, num_properties IN INTEGER,
                            record_ids IN record_id_list_t, properties IN property_list_t,
                            prop_values IN value_list_t);

  -- Replaces the row of the locator's id and all its properties; -20275
  -- when there is no such locator, -20276 when the new name is taken.
  PROCEDURE update_locator (locator IN locator_record_t, num_properties IN INTEGER,
                            record_ids IN record_id_list_t, properties IN property_list_t,
                            prop_values IN value_list_t);

  -- Deletes the locator, its properties and the tables' attachments to
  -- it; -20275 when there is no such locator.
  PROCEDURE delete_locator (doomed_id IN INTEGER);
END locator_util;
/
