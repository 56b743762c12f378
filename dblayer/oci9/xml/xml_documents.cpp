#include "xml/xml_documents.h"

int32_t db_xml_fetch_ids(DB_STREAM *, const VL_REGINFO *, const char *, int32_t, int32_t **doc_ids)
{
  if (doc_ids)
    *doc_ids = nullptr;
  return -83;
}

int32_t db_xml_delete_orphan_docs(DB_INSTANCE *, const VL_REGINFO *, int32_t)
{
  return -83;
}
