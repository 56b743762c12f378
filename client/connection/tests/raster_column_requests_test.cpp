// Raster column requests against the fake worker: the coordinate system's
// text sent with a record and detached from it, the name limits, and the
// checks made before anything is sent.
#include "test_connection.h"

#include "gk_coordref.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_client_routines.h"
#include "vlm_command.h"
#include "vlm_raster_column_api.h"
#include "vlm_raster_requests_api.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace raster_column_requests_test
{

namespace
{

using fake::Long;
using fake::String;

constexpr const char *kWgs84 =
    "GEOGCS[\"GCS_WGS_1984\",DATUM[\"D_WGS_1984\",SPHEROID[\"WGS_1984\",6378137.0,"
    "298.257223563]],PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\",0.0174532925199433]]";

struct Column {
  VL_RASCOLINFO *record = nullptr;
  explicit Column(bool with_coordref)
  {
    EXPECT_EQ(VL_rascolinfo_create(&record), 0);
    EXPECT_EQ(VL_rascolinfo_set_raster_column(record, "scans", "image"), 0);
    if (!with_coordref)
      return;
    VL_COORDREF *coordref = nullptr;
    EXPECT_EQ(GkCoordRefCreate(&coordref), GK_SUCCESS);
    EXPECT_EQ(GkCoordRefSetByDescription(coordref, kWgs84), GK_SUCCESS);
    EXPECT_EQ(VL_rascolinfo_set_coordref(record, coordref), 0);
    GkCoordRefFree(coordref);
  }
  ~Column()
  {
    VL_rascolinfo_free(record);
  }
};

// Reads the record a request carries and keeps whether a coordinate
// system's text came with it.
fake::Hook record_read(bool *text_came)
{
  return [text_came](CHANLSYS *channel) {
    VL_RASCOLINFO sent{};
    if (CH_read_rastercolumn(channel, &sent) != 0)
      return -1;
    *text_came = sent.coordref != nullptr && sent.coordref->text != nullptr &&
                 std::string(sent.coordref->text).find("GCS_WGS_1984") != std::string::npos;
    if (sent.coordref != nullptr)
      GkCoordRefFree(sent.coordref);
    return std::string(sent.table_name) == "scans" ? 0 : -1;
  };
}

TEST(RasterColumnRequests, TheCoordinateSystemTextIsSentAndThenDetached)
{
  bool created_with_text = false, altered_with_text = false;
  fake::Step create = fake::request(RasterColumnCreate, {}, {Long(0)});
  create.read_more = record_read(&created_with_text);
  fake::Step alter = fake::request(RasterColumnAlter, {}, {Long(0)});
  alter.read_more = record_read(&altered_with_text);
  TestConnection c(CH_KIND_SOCKET, {create, alter});
  Column column(true);
  ASSERT_EQ(VL_rastercolumn_create(c.get(), column.record), 0);
  EXPECT_TRUE(created_with_text);
  EXPECT_EQ(column.record->coordref->text, nullptr); // a private copy carried it
  ASSERT_EQ(VL_rastercolumn_alter(c.get(), column.record), 0);
  EXPECT_TRUE(altered_with_text);
  EXPECT_EQ(column.record->coordref->text, nullptr);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(RasterColumnRequests, AWorkerOf89000GetsNoCoordinateSystemText)
{
  bool text_came = true;
  fake::Step alter = fake::request(RasterColumnAlter, {}, {Long(0)});
  alter.read_more = record_read(&text_came);
  fake::Options options;
  options.release = 89000;
  TestConnection c(CH_KIND_SOCKET, {alter}, options);
  Column column(true);
  ASSERT_EQ(VL_rastercolumn_alter(c.get(), column.record), 0);
  EXPECT_FALSE(text_came);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(RasterColumnRequests, NamesAreSentUpToTheirLimits)
{
  const std::string table(225, 't'), column(31, 'c'), user(31, 'u');
  TestConnection c(
      CH_KIND_SOCKET,
      {fake::request(RasterColumnDelete, {String(table), String(column), Long(1)}, {Long(0)}),
       fake::request(RasterColumnDelete, {String("t"), String("c"), Long(0)}, {Long(-37)}),
       fake::request(RasterColumnGrantAccess,
                     {String("t"), String("c"), Long(2), Long(1), String(user)}, {Long(0)}),
       fake::request(RasterColumnRevokeAccess, {String("t"), String("c"), Long(2), String(user)},
                     {Long(0)})});
  EXPECT_EQ(VL_rastercolumn_delete(c.get(), (table + "t").c_str(), "c"), -66);
  EXPECT_EQ(VL_rastercolumn_delete(c.get(), "t", (column + "c").c_str()), -66);
  EXPECT_EQ(VL_rastercolumn_delete(c.get(), "", "c"), -66);
  EXPECT_EQ(VL_rastercolumn_delete(c.get(), nullptr, "c"), -65);
  EXPECT_EQ(VL_rastercolumn_grant_access(c.get(), "t", "c", 2, 1, (user + "u").c_str()), -66);
  EXPECT_EQ(VL_rastercolumn_delete(c.get(), table.c_str(), column.c_str()), 0);
  EXPECT_EQ(VL_rastercolumn_truncate(c.get(), "t", "c"), -37);
  EXPECT_EQ(VL_rastercolumn_grant_access(c.get(), "t", "c", 2, 1, user.c_str()), 0);
  EXPECT_EQ(VL_rastercolumn_revoke_access(c.get(), "t", "c", 2, user.c_str()), 0);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(RasterColumnRequests, RecordsAreCheckedBeforeAnythingIsSent)
{
  TestConnection c(CH_KIND_SOCKET, {});
  Column column(false);
  EXPECT_EQ(VL_rastercolumn_get_info_by_id(c.get(), 0, column.record), -227);
  EXPECT_EQ(c->error.vlm_error, -227);
  VL_RASCOLINFO untagged{};
  EXPECT_EQ(VL_rastercolumn_get_info_by_id(c.get(), 1, &untagged), -244);
  EXPECT_EQ(VL_rastercolumn_create(c.get(), &untagged), -244);
  VL_RASCOLINFO *empty = nullptr;
  ASSERT_EQ(VL_rascolinfo_create(&empty), 0);
  EXPECT_EQ(VL_rastercolumn_create(c.get(), empty), -37);
  VL_rascolinfo_free(empty);
  VL_RASCOLINFO **list = nullptr;
  EXPECT_EQ(VL_rastercolumn_get_info_list(c.get(), &list, nullptr), -65);
  EXPECT_TRUE(c.worker->requests().empty());
}

TEST(RasterColumnRequests, ListsComeWithTheirCoordinateSystemsRebuilt)
{
  fake::Step list = fake::request(RasterColumnGetList, {}, {Long(0), Long(3)});
  list.answer_more = [](CHANLSYS *channel) {
    VL_RASCOLINFO columns[3]{};
    for (VL_RASCOLINFO &column : columns) {
      VLS_initialize_rascolinfo(&column);
      std::snprintf(column.table_name, sizeof column.table_name, "t%d",
                    static_cast<int>(&column - columns));
    }
    GkCoordRefCreate(&columns[1].coordref);
    GkCoordRefSetByDescription(columns[1].coordref, kWgs84);
    VLS_prepare_coordsys_for_transmission(columns[1].coordref);
    const VL_ERROR_CODE status = CH_write_rastercolumn_list(channel, columns, 3);
    GkCoordRefFree(columns[1].coordref);
    return status;
  };
  TestConnection c(CH_KIND_SOCKET,
                   {fake::request(RasterColumnGetList, {}, {Long(0), Long(0)}), list});
  VL_RASCOLINFO **columns = nullptr;
  int32_t count = 9;
  ASSERT_EQ(VL_rastercolumn_get_info_list(c.get(), &columns, &count), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(columns, nullptr);
  ASSERT_EQ(VL_rastercolumn_get_info_list(c.get(), &columns, &count), 0);
  ASSERT_EQ(count, 3);
  EXPECT_STREQ(columns[2]->table_name, "t2");
  ASSERT_NE(columns[1]->coordref, nullptr);
  EXPECT_EQ(columns[1]->coordref->text, nullptr);
  EXPECT_NE(columns[1]->coordref->coordSys, nullptr);
  EXPECT_EQ(columns[0]->coordref, nullptr);
  VL_rastercolumn_free_info_list(count, columns);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(RasterColumnRequests, AListWhoseCoordinateSystemCannotBeRebuiltIsNotHandedOut)
{
  fake::Step list = fake::request(RasterColumnGetList, {}, {Long(0), Long(2)});
  list.answer_more = [](CHANLSYS *channel) {
    VL_RASCOLINFO columns[2]{};
    for (VL_RASCOLINFO &column : columns) {
      VLS_initialize_rascolinfo(&column);
      GkCoordRefCreate(&column.coordref);
      GkCoordRefSetByDescription(column.coordref, kWgs84);
      VLS_prepare_coordsys_for_transmission(column.coordref);
    }
    std::free(columns[1].coordref->text);
    columns[1].coordref->text = strdup("NOT A COORDINATE SYSTEM");
    const VL_ERROR_CODE status = CH_write_rastercolumn_list(channel, columns, 2);
    for (VL_RASCOLINFO &column : columns)
      GkCoordRefFree(column.coordref);
    return status;
  };
  TestConnection c(CH_KIND_SOCKET, {list});
  VL_RASCOLINFO **columns = nullptr;
  int32_t count = 9;
  EXPECT_NE(VL_rastercolumn_get_info_list(c.get(), &columns, &count), 0);
  EXPECT_EQ(columns, nullptr);
  EXPECT_EQ(count, 0);
}

} // namespace

} // namespace raster_column_requests_test
