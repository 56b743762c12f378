// The picture of the state tree a compress works on: one entry of six
// words per state in ascending state id order, each pointing at the
// nearest ancestor the STATES table still holds.
#pragma once

#include <cstdint>
#include <vector>

namespace compress_tree
{

constexpr int32_t kGone = -1;

struct Entry {
  int32_t state_id;
  int32_t eligible; // may be removed or trimmed away
  int32_t high;     // may be the high end of a trim
  int32_t base;     // a trim ending here may reach down to state 0
  int32_t parent;   // index of the nearest ancestor present
  int32_t children; // entries whose parent index is this one
};

// An ancestor the entry names that no earlier entry holds.
struct MissingAncestor {
  int32_t state_id;
  int32_t missing_id;
};

class Tree
{
public:
  // Reserves room for the states counted; false when it cannot.
  bool reserve(int32_t count);
  // Adds the state read next, with its lineage (root first): its parent is
  // the first of its ancestors, from the parent towards the root, that an
  // entry holds, searched from the newest entry back. Each ancestor not
  // found is noted and keeps the entry from being removed or used as a
  // high end. False when the entry cannot be stored.
  bool add(int32_t state_id, const std::vector<int32_t> &lineage,
           std::vector<MissingAncestor> *missing);

  std::vector<Entry> &entries()
  {
    return entries_;
  }
  int32_t candidates() const;

  // Marks entry i removed: its parent has a child less, and the array ends
  // before it when it was the last.
  void remove(int32_t i);

private:
  std::vector<Entry> entries_;
};

} // namespace compress_tree
