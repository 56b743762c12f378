CREATE OR REPLACE PACKAGE rastercolumns_util
IS
  -- Release of this package, read by the server installation check.
  C_package_release  CONSTANT PLS_INTEGER := 1002;
END rastercolumns_util;
/
