// A model of versioned rows for tests: the state tree with the lineage
// names the version package gives, the base rows, the adds rows (a row id
// and the state that wrote that version) and the deletes rows (a version
// and the state that deleted it), edited as edits under an open state
// change them, and the rows each state sees.
#pragma once

#include <stdint.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace vlmdb::test
{

class StateTreeModel
{
public:
  // A version of a row: (row id, state that wrote it; 0 for the base).
  using Version = std::pair<int32_t, int32_t>;
  struct Deletion {
    Version version;
    int32_t deleted_at;
    bool operator<(const Deletion &o) const
    {
      return std::tie(version, deleted_at) < std::tie(o.version, o.deleted_at);
    }
  };

  StateTreeModel()
  {
    parent_[0] = 0;
    lineage_name_[0] = 0;
  }

  // A state under `parent`: it continues the parent's lineage when it is
  // the parent's first child and nothing follows the parent there, else it
  // starts the lineage named by its own id. Ids grow.
  void add_state(int32_t id, int32_t parent)
  {
    const int32_t name = lineage_name_.at(parent);
    bool taken = false;
    // The base state is its own parent: its lineage is never continued.
    for (const auto &[state, state_parent] : parent_)
      taken = taken || (state_parent == parent && lineage_name_.at(state) == name) ||
              (lineage_name_.at(state) == name && state > parent);
    parent_[id] = parent;
    lineage_name_[id] = taken ? id : name;
  }

  // The base state, its ancestors and the state, ascending.
  std::vector<int32_t> lineage(int32_t state) const
  {
    std::vector<int32_t> path{state};
    while (state != 0)
      path.insert(path.begin(), state = parent_.at(state));
    return path;
  }
  int32_t lineage_name(int32_t state) const
  {
    return lineage_name_.at(state);
  }
  // Every state with its parent.
  const std::map<int32_t, int32_t> &states() const
  {
    return parent_;
  }
  // (lineage name, id) of every STATE_LINEAGES row.
  std::set<std::pair<int32_t, int32_t>> lineage_rows() const
  {
    std::set<std::pair<int32_t, int32_t>> rows;
    for (const auto &[state, unused] : parent_)
      for (int32_t id : lineage(state))
        rows.insert({lineage_name_.at(state), id});
    return rows;
  }

  void base_row(int32_t row_id)
  {
    base_.insert(row_id);
  }
  // A new row written in the state.
  void insert(int32_t state, int32_t row_id)
  {
    adds_.insert({row_id, state});
  }
  // The state's version of a row it sees replaces the one it saw: a version
  // the state wrote itself is changed in place.
  void update(int32_t state, int32_t row_id)
  {
    const int32_t seen = writer_seen(state, row_id);
    if (seen != state)
      deletes_.insert({{row_id, seen}, state});
    adds_.insert({row_id, state});
  }
  // The row the state sees goes: a version the state wrote itself leaves
  // the adds rows, an earlier one is marked deleted in the state.
  void remove(int32_t state, int32_t row_id)
  {
    const int32_t seen = writer_seen(state, row_id);
    if (seen == state)
      adds_.erase({row_id, state});
    else
      deletes_.insert({{row_id, seen}, state});
  }

  const std::set<int32_t> &base_rows() const
  {
    return base_;
  }
  const std::set<Version> &adds_rows() const
  {
    return adds_;
  }
  const std::set<Deletion> &deletes_rows() const
  {
    return deletes_;
  }

  // The versions the state sees, by row id: those written in its lineage
  // and not deleted in it.
  std::vector<Version> visible(int32_t state) const
  {
    const std::vector<int32_t> path = lineage(state);
    const auto in_lineage = [&](int32_t id) {
      return std::find(path.begin(), path.end(), id) != path.end();
    };
    std::vector<Version> seen;
    std::set<Version> versions = adds_;
    for (int32_t row : base_)
      versions.insert({row, 0});
    for (const Version &v : versions) {
      if (!in_lineage(v.second))
        continue;
      bool deleted = false;
      for (const Deletion &d : deletes_)
        deleted = deleted || (d.version == v && in_lineage(d.deleted_at));
      if (!deleted)
        seen.push_back(v);
    }
    return seen;
  }

private:
  // The state that wrote the version of the row the state sees; -1 when
  // it sees none.
  int32_t writer_seen(int32_t state, int32_t row_id) const
  {
    for (const Version &v : visible(state))
      if (v.first == row_id)
        return v.second;
    return -1;
  }

  std::map<int32_t, int32_t> parent_;
  std::map<int32_t, int32_t> lineage_name_;
  std::set<int32_t> base_;
  std::set<Version> adds_;
  std::set<Deletion> deletes_;
};

} // namespace vlmdb::test
