// Objects built from the records of the user object-edit files. The datum,
// geographic system, transformation and projected system readers are the
// exported kp_factory_<kind>_objedit; the prime meridian, spheroid and unit
// readers are the first step of their factories and say whether a record
// was found, since a found record ends the search even when it builds
// nothing.
#ifndef KP_CATALOGUE_OBJEDIT_OBJECTS_H
#define KP_CATALOGUE_OBJEDIT_OBJECTS_H

#include "kpproj.h"

#include <string>

namespace kp::catalogue::objedit
{

template <typename Object> struct UserRecord {
  bool found = false;
  Object object = nullptr; // status 8; null when the record builds nothing
};

// Puts the parameter of the code, with the value field's number, into the
// slot, replacing what the slot held; false when it cannot be made.
bool set_parameter(int32_t code, const std::string &value, KP_PARAMETER *slots, int32_t slot);

UserRecord<KP_SPHEROID> user_spheroid(int32_t code);
UserRecord<KP_PRIMEM> user_primem(int32_t code);
UserRecord<KP_UNIT> user_unit(int32_t code);

} // namespace kp::catalogue::objedit

#endif
