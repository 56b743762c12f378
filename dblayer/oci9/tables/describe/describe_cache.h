// The connection's describe cache: select-list descriptions kept per first
// table (its registration id) and per column list, built from the table's
// registered columns when they name every column, through a describe by
// the database otherwise and always for joins.
#pragma once

#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include "vlm_query_records.h"
#include "vlm_table_records.h"

struct DB_INSTANCE;

// Flags of a description.
enum : uint32_t {
  DB_DESC_ROW_ID = 0x8,             // the row-id column is described
  DB_DESC_STATE_ID = 0x10,          // a state read added the state id column
  DB_DESC_CAD = 0x20,               // the hidden CAD column is described
  DB_DESC_ANNO_TEXT = 0x40,         // the hidden annotation text column is described
  DB_DESC_XML_KINDS = 0x200,        // the document kinds of the XML columns are known
  DB_DESC_STAR = 0x400,             // "*" described from the registered columns
  DB_DESC_VERSIONED = 0x800,        // of the versioned form of the select
  DB_DESC_ALIASED_FEATURE = 0x1000, // the where clause names feature columns by an alias
  DB_DESC_PARENTHESES = 0x2000,     // an entry holds "(" and ")"
  DB_DESC_TWO_ROW_IDS = 0x4000,     // two different row-id columns met
  DB_DESC_SAME_NAMES = 0x8000,      // two entries have the same name
};

// Scan flag of a versioned query.
constexpr int32_t DB_DESC_SCAN_VERSIONED = 8;
// Slots the cache starts with and grows by.
constexpr int32_t DB_DESC_CACHE_GROWTH = 200;

struct SelectDescription {
  int32_t hit = 0;
  std::vector<int32_t> registration_ids; // one per table; the first is the slot's key
  std::vector<std::string> column_names; // the select list as the query gave it
  std::vector<VL_COLUMN_DEF> columns;    // described columns, then room for extra ones
  int32_t described_count = 0;
  std::vector<int32_t> fetch_sizes;
  std::vector<int32_t> fetch_types;
  int32_t row_id_position = -1;
  std::string row_id_text; // "owner.table.column"
  int32_t shape_position = -1;
  int32_t raster_position = -1;
  int32_t cad_position = -1;
  int32_t text_position = -1;
  std::vector<int32_t> xml_positions;
  uint32_t flags = 0;
  int32_t hidden_count = 0;
  // Column properties: the LONG RAW columns of the select (read through
  // blob cursors) and, once known (DB_DESC_XML_KINDS), the document kind of
  // each selected XML column (1 BLOB, 2 CLOB, 3 national CLOB).
  std::vector<int32_t> blob_positions;
  std::vector<int32_t> xml_doc_kinds;
  // The feature table's columns a feature-join query fetches behind the
  // select list, as the database described them; empty until then.
  std::vector<VL_COLUMN_DEF> join_columns;
  std::vector<int32_t> join_sizes;
  std::vector<int32_t> join_types;
  int32_t join_layer_flags = 0; // the layer's flags when they were described

  bool is_join() const
  {
    return registration_ids.size() > 1;
  }
};

struct DescribeCacheSlot {
  int32_t key = 0; // registration id of the first table; 0 free
  int32_t hits = 0;
  int32_t statements = 0;
  // Descriptions never move while they are cached: streams point at them.
  std::vector<std::unique_ptr<SelectDescription>> entries;
};

struct DescribeCache {
  int32_t capacity = 0;
  // One past the highest slot with a key: look-ups search below it.
  int32_t used = 0;
  int32_t selects = 0;
  int32_t joins = 0;
  std::vector<DescribeCacheSlot> slots;
  DB_INSTANCE *instance = nullptr;
};

// A new cache of DB_DESC_CACHE_GROWTH free slots. 0 or -12.
int32_t db_describe_cache_init(DB_INSTANCE *instance, DescribeCache **cache);
// Writes the statistics (verbose) and frees the cache; nothing for null.
void db_describe_cache_free(DescribeCache *cache);

// Finds or builds the description of the query's select over its tables'
// registration ids (one per table, in the query's order). 0 with *entry;
// -1 when the select cannot be kept; -12; a failure of the registered
// columns or of the database describe.
int32_t db_describe_cache_scan(DescribeCache *cache, const int32_t *registration_ids,
                               const VL_QUERYINFO *query, int32_t scan_flags,
                               SelectDescription **entry);
// Clears every slot keyed by the registration id or holding a join over
// it; the descriptions of those slots are freed.
void db_describe_cache_remove_reg_id(DescribeCache *cache, int32_t registration_id);
