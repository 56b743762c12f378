#include <strings.h>

#include "versions/multiversion/imv_text.h"

namespace
{

bool is_state_id(const char *column)
{
  return strcasecmp(column, "VLM_STATE_ID") == 0;
}

} // namespace

std::string db_imv_trigger_value_list(const VL_REGINFO *registration, char **columns,
                                      int16_t column_count, bool new_row)
{
  std::string list;
  for (int16_t i = 0; i < column_count; ++i) {
    if (i > 0)
      list += ",";
    if (strcasecmp(columns[i], registration->rowid_column) == 0) {
      list += new_row ? "vlm.version_user_ddl.next_row_id ('" + std::string(registration->owner) +
                            "'," + std::to_string(registration->reg_id) + ")"
                      : ":old." + std::string(columns[i]);
    } else if (is_state_id(columns[i])) {
      list += "current_state";
    } else {
      list += ":new." + std::string(columns[i]);
    }
  }
  return list;
}

std::string db_imv_trigger_set_list(const VL_REGINFO *registration, char **columns,
                                    int16_t column_count)
{
  std::string list;
  for (int16_t i = 0; i < column_count; ++i) {
    if (strcasecmp(columns[i], registration->rowid_column) == 0 || is_state_id(columns[i]))
      continue;
    if (!list.empty())
      list += ",";
    list += std::string(columns[i]) + " = :new." + columns[i];
  }
  return list;
}
