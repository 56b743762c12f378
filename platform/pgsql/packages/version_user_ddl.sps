CREATE OR REPLACE PACKAGE version_user_ddl
IS
  -- Release of this package, read by the server installation check.
  C_package_release  CONSTANT PLS_INTEGER := 1008;

  -- A new row id of the registered table: the next value of the
  -- registration's row-id sequence "<owner>.R<registration id>". Raises
  -- -20220 when no registration of that id belongs to the owner. The
  -- owner grants the sequence to VLM.
  FUNCTION next_row_id (table_owner      IN VARCHAR2,
                        reg_id           IN INTEGER) RETURN INTEGER;
END version_user_ddl;
/
