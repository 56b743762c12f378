#include "versions/state_select/state_path.h"

#include "vlm_compressed_feature.h"

int32_t StatePath::at(size_t position) const
{
  if (position < ancestors.size())
    return ancestors[position];
  return position == ancestors.size() ? id : -1;
}

StatePath db_state_path(const VL_STATEINFO *state)
{
  StatePath path{{}, state->id};
  if (!state->lineage || state->lineage_length <= 0)
    return path;
  int32_t bytes = 0;
  const unsigned char *next = VLS_decode_varLONG(state->lineage, &bytes);
  const unsigned char *end = next + (bytes > 0 ? bytes : 0);
  path.ancestors.reserve(static_cast<size_t>(state->lineage_length));
  for (int32_t i = 0; i < state->lineage_length && next < end; ++i) {
    int32_t id = 0;
    next = VLS_decode_varLONG(next, &id);
    path.ancestors.push_back(id);
  }
  return path;
}

bool db_state_paths_part(const StatePath &s, const StatePath &t, int32_t *ancestor)
{
  for (size_t i = 0; i < s.ancestors.size(); ++i) {
    if (s.ancestors[i] != t.at(i)) {
      *ancestor = i > 0 ? s.ancestors[i - 1] : -1;
      return true;
    }
  }
  return false;
}
