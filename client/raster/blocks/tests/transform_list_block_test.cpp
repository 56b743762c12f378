// Transform list blocks: exact sizes and bytes, round trips of every
// payload, and blocks whose slots or records run past their length.
#include "vlm_raster_transforms.h"

#include "kpproj.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{

using Bytes = std::vector<unsigned char>;

VL_TRANSFORMINFO record(int32_t type)
{
  VL_TRANSFORMINFO made{};
  VLS_initialize_transforminfo(&made);
  made.type = type;
  std::strcpy(made.name, "t");
  return made;
}

Bytes serialize(int32_t count, std::vector<VL_TRANSFORMINFO *> slots)
{
  slots.resize(static_cast<size_t>(2 * count));
  VL_RASTRANSFORMLIST list{count, slots.data()};
  void *block = nullptr;
  int32_t length = 0;
  EXPECT_EQ(VLS_transform_list_serialize(&list, &block, &length), 0);
  Bytes bytes(static_cast<unsigned char *>(block), static_cast<unsigned char *>(block) + length);
  std::free(block);
  return bytes;
}

// Read from an exact copy, so that a read past it is caught.
VL_RASTRANSFORMLIST *deserialize(const Bytes &bytes)
{
  void *exact = std::malloc(bytes.size() + 1);
  std::memcpy(exact, bytes.data(), bytes.size());
  VL_RASTRANSFORMLIST *list =
      VLS_transform_list_deserialize(exact, static_cast<int32_t>(bytes.size()));
  std::free(exact);
  return list;
}

TEST(TransformListBlock, EmptySlotsAndAPolynomial)
{
  const Bytes empty = serialize(1, {});
  EXPECT_EQ(empty, (Bytes{0, 0, 0, 14, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}));
  VL_RASTRANSFORMLIST *back = deserialize(empty);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->count, 1);
  EXPECT_EQ(back->slots[0], nullptr);
  EXPECT_EQ(back->slots[1], nullptr);
  VLS_transform_list_free(back);

  VL_TRANSFORMINFO polynomial = record(VL_TRANSFORM_POLYNOMIAL);
  for (int i = 0; i < 6; ++i)
    polynomial.payload.polynomial.coefficients[i] = i + 0.5;
  const Bytes one = serialize(1, {&polynomial});
  ASSERT_EQ(one.size(), 330u);
  EXPECT_EQ(one[12], 1); // present
  EXPECT_EQ(Bytes(one.begin() + 13, one.begin() + 17), (Bytes{'X', 'f', 'M', 0}));
  EXPECT_EQ(Bytes(one.begin() + 281, one.begin() + 289),
            (Bytes{0x3F, 0xE0, 0, 0, 0, 0, 0, 0})); // 0.5 big-endian
  back = deserialize(one);
  ASSERT_NE(back, nullptr);
  ASSERT_NE(back->slots[0], nullptr);
  EXPECT_EQ(back->slots[0]->payload.polynomial.coefficients[5], 5.5);
  EXPECT_STREQ(back->slots[0]->name, "t");
  VLS_transform_list_free(back);
}

TEST(TransformListBlock, ProjectiveAndCustomRecordsRoundTrip)
{
  VL_TRANSFORMINFO projective = record(VL_TRANSFORM_PROJECTIVE);
  projective.payload.projective.coordsys = kp_factory_geogcs(4326);
  ASSERT_NE(projective.payload.projective.coordsys, nullptr);
  unsigned char data[5] = {9, 8, 7, 6, 5};
  VL_TRANSFORMINFO custom = record(VL_TRANSFORM_CUSTOM);
  custom.payload.custom = {3, 5, data};
  const Bytes bytes = serialize(2, {&projective, nullptr, nullptr, &custom});
  EXPECT_EQ(bytes.size(), 12u + 4 + (264 + 1024 + 1) + (264 + 8 + 5));
  VL_RASTRANSFORMLIST *back = deserialize(bytes);
  ASSERT_NE(back, nullptr);
  ASSERT_NE(back->slots[0], nullptr);
  EXPECT_NE(back->slots[0]->payload.projective.coordsys, nullptr);
  EXPECT_EQ(back->slots[0]->payload.projective.geogtran, nullptr);
  ASSERT_NE(back->slots[3], nullptr);
  EXPECT_EQ(back->slots[3]->payload.custom.length, 5);
  EXPECT_EQ(std::memcmp(back->slots[3]->payload.custom.data, data, 5), 0);
  VLS_transform_list_free(back);
  kp_coordsys_del(projective.payload.projective.coordsys);
}

TEST(TransformListBlock, BlocksThatDoNotHoldTheirRecordsAreRefused)
{
  VL_TRANSFORMINFO polynomial = record(VL_TRANSFORM_POLYNOMIAL);
  const Bytes good = serialize(1, {&polynomial});
  struct Forgery {
    const char *what;
    size_t at;
    unsigned char value;
    int resize;
  } forgeries[] = {
      {"one byte short", 3, 330 - 256 - 1, -1},
      {"one byte long", 3, 330 - 256 + 1, 1},
      {"count zero", 11, 0, 0},
      {"count past the slots", 11, 200, 0},
      {"stated length past the block", 2, 2, 0},
      {"polynomial type 7", 280, 7, 0},
      {"second slot announces a record past the end", 329, 1, 0},
  };
  for (const Forgery &f : forgeries) {
    SCOPED_TRACE(f.what);
    Bytes forged(good);
    forged.resize(forged.size() + f.resize);
    forged[f.at] = f.value;
    EXPECT_EQ(deserialize(forged), nullptr);
  }
  const Bytes custom_length = [] {
    unsigned char data[2] = {1, 2};
    VL_TRANSFORMINFO custom = record(VL_TRANSFORM_CUSTOM);
    custom.payload.custom = {1, 2, data};
    Bytes bytes = serialize(1, {&custom});
    bytes[bytes.size() - 4] = 0x7F; // a length of 127 where 2 bytes follow
    return bytes;
  }();
  EXPECT_EQ(deserialize(custom_length), nullptr);
}

TEST(TransformListBlock, WriterRefusals)
{
  void *block = reinterpret_cast<void *>(1);
  int32_t length = 1;
  EXPECT_EQ(VLS_transform_list_serialize(nullptr, &block, &length), -65);
  VL_RASTRANSFORMLIST no_slots{1, nullptr};
  EXPECT_EQ(VLS_transform_list_serialize(&no_slots, &block, &length), -65);
  VL_TRANSFORMINFO polynomial = record(VL_TRANSFORM_POLYNOMIAL);
  polynomial.payload.polynomial.polynomial_type = 5;
  VL_TRANSFORMINFO *slots[2] = {&polynomial, nullptr};
  VL_RASTRANSFORMLIST list{1, slots};
  EXPECT_EQ(VLS_transform_list_serialize(&list, &block, &length), -66);
  EXPECT_EQ(block, nullptr);
}

} // namespace
