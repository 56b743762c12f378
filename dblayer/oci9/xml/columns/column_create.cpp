// A new XML column of a registered table: its catalogue row, document
// table with its indexes, index table, document id sequence, cache entry,
// the links from the business table and its adds table, and the grants.
// A failed step removes everything made before it, the catalogue row
// included (the DDL that follows it commits), keeping its error.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include <string>

#include "core/db_sda.h"
#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/names/upper_case.h"
#include "layers/ddl/ddl_statement.h"
#include "tables/ddl/table_copy.h"
#include "tables/ddl/table_storage.h"
#include "tables/xml_columns/xml_column_cache.h"
#include "vlm_dbsequence.h"
#include "vlm_dbtables.h"
#include "vlm_dbxml.h"
#include "vlm_row.h"
#include "xml/columns/column_links.h"
#include "xml/xml_column_rows.h"

namespace
{

constexpr int32_t kDocumentIdBlock = 10;
constexpr int32_t kTypeBits = VL_XML_COLUMN_BLOB | VL_XML_COLUMN_CLOB | VL_XML_COLUMN_NCLOB;

std::string clause(const DB_TABLE_STORAGE &storage, const char *parameter, const char *before = "",
                   const char *after = "")
{
  const char *text = storage.keyword_found ? storage.clause(parameter) : nullptr;
  return text ? std::string(before) + text + after : std::string();
}

int32_t run(DB_INSTANCE *instance, const std::string &sql)
{
  return db_execute_ddlsql(instance, sql.c_str(), 1, DB_EXEC_RESET);
}

// The business column as described: absent, or its checks' status.
struct ExistingColumn {
  bool exists = false;
  int32_t status = 0;
};

ExistingColumn find_column(DB_INSTANCE *instance, const VL_REGINFO &registration,
                           const char *table, const char *column)
{
  ExistingColumn found;
  int16_t count = 0;
  VL_COLUMN_DEF *columns = nullptr;
  found.status = DB_table_describe(instance, table, &registration, &count, &columns);
  for (int16_t k = 0; found.status == 0 && k < count; ++k) {
    if (std::strcmp(columns[k].column_name, column) != 0)
      continue;
    found.exists = true;
    if (columns[k].vlm_type != VL_INT32_TYPE)
      found.status = -53;
    else if (!columns[k].nulls_allowed)
      found.status = -26;
    break;
  }
  std::free(columns);
  return found;
}

// -366 when the column of the table holds a value.
int32_t check_empty(DB_INSTANCE *instance, const std::string &table, const char *column)
{
  uint32_t count = 0;
  const std::string sql =
      "SELECT COUNT(*) FROM " + table + " WHERE " + column + " IS NOT NULL";
  if (int32_t status = db_select_uint32(instance, sql.c_str(), &count, nullptr, nullptr);
      status != 0) {
    return status;
  }
  return count > 0 ? -366 : 0;
}

// The storage of the documents: flags and the document column's type.
void choose_storage(const DB_TABLE_STORAGE &storage, bool keyword, int32_t *flags,
                    const char **type)
{
  *flags &= ~kTypeBits;
  *type = "BLOB";
  if (keyword) {
    const char *mode = storage.clause("XML_DOC_MODE");
    if (mode && strcasecmp(mode, "UNCOMPRESSED") == 0)
      *flags |= VL_XML_COLUMN_UNCOMPRESSED;
  }
  if (!(*flags & VL_XML_COLUMN_UNCOMPRESSED))
    return;
  const char *wanted = keyword ? storage.clause("XML_DOC_UNCOMPRESSED_TYPE") : nullptr;
  if (wanted && strcasecmp(wanted, "CLOB") == 0) {
    *flags |= VL_XML_COLUMN_CLOB;
    *type = "CLOB";
  } else if (wanted && strcasecmp(wanted, "NCLOB") == 0) {
    *flags |= VL_XML_COLUMN_NCLOB;
    *type = "NCLOB";
  } else {
    *flags |= VL_XML_COLUMN_BLOB;
  }
}

class ColumnCreation
{
public:
  ColumnCreation(DB_INSTANCE *instance, VL_XMLCOLUMNINFO &column, const VL_REGINFO &registration)
      : instance_(instance), column_(column), registration_(registration)
  {
  }

  int32_t run_steps();
  // Removes what the steps made, keeping the connection's error record.
  void undo();

private:
  int32_t check_business_column();
  int32_t create_document_table(const char *type);
  int32_t create_index_table();
  int32_t link_tables();
  int32_t grant();

