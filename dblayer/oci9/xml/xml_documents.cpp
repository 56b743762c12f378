#include "xml/xml_documents.h"

int32_t db_init_insert_update_xml_handle(DB_STREAM *, const char *, const char *)
{
  return -83;
}

int32_t db_xml_insert_init(DB_STREAM *, int32_t)
{
  return -83;
}

int32_t db_execute_insert_xml(DB_STREAM *, const int16_t *, void *const *, int32_t)
{
  return -83;
}

int32_t db_table_get_xml_id_range(DB_INSTANCE *, int32_t, const VL_COLUMN_DEF *, int32_t)
{
  return -83;
}

int32_t db_init_update_xml(DB_STREAM *, int32_t, const int16_t *)
{
  return -83;
}

int32_t db_execute_update_xml(DB_STREAM *, const int16_t *, void *const *, int32_t, int32_t,
                              const int32_t *)
{
  return -83;
}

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
