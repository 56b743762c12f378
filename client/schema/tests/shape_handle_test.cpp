// The client shape handle: nothing made without a connection, how
// annotation and CAD data follow a shape through each class of operation,
// the CAD lock, copies, arrays, frees that leave foreign records alone, and
// the projection of an annotated shape with its text height and offsets.
#include "shape_fixtures.h"

#include "gk_coordref.h"
#include "gk_shape.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace shape_handle_test
{
namespace
{

using namespace shape_fixtures;

class ShapeHandle : public WithConnection
{
};

VL_ANNO *anno_of(double height, double x_offset, double y_offset)
{
  VL_ANNO *anno = nullptr;
  EXPECT_EQ(VL_anno_create(&anno), 0);
  EXPECT_EQ(VL_anno_set_text_size(anno, height, 0), 0);
  EXPECT_EQ(VL_anno_set_offset(anno, x_offset, y_offset), 0);
  EXPECT_EQ(VL_anno_set_text(anno, "Main St"), 0);
  return anno;
}

VL_CAD *cad_of(const char *bytes)
{
  VL_CAD *cad = nullptr;
  EXPECT_EQ(VL_cad_create(&cad), 0);
  const auto length = static_cast<int32_t>(std::strlen(bytes));
  EXPECT_EQ(VLS_cad_allocate_buffer(cad, length), 0);
  std::memcpy(cad->cad_buffer, bytes, static_cast<size_t>(length));
  cad->cad_length = length;
  return cad;
}

// Gives the shape an annotation and CAD data.
void attach_both(VL_SHAPE *shape)
{
  VL_ANNO *anno = anno_of(2, 0, 0);
  VL_CAD *cad = cad_of("abc");
  ASSERT_EQ(VL_shape_set_anno(shape, anno), 0);
  ASSERT_EQ(VL_shape_set_cad(shape, cad), 0);
  VL_anno_free(anno);
  VL_cad_free(cad);
}

TEST(ShapeHandleWithoutConnection, NothingIsMadeOrFreed)
{
  VL_SHAPE *shape = nullptr;
  EXPECT_EQ(VL_shape_create(nullptr, &shape), -5);
  EXPECT_EQ(shape, nullptr);
  VL_CAD *cad = nullptr;
  EXPECT_EQ(VL_cad_create(&cad), -5);
  VL_ANNO *anno = nullptr;
  EXPECT_EQ(VL_anno_create(&anno), -5);
  VL_SHAPE fake{};
  VL_shape_free(&fake);
  EXPECT_EQ(VL_shape_is_nil(&fake), 0);
  EXPECT_EQ(VL_shape_has_anno(&fake), 0); // answers without a connection
  EXPECT_EQ(VL_shape_make_nil(&fake), -5);
}

TEST_F(ShapeHandle, EachClassOfOperationTreatsTheTargetsAnnotationAndCad)
{
  Shape source = square_with_hole();
  VL_ANNO *anno = anno_of(2, 0, 0);
  ASSERT_EQ(VL_shape_set_anno(source.get(), anno), 0);
  VL_anno_free(anno);

  // Derived from one source: the source's annotation, no CAD.
  Shape built = nil_shape(1000);
  attach_both(built.get());
  Shape ring = nil_shape(1000);
  const VL_POINT points[] = {{0, 0}, {0, 5}, {5, 5}, {5, 0}, {0, 0}};
  ASSERT_EQ(VL_shape_generate_line(5, 1, nullptr, points, nullptr, nullptr, ring.get()), 0);
  ASSERT_EQ(VL_shape_set_anno(ring.get(), source->anno), 0);
  ASSERT_EQ(VL_shape_build(ring.get(), VL_Build_Polygons_From_All_Rings, 0, 0, built.get()), 0);
  EXPECT_EQ(VL_shape_is_polygon(built.get()), 1);
  ASSERT_EQ(VL_shape_has_anno(built.get()), 1);
  EXPECT_STREQ(built->anno->text, "Main St");
  EXPECT_EQ(built->cad, nullptr);

  // New geometry: neither.
  Shape read = nil_shape(1000);
  attach_both(read.get());
  ASSERT_EQ(VL_shape_generate_from_text("POINT (1 2)", read.get()), 0);
  EXPECT_EQ(VL_shape_has_anno(read.get()), 0);
  EXPECT_EQ(read->cad, nullptr);

  // A failed call leaves both.
  attach_both(read.get());
  EXPECT_EQ(VL_shape_generate_from_text("POINT (1", read.get()), -207);
  EXPECT_EQ(VL_shape_has_anno(read.get()), 1);
  EXPECT_EQ(VL_shape_has_cad(read.get()), 1);

  // A copy takes both, and a source without CAD data takes the target's.
  Shape copy = nil_shape(1000);
  ASSERT_EQ(VL_shape_duplicate(read.get(), copy.get()), 0);
  ASSERT_NE(copy->cad, nullptr);
  EXPECT_EQ(copy->cad->cad_length, 3);
  EXPECT_EQ(std::memcmp(copy->cad->cad_buffer, "abc", 3), 0);
  EXPECT_NE(copy->anno, read->anno);
  ASSERT_EQ(VL_shape_duplicate(source.get(), copy.get()), 0);
  EXPECT_EQ(copy->cad, nullptr);
  EXPECT_EQ(VL_shape_has_anno(copy.get()), 1);
}

TEST_F(ShapeHandle, AnEmptiedCadRecordStillLocksTheShapeAgainstEditing)
{
  Shape shape = square_with_hole();
  Shape part = square_with_hole();
  VL_CAD *cad = cad_of("xyz");
  ASSERT_EQ(VL_shape_set_cad(shape.get(), cad), 0);
  EXPECT_EQ(VL_shape_make_nil(shape.get()), -84);
  ASSERT_EQ(VL_shape_set_cad(shape.get(), nullptr), 0);
  EXPECT_EQ(VL_shape_has_cad(shape.get()), 0);
  ASSERT_NE(shape->cad, nullptr);
  EXPECT_EQ(VL_shape_make_nil(shape.get()), 0);
  EXPECT_EQ(VL_shape_is_nil(shape.get()), 1);
  EXPECT_EQ(VL_shape_add_part(part.get(), shape.get()), -84);
  EXPECT_EQ(VL_shape_set_coordref(shape.get(), shape->geometry.coordRef), -84);
  VL_cad_free(cad);
}

TEST_F(ShapeHandle, CadBytesAreReadBackIntoTheCallersRecordAndBadRecordsAreRefused)
{
  Shape shape = point_at(1, 1);
  VL_CAD *out = nullptr;
  ASSERT_EQ(VL_cad_create(&out), 0);
  EXPECT_EQ(VL_shape_get_cad(shape.get(), out), -120);
  VL_CAD *cad = cad_of("0123456789");
  ASSERT_EQ(VL_shape_set_cad(shape.get(), cad), 0);
  ASSERT_EQ(VL_shape_get_cad(shape.get(), out), 0);
  EXPECT_EQ(out->cad_length, 10);
  EXPECT_EQ(std::memcmp(out->cad_buffer, "0123456789", 10), 0);
  // A length past the record's own buffer is not read.
  cad->cad_length = cad->cad_buffer_size + 1;
  EXPECT_EQ(VL_shape_set_cad(shape.get(), cad), -66);
  cad->cad_length = 10;
  VL_CAD fake{};
  fake.cad_length = 4;
  EXPECT_EQ(VL_shape_set_cad(shape.get(), &fake), -125);
  EXPECT_EQ(VL_shape_get_cad(shape.get(), &fake), -125);
  EXPECT_EQ(VL_shape_get_cad(nullptr, out), -134);
  VL_cad_free(cad);
  VL_cad_free(out);
}

TEST_F(ShapeHandle, CadBuffersGrowKeepingWhatTheyHold)
{
  VL_CAD *cad = nullptr;
  ASSERT_EQ(VL_cad_create(&cad), 0);
  EXPECT_EQ(VLS_cad_info_ok(cad), 0);
  EXPECT_EQ(VLS_cad_allocate_buffer(cad, 0), 0);
  EXPECT_EQ(cad->cad_buffer, nullptr);
  ASSERT_EQ(VLS_cad_allocate_buffer(cad, 100), 0);
  for (int i = 0; i < 100; ++i)
    ASSERT_EQ(cad->cad_buffer[i], 0);
  std::memset(cad->cad_buffer, 7, 100);
  const unsigned char *first = cad->cad_buffer;
  ASSERT_EQ(VLS_cad_allocate_buffer(cad, 50), 0);
  EXPECT_EQ(cad->cad_buffer, first);
  EXPECT_EQ(cad->cad_buffer_size, 100);
  ASSERT_EQ(VLS_cad_allocate_buffer(cad, 150), 0);
  EXPECT_EQ(cad->cad_buffer_size, 150);
  for (int i = 0; i < 100; ++i)
    ASSERT_EQ(cad->cad_buffer[i], 7);
  EXPECT_EQ(cad->cad_length, 0);
  std::memcpy(cad->tag, "XyZ", 4);
  EXPECT_EQ(VLS_cad_allocate_buffer(cad, 200), -125);
  EXPECT_EQ(cad->cad_buffer_size, 150);
  VL_cad_free(cad); // not a CAD record any more: left alone
  std::memcpy(cad->tag, "CaD", 4);
  VL_cad_free(cad);
}

TEST_F(ShapeHandle, FreesLeaveRecordsOfAnotherKindAlone)
{
  // Each is freed only by its own free; the others see a foreign tag.
  VL_ANNO *anno = nullptr;
  ASSERT_EQ(VL_anno_create(&anno), 0);
  VL_cad_free(reinterpret_cast<VL_CAD *>(anno));
  VL_shape_free(reinterpret_cast<VL_SHAPE *>(anno));
  EXPECT_EQ(VLS_anno_info_ok(anno), 0);
  VL_CAD *cad = nullptr;
  ASSERT_EQ(VL_cad_create(&cad), 0);
  VL_anno_free(reinterpret_cast<VL_ANNO *>(cad));
  EXPECT_EQ(VLS_cad_info_ok(cad), 0);
  VL_anno_free(anno);
  VL_cad_free(cad);
}

TEST_F(ShapeHandle, ArraysAreFreedWholeWithWhatTheirShapesOwn)
{
  VL_shape_free_array(0, nullptr);
  auto *block = static_cast<VL_SHAPE *>(std::calloc(2, sizeof(VL_SHAPE)));
  auto **list = static_cast<VL_SHAPE **>(std::calloc(2, sizeof(VL_SHAPE *)));
  ASSERT_NE(block, nullptr);
  ASSERT_NE(list, nullptr);
  for (int i = 0; i < 2; ++i) {
    VL_SHAPE *made = point_at(i, i).release();
    list[i] = &block[i];
    std::memcpy(&block[i], made, sizeof(VL_SHAPE)); // what it owns moves into the block
    std::free(made);
  }
  ASSERT_EQ(VL_anno_create(&block[1].anno), 0);
  VL_shape_free_array(2, list); // ASan reports what is left
}

TEST_F(ShapeHandle, AnnotationIsCopiedChecksItsShapesAndIsRemoved)
{
  Shape shape = point_at(1, 1);
  EXPECT_EQ(VL_shape_set_anno(shape.get(), nullptr), 0); // none to remove
  VL_ANNO *anno = anno_of(2, 0, 0);
  Shape leader = nil_shape(10);
  const VL_POINT ends[] = {{1, 1}, {2, 2}};
  ASSERT_EQ(VL_shape_generate_line(2, 1, nullptr, ends, nullptr, nullptr, leader.get()), 0);
  ASSERT_EQ(VL_anno_set_leader(anno, leader.get()), 0);
  EXPECT_EQ(VL_shape_set_anno(shape.get(), anno), -138); // another reference
  EXPECT_EQ(VL_shape_has_anno(shape.get()), 0);
  Shape nil = nil_shape();
  ASSERT_EQ(VL_anno_set_leader(anno, nil.get()), 0);
  ASSERT_EQ(VL_shape_set_anno(shape.get(), anno), 0);
  EXPECT_NE(shape->anno, anno);
  VL_ANNO *out = nullptr;
  ASSERT_EQ(VL_anno_create(&out), 0);
  ASSERT_EQ(VL_shape_get_anno(shape.get(), out), 0);
  EXPECT_STREQ(out->text, "Main St");
  VL_ANNO bad{};
  EXPECT_EQ(VL_shape_set_anno(shape.get(), &bad), -71);
  EXPECT_EQ(VL_shape_get_anno(shape.get(), &bad), -71);
  ASSERT_EQ(VL_shape_set_anno(shape.get(), nullptr), 0);
  EXPECT_EQ(VL_shape_get_anno(shape.get(), out), -3);
  VL_anno_free(out);
  VL_anno_free(anno);
}

// A transverse Mercator reference whose plane unit is `unit` metres, with
// 1000 steps a plane unit from a false origin of 0.
VL_COORDREF *mercator_in(const char *unit_name, double unit)
{
  const std::string text =
      std::string("PROJCS[\"TM\",GEOGCS[\"GCS_WGS_1984\",DATUM[\"D_WGS_1984\",SPHEROID["
                  "\"WGS_1984\",6378137.0,298.257223563]],PRIMEM[\"Greenwich\",0.0],UNIT["
                  "\"Degree\",0.0174532925199433]],PROJECTION[\"Transverse_Mercator\"],"
                  "PARAMETER[\"False_Easting\",0.0],PARAMETER[\"False_Northing\",0.0],"
                  "PARAMETER[\"Central_Meridian\",0.0],PARAMETER[\"Scale_Factor\",1.0],"
                  "PARAMETER[\"Latitude_Of_Origin\",0.0],UNIT[\"") +
      unit_name + "\"," + std::to_string(unit) + "]]";
  VL_COORDREF *coordref = nullptr;
  EXPECT_EQ(VL_coordref_create(&coordref), 0);
  EXPECT_EQ(VL_coordref_set_by_description(coordref, text.c_str()), 0);
  EXPECT_EQ(VL_coordref_set_xy(coordref, 0, 0, 1000), 0);
  return coordref;
}

TEST_F(ShapeHandle, ProjectionCarriesTextHeightAndOffsetsInPlaneUnits)
{
  // From metres into half metres: 2 source units are 4 target units (to
  // within the centimetre the road through geographic coordinates keeps).
  // An offset is converted like a coordinate from 0, so one at or below
  // -0.5 / units cannot be.
  struct Case {
    double x_offset;
    double y_offset;
    VL_ERROR_CODE expected;
  } cases[] = {{0, 0, 0}, {3, 4, 0}, {-1, 2, -139}, {-0.0005, 1, -139}};
  VL_COORDREF *metres = mercator_in("Meter", 1.0);
  VL_COORDREF *halves = mercator_in("Half", 0.5);
  for (const Case &k : cases) {
    SCOPED_TRACE(k.x_offset);
    Shape source = nil_shape();
    ASSERT_EQ(VL_shape_set_coordref(source.get(), metres), 0);
    const VL_POINT at{10, 20};
    ASSERT_EQ(VL_shape_generate_point(1, &at, nullptr, nullptr, source.get()), 0);
    VL_ANNO *anno = anno_of(2, k.x_offset, k.y_offset);
    ASSERT_EQ(VL_shape_set_anno(source.get(), anno), 0);
    Shape target = nil_shape();
    EXPECT_EQ(VL_shape_change_coordref(source.get(), halves, nullptr, target.get()), k.expected);
    if (k.expected == 0) {
      VL_POINT moved{};
      int32_t rings[2] = {};
      EXPECT_EQ(VL_shape_get_points(target.get(), 1, VL_DEFAULT_ROTATION, rings, &moved, nullptr,
                                    nullptr),
                0);
      EXPECT_NEAR(moved.x, 20, 0.05);
      EXPECT_NEAR(moved.y, 40, 0.05);
      ASSERT_NE(target->anno, nullptr);
      EXPECT_NEAR(target->anno->height, 4, 0.05);
      EXPECT_NEAR(target->anno->x_offset, 2 * k.x_offset, 0.05);
      EXPECT_NEAR(target->anno->y_offset, 2 * k.y_offset, 0.05);
    }
    VL_anno_free(anno);
  }
  VL_coordref_free(metres);
  VL_coordref_free(halves);
}

TEST_F(ShapeHandle, ACadShapeIsNotProjected)
{
  Shape source = point_at(1, 1);
  VL_CAD *cad = nullptr;
  ASSERT_EQ(VL_cad_create(&cad), 0);
  ASSERT_EQ(VL_shape_set_cad(source.get(), cad), 0); // empty: only the lock
  EXPECT_EQ(source->cad, nullptr);
  source->cad = cad;
  Shape target = nil_shape();
  EXPECT_EQ(
      VL_shape_change_coordref(source.get(), target->geometry.coordRef, nullptr, target.get()),
      -84);
  EXPECT_EQ(VL_shape_change_coordref(nullptr, nullptr, nullptr, target.get()), -134);
}

} // namespace
} // namespace shape_handle_test
