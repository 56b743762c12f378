// A column's documents indexed again: each stored document read in pieces,
// restored, parsed against the index definition and its index rows
// written; a document whose values contradict their tags is marked.
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "core/db_sda.h"
#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "tables/xml_columns/xml_column_cache.h"
#include "vlm_dbms.h"
#include "vlm_dbxml.h"
#include "vlm_dbxml_parse.h"
#include "xml/columns/document_table.h"
#include "xml/writes/index_rows.h"
#include "xml/writes/stored_document.h"

namespace
{

constexpr uint32_t kPieceBytes = 10240;
constexpr int32_t kTagConflict = -332;
constexpr int32_t kNeedData = 99;
constexpr int32_t kNoData = 1403;

struct Reindexing {
  DB_INSTANCE *instance;
  const XmlColumnCacheEntry &entry;
  const VL_XMLINDEXINFO &index;
  int32_t kind = DB_XML_DOC_UNKNOWN;
  DB_SDA select{}, insert{};
  VLS_ZSTREAM *inflater = nullptr;
  int32_t doc_id = 0;
  std::vector<char> stored, text;
  uint16_t *full_text = nullptr;
  int32_t full_text_capacity = 0;

  Reindexing(DB_INSTANCE *i, const XmlColumnCacheEntry &e, const VL_XMLINDEXINFO &x)
      : instance(i), entry(e), index(x)
  {
    db_sda_init(instance, &select);
    db_sda_init(instance, &insert);
  }
  ~Reindexing()
  {
    db_sda_free(&select);
    db_sda_free(&insert);
    if (inflater)
      VLS_inflate_end(inflater);
    std::free(full_text);
  }

  int32_t failure(DB_SDA *statement)
  {
    dberr(instance, db_sda_oci_error(statement));
    return -51;
  }

  int32_t open()
  {
    char table[DB_QUALIFIED_NAME_SIZE];
    db_make_xmldoc_table_name(entry.column_id, nullptr, table);
    if (int32_t status = S_get_xml_doc_storage(instance, entry.owner, table, &kind); status != 0)
      return status;
    if (int32_t status = VLS_inflate_init(&inflater); status != 0)
      return status;
    db_make_xmldoc_table_name(entry.column_id, entry.owner, table);
    const std::string sql = std::string("SELECT VLM_XML_ID, xml_doc FROM ") + table;
    select.defines_requested = 2;
    if (db_sda_prepare_stmt(&select, sql.c_str()) != 0 ||
        db_sda_define_by_pos(&select, 1, &doc_id, sizeof doc_id, SQLT_INT, nullptr, nullptr,
                             nullptr) != 0 ||
        db_sda_define_by_pos(&select, 2, nullptr, 0, kind == DB_XML_DOC_BLOB ? SQLT_LBI : SQLT_LNG,
                             nullptr, nullptr, nullptr) != 0) {
      return failure(&select);
    }
    if (kind == DB_XML_DOC_NCLOB && db_sda_set_define_unicode_attrs(instance, &select, 2) != 0)
      return failure(&select);
    if (int32_t status =
            db_xml_prepare_index_insert(instance, &insert, entry.owner, entry.column_id);
        status != 0) {
      return status;
    }
    return db_sda_execute_stmt(&select, 0, DB_EXEC_DEFAULT) == 0 ? 0 : failure(&select);
  }

  // The next document's bytes into `stored`; 1403 after the last one.
  int32_t fetch()
  {
    stored.clear();
    int32_t status = db_sda_fetch(&select, 1);
    while (status == kNeedData) {
      const size_t at = stored.size();
      stored.resize(at + kPieceBytes);
      int16_t indicator = 0;
      uint32_t received = 0;
      if (db_sda_set_piecewise_info(&select, stored.data() + at, kPieceBytes, &indicator,
                                    &received, nullptr) != 0) {
        return failure(&select);
      }
      status = db_sda_fetch(&select, 1);
      stored.resize(at + (status == 0 || status == kNeedData ? received : 0));
    }
    if (status == kNoData)
      return kNoData;
    return status == 0 ? 0 : failure(&select);
  }

  // The fetched document as its parse takes it.
  int32_t document(VL_XMLDOC *doc)
  {
    *doc = VL_XMLDOC{};
    doc->doc_id = doc_id;
    if (kind == DB_XML_DOC_BLOB && !(entry.flags & VL_XML_COLUMN_UNCOMPRESSED)) {
      if (int32_t status = db_xml_restore_document(
              inflater, reinterpret_cast<const unsigned char *>(stored.data()),
              static_cast<int32_t>(stored.size()), text);
          status != 0) {
        return status;
      }
    } else if (kind == DB_XML_DOC_NCLOB) {
      // UTF-16 in host order, its byte-order mark in front for the parser.
      const uint16_t mark = 0xfeff;
      text.assign(reinterpret_cast<const char *>(&mark),
                  reinterpret_cast<const char *>(&mark) + sizeof mark);
      text.insert(text.end(), stored.begin(), stored.end());
    } else {
      text = stored;
    }
    doc->length = static_cast<int32_t>(text.size());
    doc->text = text.data();
    return 0;
  }

  int32_t index_document()
  {
    VL_XMLDOC doc;
    if (int32_t status = document(&doc); status != 0)
      return status;
    XMLTAG_INFO values{}, conflicts{};
    int32_t status = DB_xml_parse_doc(instance, &doc, &index, DB_dbms_is_case_sensitive(), &values,
                                      &conflicts, &full_text, &full_text_capacity);
    bool marked = conflicts.count > 0;
    if (status == 0) {
      status = S_insert_indexed_tags(instance, entry.owner, values, doc_id, index,
                                     entry.column_id, &insert);
      if (status == kTagConflict) {
        marked = true;
        status = 0;
      }
    }
    DB_xml_free_tag_values(values.first, values.count);
    DB_xml_free_tag_values(conflicts.first, conflicts.count);
    if (status == 0 && marked)
      status = S_xml_set_doc_property(instance, entry.owner, entry.column_id, doc_id, 1);
    return status;
  }

  int32_t run()
  {
    if (int32_t status = open(); status != 0)
      return status;
    for (;;) {
      const int32_t status = fetch();
      if (status == kNoData)
        return 0;
      if (status != 0)
        return status;
      if (int32_t indexed = index_document(); indexed != 0)
        return indexed;
    }
  }
};

} // namespace

extern "C" VL_ERROR_CODE DB_xml_index_values(DB_INSTANCE *instance, const char *table,
                                             const char *column, const VL_XMLINDEXINFO *index)
{
  if (!instance || !table || !column || !index)
    return -65;
  int32_t count = 0;
  XmlColumnCacheEntry **entries = nullptr;
  if (int32_t status =
          db_construct_xml_cache(instance, nullptr, 1, &column, 1, &table, &count, &entries);
      status != 0) {
    return status;
  }
  int32_t status = -343;
  if (count > 0) {
    try {
      Reindexing reindexing(instance, *entries[0], *index);
      status = reindexing.run();
    } catch (const std::bad_alloc &) {
      status = -12;
    }
  }
  std::free(entries);
  return status;
}
