// The scan of every layer behind DB_layer_first and DB_layer_next: all rows
// loaded at the first step, 500 a fetch, with the user's privileges on each
// layer's business and feature tables read by one query, then handed out
// one a call.
#pragma once

#include <stdint.h>

#include <vector>

#include "vlm_dbinstance.h"
#include "vlm_layerinfo.h"

struct LayerScan {
  int32_t next;                     // the entry handed out next
  std::vector<VL_LAYERINFO> layers; // each owning its coordinate reference
  std::vector<int32_t> business_privileges;
  std::vector<int32_t> feature_privileges;
};

// One step of the connection's scan: with `sql` (db_layer_read_head and
// an order) a new scan starts, discarding an open one; without, the open
// scan goes on. The entry fills the caller's record, which keeps its
// coordinate reference object (made when it has none), and gets the user's
// privileges on it. 0; -4 after the last layer (the scan is gone) or
// without an open scan; -25 for a layer whose table the user may not
// SELECT (the scan has moved past it); -12; -51 recorded.
int32_t db_layer_next(DB_INSTANCE *instance, const char *sql, VL_LAYERINFO *layer);
// Starts the scan over every layer in id order.
int32_t db_layer_scan_start(DB_INSTANCE *instance, VL_LAYERINFO *layer);
// Frees the connection's scan with its entries; nothing without one.
void db_layer_scan_free(DB_INSTANCE *instance);

// Whether an open scan holds layers to answer privileges from.
bool db_layer_scan_holds_layers(DB_INSTANCE *instance);
// The scan's privilege word of a table: a feature table "F<id>" gives that
// of the first layer with that id and owner, any other table the business
// word of the first layer on it (names compared ignoring case); 0 for a
// table the scan does not know.
int32_t db_layer_scan_find_privileges(DB_INSTANCE *instance, const char *owner, const char *table);
// Fills the scan's privilege words; 0; -51 recorded.
int32_t db_layer_scan_get_privileges(DB_INSTANCE *instance, LayerScan *scan);
