#include "vlm_wire.h"

#include "gk_coordref.h"
#include "gk_shape.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace wire_records_test
{

namespace
{

using Bytes = std::vector<unsigned char>;

int32_t le32(const Bytes &image, size_t offset)
{
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i)
    value = (value << 8) | image[offset + static_cast<size_t>(i)];
  return static_cast<int32_t>(value);
}

double le64f(const Bytes &image, size_t offset)
{
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i)
    bits = (bits << 8) | image[offset + static_cast<size_t>(i)];
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

std::string text_at(const Bytes &image, size_t offset)
{
  return std::string(reinterpret_cast<const char *>(&image[offset]));
}

bool all_zero(const Bytes &image, size_t from, size_t to)
{
  for (size_t i = from; i < to; ++i)
    if (image[i] != 0)
      return false;
  return true;
}

// Encodes with `filter`, then decodes into `target`; the encoded bytes.
template <typename T, typename Filter> Bytes xdr_round_trip(Filter filter, T *source, T *target)
{
  Bytes buffer(8192);
  XDR xdrs;
  xdrmem_create(&xdrs, reinterpret_cast<char *>(buffer.data()), 8192, XDR_ENCODE);
  EXPECT_TRUE(filter(&xdrs, source));
  buffer.resize(xdr_getpos(&xdrs));
  xdr_destroy(&xdrs);
  xdrmem_create(&xdrs, reinterpret_cast<char *>(buffer.data()), static_cast<u_int>(buffer.size()),
                XDR_DECODE);
  EXPECT_TRUE(filter(&xdrs, target));
  EXPECT_EQ(xdr_getpos(&xdrs), buffer.size());
  xdr_destroy(&xdrs);
  return buffer;
}

template <typename T, typename Filter> bool xdr_decode(Filter filter, Bytes bytes, T *target)
{
  XDR xdrs;
  xdrmem_create(&xdrs, reinterpret_cast<char *>(bytes.data()), static_cast<u_int>(bytes.size()),
                XDR_DECODE);
  const bool ok = filter(&xdrs, target);
  xdr_destroy(&xdrs);
  return ok;
}

template <typename T, typename Filter> bool xdr_encode(Filter filter, T *source)
{
  Bytes buffer(8192);
  XDR xdrs;
  xdrmem_create(&xdrs, reinterpret_cast<char *>(buffer.data()), 8192, XDR_ENCODE);
  const bool ok = filter(&xdrs, source);
  xdr_destroy(&xdrs);
  return ok;
}

Bytes be32(std::initializer_list<int64_t> words)
{
  Bytes out;
  for (int64_t w : words)
    for (int shift = 24; shift >= 0; shift -= 8)
      out.push_back(static_cast<unsigned char>(static_cast<uint32_t>(w) >> shift));
  return out;
}

VL_LAYERINFO sample_layer(VL_COORDREF *coordref)
{
  VL_LAYERINFO layer{};
  std::memcpy(layer.tag, "LaY", 4);
  layer.layer_id = 17;
  layer.envelope = {1, 2, 3, 4};
  std::strcpy(layer.description, "roads of the county");
  layer.grid_sizes[0] = 1000;
  layer.grid_sizes[1] = 3000;
  layer.eflags = 0x10080;
  std::strcpy(layer.database, "gis");
  std::strcpy(layer.owner, "MAPS");
  std::strcpy(layer.table, "ROADS");
  std::strcpy(layer.spatial_column, "SHAPE");
  layer.cdate = 1100000000;
  layer.privileges = 15;
  std::strcpy(layer.layer_config, "DEFAULTS");
  layer.optimal_array_size = 100;
  layer.stats_date = 1100000500;
  layer.minimum_id = 4000000000u;
  layer.coordref = coordref;
  layer.layer_mask = 4;
  layer.base_layer_id = 3;
  layer.zm_extent = {-5, 0, 50, 10};
  return layer;
}

void expect_same_layer(const VL_LAYERINFO &a, const VL_LAYERINFO &b)
{
  EXPECT_EQ(a.layer_id, b.layer_id);
  EXPECT_EQ(std::memcmp(&a.envelope, &b.envelope, sizeof a.envelope), 0);
  EXPECT_STREQ(a.description, b.description);
  EXPECT_EQ(std::memcmp(a.grid_sizes, b.grid_sizes, sizeof a.grid_sizes), 0);
  EXPECT_EQ(a.eflags, b.eflags);
  EXPECT_STREQ(a.database, b.database);
  EXPECT_STREQ(a.owner, b.owner);
  EXPECT_STREQ(a.table, b.table);
  EXPECT_STREQ(a.spatial_column, b.spatial_column);
  EXPECT_EQ(a.cdate, b.cdate);
  EXPECT_EQ(a.privileges, b.privileges);
  EXPECT_STREQ(a.layer_config, b.layer_config);
  EXPECT_EQ(a.optimal_array_size, b.optimal_array_size);
  EXPECT_EQ(a.stats_date, b.stats_date);
  EXPECT_EQ(a.minimum_id, b.minimum_id);
  EXPECT_EQ(a.layer_mask, b.layer_mask);
  EXPECT_EQ(a.base_layer_id, b.base_layer_id);
  EXPECT_EQ(std::memcmp(&a.zm_extent, &b.zm_extent, sizeof a.zm_extent), 0);
}

TEST(WireRecords, LayerImagePutsEveryFieldAtItsOffset)
{
  VL_COORDREF coordref{};
  const VL_LAYERINFO layer = sample_layer(&coordref);
  Bytes image(VLS_LAYER_IMAGE_SIZE, 0xee);
  VLS_put_layer_image(&layer, image.data());
  EXPECT_EQ(text_at(image, 0), "LaY");
  EXPECT_EQ(le32(image, 4), 17);
  EXPECT_EQ(le64f(image, 8), 1);
  EXPECT_EQ(le64f(image, 32), 4);
  EXPECT_EQ(text_at(image, 40), "roads of the county");
  EXPECT_EQ(le64f(image, 112), 3000);
  EXPECT_EQ(le32(image, 128), 0x10080);
  EXPECT_EQ(text_at(image, 132), "gis");
  EXPECT_EQ(text_at(image, 164), "MAPS");
  EXPECT_EQ(text_at(image, 196), "ROADS");
  EXPECT_TRUE(all_zero(image, 196 + 5, 356)); // the rest of the field
  EXPECT_EQ(text_at(image, 356), "SHAPE");
  EXPECT_EQ(le32(image, 388), 1100000000);
  EXPECT_EQ(text_at(image, 396), "DEFAULTS");
  EXPECT_EQ(le32(image, 432), 1100000500);
  EXPECT_EQ(static_cast<uint32_t>(le32(image, 436)), 4000000000u);
  EXPECT_TRUE(all_zero(image, 440, 444)); // the coordinate reference slot
  EXPECT_EQ(le32(image, 444), 4);
  EXPECT_EQ(le32(image, 448), 3);
  EXPECT_EQ(le64f(image, 452), -5);
  EXPECT_EQ(le64f(image, 476), 10);
}

TEST(WireRecords, LayerImagesOfOlderFormsReadBackWithTheirDefaults)
{
  VL_COORDREF sent_cr{};
  VL_COORDREF own_cr{};
  const VL_LAYERINFO layer = sample_layer(&sent_cr);
  Bytes image(VLS_LAYER_IMAGE_SIZE);
  VLS_put_layer_image(&layer, image.data());

  struct Case {
    int32_t form;
    int32_t size;
  };
  for (const Case c :
       {Case{VLS_FORM_CURRENT, 484}, Case{VLS_FORM_83, 452}, Case{VLS_FORM_30, 444}}) {
    SCOPED_TRACE(c.form);
    EXPECT_EQ(VLS_layer_image_size(c.form), c.size);
    Bytes prefix(image.begin(), image.begin() + c.size); // what an older peer sends
    VL_LAYERINFO received{};
    std::memcpy(received.tag, "xyz", 4);
    received.coordref = &own_cr;
    received.zm_extent = {7, 7, 7, 7};
    VLS_get_layer_image(prefix.data(), c.form, &received);
    EXPECT_STREQ(received.tag, "xyz");
    EXPECT_EQ(received.coordref, &own_cr);
    EXPECT_STREQ(received.table, "ROADS");
    EXPECT_EQ(received.minimum_id, 4000000000u);
    if (c.form == VLS_FORM_CURRENT) {
      expect_same_layer(received, layer);
    } else if (c.form == VLS_FORM_83) {
      EXPECT_EQ(received.layer_mask, 4);
      EXPECT_EQ(received.zm_extent.minz, 9.999e35);
      EXPECT_EQ(received.zm_extent.minm, 9.999e35);
      EXPECT_EQ(received.zm_extent.maxz, -9.999e35);
      EXPECT_EQ(received.zm_extent.maxm, -9.999e35);
    } else {
      EXPECT_EQ(received.layer_mask, 0);
      EXPECT_EQ(received.base_layer_id, 0);
      EXPECT_EQ(received.zm_extent.minz, 7); // left as it was
    }
  }
}

TEST(WireRecords, CoordRefImageKeepsTheReceiversHandleAndClearsWhatTheFormLacks)
{
  VL_COORDREF sent{};
  sent.falseX = -400;
  sent.xyUnits = 1000;
  sent.falseZ = -100;
  sent.mHalf = 0.25;
  sent.srid = 4326;
  sent.precisionFlags = GK_PRECISION_64BIT;
  sent.rangeFlags = GK_RANGE_XY;
  char sent_text[] = "GEOGCS";
  sent.text = sent_text;
  Bytes image(VLS_COORDREF_IMAGE_SIZE, 0xee);
  VLS_put_coordref_image(&sent, image.data());
  EXPECT_EQ(text_at(image, 0), "CrS");
  EXPECT_EQ(le64f(image, 4), -400);
  EXPECT_EQ(le64f(image, 20), 1000);
  EXPECT_EQ(le64f(image, 44), -100);
  EXPECT_EQ(le64f(image, 100), 0.25);
  EXPECT_TRUE(all_zero(image, 108, 116)); // handle and text address never travel
  EXPECT_EQ(le32(image, 116), 4326);
  EXPECT_EQ(le32(image, 120), 1);
  EXPECT_EQ(le32(image, 124), 2);

  struct Case {
    int32_t form;
    int32_t srid;
    uint32_t precision;
  };
  for (const Case c :
       {Case{VLS_FORM_CURRENT, 4326, 1}, Case{VLS_FORM_83, 4326, 0}, Case{VLS_FORM_30, 0, 0}}) {
    VL_COORDREF received{};
    char own_text[] = "mine";
    received.text = own_text;
    received.srid = 9;
    received.precisionFlags = 2;
    received.rangeFlags = 7;
    VLS_get_coordref_image(image.data(), c.form, &received);
    EXPECT_EQ(received.falseX, -400);
    EXPECT_EQ(received.mHalf, 0.25);
    EXPECT_EQ(received.srid, c.srid);
    EXPECT_EQ(received.precisionFlags, c.precision);
    EXPECT_EQ(received.rangeFlags, 0u);
    EXPECT_EQ(received.text, own_text);
  }
}

TEST(WireRecords, ShapeImagesCarryPresenceWordsAndThe83FormCutsTo32Bits)
{
  GkShape shape{};
  shape.reserved[0] = 0x11;
  shape.reserved[1] = 99; // feature id
  shape.numPoints = 2;
  shape.kind = GK_SHAPE_LINE;
  shape.envelope = {-5, 10, 1LL << 33, 20};
  shape.zRange[0] = -7;
  shape.area = 0;
  shape.length = 12.5;
  int64_t z[2] = {1, 2};
  shape.zValues = z;
  shape.capacity = 50;
  shape.flags = GK_EXTENT_FLAG | GK_LENGTH_FLAG;

  Bytes image(VLS_SHAPE_IMAGE_SIZE, 0xee);
  VLS_put_shape_image(&shape, image.data());
  EXPECT_EQ(text_at(image, 0), "HiL");
  EXPECT_EQ(le32(image, 8), 99);
  EXPECT_EQ(le32(image, 12), 2);
  EXPECT_EQ(le32(image, 16), GK_SHAPE_LINE); // with zeroed padding
  EXPECT_EQ(le32(image, 20), -5);
  EXPECT_EQ(le32(image, 36), 0); // maxx = 2^33, low word first
  EXPECT_EQ(le32(image, 40), 2);
  EXPECT_EQ(le32(image, 44), 20);
  EXPECT_EQ(le64f(image, 92), 12.5);
  EXPECT_TRUE(all_zero(image, 100, 104)); // no address leaves the process
  EXPECT_EQ(le32(image, 104), 1);
  EXPECT_EQ(le32(image, 108), 0);
  EXPECT_EQ(le32(image, 116), GK_EXTENT_FLAG | GK_LENGTH_FLAG);
  EXPECT_TRUE(all_zero(image, 120, 124));

  GkShape back{};
  int32_t has_z = -1, has_m = -1;
  VLS_get_shape_image(image.data(), &back, &has_z, &has_m);
  EXPECT_EQ(back.envelope.maxx, 1LL << 33);
  EXPECT_EQ(back.reserved[1], 99u);
  EXPECT_EQ(back.flags, shape.flags);
  EXPECT_EQ(back.zValues, nullptr);
  EXPECT_EQ(has_z, 1);
  EXPECT_EQ(has_m, 0);

  Bytes old(VLS_SHAPE_83_IMAGE_SIZE, 0xee);
  VLS_put_shape_image_83(&shape, old.data());
  EXPECT_EQ(le32(old, 20), -5);
  EXPECT_EQ(le32(old, 28), 0); // low half of 2^33
  EXPECT_EQ(le32(old, 36), -7);
  EXPECT_EQ(le64f(old, 60), 12.5);
  EXPECT_EQ(le32(old, 72), 1);
  EXPECT_EQ(le32(old, 84), GK_EXTENT_FLAG | GK_LENGTH_FLAG);
  EXPECT_TRUE(all_zero(old, 88, 92));
  GkShape back83{};
  VLS_get_shape_image_83(old.data(), &back83, &has_z, nullptr);
  EXPECT_EQ(back83.envelope.minx, -5);
  EXPECT_EQ(back83.zRange[0], -7);
  EXPECT_EQ(back83.numPoints, 2);
}

TEST(WireRecords, FixedRecordImagesRoundTrip)
{
  VL_SI_STATS si{};
  std::strcpy(si.table, "MAPS.ROADS");
  std::strcpy(si.column, "SHAPE");
  si.nGrids = 1;
  si.grids[0].features = 10;
  si.grids[2].groupCounts[7] = 8;
  si.grids[2].featuresInside1 = 77;
  Bytes image(VLS_SI_STATS_IMAGE_SIZE, 0xee);
  VLS_put_si_stats_image(&si, image.data());
  EXPECT_EQ(text_at(image, 226), "SHAPE");
  EXPECT_TRUE(all_zero(image, 258, 260));
  EXPECT_EQ(le32(image, 260), 1);
  EXPECT_EQ(le32(image, 264), 10);
  EXPECT_EQ(le32(image, 264 + 104 + 36), 8);
  EXPECT_EQ(le32(image, 416), 77);
  VL_SI_STATS si_back{};
  VLS_get_si_stats_image(image.data(), &si_back);
  EXPECT_EQ(std::memcmp(&si, &si_back, sizeof si), 0);

  VL_LAYER_STATS stats{};
  stats.layer_id = 5;
  stats.TotalFeatures = 40;
  stats.bounds = {1, 2, 3, 4};
  stats.lastModified = 123;
  stats.maxPoints = 9;
  stats.averageLength = 2.5;
  image.assign(VLS_LAYER_STATS_IMAGE_SIZE, 0xee);
  VLS_put_layer_stats_image(&stats, image.data());
  EXPECT_EQ(le32(image, 40), 40);
  EXPECT_EQ(le64f(image, 44), 1);
  EXPECT_EQ(le32(image, 76), 123);
  EXPECT_EQ(le32(image, 92), 9);
  EXPECT_EQ(le64f(image, 144), 2.5);
  VL_LAYER_STATS stats_back{};
  VLS_get_layer_stats_image(image.data(), &stats_back);
  EXPECT_EQ(std::memcmp(&stats, &stats_back, sizeof stats), 0);

  VL_LAYER_LOCKS locks{};
  std::strcpy(locks.username, "EDITOR");
  locks.lock_type = 2;
  locks.bounds = {0, 0, 10, 10};
  image.assign(VLS_LAYER_LOCKS_IMAGE_SIZE, 0xee);
  VLS_put_layer_locks_image(&locks, image.data());
  EXPECT_EQ(le32(image, 36), 2);
  EXPECT_EQ(le64f(image, 56), 10);
  VL_LAYER_LOCKS locks_back{};
  VLS_get_layer_locks_image(image.data(), &locks_back);
  EXPECT_EQ(std::memcmp(&locks, &locks_back, sizeof locks), 0);

  VL_COORDREF own{};
  VL_SPATIALREF sr{};
  std::memcpy(sr.tag, "SrF", 4);
  sr.srid = 12;
  std::strcpy(sr.auth_name, "EPSG");
  sr.auth_srid = 4326;
  sr.coordref = &own;
  image.assign(VLS_SPATIALREF_IMAGE_SIZE, 0xee);
  VLS_put_spatialref_image(&sr, image.data());
  EXPECT_EQ(text_at(image, 72), "EPSG");
  EXPECT_EQ(le32(image, 328), 4326);
  EXPECT_TRUE(all_zero(image, 332, 336));
  VL_SPATIALREF sr_back{};
  sr_back.coordref = &own;
  VLS_get_spatialref_image(image.data(), &sr_back);
  EXPECT_EQ(sr_back.auth_srid, 4326);
  EXPECT_EQ(sr_back.coordref, &own);

  VL_FILTER filter{};
  std::strcpy(filter.table, "PARCELS");
  std::strcpy(filter.column, "SHAPE");
  filter.filter_type = VL_ID_FILTER;
  filter.filter.id = 4711;
  std::strcpy(filter.id_table, "ROADS");
  filter.method = 3;
  filter.truth = 1;
  image.assign(VLS_FILTER_IMAGE_SIZE, 0xee);
  VLS_put_filter_image(&filter, image.data());
  EXPECT_EQ(le32(image, 260), VL_ID_FILTER);
  EXPECT_EQ(le32(image, 264), 4711);
  EXPECT_EQ(text_at(image, 268), "ROADS");
  EXPECT_TRUE(all_zero(image, 494, 496));
  EXPECT_EQ(le32(image, 496), 3);
  EXPECT_EQ(le32(image, 500), 1);
  EXPECT_TRUE(all_zero(image, 504, 512));
  VL_FILTER filter_back{};
  VLS_get_filter_image(image.data(), &filter_back);
  EXPECT_EQ(filter_back.filter.id, 4711);
  EXPECT_STREQ(filter_back.id_table, "ROADS");
  EXPECT_EQ(filter_back.cbm_object, nullptr);
}

TEST(WireRecords, ImageTextWithoutNulEndsInsideItsField)
{
  Bytes image(VLS_LAYER_LOCKS_IMAGE_SIZE, 'A'); // a peer that fills every byte
  VL_LAYER_LOCKS locks{};
  VLS_get_layer_locks_image(image.data(), &locks);
  EXPECT_EQ(std::string(locks.username), std::string(35, 'A'));
}

TEST(WireRecords, LayerFormsSendTheirItemsAndKeepWhatTheyLack)
{
  VL_COORDREF cr{};
  VL_LAYERINFO layer = sample_layer(&cr);
  VL_LAYERINFO back{};
  back.coordref = nullptr;
  xdr_round_trip(xdr_LAYER, &layer, &back);
  expect_same_layer(back, layer);
  EXPECT_EQ(back.coordref, nullptr);

  struct Case {
    bool_t (*filter)(XDR *, VL_LAYERINFO *);
    size_t encoded;
    bool mask_sent;
    bool extent_sent;
  };
  // Texts: 19, 3, 5, 4, 5, 8 characters.
  const size_t base = 4 + (4 + 20) + 24 + 32 + 4 + (4 + 4) + (4 + 8) + (4 + 4) + (4 + 8) + 4 + 4 +
                      (4 + 8) + 4 + 4 + 4;
  const Case cases[] = {{xdr_LAYER_30, base, false, false},
                        {xdr_LAYER_82, base + 8, true, false},
                        {xdr_LAYER, base + 8 + 32, true, true}};
  for (const auto &c : cases) {
    VL_LAYERINFO received{};
    received.layer_mask = -1;
    received.zm_extent = {7, 7, 7, 7};
    const Bytes bytes = xdr_round_trip(c.filter, &layer, &received);
    EXPECT_EQ(bytes.size(), c.encoded);
    EXPECT_STREQ(received.owner, "MAPS");
    EXPECT_EQ(received.layer_mask, c.mask_sent ? 4 : -1);
    EXPECT_EQ(received.zm_extent.minz, c.extent_sent ? -5 : 7);
  }
}

TEST(WireRecords, XdrTextAtTheFieldWidthIsRefused)
{
  // username is 36 bytes: 35 characters fit with their NUL, 36 do not.
  struct Case {
    int length;
    bool accepted;
  };
  for (const Case c : {Case{35, true}, Case{36, false}, Case{37, false}}) {
    SCOPED_TRACE(c.length);
    Bytes bytes = be32({c.length});
    for (int i = 0; i < (c.length + 3) / 4 * 4; ++i)
      bytes.push_back(i < c.length ? 'u' : 0);
    const Bytes rest = be32({1, 0, 0, 0, 0, 0, 0, 0, 0});
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    VL_LAYER_LOCKS locks{};
    EXPECT_EQ(xdr_decode(xdr_VL_LAYER_LOCKS, bytes, &locks), c.accepted);
    if (c.accepted)
      EXPECT_EQ(std::string(locks.username), std::string(35, 'u'));
    else
      EXPECT_EQ(locks.username[0], '\0'); // nothing written into the field
  }
  VL_LAYER_LOCKS unterminated{};
  std::memset(unterminated.username, 'u', sizeof unterminated.username);
  EXPECT_FALSE(xdr_encode(xdr_VL_LAYER_LOCKS, &unterminated));
}

TEST(WireRecords, CoordRefTextReplacesOrKeepsTheReceiversText)
{
  VL_COORDREF *sent = nullptr;
  VL_COORDREF *received = nullptr;
  ASSERT_EQ(GkCoordRefCreate(&sent), GK_SUCCESS);
  ASSERT_EQ(GkCoordRefCreate(&received), GK_SUCCESS);
  ASSERT_EQ(GkCoordRefSetXY(sent, -180, -90, 1e7), GK_SUCCESS);
  sent->srid = 31;
  sent->precisionFlags = GK_PRECISION_64BIT;
  received->text = strdup("kept");

  // No text: length 0, the receiver keeps its own.
  std::free(sent->text);
  sent->text = nullptr;
  Bytes bytes = xdr_round_trip(xdr_COORDREF, sent, received);
  EXPECT_EQ(bytes.size(), 13 * 8 + 4 + 4 + 4u);
  EXPECT_STREQ(received->text, "kept");
  EXPECT_EQ(received->falseX, -180);
  EXPECT_EQ(received->xyUnits, 1e7);
  EXPECT_EQ(received->srid, 31);
  EXPECT_EQ(received->precisionFlags, 1u);

  sent->text = strdup("PROJCS[\"x\"]");
  received->srid = 5;
  bytes = xdr_round_trip(xdr_COORDREF_30, sent, received);
  EXPECT_EQ(bytes.size(), 13 * 8 + 4 + 4 + 12u);
  EXPECT_STREQ(received->text, "PROJCS[\"x\"]");
  EXPECT_EQ(received->srid, 5); // not in the 3.0 form

  // The announced length bounds the string that follows.
  Bytes forged(13 * 8, 0);
  const Bytes tail = be32({3, 4, 0x41414141});
  forged.insert(forged.end(), tail.begin(), tail.end());
  EXPECT_FALSE(xdr_decode(xdr_COORDREF_30, forged, received));
  EXPECT_STREQ(received->text, "PROJCS[\"x\"]");
  GkCoordRefFree(sent);
  GkCoordRefFree(received);
}

TEST(WireRecords, ShapeRecordsTellTheirArraysWithoutTouchingPointers)
{
  GkShape shape{};
  shape.reserved[1] = 7;
  shape.numPoints = 1;
  shape.kind = GK_SHAPE_POINT;
  shape.envelope = {-5, 3, -5, 3};
  int64_t m[1] = {42};
  shape.mValues = m;
  shape.flags = GK_EXTENT_FLAG;
  VLS_SHAPE_ARRAYS sent_arrays{};
  VLS_SHAPE_ARRAYS got{};
  GkShape back{};
  Bytes buffer(512);
  XDR xdrs;
  xdrmem_create(&xdrs, reinterpret_cast<char *>(buffer.data()), 512, XDR_ENCODE);
  ASSERT_TRUE(xdr_FEATURE_STRUCT(&xdrs, &shape, &sent_arrays));
  EXPECT_EQ(xdr_getpos(&xdrs), 16 + 32 + 32 + 16 + 4 + 12 + 4u);
  ASSERT_TRUE(xdr_FEATURE_MVALS(&xdrs, shape.mValues, 1));
  const u_int current_size = xdr_getpos(&xdrs);
  ASSERT_TRUE(xdr_FEATURE_STRUCT_83(&xdrs, &shape, &sent_arrays));
  GkSysPoint sent_point{-5, 3};
  ASSERT_TRUE(xdr_FEATURE_XYPTS_83(&xdrs, &sent_point, 1));
  xdr_destroy(&xdrs);
  EXPECT_EQ(sent_arrays.z, 0u);
  EXPECT_EQ(sent_arrays.m, 1u);

  xdrmem_create(&xdrs, reinterpret_cast<char *>(buffer.data()), 512, XDR_DECODE);
  ASSERT_TRUE(xdr_FEATURE_STRUCT(&xdrs, &back, &got));
  EXPECT_EQ(got.m, 1u);
  EXPECT_EQ(got.z, 0u);
  EXPECT_EQ(back.mValues, nullptr); // flags never land in pointer fields
  EXPECT_EQ(back.reserved[1], 7u);
  EXPECT_EQ(back.flags, GK_EXTENT_FLAG);
  ASSERT_TRUE(xdr_FEATURE_MVALS(&xdrs, nullptr, 1)); // consumed through scratch memory
  EXPECT_EQ(xdr_getpos(&xdrs), current_size);
  GkShape back83{};
  ASSERT_TRUE(xdr_FEATURE_STRUCT_83(&xdrs, &back83, &got));
  EXPECT_EQ(back83.envelope.minx, -5);
  EXPECT_EQ(back83.flags, 0); // the 8.3 form has no flags
  GkSysPoint point{};
  ASSERT_TRUE(xdr_FEATURE_XYPTS_83(&xdrs, &point, 1));
  EXPECT_EQ(point.x, -5);
  xdr_destroy(&xdrs);
  // The 8.3 record is 80 bytes; then -5 as an 8.3 point: its low 32 bits.
  const Bytes minus_five = be32({-5});
  EXPECT_TRUE(std::equal(minus_five.begin(), minus_five.end(), buffer.begin() + current_size + 80));
}

// Whether a shape may be changed or freed is the receiver's own matter: a
// peer that marks its shape read-only must not leave the receiver with a
// shape GkShapeFree refuses (and leaks).
TEST(WireRecords, ShapeReadersKeepTheReceiversReadOnlyFlag)
{
  GkShape sent{};
  sent.numPoints = 0;
  sent.kind = GK_SHAPE_POINT;
  sent.flags = GK_READ_ONLY_FLAG | GK_EXTENT_FLAG;
  Bytes image(VLS_SHAPE_IMAGE_SIZE), image83(VLS_SHAPE_83_IMAGE_SIZE), record(512);
  VLS_put_shape_image(&sent, image.data());
  VLS_put_shape_image_83(&sent, image83.data());
  VLS_SHAPE_ARRAYS arrays{};
  XDR xdrs;
  xdrmem_create(&xdrs, reinterpret_cast<char *>(record.data()), 512, XDR_ENCODE);
  ASSERT_TRUE(xdr_FEATURE_STRUCT(&xdrs, &sent, &arrays));
  xdr_destroy(&xdrs);
  const struct {
    const char *reader;
    void (*read)(const Bytes &, const Bytes &, const Bytes &, GkShape *);
  } readers[] = {
      {"image", [](const Bytes &i, const Bytes &, const Bytes &,
                   GkShape *s) { VLS_get_shape_image(i.data(), s, nullptr, nullptr); }},
      {"image 8.3", [](const Bytes &, const Bytes &i, const Bytes &,
                       GkShape *s) { VLS_get_shape_image_83(i.data(), s, nullptr, nullptr); }},
      {"xdr",
       [](const Bytes &, const Bytes &, const Bytes &r, GkShape *s) {
         Bytes copy = r;
         VLS_SHAPE_ARRAYS got{};
         XDR in;
         xdrmem_create(&in, reinterpret_cast<char *>(copy.data()), 512, XDR_DECODE);
         EXPECT_TRUE(xdr_FEATURE_STRUCT(&in, s, &got));
         xdr_destroy(&in);
       }},
  };
  for (const auto &r : readers) {
    SCOPED_TRACE(r.reader);
    GkShape *own = nullptr;
    ASSERT_EQ(GkShapeCreate(nullptr, &own), GK_SUCCESS);
    r.read(image, image83, record, own);
    EXPECT_EQ(own->flags, GK_EXTENT_FLAG);
    GkShapeFree(own); // frees it: the leak check sees what stays
  }
}

TEST(WireRecords, ShapeRecordsRefuseImpossibleCountsAndKinds)
{
  struct Case {
    int64_t num_pts;
    int64_t kind;
  };
  for (const Case c : {Case{-1, 1}, Case{1, 40000}, Case{1, -40000}}) {
    Bytes bytes = be32({0, 7, c.num_pts, c.kind});
    bytes.resize(200, 0);
    GkShape shape{};
    VLS_SHAPE_ARRAYS arrays{};
    EXPECT_FALSE(xdr_decode([&](XDR *x, GkShape *s) { return xdr_FEATURE_STRUCT(x, s, &arrays); },
                            bytes, &shape));
  }
  EXPECT_FALSE(xdr_encode([](XDR *x, int64_t *v) { return xdr_FEATURE_ZPTS(x, v, -1); },
                          static_cast<int64_t *>(nullptr)));
}

TEST(WireRecords, StatisticsLocksAndSpatialReferencesRoundTrip)
{
  VL_SI_STATS si{};
  std::strcpy(si.table, "T");
  std::strcpy(si.column, "C");
  si.nGrids = 1;
  si.grids[2].featuresInside1 = 77;
  VL_SI_STATS si_back{};
  const Bytes bytes = xdr_round_trip(xdr_S_INDEX_STATS, &si, &si_back);
  EXPECT_EQ(bytes.size(), 8 + 8 + 4 + 3 * 13 * 4u); // three levels whatever nGrids says
  EXPECT_EQ(si_back.grids[2].featuresInside1, 77);

  VL_LAYER_STATS stats{};
  stats.MultiAREAs = 3;
  stats.bounds.maxy = 8;
  stats.maxFid = 1000;
  stats.averageArea = 0.5;
  VL_LAYER_STATS stats_back{};
  EXPECT_EQ(xdr_round_trip(xdr_LAYER_STATS, &stats, &stats_back).size(),
            11 * 4 + 4 * 8 + 5 * 4 + 7 * 8u);
  EXPECT_EQ(std::memcmp(&stats, &stats_back, sizeof stats), 0);

  VL_LAYER_LOCKS locks{};
  std::strcpy(locks.username, "bob");
  locks.lock_type = 1;
  locks.bounds = {1, 2, 3, 4};
  VL_LAYER_LOCKS locks_back{};
  const Bytes lock_bytes = xdr_round_trip(xdr_VL_LAYER_LOCKS, &locks, &locks_back);
  const Bytes head = be32({3, 0x626f6200, 1});
  EXPECT_TRUE(std::equal(head.begin(), head.end(), lock_bytes.begin()));
  EXPECT_EQ(std::memcmp(&locks, &locks_back, sizeof locks), 0);

  VL_COORDREF sent_cr{};
  sent_cr.xyUnits = 100;
  sent_cr.srid = 8;
  sent_cr.precisionFlags = 1;
  VL_COORDREF got_cr{};
  VL_SPATIALREF sr{};
  sr.srid = 3;
  std::strcpy(sr.description, "city grid");
  sr.coordref = &sent_cr;
  VL_SPATIALREF sr_back{};
  sr_back.coordref = &got_cr;
  xdr_round_trip(xdr_VL_SPATIALREF_83, &sr, &sr_back);
  EXPECT_STREQ(sr_back.description, "city grid");
  EXPECT_EQ(got_cr.xyUnits, 100);
  EXPECT_EQ(got_cr.srid, 8);
  EXPECT_EQ(got_cr.precisionFlags, 0u); // not in the 8.3 form
  xdr_round_trip(xdr_VL_SPATIALREF, &sr, &sr_back);
  EXPECT_EQ(got_cr.precisionFlags, 1u);

  VL_SPATIALREF orphan{}; // no coordinate reference to fill
  EXPECT_FALSE(xdr_encode(xdr_VL_SPATIALREF, &orphan));
}

} // namespace

} // namespace wire_records_test
