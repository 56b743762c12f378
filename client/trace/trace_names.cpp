// Name tables of the API trace: exact values to words, "UNKNOWN" (or the
// table's own word) for anything else.
#include "trace/trace_names.h"

namespace vlm::trace
{
namespace
{

struct Word {
  int32_t value;
  const char *word;
};

template <size_t N>
const char *lookup(const Word (&table)[N], int32_t value, const char *other = "UNKNOWN")
{
  for (const Word &entry : table)
    if (entry.value == value)
      return entry.word;
  return other;
}

template <size_t N> std::string bit_words(const Word (&table)[N], int32_t mask)
{
  std::string words;
  for (const Word &entry : table)
    if ((mask & entry.value) != 0) {
      words += entry.word;
      words += ' ';
    }
  return words;
}

constexpr Word column_types[] = {
    {1, "VL_INT16_TYPE"},
    {2, "VL_INT32_TYPE"},
    {3, "VL_FLOAT32_TYPE"},
    {4, "VL_FLOAT64_TYPE"},
    {5, "VL_STRING_TYPE"},
    {6, "VL_BLOB_TYPE"},
    {7, "VL_DATE_TYPE"},
    {8, "VL_SHAPE_TYPE"},
    {9, "VL_RASTER_TYPE"},
    {10, "VL_XML_TYPE"},
    {11, "VL_INT64_TYPE"},
    {12, "VL_UUID_TYPE"},
    {13, "VL_CLOB_TYPE"},
    {14, "VL_NSTRING_TYPE"},
    {15, "VL_NCLOB_TYPE"},
    {20, "VL_POINT_TYPE"},
    {21, "VL_CURVE_TYPE"},
    {22, "VL_LINESTRING_TYPE"},
    {23, "VL_SURFACE_TYPE"},
    {24, "VL_POLYGON_TYPE"},
    {25, "VL_GEOMETRYCOLLECTION_TYPE"},
    {26, "VL_MULTISURFACE_TYPE"},
    {27, "VL_MULTICURVE_TYPE"},
    {28, "VL_MULTIPOINT_TYPE"},
    {29, "VL_MULTILINESTRING_TYPE"},
    {30, "VL_MULTIPOLYGON_TYPE"},
    {31, "VL_GEOMETRY_TYPE"},
};

constexpr Word shape_types[] = {
    {0, "NIL"},          {1, "POINT"},         {2, "LINE"},         {4, "SIMPLE_LINE"},
    {8, "AREA"},         {257, "MULTI_POINT"}, {258, "MULTI_LINE"}, {260, "MULTI_SIMPLE_LINE"},
    {264, "MULTI_AREA"},
};

constexpr Word shape_type_bits[] = {
    {0x1, "NIL"},         {0x2, "POINT"}, {0x4, "LINE"},
    {0x8, "SIMPLE_LINE"}, {0x10, "AREA"}, {0x40000, "MULTI_PART"},
};

constexpr Word privilege_bits[] = {
    {0x2, "SELECT"},
    {0x4, "UPDATE"},
    {0x8, "INSERT"},
    {0x10, "DELETE"},
};

constexpr Word concurrency_policies[] = {
    {0, "VL_UNPROTECTED_POLICY"},
    {1, "VL_ONE_THREAD_POLICY"},
    {2, "VL_TRYLOCK_POLICY"},
    {3, "VL_LOCK_POLICY"},
};

constexpr Word rowid_column_types[] = {
    {1, "VL_REGISTRATION_ROW_ID_COLUMN_TYPE_VLM"},
    {2, "VL_REGISTRATION_ROW_ID_COLUMN_TYPE_USER"},
    {3, "VL_REGISTRATION_ROW_ID_COLUMN_TYPE_NONE"},
};

constexpr Word justifications[] = {
    {1, "VL_ANNO_UPPER_LEFT"},  {2, "VL_ANNO_UPPER_CENTER"},  {3, "VL_ANNO_UPPER_RIGHT"},
    {4, "VL_ANNO_CENTER_LEFT"}, {5, "VL_ANNO_CENTER_CENTER"}, {6, "VL_ANNO_CENTER_RIGHT"},
    {7, "VL_ANNO_LOWER_LEFT"},  {8, "VL_ANNO_LOWER_CENTER"},  {9, "VL_ANNO_LOWER_RIGHT"},
};

constexpr Word rotation_types[] = {
    {0, "VL_DEFAULT_ROTATION"},
    {1, "VL_LEFT_HAND_ROTATION"},
    {2, "VL_RIGHT_HAND_ROTATION"},
};

constexpr Word build_modes[] = {
    {0, "VL_Build_Polygons_From_All_Rings"},
    {1, "VL_Build_CounterClockwise_Polygons"},
    {2, "VL_Build_Polygons_From_CounterClockwise_Rings"},
    {3, "VL_Build_Polygons_From_Clockwise_Rings"},
    {4, "VL_Build_SimpleLines"},
};

constexpr Word stream_operations[] = {
    {0, "STREAM_DELETE_ROW"},    {1, "STREAM_FETCH_ROW"}, {2, "STREAM_INSERT_ROW"},
    {4, "STREAM_LAYER_QUERY"},   {5, "STREAM_LOG_QUERY"}, {6, "STREAM_NONE"},
    {7, "STREAM_PREPARE_SQL"},   {8, "STREAM_SET_ROW"},   {10, "STREAM_UPDATE_ROW"},
    {11, "STREAM_UPDATE_TABLE"},
};

constexpr Word stream_states[] = {
    {0, "STREAM_CLOSED"},  {1, "STREAM_INACTIVE"}, {2, "STREAM_INITIALIZE"},
    {3, "STREAM_EXECUTE"}, {4, "STREAM_FETCH"},    {5, "STREAM_FINISHED"},
};

constexpr Word instance_system_modes[] = {
    {1, "VL_INSTANCE_ACCEPTING"},
    {2, "VL_INSTANCE_BLOCKING"},
};

constexpr Word instance_layer_locks[] = {
    {0, "VL_INSTANCE_LAYER_READ_LOCK"}, {1, "VL_INSTANCE_LAYER_WRITE_LOCK"},
    {2, "VL_INSTANCE_AREA_READ_LOCK"},  {3, "VL_INSTANCE_AREA_WRITE_LOCK"},
    {4, "VL_INSTANCE_AUTO_LOCK"},
};

constexpr Word state_locks[] = {
    {0, "VL_STATE_TREE_SHARED_LOCK"}, {1, "VL_STATE_TREE_EXCLUSIVE_LOCK"},
    {2, "VL_STATE_SHARED_LOCK"},      {3, "VL_STATE_EXCLUSIVE_LOCK"},
    {4, "VL_STATE_SHARED_AUTOLOCK"},  {5, "VL_STATE_EXCLUSIVE_AUTOLOCK"},
};

constexpr Word layer_locks[] = {{1, "VL_WRITE_LOCK"}, {2, "VL_READ_LOCK"}};

constexpr Word table_locks[] = {
    {1, "VL_TABLE_SHARED_SCHEMA_LOCK"},
    {2, "VL_TABLE_EXCLUSIVE_SCHEMA_LOCK"},
};

constexpr Word object_locks[] = {
    {0, "VL_OBJECTLOCK_SHARED_LOCK"},
    {1, "VL_OBJECTLOCK_EXCLUSIVE_LOCK"},
    {2, "VL_OBJECTLOCK_EXCLUSIVE_AUTOLOCK"},
    {99, "VL_OBJECTLOCK_NO_LOCK_SET"},
};

constexpr Word version_locks[] = {
    {0, "VL_VERSION_SHARED_LOCK"},
    {1, "VL_VERSION_EXCLUSIVE_LOCK"},
    {2, "VL_VERSION_EXCLUSIVE_AUTOLOCK"},
};

constexpr Word search_methods[] = {
    {0, "SM_ENVP"},      {1, "SM_ENVP_BY_GRID"}, {2, "SM_CP"},         {3, "SM_LCROSS"},
    {4, "SM_COMMON"},    {5, "SM_CP_OR_LCROSS"}, {6, "SM_ET_OR_AI"},   {7, "SM_AI"},
    {8, "SM_AI_NO_ET"},  {9, "SM_PC"},           {10, "SM_SC"},        {11, "SM_PC_NO_ET"},
    {12, "SM_SC_NO_ET"}, {13, "SM_PIP"},         {15, "SM_IDENTICAL"},
};

constexpr Word query_types[] = {
    {1, "VL_QUERYTYPE_ATTRIBUTE_FIRST"},
    {2, "VL_QUERYTYPE_JFA"},
    {3, "VL_QUERYTYPE_JSF"},
    {4, "VL_QUERYTYPE_JSFA"},
    {5, "VL_QUERYTYPE_V3"},
};

constexpr Word transform_types[] = {
    {0, "VL_TRANSFORM_UNKNOWN"},    {1, "VL_TRANSFORM_PLANER"}, {2, "VL_TRANSFORM_PROJECTIVE"},
    {3, "VL_TRANSFORM_POLYNOMIAL"}, {4, "VL_TRANSFORM_CUSTOM"},
};

constexpr Word file_object_types[] = {
    {1, "VL_FILEINFO_OBJECT_TYPE_EXPORT_FMT"},
    {2, "VL_FILEINFO_OBJECT_TYPE_SHAPEFILE"},
    {3, "VL_FILEINFO_OBJECT_TYPE_COVERAGE"},
};

} // namespace

const char *column_type_name(int32_t type)
{
  return lookup(column_types, type);
}
const char *shape_type_name(int32_t type)
{
  return lookup(shape_types, type);
}
std::string shape_type_mask_words(int32_t mask)
{
  return bit_words(shape_type_bits, mask);
}
std::string privilege_words(int32_t mask)
{
  return bit_words(privilege_bits, mask);
}
const char *concurrency_policy_name(int32_t policy)
{
  return lookup(concurrency_policies, policy);
}
const char *rowid_column_type_name(int32_t type)
{
  return lookup(rowid_column_types, type);
}
const char *anno_justification_name(int32_t justification)
{
  return lookup(justifications, justification);
}
const char *rotation_type_name(int32_t type)
{
  return lookup(rotation_types, type, "UKNOWN");
}
const char *build_mode_name(int32_t mode)
{
  return lookup(build_modes, mode);
}
const char *stream_operation_name(int32_t operation)
{
  return lookup(stream_operations, operation);
}
const char *stream_state_name(int32_t state)
{
  return lookup(stream_states, state);
}
const char *instance_system_mode_name(int32_t mode)
{
  return lookup(instance_system_modes, mode);
}
const char *instance_layer_lock_name(int32_t type)
{
  return lookup(instance_layer_locks, type);
}
const char *state_lock_name(int16_t type)
{
  return lookup(state_locks, type);
}
const char *layer_lock_name(int32_t type)
{
  return lookup(layer_locks, type);
}
const char *table_lock_name(int32_t type)
{
  return lookup(table_locks, type);
}
const char *object_lock_name(int16_t type)
{
  return lookup(object_locks, type);
}
const char *version_lock_name(int16_t type)
{
  return lookup(version_locks, type);
}
const char *search_method_name(int32_t method)
{
  return lookup(search_methods, method);
}
const char *query_type_name(int32_t type)
{
  return lookup(query_types, type);
}
const char *transform_type_name(int32_t type)
{
  return lookup(transform_types, type, "INVALID");
}
const char *file_object_type_name(int32_t type)
{
  return lookup(file_object_types, type, "VL_FILEINFO_OBJECT_TYPE *Unknown*");
}

} // namespace vlm::trace
