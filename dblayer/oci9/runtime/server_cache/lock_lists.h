// The connection's local lock lists and the scan handles of the lock
// listings, kept in SM_SERVER. Each list holds its newest node first.
#pragma once

#include <stdint.h>

#include <forward_list>
#include <new>

#include "vlm_dblocks.h"
#include "vlm_smlocks.h"

struct SmLayerLockNode {
  int32_t vlm_id;
  int32_t layer_id;
  int32_t lock_type;
  int64_t minx, miny, maxx, maxy;
  int32_t in_table;
};

struct SmTableLockNode {
  int32_t registration_id;
  int32_t lock_type;
};

struct SmLockLists {
  std::forward_list<SmLayerLockNode> layers;
  std::forward_list<SM_STATE_LOCK_NODE> states;
  std::forward_list<SmTableLockNode> tables;
  // One scan of each kind at a time; null when none is open.
  DBS_LOCK_SCAN *layer_scan = nullptr;
  DBS_LOCK_SCAN *state_scan = nullptr;
  DBS_LOCK_SCAN *table_scan = nullptr;
  DBS_LOCK_SCAN *object_scan = nullptr;
};

struct SM_SERVER;

// A list of one node made ahead of any database work, so that the push
// after it cannot fail: 0 or -12.
template <typename Node> int32_t sm_lock_node_make(const Node &node, std::forward_list<Node> *one)
{
  try {
    one->push_front(node);
  } catch (const std::bad_alloc &) {
    return -12;
  }
  return 0;
}

// Moves the made node to the head of the list.
template <typename Node>
void sm_lock_node_push(std::forward_list<Node> *list, std::forward_list<Node> *one)
{
  list->splice_after(list->before_begin(), *one);
}

// Unlinks the first node matching, or every one; whether any went.
template <typename Node, typename Match>
bool sm_lock_nodes_remove(std::forward_list<Node> *list, Match match, bool every)
{
  bool removed = false;
  for (auto before = list->before_begin(); std::next(before) != list->end();) {
    if (match(*std::next(before))) {
      list->erase_after(before);
      removed = true;
      if (!every)
        break;
    } else {
      ++before;
    }
  }
  return removed;
}

// Releases the connection's automatic or manual locks on one layer or
// state: of_kind(node, automatic) tells the nodes of the key and kind.
// An automatic lock held without a row goes alone and without database
// work. Before manual locks go, the automatic locks they covered become
// rows (write_row; one that cannot is dropped). delete_rows takes every row
// of the kind on the key, so every node of the kind goes with it, unless
// it fails with -51. 0; -48 when no lock of the kind is held; the status of
// delete_rows.
template <typename Node, typename OfKind, typename WriteRow, typename DeleteRows>
int32_t sm_lock_release(std::forward_list<Node> *list, bool automatic, OfKind of_kind,
                        WriteRow write_row, DeleteRows delete_rows)
{
  bool held = false;
  for (const Node &node : *list)
    held = held || of_kind(node, automatic);
  if (!held)
    return -48;
  const auto local_autolock = [&](const Node &n) { return of_kind(n, true) && !n.in_table; };
  if (automatic) {
    if (sm_lock_nodes_remove(list, local_autolock, false))
      return 0;
  } else {
    for (auto before = list->before_begin(); std::next(before) != list->end();) {
      Node &node = *std::next(before);
      if (local_autolock(node)) {
        if (write_row(node) != 0) {
          list->erase_after(before);
          continue;
        }
        node.in_table = 1;
      }
      ++before;
    }
  }
  const int32_t status = delete_rows();
  if (status == -51)
    return status;
  sm_lock_nodes_remove(
      list, [&](const Node &n) { return of_kind(n, automatic); }, true);
  return status;
}

// Ends the open lock scans of the record.
void sm_lock_scans_end(SM_SERVER *server);
