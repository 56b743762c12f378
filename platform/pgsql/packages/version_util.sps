CREATE OR REPLACE PACKAGE version_util
IS
  -- Release of this package, read by the server installation check.
  C_package_release  CONSTANT PLS_INTEGER := 1051;

  SUBTYPE state_id_t IS INTEGER;
  TYPE state_list_t IS TABLE OF INTEGER INDEX BY BINARY_INTEGER;

  -- One row of VLM.VERSIONS, without its creation time.
  TYPE version_record_t IS RECORD (
    name               VARCHAR2(64),
    owner              VARCHAR2(32),
    version_id         INTEGER,
    status             INTEGER,
    state_id           INTEGER,
    description        VARCHAR2(65),
    parent_name        VARCHAR2(64),
    parent_owner       VARCHAR2(32),
    parent_version_id  INTEGER);

  -- Stores time_last_modified as the last change of the lineage and as the
  -- last change of any lineage (the row -1 of VLM.LINEAGES_MODIFIED),
  -- inserting either row when it is missing. Part of the caller's
  -- transaction.
  PROCEDURE touch_lineage (touched_lineage     IN INTEGER,
                           time_last_modified  IN DATE);

  -- The state tree. Every state has a row in VLM.STATES and, under its
  -- lineage name, a row in VLM.STATE_LINEAGES for itself and each of its
  -- ancestors; ids grow along a lineage. A new state continues its
  -- parent's lineage when it is the parent's first child and the parent is
  -- its lineage's last state; otherwise it starts a lineage named by its
  -- own id, with copies of the parent's lineage rows. The procedures below
  -- commit; range_delete_ok only reads. Refusals:
  --   -20172 a state that does not exist
  --   -20175 a state with children that stay
  --   -20176 a parent that is still open
  --   -20179 a state a version points to
  --   -20190 states not on one lineage
  --   -20396 the base state 0

  -- A new state under the parent, open (open_or_closed 1) or closed (2).
  -- The caller's parent_lineage is not trusted: the stored one counts.
  PROCEDURE insert_state (parent_id       IN INTEGER,
                          parent_lineage  IN INTEGER,
                          open_or_closed  IN INTEGER,
                          new_id          OUT INTEGER,
                          new_lineage     IN OUT INTEGER,
                          new_time        OUT DATE);
  -- A new open state under the parent.
  PROCEDURE new_edit_state (parent_id    IN INTEGER,
                            new_id       OUT INTEGER,
                            new_lineage  OUT INTEGER,
                            new_time     OUT DATE);
  -- Deletes the listed states with their lineage rows and modified-table
  -- rows; children of a listed state must be listed too.
  PROCEDURE delete_states (state_list IN state_list_t);
  -- Refuses (-20190, -20396, -20179, -20172, -20175) a trim whose listed
  -- states do not all lie above low_id, each on high's lineage below
  -- high_id or under such a listed state off high's path, or one of which
  -- is the base state, is used by a version, does not exist or has a child
  -- that is neither listed nor high_id. Only reads.
  PROCEDURE trim_state_ok (high_id      IN INTEGER,
                           low_id       IN INTEGER,
                           delete_list  IN state_list_t);
  -- Collapses a chain into its high state: the listed states, as
  -- trim_state_ok takes them, are deleted, what they changed is flagged for
  -- the high state, and the high state becomes the child of its nearest
  -- ancestor that stays. A listed state may have no child but listed ones
  -- and the high state.
  PROCEDURE trim_state (high_id      IN INTEGER,
                        low_id       IN INTEGER,
                        delete_list  IN state_list_t);
  -- Refuses (-20190) unless first_id is last_id or one of its ancestors,
  -- and (-20396, -20179, -20175) when a state of that stretch but first_id
  -- is the base state, is used by a version, or has a child off the
  -- stretch.
  PROCEDURE range_delete_ok (first_id  IN INTEGER,
                             last_id   IN INTEGER);
  -- Reopens a closed state without children, or closes an open one; the
  -- closing time stored (NULL once open) comes back.
  PROCEDURE open_state (state     IN INTEGER,
                        closed_at  OUT DATE);
  PROCEDURE close_state (state     IN INTEGER,
                         closed_at  OUT DATE);

  -- Versions: named pointers to states. A version belongs to its owner;
  -- only the owner or VLM changes it, except that anyone may move a public
  -- version (an odd status) to another state. Names are "owner.name" where
  -- a procedure takes one text; owners are compared in upper case. The
  -- version procedures commit. Refusals:
  --   -20025 a caller who may not change the version
  --   -20126 a version that does not exist
  --   -20171 an empty name, or a name longer than 63 characters
  --   -20172 a state that does not exist
  --   -20174 a version no longer at the state the caller saw
  --   -20177 a name the owner already uses

  -- A new version of the caller at the record's state, its id the
  -- record's (from the version id sequence when NULL or below 1). Name
  -- rule 1 makes a taken name unique with a two-character suffix (01 to
  -- 99, then hexadecimal, the name cut to 61 characters first); rule 2
  -- refuses it. The name stored comes back.
  PROCEDURE insert_version (version           IN version_record_t,
                            name_rule         IN INTEGER,
                            new_version_name  OUT LONG);
  -- Moves the version from old_state_id to new_state_id.
  PROCEDURE change_version_state (qualified_name  IN VARCHAR2,
                                  old_state_id    IN INTEGER,
                                  new_state_id    IN INTEGER);
  -- Status and description of the version the record's owner and name
  -- give.
  PROCEDURE update_version (version IN version_record_t);
  PROCEDURE delete_version (qualified_name IN VARCHAR2);
  -- The new name goes to the version and to the parent name of the
  -- versions made from it.
  PROCEDURE rename_version (version_owner  IN VARCHAR2,
                            old_name       IN VARCHAR2,
                            new_name       IN VARCHAR2);

  -- Records that the state changed the registered table; part of the
  -- caller's transaction.
  PROCEDURE flag_mvtable_modified (modified_registration  IN INTEGER,
                                   modified_state         IN INTEGER);

  -- The session's current state, which the views of multiversioned tables
  -- read and edit: the state set last in this session, else the state of
  -- the DEFAULT version (0 without one).
  FUNCTION current_state RETURN state_id_t;
  -- Makes an existing state (-20172 otherwise) the session's current one.
  PROCEDURE set_current_state (state IN state_id_t);
  -- Above 0 when the state is the current state or one of its ancestors.
  FUNCTION in_current_lineage (state IN INTEGER) RETURN INTEGER;
  -- Refuses edits in the current state: -20396 for the base state, -20395
  -- for a closed state, -20025 for another user's state (VLM edits any).
  PROCEDURE current_version_writable;
END version_util;
/
