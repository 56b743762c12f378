CREATE OR REPLACE PACKAGE registry_util
IS
  -- Release of this package, read by the server installation check.
  C_package_release  CONSTANT PLS_INTEGER := 1008;
END registry_util;
/
