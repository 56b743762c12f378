// The plug-in host: binding a test plug-in to a stream through 126 and 127,
// its own connection served on the parent's instance by the service thread,
// rows through SSA_exec and SSA_fetch, the shape flags of fetched rows, and
// the refusals of the plug-in requests.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "gk_coordref.h"
#include "gk_generate.h"
#include "gks_shape.h"
#include "main/handlers/stream_setup_operations.h"
#include "main/handlers/tests/handler_harness.h"
#include "plugins/plugin_host.h"
#include "streams/stream_pool.h"
#include "vlm_channel_records.h"
#include "vlm_home_libraries.h"
#include "vlm_row_buffer.h"
#include "vlm_row_transfer.h"
#include "vlm_shape.h"
#include "vlm_build_paths.h"

namespace
{

namespace fs = std::filesystem;

constexpr int32_t kStream = 12;
constexpr int32_t kInvokeSsa = 126;
constexpr int32_t kSetSsaFilter = 127;

// The records that served the plug-in's transaction requests.
std::vector<Server_Connection *> served;
VL_ERROR_CODE record_transaction(Server_Connection *conn)
{
  served.push_back(conn);
  return 0;
}

class PluginHost : public ::testing::Test
{
protected:
  handler_test::Harness h;
  Server_Stream stream{};
  fs::path home;
  int instance = 0; // stands in for the DBMS instance the records share

  void SetUp() override
  {
    char pattern[] = "/tmp/vlm_plugin_host_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    home = pattern;
    for (const char *folder : {"etc", "lib"})
      fs::create_directory(home / folder);
    std::ofstream(home / "etc" / VLS_LIBRARY_ALLOW_LIST) << "libtestssa.so\nlibtestssb.so\n";
    fs::copy_file(vlm_build::test_plugin, home / "lib" / "libtestssa.so");
    fs::copy_file(vlm_build::test_plugin, home / "lib" / "libtestssb.so");
    std::snprintf(h.conn.home_path, sizeof h.conn.home_path, "%s", home.c_str());
    h.conn.max_blob_size = 4096;
    h.conn.dbms = reinterpret_cast<DB_INSTANCE *>(&instance);
    stream.stream_id = kStream;
    stream.connection = &h.conn;
    h.conn.streams = &stream;
    served.clear();
    SV_stream_setup_operations.stream_get_buffers = [](Server_Stream *, int32_t) {
      return VL_ERROR_CODE{0};
    };
    SV_connection_operations.start_transaction = record_transaction;
    SV_connection_operations.commit_transaction = record_transaction;
  }
  void TearDown() override
  {
    ssa_stream_close(&stream, 1);
    VLS_free_row_pointers(&stream.row);
    SV_stream_setup_operations = SV_stream_setup_operations_default;
    fs::remove_all(home);
  }

