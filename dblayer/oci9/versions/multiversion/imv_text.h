// The texts of a multiversioned table's view and of its three INSTEAD OF
// triggers, which show the table in the connection's current state and
// turn edits of the view into rows of the adds and deletes tables.
//
// Output modes: size below 1 grows a text of its own, handed to *out (for
// the caller to free); otherwise *out is the caller's buffer of size bytes
// (DB_SQL_UNBOUNDED: unchecked). Names of the registration, the view, the
// columns and the layer's spatial column must be plain identifiers (-66).
#pragma once

#include <stdint.h>

#include <string>

#include "vlm_dbinstance.h"
#include "vlm_layerinfo.h"
#include "vlm_reginfo.h"

enum ImvTriggerKind : int32_t {
  IMV_TRIGGER_INSERT = 0,
  IMV_TRIGGER_DELETE = 1,
  IMV_TRIGGER_UPDATE = 2,
};

// "CREATE OR REPLACE VIEW" of the registration's view over the columns of
// its adds table (business columns and VLM_STATE_ID, in table order). 0;
// -66; -250 when the caller's buffer is too small; -12. In the growable
// mode *out receives only a complete text.
int32_t db_make_imv_view_create_statement(DB_INSTANCE *instance, const VL_REGINFO *registration,
                                          char **columns, int16_t column_count, int32_t size,
                                          char **out);
// The trigger of the kind; with a layer whose shapes live in a feature
// table, the triggers keep its spatial column and feature table right. 0;
// -66 also for an unknown kind; -250; -12. In the growable mode *out
// receives the text built so far also on failure.
int32_t db_make_imv_trigger_create_statement(DB_INSTANCE *instance, const VL_REGINFO *registration,
                                             const VL_LAYERINFO *layer, char **columns,
                                             int16_t column_count, int32_t kind, int32_t size,
                                             char **out);

// The values of the adds row an insert (new_row) or an update writes, in
// column order: the row id (a new one from the package, or the old one),
// the current state, the new values.
std::string db_imv_trigger_value_list(const VL_REGINFO *registration, char **columns,
                                      int16_t column_count, bool new_row);
// "column = :new.column" for every column but the row id and the state
// id, separated by ","; empty when no other column is left.
std::string db_imv_trigger_set_list(const VL_REGINFO *registration, char **columns,
                                    int16_t column_count);
