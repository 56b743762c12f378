// Coordinate references: creation, copying, equality and the public setters
// and getters.
#include "gk_coordref.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "kp_catalogue.h"
#include "kpproj.h"
#include "shape/gks_coordref.h"
#include "shape/gks_units.h"

namespace {

constexpr char kTag[4] = {'C', 'r', 'S', '\0'};
// Factor between the two capacities, applied to derived units when the
// precision changes.
constexpr double kTo64 = 4194304.005859374;
constexpr double kTo32 = 2.3841857876849565e-07;
// Units closer than this (scaled by the smaller unit) count as equal.
constexpr double kUnitsTolerance = 5.551115123125784e-17;

bool has64(const VL_COORDREF *cr) { return (cr->precisionFlags & GK_PRECISION_64BIT) != 0; }

double capacity(const VL_COORDREF *cr) { return has64(cr) ? GK_CAPACITY_64 : GK_CAPACITY_32; }

void set_steps(double units, double *round, double *half) {
  GksCalcCRound(units, round);
  GksCalcHalfSU(*round, half);
}

void delete_coordsys(VL_COORDREF *cr) {
  if (cr->coordSys != nullptr) {
    kp_coordsys_del(cr->coordSys);
    cr->coordSys = nullptr;
  }
}

// Frees a catalogue object of a kind that a reference cannot hold.
void delete_other_object(void *object) {
  if (kp_unit_p(object)) {
    kp_unit_del(static_cast<KP_UNIT>(object));
  } else if (kp_spheroid_p(object)) {
    kp_spheroid_del(static_cast<KP_SPHEROID>(object));
  } else if (kp_primem_p(object)) {
    kp_primem_del(static_cast<KP_PRIMEM>(object));
  } else if (kp_datum_p(object)) {
    kp_datum_del(static_cast<KP_DATUM>(object));
  } else if (kp_projection_p(object)) {
    kp_projection_del(static_cast<KP_PROJECTION>(object));
  } else if (kp_parameter_p(object)) {
    kp_parameter_del(static_cast<KP_PARAMETER>(object));
  } else if (kp_method_p(object)) {
    kp_method_del(static_cast<KP_METHOD>(object));
  } else if (kp_geogtran_p(object)) {
    kp_geogtran_del(static_cast<KP_GEOGTRAN>(object));
  }
}

// Units derived from a range: the range fills the capacity and its minimum
// lands on system value 1.
void derive_from_range(const VL_COORDREF *cr, double min, double range, double *origin,
                       double *units) {
  *units = capacity(cr) / range;
  *origin = min - 1.0 / *units;
}

bool units_equal(double a, double b) {
  return a == b || std::fabs(a - b) * std::min(a, b) <= kUnitsTolerance;
}

bool origins_equal(double a, double b, double units) {
  return a == b || std::fabs(a - b) * units <= 0.5;
}

// Units and origins of one group (x/y, z or measures).
bool group_equal(double unitsA, double unitsB, const double *originsA, const double *originsB,
                 int count) {
  if (!units_equal(unitsA, unitsB)) return false;
  const double units = std::min(unitsA, unitsB);
  for (int i = 0; i < count; ++i) {
    if (!origins_equal(originsA[i], originsB[i], units)) return false;
  }
  return true;
}

void scale_derived_units(VL_COORDREF *cr, double factor) {
  if (cr->rangeFlags & GK_RANGE_M) cr->mUnits *= factor;
  if (cr->rangeFlags & GK_RANGE_XY) cr->xyUnits *= factor;
  if (cr->rangeFlags & GK_RANGE_Z) cr->zUnits *= factor;
}

}  // namespace

