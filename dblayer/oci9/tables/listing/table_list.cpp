// The tables a user may use with a set of privileges.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/copy_text.h"
#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/names/upper_case.h"
#include "core/ora_errors.h"
#include "layers/access/global_privileges.h"
#include "tables/listing/table_list_sql.h"
#include "tables/listing/table_name_filter.h"
#include "vlm_dbtables.h"

namespace
{

constexpr int32_t kBatch = 100;

struct Batch {
  char owner[kBatch][DB_OWNER_NAME_SIZE + 1];
  char table[kBatch][DB_TABLE_NAME_SIZE + 1];
};

// The names of the list, owned until handed to the caller.
struct Names {
  char **names = nullptr;
  int32_t count = 0;
  ~Names()
  {
    for (int32_t i = 0; i < count; ++i)
      std::free(names[i]);
    std::free(names);
  }
  bool append(const char *owner, const char *table)
  {
    auto *grown =
        static_cast<char **>(std::realloc(names, sizeof(char *) * static_cast<size_t>(count + 1)));
    if (!grown)
      return false;
    names = grown;
    const size_t size = std::strlen(owner) + std::strlen(table) + 2;
    char *name = static_cast<char *>(std::malloc(size));
    if (!name)
      return false;
    std::snprintf(name, size, "%s.%s", owner, table);
    names[count++] = name;
    return true;
  }
};

} // namespace

extern "C" VL_ERROR_CODE DB_table_list(DB_INSTANCE *instance, int32_t mask, const char *user,
                                       int32_t *count, char ***names)
{
  if (!count || !names)
    return -65;
  *count = 0;
  *names = nullptr;
  db_clear_vlm_error(instance);
  int32_t global = 0;
  if (int32_t status = db_global_privileges_once(instance, &global); status != 0)
    return status;
  if (mask & global)
    mask = DB_PRIVILEGE_SELECT;
  const std::string sql = db_table_list_sql(mask);
  char user_name[DB_OWNER_NAME_SIZE];
  db_copy_text(user_name, sizeof user_name, user ? user : instance->user_name);
  UPPERCASE(instance, user_name, sizeof user_name);

  auto *batch = static_cast<Batch *>(std::calloc(1, sizeof(Batch)));
  if (!batch)
    return -12;
  DB_SDA statement;
  db_sda_init(instance, &statement);
  statement.binds_requested = 1;
  statement.defines_requested = 2;
  int32_t status = db_sda_prepare_stmt(&statement, sql.c_str());
  if (status == 0 && sql.find(DB_TABLE_LIST_USER_BIND) != std::string::npos)
    status = db_sda_bind_by_name(&statement, DB_TABLE_LIST_USER_BIND, user_name,
                                 static_cast<int32_t>(std::strlen(user_name)), SQLT_CHR, nullptr,
                                 nullptr);
  if (status == 0)
    status =
        db_sda_define_array_by_pos(&statement, 1, batch->owner, sizeof batch->owner[0], SQLT_STR,
                                   nullptr, nullptr, sizeof batch->owner[0], nullptr);
  if (status == 0)
    status =
        db_sda_define_array_by_pos(&statement, 2, batch->table, sizeof batch->table[0], SQLT_STR,
                                   nullptr, nullptr, sizeof batch->table[0], nullptr);
  if (status == 0)
    status = db_sda_execute_and_fetch(&statement, kBatch);
  Names list;
  int32_t seen = 0;
  for (bool last = false; !last && (status == 0 || status == 1403);) {
    last = status == 1403;
    const int32_t rows = db_sda_get_rpc(&statement) - seen;
    seen += rows;
    for (int32_t r = 0; r < rows && status >= 0; ++r) {
      if (!db_table_list_skip_name(batch->table[r]) &&
          !list.append(batch->owner[r], batch->table[r]))
        status = -12;
    }
    if (status == 0 && !last)
      status = db_sda_fetch(&statement, kBatch);
  }
  if (status == 1403) {
    status = 0;
  } else if (status > 0) {
    dberr(instance, db_sda_oci_error(&statement));
    status = -51;
  }
  db_sda_free(&statement);
  std::free(batch);
  if (status == 0) {
    *count = list.count;
    *names = list.names;
    list.names = nullptr;
    list.count = 0;
  }
  return status;
}
