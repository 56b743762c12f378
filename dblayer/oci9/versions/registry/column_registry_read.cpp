// A table's rows of VLM.COLUMN_REGISTRY, read in one array fetch.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/db_sda.h"
#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "versions/registry/column_registry.h"
#include "vlm_dbnames.h"

namespace
{

constexpr int32_t max_rows = 1024;

struct FetchArea {
  char names[max_rows][32];
  int32_t types[max_rows];
  int32_t sizes[max_rows];
  int32_t decimals[max_rows];
  int32_t flags[max_rows];
  int32_t object_ids[max_rows];
  char descriptions[max_rows][65];
  int16_t size_nulls[max_rows];
  int16_t decimal_nulls[max_rows];
  int16_t object_nulls[max_rows];
  int16_t description_nulls[max_rows];
};

} // namespace

int32_t db_column_registry_read(DB_INSTANCE *instance, const char *table, VL_COLUMNINFO **rows,
                                int16_t *count)
{
  *rows = nullptr;
  *count = 0;
  char database[32], owner[DB_OWNER_NAME_SIZE], name[DB_TABLE_NAME_SIZE];
  DB_table_parse_name(instance, table, database, owner, name);
  const auto area = std::make_unique<FetchArea>();
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.defines_requested = 1;
  int32_t status = db_sda_prepare_stmt(
      &sda, "SELECT column_name,vlm_type,column_size,decimal_digits,object_flags,object_id,"
            "description FROM   VLM.column_registry WHERE  owner = :owner AND table_name = "
            ":table_name");
  if (status != 0) {
    db_sda_free(&sda);
    return status;
  }
  FetchArea &a = *area;
  const bool ok =
      db_sda_define_array_by_pos(&sda, 1, a.names, sizeof a.names[0], SQLT_STR, nullptr, nullptr,
                                 sizeof a.names[0], nullptr) == 0 &&
      db_sda_define_array_by_pos(&sda, 2, a.types, sizeof(int32_t), SQLT_INT, nullptr, nullptr,
                                 sizeof(int32_t), nullptr) == 0 &&
      db_sda_define_array_by_pos(&sda, 3, a.sizes, sizeof(int32_t), SQLT_INT, a.size_nulls, nullptr,
                                 sizeof(int32_t), nullptr) == 0 &&
      db_sda_define_array_by_pos(&sda, 4, a.decimals, sizeof(int32_t), SQLT_INT, a.decimal_nulls,
                                 nullptr, sizeof(int32_t), nullptr) == 0 &&
      db_sda_define_array_by_pos(&sda, 5, a.flags, sizeof(int32_t), SQLT_INT, nullptr, nullptr,
                                 sizeof(int32_t), nullptr) == 0 &&
      db_sda_define_array_by_pos(&sda, 6, a.object_ids, sizeof(int32_t), SQLT_INT, a.object_nulls,
                                 nullptr, sizeof(int32_t), nullptr) == 0 &&
      db_sda_define_array_by_pos(&sda, 7, a.descriptions, sizeof a.descriptions[0], SQLT_STR,
                                 a.description_nulls, nullptr, sizeof a.descriptions[0],
                                 nullptr) == 0 &&
      db_sda_bind_by_name(&sda, ":table_name", name, static_cast<int32_t>(std::strlen(name)),
                          SQLT_CHR, nullptr, nullptr) == 0 &&
      db_sda_bind_by_name(&sda, ":owner", owner, static_cast<int32_t>(std::strlen(owner)), SQLT_CHR,
                          nullptr, nullptr) == 0;
  int32_t fetched = 0;
  if (ok) {
    status = db_sda_execute_and_fetch(&sda, max_rows);
    if (status == 0 || status == 1403 || db_sda_oci_error(&sda).code == 1403) {
      fetched = sda.rows_processed;
      status = 0;
    }
  }
  if (!ok || status != 0) {
    dberr(instance, db_sda_oci_error(&sda));
    db_sda_free(&sda);
    return -51;
  }
  db_sda_free(&sda);
  if (fetched == 0)
    return -220;
  auto *out = static_cast<VL_COLUMNINFO *>(std::calloc(fetched, sizeof(VL_COLUMNINFO)));
  if (!out)
    return -12;
  for (int32_t i = 0; i < fetched; ++i) {
    VL_COLUMNINFO &row = out[i];
    std::memcpy(row.tag, "CoL", 4);
    std::snprintf(row.owner, sizeof row.owner, "%s", owner);
    std::snprintf(row.table_name, sizeof row.table_name, "%s", name);
    std::snprintf(row.column_name, sizeof row.column_name, "%s", a.names[i]);
    row.vlm_type = a.types[i];
    row.column_flags = a.flags[i];
    if (a.size_nulls[i] != -1)
      row.size = a.sizes[i];
    if (a.decimal_nulls[i] != -1)
      row.decimal_digits = a.decimals[i];
    if (a.object_nulls[i] != -1)
      row.object_id = a.object_ids[i];
    if (a.description_nulls[i] != -1)
      std::snprintf(row.description, sizeof row.description, "%.63s", a.descriptions[i]);
  }
  *rows = out;
  *count = static_cast<int16_t>(fetched);
  return 0;
}
