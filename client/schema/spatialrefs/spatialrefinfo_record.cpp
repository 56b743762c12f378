// The spatial reference record: its life cycle, its fields and the
// coordinate reference it owns.
#include "gk_coordref.h"
#include "records/text_fields.h"
#include "vlm_coordref_api.h"
#include "vlm_spatialref_api.h"

#include <cstdlib>
#include <cstring>

namespace
{

constexpr VL_ERROR_CODE client_memory = -13;
constexpr VL_ERROR_CODE invalid_pointer = -65;
constexpr VL_ERROR_CODE not_initialized = -257;
constexpr char live_tag[4] = {'S', 'r', 'F', '\0'};
constexpr char freed_tag[4] = {'f', 'R', 's', '\0'};

VL_ERROR_CODE usable(const VL_SPATIALREF *record)
{
  return VLS_spatialrefinfo_is_ok(record) ? 0 : not_initialized;
}

template <size_t N>
VL_ERROR_CODE get_text(const VL_SPATIALREF *record, char (VL_SPATIALREF::*member)[N], char *target)
{
  return text_fields::get(usable, record, member, target);
}

template <size_t N>
VL_ERROR_CODE set_text(VL_SPATIALREF *record, char (VL_SPATIALREF::*member)[N], const char *text)
{
  return text_fields::set(usable, record, member, text);
}

template <typename T>
VL_ERROR_CODE get_number(const VL_SPATIALREF *record, T VL_SPATIALREF::*member, T *target)
{
  if (!VLS_spatialrefinfo_is_ok(record))
    return not_initialized;
  if (target == nullptr)
    return invalid_pointer;
  *target = record->*member;
  return 0;
}

} // namespace

extern "C" {

int32_t VLS_spatialrefinfo_is_ok(const VL_SPATIALREF *spatialrefinfo)
{
  return spatialrefinfo != nullptr &&
         std::memcmp(spatialrefinfo->tag, live_tag, sizeof live_tag) == 0;
}

VL_ERROR_CODE VLS_spatialrefinfo_initialize(VL_SPATIALREF *spatialrefinfo)
{
  if (spatialrefinfo == nullptr)
    return invalid_pointer;
  std::memset(spatialrefinfo, 0, sizeof *spatialrefinfo);
  if (const VL_ERROR_CODE status = VL_coordref_create(&spatialrefinfo->coordref); status != 0)
    return status;
  std::memcpy(spatialrefinfo->tag, live_tag, sizeof live_tag);
  return 0;
}

VL_ERROR_CODE VL_spatialrefinfo_create_API(VL_SPATIALREF **spatialrefinfo)
{
  if (spatialrefinfo == nullptr)
    return invalid_pointer;
  auto *record = static_cast<VL_SPATIALREF *>(std::malloc(sizeof(VL_SPATIALREF)));
  if (record == nullptr)
    return client_memory;
  if (const VL_ERROR_CODE status = VLS_spatialrefinfo_initialize(record); status != 0) {
    std::free(record);
    return status;
  }
  *spatialrefinfo = record;
  return 0;
}

void VL_spatialrefinfo_free_API(VL_SPATIALREF *spatialrefinfo)
{
  if (!VLS_spatialrefinfo_is_ok(spatialrefinfo))
    return;
  std::memcpy(spatialrefinfo->tag, freed_tag, sizeof freed_tag);
  // Freed whether or not a connection is still open: the record owns it.
  GkCoordRefFree(spatialrefinfo->coordref);
  std::free(spatialrefinfo);
}

VL_ERROR_CODE VL_spatialrefinfo_duplicate_API(const VL_SPATIALREF *src_spatialrefinfo,
                                              VL_SPATIALREF *tgt_spatialrefinfo)
{
  if (!VLS_spatialrefinfo_is_ok(src_spatialrefinfo) ||
      !VLS_spatialrefinfo_is_ok(tgt_spatialrefinfo))
    return not_initialized;
  if (src_spatialrefinfo == tgt_spatialrefinfo)
    return 0;
  VL_COORDREF *own = tgt_spatialrefinfo->coordref;
  std::memcpy(tgt_spatialrefinfo, src_spatialrefinfo, sizeof(VL_SPATIALREF));
  tgt_spatialrefinfo->coordref = own;
  return VL_coordref_duplicate(src_spatialrefinfo->coordref, own);
}

VL_ERROR_CODE VL_spatialrefinfo_get_srid_API(const VL_SPATIALREF *spatialrefinfo, int32_t *srid)
{
  return get_number(spatialrefinfo, &VL_SPATIALREF::srid, srid);
}

VL_ERROR_CODE VL_spatialrefinfo_get_auth_srid_API(const VL_SPATIALREF *spatialrefinfo,
                                                  int32_t *auth_srid)
{
  return get_number(spatialrefinfo, &VL_SPATIALREF::auth_srid, auth_srid);
}

VL_ERROR_CODE VL_spatialrefinfo_set_auth_srid_API(VL_SPATIALREF *spatialrefinfo, int32_t auth_srid)
{
  if (!VLS_spatialrefinfo_is_ok(spatialrefinfo))
    return not_initialized;
  spatialrefinfo->auth_srid = auth_srid;
  return 0;
}

VL_ERROR_CODE VL_spatialrefinfo_get_description_API(const VL_SPATIALREF *spatialrefinfo,
                                                    char *description)
{
  return get_text(spatialrefinfo, &VL_SPATIALREF::description, description);
}

VL_ERROR_CODE VL_spatialrefinfo_set_description_API(VL_SPATIALREF *spatialrefinfo,
                                                    const char *description)
{
  return set_text(spatialrefinfo, &VL_SPATIALREF::description, description);
}

VL_ERROR_CODE VL_spatialrefinfo_get_auth_name_API(const VL_SPATIALREF *spatialrefinfo,
                                                  char *auth_name)
{
  return get_text(spatialrefinfo, &VL_SPATIALREF::auth_name, auth_name);
}

VL_ERROR_CODE VL_spatialrefinfo_set_auth_name_API(VL_SPATIALREF *spatialrefinfo,
                                                  const char *auth_name)
{
  return set_text(spatialrefinfo, &VL_SPATIALREF::auth_name, auth_name);
}

VL_ERROR_CODE VL_spatialrefinfo_get_coordref_API(const VL_SPATIALREF *spatialrefinfo,
                                                 VL_COORDREF *coordref)
{
  if (!VLS_spatialrefinfo_is_ok(spatialrefinfo))
    return not_initialized;
  if (coordref == nullptr)
    return invalid_pointer;
  return VL_coordref_duplicate(spatialrefinfo->coordref, coordref);
}

VL_ERROR_CODE VL_spatialrefinfo_set_coordref_API(VL_SPATIALREF *spatialrefinfo,
                                                 const VL_COORDREF *coordref)
{
  if (!VLS_spatialrefinfo_is_ok(spatialrefinfo))
    return not_initialized;
  if (coordref == nullptr)
    return invalid_pointer;
  return VL_coordref_duplicate(coordref, spatialrefinfo->coordref);
}

} // extern "C"
