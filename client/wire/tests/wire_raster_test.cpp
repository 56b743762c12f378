#include "vlm_raster_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace wire_raster_test
{

namespace
{

using Bytes = std::vector<unsigned char>;

template <typename Record> Bytes encode(bool_t (*filter)(XDR *, Record *), Record *record)
{
  Bytes buffer(2048);
  XDR xdrs;
  xdrmem_create(&xdrs, reinterpret_cast<char *>(buffer.data()), 2048, XDR_ENCODE);
  EXPECT_TRUE(filter(&xdrs, record));
  buffer.resize(xdr_getpos(&xdrs));
  xdr_destroy(&xdrs);
  return buffer;
}

template <typename Record>
bool decode(bool_t (*filter)(XDR *, Record *), Bytes bytes, Record *record)
{
  XDR xdrs;
  xdrmem_create(&xdrs, reinterpret_cast<char *>(bytes.data()), static_cast<u_int>(bytes.size()),
                XDR_DECODE);
  const bool ok = filter(&xdrs, record) && xdr_getpos(&xdrs) == bytes.size();
  xdr_destroy(&xdrs);
  return ok;
}

uint32_t word(const Bytes &bytes, size_t offset)
{
  return uint32_t(bytes[offset]) << 24 | uint32_t(bytes[offset + 1]) << 16 |
         uint32_t(bytes[offset + 2]) << 8 | bytes[offset + 3];
}

int32_t image_word(const Bytes &image, size_t offset)
{
  int32_t value;
  std::memcpy(&value, &image[offset], 4);
  return value;
}

VL_RASCOLINFO sample_column()
{
  VL_RASCOLINFO column{};
  std::memcpy(column.tag, "RaS", 4);
  column.rastercolumn_id = 12;
  std::strcpy(column.description, "elevation");
  std::memset(column.database_name, 0x5a, sizeof column.database_name);
  std::strcpy(column.database_name, "gis"); // garbage after the NUL, marker last
  std::strcpy(column.owner, "mapper");
  std::strcpy(column.table_name, "terrain");
  std::strcpy(column.raster_column, "dem");
  column.cdate = 1100000000;
  column.privileges = 7;
  std::strcpy(column.config_keyword, "DEFAULTS");
  column.minimum_id = 0xfffffff0u;
  column.base_rastercolumn_id = 3;
  column.rastercolumn_mask = VL_RASCOL_LOAD_MODE | 0x100;
  return column;
}

TEST(WireRaster, ColumnDatabaseNameTravelsAsTheWholeField)
{
  VL_RASCOLINFO column = sample_column();
  const Bytes bytes = encode(xdr_RASTERCOLUMN, &column);
  // id, description "elevation" (4 + 12), then the database field.
  EXPECT_EQ(word(bytes, 20), 32u);
  EXPECT_EQ(std::memcmp(&bytes[24], column.database_name, 32), 0);

  VL_RASCOLINFO back{};
  ASSERT_TRUE(decode(xdr_RASTERCOLUMN, bytes, &back));
  EXPECT_EQ(std::memcmp(back.database_name, column.database_name, 32), 0);
  EXPECT_STREQ(back.table_name, "terrain");
  EXPECT_EQ(back.minimum_id, 0xfffffff0u);
  EXPECT_EQ(back.rastercolumn_mask, column.rastercolumn_mask);
  EXPECT_EQ(back.coordref, nullptr);
}

TEST(WireRaster, ColumnReaderTakesAShortDatabaseString)
{
  // A peer that sends the name as an ordinary string of three characters.
  VL_RASCOLINFO column = sample_column();
  Bytes bytes = encode(xdr_RASTERCOLUMN, &column);
  Bytes shorter(bytes.begin(), bytes.begin() + 20);
  const unsigned char name[] = {0, 0, 0, 3, 'g', 'i', 's', 0};
  shorter.insert(shorter.end(), name, name + 8);
  shorter.insert(shorter.end(), bytes.begin() + 56, bytes.end());
  VL_RASCOLINFO back{};
  std::memset(back.database_name, 'x', sizeof back.database_name);
  ASSERT_TRUE(decode(xdr_RASTERCOLUMN, shorter, &back));
  EXPECT_STREQ(back.database_name, "gis");

  // More than 32 bytes is refused.
  Bytes longer(bytes.begin(), bytes.begin() + 20);
  const unsigned char too_long[] = {0, 0, 0, 36};
  longer.insert(longer.end(), too_long, too_long + 4);
  longer.insert(longer.end(), 36, 'd');
  longer.insert(longer.end(), bytes.begin() + 56, bytes.end());
  EXPECT_FALSE(decode(xdr_RASTERCOLUMN, longer, &back));
}

TEST(WireRaster, ColumnImageAnnouncesTheCoordinateReference)
{
  VL_RASCOLINFO column = sample_column();
  VL_COORDREF coordref{};
  column.coordref = &coordref;
  Bytes image(VLS_RASCOLINFO_IMAGE_SIZE);
  VLS_put_rascolinfo_image(&column, image.data());
  EXPECT_EQ(std::memcmp(&image[0], "RaS", 4), 0);
  EXPECT_EQ(std::memcmp(&image[72], column.database_name, 32), 0);
  EXPECT_EQ(image_word(image, 328), 1100000000);
  EXPECT_EQ(static_cast<uint32_t>(image_word(image, 376)), column.rastercolumn_mask);
  EXPECT_EQ(image_word(image, 380), 1);

  VL_RASCOLINFO back{};
  std::memcpy(back.tag, "RaS", 4);
  EXPECT_EQ(VLS_get_rascolinfo_image(image.data(), &back), 1);
  EXPECT_EQ(back.coordref, nullptr);
  column.coordref = nullptr;
  EXPECT_EQ(std::memcmp(&back, &column, sizeof back), 0);

  VLS_put_rascolinfo_image(&column, image.data());
  EXPECT_EQ(VLS_get_rascolinfo_image(image.data(), &back), 0);
}

TEST(WireRaster, DecodedBandOwnsNoBlocksAndKeepsItsConnection)
{
  VL_RASBANDINFO band{};
  std::memcpy(band.tag, "BnD", 4);
  band.band_id = 5;
  band.band_flags = VL_RASBAND_STATISTICS | 6 << 16;
  band.band_types = 0x0108;
  band.tile_width = band.tile_height = 128;
  band.block_origin_x = -180.5;
  band.block_origin_y = 90.25;
  band.extent = VL_ENVELOPE{1.5, 2.5, 3.5, 4.5};
  std::strcpy(band.band_name, "red");
  const Bytes bytes = encode(xdr_RASTERBAND, &band);
  EXPECT_EQ(bytes.size(), 10 * 4 + 2 * 8 + 2 * 4 + 4 * 8 + 8u);

  int owned = 0;
  VL_RASBANDINFO back{};
  back.statistics = reinterpret_cast<VL_RASSTATS_S *>(&owned);
  back.colormap = reinterpret_cast<VL_RASCOLORMAP_S *>(&owned);
  back.transforms = reinterpret_cast<VL_RASTRANSFORM_S *>(&owned);
  back.metadata = reinterpret_cast<VL_RASMETADATA_S *>(&owned);
  back.connection = &owned;
  back.update_mask = 3;
  ASSERT_TRUE(decode(xdr_RASTERBAND, bytes, &back));
  EXPECT_EQ(back.statistics, nullptr);
  EXPECT_EQ(back.colormap, nullptr);
  EXPECT_EQ(back.transforms, nullptr);
  EXPECT_EQ(back.metadata, nullptr);
  EXPECT_EQ(back.update_mask, 0u);
  EXPECT_EQ(back.connection, &owned);
  EXPECT_EQ(back.band_flags, band.band_flags);
  EXPECT_EQ(back.block_origin_y, 90.25);
  EXPECT_EQ(back.extent.maxy, 4.5);
  EXPECT_STREQ(back.band_name, "red");

  Bytes image(VLS_RASBANDINFO_IMAGE_SIZE);
  VLS_put_rasbandinfo_image(&band, image.data());
  double origin;
  std::memcpy(&origin, &image[44], 8);
  EXPECT_EQ(origin, -180.5);
  double extent_minx;
  std::memcpy(&extent_minx, &image[68], 8);
  EXPECT_EQ(extent_minx, 1.5);
  EXPECT_STREQ(reinterpret_cast<const char *>(&image[100]), "red");
  VL_RASBANDINFO from_image{};
  VLS_get_rasbandinfo_image(image.data(), &from_image);
  EXPECT_EQ(from_image.tile_height, 128);
  EXPECT_EQ(from_image.extent.miny, 2.5);
}

VL_RASTERATTR sample_attr()
{
  VL_RASTERATTR attr{};
  std::memcpy(attr.tag, "AtR", 4);
  attr.input_mode = 1;
  attr.mosaic_mode = 2;
  attr.raster_id = 3;
  attr.rascol_id = 4;
  attr.import_mode = 1;
  attr.tile_width = 128;
  attr.tile_height = 64;
  attr.band_width = 1000;
  attr.band_height = 800;
  attr.num_bands = 3;
  attr.pixel_type = 8;
  attr.compression = 0x00500002u;
  attr.max_level = -1;
  attr.flags = VL_RASTERATTR_SKIP_LEVEL_ONE;
  attr.set_null_data = 1;
  attr.is_max_level_set = 1;
  attr.colormap_length = 12;
  attr.interpolation = 2;
  attr.extent = VL_ENVELOPE{0.5, 1.5, 999.5, 799.5};
  attr.block_origin_x = -10.0;
  attr.block_origin_y = 20.0;
  return attr;
}

TEST(WireRaster, AttributeWireOrderOfEachForm)
{
  VL_RASTERATTR attr = sample_attr();
  const Bytes current = encode(xdr_RASTERATTR, &attr);
  ASSERT_EQ(current.size(), 16 * 4 + 4 * 8 + 4 + 2 * 8u);
  // After twelve numbers the extent, then flags, level set, null data,
  // interpolation, import mode and the block origin.
  EXPECT_EQ(word(current, 11 * 4), 12u);
  EXPECT_EQ(word(current, 12 * 4 + 32), static_cast<uint32_t>(VL_RASTERATTR_SKIP_LEVEL_ONE));
  EXPECT_EQ(word(current, 13 * 4 + 32), 1u);
  EXPECT_EQ(word(current, 15 * 4 + 32), 2u);
  EXPECT_EQ(word(current, 16 * 4 + 32), 1u);

  VL_RASTERATTR back{};
  back.rascol_id = 77;
  ASSERT_TRUE(decode(xdr_RASTERATTR, current, &back));
  EXPECT_EQ(back.rascol_id, 77); // not sent
  EXPECT_EQ(back.compression, 0x00500002u);
  EXPECT_EQ(back.block_origin_y, 20.0);
  EXPECT_EQ(back.extent.maxx, 999.5);

  VL_RASTERATTR older{};
  older.import_mode = 5;
  older.block_origin_x = 7.0;
  const Bytes bytes = encode(xdr_RASTERATTR_82, &attr);
  EXPECT_EQ(bytes.size() + 4 + 16, current.size());
  ASSERT_TRUE(decode(xdr_RASTERATTR_82, bytes, &older));
  EXPECT_EQ(older.import_mode, 5);
  EXPECT_EQ(older.block_origin_x, 7.0);
  EXPECT_EQ(older.interpolation, 2);
}

TEST(WireRaster, AttributeImageKeepsReferencesOut)
{
  VL_RASTERATTR attr = sample_attr();
  int user = 0;
  attr.callback_data = &user;
  attr.colormap = &user;
  Bytes image(VLS_RASTERATTR_IMAGE_SIZE, 0xee);
  VLS_put_rasterattr_image(&attr, image.data());
  EXPECT_EQ(image_word(image, 16), 4);
  EXPECT_EQ(image_word(image, 24), 0);
  EXPECT_EQ(image_word(image, 84), 0);
  double origin;
  std::memcpy(&origin, &image[156], 8);
  EXPECT_EQ(origin, -10.0);

  VL_RASTERATTR back{};
  back.block_origin_x = 3.0;
  back.connection = &user;
  VLS_get_rasterattr_image(image.data(), VLS_RASTERATTR_82_IMAGE_SIZE, &back);
  EXPECT_EQ(back.block_origin_x, 3.0);
  EXPECT_EQ(back.connection, &user);
  EXPECT_EQ(back.extent.miny, 1.5);
  VLS_get_rasterattr_image(image.data(), VLS_RASTERATTR_IMAGE_SIZE, &back);
  EXPECT_EQ(back.block_origin_x, -10.0);
}

TEST(WireRaster, ConstraintSendsTheEnvelopeOnlyWhenItHasOne)
{
  int32_t bands[] = {3, 1};
  VL_RASCONSTRAINT constraint{};
  constraint.level = -1;
  constraint.num_bands = 2;
  constraint.band_list = bands;
  constraint.interleave = 4;
  constraint.min_column = 9; // not sent: has_envelope is 0
  const Bytes bare = encode(xdr_RASCONSTRAINT, &constraint);
  EXPECT_EQ(bare.size(), 6 * 4u);

  VL_RASCONSTRAINT back{};
  back.min_column = back.max_row = 5;
  ASSERT_TRUE(decode(xdr_RASCONSTRAINT, bare, &back));
  ASSERT_NE(back.band_list, nullptr);
  EXPECT_EQ(back.band_list[0], 3);
  EXPECT_EQ(back.band_list[1], 1);
  EXPECT_EQ(back.min_column, 0);
  EXPECT_EQ(back.max_row, 0);
  EXPECT_EQ(back.interleave, 4);
  XDR freeing;
  xdrmem_create(&freeing, nullptr, 0, XDR_FREE);
  EXPECT_TRUE(xdr_RASCONSTRAINT(&freeing, &back));
  EXPECT_EQ(back.band_list, nullptr);

  constraint.has_envelope = 1;
  constraint.max_row = 12;
  const Bytes with_envelope = encode(xdr_RASCONSTRAINT, &constraint);
  EXPECT_EQ(with_envelope.size(), bare.size() + 16);
  ASSERT_TRUE(decode(xdr_RASCONSTRAINT, with_envelope, &back));
  EXPECT_EQ(back.min_column, 9);
  EXPECT_EQ(back.max_row, 12);
  std::free(back.band_list);

  // A count far beyond the data fails without allocating for it.
  Bytes forged = {0xff, 0xff, 0xff, 0xff, 0x7f, 0xff, 0xff, 0xff, 0, 0, 0, 1};
  VL_RASCONSTRAINT refused{};
  EXPECT_FALSE(decode(xdr_RASCONSTRAINT, forged, &refused));
  EXPECT_EQ(refused.band_list, nullptr);
}

TEST(WireRaster, RasterRecordLayoutAndRoundTrip)
{
  VL_RASTERINFO raster{};
  std::memcpy(raster.tag, "RaT", 4);
  raster.raster_id = 41;
  raster.rastercolumn_id = 12;
  std::strcpy(raster.description, "tile set");
  Bytes image(VLS_RASTERINFO_IMAGE_SIZE);
  VLS_put_rasterinfo_image(&raster, image.data());
  EXPECT_EQ(image_word(image, 4), 41);
  EXPECT_STREQ(reinterpret_cast<const char *>(&image[12]), "tile set");
  VL_RASTERINFO from_image{};
  VLS_get_rasterinfo_image(image.data(), &from_image);
  EXPECT_EQ(from_image.rastercolumn_id, 12);

  VL_RASTERINFO back{};
  const Bytes bytes = encode(xdr_RASTER, &raster);
  EXPECT_EQ(bytes.size(), 4u + 4 + 4 + 8);
  ASSERT_TRUE(decode(xdr_RASTER, bytes, &back));
  EXPECT_EQ(back.raster_id, 41);
  EXPECT_STREQ(back.description, "tile set");
}

TEST(WireRaster, XmlTagNameLimitIsShorterThanItsField)
{
  VL_XMLTAGINFO tag{};
  std::memcpy(tag.tag, "XaG", 4);
  tag.tag_name[0] = '/';
  std::memset(tag.tag_name + 1, 'a', 255);
  tag.data_type = 2;
  tag.alias = 9;
  std::strcpy(tag.description, "title");
  tag.is_excluded = 1;
  VL_XMLTAGINFO back{};
  ASSERT_TRUE(decode(xdr_VL_XMLTAGINFO_RECORD, encode(xdr_VL_XMLTAGINFO_RECORD, &tag), &back));
  EXPECT_EQ(std::strlen(back.tag_name), 256u);
  EXPECT_EQ(back.alias, 9);
  EXPECT_EQ(back.is_excluded, 1);

  Bytes image(VLS_XMLTAGINFO_IMAGE_SIZE);
  VLS_put_xmltaginfo_image(&tag, image.data());
  EXPECT_EQ(image_word(image, 516), 2);
  EXPECT_EQ(image_word(image, 588), 1);

  tag.tag_name[256] = 'b';
  Bytes buffer(2048);
  XDR xdrs;
  xdrmem_create(&xdrs, reinterpret_cast<char *>(buffer.data()), 2048, XDR_ENCODE);
  EXPECT_FALSE(xdr_VL_XMLTAGINFO_RECORD(&xdrs, &tag));
  xdr_destroy(&xdrs);
}

TEST(WireRaster, RecordSizes)
{
  EXPECT_EQ(offsetof(VL_RASCOLINFO, rastercolumn_mask), 376u);
  EXPECT_EQ(sizeof(VL_RASTERINFO), size_t{VLS_RASTERINFO_IMAGE_SIZE});
  EXPECT_EQ(sizeof(VL_XMLTAGINFO), size_t{VLS_XMLTAGINFO_IMAGE_SIZE});
  EXPECT_EQ(offsetof(VL_XMLTAGINFO, is_excluded), 588u);
}

} // namespace

} // namespace wire_raster_test
