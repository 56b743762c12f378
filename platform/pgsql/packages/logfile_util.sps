CREATE OR REPLACE PACKAGE logfile_util
IS
  -- Release of this package, read by the server installation check.
  C_package_release  CONSTANT PLS_INTEGER := 1001;

  -- The prefix of the pool tables' names, after the owner VLM.
  C_pool_table_prefix  CONSTANT VARCHAR2(32) := 'VLM_LOGPOOL_';

  -- Empties the pool table named "VLM.VLM_logpool_<n>"; only tables listed
  -- in VLM_logfile_pool (else -20066).
  PROCEDURE logpool_tab_trunc (in_table_name IN VARCHAR2);
END logfile_util;
/
