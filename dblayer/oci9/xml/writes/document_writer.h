// What a stream keeps to write the documents of its XML columns: per column
// its definition, the storage kind of its document table, its text-index
// update method and its prepared statements; for all columns the
// compression stream, the stored document's bytes and the full-text
// buffer, reused row after row.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "core/db_sda.h"
#include "vlm_dbnames.h"
#include "vlm_tile_codecs.h"
#include "vlm_xml_records.h"
#include "xml/xml_doc_handle.h"

struct DB_STREAM;
struct XmlDocHandle;

// Text-index update methods of the XML_IDX_TEXT_UPDATE_METHOD parameter.
constexpr int32_t DB_XML_TEXT_UPDATE_NONE = 0;
constexpr int32_t DB_XML_TEXT_UPDATE_BUFFERED = 1;
constexpr int32_t DB_XML_TEXT_UPDATE_IMMEDIATE = 2;
constexpr int32_t DB_XML_TEXT_MEMORY_SIZE = 35;

struct XmlColumnWriter {
  XmlColumnWriter();
  ~XmlColumnWriter();
  XmlColumnWriter(const XmlColumnWriter &) = delete;
  XmlColumnWriter &operator=(const XmlColumnWriter &) = delete;

  char owner[DB_OWNER_NAME_SIZE] = ""; // of the document and index tables
  int32_t column_id = 0;
  int32_t flags = 0;
  char keyword[DB_COLUMN_NAME_SIZE] = "";
  VL_XMLINDEXINFO index{}; // own copy; index_id 0 for none
  int32_t doc_type = 0;    // DB_XML_DOC_*; 0 not probed yet
  int32_t text_method = DB_XML_TEXT_UPDATE_NONE;
  char text_memory[DB_XML_TEXT_MEMORY_SIZE] = "";

  DB_SDA doc_insert, idx_insert;                          // prepared once
  DB_SDA doc_update, doc_delete, idx_insert_update, idx_delete; // for update_ids ids
  bool inserts_prepared = false;
  int32_t update_ids = 0; // 0: update statements not prepared

  bool has_index() const { return index.index_id > 0; }
  void free_update_statements();
};

struct XmlDocWriteState {
  XmlDocWriteState() = default;
  ~XmlDocWriteState();
  XmlDocWriteState(const XmlDocWriteState &) = delete;
  XmlDocWriteState &operator=(const XmlDocWriteState &) = delete;

  std::vector<XmlColumnWriter *> columns; // owned; parallel to the handle's columns
  VLS_ZSTREAM *deflater = nullptr;
  std::vector<unsigned char> doc_bytes; // the stored form of the document at hand
  uint16_t *full_text = nullptr;        // malloc'd; the parser grows it
  int32_t full_text_capacity = 0;       // bytes
};

// The full-text buffer made ready for a document of `length` bytes and
// emptied. 0; -12.
int32_t db_xml_reserve_full_text(XmlDocWriteState &state, int32_t length);
// Bytes of the zero-terminated UTF-16 text, without its 0.
int32_t db_xml_wide_bytes(const uint16_t *text);

// The column's text-index update method and memory text, read from its
// keyword's XML_IDX_TEXT_UPDATE_METHOD and XML_IDX_TEXT_UPDATE_MEMORY (none
// without keyword or index). 0; -87 a keyword without rows of its own; the
// read's failure.
int32_t S_get_text_index_update_method(DB_INSTANCE *instance, const char *keyword,
                                       bool has_index, int32_t *method, char *memory);

// The stream's handle with its write state made for the table's XML
// columns (owner.table) when missing, every column's update method read
// again. 0; -12; -87; the cache's failure.
int32_t db_xml_writer_state(DB_STREAM *stream, const char *owner, const char *table,
                            XmlDocWriteState **state);

// Synchronises the column's text indexes (the index table's only with an
// index definition) with the memory text (none when null or empty), and
// keeps their LOB columns cached. 0; -66 a memory text that is not a plain
// size; -51 (recorded).
int32_t S_update_text_index_by_column(DB_INSTANCE *instance, int32_t column_id,
                                      const VL_XMLINDEXINFO *index, const char *memory);
// Synchronises the text indexes of the stream's XML columns with an index
// whose update method is `method`. 0; the first failure.
int32_t db_xml_update_all_text_indexes(DB_STREAM *stream, int32_t method);
