// The locators attached to a registered table: listed by id, and one
// detached.
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "layers/ddl/dictionary_rows.h"
#include "tables/locators/locator_rows.h"
#include "vlm_dbmetadata.h"
#include "vlm_dbregistration_checks.h"
#include "vlm_errlog.h"

namespace
{

constexpr int32_t kTableObject = 1;
constexpr int32_t kIdDigits = 12;

} // namespace

extern "C" VL_ERROR_CODE DB_registered_table_get_locator(DB_INSTANCE *instance,
                                                         const VL_REGINFO *registration,
                                                         int32_t **ids, int32_t *count)
{
  *ids = nullptr;
  *count = 0;
  try {
    char metadata[DB_QUALIFIED_NAME_SIZE];
    db_make_vlmmetadata_table_name(metadata);
    const std::string sql = std::string("SELECT TO_NUMBER(prop_value) FROM ") + metadata +
                            " WHERE object_name = :table_name AND object_owner = :owner AND "
                            "object_type = " +
                            std::to_string(kTableObject) +
                            " AND class_name = 'VLM internal' AND property = 'Locator ID'";
    std::vector<int32_t> found;
    const int32_t status = db_dictionary_rows(
        instance, sql.c_str(),
        {{":table_name", registration->table_name}, {":owner", registration->owner}}, {kIdDigits},
        [&](const DB_DICTIONARY_ROW &row) {
          found.push_back(static_cast<int32_t>(std::strtol(row.values[0].c_str(), nullptr, 10)));
          return 0;
        });
    if (status != 0) {
      VLS_print_vlmerr(instance->log, 0, "DB_registered_table_get_locator() Fetch Error(%d)\n",
                       instance->error.ext_error);
      return status == -12 ? -12 : -51;
    }
    if (found.empty())
      return 0;
    *ids = static_cast<int32_t *>(std::malloc(found.size() * sizeof(int32_t)));
    if (!*ids)
      return -12;
    for (size_t i = 0; i < found.size(); ++i)
      (*ids)[i] = found[i];
    *count = static_cast<int32_t>(found.size());
    return 0;
  } catch (const std::bad_alloc &) {
    return -12;
  }
}

extern "C" VL_ERROR_CODE DB_registered_table_delete_locator(DB_INSTANCE *instance,
                                                            const VL_REGINFO *registration,
                                                            int32_t locator_id, int32_t *last)
{
  *last = 0;
  // The owner and table name are bound by the delete; the id is a number.
  const std::string where = "class_name = 'VLM internal' AND property = 'Locator ID' AND "
                            "prop_value = '" +
                            std::to_string(locator_id) + "'";
  if (int32_t status = DB_sp_metadata_def_delete_by_where(instance, registration, where.c_str());
      status != 0) {
    return status;
  }
  int32_t alone = 0;
  const int32_t status = db_table_has_any_locator(instance, registration->table_name,
                                                  registration->owner, locator_id, &alone);
  if (status == -51)
    return -51;
  *last = status == 0 ? alone : 0;
  return 0;
}
