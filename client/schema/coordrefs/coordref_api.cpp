// Coordinate references for client programs: each operation forwards to
// the geometry library once the process holds a connection and maps its
// status. Setting a coordinate system by text or code reads it into a
// scratch reference first, so a text or code that cannot be read leaves
// the present system in place.
#include "gk_coordref.h"
#include "kpproj.h"
#include "vlm_connection.h"
#include "vlm_coordref_api.h"
#include "vlm_shape_api.h"

#include <memory>

namespace
{

constexpr VL_ERROR_CODE invalid_coordref = -141;
constexpr VL_ERROR_CODE out_of_memory = -13;

VL_ERROR_CODE mapped(GK_ERROR_CODE status)
{
  return status == GK_SUCCESS ? 0 : VLS_map_shape_error_to_client(status);
}

// Runs `operation` once a connection exists; its geometry status mapped.
template <typename Operation> VL_ERROR_CODE forwarded(Operation operation)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  return mapped(operation());
}

struct CoordrefFree {
  void operator()(VL_COORDREF *coordref) const
  {
    GkCoordRefFree(coordref);
  }
};
using ScratchCoordref = std::unique_ptr<VL_COORDREF, CoordrefFree>;

struct CoordsysDelete {
  void operator()(void *coordsys) const
  {
    kp_coordsys_del(coordsys);
  }
};

// Reads a coordinate system into a scratch reference with `read`, then
// moves it into `coordref`: srid 0 when a system was present before or
// one is taken (the srid stays for "no system" over none).
template <typename Read> VL_ERROR_CODE set_coordsys_from(VL_COORDREF *coordref, Read read)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (!VLS_coordref_is_live(coordref))
    return invalid_coordref;
  VL_COORDREF *made = nullptr;
  if (GkCoordRefCreate(&made) != GK_SUCCESS)
    return out_of_memory;
  const ScratchCoordref scratch(made);
  if (const GK_ERROR_CODE status = read(scratch.get()); status != GK_SUCCESS)
    return mapped(status);
  KP_COORDSYS taken = nullptr;
  if (const GK_ERROR_CODE status = GkCoordRefGetCoordSys(scratch.get(), &taken);
      status != GK_SUCCESS)
    return mapped(status);
  const std::unique_ptr<void, CoordsysDelete> owned(taken);
  return mapped(GkCoordRefSetCoordSys(coordref, taken));
}

} // namespace

