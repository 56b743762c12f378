// Shared pieces of every object family: kind test, header, names, status.
#ifndef KP_CORE_OBJECT_MODEL_H
#define KP_CORE_OBJECT_MODEL_H

#include "kp_geodetic.h"
#include "kpproj.h"

#include <cstring>

namespace kp
{

// True when the object is not null and its tag is the kind's tag, or that
// tag plus 1.
inline bool is_kind(const void *object, uint32_t tag)
{
  if (object == nullptr)
    return false;
  uint32_t type;
  std::memcpy(&type, object, sizeof type);
  return ((type ^ tag) & ~1u) == 0;
}

// A name can be stored when it is not null and holds none of the characters
// that delimit elements of the bracketed text.
bool name_acceptable(const char *name);

// Copies at most 63 characters of name into the header, zero-filling the
// rest.
void store_name(KP_OBJECT_HEADER &header, const char *name);

// A new zero-filled record of the kind with status 1 and the given name;
// null when the name is not acceptable or memory runs out.
void *new_record(size_t size, uint32_t tag, const char *name);

template <typename Record> Record *new_object(uint32_t tag, const char *name)
{
  return static_cast<Record *>(new_record(sizeof(Record), tag, name));
}

// The family operations on the header of an object of the given kind.
void copy_name(const void *object, uint32_t tag, char *name);
uint8_t status_of(const void *object, uint32_t tag);
int set_status(void *object, uint32_t tag, uint8_t status);

inline const KP_OBJECT_HEADER &header_of(const void *object)
{
  return *static_cast<const KP_OBJECT_HEADER *>(object);
}

// Names compare without regard to letter case.
bool names_equal(const void *a, const void *b);

} // namespace kp

#endif
