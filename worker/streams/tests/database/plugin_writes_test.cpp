// Writes through a plug-in filter, through the public interface against
// the listener and a worker: the test plug-in puts the rows 1 and 2 into
// the first column of the rows it gives back, then gives none.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "client_statements.h"
#include "hub_fixture.h"
#include "hub_session.h"
#include "vlm_column_values_api.h"
#include "vlm_fetch_api.h"
#include "vlm_home_libraries.h"
#include "vlm_pixel_codec.h"
#include "vlm_query_api.h"
#include "vlm_raster_attr_api.h"
#include "vlm_raster_column_api.h"
#include "vlm_raster_requests_api.h"
#include "vlm_ssa_api.h"
#include "vlm_stream_api.h"
#include "vlm_write_api.h"

#ifdef TEST_PLUGIN_FILE
namespace plugin_writes_test
{
namespace
{

using stream_test::client_statement;
using stream_test::client_table;

std::string superuser(const std::string &sql)
{
  return worker_test::worker_database->superuser(sql);
}

class PluginWrites : public hub_test::SocketSession
{
protected:
  void SetUp() override
  {
    SocketSession::SetUp();
    if (HasFatalFailure())
      return;
    // The listener's home lets its workers load the test plug-in.
    std::filesystem::create_directories(hub.home.file("lib"));
    std::error_code ignored;
    std::filesystem::create_symlink(TEST_PLUGIN_FILE, hub.home.file("lib/libtestssa.so"), ignored);
    std::ofstream(hub.home.file("etc/" VLS_LIBRARY_ALLOW_LIST)) << "libtestssa.so\n";
    open_stream();
  }
  std::string error()
  {
    VL_ERROR e{};
    VL_stream_get_ext_error(stream, &e);
    return std::to_string(e.vlm_error) + " " + std::to_string(e.ext_error) + " " + e.err_msg1 +
           " " + e.err_msg2;
  }
  std::string column_of(const std::string &table, const std::string &column)
  {
    return superuser("SELECT string_agg(coalesce(" + column +
                     "::text, '-'), ',' ORDER BY id) FROM " + client_table(table));
  }
  // A table of ID and `second`, registered with ID as its user-kept row-id
  // column.
  void registered_table(const std::string &table, int32_t registration_id, const char *second)
  {
    ASSERT_EQ(client_statement(conn, "CREATE TABLE " + table + " (ID INTEGER, " + second + ")"), 0);
    for (const char *id : {"1", "2", "3"})
      ASSERT_EQ(client_statement(conn, "INSERT INTO " + table + " (ID) VALUES (" + id + ")"), 0);
    ASSERT_EQ(superuser("INSERT INTO vlm.table_registry (registration_id, table_name, owner, "
                        "object_flags, registration_date, rowid_column) VALUES (" +
                        std::to_string(registration_id) + ", upper('" + table +
                        "'), '" DB_TEST_USER "', 1, 1000, 'ID')"),
              "");
  }
};

// An 8-bit image of 4 x 4 pixels handed to the load in one piece.
int32_t give_image(void *data, void **pixels, int32_t *length, void **, int32_t *)
{
  auto &image = *static_cast<std::vector<unsigned char> *>(data);
  *pixels = image.data();
  *length = image.empty() ? 0 : 4;
  image.erase(image.begin(), image.begin() + (image.empty() ? 0 : 4));
  return 0;
}

VL_RASTERATTR *image_attribute(std::vector<unsigned char> &image)
{
  VL_RASTERATTR *attribute = nullptr;
  EXPECT_EQ(VL_rasterattr_create(&attribute, 1), 0);
  EXPECT_EQ(VL_rasterattr_set_image_size(attribute, 4, 4, 1), 0);
  EXPECT_EQ(VL_rasterattr_set_tile_size(attribute, 4, 4), 0);
  EXPECT_EQ(VL_rasterattr_set_pixel_type(attribute, VLS_PIXEL_TYPE_UCHAR), 0);
  EXPECT_EQ(VL_rasterattr_set_pyramid_info(attribute, 0, 0, 0), 0);
  EXPECT_EQ(VL_rasterattr_set_callback(attribute, give_image, &image), 0);
  return attribute;
}

// The row a plug-in filter gives back is written in place of the written
// one; a row it gives none for writes nothing and answers 0; a failing
// plug-in answers -188 with its own text and writes nothing. Where-clause
// updates, updates by row id direct and buffered.
TEST_F(PluginWrites, AnUpdateWritesTheRowThePluginGivesBack)
{
  ASSERT_NO_FATAL_FAILURE(registered_table("pw_rows", 171, "VAL INTEGER"));
  enum class Shape { where, by_id, by_id_buffered };
  struct Case {
    const char *name;
    Shape shape;
    const char *plugin_text;
    std::vector<VL_ERROR_CODE> answers; // one per row written (the flush's last)
    const char *values;                 // VAL of rows 1, 2 and 3 after
  } cases[] = {
      {"where", Shape::where, "rows", {0, 0, 0}, "2,-,-"},
      {"by id", Shape::by_id, "rows", {0, 0, 0}, "1,2,-"},
      {"by id buffered", Shape::by_id_buffered, "rows", {0, 0, 0, 0}, "1,2,-"},
      {"failing", Shape::where, "fail-fetch", {-188}, "-,-,-"},
      {"failing buffered", Shape::by_id_buffered, "fail-fetch", {0, -188}, "-,-,-"},
  };
  char val[] = "VAL";
  char *columns[] = {val};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(client_statement(conn, "UPDATE pw_rows SET val = NULL"), 0);
    ASSERT_EQ(VL_stream_close(stream, 1), 0);
    int32_t row = 0;
    if (c.shape == Shape::where)
      ASSERT_EQ(VL_stream_update_table(stream, "pw_rows", 1, columns, "ID = 1"), 0) << error();
    else
      ASSERT_EQ(VL_stream_update_row(stream, "pw_rows", &row, 1, columns), 0) << error();
    ASSERT_EQ(VL_stream_set_ssa_filter(stream, "testssa", c.plugin_text), 0) << error();
    const bool buffered = c.shape == Shape::by_id_buffered;
    if (buffered)
      ASSERT_EQ(VL_stream_set_write_mode(stream, 1), 0);
    std::vector<VL_ERROR_CODE> answers;
    const size_t rows = buffered ? c.answers.size() - 1 : c.answers.size();
    for (size_t i = 0; i < rows; ++i) {
      row = static_cast<int32_t>(i) + 1;
      const int32_t written = 9;
      ASSERT_EQ(VL_stream_set_integer(stream, 1, &written), 0);
      answers.push_back(VL_stream_execute(stream));
    }
    if (buffered)
      answers.push_back(VL_stream_flush_buffered_writes(stream));
    EXPECT_EQ(answers, c.answers) << error();
    if (c.answers.back() == -188)
      EXPECT_NE(error().find("asked to fail its fetch"), std::string::npos) << error();
    EXPECT_EQ(column_of("pw_rows", "val"), c.values);
  }
  EXPECT_EQ(conn->link_lost, 0);
}

// A raster sent after a row that the plug-in's rows do not take: an
// insert's first row given back takes it and the second holds none; when
// the plug-in gives no row (-4) or fails (-188) the raster's exchange is
// refused and the worker goes on serving.
TEST_F(PluginWrites, ARasterNoRowTakesIsRefused)
{
  ASSERT_EQ(client_statement(conn, "CREATE TABLE pw_images (ID INTEGER, IMAGE INTEGER)"), 0);
  VL_RASCOLINFO *column = nullptr;
  ASSERT_EQ(VL_rascolinfo_create(&column), 0);
  ASSERT_EQ(VL_rascolinfo_set_raster_column(column, "pw_images", "image"), 0);
  ASSERT_EQ(VL_rastercolumn_create(conn, column), 0);
  VL_rascolinfo_free(column);
  char id[] = "ID", image[] = "IMAGE";
  char *columns[] = {id, image};
  std::vector<unsigned char> pixels;
  VL_RASTERATTR *attribute = image_attribute(pixels);
  int16_t indicator = VL_IND_VALUE;

  ASSERT_EQ(VL_stream_insert_table(stream, "pw_images", 2, columns), 0) << error();
  ASSERT_EQ(VL_stream_set_ssa_filter(stream, "testssa", "rows"), 0) << error();
  ASSERT_EQ(VL_stream_bind_input_column(stream, 2, attribute, &indicator), 0);
  const int32_t written = 9;
  for (const VL_ERROR_CODE expected : {0, -4}) {
    pixels.assign(16, 7);
    ASSERT_EQ(VL_stream_set_integer(stream, 1, &written), 0);
    EXPECT_EQ(VL_stream_execute(stream), expected) << error();
  }
  EXPECT_EQ(superuser("SELECT string_agg(id || ':' || (image IS NOT NULL)::text, ',' ORDER BY id) "
                      "FROM " +
                      client_table("pw_images")),
            "1:true,2:false");

  ASSERT_EQ(VL_stream_close(stream, 1), 0);
  ASSERT_EQ(VL_stream_update_table(stream, "pw_images", 2, columns, "ID = 1"), 0) << error();
  ASSERT_EQ(VL_stream_set_ssa_filter(stream, "testssa", "fail-fetch"), 0) << error();
  ASSERT_EQ(VL_stream_set_integer(stream, 1, &written), 0);
  ASSERT_EQ(VL_stream_bind_input_column(stream, 2, attribute, &indicator), 0);
  pixels.assign(16, 7);
  EXPECT_EQ(VL_stream_execute(stream), -188) << error();
  VL_rasterattr_free(attribute);

  ASSERT_EQ(VL_stream_close(stream, 1), 0);
  char table[] = "pw_images";
  char *tables[] = {table};
  const VL_SQL_CONSTRUCT construct{1, tables, nullptr};
  ASSERT_EQ(VL_stream_query(stream, 1, columns, &construct), 0) << error();
  ASSERT_EQ(VL_stream_execute(stream), 0) << error();
  int32_t fetched = 0;
  while (VL_stream_fetch(stream) == 0)
    ++fetched;
  EXPECT_EQ(fetched, 2);
  EXPECT_EQ(conn->link_lost, 0);
}

} // namespace
} // namespace plugin_writes_test
#endif
