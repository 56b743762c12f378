CREATE OR REPLACE PACKAGE version_user_ddl
IS
  -- Release of this package, read by the server installation check.
  C_package_release  CONSTANT PLS_INTEGER := 1008;
END version_user_ddl;
/
