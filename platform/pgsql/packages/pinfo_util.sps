CREATE OR REPLACE PACKAGE pinfo_util
IS
  -- Release of this package, read by the server installation check.
  C_package_release         CONSTANT PLS_INTEGER := 1006;

  -- A live connection holds the exclusive lock named by this prefix and its
  -- connection id (at most 30 characters together).
  C_connection_lock_prefix  CONSTANT VARCHAR2(20) := 'VLM_CONNECTION_';

  -- The direct_connect value of a connection whose worker runs in its
  -- client's process.
  C_is_direct_connection    CONSTANT VARCHAR2(1) := 'Y';

  -- One row of VLM.PROCESS_INFORMATION.
  TYPE pinfo_record_t IS RECORD (
    vlm_id          INTEGER,
    server_id       INTEGER,
    start_time      DATE,
    rcount          INTEGER,
    wcount          INTEGER,
    opcount         INTEGER,
    numlocks        INTEGER,
    fb_partial      INTEGER,
    fb_count        INTEGER,
    fb_fcount       INTEGER,
    fb_kbytes       INTEGER,
    owner           VARCHAR2(30),
    direct_connect  VARCHAR2(1),
    sysname         VARCHAR2(32),
    nodename        VARCHAR2(32),
    xdr_needed      VARCHAR2(1));

  -- A connection id for the calling session: the next id of
  -- VLM.CONNECTION_ID_GENERATOR whose lock nobody holds, locked for the
  -- session until it ends.
  FUNCTION get_vlm_id RETURN INTEGER;
  -- The calling session's connection id, or NULL.
  FUNCTION get_current_vlm_id RETURN INTEGER;

  -- Raises -20025 unless the caller may act for the connection: it is the
  -- caller's own (this session holds its lock), it is gone (its lock is
  -- free) and gone_allowed is TRUE, or the caller is VLM.
  PROCEDURE check_caller (connection_id IN INTEGER, gone_allowed IN BOOLEAN);

  -- The procedures below act for a connection id only as check_caller
  -- allows: insert_pinfo and update_pinfo for the caller's own connection,
  -- delete_pinfo and logoff also for a gone one. Each commits its rows in
  -- a transaction of its own.
  PROCEDURE insert_pinfo (connection_id   IN INTEGER,
                          process_id      IN INTEGER,
                          direct_flag     IN VARCHAR2,
                          system_name     IN VARCHAR2,
                          node_name       IN VARCHAR2,
                          xdr_flag        IN VARCHAR2);
  PROCEDURE update_pinfo (pinfo IN pinfo_record_t);
  PROCEDURE delete_pinfo (connection_id IN INTEGER);
  -- Removes what a gone connection left: its lock rows and its process row.
  PROCEDURE logoff (connection_id IN INTEGER, direct_flag IN VARCHAR2);
  -- A start token is a connection id in decimal: that connection is logged
  -- off when it is gone. Other tokens are ignored.
  PROCEDURE cleanup (start_token IN VARCHAR2);
END pinfo_util;
/
