CREATE OR REPLACE PACKAGE lock_util
IS
  -- Release of this package, read by the server installation check.
  C_package_release  CONSTANT PLS_INTEGER := 1004;

  -- Rows of the four lock tables. autolock is 'Y' for a lock the server
  -- takes by itself, 'N' for one a client asked for. lock_type:
  --   layer:  'S' shared, 'E' exclusive; a NULL envelope is the whole layer
  --   state:  '-' tree shared, 'X' tree exclusive, 'S' shared,
  --           'E' exclusive, 'M' mark
  --   table and object: 'S' shared, 'E' exclusive
  TYPE layer_lock_t IS RECORD (
    vlm_id     INTEGER,
    layer_id   INTEGER,
    autolock   CHAR(1),
    lock_type  CHAR(1),
    minx       INTEGER,
    miny       INTEGER,
    maxx       INTEGER,
    maxy       INTEGER);

  TYPE state_lock_t IS RECORD (
    vlm_id     INTEGER,
    state_id   INTEGER,
    autolock   CHAR(1),
    lock_type  CHAR(1));

  TYPE table_lock_t IS RECORD (
    vlm_id           INTEGER,
    registration_id  INTEGER,
    lock_type        CHAR(1));

  TYPE object_lock_t IS RECORD (
    vlm_id          INTEGER,
    object_id       INTEGER,
    object_type     INTEGER,
    application_id  INTEGER,
    autolock        CHAR(1),
    lock_type       CHAR(1));

  -- A request conflicts only with the rows of other connections:
  --   layer:  'E' with any lock of the layer whose area meets its own,
  --           'S' with such an 'E'
  --   state:  'X' with every state row but marks, '-' with 'X', 'E' with
  --           'S' or 'E' on the same state, 'S' with 'E' there, 'M' with
  --           nothing (and every lock but a mark with an 'X')
  --   table and object (the key: id, type and application): 'E' with
  --           any, 'S' with 'E'
  -- A conflict raises -20049; deleting a lock that has no row raises
  -- -20048. Each procedure commits in a transaction of its own and acts
  -- for a connection only as vlm.pinfo_util.check_caller allows: adds for
  -- the caller's own connection, deletes also for a gone one (-20025
  -- otherwise).
  PROCEDURE add_layer_lock (new_lock IN layer_lock_t);
  -- Gives the connection's layer lock of the same autolock its new type
  -- and envelope.
  PROCEDURE modify_layer_lock (new_lock IN layer_lock_t);
  PROCEDURE delete_layer_lock (connection_id  IN INTEGER,
                               layer          IN INTEGER,
                               auto_flag      IN VARCHAR2);
  PROCEDURE delete_layer_locks_by_vlm_id (connection_id IN INTEGER);

  -- A manual lock (autolock 'N') replaces the connection's earlier manual
  -- row on the state.
  PROCEDURE add_state_lock (new_lock IN state_lock_t);
  PROCEDURE delete_state_lock (connection_id  IN INTEGER,
                               state          IN INTEGER,
                               auto_flag      IN VARCHAR2);
  PROCEDURE delete_state_locks_by_vlm_id (connection_id IN INTEGER);

  -- A connection holds one lock per table: a new type replaces its row.
  PROCEDURE add_table_lock (new_lock IN table_lock_t);
  PROCEDURE delete_table_lock (connection_id  IN INTEGER,
                               registration   IN INTEGER);
  PROCEDURE delete_table_locks_by_vlm_id (connection_id IN INTEGER);

  PROCEDURE add_object_lock (new_lock IN object_lock_t);
  -- Deletes the connection's rows of the key with the record's autolock.
  PROCEDURE delete_object_lock (old_lock IN object_lock_t);
  PROCEDURE delete_object_locks_by_vlm_id (connection_id IN INTEGER);

  -- The connection's rows of all four tables.
  PROCEDURE delete_all_locks_by_vlm_id (connection_id IN INTEGER);
END lock_util;
/
