// The named object types the layer knows: the MDSYS spatial types, with
// the layouts of include/mdsys_types.h. A type descriptor (OCIType) and
// the reference that pins it (OCIRef) are fixed records of each type.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "oci.h"

namespace vlmoci {

struct ObjectType;

// What one attribute or collection element holds.
enum class Slot { Number, String, Object, Collection };

struct Attribute {
  Slot slot;
  size_t value_offset;      // in the object
  size_t indicator_offset;  // in the indicator structure
  const ObjectType* type;   // the embedded object or the collection type
};

struct ObjectType {
  const char* schema;
  const char* name;
  const char* postgres;  // the PostgreSQL type ("mdsys.sdo_geometry")
  OCITypeCode code;  // OCI_TYPECODE_OBJECT or OCI_TYPECODE_VARRAY
  // Objects: the layout and the attributes in declaration order.
  size_t value_size = 0;
  size_t indicator_size = 0;
  std::vector<Attribute> attributes;
  // Collections: the element and the most elements allowed.
  Slot element = Slot::Number;
  const ObjectType* element_type = nullptr;
  size_t max_elements = 0;

  bool collection() const { return code == OCI_TYPECODE_VARRAY; }
};

// The type named "SCHEMA.NAME" or "NAME" (any case), or null.
const ObjectType* find_object_type(std::string_view name);

// The descriptor and reference of a type, and back.
OCIType* type_descriptor(const ObjectType& type);
OCIRef* type_reference(const ObjectType& type);
const ObjectType* described_type(const OCIType* descriptor);
// Whether an address is a type descriptor (it is not read).
bool is_type_descriptor(const void* address);
const ObjectType* referenced_type(const OCIRef* reference);

}  // namespace vlmoci
