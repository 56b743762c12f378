CREATE OR REPLACE PACKAGE xml_util
IS
  -- Release of this package, read by the server installation check.
  C_package_release  CONSTANT PLS_INTEGER := 1004;
END xml_util;
/
