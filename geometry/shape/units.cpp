// Conversions between plane values and 64-bit system units.
#include "shape/gks_units.h"

#include "shape/gks_shape.h"

#include <cmath>
#include <cstring>

extern "C" {
int32_t GkGlobalCoordinateTruncationFlag = 0;
}

namespace {

constexpr uint64_t kMissingBits = 0x7FF8000000000001ULL;
// Minima of the empty envelope in plane units: 2^63.
constexpr double kEmptyPlaneMin = 9223372036854775808.0;

// Plane value of a system value; long double carries the extended precision
// the conversions are defined in.
double to_plane(double origin, double units, double round, double half, long double system) {
  if (GkGlobalCoordinateTruncationFlag == 0) {
    return static_cast<double>(origin + system / units);
  }
  long double t = system / units + half;
  t -= std::fmod(t, static_cast<long double>(round));
  return static_cast<double>(origin + t);
}

// Scaled value v = (p - o) * u + 0.5; valid when 0 < v <= limit.
bool to_system(double origin, double units, double value, long double limit, int64_t *out) {
  const long double v = (static_cast<long double>(value) - origin) * units + 0.5L;
  if (!(v > 0.0L) || v > limit) {
    return false;
  }
  *out = static_cast<int64_t>(v);
  return true;
}

long double point_limit(const VL_COORDREF *cr) {
  const bool is32 = (cr->precisionFlags & (GK_PRECISION_64BIT | GK_PRECISION_BASIC)) == 0;
  return is32 ? GK_SYSTEM_LIMIT_32 : GK_SYSTEM_LIMIT;
}

}  // namespace

