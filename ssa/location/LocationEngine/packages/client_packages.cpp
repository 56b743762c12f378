// The shape, coordinate-reference and property packages over the client
// library, bound by name once per process. A property of the client
// package is a metadata record: its property and value fields.
#include "le_com.h"
#include "le_property.h"
#include "le_shape.h"
#include "vlm_table_records.h"

#include "instance/instance_record.h"
#include "le_trace.h"
#include "packages/client_library.h"

namespace
{

constexpr const char *LABEL = "ssa/location/LocationEngine/ServicePackages";

// The client's free operations answer nothing; the package's answer 0.
void (*g_client_shape_free)(VL_SHAPE *) = nullptr;
void (*g_client_shape_free_array)(int32_t, VL_SHAPE **) = nullptr;
void (*g_client_coordref_free)(VL_COORDREF *) = nullptr;

int32_t shape_free(VL_SHAPE *shape)
{
  if (g_client_shape_free == nullptr)
    return LE_PACKAGE_NOT_CONNECTED;
  g_client_shape_free(shape);
  return 0;
}

int32_t shape_free_array(int32_t count, VL_SHAPE **shapes)
{
  if (g_client_shape_free_array == nullptr)
    return LE_PACKAGE_NOT_CONNECTED;
  g_client_shape_free_array(count, shapes);
  return 0;
}

int32_t coordref_free(VL_COORDREF *coordref)
{
  if (g_client_coordref_free == nullptr)
    return LE_PACKAGE_NOT_CONNECTED;
  g_client_coordref_free(coordref);
  return 0;
}

// The metadata-record operations behind the property package.
VL_ERROR_CODE (*g_metadata_create)(VL_METADATAINFO **) = nullptr;
void (*g_metadata_free)(VL_METADATAINFO *) = nullptr;
VL_ERROR_CODE (*g_metadata_get_property)(const VL_METADATAINFO *, char *) = nullptr;
VL_ERROR_CODE (*g_metadata_get_value)(const VL_METADATAINFO *, char *) = nullptr;
VL_ERROR_CODE (*g_metadata_duplicate)(const VL_METADATAINFO *, VL_METADATAINFO *) = nullptr;
VL_ERROR_CODE (*g_metadata_set_property)(VL_METADATAINFO *, const char *) = nullptr;
VL_ERROR_CODE (*g_metadata_set_value)(VL_METADATAINFO *, const char *) = nullptr;

const VL_METADATAINFO *record_of(const void *record)
{
  return static_cast<const VL_METADATAINFO *>(record);
}

VL_METADATAINFO *record_of(void *record)
{
  return static_cast<VL_METADATAINFO *>(record);
}

int32_t property_create(void **out)
{
  if (g_metadata_create == nullptr)
    return LE_PACKAGE_NOT_CONNECTED;
  if (out == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "prop", -65);
  VL_METADATAINFO *record = nullptr;
  const int32_t status = g_metadata_create(&record);
  if (status != 0)
    return le::trace_failed_check(LABEL, __LINE__, "*prop", status);
  *out = record;
  return 0;
}

int32_t property_free(void *record)
{
  if (g_metadata_free == nullptr)
    return LE_PACKAGE_NOT_CONNECTED;
  g_metadata_free(record_of(record));
  return 0;
}

int32_t property_get_property(const void *record, char *buffer)
{
  return g_metadata_get_property == nullptr ? LE_PACKAGE_NOT_CONNECTED
                                            : g_metadata_get_property(record_of(record), buffer);
}

int32_t property_get_value(const void *record, char *buffer)
{
  return g_metadata_get_value == nullptr ? LE_PACKAGE_NOT_CONNECTED
                                         : g_metadata_get_value(record_of(record), buffer);
}

int32_t property_duplicate(const void *source, void *target)
{
  return g_metadata_duplicate == nullptr
             ? LE_PACKAGE_NOT_CONNECTED
             : g_metadata_duplicate(record_of(source), record_of(target));
}

int32_t property_set_property(void *record, const char *name)
{
  return g_metadata_set_property == nullptr ? LE_PACKAGE_NOT_CONNECTED
                                            : g_metadata_set_property(record_of(record), name);
}

int32_t property_set_value(void *record, const char *value)
{
  return g_metadata_set_value == nullptr ? LE_PACKAGE_NOT_CONNECTED
                                         : g_metadata_set_value(record_of(record), value);
}

template <typename Function> Function resolve(void *library, const char *name)
{
  return reinterpret_cast<Function>(_dyn_library_get_func(library, name));
}

template <typename Function> void resolve_into(Function &slot, void *library, const char *name)
{
  slot = resolve<Function>(library, name);
}

int32_t g_opens = 0;
bool g_loaded = false;

} // namespace

