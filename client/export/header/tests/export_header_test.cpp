#include "export/handle/vlmx_handle.h"
#include "export/header/tests/xdr_bytes.h"
#include "export/header/vlmx_header.h"

#include "gk_coordref.h"
#include "vlm_raster_column_api.h"
#include "vlm_temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace
{

using Bytes = std::vector<unsigned char>;

Bytes file_bytes(const std::string &path)
{
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void put_file(const std::string &path, const Bytes &bytes)
{
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char *>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

VL_COORDREF *coordref(double origin)
{
  VL_COORDREF *c = nullptr;
  EXPECT_EQ(GkCoordRefCreate(&c), 0);
  c->falseX = origin;
  c->falseY = origin + 1;
  c->falseZ = 0;
  c->falseM = 0;
  c->xyUnits = 1000;
  c->zUnits = 1;
  c->mUnits = 1;
  c->xyRound = 0.0005;
  c->zRound = 0.5;
  c->mRound = 0.5;
  c->xyHalf = 2.5;
  c->zHalf = 3.5;
  c->mHalf = 4.5;
  c->srid = 7;
  return c;
}

void put_coordref(XdrBytes &x, double origin, bool current_form)
{
  x.f64(origin).f64(origin + 1).f64(0).f64(0);
  x.f64(1000).f64(1).f64(1).f64(0.0005).f64(0.5).f64(0.5).f64(2.5).f64(3.5).f64(4.5);
  x.i32(7).text("UNKNOWN");
  if (current_form)
    x.i32(7);
}

VL_LAYERINFO layer()
{
  VL_LAYERINFO l{};
  std::memcpy(l.tag, "LaY", 4);
  l.layer_id = 12;
  std::strcpy(l.description, "roads");
  l.grid_sizes[0] = 100;
  l.envelope = {1, 2, 3, 4};
  l.eflags = 0x4001F;
  std::strcpy(l.database, "");
  std::strcpy(l.table, "ROADS");
  std::strcpy(l.owner, "GIS");
  std::strcpy(l.spatial_column, "SHAPE");
  l.cdate = 1000;
  l.privileges = 2;
  std::strcpy(l.layer_config, "DEFAULTS");
  l.optimal_array_size = 50;
  l.stats_date = 2000;
  l.minimum_id = 1;
  l.layer_mask = 4;
  l.base_layer_id = 0;
  l.coordref = coordref(-100);
  return l;
}

void put_layer(XdrBytes &x, bool current_form)
{
  x.i32(12).text("roads").f64(100).f64(0).f64(0).f64(1).f64(2).f64(3).f64(4).i32(0x4001F);
  x.text("").text("ROADS").text("GIS").text("SHAPE").i32(1000).i32(2).text("DEFAULTS");
  x.i32(50).i32(2000).u32(1);
  if (current_form)
    x.i32(4).i32(0);
}

const VL_COLUMN_DEF kColumns[2] = {{"ID", 2, 4, 0, 0, 1}, {"DAY", 7, 0, 0, 5, 3}};

void put_columns(XdrBytes &x, bool current_form)
{
  x.i32(2).text("ID").i32(2).i32(4).i32(0).i32(0);
  if (current_form)
    x.i32(1);
  x.text("DAY").i32(7).i32(current_form ? 0 : 36).i32(0).i32(1);
  if (current_form)
    x.i32(3);
}

VL_RASCOLINFO *raster_column()
{
  auto *r = static_cast<VL_RASCOLINFO *>(std::calloc(1, sizeof(VL_RASCOLINFO)));
  VLS_initialize_rascolinfo(r);
  r->rastercolumn_id = 3;
  std::strcpy(r->description, "ortho");
  std::strcpy(r->database_name, "DB");
  r->database_name[31] = 'z'; // the marker byte travels too
  std::strcpy(r->owner, "GIS");
  std::strcpy(r->table_name, "IMAGES");
  std::strcpy(r->raster_column, "RASTER");
  r->cdate = 9;
  r->privileges = 2;
  std::strcpy(r->config_keyword, "RASTER");
  r->minimum_id = 1;
  r->base_rastercolumn_id = 0;
  r->rastercolumn_mask = 0x100000;
  return r;
}

void put_raster_column(XdrBytes &x)
{
  std::string database("DB");
  database.resize(31, '\0');
  database.push_back('z');
  x.i32(3).text("ortho").u32(32).opaque(database, 32).text("GIS").text("IMAGES").text("RASTER");
  x.i32(9).i32(2).text("RASTER").u32(1).i32(0).u32(0x100000);
}

struct HandleFree {
  void operator()(VL_VLMXINFO *handle) const
  {
    VL_vlmxinfo_free(handle);
  }
};
using Handle = std::unique_ptr<VL_VLMXINFO, HandleFree>;

Handle new_handle()
{
  VL_VLMXINFO *handle = nullptr;
  EXPECT_EQ(VL_vlmxinfo_create(&handle), 0);
  return Handle(handle);
}

// Writes the header of a handle set up by `fill`, and closes the file.
template <typename Fill> void write_header(const std::string &name, int32_t version, Fill fill)
{
  Handle handle = new_handle();
  fill(handle.get());
  ASSERT_EQ(VL_vlmxfile_create_handle(handle.get(), name.c_str(), version, 0), 0);
  ASSERT_EQ(VL_vlmxfile_write_header(handle.get()), 0);
  ASSERT_EQ(VL_vlmxfile_close_handle(handle.release()), 0);
}

// Opens a file and reads its header: the status of the read.
VL_ERROR_CODE read_header(const std::string &name, Handle *out = nullptr)
{
  Handle handle = new_handle();
  VL_ERROR_CODE rc =
      VL_vlmxfile_open_handle(handle.get(), name.c_str(), nullptr, nullptr, nullptr, nullptr);
  if (rc == 0)
    rc = VL_vlmxfile_read_header(handle.get());
  if (out != nullptr)
    *out = std::move(handle);
  return rc;
}

class ExportHeader : public ::testing::Test
{
protected:
  VlmTempFolder folder_;
  std::string file_ = folder_.file("export");
};

TEST_F(ExportHeader, Version900WithLayerIsByteExactAndReadsBack)
{
  VL_LAYERINFO source = layer();
  write_header(file_, 900, [&](VL_VLMXINFO *h) {
    ASSERT_EQ(VL_vlmxinfo_set_column_def(h, 2, kColumns), 0);
    ASSERT_EQ(VL_vlmxinfo_set_layerinfo(h, &source), 0);
  });
  XdrBytes x;
  x.volume_header(9, 0, 0, 2).i32(1);
  put_columns(x, true);
  x.i32(256);
  put_layer(x, true);
  x.i32(16);
  put_coordref(x, -100, true);
  x.i32(0x10000);
  EXPECT_EQ(file_bytes(file_), x.bytes());

  Handle read;
  ASSERT_EQ(read_header(file_, &read), 0);
  EXPECT_EQ(read->blocks_read, 0x10111u);
  EXPECT_TRUE(read->has_layer);
  EXPECT_STREQ(read->layer.table, "ROADS");
  EXPECT_EQ(read->layer.envelope.maxy, 4);
  ASSERT_NE(read->layer.coordref, nullptr);
  EXPECT_EQ(read->layer.coordref->falseX, -100);
  EXPECT_EQ(read->layer.coordref->srid, 7);
  ASSERT_EQ(read->column_count, 2);
  EXPECT_EQ(read->column_defs[1].nulls_allowed, 1);
  EXPECT_EQ(read->column_defs[0].row_id_type, 1);
  GkCoordRefFree(source.coordref);
}

TEST_F(ExportHeader, Version812SharesOneCoordinateReference)
{
  VL_LAYERINFO source = layer();
  VL_RASCOLINFO *raster = raster_column();
  write_header(file_, 812, [&](VL_VLMXINFO *h) {
    ASSERT_EQ(VL_vlmxinfo_set_column_def(h, 2, kColumns), 0);
    ASSERT_EQ(VL_vlmxinfo_set_layerinfo(h, &source), 0);
    ASSERT_EQ(VL_vlmxinfo_set_rascolinfo(h, raster), 0);
  });
  XdrBytes x;
  x.volume_header(8, 1, 2, 1).i32(1);
  put_columns(x, true);
  x.i32(16);
  put_coordref(x, -100, true);
  x.i32(256);
  put_layer(x, true);
  x.i32(4096);
  put_raster_column(x);
  x.i32(0x10000);
  EXPECT_EQ(file_bytes(file_), x.bytes());

  Handle read;
  ASSERT_EQ(read_header(file_, &read), 0);
  ASSERT_NE(read->layer.coordref, nullptr);
  ASSERT_NE(read->rascolinfo, nullptr);
  ASSERT_NE(read->rascolinfo->coordref, nullptr);
  EXPECT_NE(read->layer.coordref, read->rascolinfo->coordref);
  EXPECT_EQ(read->rascolinfo->coordref->falseY, -99);
  EXPECT_EQ(read->rascolinfo->database_name[31], 'z');
  EXPECT_STREQ(read->rascolinfo->table_name, "IMAGES");
  GkCoordRefFree(source.coordref);
  VL_rascolinfo_free(raster);
}

TEST_F(ExportHeader, Version302HasTheFixedOrder)
{
  VL_LAYERINFO source = layer();
  VL_COLUMN_DEF columns[3] = {kColumns[0], kColumns[1], {"AREA", 4, 38, 38, 1, 3}};
  write_header(file_, 302, [&](VL_VLMXINFO *h) {
    ASSERT_EQ(VL_vlmxinfo_set_column_def(h, 3, columns), 0);
    ASSERT_EQ(VL_vlmxinfo_set_layerinfo(h, &source), 0);
  });
  XdrBytes x;
  x.raw({'V', 'L', 'M', 'X', 3, 0, 2, 10});
  put_layer(x, false);
  put_coordref(x, -100, false);
  x.i32(3).text("ID").i32(2).i32(4).i32(0).i32(0);
  x.text("DAY").i32(7).i32(36).i32(0).i32(1);
  x.text("AREA").i32(4).i32(38).i32(38).i32(1);
  EXPECT_EQ(file_bytes(file_), x.bytes());

  Handle read;
  ASSERT_EQ(read_header(file_, &read), 0);
  EXPECT_TRUE(read->has_layer);
  EXPECT_EQ(read->column_defs[2].decimal_digits, 9);
  EXPECT_EQ(read->column_defs[1].size, 0);
  EXPECT_EQ(read->column_defs[0].row_id_type, 3);
  EXPECT_EQ(read->layer.coordref->xyUnits, 1000);
  GkCoordRefFree(source.coordref);
}

TEST_F(ExportHeader, Version900BlocksFollowWhatTheFileCarries)
{
  VL_RASCOLINFO *raster = raster_column();
  raster->coordref = coordref(5);
  write_header(file_, 900, [&](VL_VLMXINFO *h) {
    ASSERT_EQ(VL_vlmxinfo_set_column_def(h, 2, kColumns), 0);
    ASSERT_EQ(VL_vlmxinfo_set_rascolinfo(h, raster), 0);
  });
  XdrBytes x;
  x.volume_header(9, 0, 0, 2).i32(1);
  put_columns(x, true);
  x.i32(4096);
  put_raster_column(x);
  x.i32(16);
  put_coordref(x, 5, true);
  x.i32(0x10000);
  EXPECT_EQ(file_bytes(file_), x.bytes());
  VL_rascolinfo_free(raster);

  std::filesystem::remove(file_);
  write_header(file_, 900, [](VL_VLMXINFO *) {});
  XdrBytes bare;
  bare.volume_header(9, 0, 0, 2).i32(1).i32(0).i32(0x10000);
  EXPECT_EQ(file_bytes(file_), bare.bytes());
  Handle read;
  ASSERT_EQ(read_header(file_, &read), 0);
  EXPECT_EQ(read->column_count, 0);
  EXPECT_EQ(read->column_defs, nullptr);
  EXPECT_EQ(read->blocks_read, 0x10001u);
}

TEST_F(ExportHeader, XmlColumnRoundTripsWithItsIndexTemplate)
{
  VL_XMLTAGINFO tags[2] = {};
  for (int i = 0; i < 2; ++i) {
    std::memcpy(tags[i].tag, "XaG", 4);
    std::snprintf(tags[i].tag_name, sizeof tags[i].tag_name, "/doc/t%d", i);
    tags[i].data_type = 1 + i;
    tags[i].alias = 10 + i;
    tags[i].is_excluded = i;
  }
  VL_XMLINDEXINFO index{};
  index.index_type = 1;
  std::strcpy(index.index_name, "DOCS_IX");
  index.num_tags = 2;
  index.tags = tags;
  VL_XMLCOLUMNINFO column{};
  column.column_id = 4;
  std::strcpy(column.table, "GIS.DOCS");
  std::strcpy(column.column, "DOC");
  column.index = &index;
  write_header(file_, 900,
               [&](VL_VLMXINFO *h) { ASSERT_EQ(VL_vlmxinfo_set_xmlcolinfo(h, &column), 0); });

  Handle read;
  ASSERT_EQ(read_header(file_, &read), 0);
  EXPECT_TRUE(read->has_xml);
  ASSERT_NE(read->xmlcolinfo, nullptr);
  EXPECT_STREQ(read->xmlcolinfo->table, "GIS.DOCS");
  ASSERT_NE(read->xmlcolinfo->index, nullptr);
  ASSERT_EQ(read->xmlcolinfo->index->num_tags, 2);
  EXPECT_STREQ(read->xmlcolinfo->index->tags[1].tag_name, "/doc/t1");
  EXPECT_EQ(read->xmlcolinfo->index->tags[1].alias, 11);
  EXPECT_EQ(read->xmlcolinfo->index->tags[1].is_excluded, 1);
}

TEST_F(ExportHeader, VersionsAndVariantsAsked)
{
  struct Case {
    int32_t version;
    int32_t variant;
    VL_ERROR_CODE status;
    int major, minor, patch, written_variant, sub;
  } cases[] = {{812, 3, -66, 0, 0, 0, 0, 0}, {302, 3, 0, 3, 0, 2, 10, 0},
               {950, 0, 0, 9, 0, 0, 10, 2},  {812, 0, 0, 8, 1, 2, 10, 1},
               {900, 1, -66, 0, 0, 0, 0, 0}, {700, 0, -66, 0, 0, 0, 0, 0},
               {302, 7, -66, 0, 0, 0, 0, 0}};
  for (const Case &c : cases) {
    Handle handle = new_handle();
    ASSERT_EQ(VL_vlmxfile_create_handle(handle.get(), file_.c_str(), c.version, c.variant),
              c.status)
        << c.version << "/" << c.variant;
    if (c.status != 0)
      continue;
    const VL_VLMXRELEASE &image = handle->image;
    EXPECT_EQ(image.version_major, c.major);
    EXPECT_EQ(image.version_minor, c.minor);
    EXPECT_EQ(image.version_patch, c.patch);
    EXPECT_EQ(image.variant, c.written_variant);
    EXPECT_EQ(image.release_sub, c.sub);
    EXPECT_EQ(handle->spatial_index_order, c.variant == 3);
    ASSERT_EQ(VL_vlmxfile_close_handle(handle.release()), 0);
    std::filesystem::remove(file_);
  }
}

TEST_F(ExportHeader, CreatingOverAnExistingFileLeavesItAlone)
{
  put_file(file_, {'k', 'e', 'e', 'p'});
  VL_VLMXINFO *handle = nullptr;
  ASSERT_EQ(VL_vlmxinfo_create(&handle), 0);
  EXPECT_EQ(VL_vlmxfile_create_handle(handle, file_.c_str(), 900, 0), -281); // frees the handle
  EXPECT_EQ(file_bytes(file_), (Bytes{'k', 'e', 'e', 'p'}));
}

TEST_F(ExportHeader, RefusesBlocksOutOfPlaceAndCountsOutOfBounds)
{
  auto columns = [](XdrBytes &x) { x.volume_header(9, 0, 0, 2).i32(1).i32(0); };
  struct Case {
    const char *what;
    XdrBytes bytes;
    VL_ERROR_CODE status;
  } cases[] = {{"coordinate reference after columns",
                [&] {
                  XdrBytes x;
                  columns(x);
                  x.i32(16);
                  put_coordref(x, 0, true);
                  return x.i32(0x10000);
                }(),
                -156},
               {"unhandled block",
                [&] {
                  XdrBytes x;
                  columns(x);
                  return x.i32(2);
                }(),
                -328},
               {"unknown block",
                [&] {
                  XdrBytes x;
                  columns(x);
                  return x.i32(8);
                }(),
                -156},
               {"negative column count",
                [] {
                  XdrBytes x;
                  return x.volume_header(9, 0, 0, 2).i32(1).i32(-1);
                }(),
                -156},
               {"negative column size",
                [] {
                  XdrBytes x;
                  x.volume_header(9, 0, 0, 2).i32(1).i32(1).text("N").i32(14).i32(-1);
                  return x.i32(0).i32(1).i32(3).i32(0x10000);
                }(),
                -156},
               {"column size beyond any column",
                [] {
                  XdrBytes x;
                  x.volume_header(9, 0, 0, 2).i32(1).i32(1).text("S").i32(5).i32(1 << 30);
                  return x.i32(0).i32(1).i32(3).i32(0x10000);
                }(),
                -156},
               {"coordinate system text too long",
                [&] {
                  XdrBytes x;
                  columns(x);
                  put_layer(x.i32(256), true);
                  x.i32(16);
                  for (int i = 0; i < 13; ++i)
                    x.f64(0);
                  return x.i32(1 << 30);
                }(),
                -156},
               {"negative tag count",
                [&] {
                  XdrBytes x;
                  columns(x);
                  x.i32(32).i32(1).text("T").text("C").text("").i32(1).i32(1);
                  return x.i32(1).text("").text("IX").text("").i32(-1);
                }(),
                -156},
               {"raster database name of 33",
                [&] {
                  XdrBytes x;
                  columns(x);
                  return x.i32(4096).i32(3).text("").u32(33).opaque(std::string(33, 'a'), 33);
                }(),
                -1},
               {"cut short",
                [&] {
                  XdrBytes x;
                  columns(x);
                  return x.i32(256).i32(12);
                }(),
                -1}};
  for (const Case &c : cases) {
    put_file(file_, c.bytes.bytes());
    EXPECT_EQ(read_header(file_), c.status) << c.what;
  }
}

TEST_F(ExportHeader, AnEmptyCoordinateSystemTextLeavesTheTextAsItWas)
{
  XdrBytes x;
  x.volume_header(9, 0, 0, 2).i32(1).i32(0).i32(256);
  put_layer(x, true);
  x.i32(16);
  for (int i = 0; i < 13; ++i)
    x.f64(i);
  x.i32(0).i32(3).i32(0x10000);
  put_file(file_, x.bytes());
  Handle read;
  ASSERT_EQ(read_header(file_, &read), 0);
  ASSERT_NE(read->layer.coordref, nullptr);
  EXPECT_EQ(read->layer.coordref->mHalf, 12);
  EXPECT_EQ(read->layer.coordref->srid, 3);
  EXPECT_EQ(read->layer.coordref->coordSys, nullptr);
}

TEST_F(ExportHeader, BlockIdsOutsideTheMaskAreNotWritten)
{
  Handle handle = new_handle();
  ASSERT_EQ(VL_vlmxfile_create_handle(handle.get(), file_.c_str(), 900, 0), 0);
  EXPECT_EQ(VLS_vlmxfile_XDR_wr_hdr_block_ID(handle.get(), 0x40), -66);
  int32_t id = 0;
  EXPECT_EQ(VLS_vlmxfile_XDR_rd_hdr_block_ID(handle.get(), &id), -1);
  VL_XMLCOLUMNINFO column{};
  handle->image.version = 812;
  EXPECT_EQ(VLS_vlmxfile_XDR_write_xmlcolinfo(handle.get(), &column), -66);
  ASSERT_EQ(VL_vlmxfile_close_handle(handle.release()), 0);
}

TEST_F(ExportHeader, VariantNames)
{
  EXPECT_STREQ(VLS_vlmxfile_decode_variant(10), "Final");
  EXPECT_STREQ(VLS_vlmxfile_decode_variant(3), "Spatial_Index_Order");
  EXPECT_STREQ(VLS_vlmxfile_decode_variant(5), "Invalid_variant_code");
  EXPECT_STREQ(VLS_vlmxfile_decode_variant(11), "Invalid_variant_code");
  EXPECT_FALSE(VLS_vlmxfile_variant_is_valid(0));
  EXPECT_EQ(VLS_vlmxfile_storage_flag("  Wkb"), 0x2000000);
  EXPECT_EQ(VLS_vlmxfile_storage_flag("x"), 0);
}

} // namespace
