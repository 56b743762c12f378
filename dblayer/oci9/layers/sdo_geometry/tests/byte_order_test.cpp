// Shape buffers between host and opposite byte order, through the
// library's exported routines.
#include <algorithm>

#include "acceptance_shapes.h"
#include "sdo_fixture.h"
#include "vlm_dbshape_byte_order.h"

namespace sdo_test
{
namespace
{

// The bytes of `count` values of `width` bytes from `offset` on, each
// reversed.
Bytes reversed_values(Bytes bytes, size_t offset, size_t count, size_t width)
{
  for (size_t i = 0; i < count; ++i)
    std::reverse(bytes.begin() + static_cast<long>(offset + i * width),
                 bytes.begin() + static_cast<long>(offset + (i + 1) * width));
  return bytes;
}

int32_t swap(Bytes &bytes, int32_t direction)
{
  return SwapShapefileBuffer(bytes.data(), static_cast<int32_t>(bytes.size()), direction);
}

std::vector<Bytes> every_kind()
{
  std::vector<Bytes> buffers;
  for (const AcceptanceShape &shape : acceptance_shapes())
    buffers.push_back(shape.buffer);
  const uint32_t all = sdo::kHasZBit | sdo::kHasMBit | sdo::kIdsBit;
  buffers.push_back(parts_buffer({static_cast<int32_t>(GK_BINARY_GENERAL_LINE | all),
                                  {0, 3},
                                  {0, 0, 2, 0, 4, 0, 6, 0, 8, 0, 10, 0},
                                  {1, 2, 3, 4, 5, 6},
                                  {7, 8, 9, 10, 11, 12},
                                  {21, 22, 23, 24, 25, 26},
                                  {{1, 3, 0, 0x10}, {4, 9, 0, 0x18}}}));
  buffers.push_back(
      point_buffer(static_cast<int32_t>(sdo::kGeneralPoint | all), {1, 2, 3, 4}, {5}));
  buffers.push_back(multipoint_buffer(static_cast<int32_t>(sdo::kGeneralMultipoint | all),
                                      {0, 1, 2, 3}, {4, 5}, {6, 7}, {8, 9}));
  return buffers;
}

TEST(ByteOrder, SwappingTwiceRestoresEveryKind)
{
  for (const Bytes &original : every_kind()) {
    Bytes bytes = original;
    ASSERT_EQ(swap(bytes, DB_SWAP_FROM_HOST_ORDER), 0);
    if (original != Bytes(4, 0))
      EXPECT_NE(bytes, original);
    ASSERT_EQ(swap(bytes, DB_SWAP_FROM_OPPOSITE_ORDER), 0);
    EXPECT_EQ(bytes, original);
  }
}

// Type code, box, count, four point values, z range and two z values.
TEST(ByteOrder, MultipointWithZ)
{
  const Bytes original = multipoint_buffer(GK_BINARY_MULTIPOINT_Z, {1, 2, 3, 4}, {5, 6});
  ASSERT_EQ(original.size(), size_t{4 + 32 + 4 + 32 + 16 + 16});
  Bytes expected = reversed_values(original, 0, 1, 4);
  expected = reversed_values(expected, 4, 4, 8);
  expected = reversed_values(expected, 36, 1, 4);
  expected = reversed_values(expected, 40, 8, 8);
  Bytes bytes = original;
  ASSERT_EQ(swap(bytes, DB_SWAP_FROM_HOST_ORDER), 0);
  EXPECT_EQ(bytes, expected);
}

TEST(ByteOrder, NilAndUnknownTypesSwapTheirTypeCodeOnly)
{
  for (const Bytes &original : {Bytes{0, 0, 0, 0, 1, 2, 3, 4}, Bytes{99, 0, 0, 0, 1, 2, 3, 4}}) {
    Bytes bytes = original;
    ASSERT_EQ(swap(bytes, DB_SWAP_FROM_HOST_ORDER), 0);
    EXPECT_EQ(bytes, reversed_values(original, 0, 1, 4));
  }
}

// A count that runs past the buffer stops the swap there.
TEST(ByteOrder, CountsStayWithinTheBuffer)
{
  const Bytes line = parts_buffer({GK_BINARY_LINE, {0}, {0, 0, 1, 1}});
  const struct {
    const char *name;
    size_t offset;
    int32_t value;
  } cases[] = {{"point count", 40, 0x7fffffff},
               {"part count", 36, 0x40000000},
               {"negative point count", 40, -2}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Bytes bytes = line;
    std::memcpy(bytes.data() + c.offset, &c.value, sizeof c.value);
    EXPECT_EQ(swap(bytes, DB_SWAP_FROM_HOST_ORDER), SDO_INVALID_SHAPE);
  }
  Bytes truncated(line.begin(), line.end() - 8);
  EXPECT_EQ(swap(truncated, DB_SWAP_FROM_HOST_ORDER), SDO_INVALID_SHAPE);
  Bytes opposite = line;
  SwapInt(opposite.data(), 1);
  Bytes no_curves(opposite.begin(), opposite.begin() + 2);
  EXPECT_EQ(swap(no_curves, DB_SWAP_FROM_OPPOSITE_ORDER), SDO_INVALID_SHAPE);
}

TEST(ByteOrder, ValueRoutines)
{
  uint8_t values[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  SwapShort(values, 2);
  EXPECT_EQ(Bytes(values, values + 8), (Bytes{2, 1, 4, 3, 5, 6, 7, 8}));
  SwapFloat(values, 2);
  EXPECT_EQ(Bytes(values, values + 8), (Bytes{3, 4, 1, 2, 8, 7, 6, 5}));
  SwapDouble(values, 1);
  EXPECT_EQ(Bytes(values, values + 8), (Bytes{5, 6, 7, 8, 2, 1, 4, 3}));
}

} // namespace
} // namespace sdo_test
