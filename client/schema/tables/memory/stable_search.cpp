// The shape table's search: the filters checked whole, each filter's shape
// staged once and its relation compiled, a search box narrowed from the
// filters that must hold, slots rejected by their 0-255 boxes before any
// geometry test, and the callback for each slot that passes.
#include "gk_coordref.h"
#include "ops/relation.h"
#include "ops/srchtest.h"
#include "schema/shapes/shape_frame.h"
#include "schema/tables/memory/stable_internal.h"
#include "schema/tables/memory/table_geometry.h"
#include "vlm_shape_table_api.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace
{

using namespace vls::memory_tables;

constexpr int32_t kBadFilter = -119;
constexpr int32_t kBadMethod = -30;
constexpr int32_t kBadRelation = -217;

struct Box {
  int32_t x0, y0, x1, y1;
};

// One filter as the search applies it. The compiled relation is held in
// the library's own allocation, whatever its length.
struct FilterWork {
  GkStagedShape staged{};
  GkSysEnvelope envelope{};
  Box box{};
  int32_t method = 0;
  bool truth = true;
  GK_RELATION_CODE *code = nullptr;

  FilterWork() = default;
  FilterWork(const FilterWork &) = delete;
  FilterWork &operator=(const FilterWork &) = delete;
  ~FilterWork()
  {
    std::free(staged.work);
    std::free(code);
  }
};

bool known_method(int32_t method)
{
  return (method >= 0 && method <= 13) || method == GK_SEARCH_IDENTICAL || method == GK_SEARCH_CBM;
}

VL_ERROR_CODE check_filter(const VL_STABLE *table, const VL_FILTER &filter)
{
  if (filter.filter_type != 1)
    return kBadFilter;
  const VL_SHAPE *shape = filter.filter.shape;
  if (shape == nullptr)
    return -27;
  if (!GkCoordRefIsEqual(shape->geometry.coordRef, table->coordref))
    return -138;
  if (!known_method(filter.method))
    return kBadMethod;
  if (filter.method == GK_SEARCH_CBM && filter.relation == nullptr)
    return kBadFilter;
  return 0;
}

// Compiles a relation into the compiler's own allocation, of the code's
// size (never copied into a fixed buffer); -217 for any failure, a text
// whose code would be too long for the evaluator included.
VL_ERROR_CODE compile_relation(const char *text, GK_RELATION_CODE **code)
{
  if (GkCompareCompile(text, code) == GK_SUCCESS)
    return 0;
  std::free(*code);
  *code = nullptr;
  return kBadRelation;
}

// 1 the filter's condition holds, 0 it does not, negative an error.
int32_t condition(FilterWork &work, VL_SHAPE *stored, int32_t &result)
{
  result = 0;
  GkShape &g = stored->geometry;
  if (work.method == GK_SEARCH_ENVP || work.method == GK_SEARCH_ENVP_BY_GRID)
    return envelopes_meet(g.envelope, work.envelope) ? 1 : 0;
  GK_RELATION_WORD word = 0;
  int32_t matrix[GK_RELATION_CELLS] = {};
  const int32_t status =
      VLS_map_shape_error_to_vlm(GksSrchComp(&work.staged, &g, work.method, &word, matrix, 0));
  result = static_cast<int32_t>(word);
  if (status == -1)
    return 0;
  if (status != 0)
    return status;
  if (work.method != GK_SEARCH_CBM)
    return 1;
  const int32_t answer =
      GkEvaluateRelation(work.staged.shape->kind, g.kind, word, matrix, work.code);
  return answer == 1 ? 1 : answer == 0 ? 0 : -1;
}

// The first slot from `from` to `highest` whose box meets the limit, or
// highest + 1.
int32_t next_in_box(const PackedBox *boxes, int32_t from, int32_t highest, const Box &limit)
{
  const int32_t x0 = limit.x0;
  const int32_t y0 = limit.y0;
  const int32_t x1 = limit.x1;
  const int32_t y1 = limit.y1;
  int32_t s = from;
  for (; s <= highest; ++s) {
    // One branch a box, taken once per match: random boxes would make
    // four branches a box mispredicted.
    const PackedBox &b = boxes[s];
    const int meets = static_cast<int>(b[0] <= x1) & static_cast<int>(b[1] <= y1) &
                      static_cast<int>(b[2] >= x0) & static_cast<int>(b[3] >= y0);
    if (meets != 0)
      break;
  }
  return s;
}

} // namespace

