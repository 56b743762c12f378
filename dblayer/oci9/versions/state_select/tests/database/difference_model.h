// The rows each difference view (kinds 6 to 15) returns, computed from a
// state tree model: the joins and anti-joins of the view texts written as
// set operations over the model's base, adds and deletes rows.
#pragma once

#include <stdint.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "core/state_filter.h"
#include "testing/state_tree_model.h"

namespace vlmdb::test
{

class DifferenceModel
{
public:
  using Version = StateTreeModel::Version;
  using States = std::set<int32_t>;

  // The source state s read against the difference state t; the lists
  // present as the lineage texts made them.
  DifferenceModel(const StateTreeModel &model, int32_t s, int32_t t, bool has_ss, bool has_st)
      : m_(model), s_(s), t_(t), has_ss_(has_ss), has_st_(has_st)
  {
    const std::vector<int32_t> source = model.lineage(s), other = model.lineage(t);
    int32_t common = 0;
    for (size_t i = 0; i < source.size() && i < other.size() && source[i] == other[i]; ++i)
      common = source[i];
    ls_ = States(source.begin(), source.end());
    lt_ = States(other.begin(), other.end());
    for (int32_t id : source)
      (id > common ? ss_ : ps_).insert(id);
    for (int32_t id : other)
      if (id > common)
        st_.insert(id);
  }

  // The (row id, state) pairs of the kind's view, sorted.
  std::vector<Version> rows(StateFilterKind kind) const
  {
    std::vector<Version> out;
    switch (kind) {
    case STATE_FILTER_DIFF_NOCHANGE_UPDATE:
      nochange_update(&out);
      break;
    case STATE_FILTER_DIFF_NOCHANGE_DELETE:
      nochange_delete(&out);
      break;
    case STATE_FILTER_DIFF_UPDATE_NOCHANGE:
      for (const Version &a : m_.adds_rows()) {
        const bool base = m_.base_rows().count(a.first) && (t_ == 0 || !removed(a.first, lt_));
        bool adds = false;
        for (const Version &other : m_.adds_rows())
          adds = adds || (t_ != 0 && other.first == a.first && lt_.count(other.second) &&
                          live(other, lt_) && (!has_st_ || !removed(a.first, st_)));
        if (source_update(a) && (base || adds))
          out.push_back(a);
      }
      break;
    case STATE_FILTER_DIFF_UPDATE_UPDATE:
      for (const Version &a : m_.adds_rows())
        for (const Version &other : m_.adds_rows())
          if (source_update(a) && other.first == a.first && st_.count(other.second) &&
              removed(a.first, lt_) && live(other, lt_))
            out.push_back(a);
      break;
    case STATE_FILTER_DIFF_UPDATE_DELETE:
      for (const Version &a : m_.adds_rows())
        if (source_update(a) && deleted_for_good(a.first, st_, st_))
          out.push_back(a);
      break;
    case STATE_FILTER_VERSION_INSERT:
    case STATE_FILTER_DIFF_INSERT_RESTORE:
      inserts(kind == STATE_FILTER_VERSION_INSERT ? ls_ : ss_, &out);
      break;
    case STATE_FILTER_DIFF_UPDATE:
      for (const Version &a : m_.adds_rows())
        if (ss_.count(a.second) && removed(a.first, ss_) && live(a, ss_))
          out.push_back(a);
      break;
    case STATE_FILTER_DIFF_DELETE:
      for (int32_t b : m_.base_rows())
        if (removed_for_good({b, 0}))
          out.push_back({b, 0});
      for (const Version &a : m_.adds_rows())
        if (removed_for_good(a))
          out.push_back(a);
      break;
    case STATE_FILTER_DIFF_RESTORE:
      for (const Version &a : m_.adds_rows())
        for (const auto &[row, at] : removals(ps_))
          if (source_update(a, ls_) && row == a.first && !readded(row, at, ps_))
            out.push_back(a);
      break;
    default:
      break;
    }
    std::sort(out.begin(), out.end());
    return out;
  }

private:
  bool removed(int32_t row, const States &at) const
  {
    for (const auto &d : m_.deletes_rows())
      if (d.version.first == row && at.count(d.deleted_at))
        return true;
    return false;
  }
  bool removed_base(int32_t row, const States &at) const
  {
    for (const auto &d : m_.deletes_rows())
      if (d.version == Version{row, 0} && at.count(d.deleted_at))
        return true;
    return false;
  }
  bool live(const Version &v, const States &at) const
  {
    for (const auto &d : m_.deletes_rows())
      if (d.version == v && at.count(d.deleted_at))
        return false;
    return true;
  }
  // The distinct (row id, removing state) pairs of removals at the states.
  std::set<std::pair<int32_t, int32_t>> removals(const States &at) const
  {
    std::set<std::pair<int32_t, int32_t>> out;
    for (const auto &d : m_.deletes_rows())
      if (at.count(d.deleted_at))
        out.insert({d.version.first, d.deleted_at});
    return out;
  }
  // An adds version of `writers` with the row id at the removing state or later.
  bool readded(int32_t row, int32_t at, const States &writers) const
  {
    for (const Version &a : m_.adds_rows())
      if (a.first == row && writers.count(a.second) && a.second >= at)
        return true;
    return false;
  }
  // A removal at `at_states` that no version of `writers` undid.
  bool deleted_for_good(int32_t row, const States &at_states, const States &writers) const
  {
    for (const auto &[removed_row, at] : removals(at_states))
      if (removed_row == row && !readded(row, at, writers))
        return true;
    return false;
  }
  // An update in the source's own edits: a version of `writers` (its
  // sub-lineage) live in its lineage whose row id the lineage removed.
  bool source_update(const Version &a, const States &lineage_removals) const
  {
    return ss_.count(a.second) && removed(a.first, lineage_removals) && live(a, ls_);
  }
  bool source_update(const Version &a) const
  {
    return source_update(a, ls_);
  }
  bool removed_for_good(const Version &v) const
  {
    for (const auto &d : m_.deletes_rows())
      if (d.version == v && ss_.count(d.deleted_at) && !readded(v.first, d.deleted_at, ss_))
        return true;
    return false;
  }

