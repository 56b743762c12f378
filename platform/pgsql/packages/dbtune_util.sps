CREATE OR REPLACE PACKAGE dbtune_util
IS
  -- Release of this package, read by the server installation check.
  C_package_release  CONSTANT PLS_INTEGER := 1000;

  -- Empties VLM.DBTUNE (VLM only, else -20025). A DELETE in the caller's
  -- transaction: when the load that follows fails, the rollback gives the
  -- rows back.
  PROCEDURE truncate_dbtune;

  -- Inserts one row into VLM.DBTUNE (VLM only, else -20025); the
  -- table's errors (a repeated keyword and parameter, a value too long,
  -- a NULL keyword or parameter) reach the caller as they are.
  PROCEDURE insert_dbtune (keyword_in        IN VARCHAR2,
                           parameter_name_in IN VARCHAR2,
                           config_string_in  IN VARCHAR2);
END dbtune_util;
/
