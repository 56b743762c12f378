#include "versions/state_scans/lineage_rows.h"

#include <new>

#include "core/instance.h"
#include "versions/state_scans/state_scans.h"
#include "vlm_compressed_feature.h"

namespace
{

struct StateEntry {
  int32_t state_id;
  int32_t parent; // index of the parent's entry
  int32_t children;
};

// The index of the nearest earlier entry of the state, or -1.
int32_t find_earlier(const std::vector<StateEntry> &entries, int32_t before, int32_t state_id)
{
  for (int32_t i = before - 1; i >= 0; --i) {
    if (entries[i].state_id == state_id)
      return i;
  }
  return -1;
}

// Entries from the parentage of each state; 1 when a parent is missing.
int32_t parentage_pass(DB_INSTANCE *instance, std::vector<StateEntry> &entries)
{
  int32_t state_id = 0;
  int32_t parent_id = 0;
  int32_t status = db_state_parentage_scan(instance, DB_SCAN_OPEN, &state_id, &parent_id);
  for (; status == 0;
       status = db_state_parentage_scan(instance, DB_SCAN_NEXT, &state_id, &parent_id)) {
    const int32_t index = static_cast<int32_t>(entries.size());
    StateEntry entry{state_id, 0, 0};
    if (state_id != 0) {
      entry.parent = find_earlier(entries, index, parent_id);
      if (entry.parent < 0) {
        VLS_print_vlmerr(instance->log, 0,
                         "State Id %d's parent state ID %d not found, fallingback to old lineage "
                         "information to create STATE_LINEAGES.\n",
                         state_id, parent_id);
        db_state_parentage_scan(instance, DB_SCAN_CLOSE, &state_id, &parent_id);
        return 1;
      }
      ++entries[entry.parent].children;
    }
    entries.push_back(entry);
  }
  return status;
}

// Entries from the lineages kept in each state by older layouts: the
// parent is the last id of the lineage that is an earlier entry; a state
// without one keeps the parent the parentage pass gave it.
int32_t old_lineage_pass(DB_INSTANCE *instance, std::vector<StateEntry> &entries)
{
  const std::vector<StateEntry> parentage = entries;
  entries.clear();
  VL_STATEINFO state{};
  int32_t status = db_old_state_scan(instance, DB_SCAN_OPEN, "1 = 1 ORDER BY state_id", 0, &state);
  for (; status == 0;
       status = db_old_state_scan(instance, DB_SCAN_NEXT, "1 = 1 ORDER BY state_id", 0, &state)) {
    const int32_t index = static_cast<int32_t>(entries.size());
    StateEntry entry{state.id, 0, 0};
    if (index < static_cast<int32_t>(parentage.size()))
      entry.parent = parentage[index].parent;
    std::vector<int32_t> lineage;
    if (state.lineage) {
      int32_t bytes = 0;
      const unsigned char *next = VLS_decode_varLONG(state.lineage, &bytes);
      for (int32_t i = 0; i < state.lineage_length; ++i) {
        int32_t id = 0;
        next = VLS_decode_varLONG(next, &id);
        lineage.push_back(id);
      }
    }
    for (auto id = lineage.rbegin(); id != lineage.rend(); ++id) {
      if (const int32_t parent = find_earlier(entries, index, *id); parent >= 0) {
        entry.parent = parent;
        ++entries[parent].children;
        break;
      }
    }
    entries.push_back(entry);
  }
  return status;
}

} // namespace

int32_t db_build_lineage_rows(DB_INSTANCE *instance, DB_LINEAGE_ROWS *rows)
{
  try {
    std::vector<StateEntry> entries;
    int32_t status = parentage_pass(instance, entries);
    if (status == 1)
      status = old_lineage_pass(instance, entries);
    if (status != DB_SCAN_END)
      return status;
    int32_t total = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].children > 0)
        continue;
      for (int32_t at = static_cast<int32_t>(i);; at = entries[at].parent) {
        ++total;
        if (at == 0)
          break;
      }
    }
    if (total != 1)
      ++total;
    rows->names.assign(total, 0);
    rows->ids.assign(total, 0);
    // From the end; the first row stays the base row (0, 0).
    int32_t row = total;
    for (auto leaf = static_cast<int32_t>(entries.size()) - 1; leaf >= 0; --leaf) {
      if (entries[leaf].children > 0)
        continue;
      for (int32_t at = leaf;; at = entries[at].parent) {
        --row;
        rows->names[row] = entries[leaf].state_id;
        rows->ids[row] = entries[at].state_id;
        if (at == 0)
          break;
      }
    }
    return 0;
  } catch (const std::bad_alloc &) {
    return -12;
  }
}
