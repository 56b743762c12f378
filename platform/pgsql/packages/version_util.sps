CREATE OR REPLACE PACKAGE version_util
IS
  -- Release of this package, read by the server installation check.
  C_package_release  CONSTANT PLS_INTEGER := 1050;

  TYPE state_list_t IS TABLE OF INTEGER INDEX BY BINARY_INTEGER;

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
  -- Collapses a chain into its high state: the listed states, which lie
  -- above low_id and below high_id on high's lineage, are deleted, what
  -- they changed is flagged for the high state, and the high state becomes
  -- the child of its nearest ancestor that stays. A listed state may have
  -- no child but listed ones and the high state.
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
END version_util;
/
