// Writers of the bracketed text of every object kind.
//
// Each element is composed in a std::string and copied into the caller's
// buffer only when it fits; a text that does not fit leaves the buffer empty.
#include "core/object_model.h"
#include "core/parameter_table.h"

#include <cmath>
#include <cstring>
#include <string>

namespace
{

std::string number(double value)
{
  char text[KP_DTOA_SIZE];
  return kp_dtoa(value, text, 16);
}

template <typename Object> std::string quoted_name(Object object, void (*name_of)(Object, char *))
{
  char name[KP_NAME_SIZE];
  name_of(object, name);
  return '"' + std::string(name) + '"';
}

std::string unit_text(KP_UNIT unit)
{
  return "UNIT[" + quoted_name(unit, kp_unit_name) + ',' + number(kp_unit_factor(unit)) + ']';
}

std::string spheroid_text(KP_SPHEROID spheroid)
{
  const double flattening = kp_spheroid_flattening(spheroid);
  const std::string inverse =
      std::fabs(flattening) > 3.552713678800501e-15 ? number(1.0 / flattening) : "0.0";
  return "SPHEROID[" + quoted_name(spheroid, kp_spheroid_name) + ',' +
         number(kp_spheroid_axis(spheroid)) + ',' + inverse + ']';
}

std::string primem_text(KP_PRIMEM primem)
{
  return "PRIMEM[" + quoted_name(primem, kp_primem_name) + ',' +
         number(kp_primem_longitude(primem)) + ']';
}

std::string datum_text(KP_DATUM datum)
{
  return "DATUM[" + quoted_name(datum, kp_datum_name) + ',' +
         spheroid_text(kp_datum_spheroid(datum)) + ']';
}

std::string geogcs_text(KP_GEOGCS gcs)
{
  return "GEOGCS[" + quoted_name(gcs, kp_geogcs_name) + ',' + datum_text(kp_geogcs_datum(gcs)) +
         ',' + primem_text(kp_geogcs_primem(gcs)) + ',' + unit_text(kp_geogcs_unit(gcs)) + ']';
}

std::string geoxyzcs_text(KP_GEOXYZCS xyz)
{
  return "GEOXYZCS[" + quoted_name(xyz, kp_geoxyzcs_name) + ',' +
         geogcs_text(kp_geoxyzcs_geogcs(xyz)) + ',' + unit_text(kp_geoxyzcs_unit(xyz)) + ']';
}

std::string projection_text(KP_PROJECTION projection)
{
  return "PROJECTION[" + quoted_name(projection, kp_projection_name) + ']';
}

std::string parameter_text(KP_PARAMETER parameter)
{
  return "PARAMETER[" + quoted_name(parameter, kp_parameter_name) + ',' +
         number(kp_parameter_value(parameter)) + ']';
}

std::string method_text(KP_METHOD method)
{
  return "METHOD[" + quoted_name(method, kp_method_name) + ']';
}

std::string parameters_text(const KP_PARAMETER *slots)
{
  std::string text;
  for (int32_t i = 0; i < KP_PARAMETER_SLOTS; ++i)
    if (slots[i] != nullptr)
      text += ',' + parameter_text(slots[i]);
  return text;
}

std::string projcs_text(KP_PROJCS pcs)
{
  KP_PARAMETER slots[KP_PARAMETER_SLOTS];
  kp_projcs_parameters(pcs, slots);
  return "PROJCS[" + quoted_name(pcs, kp_projcs_name) + ',' + geogcs_text(kp_projcs_geogcs(pcs)) +
         ',' + projection_text(kp_projcs_projection(pcs)) + parameters_text(slots) + ',' +
         unit_text(kp_projcs_unit(pcs)) + ']';
}

std::string geogtran_text(KP_GEOGTRAN gt)
{
  KP_PARAMETER slots[KP_PARAMETER_SLOTS];
  kp_geogtran_parameters(gt, slots);
  return "GEOGTRAN[" + quoted_name(gt, kp_geogtran_name) + ',' +
         geogcs_text(kp_geogtran_geogcs1(gt)) + ',' + geogcs_text(kp_geogtran_geogcs2(gt)) + ',' +
         method_text(kp_geogtran_method(gt)) + parameters_text(slots) + ']';
}

// Copies text into the buffer when it fits; returns its length, or 0 with
// an empty buffer when it does not.
int32_t deliver(const std::string &text, char *buffer, int32_t size)
{
  if (buffer == nullptr || size < 1)
    return 0;
  if (text.size() >= static_cast<size_t>(size)) {
    buffer[0] = '\0';
    return 0;
  }
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<int32_t>(text.size());
}

} // namespace

extern "C" int32_t kp_unit_to_string(KP_UNIT unit, char *buffer, int32_t size)
{
  return deliver(unit_text(unit), buffer, size);
}

extern "C" int32_t kp_spheroid_to_string(KP_SPHEROID spheroid, char *buffer, int32_t size)
{
  return deliver(spheroid_text(spheroid), buffer, size);
}

extern "C" int32_t kp_primem_to_string(KP_PRIMEM primem, char *buffer, int32_t size)
{
  return deliver(primem_text(primem), buffer, size);
}

extern "C" int32_t kp_datum_to_string(KP_DATUM datum, char *buffer, int32_t size)
{
  return deliver(datum_text(datum), buffer, size);
}

extern "C" int32_t kp_geogcs_to_string(KP_GEOGCS gcs, char *buffer, int32_t size)
{
  return deliver(geogcs_text(gcs), buffer, size);
}

extern "C" int32_t kp_geoxyzcs_to_string(KP_GEOXYZCS xyz, char *buffer, int32_t size)
{
  return deliver(geoxyzcs_text(xyz), buffer, size);
}

extern "C" int32_t kp_projection_to_string(KP_PROJECTION projection, char *buffer, int32_t size)
{
  return deliver(projection_text(projection), buffer, size);
}

extern "C" int32_t kp_parameter_to_string(KP_PARAMETER parameter, char *buffer, int32_t size)
{
  return deliver(parameter_text(parameter), buffer, size);
}

extern "C" int32_t kp_method_to_string(KP_METHOD method, char *buffer, int32_t size)
{
  return deliver(method_text(method), buffer, size);
}

extern "C" char *kp_projcs_to_string(KP_PROJCS pcs, char *buffer, int32_t size)
{
  return deliver(projcs_text(pcs), buffer, size) > 0 ? buffer : nullptr;
}

extern "C" char *kp_geogtran_to_string(KP_GEOGTRAN gt, char *buffer, int32_t size)
{
  return deliver(geogtran_text(gt), buffer, size) > 0 ? buffer : nullptr;
}
