#include <algorithm>
#include <string>

#include "versions/state_select/lineage_text.h"
#include "versions/state_select/state_path.h"
#include "vlm_dbversions.h"

namespace
{

bool is_ancestor(const VL_STATEINFO *state, int32_t id)
{
  const StatePath path = db_state_path(state);
  return std::find(path.ancestors.begin(), path.ancestors.end(), id) != path.ancestors.end();
}

// ":<name><suffix>"
std::string bind_name(const char *name, char suffix)
{
  std::string bind = ":";
  bind += name;
  bind += suffix;
  return bind;
}

// The ids, ascending, are every id from the first to the last.
bool contiguous(const int32_t *ids, int32_t count)
{
  return static_cast<int64_t>(ids[count - 1]) - ids[0] == count - 1;
}

} // namespace

extern "C" VL_ERROR_CODE DB_state_partial_lineage_string(DB_INSTANCE *, const VL_STATEINFO *state,
                                                         int32_t start_id, DB_STATE_LIST_MAKER,
                                                         char **out)
{
  *out = nullptr;
  if (!is_ancestor(state, start_id))
    return -190;
  const DbDecimal name(state->lineage_name);
  const DbDecimal id(state->id);
  const DbDecimal start(start_id);
  return db_lineage_text({{"SELECT /*+ USE_HASH (l) */ l.lineage_id "},
                          {"FROM VLM.state_lineages l "},
                          {"WHERE l.lineage_name = ", name.c_str(), " AND "},
                          {"l.lineage_id <= ", id.c_str(), " AND "},
                          {"l.lineage_id >= ", start.c_str()}},
                         out);
}

extern "C" VL_ERROR_CODE DB_state_lineage_subquery(DB_INSTANCE *, const VL_STATEINFO *state,
                                                   StateSubquery *subquery)
{
  const std::string name = bind_name("lineage_name", subquery->bind_suffix);
  const std::string id = bind_name("state_id", subquery->bind_suffix);
  const int32_t status =
      db_lineage_text({{"SELECT  /*+ USE_HASH (l) INDEX(l LINEAGES_PK) */ l.lineage_id "},
                       {"FROM VLM.state_lineages l "},
                       {"WHERE l.lineage_name = ", name.c_str(), " AND "},
                       {"l.lineage_id <= ", id.c_str()}},
                      &subquery->text);
  if (status == 0) {
    subquery->high_id = state->id;
    subquery->lineage_name = state->lineage_name;
  }
  return status;
}

extern "C" VL_ERROR_CODE DB_state_partial_lineage_subquery(DB_INSTANCE *, const VL_STATEINFO *state,
                                                           int32_t start_id,
                                                           StateSubquery *subquery)
{
  subquery->text = nullptr;
  if (!is_ancestor(state, start_id))
    return -190;
  const std::string name = bind_name("lineage_name", subquery->bind_suffix);
  const std::string id = bind_name("state_id", subquery->bind_suffix);
  const std::string start = bind_name("start_id", subquery->bind_suffix);
  const int32_t status = db_lineage_text({{"SELECT /*+ USE_HASH (l) */ l.lineage_id "},
                                          {"FROM VLM.state_lineages l "},
                                          {"WHERE l.lineage_name = ", name.c_str(), " AND "},
                                          {"l.lineage_id <= ", id.c_str(), " AND "},
                                          {"l.lineage_id >= ", start.c_str()}},
                                         &subquery->text);
  if (status == 0) {
    subquery->low_id = start_id;
    subquery->high_id = state->id;
    subquery->lineage_name = state->lineage_name;
  }
  return status;
}

extern "C" VL_ERROR_CODE DB_state_list_subquery(DB_INSTANCE *, const int32_t *ids, int32_t count,
                                                int32_t lineage_name, StateSubquery *subquery)
{
  subquery->text = nullptr;
  if (!ids || count < 1)
    return -66;
  const std::string name = bind_name("lineage_name", subquery->bind_suffix);
  const std::string high = bind_name("high_id", subquery->bind_suffix);
  const std::string low = bind_name("low_id", subquery->bind_suffix);
  // A stretch with gaps names its ids, so that the lineage's states between
  // them stay out.
  std::string listed;
  if (!contiguous(ids, count)) {
    listed = " AND l.lineage_id IN (";
    for (int32_t i = 0; i < count; ++i) {
      listed += DbDecimal(ids[i]).c_str();
      listed += i + 1 < count ? "," : ")";
    }
  }
  const int32_t status = db_lineage_text({{"SELECT /*+ USE_HASH (l) */ l.lineage_id "},
                                          {"FROM VLM.state_lineages l "},
                                          {"WHERE l.lineage_name = ", name.c_str(), " AND "},
                                          {"l.lineage_id <= ", high.c_str(), " AND "},
                                          {"l.lineage_id >= ", low.c_str(), listed.c_str()}},
                                         &subquery->text);
  if (status == 0) {
    subquery->low_id = ids[0];
    subquery->high_id = ids[count - 1];
    subquery->lineage_name = lineage_name;
  }
  return status;
}
