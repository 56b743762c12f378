// A reference model of the state tree for the tests of versioned tables:
// states with their parents, and per table the base rows and the rows each
// state sees. A state is edited only while it has no children, so a
// child's rows start as its parent's. What the database holds is checked
// against it: the rows a state sees, and the adds rows a state wrote.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace state_tree_model
{

using Rows = std::map<int32_t, std::string>; // row id -> name

class Model
{
public:
  Model()
  {
    parent_[0] = -1;
  }
  void add_table(const std::string &table, const Rows &base)
  {
    rows_[table][0] = base;
  }
  void add_state(int32_t state, int32_t parent)
  {
    parent_[state] = parent;
    for (auto &table : rows_)
      table.second[state] = table.second[parent];
  }
  void write(const std::string &table, int32_t state, int32_t id, const std::string &name)
  {
    rows_[table][state][id] = name;
  }
  void erase(const std::string &table, int32_t state, int32_t id)
  {
    rows_[table][state].erase(id);
  }
  bool has_state(int32_t state) const
  {
    return parent_.count(state) != 0;
  }
  int32_t parent(int32_t state) const
  {
    return parent_.at(state);
  }
  const Rows &rows(const std::string &table, int32_t state) const
  {
    return rows_.at(table).at(state);
  }
  // The path from the root to the state, both included.
  std::vector<int32_t> path(int32_t state) const
  {
    std::vector<int32_t> ids;
    for (int32_t s = state; s >= 0; s = parent_.at(s))
      ids.insert(ids.begin(), s);
    return ids;
  }
  // What the state wrote itself: the rows it sees otherwise than its parent.
  Rows own_rows(const std::string &table, int32_t state) const
  {
    Rows own;
    const Rows &mine = rows(table, state);
    const Rows &parents = rows(table, parent(state));
    for (const auto &[id, name] : mine) {
      const auto found = parents.find(id);
      if (found == parents.end() || found->second != name)
        own[id] = name;
    }
    return own;
  }
  // A new child of target holding target's rows with the changes the
  // source's branch made since it left target's path.
  void merge(int32_t target, int32_t source, int32_t merged)
  {
    const std::vector<int32_t> to = path(target), from = path(source);
    size_t common = 0;
    while (common < to.size() && common < from.size() && to[common] == from[common])
      ++common;
    const int32_t ancestor = from[common - 1];
    add_state(merged, target);
    for (auto &table : rows_) {
      const Rows &before = table.second[ancestor];
      const Rows &after = table.second[source];
      Rows &result = table.second[merged];
      for (const auto &[id, name] : before) {
        if (!after.count(id))
          result.erase(id);
      }
      for (const auto &[id, name] : after) {
        const auto found = before.find(id);
        if (found == before.end() || found->second != name)
          result[id] = name;
      }
    }
  }
  void remove_state(int32_t state)
  {
    parent_.erase(state);
    for (auto &table : rows_)
      table.second.erase(state);
  }
  // The states from low up to high's parent go, with every other state
  // under low but off high's subtree; high takes low's parent (into the
  // base rows when low is 0).
  void trim(int32_t low, int32_t high)
  {
    const int32_t above = parent_.at(low);
    std::vector<int32_t> gone;
    for (const auto &entry : parent_) {
      const std::vector<int32_t> ids = path(entry.first);
      const auto holds = [&ids](int32_t id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
      };
      if (entry.first != 0 && holds(low) && !holds(high))
        gone.push_back(entry.first);
    }
    for (const int32_t s : gone)
      remove_state(s);
    if (low == 0) {
      for (auto &table : rows_)
        table.second[0] = table.second[high];
      parent_[high] = 0;
    } else {
      parent_[high] = above;
    }
  }
  std::set<int32_t> states() const
  {
    std::set<int32_t> ids;
    for (const auto &entry : parent_)
      ids.insert(entry.first);
    return ids;
  }
  int32_t children(int32_t state) const
  {
    int32_t count = 0;
    for (const auto &entry : parent_)
      count += entry.second == state ? 1 : 0;
    return count;
  }

private:
  std::map<int32_t, int32_t> parent_;
  std::map<std::string, std::map<int32_t, Rows>> rows_;
};

} // namespace state_tree_model
