// Predefined prime meridians by catalogue code, in degrees east of
// Greenwich.
#include "core/object_model.h"

namespace
{

struct PrimemRow {
  int32_t code;
  const char *name;
  double longitude;
};

// clang-format off
constexpr PrimemRow kPrimems[] = {
    {8901,   "Greenwich",          0.0},
    {8902,   "Lisbon",             -9.131906111111112},
    {8903,   "Paris",              2.337229166666667},
    {8904,   "Bogota",             -74.08091666666667},
    {8905,   "Madrid",             -3.687938888888889},
    {8906,   "Rome",               12.452333333333332},
    {8907,   "Bern",               7.439583333333333},
    {8908,   "Jakarta",            106.80771944444444},
    {8909,   "Ferro",              -17.666666666666668},
    {8910,   "Brussels",           4.3679749999999995},
    {8911,   "Stockholm",          18.05827777777778},
    {8912,   "Athens",             23.716337499999998},
    {8913,   "Oslo",               10.722916666666666},
    {108900, "Reference_Meridian", 0.0},
};
// clang-format on

} // namespace

extern "C" KP_PRIMEM kp_factory_primem(int32_t code)
{
  for (const PrimemRow &row : kPrimems) {
    if (row.code != code)
      continue;
    KP_PRIMEM primem = kp_primem_new(row.name, row.longitude);
    kp_primem_status_set(primem, KP_STATUS_PREDEFINED);
    return primem;
  }
  return nullptr;
}
