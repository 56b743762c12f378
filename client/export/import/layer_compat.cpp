// Whether a file's layer can go into a target layer: the same false
// origins and units, shape types the target takes, the same coordinate
// system.
#include "export/import/vlmx_import.h"

#include "gk_coordref.h"

#include <cmath>
#include <cstdio>
#include <strings.h>

namespace
{

constexpr double kTolerance = 1e-08;
constexpr int32_t kComparedFlags = 0x40ffffbf;

struct Mismatch {
  int32_t ext_code;
  const char *text;
  VL_ERROR_CODE status;
};

constexpr Mismatch kFalseOriginXY = {-2, "INCOMPATIBLE_FALSE_ORIGIN_XY", -24};
constexpr Mismatch kScaleXY = {-3, "INCOMPATIBLE_SCALE_XY", -24};
constexpr Mismatch kFalseOriginZ = {-4, "INCOMPATIBLE_FALSE_ORIGIN_Z", -24};
constexpr Mismatch kEntityType = {-6, "INCOMPATIBLE_ENTITY_TYPE", -29};
constexpr Mismatch kCoordsys = {-7, "INCOMPATIBLE_COORDSYS", -138};

bool differ(double a, double b)
{
  return std::fabs(a - b) > kTolerance;
}

VL_ERROR_CODE report(const Mismatch &mismatch, int32_t *ext_code, char *text)
{
  *ext_code = mismatch.ext_code;
  std::snprintf(text, VLMX_COMPAT_TEXT_SIZE, "%s", mismatch.text);
  return mismatch.status;
}

// The coordinate system's text: the one the reference keeps, else made
// for the comparison.
const char *description(const VL_COORDREF &coordref, char *made)
{
  if (coordref.text != nullptr)
    return coordref.text;
  if (GkCoordRefGetDescription(&coordref, made) != 0)
    made[0] = '\0';
  return made;
}

} // namespace

extern "C" VL_ERROR_CODE VLS_vlmxfile_check_layer_compat(const VL_LAYERINFO *target,
                                                         const VL_LAYERINFO *file,
                                                         int32_t *ext_code, char *text)
{
  if (target == nullptr || file == nullptr || ext_code == nullptr || text == nullptr ||
      target->coordref == nullptr || file->coordref == nullptr)
    return -65;
  *ext_code = 0;
  text[0] = '\0';
  const VL_COORDREF &to = *target->coordref;
  const VL_COORDREF &from = *file->coordref;
  if (differ(to.falseX, from.falseX) || differ(to.falseY, from.falseY))
    return report(kFalseOriginXY, ext_code, text);
  if (differ(to.xyUnits, from.xyUnits))
    return report(kScaleXY, ext_code, text);
  if (differ(to.falseZ, from.falseZ))
    return report(kFalseOriginZ, ext_code, text);
  if ((file->eflags & kComparedFlags & ~target->eflags) != 0)
    return report(kEntityType, ext_code, text);
  char made_to[GK_DESCRIPTION_SIZE + 1], made_from[GK_DESCRIPTION_SIZE + 1];
  if (strcasecmp(description(to, made_to), description(from, made_from)) != 0)
    return report(kCoordsys, ext_code, text);
  return 0;
}
