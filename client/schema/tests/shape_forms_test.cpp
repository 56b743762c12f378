// Shapes through their text, well-known binary and stored binary forms and
// back, and the readers' bounds: a form is read no further than its own
// counts declare, and counts the bytes cannot hold are refused.
#include "shape_fixtures.h"

#include "schema/shapes/form_lengths.h"

#include <cstring>
#include <string>
#include <vector>

namespace shape_forms_test
{
namespace
{

using namespace shape_fixtures;

class ShapeForms : public WithConnection
{
};

Shape multipart_line()
{
  Shape line = nil_shape(1000);
  const VL_POINT points[] = {{0, 0}, {1, 1}, {2, 0}, {5, 5}, {6, 7}};
  const int32_t offsets[] = {0, 3};
  EXPECT_EQ(VL_shape_generate_simple_line(5, 2, offsets, points, nullptr, nullptr, line.get()), 0);
  return line;
}

std::vector<char> wkb_of(VL_SHAPE *shape)
{
  int32_t size = 0;
  EXPECT_EQ(VL_shape_get_WKB_size(shape, &size), 0);
  std::vector<char> bytes(static_cast<size_t>(size));
  int32_t written = 0;
  EXPECT_EQ(VL_shape_as_WKB(shape, size, &written, bytes.data()), 0);
  EXPECT_EQ(written, size);
  return bytes;
}

std::vector<char> binary_of(VL_SHAPE *shape)
{
  int32_t size = 0;
  EXPECT_EQ(VL_shape_get_binary_size(shape, &size), 0);
  std::vector<char> bytes(static_cast<size_t>(size));
  int32_t written = 0;
  EXPECT_EQ(VL_shape_as_binary(shape, size, &written, bytes.data()), 0);
  EXPECT_EQ(written, size);
  return bytes;
}

TEST_F(ShapeForms, EachFormGivesBackTheKindPartsAndPoints)
{
  std::vector<Shape> shapes;
  shapes.push_back(square_with_hole());
  shapes.push_back(multipart_line());
  shapes.push_back(point_at(3, 4));
  for (Shape &original : shapes) {
    const Outline expected = outline_of(original.get());
    SCOPED_TRACE(expected.kind);

    int32_t size = 0;
    ASSERT_EQ(VL_shape_get_text_size(original.get(), &size), 0);
    std::string text(static_cast<size_t>(size), '\0');
    ASSERT_EQ(VL_shape_as_text(original.get(), size, text.data()), 0);
    Shape from_text = nil_shape(1000);
    ASSERT_EQ(VL_shape_generate_from_text(text.c_str(), from_text.get()), 0) << text;
    expect_same_outline(outline_of(from_text.get()), expected);

    const std::vector<char> wkb = wkb_of(original.get());
    int32_t declared = 0;
    EXPECT_EQ(vls::shapes::wkb_length(reinterpret_cast<const uint8_t *>(wkb.data()),
                                      static_cast<int64_t>(wkb.size()), &declared),
              GK_SUCCESS);
    EXPECT_EQ(declared, static_cast<int32_t>(wkb.size()));
    Shape from_wkb = nil_shape(1000);
    ASSERT_EQ(VL_shape_generate_from_WKB(wkb.data(), from_wkb.get()), 0);
    expect_same_outline(outline_of(from_wkb.get()), expected);

    const std::vector<char> binary = binary_of(original.get());
    EXPECT_EQ(vls::shapes::binary_length(reinterpret_cast<const uint8_t *>(binary.data()),
                                         static_cast<int64_t>(binary.size()), &declared),
              GK_SUCCESS);
    EXPECT_EQ(declared, static_cast<int32_t>(binary.size()));
    Shape from_binary = nil_shape(1000);
    ASSERT_EQ(VL_shape_generate_from_binary(binary.data(), from_binary.get()), 0);
    expect_same_outline(outline_of(from_binary.get()), expected);
  }
}

const char *chars(const std::vector<uint8_t> &bytes)
{
  return reinterpret_cast<const char *>(bytes.data());
}

int32_t size_of(const std::vector<uint8_t> &bytes)
{
  return static_cast<int32_t>(bytes.size());
}

// Bytes of a little-endian 32-bit value.
void put_u32(std::vector<uint8_t> &bytes, uint32_t value)
{
  for (int i = 0; i < 4; ++i)
    bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

TEST_F(ShapeForms, CountsTheBytesCannotHoldAreRefusedBeforeAnythingIsRead)
{
  // A line string announcing 2^28 points in 13 bytes; a polygon announcing
  // 2^30 rings; a multipolygon announcing 2^30 members.
  std::vector<uint8_t> line{1};
  put_u32(line, 2);
  put_u32(line, 1u << 28);
  std::vector<uint8_t> rings{1};
  put_u32(rings, 3);
  put_u32(rings, 1u << 30);
  std::vector<uint8_t> members{1};
  put_u32(members, 6);
  put_u32(members, 1u << 30);
  for (const auto *bytes : {&line, &rings, &members}) {
    int32_t length = 0;
    EXPECT_EQ(vls::shapes::wkb_length(bytes->data(), static_cast<int64_t>(bytes->size()), &length),
              GK_BUFFER_TOO_SMALL);
    EXPECT_EQ(length, 9);
    Shape shape = nil_shape(1000);
    EXPECT_EQ(VL_shape_generate_from_WKB_bytes(chars(*bytes), size_of(*bytes), shape.get()), -202);
  }
  // A byte order that is neither.
  std::vector<uint8_t> bad_order{7};
  put_u32(bad_order, 1);
  int32_t length = 0;
  EXPECT_EQ(vls::shapes::wkb_length(bad_order.data(), 5, &length), GK_INVALID_BYTE_ORDER);
  Shape shape = nil_shape(1000);
  EXPECT_EQ(VL_shape_generate_from_WKB_bytes(chars(bad_order), 5, shape.get()), -198);
  EXPECT_EQ(VL_shape_generate_from_WKB_bytes(chars(bad_order), -1, shape.get()), -66);

  // A stored area record announcing 2^29 points.
  std::vector<uint8_t> area;
  put_u32(area, 5);
  area.resize(area.size() + 32);
  put_u32(area, 1);
  put_u32(area, 1u << 29);
  EXPECT_EQ(vls::shapes::binary_length(area.data(), static_cast<int64_t>(area.size()), &length),
            GK_BUFFER_TOO_SMALL);
  EXPECT_EQ(length, 44);
  EXPECT_EQ(VL_shape_generate_from_binary_bytes(chars(area), size_of(area), shape.get()), -202);
}

TEST_F(ShapeForms, ATruncatedFormIsRefusedWhereverItEnds)
{
  Shape original = square_with_hole();
  const std::vector<char> wkb = wkb_of(original.get());
  const std::vector<char> binary = binary_of(original.get());
  for (size_t cut = 0; cut < wkb.size(); cut += 7) {
    Shape shape = nil_shape(1000);
    EXPECT_NE(VL_shape_generate_from_WKB_bytes(wkb.data(), static_cast<int32_t>(cut), shape.get()),
              0)
        << cut;
  }
  for (size_t cut = 0; cut < binary.size(); cut += 7) {
    Shape shape = nil_shape(1000);
    EXPECT_NE(
        VL_shape_generate_from_binary_bytes(binary.data(), static_cast<int32_t>(cut), shape.get()),
        0)
        << cut;
  }
}

TEST_F(ShapeForms, SizesAskForACellAndWritersForRoom)
{
  Shape shape = square_with_hole();
  EXPECT_EQ(VL_shape_get_text_size(shape.get(), nullptr), -65);
  EXPECT_EQ(VL_shape_get_WKB_size(shape.get(), nullptr), -65);
  EXPECT_EQ(VL_shape_get_binary_size(shape.get(), nullptr), -65);
  int32_t size = 0;
  EXPECT_EQ(VL_shape_get_text_size(nullptr, &size), -134);
  char small[8] = {};
  EXPECT_EQ(VL_shape_as_text(shape.get(), sizeof small, small), -203);
  EXPECT_EQ(VL_shape_as_text(nullptr, sizeof small, small), -134);
  int32_t written = 0;
  EXPECT_EQ(VL_shape_as_WKB(shape.get(), sizeof small, &written, small), -202);
  Shape nil = nil_shape();
  EXPECT_EQ(VL_shape_generate_from_WKB(nullptr, nil.get()), -65);
  EXPECT_EQ(VL_shape_generate_from_text("LINESTRING (0 0, 1", nil.get()), -207);
}

} // namespace
} // namespace shape_forms_test