  DB_INSTANCE *instance_;
  VL_XMLCOLUMNINFO &column_;
  const VL_REGINFO &registration_;
  DB_TABLE_STORAGE storage_;
  std::string business_, adds_, documents_, sequence_;
  bool column_exists_ = false;
  bool row_made_ = false;
  bool documents_made_ = false, index_table_made_ = false, sequence_made_ = false;
  bool cached_ = false;
  XmlColumnLink links_[2];
  int32_t links_made_ = 0;
};

int32_t ColumnCreation::check_business_column()
{
  char qualified[DB_QUALIFIED_NAME_SIZE];
  std::snprintf(qualified, sizeof qualified, "%s.%s", registration_.owner,
                registration_.table_name);
  business_ = qualified;
  if (!db_is_ddl_object_name(qualified) || !db_is_ddl_identifier(column_.column))
    return -66;
  const bool versioned = (registration_.flags & VL_REG_MULTIVERSION) != 0;
  if (versioned) {
    char adds[DB_QUALIFIED_NAME_SIZE];
    db_make_adds_table_name(registration_.reg_id, registration_.owner, adds);
    adds_ = adds;
  }
  const ExistingColumn found =
      find_column(instance_, registration_, business_.c_str(), column_.column);
  if (found.status != 0)
    return found.status;
  column_exists_ = found.exists;
  if (!column_exists_)
    return 0;
  if (versioned) {
    if (int32_t status = check_empty(instance_, adds_, column_.column); status != 0)
      return status;
  }
  return check_empty(instance_, business_, column_.column);
}

int32_t ColumnCreation::create_document_table(const char *type)
{
  const std::string n = std::to_string(column_.column_id);
  char name[DB_QUALIFIED_NAME_SIZE];
  db_make_xmldoc_table_name(column_.column_id, nullptr, name);
  documents_ = name;
  const std::string create =
      "CREATE TABLE " + documents_ + "   (VLM_XML_ID INTEGER NOT NULL,   doc_property INTEGER,   " +
      "xml_doc    " + type + " NOT NULL,   xml_doc_val CLOB,   CONSTRAINT xml_doc" + n +
      "_pk PRIMARY KEY (VLM_XML_ID) " + clause(storage_, "XML_DOC_INDEX", " USING INDEX ", " ") +
      ")" + clause(storage_, "XML_DOC_LOB_STORAGE", " LOB (xml_doc) STORE AS (", ")") +
      clause(storage_, "XML_DOC_VAL_LOB_STORAGE", " LOB (xml_doc_val) STORE AS (", ") ") +
      clause(storage_, "XML_DOC_STORAGE", " ");
  if (int32_t status = run(instance_, create); status != 0)
    return status;
  documents_made_ = true;
  if (int32_t status = run(instance_, "CREATE INDEX xml_doc" + n + "_ix ON " + documents_ +
                                          " (doc_property) " + clause(storage_, "XML_DOC_INDEX"));
      status != 0) {
    return status;
  }
  return run(instance_, "CREATE INDEX xmldocix" + n + "_tx ON " + documents_ +
                            " (xml_doc_val) INDEXTYPE IS CTXSYS.CONTEXT" +
                            clause(storage_, "XML_IDX_INDEX_TEXT", " PARAMETERS('", "')"));
}

int32_t ColumnCreation::create_index_table()
{
  const VL_XMLINDEXINFO *index = column_.index;
  if (!index || (index->index_type != VL_XML_INDEX_TEMPLATE &&
                 index->index_type != VL_XML_INDEX_DEFINITION)) {
    return 0;
  }
  if (int32_t status = DB_xml_create_index_table(instance_, &column_); status != 0)
    return status;
  index_table_made_ = true;
  return 0;
}

int32_t ColumnCreation::link_tables()
{
  const std::string n = std::to_string(column_.column_id);
  links_[0] = {business_, "vlm_xmlid_ix" + n, "vlm_xmlid_fk" + n,
               clause(storage_, "B_INDEX_XML"), !column_exists_};
  links_[1] = {adds_, "vlm_xmlid_aix" + n, "vlm_xmlid_afk" + n, clause(storage_, "A_INDEX_XML"),
               !column_exists_};
  const int32_t passes = adds_.empty() ? 1 : 2;
  for (; links_made_ < passes; ++links_made_) {
    if (int32_t status = db_xml_link_table(instance_, links_[links_made_], column_.column,
                                           documents_.c_str());
        status != 0) {
      return status;
    }
  }
  return 0;
}

int32_t ColumnCreation::grant()
{
  char index_table[DB_QUALIFIED_NAME_SIZE];
  db_make_xmlidx_table_name(column_.column_id, nullptr, index_table);
  const char *source = registration_.table_name;
  if (int32_t status = db_table_duplicate_grants(instance_, source, documents_.c_str(), 1);
      status != 0) {
    return status;
  }
  if (index_table_made_) {
    if (int32_t status = db_table_duplicate_grants(instance_, source, index_table, 1);
        status != 0) {
      return status;
    }
  }
  if (strcasecmp(instance_->user_name, "VLM") == 0)
    return 0;
  constexpr int32_t kReadWrite = 0x1e;
  if (int32_t status = DB_table_grant_access(instance_, documents_.c_str(), kReadWrite, 0, "VLM");
      status != 0) {
    return status;
  }
  return index_table_made_ ? DB_table_grant_access(instance_, index_table, kReadWrite, 0, "VLM")
                           : 0;
}

int32_t ColumnCreation::run_steps()
{
  UPPERCASE(instance_, column_.column, sizeof column_.column);
  if (int32_t status = check_business_column(); status != 0)
    return status;
  const bool keyword = column_.config_keyword[0] != '\0';
  if (keyword) {
    if (int32_t status = db_read_keyword_storage(instance_, column_.config_keyword, &storage_);
        status != 0) {
      return status;
    }
  }
  const char *type = nullptr;
  choose_storage(storage_, keyword, &column_.flags, &type);
  if (int32_t status = S_xml_columns_def_insert(instance_, registration_.reg_id, column_.column,
                                                &column_.column_id, column_.minimum_id,
                                                column_.config_keyword, column_.flags);
      status != 0) {
    return status;
  }
  row_made_ = true;
  if (int32_t status = create_document_table(type); status != 0)
    return status;
  if (int32_t status = create_index_table(); status != 0)
    return status;
  char sequence[DB_QUALIFIED_NAME_SIZE];
  db_make_xmldoc_sequence_name(column_.column_id, nullptr, sequence);
  sequence_ = sequence;
  if (int32_t status = DBS_sequence_create(instance_, sequence, 1, kDocumentIdBlock,
                                           DBS_SEQUENCE_NO_MAXIMUM, 0, DBS_SEQUENCE_NO_CACHE);
      status != 0) {
    return status;
  }
  sequence_made_ = true;
  if (int32_t status = db_xml_cache_add(instance_, &column_, registration_.reg_id); status != 0)
    return status;
  cached_ = true;
  if (int32_t status = link_tables(); status != 0)
    return status;
  return grant();
}

void ColumnCreation::undo()
{
  const VL_ERROR kept = instance_->error;
  // The first DDL statement committed the catalogue row: its delete is
  // committed as well, so that it does not outlive the column whatever the
  // caller does next.
  if (row_made_ && S_xml_columns_def_delete(instance_, column_.column_id) == 0)
    db_commit_ddlsql(instance_);
  // What refers to the document table goes before it.
  for (int32_t k = links_made_ - 1; k >= 0; --k)
    db_xml_unlink_table(instance_, links_[k], column_.column);
  if (cached_)
    db_xml_cache_delete(instance_, &column_);
  if (index_table_made_) {
    char name[DB_QUALIFIED_NAME_SIZE];
    db_make_xmlidx_table_name(column_.column_id, nullptr, name);
    DB_table_drop(instance_, name);
    db_make_xmlidx_sequence_name(column_.column_id, nullptr, name);
    DBS_sequence_delete(instance_, name);
  }
  if (sequence_made_)
    DBS_sequence_delete(instance_, sequence_.c_str());
  if (documents_made_)
    DB_table_drop(instance_, documents_.c_str());
  instance_->error = kept;
}

} // namespace

extern "C" VL_ERROR_CODE DB_xmlcolumn_create(DB_INSTANCE *instance, VL_XMLCOLUMNINFO *column,
                                             const VL_REGINFO *registration)
{
  if (!instance || !column || !registration)
    return -65;
  ColumnCreation creation(instance, *column, *registration);
  const int32_t status = creation.run_steps();
  if (status != 0)
    creation.undo();
  return status;
}
