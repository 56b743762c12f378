#include <cstdlib>

#include "core/instance.h"
#include "versions/state_select/lineage_text.h"
#include "versions/state_select/state_path.h"
#include "vlm_dbversions.h"

extern "C" VL_ERROR_CODE DB_state_lineage_string(DB_INSTANCE *instance, const VL_STATEINFO *state,
                                                 DB_STATE_LIST_MAKER, int32_t, char **out,
                                                 int32_t use_binds, int32_t, int32_t slot)
{
  const DbDecimal name(state->lineage_name);
  const DbDecimal id(state->id);
  const bool binds = use_binds != 0;
  const int32_t status =
      binds ? db_lineage_text({{"SELECT  /*+ USE_HASH (l) INDEX(l LINEAGES_PK) */ l.lineage_id "},
                               {"FROM VLM.state_lineages l "},
                               {"WHERE l.lineage_name = :lineage_name AND "},
                               {"l.lineage_id <= :state_id1"}},
                              out)
            : db_lineage_text({{"SELECT  /*+ USE_HASH (l) INDEX(l LINEAGES_PK) */ l.lineage_id "},
                               {"FROM VLM.state_lineages l "},
                               {"WHERE l.lineage_name = ", name.c_str(), " AND "},
                               {"l.lineage_id <= ", id.c_str()}},
                              out);
  if (status != 0)
    return status;
  SlCondition which;
  if (slot == DB_STATE_SLOT_SOURCE_LINEAGE)
    which = DB_SL_SOURCE_LINEAGE;
  else if (slot == DB_STATE_SLOT_DIFF_LINEAGE)
    which = DB_SL_DIFF_LINEAGE;
  else
    return 0;
  const SlConditionValues values{state->lineage_name, state->id, 0};
  if (binds) {
    return db_sl_condition_write(
        instance, which, values,
        {" SL.lineage_name = :lineage_name AND ", "SL.lineage_id <= :state_id1 "});
  }
  return db_sl_condition_write(
      instance, which, values,
      {" SL.lineage_name = ", name.c_str(), " AND ", "SL.lineage_id <= ", id.c_str(), " "});
}

extern "C" VL_ERROR_CODE DB_state_sublineage_string(DB_INSTANCE *instance,
                                                    const VL_STATEINFO *state,
                                                    const VL_STATEINFO *other, DB_STATE_LIST_MAKER,
                                                    int32_t, int32_t, char **out, int32_t,
                                                    int32_t slot)
{
  *out = nullptr;
  const StatePath s = db_state_path(state);
  const StatePath t = db_state_path(other);
  int32_t ancestor = 0;
  if (!db_state_paths_part(s, t, &ancestor)) {
    if (s.id == t.at(s.ancestors.size()))
      return 0; // the state lies on the other's path
    ancestor = s.ancestors.empty() ? -1 : s.ancestors.back();
  }
  const DbDecimal name(state->lineage_name);
  const DbDecimal id(state->id);
  const DbDecimal after(ancestor);
  char *text = nullptr;
  if (int32_t status = db_lineage_text({{"SELECT  /*+ USE_HASH (l) */ l.lineage_id "},
                                        {"FROM VLM.state_lineages l "},
                                        {"WHERE l.lineage_name = ", name.c_str(), " AND "},
                                        {"l.lineage_id <= ", id.c_str(), " AND "},
                                        {"l.lineage_id > ", after.c_str()}},
                                       &text);
      status != 0) {
    return status;
  }
  const int32_t status = db_sl_condition_write(
      instance, slot == 0 ? DB_SL_SOURCE_SUBLINEAGE : DB_SL_DIFF_SUBLINEAGE,
      {state->lineage_name, state->id, ancestor},
      {"SL.lineage_name = ", name.c_str(), " AND ", "SL.lineage_id <= ", id.c_str(), " AND ",
       "SL.lineage_id > ", after.c_str(), " "});
  if (status != 0) {
    std::free(text);
    return status;
  }
  *out = text;
  return 0;
}

extern "C" VL_ERROR_CODE DB_state_past_sublineage_string(DB_INSTANCE *instance,
                                                         const VL_STATEINFO *state,
                                                         const VL_STATEINFO *other,
                                                         DB_STATE_LIST_MAKER, int32_t, int32_t,
                                                         char **out)
{
  *out = nullptr;
  const StatePath s = db_state_path(state);
  const StatePath t = db_state_path(other);
  int32_t ancestor = 0;
  if (!db_state_paths_part(s, t, &ancestor)) {
    const int32_t parent = s.ancestors.empty() ? 0 : s.ancestors.back();
    if (parent != 0)
      ancestor = parent;
    else if (s.id != t.at(s.ancestors.size()))
      ancestor = 0;
    else
      return 0; // no common past: the root, or a child of the root on the other's path
  }
  const DbDecimal name(state->lineage_name);
  const DbDecimal upto(ancestor);
  char *text = nullptr;
  if (int32_t status = db_lineage_text({{"SELECT  /*+ USE_HASH (l) */ l.lineage_id "},
                                        {"FROM VLM.state_lineages l "},
                                        {"WHERE l.lineage_name = ", name.c_str(), " AND "},
                                        {"l.lineage_id <= ", upto.c_str()}},
                                       &text);
      status != 0) {
    return status;
  }
  const int32_t status = db_sl_condition_write(
      instance, DB_SL_PAST_SUBLINEAGE, {state->lineage_name, state->id, ancestor},
      {"SL.lineage_name = ", name.c_str(), " AND ", "SL.lineage_id <= ", upto.c_str(), " "});
  if (status != 0) {
    std::free(text);
    return status;
  }
  *out = text;
  return 0;
}