  // Kind 6: each row the source kept, once per live update of the
  // difference state's own edits.
  void nochange_update(std::vector<Version> *out) const
  {
    const auto updates = [&](int32_t row) {
      size_t n = 0;
      for (const Version &other : m_.adds_rows())
        n += other.first == row && st_.count(other.second) && removed(row, lt_) && live(other, lt_);
      return n;
    };
    for (int32_t b : m_.base_rows())
      if (s_ == 0 || (!removed_base(b, ls_) && (!has_ss_ || !removed_base(b, ss_))))
        out->insert(out->end(), updates(b), Version{b, 0});
    if (s_ == 0)
      return;
    for (const Version &a : m_.adds_rows())
      if (ls_.count(a.second) && live(a, ls_) && (!has_ss_ || !removed_base(a.first, ss_)))
        out->insert(out->end(), updates(a.first), a);
  }

  // Kind 7: each row the source kept, once per removal of the difference
  // state's own edits no later version undid.
  void nochange_delete(std::vector<Version> *out) const
  {
    const auto deletes = [&](int32_t row, const States &writers) {
      size_t n = 0;
      for (const auto &[removed_row, at] : removals(st_))
        n += removed_row == row && !readded(row, at, writers);
      return n;
    };
    for (int32_t b : m_.base_rows())
      if (s_ == 0 || (!removed(b, ls_) && (!has_ss_ || !removed(b, ss_))))
        out->insert(out->end(), deletes(b, lt_), Version{b, 0});
    if (s_ == 0)
      return;
    for (const Version &a : m_.adds_rows())
      if (ls_.count(a.second) && live(a, ls_) && (!has_ss_ || !removed(a.first, ss_)))
        out->insert(out->end(), deletes(a.first, st_), a);
  }

  // Kinds 11 and 15: the source's live versions, once per version of its
  // own edits that began the row id (no removal at `removals_at` at its
  // state or before).
  void inserts(const States &removals_at, std::vector<Version> *out) const
  {
    for (const Version &a : m_.adds_rows()) {
      if (!ls_.count(a.second) || !live(a, ls_))
        continue;
      bool written_by_difference = false;
      for (const Version &other : m_.adds_rows())
        written_by_difference =
            written_by_difference || (other.first == a.first && st_.count(other.second));
      if (has_st_ && written_by_difference)
        continue;
      for (const Version &first : m_.adds_rows()) {
        if (first.first != a.first || !ss_.count(first.second))
          continue;
        bool replaced = false;
        for (const auto &d : m_.deletes_rows())
          replaced = replaced || (d.version.first == a.first && removals_at.count(d.deleted_at) &&
                                  first.second >= d.deleted_at);
        if (!replaced)
          out->push_back(a);
      }
    }
  }

  const StateTreeModel &m_;
  int32_t s_, t_;
  bool has_ss_, has_st_;
  States ls_, lt_, ss_, st_, ps_;
};

} // namespace vlmdb::test
