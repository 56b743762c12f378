CREATE OR REPLACE PACKAGE locator_util
IS
  -- Release of this package, read by the server installation check.
  C_package_release  CONSTANT PLS_INTEGER := 1005;
END locator_util;
/