extern "C" {

int GksCoordRefIsActive(const VL_COORDREF *cr) {
  return cr != nullptr && std::memcmp(cr->tag, kTag, sizeof kTag) == 0;
}

void GksCoordRefReset(VL_COORDREF *cr) {
  cr->xyUnits = cr->zUnits = cr->mUnits = 1.0;
  cr->xyRound = cr->zRound = cr->mRound = 1.0;
  cr->xyHalf = cr->zHalf = cr->mHalf = 0.5;
  cr->srid = 0;
  cr->precisionFlags = GK_PRECISION_BASIC;
  cr->rangeFlags = 0;
  delete_coordsys(cr);
}

void GksCoordRefMemcpy(VL_COORDREF *target, const VL_COORDREF *source) {
  if (target == nullptr || source == nullptr || target == source) return;
  void *const coordsys = target->coordSys;
  std::free(target->text);
  *target = *source;
  target->text = nullptr;
  target->coordSys = coordsys;
  delete_coordsys(target);
  if (source->coordSys != nullptr) {
    target->coordSys = kp_coordsys_clone(source->coordSys);
  }
}

GK_ERROR_CODE GkCoordRefCreate(VL_COORDREF **out) {
  if (out == nullptr) return GK_NULL_ARGUMENT;
  auto *cr = static_cast<VL_COORDREF *>(std::calloc(1, sizeof(VL_COORDREF)));
  *out = cr;
  if (cr == nullptr) return GK_OUT_OF_MEMORY;
  std::memcpy(cr->tag, kTag, sizeof kTag);
  GksCoordRefReset(cr);
  return GK_SUCCESS;
}

void GkCoordRefFree(VL_COORDREF *cr) {
  if (!GksCoordRefIsActive(cr)) return;
  delete_coordsys(cr);
  std::free(cr->text);
  std::memset(cr->tag, 0, sizeof cr->tag);
  std::free(cr);
}

GK_ERROR_CODE GkCoordRefDuplicate(const VL_COORDREF *source, VL_COORDREF *target) {
  if (!GksCoordRefIsActive(source) || !GksCoordRefIsActive(target)) return GK_INVALID_COORDREF;
  if (source->srid != 0 && source->srid == target->srid) return GK_SUCCESS;
  if (!GkCoordRefIsEqual(target, source)) GksCoordRefMemcpy(target, source);
  return GK_SUCCESS;
}

GK_ERROR_CODE GkCoordRefCopy(const VL_COORDREF *source, VL_COORDREF *target) {
  if (!GksCoordRefIsActive(source) || !GksCoordRefIsActive(target)) return GK_INVALID_COORDREF;
  if (source == target) return GK_SUCCESS;
  GksCoordRefMemcpy(target, source);
  return source->coordSys != nullptr && target->coordSys == nullptr ? GK_OUT_OF_MEMORY : GK_SUCCESS;
}

GK_ERROR_CODE GkCoordRefGetCoordSys(const VL_COORDREF *cr, KP_COORDSYS *coordsys) {
  if (!GksCoordRefIsActive(cr)) return GK_INVALID_COORDREF;
  if (coordsys == nullptr) return GK_NULL_ARGUMENT;
  *coordsys = cr->coordSys == nullptr ? nullptr : kp_coordsys_clone(cr->coordSys);
  if (cr->coordSys != nullptr && *coordsys == nullptr) return GK_OUT_OF_MEMORY;
  return GK_SUCCESS;
}

GK_ERROR_CODE GkCoordRefGetDescription(const VL_COORDREF *cr, char *description) {
  if (!GksCoordRefIsActive(cr)) return GK_INVALID_COORDREF;
  if (description == nullptr) return GK_NULL_ARGUMENT;
  if (cr->coordSys == nullptr) {
    std::strcpy(description, "UNKNOWN");
  } else {
    kp_coordsys_to_string(cr->coordSys, description, GK_DESCRIPTION_SIZE);
  }
  return GK_SUCCESS;
}

GK_ERROR_CODE GkCoordRefGetId(const VL_COORDREF *cr, int32_t *id) {
  if (!GksCoordRefIsActive(cr)) return GK_INVALID_COORDREF;
  if (id == nullptr) return GK_NULL_ARGUMENT;
  *id = cr->coordSys == nullptr ? 0 : kp_factory_code(cr->coordSys);
  return GK_SUCCESS;
}

GK_ERROR_CODE GkCoordRefGetXY(const VL_COORDREF *cr, LFLOAT *falsex, LFLOAT *falsey,
                              LFLOAT *xyunits) {
  if (!GksCoordRefIsActive(cr)) return GK_INVALID_COORDREF;
  if (falsex == nullptr || falsey == nullptr || xyunits == nullptr) return GK_NULL_ARGUMENT;
  *falsex = cr->falseX;
  *falsey = cr->falseY;
  *xyunits = cr->xyUnits;
  return GK_SUCCESS;
}

GK_ERROR_CODE GkCoordRefGetZ(const VL_COORDREF *cr, LFLOAT *falsez, LFLOAT *zunits) {
  if (!GksCoordRefIsActive(cr)) return GK_INVALID_COORDREF;
  if (falsez == nullptr || zunits == nullptr) return GK_NULL_ARGUMENT;
  *falsez = cr->falseZ;
  *zunits = cr->zUnits;
  return GK_SUCCESS;
}

GK_ERROR_CODE GkCoordRefGetM(const VL_COORDREF *cr, LFLOAT *falsem, LFLOAT *munits) {
  if (!GksCoordRefIsActive(cr)) return GK_INVALID_COORDREF;
  if (falsem == nullptr || munits == nullptr) return GK_NULL_ARGUMENT;
  *falsem = cr->falseM;
  *munits = cr->mUnits;
  return GK_SUCCESS;
}

GK_ERROR_CODE GkCoordRefGetXYEnvelope(const VL_COORDREF *cr, VL_ENVELOPE *envelope) {
  if (!GksCoordRefIsActive(cr)) return GK_INVALID_COORDREF;
  if (envelope == nullptr) return GK_NULL_ARGUMENT;
  const double extent = capacity(cr) / cr->xyUnits;
  *envelope = {cr->falseX, cr->falseY, cr->falseX + extent, cr->falseY + extent};
  return GK_SUCCESS;
}

GK_ERROR_CODE GkCoordRefGetZRange(const VL_COORDREF *cr, LFLOAT *minz, LFLOAT *maxz) {
  if (!GksCoordRefIsActive(cr)) return GK_INVALID_COORDREF;
  if (minz == nullptr || maxz == nullptr) return GK_NULL_ARGUMENT;
  *minz = cr->falseZ;
  *maxz = cr->falseZ + capacity(cr) / cr->zUnits;
  return GK_SUCCESS;
}

GK_ERROR_CODE GkCoordRefGetMRange(const VL_COORDREF *cr, LFLOAT *minm, LFLOAT *maxm) {
  if (!GksCoordRefIsActive(cr)) return GK_INVALID_COORDREF;
  if (minm == nullptr || maxm == nullptr) return GK_NULL_ARGUMENT;
  *minm = cr->falseM;
  *maxm = cr->falseM + capacity(cr) / cr->mUnits;
  return GK_SUCCESS;
}

GK_ERROR_CODE GkCoordRefGetPrecision(const VL_COORDREF *cr, int32_t *precision) {
  if (!GksCoordRefIsActive(cr)) return GK_INVALID_COORDREF;
  if (precision == nullptr) return GK_NULL_ARGUMENT;
  if (has64(cr)) {
    *precision = 64;
  } else if (cr->precisionFlags & GK_PRECISION_BASIC) {
    *precision = 0;
  } else {
    *precision = 32;
  }
  return GK_SUCCESS;
}

GK_ERROR_CODE GkCoordRefGetSrId(const VL_COORDREF *cr, int32_t *srid) {
  if (!GksCoordRefIsActive(cr)) return GK_INVALID_COORDREF;
  if (srid == nullptr) return GK_NULL_ARGUMENT;
  *srid = cr->srid;
  return GK_SUCCESS;
}

GK_ERROR_CODE GkCoordRefSetCoordSys(VL_COORDREF *cr, KP_COORDSYS coordsys) {
  if (!GksCoordRefIsActive(cr)) return GK_INVALID_COORDREF;
  if (cr->coordSys != nullptr) {
    delete_coordsys(cr);
    cr->srid = 0;
  }
  if (kp_coordsys_p(coordsys)) {
    cr->coordSys = kp_coordsys_clone(coordsys);
    cr->srid = 0;
    if (cr->coordSys == nullptr) return GK_OUT_OF_MEMORY;
  }
  return GK_SUCCESS;
}

GK_ERROR_CODE GkCoordRefSetByDescription(VL_COORDREF *cr, const char *description) {
  if (!GksCoordRefIsActive(cr)) return GK_INVALID_COORDREF;
  if (description == nullptr) return GK_NULL_ARGUMENT;
  if (description[0] == '\0') return GK_INVALID_VALUE;
  if (cr->coordSys != nullptr) {
    delete_coordsys(cr);
    cr->srid = 0;
  }
  if (strcasecmp(description, "UNKNOWN") == 0 || strcasecmp(description, "UNSPECIFIED") == 0) {
    return GK_SUCCESS;
  }
  cr->coordSys = kp_coordsys_from_string(description);
  return cr->coordSys == nullptr ? GK_INVALID_COORDSYS_TEXT : GK_SUCCESS;
}

GK_ERROR_CODE GkCoordRefSetById(VL_COORDREF *cr, int32_t code) {
  if (!GksCoordRefIsActive(cr)) return GK_INVALID_COORDREF;
  delete_coordsys(cr);
  cr->srid = 0;
  void *object = kp_factory(code);
  if (!kp_coordsys_p(object)) {
    delete_other_object(object);
    return GK_INVALID_COORDSYS_ID;
  }
  cr->coordSys = object;
  return GK_SUCCESS;
}

GK_ERROR_CODE GkCoordRefSetXY(VL_COORDREF *cr, LFLOAT falsex, LFLOAT falsey, LFLOAT xyunits) {
  if (!GksCoordRefIsActive(cr)) return GK_INVALID_COORDREF;
  if (xyunits < 1.0) return GK_INVALID_VALUE;
  cr->falseX = falsex;
  cr->falseY = falsey;
  cr->xyUnits = xyunits;
  set_steps(xyunits, &cr->xyRound, &cr->xyHalf);
  cr->rangeFlags &= ~GK_RANGE_XY;
  cr->srid = 0;
  return GK_SUCCESS;
}

GK_ERROR_CODE GkCoordRefSetZ(VL_COORDREF *cr, LFLOAT falsez, LFLOAT zunits) {
  if (!GksCoordRefIsActive(cr)) return GK_INVALID_COORDREF;
  if (zunits < 1.0) return GK_INVALID_VALUE;
  cr->falseZ = falsez;
  cr->zUnits = zunits;
  set_steps(zunits, &cr->zRound, &cr->zHalf);
  cr->rangeFlags &= ~GK_RANGE_Z;
  cr->srid = 0;
  return GK_SUCCESS;
}

GK_ERROR_CODE GkCoordRefSetM(VL_COORDREF *cr, LFLOAT falsem, LFLOAT munits) {
  if (!GksCoordRefIsActive(cr)) return GK_INVALID_COORDREF;
  if (munits < 1.0) return GK_INVALID_VALUE;
  cr->falseM = falsem;
  cr->mUnits = munits;
  set_steps(munits, &cr->mRound, &cr->mHalf);
  cr->rangeFlags &= ~GK_RANGE_M;
  cr->srid = 0;
  return GK_SUCCESS;
}

GK_ERROR_CODE GkCoordRefSetXYByEnvelope(VL_COORDREF *cr, const VL_ENVELOPE *envelope) {
  if (!GksCoordRefIsActive(cr)) return GK_INVALID_COORDREF;
  if (envelope == nullptr) return GK_NULL_ARGUMENT;
  if (!(envelope->minx < envelope->maxx) || !(envelope->miny < envelope->maxy)) {
    return GK_INVALID_ENVELOPE;
  }
  const double range =
      std::max(envelope->maxx - envelope->minx, envelope->maxy - envelope->miny);
  derive_from_range(cr, envelope->minx, range, &cr->falseX, &cr->xyUnits);
  cr->falseY = envelope->miny - 1.0 / cr->xyUnits;
  set_steps(cr->xyUnits, &cr->xyRound, &cr->xyHalf);
  cr->srid = 0;
  cr->rangeFlags |= GK_RANGE_XY;
  return GK_SUCCESS;
}

GK_ERROR_CODE GkCoordRefSetZByRange(VL_COORDREF *cr, LFLOAT minz, LFLOAT maxz) {
  if (!GksCoordRefIsActive(cr)) return GK_INVALID_COORDREF;
  if (!(minz < maxz)) return GK_INVALID_VALUE;
  derive_from_range(cr, minz, maxz - minz, &cr->falseZ, &cr->zUnits);
  set_steps(cr->zUnits, &cr->zRound, &cr->zHalf);
  cr->srid = 0;
  cr->rangeFlags |= GK_RANGE_Z;
  return GK_SUCCESS;
}

GK_ERROR_CODE GkCoordRefSetMByRange(VL_COORDREF *cr, LFLOAT minm, LFLOAT maxm) {
  if (!GksCoordRefIsActive(cr)) return GK_INVALID_COORDREF;
  if (!(minm < maxm)) return GK_INVALID_VALUE;
  derive_from_range(cr, minm, maxm - minm, &cr->falseM, &cr->mUnits);
  set_steps(cr->mUnits, &cr->mRound, &cr->mHalf);
  cr->srid = 0;
  cr->rangeFlags |= GK_RANGE_M;
  return GK_SUCCESS;
}

GK_ERROR_CODE GkCoordRefSetPrecision(VL_COORDREF *cr, int32_t precision) {
  if (!GksCoordRefIsActive(cr)) return GK_INVALID_COORDREF;
  if (precision < 0) return GK_INVALID_VALUE;
  const bool basic = (cr->precisionFlags & GK_PRECISION_BASIC) != 0;
  if (precision == 64) {
    if (has64(cr) && !basic) return GK_SUCCESS;
    if (!has64(cr)) scale_derived_units(cr, kTo64);
    cr->precisionFlags = (cr->precisionFlags | GK_PRECISION_64BIT) & ~GK_PRECISION_BASIC;
    return GK_SUCCESS;
  }
  if (precision != 0 && precision != 32) return GK_SUCCESS;
  if (has64(cr)) {
    scale_derived_units(cr, kTo32);
    cr->precisionFlags &= ~GK_PRECISION_64BIT;
  }
  if (precision == 0) {
    cr->precisionFlags |= GK_PRECISION_BASIC;
  } else {
    cr->precisionFlags &= ~GK_PRECISION_BASIC;
  }
  return GK_SUCCESS;
}

GK_ERROR_CODE GkCoordRefSetSrId(VL_COORDREF *cr, int32_t srid) {
  if (!GksCoordRefIsActive(cr)) return GK_INVALID_COORDREF;
  if (srid < 0) return GK_INVALID_VALUE;
  cr->srid = srid;
  return GK_SUCCESS;
}

int GkCoordRefIsEqual(const VL_COORDREF *a, const VL_COORDREF *b) {
  if (!GksCoordRefIsActive(a) || !GksCoordRefIsActive(b)) return 0;
  if (a->srid != 0 && b->srid != 0) return a->srid == b->srid;

  const double xyA[2] = {a->falseX, a->falseY}, xyB[2] = {b->falseX, b->falseY};
  if (!group_equal(a->xyUnits, b->xyUnits, xyA, xyB, 2) ||
      !group_equal(a->zUnits, b->zUnits, &a->falseZ, &b->falseZ, 1) ||
      !group_equal(a->mUnits, b->mUnits, &a->falseM, &b->falseM, 1)) {
    return 0;
  }

  const uint32_t diff = a->precisionFlags ^ b->precisionFlags;
  if (diff != 0) {
    if (diff & ~uint32_t{GK_PRECISION_64BIT | GK_PRECISION_BASIC}) return 0;
    if (!((a->precisionFlags | b->precisionFlags) & GK_PRECISION_BASIC)) return 0;
  }

  if (a->coordSys != nullptr || b->coordSys != nullptr) {
    return kp_coordsys_eq(a->coordSys, b->coordSys) != 0;
  }
  if (a->text != nullptr && b->text != nullptr) return std::strcmp(a->text, b->text) == 0;
  return a->text == nullptr && b->text == nullptr;
}

GK_ERROR_CODE GkCoordRefSnapPointArray(const VL_COORDREF *cr, VL_POINT *points, LFLOAT *z,
                                       LFLOAT *m, int32_t count) {
  if (!GksCoordRefIsActive(cr)) return GK_INVALID_COORDREF;
  if (points == nullptr) return GK_NULL_ARGUMENT;
  for (int32_t i = 0; i < count; ++i) {
    GkSysPoint sys;
    int64_t sysZ, sysM;
    LFLOAT *zi = z == nullptr ? nullptr : &z[i];
    LFLOAT *mi = m == nullptr ? nullptr : &m[i];
    const GK_ERROR_CODE rc = GksSimplePointsToSystem(cr, 1, &points[i], zi, mi, &sys,
                                                     zi ? &sysZ : nullptr, mi ? &sysM : nullptr);
    if (rc != GK_SUCCESS) return rc;
    GksSimplePointsToPlane(cr, 1, 0, &sys, zi ? &sysZ : nullptr, mi ? &sysM : nullptr,
                           &points[i], zi, mi);
  }
  return GK_SUCCESS;
}

}  // extern "C"
