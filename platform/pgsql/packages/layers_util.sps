CREATE OR REPLACE PACKAGE layers_util
IS
  -- Release of this package, read by the server installation check.
  C_package_release  CONSTANT PLS_INTEGER := 1008;
END layers_util;
/
