CREATE OR REPLACE PACKAGE vlm_util
IS
  -- Release of this package, read by the server installation check.
  C_package_release       CONSTANT PLS_INTEGER := 1014;

  -- Outcome codes of the server packages: success, and the product status
  -- minus 20000 raised with raise_application_error.
  VL_SUCCESS                CONSTANT NUMBER := 0;
  VL_LOCK_CONFLICT          CONSTANT NUMBER := -20049;
  VL_INVALID_SPATIAL_COLUMN CONSTANT NUMBER := -20161;
END vlm_util;
/
