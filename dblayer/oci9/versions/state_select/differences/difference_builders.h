// The views of a difference between the source state (the filter's state)
// and the difference state (its diff_state_id), one builder per kind. Each
// appends "(", one or two SELECTs over the base, adds and deletes tables and
// VLM.state_lineages, ") " and the entry's alias; the log file pieces only
// when the filter's log file restricts this table. 0, or the first failed
// append's status (-250 for a full buffer, -12), or a look-up's; the text
// written so far stays.
#pragma once

#include <stdint.h>

#include "core/sql_string.h"
#include "core/state_filter.h"
#include "vlm_dbinstance.h"

struct SelectDescription;

using DifferenceBuilder = int32_t (*)(DB_INSTANCE *instance, const SelectDescription *description,
                                      const StateFilter &filter, const char *table_name,
                                      const char *default_owner, int32_t table_index,
                                      SQLstring *sql);

// The builder of a difference kind (6 to 16); null for any other kind.
DifferenceBuilder db_difference_builder(StateFilterKind kind);

// Kind 6: the source's versions of rows it kept and the difference state
// updated in its own edits.
int32_t db_make_diff_nochange_update_clause(DB_INSTANCE *instance,
                                            const SelectDescription *description,
                                            const StateFilter &filter, const char *table_name,
                                            const char *default_owner, int32_t table_index,
                                            SQLstring *sql);
// Kind 7: the source's versions of rows it kept and the difference state
// deleted in its own edits.
int32_t db_make_diff_nochange_delete_clause(DB_INSTANCE *instance,
                                            const SelectDescription *description,
                                            const StateFilter &filter, const char *table_name,
                                            const char *default_owner, int32_t table_index,
                                            SQLstring *sql);
// Kind 8: the source's new versions of rows it updated and the difference
// state holds unchanged.
int32_t db_make_diff_update_nochange_clause(DB_INSTANCE *instance,
                                            const SelectDescription *description,
                                            const StateFilter &filter, const char *table_name,
                                            const char *default_owner, int32_t table_index,
                                            SQLstring *sql);
// Kind 9: the source's new versions of rows both states updated.
int32_t db_make_diff_update_update_clause(DB_INSTANCE *instance,
                                          const SelectDescription *description,
                                          const StateFilter &filter, const char *table_name,
                                          const char *default_owner, int32_t table_index,
                                          SQLstring *sql);
// Kind 10: the source's new versions of rows it updated and the difference
// state deleted.
int32_t db_make_diff_update_delete_clause(DB_INSTANCE *instance,
                                          const SelectDescription *description,
                                          const StateFilter &filter, const char *table_name,
                                          const char *default_owner, int32_t table_index,
                                          SQLstring *sql);
// Kind 11: the rows the source inserted since the states diverged.
int32_t db_make_version_insert_clause(DB_INSTANCE *instance, const SelectDescription *description,
                                      const StateFilter &filter, const char *table_name,
                                      const char *default_owner, int32_t table_index,
                                      SQLstring *sql);
// Kind 12: the rows the source updated since the states diverged.
int32_t db_make_diff_update_clause(DB_INSTANCE *instance, const SelectDescription *description,
                                   const StateFilter &filter, const char *table_name,
                                   const char *default_owner, int32_t table_index, SQLstring *sql);
// Kind 13: the versions the source deleted since the states diverged, as
// they were before.
int32_t db_make_diff_delete_clause(DB_INSTANCE *instance, const SelectDescription *description,
                                   const StateFilter &filter, const char *table_name,
                                   const char *default_owner, int32_t table_index, SQLstring *sql);
// Kind 14: rows deleted before the states diverged that the source brought
// back.
int32_t db_make_diff_restore_clause(DB_INSTANCE *instance, const SelectDescription *description,
                                    const StateFilter &filter, const char *table_name,
                                    const char *default_owner, int32_t table_index, SQLstring *sql);
// Kind 15: the rows the source inserted or brought back since the states
// diverged.
int32_t db_make_diff_insert_restore_clause(DB_INSTANCE *instance,
                                           const SelectDescription *description,
                                           const StateFilter &filter, const char *table_name,
                                           const char *default_owner, int32_t table_index,
                                           SQLstring *sql);
// Kind 16: an empty view with the columns of the select list.
int32_t db_make_diff_no_rows_clause(DB_INSTANCE *instance, const SelectDescription *description,
                                    const StateFilter &filter, const char *table_name,
                                    const char *default_owner, int32_t table_index, SQLstring *sql);
