#include "versions/state_select/differences/difference_builders.h"

DifferenceBuilder db_difference_builder(StateFilterKind kind)
{
  switch (kind) {
  case STATE_FILTER_DIFF_NOCHANGE_UPDATE:
    return db_make_diff_nochange_update_clause;
  case STATE_FILTER_DIFF_NOCHANGE_DELETE:
    return db_make_diff_nochange_delete_clause;
  case STATE_FILTER_DIFF_UPDATE_NOCHANGE:
    return db_make_diff_update_nochange_clause;
  case STATE_FILTER_DIFF_UPDATE_UPDATE:
    return db_make_diff_update_update_clause;
  case STATE_FILTER_DIFF_UPDATE_DELETE:
    return db_make_diff_update_delete_clause;
  case STATE_FILTER_VERSION_INSERT:
    return db_make_version_insert_clause;
  case STATE_FILTER_DIFF_UPDATE:
    return db_make_diff_update_clause;
  case STATE_FILTER_DIFF_DELETE:
    return db_make_diff_delete_clause;
  case STATE_FILTER_DIFF_RESTORE:
    return db_make_diff_restore_clause;
  case STATE_FILTER_DIFF_INSERT_RESTORE:
    return db_make_diff_insert_restore_clause;
  case STATE_FILTER_DIFF_RETURNS_NO_ROWS:
    return db_make_diff_no_rows_clause;
  default:
    return nullptr;
  }
}