extern "C" VL_ERROR_CODE VL_stable_search_API(VL_STABLE *sHandle, int16_t num_filters,
                                              VL_FILTER *filters, VL_STABLE_FUNCTION func,
                                              void *argument)
{
  if (const int32_t status = stable_check_and_lock(sHandle); status != 0)
    return status;
  TableGuard guard(sHandle);
  const int32_t n = num_filters;
  if (n < 0)
    return -66;
  if ((n > 0 && filters == nullptr) || func == nullptr)
    return -65;
  for (int32_t i = 0; i < n; ++i)
    if (const VL_ERROR_CODE status = check_filter(sHandle, filters[i]); status != 0)
      return status;

  std::vector<FilterWork> work(static_cast<size_t>(n));
  std::vector<int32_t> results(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    FilterWork &w = work[static_cast<size_t>(i)];
    GkShape &shape = filters[i].filter.shape->geometry;
    if ((shape.flags & GK_EXTENT_FLAG) == 0) {
      if (const GK_ERROR_CODE status = GksNvelop(&shape); status != GK_SUCCESS)
        return vls::shapes::mapped(status);
      shape.flags |= GK_EXTENT_FLAG;
    }
    w.staged.shape = &shape;
    w.envelope = shape.envelope;
    w.method = filters[i].method;
    w.truth = filters[i].truth != 0;
    if (w.truth && !envelopes_meet(w.envelope, sHandle->extent))
      return 0; // no stored shape can pass
    const auto box = stable_box(sHandle, w.envelope);
    w.box = Box{box[0], box[1], box[2], box[3]};
    if (w.method == GK_SEARCH_CBM)
      if (const VL_ERROR_CODE status = compile_relation(filters[i].relation, &w.code);
          status != 0)
        return status;
  }

  // The search box: the filters that must hold with the stored shape
  // inside them narrow it; else the smallest of the others that must hold.
  std::optional<Box> inside_box;
  std::optional<Box> smallest;
  int64_t smallest_area = 0;
  for (const FilterWork &w : work) {
    if (!w.truth)
      continue;
    if (w.method == GK_SEARCH_SC || w.method == GK_SEARCH_SC_NO_ET ||
        w.method == GK_SEARCH_IDENTICAL) {
      inside_box = inside_box ? Box{std::max(inside_box->x0, w.box.x0),
                                    std::max(inside_box->y0, w.box.y0),
                                    std::min(inside_box->x1, w.box.x1),
                                    std::min(inside_box->y1, w.box.y1)}
                              : w.box;
      continue;
    }
    const int64_t area = static_cast<int64_t>(w.box.x1 - w.box.x0) * (w.box.y1 - w.box.y0);
    if (!smallest || area < smallest_area) {
      smallest = w.box;
      smallest_area = area;
    }
  }
  std::optional<Box> search = smallest;
  if (inside_box) {
    if (smallest)
      inside_box = Box{std::max(inside_box->x0, smallest->x0),
                       std::max(inside_box->y0, smallest->y0),
                       std::min(inside_box->x1, smallest->x1),
                       std::min(inside_box->y1, smallest->y1)};
    if (inside_box->x0 > inside_box->x1 || inside_box->y0 > inside_box->y1)
      return 0;
    search = inside_box;
  }

  // The box test reads the packed boxes, the slots through pointers taken
  // again after each callback, which may add shapes (moving the slots) or
  // delete them.
  const Box limit = search.value_or(Box{0, 0, 255, 255});
  const int32_t outer = sHandle->current; // a search inside a callback hands it back
  for (int32_t s = 0; s <= sHandle->highest; ++s) {
    s = next_in_box(stable_packed_boxes(sHandle), s, sHandle->highest, limit);
    if (s > sHandle->highest)
      break;
    const VL_STABLE_SLOT &slot = sHandle->slots[s];
    if (slot.id == 0)
      continue;
    bool passes = true;
    for (int32_t i = 0; i < n && passes; ++i) {
      FilterWork &w = work[static_cast<size_t>(i)];
      const int32_t holds = condition(w, slot.shape, results[static_cast<size_t>(i)]);
      passes = holds >= 0 && (holds == 1) == w.truth;
    }
    if (!passes)
      continue;
    sHandle->current = s;
    const int32_t go_on = func(argument, slot.shape, slot.id, slot.user_data, num_filters,
                               results.data());
    if (go_on == 0)
      break;
  }
  sHandle->current = outer;
  return 0;
}
