// Records, shapes and imports of the conversion tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "gk_binary.h"
#include "gk_coordref.h"
#include "gk_shape.h"
#include "gk_text.h"
#include "layers/sdo_geometry/sdo_geometry.h"
#include "layers/sdo_geometry/sdo_import.h"
#include "shape_buffer_builder.h"

inline bool operator==(const sdoTRIPLET &a, const sdoTRIPLET &b)
{
  return a.offset == b.offset && a.etype == b.etype && a.interpretation == b.interpretation;
}
inline void PrintTo(const sdoTRIPLET &t, std::ostream *os)
{
  *os << "(" << t.offset << ", " << t.etype << ", " << t.interpretation << ")";
}

namespace sdo_test
{

struct RecordFree {
  void operator()(sdoGEOMETRY *record) const
  {
    sdoGEOMETRY_Free(record);
  }
};
using Record = std::unique_ptr<sdoGEOMETRY, RecordFree>;

struct ShapeFree {
  void operator()(GkShape *shape) const
  {
    GkShapeFree(shape);
  }
};
using Shape = std::unique_ptr<GkShape, ShapeFree>;

// A record of the given arrays in a layer with the given flags.
inline Record make_sdo(uint32_t gtype, const std::vector<sdoTRIPLET> &elements,
                       const std::vector<double> &ordinates, bool layer_z = false,
                       bool layer_m = false)
{
  Record record(sdo::make_record(gtype, elements, ordinates, {}));
  record->has_z = layer_z;
  record->has_m = layer_m;
  return record;
}

struct Imported {
  Bytes bytes;
  int32_t type;
  int32_t orientation_unknown;
};

// The shape buffer of a record, through a buffer of `capacity` bytes;
// *type starts at -1 so that a collection's untouched type shows.
inline Imported import_record(sdoGEOMETRY *record, int32_t capacity = 0)
{
  uint8_t *buffer = capacity > 0 ? static_cast<uint8_t *>(std::malloc(capacity)) : nullptr;
  int32_t size = -1, type = -1, unknown = -1;
  ImportFromSDOGeometry(record, &capacity, &buffer, &size, &type, &unknown);
  Imported imported{Bytes(buffer, buffer + (size > 0 ? size : 0)), type, unknown};
  std::free(buffer);
  return imported;
}

// Origins -1000 and a thousand system units per plane unit, for x, y, z
// and measures.
inline const VL_COORDREF *test_coordref()
{
  static VL_COORDREF *coordref = [] {
    VL_COORDREF *made = nullptr;
    GkCoordRefCreate(&made);
    GkCoordRefSetXY(made, -1000, -1000, 1000);
    GkCoordRefSetZ(made, -1000, 1000);
    GkCoordRefSetM(made, 0, 1000);
    return made;
  }();
  return coordref;
}

inline Shape shape_from_text(const char *text)
{
  GkShape *shape = nullptr;
  EXPECT_EQ(GkShapeCreate(test_coordref(), &shape), GK_SUCCESS);
  GK_SQL_TYPE type = 0;
  EXPECT_EQ(GkShapeFromText(0, text, &type, shape), GK_SUCCESS) << text;
  return Shape(shape);
}

inline Bytes binary_of(GkShape *shape)
{
  int32_t size = 0;
  EXPECT_EQ(GkShapeGetBinarySize(shape, &size), GK_SUCCESS);
  Bytes bytes(static_cast<size_t>(size));
  EXPECT_EQ(GkShapeToBinaryByteOrder(shape, size, &size, bytes.data()), GK_SUCCESS);
  return bytes;
}

// The shape of an imported buffer as the layer reader builds it: areas
// through the trusted reader, the rest through the binary reader.
inline Shape shape_of(const Bytes &bytes)
{
  GkShape *shape = nullptr;
  EXPECT_EQ(GkShapeCreate(test_coordref(), &shape), GK_SUCCESS);
  int32_t type = 0;
  std::memcpy(&type, bytes.data(), sizeof type);
  const auto size = static_cast<int32_t>(bytes.size());
  if ((type & 0xff) == GK_BINARY_AREA || (type & 0xff) == (GK_BINARY_GENERAL_AREA & 0xff)) {
    EXPECT_EQ(GkShapePolygonFromTrustedBinary(bytes.data(), size, shape), GK_SUCCESS);
  } else {
    EXPECT_EQ(GkShapeFromBinaryByteOrder(bytes.data(), size, &type, shape, 0), GK_SUCCESS);
  }
  return Shape(shape);
}

template <typename T> T value_at(const Bytes &bytes, size_t offset)
{
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

inline std::vector<sdoTRIPLET> elements_of(const sdoGEOMETRY *record)
{
  return std::vector<sdoTRIPLET>(record->elements, record->elements + record->element_count);
}
inline std::vector<double> ordinates_of(const sdoGEOMETRY *record)
{
  return std::vector<double>(record->ordinates, record->ordinates + record->ordinate_count);
}

inline void expect_near(const std::vector<double> &actual, const std::vector<double> &expected,
                        double tolerance = 1e-9)
{
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i)
    EXPECT_NEAR(actual[i], expected[i], tolerance) << "ordinate " << i;
}

} // namespace sdo_test
