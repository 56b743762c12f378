CREATE OR REPLACE PACKAGE version_util
IS
  -- Release of this package, read by the server installation check.
  C_package_release  CONSTANT PLS_INTEGER := 1050;

  -- Stores time_last_modified as the last change of the lineage and as the
  -- last change of any lineage (the row -1 of VLM.LINEAGES_MODIFIED),
  -- inserting either row when it is missing. Part of the caller's
  -- transaction.
  PROCEDURE touch_lineage (touched_lineage     IN INTEGER,
                           time_last_modified  IN DATE);
END version_util;
/
