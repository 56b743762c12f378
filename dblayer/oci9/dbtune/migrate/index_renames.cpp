// The renaming pass of the migration.
#include <cctype>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <strings.h>

#include "core/db_sda.h"
#include "core/instance.h"
#include "core/ora_errors.h"
#include "dbtune/dbtune_rows.h"
#include "dbtune/migrate/table_migrate.h"

namespace
{

constexpr int32_t kTableMissing = 942;
constexpr int32_t kNoData = 1403;

struct Rename {
  const char *older;
  std::vector<const char *> current;
};

const Rename kRenames[] = {
    {"F_INDEX_1", {"F_INDEX_FID", "F_INDEX_AREA", "F_INDEX_LEN"}},
    {"S_INDEX_1", {"S_INDEX_ALL"}},
    {"S_INDEX_2", {"S_INDEX_SP_FID"}},
    {"B_INDEX_1", {"B_INDEX_ROWID", "B_INDEX_SHAPE", "B_INDEX_USER", "B_INDEX_XML", "B_INDEX_RASTER"}},
    {"A_INDEX_1", {"A_INDEX_ROWID", "A_INDEX_SHAPE", "A_INDEX_STATEID", "A_INDEX_USER"}},
    {"A_INDEX_2", {}},
    {"D_INDEX_1", {"D_INDEX_STATE_ROWID"}},
    {"D_INDEX_2", {"D_INDEX_DELETED_AT"}},
    {"SDO_INDEX_1", {"SDO_INDEX_SHAPE"}},
    {"LD_INDEX_1", {"LF_INDEXES", "LD_INDEX_DATA_ID"}},
    {"LD_INDEX_2", {"LD_INDEX_ROWID"}},
    {"RAS_INDEX_1", {"RAS_INDEX_ID"}},
    {"BND_INDEX_1", {"BND_INDEX_ID"}},
    {"BND_INDEX_2", {"BND_INDEX_COMPOSITE"}},
    {"AUX_INDEX_1", {"AUX_INDEX_COMPOSITE"}},
    {"BLK_INDEX_1", {"BLK_INDEX_COMPOSITE"}},
};

// A keyword's values of the older and current index names, by upper-case
// name, as read before the pass.
using IndexValues = std::map<std::string, std::string>;

std::string upper(const char *text)
{
  std::string result(text);
  for (char &c : result)
    c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  return result;
}

bool is_index_name(const std::string &name)
{
  for (const Rename &rename : kRenames) {
    if (name == rename.older)
      return true;
    for (const char *current : rename.current) {
      if (name == current)
        return true;
    }
  }
  return false;
}

std::string value_of(const IndexValues &values, const char *name)
{
  const auto found = values.find(name);
  return found == values.end() ? std::string() : found->second;
}

// The keywords of the table: 0 (none without the table) or the failed
// statement's status, recorded.
int32_t read_keywords(DB_INSTANCE *instance, std::vector<std::string> *keywords)
{
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.defines_requested = 1;
  char keyword[DB_DBTUNE_KEYWORD_SIZE + 1] = {};
  int32_t status = db_sda_prepare_stmt(&sda, "SELECT keyword FROM   VLM.dbtune group by keyword ");
  if (status == 0)
    status = db_sda_define_by_pos(&sda, 1, keyword, sizeof keyword, SQLT_STR, nullptr, nullptr,
                                  nullptr);
  if (status == 0)
    status = db_sda_execute_and_fetch(&sda, 1);
  while (status == 0) {
    keywords->emplace_back(keyword);
    status = db_sda_fetch(&sda, 1);
  }
  if (status == kNoData || status == kTableMissing) {
    status = 0;
  } else {
    dberr(instance, db_sda_oci_error(&sda));
    status = -51;
  }
  db_sda_free(&sda);
  return status;
}

int32_t read_index_values(DB_INSTANCE *instance, const std::string &keyword, IndexValues *values)
{
  DB_DBTUNE_ROW_LIST rows{};
  const int32_t status =
      db_fetch_dbtune_rows(instance, keyword.c_str(), "", &rows, DBTUNE_FETCH_KEYWORD);
  for (int32_t i = 0; status == 0 && i < rows.count; ++i) {
    const std::string name = upper(rows.parameter_name[i]);
    if (is_index_name(name))
      (*values)[name] = rows.config_string[i];
  }
  db_free_dbtune_rows(&rows);
  return status;
}

// The older row of the keyword deleted, its keyword and name bound.
int32_t delete_older(DB_INSTANCE *instance, const std::string &keyword, const char *older)
{
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.binds_requested = 2;
  std::string keyword_text = keyword;
  std::string name_text = older;
  int32_t status = db_sda_prepare_stmt(&sda, "DELETE FROM VLM.dbtune WHERE keyword = :keyword AND "
                                             "upper(parameter_name) = :parameter_name");
  if (status == 0)
    status = db_sda_bind_by_name(&sda, ":keyword", keyword_text.data(),
                                 static_cast<int32_t>(keyword_text.size()), SQLT_CHR, nullptr,
                                 nullptr);
  if (status == 0)
    status = db_sda_bind_by_name(&sda, ":parameter_name", name_text.data(),
                                 static_cast<int32_t>(name_text.size()), SQLT_CHR, nullptr,
                                 nullptr);
  if (status == 0)
    status = db_sda_execute_nrows(&sda, 1);
  if (status != 0) {
    dberr(instance, db_sda_oci_error(&sda));
    status = -51;
  }
  db_sda_free(&sda);
  return status;
}

int32_t insert_current(DB_INSTANCE *instance, DB_SDA *insert, const std::string &keyword,
                       const char *current, const std::string &value, DB_DBTUNE_ROW *failed_row)
{
  char keyword_text[DB_DBTUNE_KEYWORD_SIZE + 1];
  char name_text[DB_DBTUNE_PARAMETER_SIZE + 1];
  std::snprintf(keyword_text, sizeof keyword_text, "%s", keyword.c_str());
  std::snprintf(name_text, sizeof name_text, "%s", current);
  return S_insert_dbtuneTab_row(instance, insert, keyword_text, name_text, value.c_str(),
                                failed_row);
}

// The keyword's older names replaced.
int32_t migrate_keyword(DB_INSTANCE *instance, DB_SDA *insert, const std::string &keyword,
                        const IndexValues &values, DB_DBTUNE_ROW *failed_row)
{
  for (const Rename &rename : kRenames) {
    const std::string value = value_of(values, rename.older);
    if (value.empty())
      continue;
    if (int32_t status = delete_older(instance, keyword, rename.older); status != 0)
      return status;
    std::vector<const char *> supplied = rename.current;
    // Without D_INDEX_2, D_INDEX_1 stands for the deleted-at index too.
    if (std::string(rename.older) == "D_INDEX_1" && value_of(values, "D_INDEX_2").empty())
      supplied.push_back("D_INDEX_DELETED_AT");
    for (const char *current : supplied) {
      if (!value_of(values, current).empty())
        continue;
      if (int32_t status = insert_current(instance, insert, keyword, current, value, failed_row);
          status != 0) {
        return status;
      }
    }
  }
  return 0;
}

} // namespace

int32_t db_migrate_dbtune_tab_indexes(DB_INSTANCE *instance, DB_DBTUNE_ROW *failed_row)
{
  DbtuneInsertStatement insert(instance);
  if (int32_t status = insert.prepare("S_insert_dbtuneTab_data OCI oparse error.\n"); status != 0)
    return status;
  std::vector<std::string> keywords;
  if (int32_t status = read_keywords(instance, &keywords); status != 0)
    return status;
  for (const std::string &keyword : keywords) {
    IndexValues values;
    int32_t status = read_index_values(instance, keyword, &values);
    if (status == 0)
      status = migrate_keyword(instance, &insert.sda, keyword, values, failed_row);
    if (status != 0) {
      db_transaction_rollback(instance);
      return status;
    }
  }
  return db_transaction_commit(instance);
}
