// Change counts of the Terrabase metadata tables, read from
// VLM.TDB_tables_last_modified with the name bound.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/db_sda.h"
#include "core/instance.h"
#include "core/ora_errors.h"
#include "vlm_dbtdb_times.h"

namespace
{

constexpr int32_t kNoData = 1403;
constexpr int32_t kNoSuchTable = 942;
constexpr const char *kOneCount =
    "SELECT last_modified_count FROM VLM.TDB_tables_last_modified WHERE table_name = "
    ":tdb_table_name";
constexpr const char *kEveryCount =
    "SELECT table_name, last_modified_count FROM VLM.TDB_tables_last_modified";

// A failed statement's status: -37 for a missing table (the descriptor
// answers it mapped or as its ORA number), else -51 recorded.
int32_t failed(DB_INSTANCE *instance, DB_SDA *sda, int32_t ora)
{
  if (ora == -37 || ora == kNoSuchTable)
    return -37;
  dberr(instance, db_sda_oci_error(sda));
  return -51;
}

// Frees the statement when it goes.
struct Statement {
  DB_SDA sda;
  Statement(DB_INSTANCE *instance, int32_t binds, int32_t defines)
  {
    db_sda_init(instance, &sda);
    sda.binds_requested = binds;
    sda.defines_requested = defines;
  }
  ~Statement() { db_sda_free(&sda); }
  Statement(const Statement &) = delete;
  Statement &operator=(const Statement &) = delete;
};

} // namespace

extern "C" VL_ERROR_CODE DB_tdbtable_get_timestamp(DB_INSTANCE *instance, const char *table,
                                                   uint32_t *count)
{
  if (!instance || !table || !count)
    return -65;
  db_clear_vlm_error(instance);
  *count = 0;
  char name[sizeof DB_TDB_TIMESTAMP{}.table_name] = "";
  if (std::strlen(table) >= sizeof name)
    return -66;
  for (size_t i = 0; table[i]; ++i)
    name[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(table[i])));
  Statement statement(instance, 1, 1);
  DB_SDA *sda = &statement.sda;
  int32_t value = 0;
  int32_t ora = db_sda_prepare_stmt(sda, kOneCount);
  if (ora == 0)
    ora = db_sda_define_by_pos(sda, 1, &value, sizeof value, SQLT_INT, nullptr, nullptr, nullptr);
  if (ora == 0)
    ora = db_sda_bind_by_name(sda, ":tdb_table_name", name, static_cast<int32_t>(sizeof name),
                              SQLT_STR, nullptr, nullptr);
  if (ora == 0)
    ora = db_sda_execute_and_fetch(sda, 1);
  if (ora == kNoData)
    return -37;
  if (ora != 0)
    return failed(instance, sda, ora);
  *count = static_cast<uint32_t>(value);
  return 0;
}

extern "C" VL_ERROR_CODE DB_tdbtable_get_timestamp_list(DB_INSTANCE *instance,
                                                        DB_TDB_TIMESTAMP **list, int32_t *count)
{
  if (!instance || !list || !count)
    return -65;
  db_clear_vlm_error(instance);
  *list = nullptr;
  *count = 0;
  Statement statement(instance, 0, 2);
  DB_SDA *sda = &statement.sda;
  DB_TDB_TIMESTAMP row{};
  int32_t value = 0;
  int32_t ora = db_sda_prepare_stmt(sda, kEveryCount);
  if (ora == 0)
    ora = db_sda_define_by_pos(sda, 1, row.table_name, sizeof row.table_name, SQLT_STR, nullptr,
                               nullptr, nullptr);
  if (ora == 0)
    ora = db_sda_define_by_pos(sda, 2, &value, sizeof value, SQLT_INT, nullptr, nullptr, nullptr);
  std::vector<DB_TDB_TIMESTAMP> rows;
  if (ora == 0)
    ora = db_sda_execute_and_fetch(sda, 1);
  while (ora == 0) {
    row.count = static_cast<uint32_t>(value);
    rows.push_back(row);
    row = DB_TDB_TIMESTAMP{};
    ora = db_sda_fetch(sda, 1);
  }
  if (ora != kNoData)
    return failed(instance, sda, ora);
  if (rows.empty())
    return 0;
  auto *out = static_cast<DB_TDB_TIMESTAMP *>(std::malloc(rows.size() * sizeof(DB_TDB_TIMESTAMP)));
  if (!out)
    return -12;
  std::memcpy(out, rows.data(), rows.size() * sizeof(DB_TDB_TIMESTAMP));
  *list = out;
  *count = static_cast<int32_t>(rows.size());
  return 0;
}
