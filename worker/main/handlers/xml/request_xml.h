// XML records a request brings (index templates, columns, documents), each
// owning what it holds, and their readers, which check what the client
// announces before it sizes memory: a text longer than its field or a
// negative tag count is refused with -66; more tags than MAXARRAYBYTES
// allows, a document above MAXBLOBSIZE bytes, or either when it cannot be
// allocated, is read and dropped, then refused with -12, so that the next
// request starts in step.
#ifndef WORKER_MAIN_HANDLERS_XML_REQUEST_XML_H
#define WORKER_MAIN_HANDLERS_XML_REQUEST_XML_H

#include <cstdlib>

#include "main/handlers/request.h"
#include "vlm_xml_records.h"
#include "vlm_xmldoc.h"

namespace sv
{

// Frees a column's index record with its tags.
void free_column_index(VL_XMLCOLUMNINFO &column);

struct XmlIndex {
  VL_XMLINDEXINFO value{};
  XmlIndex() = default;
  XmlIndex(const XmlIndex &) = delete;
  XmlIndex &operator=(const XmlIndex &) = delete;
  ~XmlIndex();
};

struct XmlColumn {
  VL_XMLCOLUMNINFO value{};
  XmlColumn() = default;
  XmlColumn(const XmlColumn &) = delete;
  XmlColumn &operator=(const XmlColumn &) = delete;
  ~XmlColumn()
  {
    free_column_index(value);
  }
};

struct XmlDocument {
  VL_XMLDOC value{};
  XmlDocument() = default;
  XmlDocument(const XmlDocument &) = delete;
  XmlDocument &operator=(const XmlDocument &) = delete;
  ~XmlDocument()
  {
    std::free(value.text);
  }
};

// Type, owner, name, description, tag count and the tags.
void read_xml_index(const Server_Connection *conn, Request &request, VL_XMLINDEXINFO &index);
// Id, table, column, keyword, minimum id, the flags (peers that send them),
// then the index when one follows.
void read_xml_column(const Server_Connection *conn, Request &request, VL_XMLCOLUMNINFO &column);
// The document's segments and their end.
void read_xml_document(const Server_Connection *conn, Request &request, VL_XMLDOC &document);

} // namespace sv

#endif
