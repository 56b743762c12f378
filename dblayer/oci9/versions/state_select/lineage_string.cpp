#include <cstdio>
#include <cstdlib>

#include "core/instance.h"
#include "versions/state_select/sl_conditions.h"
#include "vlm_dbversions.h"

namespace
{

struct Numbers {
  char lineage_name[12];
  char state_id[12];
};

Numbers numbers_of(const VL_STATEINFO *state)
{
  Numbers n{};
  std::snprintf(n.lineage_name, sizeof n.lineage_name, "%d", state->lineage_name);
  std::snprintf(n.state_id, sizeof n.state_id, "%d", state->id);
  return n;
}

int32_t write_lineage(SQLstring *text, const Numbers &n, bool use_binds)
{
  int32_t status = db_SQLstring_addline(
      text, "SELECT  /*+ USE_HASH (l) INDEX(l LINEAGES_PK) */ l.lineage_id ", nullptr);
  if (status == 0)
    status = db_SQLstring_addline(text, "FROM VLM.state_lineages l ", nullptr);
  if (status == 0) {
    status = use_binds
                 ? db_SQLstring_addline(text, "WHERE l.lineage_name = :lineage_name AND ", nullptr)
                 : db_SQLstring_addline(text, "WHERE l.lineage_name = ", n.lineage_name, " AND ",
                                        nullptr);
  }
  if (status == 0) {
    status = use_binds ? db_SQLstring_addline(text, "l.lineage_id <= :state_id1", nullptr)
                       : db_SQLstring_addline(text, "l.lineage_id <= ", n.state_id, nullptr);
  }
  return status;
}

// Rewrites the condition on SL of the slot's state.
int32_t write_condition(DB_INSTANCE *instance, SlCondition which, const VL_STATEINFO *state,
                        const Numbers &n, bool use_binds)
{
  SQLstring *condition = &instance->sql_strings.texts[which];
  if (condition->text) {
    condition->text[0] = '\0';
    condition->length = 0;
  }
  const int32_t status =
      use_binds ? db_SQLstring_addline(condition, " SL.lineage_name = :lineage_name AND ",
                                       "SL.lineage_id <= :state_id1 ", nullptr)
                : db_SQLstring_addline(condition, " SL.lineage_name = ", n.lineage_name, " AND ",
                                       "SL.lineage_id <= ", n.state_id, " ", nullptr);
  if (status == 0) {
    instance->sl_values[which].lineage_name = state->lineage_name;
    instance->sl_values[which].state_id = state->id;
  }
  return status;
}

} // namespace

extern "C" VL_ERROR_CODE DB_state_lineage_string(DB_INSTANCE *instance, const VL_STATEINFO *state,
                                                 DB_STATE_LIST_MAKER, int32_t, char **out,
                                                 int32_t use_binds, int32_t, int32_t slot)
{
  const Numbers n = numbers_of(state);
  SQLstring text = db_SQLstring_growable();
  if (int32_t status = write_lineage(&text, n, use_binds != 0); status != 0) {
    std::free(text.text);
    return status;
  }
  *out = text.text;
  if (slot == DB_STATE_SLOT_SOURCE_LINEAGE)
    return write_condition(instance, DB_SL_SOURCE_LINEAGE, state, n, use_binds != 0);
  if (slot == DB_STATE_SLOT_DIFF_LINEAGE)
    return write_condition(instance, DB_SL_DIFF_LINEAGE, state, n, use_binds != 0);
  return 0;
}
