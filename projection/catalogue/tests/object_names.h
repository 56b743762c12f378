// The names of catalogue objects as strings, for the catalogue tests.
#ifndef KP_CATALOGUE_TESTS_OBJECT_NAMES_H
#define KP_CATALOGUE_TESTS_OBJECT_NAMES_H

#include "kpproj.h"

#include <string>

namespace kp::catalogue_tests
{

template <typename Object> std::string name_with(void (*get)(Object, char *), Object object)
{
  char name[KP_NAME_SIZE] = "";
  get(object, name);
  return name;
}

inline std::string name_of(KP_DATUM datum)
{
  return name_with(kp_datum_name, datum);
}

inline std::string name_of(KP_GEOGCS gcs)
{
  return name_with(kp_geogcs_name, gcs);
}

inline std::string name_of(KP_PROJCS pcs)
{
  return name_with(kp_projcs_name, pcs);
}

inline std::string name_of(KP_PROJECTION projection)
{
  return name_with(kp_projection_name, projection);
}

inline std::string name_of(KP_PARAMETER parameter)
{
  return name_with(kp_parameter_name, parameter);
}

} // namespace kp::catalogue_tests

#endif
