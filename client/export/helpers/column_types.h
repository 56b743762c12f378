// Column type codes of column definitions.
#ifndef VLM_EXPORT_COLUMN_TYPES_H
#define VLM_EXPORT_COLUMN_TYPES_H

#include <cstdint>

namespace vlmx_type
{

constexpr int32_t kInt16 = 1;
constexpr int32_t kInt32 = 2;
constexpr int32_t kFloat32 = 3;
constexpr int32_t kFloat64 = 4;
constexpr int32_t kString = 5;
constexpr int32_t kBlob = 6;
constexpr int32_t kDate = 7;
constexpr int32_t kShape = 8;
constexpr int32_t kRaster = 9;
constexpr int32_t kXml = 10;
constexpr int32_t kInt64 = 11;
constexpr int32_t kUuid = 12;
constexpr int32_t kClob = 13;
constexpr int32_t kNString = 14;
constexpr int32_t kNClob = 15;

// Geometry type codes that some DBMS report for a spatial column.
inline bool is_shape(int32_t type)
{
  return type == kShape || (type >= 20 && type <= 31);
}

inline bool is_large_object(int32_t type)
{
  return type == kBlob || type == kClob || type == kNClob;
}

} // namespace vlmx_type

#endif
