// Lists of the current objects of a kind: every code of the kind's ranges
// whose factory builds an object with a status below 9, sorted by name.
#include "catalogue/catalogue_kinds.h"
#include "kp_catalogue.h"

#include <cstring>

namespace
{

using kp::catalogue::Kind;

constexpr int32_t kInitialCapacity = 256;
constexpr uint8_t kLastCurrentStatus = KP_STATUS_USER_FILE;

KP_TABLE_ENTRY *predefined(Kind kind, int32_t *count)
{
  if (count == nullptr)
    return nullptr;
  *count = 0;
  const kp::catalogue::KindEntry &entry = kp::catalogue::kind_entry(kind);
  KP_SEQ sequence = kp_create_seq(kInitialCapacity, static_cast<int32_t>(sizeof(KP_TABLE_ENTRY)));
  if (sequence == nullptr)
    return nullptr;
  for (const kp::catalogue::CodeRange &range : entry.ranges) {
    for (int32_t code = range.first; code <= range.last; ++code) {
      void *object = entry.factory(code);
      if (object == nullptr)
        continue;
      if (entry.status(object) <= kLastCurrentStatus) {
        KP_TABLE_ENTRY item{};
        item.code = code;
        entry.name(object, item.name);
        if (!kp_seq_apptail(sequence, &item)) {
          entry.del(object);
          kp_destroy_seq(sequence);
          return nullptr;
        }
      }
      entry.del(object);
    }
  }
  return kp_table_create(sequence, count);
}

} // namespace

extern "C" KP_TABLE_ENTRY *kp_predefined_datum(int32_t *count)
{
  return predefined(Kind::datum, count);
}

extern "C" KP_TABLE_ENTRY *kp_predefined_geogcs(int32_t *count)
{
  return predefined(Kind::geogcs, count);
}

extern "C" KP_TABLE_ENTRY *kp_predefined_geogtran(int32_t *count)
{
  return predefined(Kind::geogtran, count);
}

extern "C" KP_TABLE_ENTRY *kp_predefined_method(int32_t *count)
{
  return predefined(Kind::method, count);
}

extern "C" KP_TABLE_ENTRY *kp_predefined_parameter(int32_t *count)
{
  return predefined(Kind::parameter, count);
}

extern "C" KP_TABLE_ENTRY *kp_predefined_primem(int32_t *count)
{
  return predefined(Kind::primem, count);
}

extern "C" KP_TABLE_ENTRY *kp_predefined_projcs(int32_t *count)
{
  return predefined(Kind::projcs, count);
}

extern "C" KP_TABLE_ENTRY *kp_predefined_projection(int32_t *count)
{
  return predefined(Kind::projection, count);
}

extern "C" KP_TABLE_ENTRY *kp_predefined_spheroid(int32_t *count)
{
  return predefined(Kind::spheroid, count);
}

extern "C" KP_TABLE_ENTRY *kp_predefined_angular_unit(int32_t *count)
{
  return predefined(Kind::angular_unit, count);
}

extern "C" KP_TABLE_ENTRY *kp_predefined_linear_unit(int32_t *count)
{
  return predefined(Kind::linear_unit, count);
}
