// Raster constraints of tile queries: creation, reset, release and the
// setters of the level, band list, tile rectangle and interleave.
#include "raster/records/record_access.h"
#include "vlm_raster_attr.h"
#include "vlm_raster_info_api.h"
#include "vlm_record_checks.h"

#include <cstdlib>

using namespace raster_record;

namespace
{

constexpr char kLiveTag[4] = {'F', 't', 'R', '\0'};
constexpr char kFreedTag[4] = {'R', 'T', 'f', '\0'};
constexpr VL_ERROR_CODE kNotInitialized = -262;
constexpr VL_ERROR_CODE kBandNumberRepeated = -258;

// -66 a number below 1, then -258 a number given twice.
VL_ERROR_CODE check_band_numbers(int32_t count, const int32_t *numbers)
{
  for (int32_t i = 0; i < count; ++i)
    if (numbers[i] < 1)
      return kInvalidValue;
  for (int32_t i = 0; i < count; ++i)
    for (int32_t j = i + 1; j < count; ++j)
      if (numbers[i] == numbers[j])
        return kBandNumberRepeated;
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE VLS_rasconstraint_ok(const VL_RASCONSTRAINT *constraint)
{
  return constraint != nullptr && has_tag(constraint->tag, kLiveTag) ? 0 : kNotInitialized;
}

extern "C" VL_ERROR_CODE VL_rasconstraint_create_API(VL_RASCONSTRAINT **constraint)
{
  if (constraint == nullptr)
    return kInvalidPointer;
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  *constraint = nullptr;
  auto *record = static_cast<VL_RASCONSTRAINT *>(std::calloc(1, sizeof(VL_RASCONSTRAINT)));
  if (record == nullptr)
    return kClientMemory;
  VLS_initialize_rasconstraint(record);
  *constraint = record;
  return 0;
}

extern "C" VL_ERROR_CODE VL_rasconstraint_reset_API(VL_RASCONSTRAINT *constraint)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (constraint == nullptr)
    return kInvalidPointer;
  if (const VL_ERROR_CODE status = VLS_rasconstraint_ok(constraint); status != 0)
    return status;
  std::free(constraint->band_list);
  std::memset(constraint, 0, sizeof *constraint);
  return VLS_initialize_rasconstraint(constraint);
}

extern "C" void VL_rasconstraint_free_API(VL_RASCONSTRAINT *constraint)
{
  if (VLS_rasconstraint_ok(constraint) != 0)
    return;
  std::memcpy(constraint->tag, kFreedTag, sizeof kFreedTag);
  VLS_rasconstraint_free(constraint);
}

extern "C" VL_ERROR_CODE VL_rasconstraint_set_bands_API(VL_RASCONSTRAINT *constraint,
                                                        int32_t num_bands,
                                                        const int32_t *band_nbr)
{
  if (const VL_ERROR_CODE status = usable(VLS_rasconstraint_ok, constraint); status != 0)
    return status;
  if (band_nbr == nullptr)
    return num_bands > 0 ? kInvalidPointer : kInvalidValue;
  if (num_bands < 1)
    return kInvalidValue;
  if (const VL_ERROR_CODE status = check_band_numbers(num_bands, band_nbr); status != 0)
    return status;
  const size_t size = sizeof(int32_t) * static_cast<size_t>(num_bands);
  auto *list = static_cast<int32_t *>(std::realloc(constraint->band_list, size));
  if (list == nullptr)
    return kClientMemory;
  std::memcpy(list, band_nbr, size);
  constraint->band_list = list;
  constraint->num_bands = num_bands;
  return 0;
}

extern "C" VL_ERROR_CODE VL_rasconstraint_set_level_API(VL_RASCONSTRAINT *constraint,
                                                        int32_t level)
{
  if (const VL_ERROR_CODE status = usable(VLS_rasconstraint_ok, constraint); status != 0)
    return status;
  if (level < 0)
    return kInvalidValue;
  constraint->level = level;
  return 0;
}

extern "C" VL_ERROR_CODE VL_rasconstraint_set_interleave_API(VL_RASCONSTRAINT *constraint,
                                                             int32_t interleave)
{
  if (const VL_ERROR_CODE status = usable(VLS_rasconstraint_ok, constraint); status != 0)
    return status;
  constraint->interleave = interleave;
  return 0;
}

extern "C" VL_ERROR_CODE VL_rasconstraint_set_envelope_API(VL_RASCONSTRAINT *constraint,
                                                           int32_t minx, int32_t miny,
                                                           int32_t maxx, int32_t maxy)
{
  if (const VL_ERROR_CODE status = usable(VLS_rasconstraint_ok, constraint); status != 0)
    return status;
  if (minx < 0 || miny < 0 || maxx < 0 || maxy < 0 || minx > maxx || miny > maxy)
    return kInvalidValue;
  constraint->min_column = minx;
  constraint->min_row = miny;
  constraint->max_column = maxx;
  constraint->max_row = maxy;
  constraint->has_envelope = 1;
  return 0;
}
