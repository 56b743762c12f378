// Statuses of the geometry library as the client library's.
#include "le_shape.h"

namespace
{

// Client statuses of the geometry statuses -2000 to -2049, in order.
constexpr int32_t CLIENT_STATUS[] = {
    -1,   -134, -65,  -66,  -27,  -135, -29,  -136, -82,  -30,  -75,  -76,  -36,
    -67,  -72,  -81,  -123, -94,  -12,  -137, -138, -139, -58,  -141, -142, -143,
    -145, -147, -148, -149, -150, -151, -152, -153, -154, -155, -157, -200, -201,
    -202, -198, -199, -203, -197, -206, -207, -204, -205, -208, -217,
};
constexpr int32_t FIRST = -2000;
constexpr int32_t COUNT = sizeof CLIENT_STATUS / sizeof CLIENT_STATUS[0];
static_assert(COUNT == 50);
constexpr int32_t NOT_AVAILABLE = -2999;

} // namespace

extern "C" int32_t _LE_gk_to_vlm(int32_t status)
{
  if (status == 0)
    return 0;
  if (status == NOT_AVAILABLE)
    return -83;
  const int32_t index = FIRST - status;
  return index >= 0 && index < COUNT ? CLIENT_STATUS[index] : -1;
}