  // 126 with one text input; the status answered.
  int32_t invoke(int32_t stream_id, const char *plugin, const char *text, int16_t mode = 1)
  {
    const VL_INPUT_DESC input{5, static_cast<int32_t>(std::strlen(text))};
    EXPECT_EQ(CH_write_long(h.client, stream_id), 0);
    EXPECT_EQ(CH_write_short(h.client, mode), 0);
    EXPECT_EQ(CH_write_short(h.client, 1), 0);
    EXPECT_EQ(CH_write_input_desc(h.client, 1, &input), 0);
    EXPECT_EQ(CH_write_dynamic_string(h.client, text), 0);
    EXPECT_EQ(CH_write_string(h.client, plugin), 0);
    h.run(kInvokeSsa);
    return h.read_long();
  }
  // The result columns and the coordinate reference after status 0.
  std::vector<std::string> read_result()
  {
    int16_t count = 0;
    VL_COLUMN_DEF *columns = nullptr;
    EXPECT_EQ(CH_read_column_def(h.client, &count, &columns), 0);
    std::vector<std::string> names;
    for (int16_t i = 0; i < count; ++i)
      names.push_back(columns[i].column_name);
    std::free(columns);
    VL_COORDREF *coordref = nullptr;
    EXPECT_EQ(GkCoordRefCreate(&coordref), 0);
    EXPECT_EQ(CH_read_coordref(h.client, coordref), 0);
    GkCoordRefFree(coordref);
    return names;
  }
};

TEST_F(PluginHost, InvokeSsaBindsThePluginWhoseConnectionIsServedOnTheParentsInstance)
{
  ASSERT_EQ(invoke(kStream, "testssa", "hello"), 0);
  EXPECT_EQ(read_result(), std::vector<std::string>{"ID"});
  EXPECT_EQ(h.waiting(), 0);
  EXPECT_EQ(stream.ssa_mode, SV_SSA_MODE_FETCH);
  ASSERT_NE(stream.plugin.ssa_connection, nullptr);

  // SSA_exec begins and commits a transaction on the plug-in's connection.
  EXPECT_EQ(SSA_stream_execute(&stream, 0), 0);
  ASSERT_EQ(served.size(), 2u);
  for (Server_Connection *record : served) {
    EXPECT_NE(record, &h.conn);
    EXPECT_EQ(record, stream.plugin.ssa_service);
    EXPECT_EQ(record->dbms, h.conn.dbms);
  }
  // The parent's own channel was not touched.
  EXPECT_EQ(h.waiting(), 0);

  for (int32_t expected : {1, 2}) {
    ASSERT_EQ(SSA_stream_fetch(&stream), 0);
    EXPECT_EQ(*static_cast<int32_t *>(stream.row.values[0]), expected);
  }
  EXPECT_EQ(SSA_stream_fetch(&stream), -4);
  EXPECT_EQ(stream.error.vlm_error, 0);

  // Freeing the stream unloads the plug-in: its shutdown ends the service
  // thread only, and the parent goes on serving its client.
  EXPECT_EQ(ssa_stream_close(&stream, 1), 0);
  EXPECT_EQ(stream.plugin.ssa_connection, nullptr);
  h.run(48);
  EXPECT_EQ(h.read_long(), h.conn.stream_spec.min_size);
}

// Rows written to a plug-in bound for writes: one sent on its own, then a
// buffer of three and the flush, each row through SSA_exec (a transaction
// on the plug-in's connection).
TEST_F(PluginHost, RowsWrittenToAPluginReachItsExecOneByOneAndBuffered)
{
  ASSERT_EQ(invoke(kStream, "testssa", "hello", SV_SSA_MODE_WRITE), 0);
  EXPECT_EQ(read_result(), std::vector<std::string>{"ID"});
  ASSERT_EQ(stream.ssa_mode, SV_SSA_MODE_WRITE);
  int32_t id = 7;
  int16_t indicator = VL_IND_VALUE;
  void *value = &id;
  Row_Pointers row{};
  row.num_columns = 1;
  row.columns = stream.row.columns;
  row.indicators = &indicator;
  row.values = &value;

  ASSERT_EQ(CH_write_long(h.client, kStream), 0);
  ASSERT_EQ(VLS_write_out_of_band_row(h.client, &row), 0);
  h.run(128);
  EXPECT_EQ(h.read_long(), 0);
  EXPECT_EQ(served.size(), 2u);

  stream.buffered = 1;
  h.conn.stream_spec.min_size = 256;
  h.conn.stream_spec.max_size = 4096;
  h.conn.stream_spec.min_objects = 100;
  h.conn.stream_spec.stream_pool_size = 1;
  SB_Buffer *buffer = nullptr;
  ASSERT_EQ(SB_init(SB_TYPE_FILL, 256, 4096, 100, SB_NATIVE, h.client, &buffer), 0);
  for (id = 1; id <= 3; ++id)
    ASSERT_EQ(SB_put_row(&row, 0, buffer), 0);
  ASSERT_EQ(CH_write_long(h.client, kStream), 0);
  ASSERT_EQ(CH_flush(h.client), 0);
  std::thread worker([&] { h.run(128); });
  EXPECT_EQ(h.read_long(), 0); // the earlier buffers' outcome
  ASSERT_EQ(SB_send_buffer(h.client, buffer), 0);
  worker.join();
  EXPECT_EQ(served.size(), 8u);

  SB_reset(buffer);
  ASSERT_EQ(CH_write_long(h.client, kStream), 0);
  ASSERT_EQ(CH_flush(h.client), 0);
  std::thread flush([&] { h.run(68); });
  EXPECT_EQ(h.read_long(), 0);
  ASSERT_EQ(SB_send_buffer(h.client, buffer), 0);
  flush.join();
  EXPECT_EQ(h.read_long(), 0);
  EXPECT_EQ(h.waiting(), 0);
  SB_free(buffer);
  stream_pool_buffer_put(&h.conn, &stream.row_buffer);
  stream_pool_destroy(&h.conn);
}

TEST_F(PluginHost, ASecondInvokeReusesTheLoadedPluginAndAnotherNameReplacesIt)
{
  ASSERT_EQ(invoke(kStream, "testssa", "a"), 0);
  read_result();
  VL_CONNECTION *first = stream.plugin.ssa_connection;
  void *library = stream.plugin.ssa_library;
  ASSERT_EQ(ssa_stream_close(&stream, 0), 0);
  EXPECT_EQ(stream.plugin.ssa_loaded, 0);
  EXPECT_EQ(stream.ssa_mode, SV_SSA_MODE_NONE);
  EXPECT_EQ(SSA_stream_fetch(&stream), -128) << "a closed plug-in gives no rows";

  ASSERT_EQ(invoke(kStream, "testssa", "b"), 0);
  read_result();
  EXPECT_EQ(stream.plugin.ssa_connection, first);
  EXPECT_EQ(stream.plugin.ssa_library, library);
  EXPECT_EQ(SSA_stream_execute(&stream, 0), 0);
  ASSERT_EQ(ssa_stream_close(&stream, 0), 0);

  ASSERT_EQ(invoke(kStream, "testssb", "c"), 0);
  read_result();
  EXPECT_STREQ(stream.plugin.ssa_name, "testssb");
  EXPECT_EQ(SSA_stream_execute(&stream, 0), 0);
  EXPECT_EQ(served.size(), 4u);
}

TEST_F(PluginHost, AnUnloadedPluginHearsThatItsConnectionEnds)
{
  ASSERT_EQ(invoke(kStream, "testssa", "a"), 0);
  read_result();
  // Held open here, the library keeps its count past the unload.
  void *held = dlopen((home / "lib" / "libtestssa.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(held, nullptr);
  auto ended = reinterpret_cast<int32_t (*)()>(dlsym(held, "test_plugin_connections_ended"));
  ASSERT_NE(ended, nullptr);
  const int32_t before = ended();
  ASSERT_EQ(ssa_stream_close(&stream, 0), 0);
  EXPECT_EQ(ended(), before) << "a plain close keeps the connection";
  ASSERT_EQ(ssa_stream_close(&stream, 1), 0);
  EXPECT_EQ(ended(), before + 1);
  dlclose(held);
}

TEST_F(PluginHost, AFailingInitIsReportedWithThePluginsTextAndUnloadsIt)
{
  EXPECT_EQ(invoke(kStream, "testssa", "fail"), -188);
  EXPECT_EQ(h.waiting(), 0);
  EXPECT_EQ(stream.error.vlm_error, -188);
  EXPECT_EQ(stream.error.ext_error, -7);
  EXPECT_STREQ(stream.error.err_msg1, "Error while calling SSA_init() function in testssa.");
  EXPECT_STREQ(stream.error.err_msg2, "asked to fail");
  EXPECT_EQ(stream.plugin.ssa_library, nullptr);
  EXPECT_EQ(stream.ssa_mode, SV_SSA_MODE_NONE);
}

TEST_F(PluginHost, APluginOffTheAllowListIsRefusedMinus183)
{
  EXPECT_EQ(invoke(kStream, "geocodeext", "x"), -183);
  EXPECT_EQ(stream.error.vlm_error, -183);
  EXPECT_EQ(stream.plugin.ssa_library, nullptr);
}

TEST_F(PluginHost, RefusalsComeOnceTheWholeRequestIsRead)
{
  // An unknown stream, and a mode that is neither fetch nor write.
  EXPECT_EQ(invoke(99, "testssa", "x"), -107);
  EXPECT_EQ(invoke(kStream, "testssa", "x", 3), -66);
  // A blob input beyond MAXBLOBSIZE is read to its end and refused.
  std::vector<unsigned char> bytes(5000, 7);
  const VL_BLOB_INFO blob{static_cast<int32_t>(bytes.size()), bytes.data()};
  const VL_INPUT_DESC input{6, blob.blob_length};
  ASSERT_EQ(CH_write_long(h.client, kStream), 0);
  ASSERT_EQ(CH_write_short(h.client, 2), 0);
  ASSERT_EQ(CH_write_short(h.client, 1), 0);
  ASSERT_EQ(CH_write_input_desc(h.client, 1, &input), 0);
  ASSERT_EQ(CH_write_long(h.client, blob.blob_length), 0);
  ASSERT_EQ(VLS_write_direct_blob(h.client, &blob), 0);
  ASSERT_EQ(CH_write_string(h.client, "testssa"), 0);
  ASSERT_EQ(CH_write_command(h.client, 43), 0);
  h.run(kInvokeSsa);
  EXPECT_EQ(h.read_long(), -12);
  h.expect_next_command(43);
  EXPECT_EQ(stream.plugin.ssa_library, nullptr);
}

TEST_F(PluginHost, SetSsaFilterBindsThePluginWithItsText)
{
  const struct {
    int32_t stream_id;
    const char *text;
    int32_t answer;
  } cases[] = {{99, "x", -107}, {kStream, "fail", -188}, {kStream, "ok", 0}};
  for (const auto &c : cases) {
    ASSERT_EQ(CH_write_long(h.client, c.stream_id), 0);
    ASSERT_EQ(CH_write_string(h.client, "testssa"), 0);
    ASSERT_EQ(CH_write_dynamic_string(h.client, c.text), 0);
    ASSERT_EQ(CH_write_command(h.client, 43), 0);
    h.run(kSetSsaFilter);
    EXPECT_EQ(h.read_long(), c.answer) << c.text;
    h.expect_next_command(43);
  }
  EXPECT_EQ(stream.plugin.ssa_loaded, 1);
}

// A plug-in without a library: fetched rows of one shape column whose
// coordinate reference follows the script.
std::vector<double> false_x;
size_t fetched;
int32_t fetch_shapes(void *, VL_CONNECTION *, void **values, int16_t *indicators)
{
  if (fetched == false_x.size())
    return -4;
  auto *shape = static_cast<VL_SHAPE *>(values[0]);
  EXPECT_EQ(GkCoordRefSetXY(shape->geometry.coordRef, false_x[fetched++], 0, 1000), 0);
  const VL_POINT point{5, 5};
  EXPECT_EQ(GkShapeGeneratePoint(1, &point, nullptr, nullptr, &shape->geometry), 0);
  indicators[0] = 0;
  return 0;
}

TEST(PluginFetch, AChangedCoordinateReferenceIsFlaggedOnceAndTheEndIsNoError)
{
  VL_COLUMN_DEF column{};
  std::strcpy(column.column_name, "SHAPE");
  column.vlm_type = 8;
  Server_Stream stream{};
  stream.row.num_columns = 1;
  stream.row.columns = &column;
  ASSERT_EQ(VLS_allocate_row_pointers(&stream.row, 0), 0);
  auto *shape = static_cast<VL_SHAPE *>(stream.row.values[0]);
  ASSERT_EQ(GksShapeInit(&shape->geometry, nullptr), 0);
  ASSERT_EQ(GkCoordRefCreate(&stream.plugin.ssa_coordref), 0);
  stream.plugin.ssa_functions[3] = reinterpret_cast<void *>(fetch_shapes);
  stream.plugin.ssa_loaded = 1;
  false_x = {0, 0, -100, -100};
  fetched = 0;
  std::vector<bool> changed;
  while (SSA_stream_fetch(&stream) == 0)
    changed.push_back((stream.plugin.ssa_shape_flags & 0x10000000) != 0);
  EXPECT_EQ(changed, (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(stream.error.vlm_error, 0);
  GkCoordRefFree(stream.plugin.ssa_coordref);
  VLS_free_row_pointers(&stream.row); // the row's shape takes its coordinate reference along

}

} // namespace
