CREATE OR REPLACE PACKAGE logfile_util
IS
  -- Release of this package, read by the server installation check.
  C_package_release  CONSTANT PLS_INTEGER := 1001;
END logfile_util;
/
