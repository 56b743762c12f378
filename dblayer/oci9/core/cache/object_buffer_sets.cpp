#include "core/cache/object_buffer_sets.h"

#include <new>

#include "core/cache/cursor_cache.h"
#include "core/instance.h"
#include "core/oci_objects.h"

namespace
{

int32_t fill_object_set(DB_INSTANCE *instance, ObjectBufferSet &set, int32_t rows)
{
  const int32_t n = rows > 0 ? rows : 1;
  if (!set.geometry_type) {
    if (int32_t status = db_oci_get_tdo(instance, "MDSYS.SDO_GEOMETRY", &set.geometry_type);
        status != 0) {
      return status;
    }
  }
  try {
    set.objects.resize(static_cast<size_t>(n), nullptr);
    set.indicators.resize(static_cast<size_t>(n), nullptr);
  } catch (const std::bad_alloc &) {
    return -12;
  }
  set.rows = n;
  set.filled = n;
  return 0;
}

} // namespace

int32_t db_buffer_make_object_head(DB_INSTANCE *instance)
{
  instance->cursor_cache.object_pool = new (std::nothrow) ObjectBufferSet;
  return instance->cursor_cache.object_pool ? 0 : -12;
}

int32_t db_buffer_fill_object_head(DB_INSTANCE *instance, int32_t rows)
{
  CursorCache &cache = instance->cursor_cache;
  ObjectBufferSet *head = cache.object_pool;
  if (!head)
    return 0;
  if (head->filled == 0 && !head->in_use) {
    if (int32_t status = fill_object_set(instance, *head, rows); status != 0)
      return status;
  }
  cache.pool_pending &= ~DB_POOL_OBJECT_PENDING;
  return 0;
}

ObjectBufferSet *db_buffer_object_set_of(DB_INSTANCE *instance, const void *holder)
{
  for (ObjectBufferSet *set = instance->cursor_cache.object_pool; set; set = set->next) {
    if (set->in_use && set->holder == holder)
      return set;
  }
  return nullptr;
}

int32_t db_buffer_take_object_set(DB_INSTANCE *instance, const void *holder, int32_t rows,
                                  ObjectBufferSet **taken)
{
  *taken = nullptr;
  const int32_t n = rows > 0 ? rows : 1;
  if (ObjectBufferSet *held = db_buffer_object_set_of(instance, holder)) {
    if (held->rows >= n) {
      *taken = held;
      return 0;
    }
    db_buffer_give_back_object_set(held);
  }
  ObjectBufferSet **link = &instance->cursor_cache.object_pool;
  ObjectBufferSet *set = nullptr;
  for (; *link; link = &(*link)->next) {
    ObjectBufferSet *candidate = *link;
    if (candidate->in_use)
      continue;
    // An empty head is filled for this stream; a filled set must hold its rows.
    if (candidate->filled == 0) {
      if (int32_t status = fill_object_set(instance, *candidate, n); status != 0)
        return status;
    }
    if (candidate->rows >= n) {
      set = candidate;
      break;
    }
  }
  if (!set) {
    set = new (std::nothrow) ObjectBufferSet;
    if (!set)
      return -12;
    *link = set;
    if (int32_t status = fill_object_set(instance, *set, n); status != 0)
      return status;
  }
  set->in_use = 1;
  set->holder = holder;
  *taken = set;
  return 0;
}

void db_buffer_give_back_object_set(ObjectBufferSet *set)
{
  if (!set)
    return;
  set->in_use = 0;
  set->holder = nullptr;
}

int32_t db_buffer_free_object_pool(DB_INSTANCE *instance, ObjectBufferSet *&head)
{
  int32_t filled = 0;
  while (ObjectBufferSet *set = head) {
    head = set->next;
    if (set->filled)
      ++filled;
    if (!set->in_use) {
      for (SDO_GEOMETRY *object : set->objects) {
        if (object)
          db_oci_free_object(instance, object);
      }
      for (int32_t row = 0; row < set->write_rows; ++row) {
        const auto r = static_cast<size_t>(row);
        db_oci_free_object(instance, set->elem_infos[r]);
        db_oci_free_object(instance, set->ordinates[r]);
        db_oci_free_object(instance, set->points[r]);
      }
    }
    delete set;
  }
  return filled;
}
