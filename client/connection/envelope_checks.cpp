// Envelopes that are null or inside out.
#include "vlm_client_routines.h"

#include <cmath>

namespace
{

constexpr VL_ERROR_CODE invalid_pointer = -65;
constexpr VL_ERROR_CODE invalid_envelope = -58;

} // namespace

extern "C" VL_ERROR_CODE VLS_validate_envelope(const GkSysEnvelope *envelope)
{
  if (envelope == nullptr)
    return invalid_pointer;
  if (envelope->minx > envelope->maxx || envelope->miny > envelope->maxy)
    return invalid_envelope;
  return 0;
}

extern "C" VL_ERROR_CODE VLS_validate_vl_envelope(const VL_ENVELOPE *envelope)
{
  if (envelope == nullptr)
    return invalid_pointer;
  // Written so that a bound that is not a number fails too.
  if (!(envelope->minx <= envelope->maxx) || !(envelope->miny <= envelope->maxy))
    return invalid_envelope;
  return 0;
}
