// The compress's picture of the state tree.
#include "streams/versions/compress_tree.h"

#include <cstddef>
#include <new>

namespace compress_tree
{

bool Tree::reserve(int32_t count)
{
  try {
    entries_.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
  } catch (const std::bad_alloc &) {
    return false;
  }
  return true;
}

bool Tree::add(int32_t state_id, const std::vector<int32_t> &lineage,
               std::vector<MissingAncestor> *missing)
{
  Entry entry{state_id, 1, 1, 1, 0, 0};
  bool found = false;
  for (auto ancestor = lineage.rbegin(); ancestor != lineage.rend() && !found; ++ancestor) {
    for (auto i = static_cast<int32_t>(entries_.size()) - 1; i >= 0; --i) {
      if (entries_[static_cast<std::size_t>(i)].state_id != *ancestor)
        continue;
      entry.parent = i;
      ++entries_[static_cast<std::size_t>(i)].children;
      found = true;
      break;
    }
    if (found)
      break;
    missing->push_back({state_id, *ancestor});
    entry.eligible = 0;
    entry.high = 0;
  }
  try {
    entries_.push_back(entry);
  } catch (const std::bad_alloc &) {
    return false;
  }
  return true;
}

int32_t Tree::candidates() const
{
  int32_t count = 0;
  for (const Entry &entry : entries_)
    count += entry.eligible != 0 ? 1 : 0;
  return count;
}

void Tree::remove(int32_t i)
{
  Entry &entry = entries_[static_cast<std::size_t>(i)];
  entry.state_id = kGone;
  --entries_[static_cast<std::size_t>(entry.parent)].children;
  if (static_cast<std::size_t>(i) + 1 == entries_.size())
    entries_.resize(static_cast<std::size_t>(i));
}

} // namespace compress_tree