extern "C" {

double GksMissingValue(void) {
  double nan;
  std::memcpy(&nan, &kMissingBits, sizeof nan);
  return nan;
}

GK_ERROR_CODE GksValueToSystem(double origin, double units, double value, int64_t *system) {
  if (std::isnan(value)) {
    *system = -1;
    return GK_SUCCESS;
  }
  return to_system(origin, units, value, GK_SYSTEM_LIMIT, system) ? GK_SUCCESS
                                                                  : GK_COORD_OUT_OF_RANGE;
}

GK_ERROR_CODE GksValueToPlane(double origin, double units, double round, double half,
                              int64_t system, double *value) {
  *value = system == -1 ? GksMissingValue()
                        : to_plane(origin, units, round, half, static_cast<long double>(system));
  return GK_SUCCESS;
}

GK_ERROR_CODE GksLFloatValueToPlane(double origin, double units, double round, double half,
                                    double system, double *value) {
  *value = system == -1.0 ? -1.0 : to_plane(origin, units, round, half, system);
  return GK_SUCCESS;
}

GK_ERROR_CODE GksSimplePointsToSystem(const VL_COORDREF *cr, int32_t count,
                                      const VL_POINT *points, const LFLOAT *z, const LFLOAT *m,
                                      GkSysPoint *outPoints, int64_t *outZ, int64_t *outM) {
  const long double limit = point_limit(cr);
  for (int32_t i = 0; i < count; ++i) {
    if (!to_system(cr->falseX, cr->xyUnits, points[i].x, limit, &outPoints[i].x) ||
        !to_system(cr->falseY, cr->xyUnits, points[i].y, limit, &outPoints[i].y)) {
      return GK_COORD_OUT_OF_RANGE;
    }
  }
  if (outZ != nullptr) {
    for (int32_t i = 0; i < count; ++i) {
      if (z == nullptr) {
        outZ[i] = 0;
      } else if (!to_system(cr->falseZ, cr->zUnits, z[i], limit, &outZ[i])) {
        return GK_COORD_OUT_OF_RANGE;
      }
    }
  }
  if (outM != nullptr) {
    for (int32_t i = 0; i < count; ++i) {
      if (m == nullptr || std::isnan(m[i])) {
        outM[i] = -1;
      } else if (!to_system(cr->falseM, cr->mUnits, m[i], limit, &outM[i])) {
        return GK_COORD_OUT_OF_RANGE;
      }
    }
  }
  return GK_SUCCESS;
}

GK_ERROR_CODE GksSimplePointsToPlane(const VL_COORDREF *cr, int32_t count, int32_t reverse,
                                     const GkSysPoint *points, const int64_t *z,
                                     const int64_t *m, VL_POINT *outPoints, LFLOAT *outZ,
                                     LFLOAT *outM) {
  for (int32_t i = 0; i < count; ++i) {
    const int32_t src = reverse == 1 ? count - 1 - i : i;
    GksValueToPlane(cr->falseX, cr->xyUnits, cr->xyRound, cr->xyHalf, points[src].x,
                    &outPoints[i].x);
    GksValueToPlane(cr->falseY, cr->xyUnits, cr->xyRound, cr->xyHalf, points[src].y,
                    &outPoints[i].y);
    if (outZ != nullptr) {
      if (z == nullptr) {
        outZ[i] = 0.0;
      } else {
        GksValueToPlane(cr->falseZ, cr->zUnits, cr->zRound, cr->zHalf, z[src], &outZ[i]);
      }
    }
    if (outM != nullptr) {
      if (m == nullptr || m[src] < 0) {
        outM[i] = GksMissingValue();
      } else {
        GksValueToPlane(cr->falseM, cr->mUnits, cr->mRound, cr->mHalf, m[src], &outM[i]);
      }
    }
  }
  return GK_SUCCESS;
}

GK_ERROR_CODE GksPointsToSystem(const VL_COORDREF *cr, int32_t count, const double *points,
                                int64_t *outPoints) {
  const long double limit = point_limit(cr);
  for (int32_t i = 0; i < count; ++i) {
    const double *in = points + 4 * i;
    int64_t *out = outPoints + 4 * i;
    if (!to_system(cr->falseX, cr->xyUnits, in[0], limit, &out[0]) ||
        !to_system(cr->falseY, cr->xyUnits, in[1], limit, &out[1]) ||
        !to_system(cr->falseZ, cr->zUnits, in[2], limit, &out[2])) {
      return GK_COORD_OUT_OF_RANGE;
    }
    if (std::isnan(in[3])) {
      out[3] = -1;
    } else if (!to_system(cr->falseM, cr->mUnits, in[3], limit, &out[3])) {
      return GK_COORD_OUT_OF_RANGE;
    }
  }
  return GK_SUCCESS;
}

GK_ERROR_CODE GksPointsToPlane(const VL_COORDREF *cr, int32_t count, int32_t reverse,
                               const int64_t *points, double *outPoints) {
  for (int32_t i = 0; i < count; ++i) {
    const int64_t *in = points + 4 * (reverse == 1 ? count - 1 - i : i);
    double *out = outPoints + 4 * i;
    GksValueToPlane(cr->falseX, cr->xyUnits, cr->xyRound, cr->xyHalf, in[0], &out[0]);
    GksValueToPlane(cr->falseY, cr->xyUnits, cr->xyRound, cr->xyHalf, in[1], &out[1]);
    GksValueToPlane(cr->falseZ, cr->zUnits, cr->zRound, cr->zHalf, in[2], &out[2]);
    GksValueToPlane(cr->falseM, cr->mUnits, cr->mRound, cr->mHalf, in[3], &out[3]);
  }
  return GK_SUCCESS;
}

GK_ERROR_CODE GksEnvelopeToSystem(const VL_COORDREF *cr, const VL_ENVELOPE *env,
                                  GkSysEnvelope *out) {
  if (env->maxx < env->minx || env->maxy < env->miny) {
    *out = {GK_EMPTY_ENVELOPE_MIN, GK_EMPTY_ENVELOPE_MIN, 0, 0};
    return GK_SUCCESS;
  }
  GK_ERROR_CODE rc = GksValueToSystem(cr->falseX, cr->xyUnits, env->minx, &out->minx);
  if (rc == GK_SUCCESS) rc = GksValueToSystem(cr->falseY, cr->xyUnits, env->miny, &out->miny);
  if (rc == GK_SUCCESS) rc = GksValueToSystem(cr->falseX, cr->xyUnits, env->maxx, &out->maxx);
  if (rc == GK_SUCCESS) rc = GksValueToSystem(cr->falseY, cr->xyUnits, env->maxy, &out->maxy);
  return rc;
}

GK_ERROR_CODE GksEnvelopeToPlane(const VL_COORDREF *cr, const GkSysEnvelope *env,
                                 VL_ENVELOPE *out) {
  if (env->minx <= env->maxx && env->miny <= env->maxy) {
    GksValueToPlane(cr->falseX, cr->xyUnits, cr->xyRound, cr->xyHalf, env->minx, &out->minx);
    GksValueToPlane(cr->falseY, cr->xyUnits, cr->xyRound, cr->xyHalf, env->miny, &out->miny);
    GksValueToPlane(cr->falseX, cr->xyUnits, cr->xyRound, cr->xyHalf, env->maxx, &out->maxx);
    GksValueToPlane(cr->falseY, cr->xyUnits, cr->xyRound, cr->xyHalf, env->maxy, &out->maxy);
  } else {
    *out = {kEmptyPlaneMin, kEmptyPlaneMin, 0.0, 0.0};
  }
  return GK_SUCCESS;
}

GK_ERROR_CODE GksCalcCRound(double units, double *round) {
  if (units == 1.0) {
    *round = 1.0;
  } else if (units > 0.0 && units < 1.0) {
    // A system unit spans more than one plane unit: the step is the next
    // power of ten at or above it (log10(units - 1) has no value here).
    *round = std::pow(10.0, std::ceil(-std::log10(units)));
  } else {
    const double n = std::trunc(std::log10(units - 1.0) + 1.0);
    *round = std::pow(10.0, -n);
  }
  return GK_SUCCESS;
}

GK_ERROR_CODE GksCalcHalfSU(double round, double *half) {
  *half = round * 0.5;
  return GK_SUCCESS;
}

}  // extern "C"
