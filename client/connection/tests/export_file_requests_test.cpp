// Export files that ask the server through the client's calls, against the
// fake worker: the header of the rows a where clause selects.
#include "test_connection.h"

#include "vlm_channel_records.h"
#include "vlm_command.h"
#include "vlm_vlmxfile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace export_file_requests_test
{

namespace
{

using fake::Double;
using fake::Long;
using fake::String;

// The construct must carry the handle's where clause and no tables.
int read_where_clause(CHANLSYS *channel)
{
  VL_SQL_CONSTRUCT construct{};
  if (CH_read_construct(channel, &construct) != 0)
    return -1;
  const bool expected = construct.num_tables == 0 && construct.where != nullptr &&
                        std::strcmp(construct.where, "CLASS = 3") == 0;
  std::free(construct.where);
  std::free(construct.tables);
  return expected ? 0 : -1;
}

fake::Step extent_request(std::vector<fake::Value> answer)
{
  fake::Step step =
      fake::request(LayerGetEnvelope, {String("GIS.ROADS"), String("SHAPE"), Long(0)}, answer);
  step.read_more = read_where_clause;
  return step;
}

VL_LAYERINFO roads_layer()
{
  VL_LAYERINFO layer{};
  std::memcpy(layer.tag, "LaY", 4);
  layer.layer_id = 4;
  layer.envelope = {0, 0, 100, 100};
  layer.eflags = 0x4001F;
  std::strcpy(layer.owner, "GIS");
  std::strcpy(layer.table, "ROADS");
  std::strcpy(layer.spatial_column, "SHAPE");
  layer.minimum_id = 1;
  return layer;
}

// A handle creating a 9.0.0 file in the folder, with the layer, the where
// clause and the connection.
VL_VLMXINFO *selecting_handle(const std::string &path, VL_CONNECTION *connection)
{
  VL_VLMXINFO *handle = nullptr;
  EXPECT_EQ(VL_vlmxinfo_create(&handle), 0);
  const VL_COLUMN_DEF id = {"ID", 2, 4, 0, 0, 3};
  VL_LAYERINFO layer = roads_layer();
  EXPECT_EQ(VL_vlmxinfo_set_column_def(handle, 1, &id), 0);
  EXPECT_EQ(VL_vlmxinfo_set_layerinfo(handle, &layer), 0);
  EXPECT_EQ(VL_vlmxinfo_set_where_clause(handle, "CLASS = 3"), 0);
  EXPECT_EQ(VL_vlmxinfo_set_vlm_connection(handle, connection), 0);
  EXPECT_EQ(VL_vlmxfile_create_handle(handle, path.c_str(), VLX_VERSION_900, 0), 0);
  return handle;
}

VL_ENVELOPE envelope_of(VL_VLMXINFO *handle)
{
  VL_LAYERINFO layer{};
  EXPECT_EQ(VL_vlmxinfo_get_layerinfo(handle, &layer), 0);
  return layer.envelope;
}

TEST(ExportHeader, SelectedRowsCarryTheirExtentAndTheLayerKeepsItsOwn)
{
  TempFolder folder;
  const std::string written = (folder.path / "selected").string();
  const std::string refused = (folder.path / "refused").string();
  TestConnection c(CH_KIND_SOCKET,
                   {extent_request({Long(0), Double(10), Double(20), Double(30), Double(40),
                                    Double(0), Double(0)}),
                    extent_request({Long(-20)})});

  VL_VLMXINFO *handle = selecting_handle(written, c.get());
  ASSERT_EQ(VL_vlmxfile_write_header(handle), 0);
  EXPECT_EQ(envelope_of(handle).maxx, 100);
  ASSERT_EQ(VL_vlmxfile_close_handle(handle), 0);

  VL_VLMXINFO *reader = nullptr;
  ASSERT_EQ(VL_vlmxinfo_create(&reader), 0);
  ASSERT_EQ(VL_vlmxfile_open_handle(reader, written.c_str(), nullptr, nullptr, nullptr, nullptr),
            0);
  ASSERT_EQ(VL_vlmxfile_read_header(reader), 0);
  const VL_ENVELOPE stored = envelope_of(reader);
  EXPECT_EQ(stored.minx, 10);
  EXPECT_EQ(stored.miny, 20);
  EXPECT_EQ(stored.maxx, 30);
  EXPECT_EQ(stored.maxy, 40);
  ASSERT_EQ(VL_vlmxfile_close_handle(reader), 0);

  // The server's refusal is the handle's error; the call answers -1010.
  handle = selecting_handle(refused, c.get());
  EXPECT_EQ(VL_vlmxfile_write_header(handle), -1010);
  VL_ERROR_CODE cause = 0;
  EXPECT_EQ(VL_vlmxinfo_get_error(handle, &cause, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(cause, -20);
  EXPECT_EQ(envelope_of(handle).maxx, 100);
  EXPECT_EQ(VL_vlmxfile_close_handle(handle), 0);
  EXPECT_TRUE(c.worker->failures().empty());
}

} // namespace

} // namespace export_file_requests_test
