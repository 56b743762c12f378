// Export files that ask the server through the client's calls, against the
// fake worker: the header of the rows a where clause selects, the version
// and state an import writes under.
#include "test_connection.h"

#include "vlm_channel_records.h"
#include "vlm_command.h"
#include "vlm_compressed_feature.h"
#include "vlm_state_api.h"
#include "vlm_version_api.h"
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

fake::Step answered(fake::Step step, fake::Hook more)
{
  step.answer_more = std::move(more);
  return step;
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

fake::Hook send_version(uint32_t access)
{
  return [access](CHANLSYS *channel) {
    VL_VERSIONINFO version{};
    std::memcpy(version.tag, "VeR", 4);
    version.version_id = 5;
    version.state_id = 45;
    if (VL_versioninfo_set_access(&version, static_cast<int32_t>(access)) != 0)
      return -1;
    std::strcpy(version.owner, "editor");
    std::strcpy(version.name, "road_edits");
    return CH_write_version(channel, &version);
  };
}

// The import's writes to a version: the version asked for by name, then
// its owner compared with the connection's user, not with the user name
// the program set.
TEST(ExportVersion, OnlyTheOwnerWritesIntoAPrivateVersionAndNobodyIntoAProtectedOne)
{
  auto version_steps = [](uint32_t access) {
    return std::vector<fake::Step>{
        fake::request(VersionGetLocks, {String("road_edits")}, {Long(0), Long(0)}),
        answered(fake::request(VersionGet, {String("road_edits")}, {Long(0)}),
                 send_version(access))};
  };
  struct Case {
    const char *what;
    uint32_t access;
    const char *connected_user;
    VL_ERROR_CODE status;
  } cases[] = {{"private, by its owner", VL_VERSION_PRIVATE, "EDITOR", 0},
               {"private, by another user", VL_VERSION_PRIVATE, "SCOTT", -25},
               {"protected, by its owner", VL_VERSION_PROTECTED, nullptr, -25},
               {"public, by anyone", VL_VERSION_PUBLIC, nullptr, 0}};
  for (const Case &c : cases) {
    std::vector<fake::Step> script = version_steps(c.access);
    if (c.connected_user != nullptr)
      script.push_back(fake::request(GetDbUserName, {}, {String(c.connected_user)}));
    TestConnection connection(CH_KIND_SOCKET, script);
    VL_VLMXINFO *handle = nullptr;
    ASSERT_EQ(VL_vlmxinfo_create(&handle), 0);
    ASSERT_EQ(VL_vlmxinfo_set_vlm_connection(handle, connection.get()), 0);
    ASSERT_EQ(VL_vlmxinfo_set_version_name(handle, "road_edits"), 0);
    ASSERT_EQ(VL_vlmxinfo_set_user_name(handle, "editor"), 0); // not what decides
    EXPECT_EQ(VL_vlmxfile_init_version_info(handle, 1), c.status) << c.what;
    VL_vlmxinfo_free(handle);
    EXPECT_TRUE(connection.worker->failures().empty()) << c.what;
  }
}

TEST(ExportVersion, LocksAndAMissingNameAreRefusedBeforeTheVersionIsRead)
{
  fake::Step locked = fake::request(VersionGetLocks, {String("road_edits")}, {Long(0), Long(1)});
  locked.answer_more = [](CHANLSYS *channel) {
    VL_VERSION_LOCK lock{};
    std::strcpy(lock.username, "OTHER");
    return CH_write_vl_version_lock_list(channel, &lock, 1);
  };
  TestConnection c(CH_KIND_SOCKET, {locked});
  VL_VLMXINFO *handle = nullptr;
  ASSERT_EQ(VL_vlmxinfo_create(&handle), 0);
  ASSERT_EQ(VL_vlmxinfo_set_vlm_connection(handle, c.get()), 0);
  EXPECT_EQ(VL_vlmxfile_init_version_info(handle, 1), -126);
  int32_t state = 0, created = 0;
  EXPECT_EQ(VL_vlmxfile_init_state_info(handle, 1, &state, &created), -126);
  ASSERT_EQ(VL_vlmxinfo_set_version_name(handle, "road_edits"), 0);
  EXPECT_EQ(VL_vlmxfile_init_version_info(handle, 1), -25);
  VL_vlmxinfo_free(handle);
  EXPECT_EQ(c.worker->count(VersionGet), 0);
}

fake::Hook send_state(int32_t id, uint32_t closing_time)
{
  return [id, closing_time](CHANLSYS *channel) {
    VL_STATEINFO state{};
    std::memcpy(state.tag, "StA", 4);
    state.id = id;
    std::strcpy(state.owner, "editor");
    state.closing_time = closing_time;
    int32_t bytes = VLS_size_varLONG_array(&id, 1);
    unsigned char block[16];
    VLS_encode_varLONG(id, VLS_encode_varLONG(bytes, block));
    state.lineage = block;
    state.lineage_length = 1;
    return CH_write_state(channel, &state);
  };
}

// A closed state of the version gets an open child to write into.
TEST(ExportState, AClosedStateGetsAnOpenChild)
{
  fake::Step create = answered(fake::request(StateCreate, {Long(45)}, {Long(0)}), send_state(46, 9));
  create.read_more = [](CHANLSYS *channel) {
    VL_STATEINFO sent{};
    const int rc = CH_read_state(channel, &sent);
    std::free(sent.lineage);
    return rc;
  };
  TestConnection c(CH_KIND_SOCKET,
                   {answered(fake::request(VersionGet, {String("road_edits")}, {Long(0)}),
                             send_version(VL_VERSION_PUBLIC)),
                    answered(fake::request(StateGet, {Long(45)}, {Long(0)}), send_state(45, 9)),
                    create, fake::request(StateOpen, {Long(46)}, {Long(0)}),
                    answered(fake::request(StateGet, {Long(45)}, {Long(0)}), send_state(45, 0))});
  VL_VLMXINFO *handle = nullptr;
  ASSERT_EQ(VL_vlmxinfo_create(&handle), 0);
  ASSERT_EQ(VL_vlmxinfo_set_vlm_connection(handle, c.get()), 0);
  ASSERT_EQ(VL_vlmxinfo_set_version_name(handle, "road_edits"), 0);
  ASSERT_EQ(VL_vlmxfile_init_version_info(handle, 0), 0);
  int32_t state = 0, created = 0;
  ASSERT_EQ(VL_vlmxfile_init_state_info(handle, 1, &state, &created), 0);
  EXPECT_EQ(state, 46);
  EXPECT_EQ(created, 1);
  // An open state is written into as it is.
  ASSERT_EQ(VL_vlmxfile_init_state_info(handle, 1, &state, &created), 0);
  EXPECT_EQ(state, 45);
  EXPECT_EQ(created, 0);
  VL_vlmxinfo_free(handle);
  EXPECT_TRUE(c.worker->failures().empty());
}

} // namespace

} // namespace export_file_requests_test
