// The stream set-up and statistics requests against a connection without a
// database: the operations are scripted through the table of entry points.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "handler_harness.h"
#include "main/handlers/stream_setup_operations.h"
#include "streams/stream_parameters.h"
#include "vlm_channel_composite.h"
#include "vlm_channel_records.h"
#include "vlm_filter_values.h"

namespace stream_setup_handlers_test
{

namespace
{

using handler_test::Harness;
using Writer = std::function<void(CHANLSYS *)>;

constexpr int32_t kStream = 12;

struct SetupHarness : Harness {
  Server_Stream stream{};
  std::vector<VL_COLUMN_DEF> columns;
  SetupHarness()
  {
    stream.stream_id = kStream;
    stream.connection = &conn;
    conn.streams = &stream;
    conn.max_blob_size = 4096;
    conn.peer_release = SV_RELEASE_NUMBER;
    // No registration cache: every table is unregistered.
    SV_stream_setup_operations.registration_get_by_name =
        [](Registration_Cache *, const char *, VL_REGINFO *) { return VL_ERROR_CODE{-220}; };
  }
  ~SetupHarness()
  {
    stream_release_parameters(&stream);
    SV_stream_setup_operations = SV_stream_setup_operations_default;
  }
  // The stream's columns after a set-up.
  void set_columns(const std::vector<VL_COLUMN_DEF> &defs)
  {
    columns = defs;
    stream.row.num_columns = static_cast<int16_t>(columns.size());
    stream.row.columns = columns.data();
  }
  std::vector<VL_COLUMN_DEF> read_columns()
  {
    int16_t count = 0;
    VL_COLUMN_DEF *array = nullptr;
    EXPECT_EQ(CH_read_column_def(client, &count, &array), 0);
    std::vector<VL_COLUMN_DEF> out(array, array + (count > 0 ? count : 0));
    std::free(array);
    return out;
  }
};

VL_COLUMN_DEF column(const char *name, int32_t type)
{
  VL_COLUMN_DEF def{};
  std::snprintf(def.column_name, sizeof def.column_name, "%s", name);
  def.vlm_type = type;
  def.size = 4;
  def.row_id_type = 3;
  return def;
}

void write_long(CHANLSYS *c, int32_t v)
{
  ASSERT_EQ(CH_write_long(c, v), 0);
}
void write_names(CHANLSYS *c, std::initializer_list<const char *> names)
{
  ASSERT_EQ(CH_write_short(c, static_cast<int16_t>(names.size())), 0);
  for (const char *name : names)
    ASSERT_EQ(CH_write_dynamic_string(c, name), 0);
}
void write_query_info(CHANLSYS *c)
{
  VL_QUERYINFO info{};
  std::memcpy(info.tag, "QuE", 4);
  VLS_initialize_queryinfo(&info);
  ASSERT_EQ(CH_write_query_info(c, &info), 0);
}
void write_construct(CHANLSYS *c, const char *table)
{
  char slot[64];
  std::snprintf(slot, sizeof slot, "%s", table);
  char *tables[] = {slot};
  VL_SQL_CONSTRUCT construct{1, tables, const_cast<char *>("ID > 1")};
  ASSERT_EQ(CH_write_construct(c, &construct), 0);
}

// Each request after its stream id, as the client writes it.
const struct {
  int32_t code;
  bool gated;
  Writer rest;
} setup_requests[] = {
    {49, false, [](CHANLSYS *c) { ASSERT_EQ(CH_write_dynamic_string(c, "SELECT 1"), 0); }},
    {53, false, [](CHANLSYS *c) { write_query_info(c); }},
    {55, false,
     [](CHANLSYS *c) {
       ASSERT_EQ(CH_write_short(c, 1), 0);
       write_long(c, 3);
       ASSERT_EQ(CH_write_filter_array(c, 0, nullptr), 0);
     }},
    {56, false,
     [](CHANLSYS *c) {
       ASSERT_EQ(CH_write_dynamic_string(c, "LOG1"), 0);
       write_query_info(c);
     }},
    {57, false,
     [](CHANLSYS *c) {
       ASSERT_EQ(CH_write_string(c, "PARCELS"), 0);
       write_long(c, 4);
       write_names(c, {"A", "B"});
     }},
    {59, true,
     [](CHANLSYS *c) {
       ASSERT_EQ(CH_write_dynamic_string(c, "PARCELS"), 0);
       write_names(c, {"A"});
     }},
    {61, true,
     [](CHANLSYS *c) {
       ASSERT_EQ(CH_write_dynamic_string(c, "PARCELS"), 0);
       write_names(c, {"A"});
       ASSERT_EQ(CH_write_dynamic_string(c, "ID = 3"), 0);
     }},
    {64, true,
     [](CHANLSYS *c) {
       ASSERT_EQ(CH_write_string(c, "PARCELS"), 0);
       write_long(c, 8);
       write_names(c, {"A"});
     }},
    {65, true,
     [](CHANLSYS *c) {
       ASSERT_EQ(CH_write_string(c, "PARCELS"), 0);
       write_names(c, {"A", "B"});
     }},
    {189, false,
     [](CHANLSYS *c) {
       ASSERT_EQ(CH_write_dynamic_string(c, "AREA"), 0);
       write_long(c, 1);
       write_query_info(c);
       write_long(c, 10);
     }},
    {190, false, [](CHANLSYS *c) { write_query_info(c); }},
    {191, false, [](CHANLSYS *c) { write_query_info(c); }},
    {204, true,
     [](CHANLSYS *c) {
       const int32_t ids[] = {3, 1, 2};
       ASSERT_EQ(CH_write_string(c, "PARCELS"), 0);
       write_long(c, 3);
       ASSERT_EQ(CH_write_fid_array(c, ids, 3), 0);
       write_names(c, {"A"});
     }},
    {214, false, [](CHANLSYS *c) { write_query_info(c); }},
    {256, true,
     [](CHANLSYS *c) {
       ASSERT_EQ(CH_write_string(c, "PARCELS"), 0);
       ASSERT_EQ(CH_write_string(c, "GUID"), 0);
       write_long(c, 2);
       ASSERT_EQ(CH_write_string(c, "{11111111-2222-3333-4444-555555555555}"), 0);
       ASSERT_EQ(CH_write_string(c, "{66666666-2222-3333-4444-555555555555}"), 0);
     }},
};

TEST(StreamSetupRequests, AnUnknownStreamIsAnsweredMinus107OnceTheRequestIsRead)
{
  for (const auto &r : setup_requests) {
    SetupHarness h;
    write_long(h.client, 99);
    r.rest(h.client);
    ASSERT_EQ(CH_write_command(h.client, 43), 0);
    EXPECT_EQ(h.run(r.code), -107) << r.code;
    EXPECT_EQ(h.read_long(), -107) << r.code;
    EXPECT_EQ(h.waiting(), 0) << r.code;
    h.expect_next_command(43);
  }
}

// A write set-up that fails is answered alone, its request read whole.
TEST(StreamSetupRequests, AFailedWriteSetUpIsAnsweredAlone)
{
  for (const auto &r : setup_requests) {
    if (!r.gated)
      continue; // queries, fetches and statistics are served (the database tests)
    if (r.code == 256)
      continue; // served by the DBMS layer
    SetupHarness h;
    SV_STREAM_SETUP_OPERATIONS &ops = SV_stream_setup_operations;
    ops.init_insert_table = [](Server_Stream *, const char *, int16_t, char **) {
      return VL_ERROR_CODE{-37};
    };
    ops.init_update_table = [](Server_Stream *, const char *, int16_t, char **, const char *) {
      return VL_ERROR_CODE{-37};
    };
    ops.init_set_row = [](Server_Stream *, const char *, int32_t, int16_t, char **) {
      return VL_ERROR_CODE{-37};
    };
    ops.init_update_row = [](Server_Stream *, const char *, int16_t, char **) {
      return VL_ERROR_CODE{-37};
    };
    ops.init_update_ordered = [](Server_Stream *, const char *, const int32_t *, int32_t, int16_t,
                                 char **) { return VL_ERROR_CODE{-37}; };
    write_long(h.client, kStream);
    r.rest(h.client);
    ASSERT_EQ(CH_write_command(h.client, 43), 0);
    EXPECT_EQ(h.run(r.code), -37) << r.code;
    EXPECT_EQ(h.read_long(), -37) << r.code;
    EXPECT_EQ(h.waiting(), 0) << r.code;
    h.expect_next_command(43);
  }
}

TEST(StreamSetupRequests, ReadOnlyRefusesGatedSetUpsBeforeTheStreamLookUp)
{
  for (const auto &r : setup_requests) {
    if (!r.gated)
      continue;
    for (int32_t id : {kStream, 99}) {
      SetupHarness h;
      h.conn.read_only = 1;
      h.conn.read_only_status = -302;
      write_long(h.client, id);
      r.rest(h.client);
      ASSERT_EQ(CH_write_command(h.client, 43), 0);
      EXPECT_EQ(h.run(r.code), -302) << r.code;
      EXPECT_EQ(h.read_long(), -302) << r.code;
      h.expect_next_command(43);
    }
  }
}

// What the scripted operations saw and set.
std::vector<std::string> names_seen;
VL_REGINFO registration;
VL_ERROR_CODE registration_status;
int32_t query_type_seen;
std::string construct_table_seen;
int32_t closes;

VL_ERROR_CODE scripted_registration(Registration_Cache *, const char *, VL_REGINFO *out)
{
  *out = registration;
  return registration_status;
}

// The target columns are the names asked for, as integers.
std::vector<VL_COLUMN_DEF> target;
VL_ERROR_CODE scripted_insert(Server_Stream *stream, const char *, int16_t count, char **names)
{
  names_seen.assign(names, names + count);
  target.clear();
  for (int16_t i = 0; i < count; ++i)
    target.push_back(column(names[i], 2));
  stream->row.num_columns = count;
  stream->row.columns = target.data();
  return 0;
}

TEST(StreamSetupRequests, InsertTableAppendsTheRegisteredRowIdColumnTheClientDidNotName)
{
  const struct {
    int32_t flags;
    VL_ERROR_CODE found;
    std::initializer_list<const char *> asked;
    int32_t answered_id;
    std::vector<std::string> columns;
  } cases[] = {
      {0x2, 0, {"NAME", "AREA"}, 31, {"NAME", "AREA", "OBJECTID"}},
      {0x2, 0, {"objectid", "AREA"}, 31, {"objectid", "AREA"}},
      {0x1, 0, {"NAME"}, 31, {"NAME"}},
      {0x2, -220, {"NAME"}, 0, {"NAME"}},
  };
  for (const auto &c : cases) {
    SetupHarness h;
    registration = VL_REGINFO{};
    registration.reg_id = 31;
    registration.flags = c.flags;
    std::strcpy(registration.rowid_column, "OBJECTID");
    registration_status = c.found;
    SV_stream_setup_operations.registration_get_by_name = scripted_registration;
    SV_stream_setup_operations.init_insert_table = scripted_insert;
    write_long(h.client, kStream);
    ASSERT_EQ(CH_write_dynamic_string(h.client, "PARCELS"), 0);
    write_names(h.client, c.asked);
    EXPECT_EQ(h.run(59), 0);
    EXPECT_EQ(h.read_long(), 0);
    EXPECT_EQ(h.read_long(), c.answered_id);
    std::vector<std::string> sent;
    for (const VL_COLUMN_DEF &def : h.read_columns())
      sent.push_back(def.column_name);
    EXPECT_EQ(sent, c.columns);
    EXPECT_EQ(names_seen, c.columns);
    EXPECT_EQ(h.waiting(), 0);
    EXPECT_EQ(h.stream.active_operation, 1);
  }
}

int32_t raster_lookups;
VL_ERROR_CODE scripted_raster(Server_Connection *, Server_Stream *, const char *,
                              const VL_COLUMN_DEF *column, int32_t *id)
{
  ++raster_lookups;
  *id = std::strcmp(column->column_name, "IMAGE") == 0 ? 17 : 0;
  return 0;
}
VL_ERROR_CODE scripted_update_row(Server_Stream *stream, const char *, int16_t count, char **names)
{
  names_seen.assign(names, names + count);
  target.clear();
  for (int16_t i = 0; i + 1 < count; ++i)
    target.push_back(column(names[i], std::strcmp(names[i], "IMAGE") == 0 ? 9 : 2));
  stream->row.num_columns = static_cast<int16_t>(target.size());
  stream->row.columns = target.data();
  return 0;
}

TEST(StreamSetupRequests, ARasterColumnsIdFollowsTheDefinitionsOnlyWhenThereIsOne)
{
  for (bool raster : {true, false}) {
    SetupHarness h;
    raster_lookups = 0;
    SV_stream_setup_operations.init_update_row = scripted_update_row;
    SV_stream_setup_operations.stream_raster_column_id = scripted_raster;
    write_long(h.client, kStream);
    ASSERT_EQ(CH_write_string(h.client, "PARCELS"), 0);
    if (raster)
      write_names(h.client, {"NAME", "IMAGE"});
    else
      write_names(h.client, {"NAME"});
    EXPECT_EQ(h.run(65), 0);
    EXPECT_EQ(h.read_long(), 0);
    EXPECT_EQ(h.read_columns().size(), raster ? 2u : 1u);
    ASSERT_FALSE(names_seen.empty());
    EXPECT_EQ(names_seen.back(), "") << "an empty slot after the names";
    if (raster) {
      EXPECT_EQ(h.read_long(), 17);
    }
    EXPECT_EQ(raster_lookups, raster ? 1 : 0);
    EXPECT_EQ(h.waiting(), 0);
  }
}

VL_ERROR_CODE scripted_query(Server_Stream *, VL_QUERYINFO *info)
{
  query_type_seen = info->query_type;
  names_seen.assign(info->columns, info->columns + info->num_columns);
  construct_table_seen =
      info->construct && info->construct->num_tables > 0 ? info->construct->tables[0] : "";
  return 0;
}
VL_ERROR_CODE scripted_results(CHANLSYS *channel, Server_Stream *)
{
  return CH_write_long(channel, 55);
}

TEST(StreamSetupRequests, QueryLayerReadsTheQueryByTheClientsReleaseAndRunsItAsTypeFour)
{
  for (int32_t release : {88000, 89000}) {
    SetupHarness h;
    h.conn.peer_release = release;
    SV_stream_setup_operations.init_query = scripted_query;
    SV_stream_setup_operations.send_query_results = scripted_results;
    query_type_seen = 0;
    write_long(h.client, kStream);
    if (release < 89000) {
      write_names(h.client, {"NAME", "AREA"});
      write_construct(h.client, "PARCELS");
    } else {
      VL_QUERYINFO info{};
      std::memcpy(info.tag, "QuE", 4);
      VLS_initialize_queryinfo(&info);
      info.query_type = VL_QUERYTYPE_ATTRIBUTE_FIRST;
      ASSERT_EQ(CH_write_query_info(h.client, &info), 0);
    }
    ASSERT_EQ(CH_write_command(h.client, 43), 0);
    EXPECT_EQ(h.run(53), 0) << release;
    EXPECT_EQ(h.read_long(), 0);
    EXPECT_EQ(h.read_long(), 55) << "the query's results follow";
    EXPECT_EQ(query_type_seen, VL_QUERYTYPE_JSFA) << release;
    if (release < 89000) {
      EXPECT_EQ(names_seen, (std::vector<std::string>{"NAME", "AREA"}));
      EXPECT_EQ(construct_table_seen, "PARCELS");
    }
    h.expect_next_command(43);
  }
}

VL_ERROR_CODE scripted_close(Server_Stream *, int32_t reset)
{
  EXPECT_EQ(reset, 0);
  ++closes;
  return 0;
}
VL_ERROR_CODE empty_envelope(Server_Stream *, VL_QUERYINFO *, VL_ENVELOPE *, double *, double *)
{
  return -1000;
}
VL_ERROR_CODE scripted_envelope(Server_Stream *, VL_QUERYINFO *, VL_ENVELOPE *envelope, double *low,
                                double *high)
{
  *envelope = VL_ENVELOPE{1, 2, 3, 4};
  *low = 5;
  *high = 6;
  return 0;
}

TEST(StreamSetupRequests, StatisticsLeaveTheStreamClosedWhateverTheStatus)
{
  for (bool found : {true, false}) {
    SetupHarness h;
    closes = 0;
    SV_stream_setup_operations.stream_close = scripted_close;
    SV_stream_setup_operations.stream_calculate_layer_envelope =
        found ? scripted_envelope : empty_envelope;
    write_long(h.client, kStream);
    write_query_info(h.client);
    h.run(190);
    EXPECT_EQ(h.read_long(), found ? 0 : -1000);
    if (found) {
      for (double expected : {1, 2, 3, 4, 5, 6}) {
        double value = 0;
        ASSERT_EQ(CH_read_lfloat(h.client, &value), 0);
        EXPECT_EQ(value, expected);
      }
    }
    EXPECT_EQ(h.waiting(), 0);
    EXPECT_EQ(closes, 1);
  }
}

VL_ERROR_CODE scripted_uuids(Server_Stream *, const char *, const char *column, const char *uuids,
                             int32_t count, uint32_t *not_found, VL_LOGINFO *loginfo)
{
  EXPECT_STREQ(column, "GUID");
  EXPECT_EQ(count, 33);
  EXPECT_STREQ(uuids + 32 * (SV_UUID_TEXT_SIZE + 1), "{66666666-2222-3333-4444-555555555555}");
  not_found[1] = 1; // the 33rd was not found
  std::strcpy(loginfo->logfile_name, "GIS.FOUND");
  return 0;
}

TEST(StreamSetupRequests, QueryRowidByUuidAnswersTheLogFileAndTheNotFoundBits)
{
  SetupHarness h;
  SV_stream_setup_operations.query_rowid_by_uuid = scripted_uuids;
  write_long(h.client, kStream);
  ASSERT_EQ(CH_write_string(h.client, "PARCELS"), 0);
  ASSERT_EQ(CH_write_string(h.client, "GUID"), 0);
  write_long(h.client, 33);
  for (int i = 0; i < 32; ++i)
    ASSERT_EQ(CH_write_string(h.client, "{11111111-2222-3333-4444-555555555555}"), 0);
  ASSERT_EQ(CH_write_string(h.client, "{66666666-2222-3333-4444-555555555555}"), 0);
  EXPECT_EQ(h.run(256), 0);
  EXPECT_EQ(h.read_long(), 0);
  VL_LOGINFO loginfo{};
  ASSERT_EQ(CH_read_logfile(h.client, &loginfo), 0);
  EXPECT_STREQ(loginfo.logfile_name, "GIS.FOUND");
  for (uint32_t expected : {0u, 1u}) {
    uint32_t word = 9;
    ASSERT_EQ(CH_read_ulong(h.client, &word), 0);
    EXPECT_EQ(word, expected);
  }
  EXPECT_EQ(h.waiting(), 0);
}

int32_t ssa_blob_length = -1;

TEST(StreamSetupRequests, AnEmptyBlobInputReachesThePlugInEmpty)
{
  SetupHarness h;
  ssa_blob_length = -1;
  SV_stream_setup_operations.init_SSA = [](Server_Connection *, Server_Stream *,
                                           const VL_INPUT_DESC *, void **values, const char *,
                                           int16_t count, VL_COORDREF *) {
    if (count == 1)
      ssa_blob_length = static_cast<VL_BLOB_INFO *>(values[0])->blob_length;
    return VL_ERROR_CODE{-5};
  };
  write_long(h.client, kStream);
  ASSERT_EQ(CH_write_short(h.client, SV_SSA_MODE_FETCH), 0);
  VL_INPUT_DESC blob{6, 0};
  ASSERT_EQ(CH_write_short(h.client, 1), 0);
  ASSERT_EQ(CH_write_input_desc(h.client, 1, &blob), 0);
  write_long(h.client, 0);
  ASSERT_EQ(CH_write_blob_seg(h.client, "", 0, 1), 0);
  ASSERT_EQ(CH_write_blob_end(h.client, 0, 0), 0);
  ASSERT_EQ(CH_write_string(h.client, "plugin"), 0);
  EXPECT_EQ(h.run(126), -5);
  EXPECT_EQ(h.read_long(), -5);
  EXPECT_EQ(ssa_blob_length, 0);
  EXPECT_EQ(h.waiting(), 0);
}

TEST(StreamSetupRequests, UuidsBeyondTheBlobLimitAreReadAndDroppedWithMinus12)
{
  SetupHarness h;
  h.conn.max_blob_size = 40;
  write_long(h.client, kStream);
  ASSERT_EQ(CH_write_string(h.client, "PARCELS"), 0);
  ASSERT_EQ(CH_write_string(h.client, "GUID"), 0);
  write_long(h.client, 2);
  ASSERT_EQ(CH_write_string(h.client, "{11111111-2222-3333-4444-555555555555}"), 0);
  ASSERT_EQ(CH_write_string(h.client, "{66666666-2222-3333-4444-555555555555}"), 0);
  ASSERT_EQ(CH_write_command(h.client, 43), 0);
  EXPECT_EQ(h.run(256), -12);
  EXPECT_EQ(h.read_long(), -12);
  h.expect_next_command(43);
}

} // namespace

} // namespace stream_setup_handlers_test
