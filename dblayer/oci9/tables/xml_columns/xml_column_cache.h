// The connection's cache of XML columns: which columns of which registered
// tables are XML columns, with their ids, storage keyword, flags and index
// definition. An entry is trusted while the time of the last change of any
// XML column definition (the worker's, per process) equals the time it was
// last read at; a look-up that finds it older reads its table again. The
// list head lives in the DB_INSTANCE; entries are freed only by a delete
// of their column and by the connection's close.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_dbnames.h"
#include "vlm_reginfo.h"
#include "vlm_table_records.h"
#include "vlm_xml_records.h"

struct DB_STREAM;

struct XmlColumnCacheEntry {
  char database[DB_OWNER_NAME_SIZE];
  char owner[DB_OWNER_NAME_SIZE];
  char table[DB_TABLE_NAME_SIZE];
  char column[DB_COLUMN_NAME_SIZE]; // empty once the column has gone
  char config_keyword[DB_COLUMN_NAME_SIZE];
  int32_t column_id;
  int32_t registration_id;
  int32_t minimum_id;
  VL_XMLINDEXINFO index; // index_id 0 when the column has no definition
  int32_t stamp;         // time of the last XML change when last read; 0 new
  int32_t flags;         // VL_XML_COLUMN_*
  XmlColumnCacheEntry *next;
};

// The entries of the requested columns ("*" for all; a name may carry its
// table, and the table its owner) of the requested tables ("[owner.]table",
// the current user's by default), from the cache or read from the
// catalogue. A table that is not registered, or registered without XML
// columns, adds none and costs no query. *entries is malloc'd (NULL for
// none); the caller frees it, never the entries. 0; -12; a catalogue
// failure (recorded on the stream when one is given, else on the
// connection); -334 when an entry's index definition is missing.
int32_t db_construct_xml_cache(DB_INSTANCE *instance, DB_STREAM *stream, int32_t column_count,
                               const char *const *columns, int32_t table_count,
                               const char *const *tables, int32_t *count,
                               XmlColumnCacheEntry ***entries);
// Puts a column the connection made into the cache. 0; -12; the read of
// its index definition's failure.
int32_t db_xml_cache_add(DB_INSTANCE *instance, const VL_XMLCOLUMNINFO *column,
                         int32_t registration_id);
// Removes the column's entry, if any.
void db_xml_cache_delete(DB_INSTANCE *instance, const VL_XMLCOLUMNINFO *column);
// Frees every entry with its index tags.
void db_xml_cache_free(DB_INSTANCE *instance);

// One catalogue row of an XML column, as the cache takes it in.
struct XmlColumnRow {
  char database[DB_OWNER_NAME_SIZE];
  char owner[DB_OWNER_NAME_SIZE];
  char table[DB_TABLE_NAME_SIZE];
  char column[DB_COLUMN_NAME_SIZE];
  char config_keyword[DB_COLUMN_NAME_SIZE];
  int32_t column_id;
  int32_t index_id; // 0 for none
  int32_t registration_id;
  int32_t minimum_id;
  int32_t flags;
};
// The entry of the row's column (by database, owner, table and column)
// takes the row's values, or a new one is put at the head; its index
// definition is read again by id. 0; -12; the definition's read failure
// (a new entry is then not kept).
int32_t S_xml_cache_put(DB_INSTANCE *instance, const XmlColumnRow &row,
                        XmlColumnCacheEntry **entry);
// The address of the cache's head inside the connection.
void db_get_xml_cache_handle(DB_INSTANCE *instance, XmlColumnCacheEntry ***head);
// The time of the last XML change: the worker's, or the current time
// without a worker (so that entries are read again).
int32_t db_xml_get_TLM(DB_INSTANCE *instance);

// Makes every VL_INT32 column definition named (exactly) like an XML
// column of the registered table a VL_XML of size 0. 0; -12; the cache's
// failure.
int32_t db_find_xml_column(DB_INSTANCE *instance, const VL_REGINFO *registration, int32_t count,
                           VL_COLUMN_DEF *columns);