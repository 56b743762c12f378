// Reads of locators: one by name or id, and lists by a caller's condition.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/names/upper_case.h"
#include "core/ora_errors.h"
#include "core/where_clause.h"
#include "tables/locators/locator_rows.h"
#include "vlm_dbinstance.h"
#include "vlm_dblocators.h"
#include "vlm_dbnames.h"

namespace
{

constexpr int32_t kNoLocator = -275;

// The one locator the condition selects into *locator (cleared first).
int32_t read_one(DB_INSTANCE *instance, const std::string &condition,
                 const std::vector<std::pair<const char *, std::string>> &binds,
                 VL_LOCATORINFO *locator)
{
  *locator = VL_LOCATORINFO{};
  std::vector<VL_LOCATORINFO> found;
  if (int32_t status = db_locator_rows(instance, condition, binds, &found); status != 0)
    return status;
  if (found.empty())
    return kNoLocator;
  *locator = found.front();
  for (std::size_t i = 1; i < found.size(); ++i)
    db_locator_free_properties(&found[i]);
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE DB_locator_get_info(DB_INSTANCE *instance, const char *name,
                                             VL_LOCATORINFO *locator)
{
  try {
    db_clear_vlm_error(instance);
    if (!name || !locator)
      return -65;
    const char *dot = std::strrchr(name, '.');
    char owner[DB_OWNER_NAME_SIZE + 2] = {};
    if (dot) {
      std::snprintf(owner, DB_OWNER_NAME_SIZE, "%.*s", static_cast<int>(dot - name), name);
    } else if (int32_t status = DB_instance_get_current_user(instance, owner); status != 0) {
      return status;
    }
    UPPERCASE(instance, owner, DB_OWNER_NAME_SIZE);
    return read_one(instance, "l.name = :name AND l.owner = :owner",
                    {{":name", dot ? dot + 1 : name}, {":owner", owner}}, locator);
  } catch (const std::bad_alloc &) {
    return -12;
  }
}

extern "C" VL_ERROR_CODE DB_locator_get_info_by_id(DB_INSTANCE *instance, int32_t locator_id,
                                                   VL_LOCATORINFO *locator)
{
  try {
    db_clear_vlm_error(instance);
    if (!locator)
      return -65;
    return read_one(instance, "l.locator_id = TO_NUMBER(:locator_id)",
                    {{":locator_id", std::to_string(locator_id)}}, locator);
  } catch (const std::bad_alloc &) {
    return -12;
  }
}

extern "C" VL_ERROR_CODE DB_locator_get_info_list(DB_INSTANCE *instance, const char *condition,
                                                  VL_LOCATORINFO **locators, int32_t *count)
{
  try {
    db_clear_vlm_error(instance);
    if (!locators || !count)
      return -65;
    *locators = nullptr;
    *count = 0;
    const char *text = condition ? db_leftjust_where_clause(condition) : nullptr;
    if (text && !db_is_one_clause(text))
      return -66;
    std::vector<VL_LOCATORINFO> found;
    if (int32_t status = db_locator_rows(instance, text ? text : "", {}, &found); status != 0)
      return status;
    if (found.empty())
      return 0;
    auto *list =
        static_cast<VL_LOCATORINFO *>(std::malloc(found.size() * sizeof(VL_LOCATORINFO)));
    if (!list) {
      for (VL_LOCATORINFO &locator : found)
        db_locator_free_properties(&locator);
      return -12;
    }
    std::memcpy(list, found.data(), found.size() * sizeof(VL_LOCATORINFO));
    *locators = list;
    *count = static_cast<int32_t>(found.size());
    return 0;
  } catch (const std::bad_alloc &) {
    return -12;
  }
}
