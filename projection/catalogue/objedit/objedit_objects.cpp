// The user records of spheroids, prime meridians, units, datums and
// geographic systems. Names keep at most 63 characters; the parts a record
// names come from their kinds' factories, so the user files apply to them
// too.
#include "catalogue/objedit/objedit_objects.h"

#include "catalogue/objedit/objedit_fields.h"
#include "catalogue/objedit/objedit_records.h"
#include "kp_catalogue.h"

namespace kp::catalogue::objedit
{

namespace
{

// Fields after the keyword, the code included.
constexpr size_t kSpheroidFields = 4; // code, name, semi-major axis, flattening
constexpr size_t kPrimemFields = 3;   // code, name, longitude in degrees
constexpr size_t kUnitFields = 3;     // code, name, factor
constexpr size_t kDatumFields = 3;    // code, name, spheroid
constexpr size_t kGeogcsFields = 5;   // code, name, datum, prime meridian, unit

} // namespace

bool set_parameter(int32_t code, const std::string &value, KP_PARAMETER *slots, int32_t slot)
{
  KP_PARAMETER parameter = kp_factory_parameter(code);
  if (parameter == nullptr)
    return false;
  kp_parameter_value_set(parameter, number_field(value));
  kp_parameter_del(slots[slot]);
  slots[slot] = parameter;
  return true;
}

UserRecord<KP_SPHEROID> user_spheroid(int32_t code)
{
  const auto record = find_record(UserFile::spheroid, code, kSpheroidFields);
  if (!record)
    return {};
  const std::vector<std::string> &f = *record;
  // A second value above 1 is an inverse flattening.
  const double shape = number_field(f[3]);
  const double flattening = shape > 1 ? 1 / shape : shape;
  KP_SPHEROID spheroid = kp_spheroid_new(f[1].c_str(), number_field(f[2]), flattening);
  kp_spheroid_status_set(spheroid, KP_STATUS_USER_FILE);
  return {true, spheroid};
}

UserRecord<KP_PRIMEM> user_primem(int32_t code)
{
  const auto record = find_record(UserFile::primem, code, kPrimemFields);
  if (!record)
    return {};
  KP_PRIMEM primem = kp_primem_new((*record)[1].c_str(), number_field((*record)[2]));
  kp_primem_status_set(primem, KP_STATUS_USER_FILE);
  return {true, primem};
}

UserRecord<KP_UNIT> user_unit(int32_t code)
{
  const auto record = find_record(UserFile::unit, code, kUnitFields);
  if (!record)
    return {};
  KP_UNIT unit = kp_unit_new((*record)[1].c_str(), number_field((*record)[2]));
  kp_unit_status_set(unit, KP_STATUS_USER_FILE);
  return {true, unit};
}

} // namespace kp::catalogue::objedit

using namespace kp::catalogue::objedit;

extern "C" KP_DATUM kp_factory_datum_objedit(int32_t code)
{
  const auto record = find_record(UserFile::datum, code, kDatumFields);
  if (!record)
    return nullptr;
  KP_SPHEROID spheroid = kp_factory_spheroid(code_field((*record)[2]));
  KP_DATUM datum = kp_datum_new((*record)[1].c_str(), spheroid);
  if (datum == nullptr)
    kp_spheroid_del(spheroid);
  return datum;
}

extern "C" KP_GEOGCS kp_factory_geogcs_objedit(int32_t code)
{
  const auto record = find_record(UserFile::geogcs, code, kGeogcsFields);
  if (!record)
    return nullptr;
  const std::vector<std::string> &f = *record;
  KP_DATUM datum = kp_factory_datum(code_field(f[2]));
  KP_PRIMEM primem = kp_factory_primem(code_field(f[3]));
  KP_UNIT unit = kp_factory_unit(code_field(f[4]));
  KP_GEOGCS gcs = kp_geogcs_new(f[1].c_str(), datum, primem, unit);
  if (gcs == nullptr) {
    kp_datum_del(datum);
    kp_primem_del(primem);
    kp_unit_del(unit);
  }
  return gcs;
}