extern "C" {

VL_ERROR_CODE VL_coordref_create_API(VL_COORDREF **coordref)
{
  return forwarded([&] { return GkCoordRefCreate(coordref); });
}

void VL_coordref_free_API(VL_COORDREF *coordref)
{
  if (VLS_any_connections() == 0)
    GkCoordRefFree(coordref);
}

// Every value is copied, also between references that the geometry
// library takes for equal (one srid, or precisions that differ only by the
// basic one).
VL_ERROR_CODE VL_coordref_duplicate_API(const VL_COORDREF *src_ref, VL_COORDREF *tgt_ref)
{
  return forwarded([&] { return GkCoordRefCopy(src_ref, tgt_ref); });
}

VL_ERROR_CODE VL_coordref_get_coordsys_API(const VL_COORDREF *coordref, KP_COORDSYS *cs)
{
  return forwarded([&] { return GkCoordRefGetCoordSys(coordref, cs); });
}

VL_ERROR_CODE VL_coordref_get_description_API(const VL_COORDREF *coordref, char *description)
{
  return forwarded([&] { return GkCoordRefGetDescription(coordref, description); });
}

VL_ERROR_CODE VL_coordref_get_id_API(const VL_COORDREF *coordref, int32_t *coordsys_id)
{
  return forwarded([&] { return GkCoordRefGetId(coordref, coordsys_id); });
}

VL_ERROR_CODE VL_coordref_get_m_API(const VL_COORDREF *coordref, LFLOAT *falsem, LFLOAT *munits)
{
  return forwarded([&] { return GkCoordRefGetM(coordref, falsem, munits); });
}

VL_ERROR_CODE VL_coordref_get_m_range_API(const VL_COORDREF *coordref, LFLOAT *min_value,
                                          LFLOAT *max_value)
{
  return forwarded([&] { return GkCoordRefGetMRange(coordref, min_value, max_value); });
}

VL_ERROR_CODE VL_coordref_get_precision_API(const VL_COORDREF *coordref, int32_t *precision)
{
  return forwarded([&] { return GkCoordRefGetPrecision(coordref, precision); });
}

VL_ERROR_CODE VL_coordref_get_srid_API(const VL_COORDREF *coordref, int32_t *srid)
{
  return forwarded([&] { return GkCoordRefGetSrId(coordref, srid); });
}

VL_ERROR_CODE VL_coordref_get_xy_API(const VL_COORDREF *coordref, LFLOAT *falsex, LFLOAT *falsey,
                                     LFLOAT *xyunits)
{
  return forwarded([&] { return GkCoordRefGetXY(coordref, falsex, falsey, xyunits); });
}

VL_ERROR_CODE VL_coordref_get_xy_envelope_API(const VL_COORDREF *coordref, VL_ENVELOPE *extent)
{
  return forwarded([&] { return GkCoordRefGetXYEnvelope(coordref, extent); });
}

VL_ERROR_CODE VL_coordref_get_z_API(const VL_COORDREF *coordref, LFLOAT *falsez, LFLOAT *zunits)
{
  return forwarded([&] { return GkCoordRefGetZ(coordref, falsez, zunits); });
}

VL_ERROR_CODE VL_coordref_get_z_range_API(const VL_COORDREF *coordref, LFLOAT *min_value,
                                          LFLOAT *max_value)
{
  return forwarded([&] { return GkCoordRefGetZRange(coordref, min_value, max_value); });
}

VL_ERROR_CODE VL_coordref_set_coordsys_API(VL_COORDREF *coordref, KP_COORDSYS cs)
{
  return forwarded([&] { return GkCoordRefSetCoordSys(coordref, cs); });
}

VL_ERROR_CODE VL_coordref_set_by_description_API(VL_COORDREF *coordref, const char *description)
{
  int32_t srid = 0;
  const bool had_coordsys = VLS_coordref_is_live(coordref) && coordref->coordSys != nullptr;
  if (VLS_coordref_is_live(coordref))
    srid = coordref->srid;
  const VL_ERROR_CODE status = set_coordsys_from(coordref, [&](VL_COORDREF *scratch) {
    return GkCoordRefSetByDescription(scratch, description);
  });
  // Over no system the srid stays, as it does when a text is read in place.
  if (status == 0 && !had_coordsys)
    GkCoordRefSetSrId(coordref, srid);
  return status;
}

VL_ERROR_CODE VL_coordref_set_by_id_API(VL_COORDREF *coordref, int32_t coordsys_id)
{
  return set_coordsys_from(
      coordref, [&](VL_COORDREF *scratch) { return GkCoordRefSetById(scratch, coordsys_id); });
}

VL_ERROR_CODE VL_coordref_set_m_API(VL_COORDREF *coordref, LFLOAT falsem, LFLOAT munits)
{
  return forwarded([&] { return GkCoordRefSetM(coordref, falsem, munits); });
}

VL_ERROR_CODE VL_coordref_set_m_by_range_API(VL_COORDREF *coordref, LFLOAT min_mvalue,
                                             LFLOAT max_mvalue)
{
  return forwarded([&] { return GkCoordRefSetMByRange(coordref, min_mvalue, max_mvalue); });
}

VL_ERROR_CODE VL_coordref_set_precision_API(VL_COORDREF *coordref, int32_t precision)
{
  return forwarded([&] { return GkCoordRefSetPrecision(coordref, precision); });
}

VL_ERROR_CODE VL_coordref_set_xy_API(VL_COORDREF *coordref, LFLOAT falsex, LFLOAT falsey,
                                     LFLOAT xyunits)
{
  return forwarded([&] { return GkCoordRefSetXY(coordref, falsex, falsey, xyunits); });
}

VL_ERROR_CODE VL_coordref_set_xy_by_envelope_API(VL_COORDREF *coordref, const VL_ENVELOPE *extent)
{
  return forwarded([&] { return GkCoordRefSetXYByEnvelope(coordref, extent); });
}

VL_ERROR_CODE VL_coordref_set_z_API(VL_COORDREF *coordref, LFLOAT falsez, LFLOAT zunits)
{
  return forwarded([&] { return GkCoordRefSetZ(coordref, falsez, zunits); });
}

VL_ERROR_CODE VL_coordref_set_z_by_range_API(VL_COORDREF *coordref, LFLOAT min_zvalue,
                                             LFLOAT max_zvalue)
{
  return forwarded([&] { return GkCoordRefSetZByRange(coordref, min_zvalue, max_zvalue); });
}

} // extern "C"
