CREATE OR REPLACE PACKAGE dbtune_util
IS
  -- Release of this package, read by the server installation check.
  C_package_release  CONSTANT PLS_INTEGER := 1000;

  -- Empties VLM.DBTUNE (VLM only, else -20025). A DELETE in the caller's
  -- transaction: when the load that follows fails, the rollback gives the
  -- rows back.
  PROCEDURE truncate_dbtune;
END dbtune_util;
/
