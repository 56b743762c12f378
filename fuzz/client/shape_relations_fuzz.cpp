// Feeds arbitrary relation texts to the client: evaluated against the
// recorded relation of two touching squares, and as the relation filter of
// a shape table's search over a few stored shapes. A text that does not
// compile must leave the result as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "vlm_connection.h"
#include "vlm_coordref_api.h"
#include "vlm_shape_api.h"
#include "vlm_shape_ops_api.h"
#include "vlm_shape_relate_api.h"
#include "vlm_shape_table_api.h"

namespace
{

struct Fixture {
  VL_CONNECTION *connection = nullptr;
  VL_SHAPE *left = nullptr;
  VL_SHAPE *right = nullptr;
  VL_STABLE *table = nullptr;
  VL_CBM_INFO info{};
};

VL_SHAPE *rectangle(VL_COORDREF *coordref, double minx, double miny, double maxx, double maxy)
{
  VL_SHAPE *shape = nullptr;
  const VL_ENVELOPE box{minx, miny, maxx, maxy};
  if (VL_shape_create(coordref, &shape) != 0 || VL_shape_generate_rectangle(&box, shape) != 0)
    std::abort();
  return shape;
}

// Made once; the shape operations answer only while the process holds a
// connection.
const Fixture &fixture()
{
  static const Fixture made = [] {
    Fixture f;
    if (VLS_connection_make(VLS_connection_check_word(7, &f.connection), 7, &f.connection) != 0)
      std::abort();
    VL_COORDREF *coordref = nullptr;
    if (VL_coordref_create(&coordref) != 0 || VL_coordref_set_xy(coordref, 0, 0, 1000) != 0)
      std::abort();
    f.left = rectangle(coordref, 10, 10, 20, 20);
    f.right = rectangle(coordref, 20, 10, 30, 20);
    const VL_ENVELOPE extent{1, 1, 101, 101};
    if (VL_stable_create(&extent, coordref, &f.table) != 0 ||
        VL_stable_add_shape(f.table, f.left, 1, nullptr) != 0 ||
        VL_stable_add_shape(f.table, f.right, 2, nullptr) != 0 ||
        VL_shape_find_CBM_relation(f.left, f.right, &f.info) != 0)
      std::abort();
    VL_coordref_free(coordref);
    return f;
  }();
  return made;
}

int32_t count(void *argument, VL_SHAPE *, int32_t, void *, int16_t, int32_t *)
{
  ++*static_cast<int32_t *>(argument);
  return 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size > 4096)
    return 0;
  const Fixture &f = fixture();
  const std::string text(reinterpret_cast<const char *>(data), size);
  int32_t result = 7;
  const VL_ERROR_CODE status = VL_shape_evaluate_CBM(&f.info, text.c_str(), &result);
  if (status != 0 && result != 7)
    std::abort(); // a refused text changed the result
  if (status == 0 && result != 0 && result != 1)
    std::abort();
  VL_FILTER filter{};
  filter.filter_type = VL_SHAPE_FILTER;
  filter.filter.shape = f.left;
  filter.method = SM_CBM;
  filter.truth = 1;
  filter.relation = text.c_str();
  int32_t found = 0;
  VL_stable_search(f.table, 1, &filter, count, &found);
  return 0;
}
