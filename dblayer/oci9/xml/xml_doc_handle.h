// The XML columns of the table a stream writes or deletes from, or of the
// tables its query reads: each column's name and XML column id, and its
// place among the stream's columns.
#pragma once

#include <stdint.h>

#include <vector>

#include "vlm_dbnames.h"

struct XmlDocColumn {
  char name[DB_COLUMN_NAME_SIZE];
  int32_t xml_column_id;
  int32_t stream_index; // among the stream's columns; -1 when not among them
};

struct XmlDocWriteState;
struct XmlDocReadState;

struct XmlDocHandle {
  XmlDocHandle() = default;
  ~XmlDocHandle();
  XmlDocHandle(const XmlDocHandle &) = delete;
  XmlDocHandle &operator=(const XmlDocHandle &) = delete;

  char owner[DB_OWNER_NAME_SIZE] = ""; // of the table; empty when not known
  char table[DB_TABLE_NAME_SIZE] = "";
  std::vector<XmlDocColumn> columns;
  // The document writes of the columns (xml/writes/document_writer.h);
  // owned, null until a write is prepared.
  XmlDocWriteState *writes = nullptr;
  // The document reads of a query's XML columns (xml/reads/
  // document_reader.h); owned, null for a handle of writes or deletes.
  XmlDocReadState *reads = nullptr;
};

// Releases the stream's handle, if any, and clears it.
void db_stream_free_xml_handle(struct DB_STREAM *stream);
// 1 when the name ("[[owner.]table.]column", the stream's owner by
// default) is an XML column of the stream's document handle, whose place
// in the select list then becomes `position`; else 0.
int32_t db_is_xml_column(struct DB_STREAM *stream, const char *name, int32_t position);