LE_SHAPE_PACKAGE g_VLMShapeBasicPackage = {};
LE_COORDREF_PACKAGE g_VLMCoordrefPackage = {};
extern "C" const LE_PROPERTY_PACKAGE g_VLMPropertyPackage = {
    property_create,    property_free,         property_get_property, property_get_value,
    property_duplicate, property_set_property, property_set_value,
};

int32_t le::client_library_opens()
{
  return g_opens;
}

extern "C" int32_t _LE_load_VLM_library(void)
{
  if (g_loaded)
    return 0;
  char *file = nullptr;
  if (_LE_portable_lib_name_make("vlmclient", &file) != 0)
    return le::trace_failed_check(LABEL, __LINE__, "_LE_portable_lib_name_make", -1);
  void *library = _dyn_library_load(file);
  _LE_portable_lib_name_free(file);
  if (library == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "_dyn_library_load(vlmclient)", -1);
  ++g_opens;
  resolve_into(g_VLMShapeBasicPackage.create, library, "VL_shape_create");
  resolve_into(g_VLMShapeBasicPackage.duplicate, library, "VL_shape_duplicate");
  g_client_shape_free = resolve<void (*)(VL_SHAPE *)>(library, "VL_shape_free");
  g_client_shape_free_array =
      resolve<void (*)(int32_t, VL_SHAPE **)>(library, "VL_shape_free_array");
  resolve_into(g_VLMShapeBasicPackage.generate_line, library, "VL_shape_generate_line");
  resolve_into(g_VLMShapeBasicPackage.generate_point, library, "VL_shape_generate_point");
  resolve_into(g_VLMShapeBasicPackage.generate_polygon, library, "VL_shape_generate_polygon");
  resolve_into(g_VLMShapeBasicPackage.generate_rectangle, library, "VL_shape_generate_rectangle");
  resolve_into(g_VLMShapeBasicPackage.generate_simple_line, library,
               "VL_shape_generate_simple_line");
  resolve_into(g_VLMShapeBasicPackage.generate_label_point, library,
               "VL_shape_generate_label_point");
  resolve_into(g_VLMShapeBasicPackage.change_coordref, library, "VL_shape_change_coordref");
  resolve_into(g_VLMShapeBasicPackage.get_coordref, library, "VL_shape_get_coordref");
  resolve_into(g_VLMShapeBasicPackage.set_coordref, library, "VL_shape_set_coordref");
  resolve_into(g_VLMShapeBasicPackage.get_all_points, library, "VL_shape_get_all_points");
  resolve_into(g_VLMShapeBasicPackage.get_area, library, "VL_shape_get_area");
  resolve_into(g_VLMShapeBasicPackage.get_extent, library, "VL_shape_get_extent");
  resolve_into(g_VLMShapeBasicPackage.get_Mrange, library, "VL_shape_get_Mrange");
  resolve_into(g_VLMShapeBasicPackage.get_num_parts, library, "VL_shape_get_num_parts");
  resolve_into(g_VLMShapeBasicPackage.get_num_points, library, "VL_shape_get_num_points");
  resolve_into(g_VLMShapeBasicPackage.get_num_subparts, library, "VL_shape_get_num_subparts");
  resolve_into(g_VLMShapeBasicPackage.get_points, library, "VL_shape_get_points");
  resolve_into(g_VLMShapeBasicPackage.get_type, library, "VL_shape_get_type");
  resolve_into(g_VLMShapeBasicPackage.get_Zrange, library, "VL_shape_get_Zrange");
  resolve_into(g_VLMShapeBasicPackage.is_3D, library, "VL_shape_is_3D");
  resolve_into(g_VLMShapeBasicPackage.is_line, library, "VL_shape_is_line");
  resolve_into(g_VLMShapeBasicPackage.is_measured, library, "VL_shape_is_measured");
  resolve_into(g_VLMShapeBasicPackage.is_multipart, library, "VL_shape_is_multipart");
  resolve_into(g_VLMShapeBasicPackage.is_nil, library, "VL_shape_is_nil");
  resolve_into(g_VLMShapeBasicPackage.is_point, library, "VL_shape_is_point");
  resolve_into(g_VLMShapeBasicPackage.is_polygon, library, "VL_shape_is_polygon");
  resolve_into(g_VLMShapeBasicPackage.is_simple_line, library, "VL_shape_is_simple_line");
  resolve_into(g_VLMShapeBasicPackage.make_nil, library, "VL_shape_make_nil");
  resolve_into(g_VLMCoordrefPackage.create, library, "VL_coordref_create");
  g_client_coordref_free = resolve<void (*)(VL_COORDREF *)>(library, "VL_coordref_free");
  resolve_into(g_VLMCoordrefPackage.duplicate, library, "VL_coordref_duplicate");
  resolve_into(g_VLMCoordrefPackage.get_coordsys, library, "VL_coordref_get_coordsys");
  resolve_into(g_VLMCoordrefPackage.get_description, library, "VL_coordref_get_description");
  resolve_into(g_VLMCoordrefPackage.get_id, library, "VL_coordref_get_id");
  resolve_into(g_VLMCoordrefPackage.get_m, library, "VL_coordref_get_m");
  resolve_into(g_VLMCoordrefPackage.get_m_range, library, "VL_coordref_get_m_range");
  resolve_into(g_VLMCoordrefPackage.get_xy, library, "VL_coordref_get_xy");
  resolve_into(g_VLMCoordrefPackage.get_xy_envelope, library, "VL_coordref_get_xy_envelope");
  resolve_into(g_VLMCoordrefPackage.get_z, library, "VL_coordref_get_z");
  resolve_into(g_VLMCoordrefPackage.get_z_range, library, "VL_coordref_get_z_range");
  resolve_into(g_VLMCoordrefPackage.set_coordsys, library, "VL_coordref_set_coordsys");
  resolve_into(g_VLMCoordrefPackage.set_by_description, library, "VL_coordref_set_by_description");
  resolve_into(g_VLMCoordrefPackage.set_by_id, library, "VL_coordref_set_by_id");
  resolve_into(g_VLMCoordrefPackage.set_m, library, "VL_coordref_set_m");
  resolve_into(g_VLMCoordrefPackage.set_m_by_range, library, "VL_coordref_set_m_by_range");
  resolve_into(g_VLMCoordrefPackage.set_xy, library, "VL_coordref_set_xy");
  resolve_into(g_VLMCoordrefPackage.set_xy_by_envelope, library, "VL_coordref_set_xy_by_envelope");
  resolve_into(g_VLMCoordrefPackage.set_z, library, "VL_coordref_set_z");
  resolve_into(g_VLMCoordrefPackage.set_z_by_range, library, "VL_coordref_set_z_by_range");
  resolve_into(g_metadata_create, library, "VL_metadatainfo_create");
  resolve_into(g_metadata_free, library, "VL_metadatainfo_free");
  resolve_into(g_metadata_get_property, library, "VL_metadatainfo_get_property");
  resolve_into(g_metadata_get_value, library, "VL_metadatainfo_get_value");
  resolve_into(g_metadata_duplicate, library, "VL_metadatainfo_duplicate");
  resolve_into(g_metadata_set_property, library, "VL_metadatainfo_set_property");
  resolve_into(g_metadata_set_value, library, "VL_metadatainfo_set_value");
  g_VLMShapeBasicPackage.free = shape_free;
  g_VLMShapeBasicPackage.free_array = shape_free_array;
  g_VLMCoordrefPackage.free = coordref_free;
  g_loaded = true;
  return 0;
}

extern "C" int32_t LE_instance_set_package_shape_basic_VLM(LE_INSTANCE *instance)
{
  const int32_t status = _LE_load_VLM_library();
  if (status != 0)
    return status;
  return LE_instance_set_package(instance, LE_PACKAGE_SHAPE, &g_VLMShapeBasicPackage);
}

extern "C" int32_t LE_instance_set_package_coordref_VLM(LE_INSTANCE *instance)
{
  const int32_t status = _LE_load_VLM_library();
  if (status != 0)
    return status;
  return LE_instance_set_package(instance, LE_PACKAGE_COORDREF, &g_VLMCoordrefPackage);
}

extern "C" int32_t LE_instance_set_package_property_VLM(LE_INSTANCE *instance)
{
  const int32_t status = _LE_load_VLM_library();
  if (status != 0)
    return status;
  return LE_instance_set_package(instance, LE_PACKAGE_PROPERTY, &g_VLMPropertyPackage);
}
