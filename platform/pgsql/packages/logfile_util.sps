CREATE OR REPLACE PACKAGE logfile_util
IS
  -- Release of this package, read by the server installation check.
  C_package_release  CONSTANT PLS_INTEGER := 1001;

  -- The prefix of the pool tables' names, after the owner VLM.
  C_pool_table_prefix  CONSTANT VARCHAR2(32) := 'VLM_LOGPOOL_';

  -- Hands connection in_vlm_id a pool table that no live connection holds
  -- (with in_check_orphans 1 the holders no longer in the process table are
  -- cleared first), records it as the holder and answers the table's number
  -- (0 when none is free). The table is handed out empty. The record
  -- survives a rollback of the caller: the claim is a transaction of its own.
  PROCEDURE logfile_pool_get_id (in_vlm_id         IN  INTEGER,
                                 in_check_orphans  IN  INTEGER,
                                 out_table_id      OUT INTEGER);

  -- The claim of logfile_pool_get_id, in a transaction of its own.
  PROCEDURE logfile_pool_claim (in_vlm_id IN INTEGER, in_check_orphans IN INTEGER);

  -- Clears the holder of a pool table (in a transaction of its own).
  PROCEDURE logfile_pool_rel_id (in_table_id IN INTEGER);

  -- Empties the pool table named "VLM.VLM_logpool_<n>"; only tables listed
  -- in VLM_logfile_pool (else -20066).
  PROCEDURE logpool_tab_trunc (in_table_name IN VARCHAR2);
END logfile_util;
/
