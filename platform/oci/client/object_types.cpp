#include "client/object_types.h"

#include <array>
#include <cctype>
#include <string>

#include "client/handles.h"
#include "mdsys_types.h"

struct OCIType {
  vlmoci::HandleHeader header{vlmoci::kTypeDescriptor};
  const vlmoci::ObjectType* type;
};

struct OCIRef {
  vlmoci::HandleHeader header{vlmoci::kTypeReference};
  const vlmoci::ObjectType* type;
};

namespace vlmoci {
namespace {

ObjectType collection_of(const char* name, const char* postgres, Slot element, const ObjectType* element_type,
                         size_t max) {
  ObjectType t{"MDSYS", name, postgres, OCI_TYPECODE_VARRAY, sizeof(OCIColl*), sizeof(OCIInd), {}};
  t.element = element;
  t.element_type = element_type;
  t.max_elements = max;
  return t;
}

struct Catalogue {
  ObjectType point{"MDSYS", "SDO_POINT_TYPE", "mdsys.sdo_point_type", OCI_TYPECODE_OBJECT, sizeof(sdo_point_type),
                   sizeof(sdo_point_type_ind),
                   {{Slot::Number, offsetof(sdo_point_type, x), offsetof(sdo_point_type_ind, x), nullptr},
                    {Slot::Number, offsetof(sdo_point_type, y), offsetof(sdo_point_type_ind, y), nullptr},
                    {Slot::Number, offsetof(sdo_point_type, z), offsetof(sdo_point_type_ind, z), nullptr}}};
  ObjectType elem_info = collection_of("SDO_ELEM_INFO_ARRAY", "mdsys.sdo_elem_info_array", Slot::Number, nullptr, 1048576);
  ObjectType ordinates = collection_of("SDO_ORDINATE_ARRAY", "mdsys.sdo_ordinate_array", Slot::Number, nullptr, 1048576);
  ObjectType geometry{
      "MDSYS", "SDO_GEOMETRY", "mdsys.sdo_geometry", OCI_TYPECODE_OBJECT, sizeof(SDO_GEOMETRY), sizeof(SDO_GEOMETRY_ind),
      {{Slot::Number, offsetof(SDO_GEOMETRY, sdo_gtype), offsetof(SDO_GEOMETRY_ind, sdo_gtype), nullptr},
       {Slot::Number, offsetof(SDO_GEOMETRY, sdo_srid), offsetof(SDO_GEOMETRY_ind, sdo_srid), nullptr},
       {Slot::Object, offsetof(SDO_GEOMETRY, sdo_point), offsetof(SDO_GEOMETRY_ind, sdo_point), &point},
       {Slot::Collection, offsetof(SDO_GEOMETRY, sdo_elem_info), offsetof(SDO_GEOMETRY_ind, sdo_elem_info),
        &elem_info},
       {Slot::Collection, offsetof(SDO_GEOMETRY, sdo_ordinates), offsetof(SDO_GEOMETRY_ind, sdo_ordinates),
        &ordinates}}};
  ObjectType dim_element{
      "MDSYS", "SDO_DIM_ELEMENT", "mdsys.sdo_dim_element", OCI_TYPECODE_OBJECT, sizeof(SDO_DIM_ELEMENT), sizeof(SDO_DIM_ELEMENT_ind),
      {{Slot::String, offsetof(SDO_DIM_ELEMENT, sdo_dimname), offsetof(SDO_DIM_ELEMENT_ind, sdo_dimname), nullptr},
       {Slot::Number, offsetof(SDO_DIM_ELEMENT, sdo_lb), offsetof(SDO_DIM_ELEMENT_ind, sdo_lb), nullptr},
       {Slot::Number, offsetof(SDO_DIM_ELEMENT, sdo_ub), offsetof(SDO_DIM_ELEMENT_ind, sdo_ub), nullptr},
       {Slot::Number, offsetof(SDO_DIM_ELEMENT, sdo_tolerance), offsetof(SDO_DIM_ELEMENT_ind, sdo_tolerance),
        nullptr}}};
  ObjectType dim_array = collection_of("SDO_DIM_ARRAY", "mdsys.sdo_dim_array", Slot::Object, &dim_element, 4);

  std::array<const ObjectType*, 6> all{&point, &elem_info, &ordinates, &geometry, &dim_element, &dim_array};
  std::array<OCIType, 6> descriptors;
  std::array<OCIRef, 6> references;

  Catalogue() {
    for (size_t k = 0; k < all.size(); ++k) {
      descriptors[k].type = all[k];
      references[k].type = all[k];
    }
  }
};

const Catalogue& catalogue() {
  static const Catalogue c;
  return c;
}

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k) {
    if (std::toupper(static_cast<unsigned char>(a[k])) != std::toupper(static_cast<unsigned char>(b[k]))) {
      return false;
    }
  }
  return true;
}

size_t index_of(const ObjectType& type) {
  const auto& all = catalogue().all;
  for (size_t k = 0; k < all.size(); ++k) {
    if (all[k] == &type) return k;
  }
  return 0;
}

}  // namespace

const ObjectType* find_object_type(std::string_view name) {
  std::string_view schema;
  if (auto dot = name.find('.'); dot != std::string_view::npos) {
    schema = name.substr(0, dot);
    name = name.substr(dot + 1);
  }
  for (const ObjectType* t : catalogue().all) {
    if (same_name(name, t->name) && (schema.empty() || same_name(schema, t->schema))) return t;
  }
  return nullptr;
}

OCIType* type_descriptor(const ObjectType& type) {
  return const_cast<OCIType*>(&catalogue().descriptors[index_of(type)]);
}

OCIRef* type_reference(const ObjectType& type) {
  return const_cast<OCIRef*>(&catalogue().references[index_of(type)]);
}

const ObjectType* described_type(const OCIType* descriptor) {
  auto* d = checked<OCIType>(descriptor, kTypeDescriptor);
  return d ? d->type : nullptr;
}

bool is_type_descriptor(const void* address) {
  for (const OCIType& d : catalogue().descriptors) {
    if (&d == address) return true;
  }
  return false;
}

const ObjectType* referenced_type(const OCIRef* reference) {
  auto* r = checked<OCIRef>(reference, kTypeReference);
  return r ? r->type : nullptr;
}

}  // namespace vlmoci
