// An XML column taken apart: the business column (or only its links to
// the documents), the document id sequence, the document table, the
// catalogue row and the cache entry. Every step runs; the first failure
// is kept.
#include <string>

#include "core/db_sda.h"
#include "core/instance.h"
#include "core/names/object_name_check.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "tables/xml_columns/xml_column_cache.h"
#include "vlm_dbsequence.h"
#include "vlm_dbtable_ddl.h"
#include "vlm_dbtables.h"
#include "vlm_dbxml_removal.h"
#include "xml/columns/column_links.h"
#include "xml/xml_column_rows.h"

namespace
{

constexpr int32_t kMultiversion = 0x8;
constexpr int32_t kTableMissing = -37;
constexpr int32_t kColumnMissing = -343;
constexpr int32_t kSequenceMissing = -400;

// The first failure with its error record.
class FirstFailure
{
public:
  explicit FirstFailure(DB_INSTANCE *instance) : instance_(instance) {}
  void note(int32_t status)
  {
    if (status == 0 || status_ != 0)
      return;
    status_ = status;
    error_ = instance_->error;
  }
  int32_t result()
  {
    if (status_ != 0)
      instance_->error = error_;
    return status_;
  }

private:
  DB_INSTANCE *instance_;
  int32_t status_ = 0;
  VL_ERROR error_{};
};

std::string qualified(const char *owner, const char *table)
{
  return std::string(owner) + "." + table;
}

int32_t run(DB_INSTANCE *instance, const std::string &sql)
{
  return db_execute_ddlsql(instance, sql.c_str(), 1, DB_EXEC_RESET) == 0 ? 0 : -51;
}

int32_t remove(DB_INSTANCE *instance, const VL_XMLCOLUMNINFO &column,
               const VL_REGINFO &registration, bool drop_business_column)
{
  const std::string business = qualified(registration.owner, registration.table_name);
  char adds_name[DB_QUALIFIED_NAME_SIZE] = "";
  const bool versioned = (registration.flags & kMultiversion) != 0;
  if (versioned)
    db_make_adds_table_name(registration.reg_id, registration.owner, adds_name);
  if (!db_is_plain_object_name(business.c_str()) || !db_is_plain_object_name(column.column) ||
      column.column_id < 1)
    return -66;
  const std::string n = std::to_string(column.column_id);
  FirstFailure failure(instance);
  const std::string tables[] = {business, versioned ? std::string(adds_name) : std::string()};
  for (int32_t k = 0; k < 2; ++k) {
    if (tables[k].empty())
      continue;
    if (drop_business_column) {
      failure.note(run(instance, "ALTER TABLE " + tables[k] + " DROP COLUMN " + column.column));
    } else {
      const XmlColumnLink link{tables[k], (k == 0 ? "vlm_xmlid_ix" : "vlm_xmlid_aix") + n,
                               (k == 0 ? "vlm_xmlid_fk" : "vlm_xmlid_afk") + n, "", false};
      db_xml_unlink_table(instance, link, column.column);
    }
  }
  char name[DB_QUALIFIED_NAME_SIZE] = "";
  db_make_xmldoc_sequence_name(column.column_id, registration.owner, name);
  if (int32_t status = DBS_sequence_delete(instance, name);
      status != kTableMissing && status != kSequenceMissing)
    failure.note(status);
  db_make_xmldoc_table_name(column.column_id, registration.owner, name);
  if (int32_t status = DB_table_drop(instance, name); status != kTableMissing)
    failure.note(status);
  if (int32_t status = S_xml_columns_def_delete(instance, column.column_id);
      status != kColumnMissing) {
    failure.note(status);
    if (status == 0)
      db_commit_ddlsql(instance);
  }
  db_xml_cache_delete(instance, &column);
  return failure.result();
}

} // namespace

extern "C" VL_ERROR_CODE DB_xmlcolumn_delete(DB_INSTANCE *instance, const VL_XMLCOLUMNINFO *column,
                                             const VL_REGINFO *registration)
{
  if (!instance || !column || !registration)
    return -65;
  return remove(instance, *column, *registration, true);
}

extern "C" VL_ERROR_CODE DB_xmlcolumn_delete_storage(DB_INSTANCE *instance,
                                                     const VL_XMLCOLUMNINFO *column,
                                                     const VL_REGINFO *registration)
{
  if (!instance || !column || !registration)
    return -65;
  return remove(instance, *column, *registration, false);
}
