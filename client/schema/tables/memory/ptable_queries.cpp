// Reading the point table: the stored point nearest to a cursor, and the
// points of a window handed to the caller in batches.
#include "schema/shapes/shape_frame.h"
#include "schema/tables/memory/ptable_internal.h"
#include "schema/tables/memory/table_geometry.h"
#include "vlm_shape_table_api.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

namespace
{

using namespace vls::memory_tables;

int64_t clamp(int64_t value, int64_t low, int64_t high)
{
  return std::min(std::max(value, low), high);
}

// The stored point in plane units.
VL_SNAPPED_POINT to_plane(const VL_COORDREF *c, const VL_PTABLE_ENTRY &entry)
{
  VL_SNAPPED_POINT out{};
  GksValueToPlane(c->falseX, c->xyUnits, c->xyRound, c->xyHalf, entry.x, &out.x);
  GksValueToPlane(c->falseY, c->xyUnits, c->xyRound, c->xyHalf, entry.y, &out.y);
  GksValueToPlane(c->falseZ, c->zUnits, c->zRound, c->zHalf, entry.z, &out.z);
  out.mask = entry.mask;
  return out;
}

// Calls visit for every entry of the cells under the window (inside the
// table's window), i ascending and j ascending, in list order.
template <typename Visit> void visit_window(VL_PTABLE *table, const GkSysEnvelope &w, Visit visit)
{
  const int64_t n = table->grid_size;
  const int64_t i0 = (w.minx - table->window.minx) / table->cell_width;
  const int64_t i1 = std::min((w.maxx - table->window.minx) / table->cell_width, n - 1);
  const int64_t j0 = (w.miny - table->window.miny) / table->cell_height;
  const int64_t j1 = std::min((w.maxy - table->window.miny) / table->cell_height, n - 1);
  for (int64_t i = i0; i <= i1; ++i)
    for (int64_t j = j0; j <= j1; ++j)
      for (VL_PTABLE_ENTRY *entry = table->cells[i * n + j]; entry != nullptr; entry = entry->next)
        if (inside(w, entry->x, entry->y))
          visit(*entry);
}

} // namespace

extern "C" {

int32_t VL_ptable_snap_API(VL_PTABLE *table, const VL_POINT *pt, LFLOAT zed, LFLOAT radius,
                           uint32_t mask, VL_SNAPPED_POINT *spt, int32_t snapmode)
{
  if (const int32_t status = ptable_check_and_lock(table); status != 0)
    return status;
  TableGuard guard(table);
  if (pt == nullptr || spt == nullptr)
    return -65;
  if (mask == 0)
    mask = ~0u;
  *spt = VL_SNAPPED_POINT{pt->x, pt->y, zed, 0};
  GkSysPoint point{};
  int64_t z = 0;
  if (const GK_ERROR_CODE status =
          GksSimplePointsToSystem(table->coordref, 1, pt, &zed, nullptr, &point, &z, nullptr);
      status != GK_SUCCESS)
    return vls::shapes::mapped(status);
  const GkSysEnvelope &window = table->window;
  if (!inside(window, point.x, point.y))
    return 0;
  const double tol = radius * table->coordref->xyUnits;
  const double px = static_cast<double>(point.x);
  const double py = static_cast<double>(point.y);
  // Clamped in floating point first: a huge radius must not overflow.
  auto bound = [](double v, int64_t low, int64_t high) {
    if (!(v > static_cast<double>(low)))
      return low;
    if (v >= static_cast<double>(high))
      return high;
    return clamp(static_cast<int64_t>(std::trunc(v)), low, high);
  };
  const GkSysEnvelope search{bound(px - tol, window.minx, window.maxx),
                             bound(py - tol, window.miny, window.maxy),
                             bound(px + tol, window.minx, window.maxx),
                             bound(py + tol, window.miny, window.maxy)};
  double best = tol * tol;
  double best_z = 1e45;
  int32_t found = 0;
  visit_window(table, search, [&](const VL_PTABLE_ENTRY &entry) {
    if ((entry.mask & mask) == 0)
      return;
    const double dx = px - static_cast<double>(entry.x);
    const double dy = py - static_cast<double>(entry.y);
    const double dz = static_cast<double>(z) - static_cast<double>(entry.z);
    const double d = dx * dx + dy * dy;
    const double e = dz * dz;
    bool take = true;
    if (snapmode == 0) {
      take = d < best || (d == best && e <= best_z);
      if (take)
        best_z = e;
    } else if (snapmode == 1) {
      take = d + e <= best;
    }
    if (!take)
      return;
    best = snapmode == 1 ? d + e : d;
    found = 1;
    *spt = to_plane(table->coordref, entry);
  });
  return found;
}

int32_t VL_ptable_get_API(VL_PTABLE *table, const VL_ENVELOPE *userwin, uint32_t mask,
                          VL_PTABLE_FUNCTION user_function, void *argument)
{
  if (const int32_t status = ptable_check_and_lock(table); status != 0)
    return status;
  TableGuard guard(table);
  if (user_function == nullptr)
    return -65;
  GkSysEnvelope window = table->window;
  if (userwin != nullptr) {
    GkSysEnvelope asked{};
    if (const GK_ERROR_CODE status = GksEnvelopeToSystem(table->coordref, userwin, &asked);
        status != GK_SUCCESS)
      return vls::shapes::mapped(status);
    if (asked.maxx < asked.minx || asked.maxy < asked.miny || !envelopes_meet(asked, window))
      return 0;
    window = GkSysEnvelope{std::max(asked.minx, window.minx), std::max(asked.miny, window.miny),
                           std::min(asked.maxx, window.maxx), std::min(asked.maxy, window.maxy)};
  }
  if (mask == 0)
    mask = ~0u;
  std::unique_ptr<VL_SNAPPED_POINT[]> batch(new (std::nothrow) VL_SNAPPED_POINT[kPtableBatch]);
  if (batch == nullptr)
    return -1;
  int32_t filled = 0;
  int32_t delivered = 0;
  visit_window(table, window, [&](const VL_PTABLE_ENTRY &entry) {
    if ((entry.mask & mask) == 0)
      return;
    batch[filled++] = to_plane(table->coordref, entry);
    ++delivered;
    if (filled == kPtableBatch) {
      user_function(argument, batch.get(), filled);
      filled = 0;
    }
  });
  if (filled > 0)
    user_function(argument, batch.get(), filled);
  return delivered;
}

} // extern "C"
