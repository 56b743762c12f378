// Figures over a stream's query through the listener and a worker on the
// live cluster: a layer on tables the client makes with its own
// statements, its catalogue row written as the setup program would, and
// known answers for its shape statistics, its extent and its columns.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <unistd.h>

#include "client_statements.h"
#include "core/layer_storage.h"
#include "gk_coordref.h"
#include "gk_generate.h"
#include "hub_fixture.h"
#include "hub_session.h"
#include "vlm_channel_composite.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_command.h"
#include "vlm_connection_api.h"
#include "vlm_queryinfo_api.h"
#include "vlm_request.h"
#include "vlm_shape_api.h"
#include "vlm_stream_api.h"
#include "vlm_table_api.h"

namespace query_statistics_test
{
namespace
{

using stream_test::client_statement;
using stream_test::client_table;

constexpr int32_t kSites = 31; // the layer on QS_SITES
constexpr int32_t kRoads = 32; // a second layer, on QS_ROADS
constexpr int32_t kSrid = 310;
constexpr int32_t kPoint = 1, kLine = 2, kArea = 8;

// A feature of QS_SITES: its row and its feature-table row.
struct Site {
  int32_t id;
  int32_t kind;
  int32_t entity;
  double minx, miny, maxx, maxy;
  int32_t points;
  double area, length;
};

const Site kSiteRows[] = {
    {1, 1, kPoint, 2, 3, 2, 3, 1, 0, 0},
    {2, 1, kPoint, 5, 7, 5, 7, 1, 0, 0},
    {3, 2, kArea, 0, 0, 10, 10, 5, 100, 40},
    {4, 2, kLine, 1, 1, 4, 9, 3, 0, 10},
};

std::string number(double value)
{
  return std::to_string(value);
}

class QueryStatistics : public hub_test::SocketSession
{
protected:
  void SetUp() override
  {
    SocketSession::SetUp();
    if (HasFatalFailure())
      return;
    open_stream();
    ASSERT_EQ(VL_queryinfo_create(&query), 0);
    static bool made = false;
    if (!made) {
      make_layers();
      made = true;
    }
  }
  void TearDown() override
  {
    VL_queryinfo_free(query);
    SocketSession::TearDown();
  }

  static void add_layer(int32_t layer_id, const char *table)
  {
    ASSERT_EQ(worker_test::worker_database->superuser(
                  "INSERT INTO vlm.layers (layer_id, owner, table_name, spatial_column, eflags, "
                  "layer_mask, gsize1, gsize2, gsize3, minx, miny, maxx, maxy, cdate, srid, "
                  "base_layer_id) VALUES (" +
                  std::to_string(layer_id) + ", '" DB_TEST_USER "', '" + table + "', 'SHAPE', " +
                  std::to_string(DB_LAYER_STORAGE_BINARY) + ", 0, 100, 0, 0, 0, 0, 100, 100, " +
                  "1000, " + std::to_string(kSrid) + ", 0)"),
              "");
  }

  void make_layers()
  {
    for (const char *sql :
         {"CREATE TABLE qs_sites (site_id INTEGER, kind INTEGER, label VARCHAR2(20), shape "
          "INTEGER)",
          "CREATE TABLE f31 (fid INTEGER NOT NULL, numofpts INTEGER NOT NULL, entity SMALLINT NOT "
          "NULL, eminx FLOAT(64) NOT NULL, eminy FLOAT(64) NOT NULL, emaxx FLOAT(64) NOT NULL, "
          "emaxy FLOAT(64) NOT NULL, eminz FLOAT(64) NULL, emaxz FLOAT(64) NULL, area FLOAT(64) "
          "NOT NULL, len FLOAT(64) NOT NULL)",
          "CREATE TABLE s31 (sp_fid INTEGER NOT NULL, gx INTEGER NOT NULL, gy INTEGER NOT NULL)",
          "CREATE TABLE qs_roads (road_id INTEGER, shape INTEGER)"})
      ASSERT_EQ(client_statement(conn, sql), 0) << sql;
    for (const Site &site : kSiteRows) {
      const std::string fid = std::to_string(100 + site.id);
      ASSERT_EQ(client_statement(conn, "INSERT INTO qs_sites VALUES (" + std::to_string(site.id) +
                                           ", " + std::to_string(site.kind) + ", 'site " +
                                           std::to_string(site.kind) + "', " + fid + ")"),
                0);
      ASSERT_EQ(client_statement(conn, "INSERT INTO f31 VALUES (" + fid + ", " +
                                           std::to_string(site.points) + ", " +
                                           std::to_string(site.entity) + ", " + number(site.minx) +
                                           ", " + number(site.miny) + ", " + number(site.maxx) +
                                           ", " + number(site.maxy) + ", NULL, NULL, " +
                                           number(site.area) + ", " + number(site.length) + ")"),
                0);
      ASSERT_EQ(client_statement(conn, "INSERT INTO s31 VALUES (" + fid + ", 0, 0)"), 0);
    }
    ASSERT_EQ(worker_test::worker_database->superuser(
                  "INSERT INTO vlm.spatial_references (srid, falsex, falsey, xyunits, falsez, "
                  "zunits, falsem, munits, object_flags, srtext) VALUES (" +
                  std::to_string(kSrid) + ", 0, 0, 1000, 0, 1, 0, 1, 0, 'UNKNOWN')"),
              "");
    add_layer(kSites, "QS_SITES");
    add_layer(kRoads, "QS_ROADS");
    // The layer's table registered with its row ids, as the layer's
    // creation leaves it.
    ASSERT_EQ(worker_test::worker_database->superuser(
                  "INSERT INTO vlm.table_registry (registration_id, table_name, owner, "
                  "object_flags, registration_date, rowid_column) VALUES (31, 'QS_SITES', "
                  "'" DB_TEST_USER "', 4, 1000, 'SITE_ID')"),
              "");
  }

  void on(std::initializer_list<const char *> tables, const char *where = nullptr)
  {
    std::vector<std::string> names(tables.begin(), tables.end());
    std::vector<char *> pointers;
    for (std::string &name : names)
      pointers.push_back(name.data());
    char id[] = "SITE_ID";
    char *columns[] = {id};
    ASSERT_EQ(VL_queryinfo_set_tables(query, static_cast<int32_t>(pointers.size()), pointers.data(),
                                      nullptr),
              0);
    ASSERT_EQ(VL_queryinfo_set_columns(query, 1, columns), 0);
    ASSERT_EQ(VL_queryinfo_set_where_clause(query, where ? where : ""), 0);
  }

  // A layer figure asked as the client frames it: the stream, the query
  // description; the answer's status, the record following a success.
  template <typename Read> VL_ERROR_CODE layer_figure(CH_COMMAND_CODE code, Read read)
  {
    CHANLSYS *channel = conn->channel;
    VL_ERROR_CODE status = 0;
    if (VLS_srvr_command(channel, code) != 0 ||
        CH_write_long(channel, stream->server_stream_id) != 0 ||
        CH_write_query_info(channel, query) != 0 || CH_read_long(channel, &status) != 0)
      return -10;
    return status == 0 && read(channel) != 0 ? -10 : status;
  }
  VL_ERROR_CODE layer_stats(VL_LAYER_STATS *stats)
  {
    return layer_figure(StreamCalcLayerStats,
                        [&](CHANLSYS *channel) { return CH_read_vl_layer_stats(channel, stats); });
  }
  VL_ERROR_CODE layer_envelope(VL_ENVELOPE *envelope)
  {
    return layer_figure(StreamCalcLayerEnvelope, [&](CHANLSYS *channel) {
      double z[2];
      return CH_read_lfloat(channel, &envelope->minx) | CH_read_lfloat(channel, &envelope->miny) |
             CH_read_lfloat(channel, &envelope->maxx) | CH_read_lfloat(channel, &envelope->maxy) |
             CH_read_lfloat(channel, &z[0]) | CH_read_lfloat(channel, &z[1]);
    });
  }

  // The client's log files in its catalogue.
  std::string log_files()
  {
    const std::string catalogue = client_table("vlm_logfiles");
    return catalogue.empty()
               ? "0"
               : worker_test::worker_database->superuser("SELECT count(*) FROM " + catalogue);
  }

  VL_QUERYINFO *query = nullptr;
};

TEST_F(QueryStatistics, ShapeStatisticsOfTheLayerRowsTheQuerySelects)
{
  on({"QS_SITES"});
  VL_LAYER_STATS all{};
  ASSERT_EQ(layer_stats(&all), 0);
  EXPECT_EQ(all.layer_id, kSites);
  EXPECT_EQ(all.TotalFeatures, 4);
  EXPECT_EQ(all.POINTs, 2);
  EXPECT_EQ(all.LINEs, 1);
  EXPECT_EQ(all.AREAs, 1);
  EXPECT_EQ(all.minFid, 101);
  EXPECT_EQ(all.maxFid, 104);
  EXPECT_EQ(all.bounds.maxy, 10);
  EXPECT_EQ(all.maxArea, 100);
  EXPECT_EQ(all.maxLength, 40);

  on({"QS_SITES"}, "kind = 1");
  VL_LAYER_STATS points{};
  ASSERT_EQ(layer_stats(&points), 0);
  EXPECT_EQ(points.TotalFeatures, 2);
  EXPECT_EQ(points.POINTs, 2);
  EXPECT_EQ(points.AREAs + points.LINEs, 0);
  EXPECT_EQ(points.minFid, 101);
  EXPECT_EQ(points.maxFid, 102);
  EXPECT_EQ(points.bounds.minx, 2);
  EXPECT_EQ(points.bounds.miny, 3);
  EXPECT_EQ(points.bounds.maxx, 5);
  EXPECT_EQ(points.bounds.maxy, 7);
}

TEST_F(QueryStatistics, TheExtentOfTheLayerRowsTheQuerySelects)
{
  on({"QS_SITES"}, "kind = 2");
  VL_ENVELOPE envelope{};
  ASSERT_EQ(layer_envelope(&envelope), 0);
  EXPECT_EQ(envelope.minx, 0);
  EXPECT_EQ(envelope.miny, 0);
  EXPECT_EQ(envelope.maxx, 10);
  EXPECT_EQ(envelope.maxy, 10);
}

TEST_F(QueryStatistics, TheConstructNamesExactlyOneLayer)
{
  VL_LAYER_STATS stats{};
  on({"QS_SITES", "QS_ROADS"});
  EXPECT_EQ(layer_stats(&stats), -133);
  ASSERT_EQ(client_statement(conn, "CREATE TABLE qs_plain (site_id INTEGER)"), 0);
  on({"QS_PLAIN"});
  EXPECT_EQ(layer_stats(&stats), -20);
  // The link is still in step and the stream serves the next figure.
  on({"QS_SITES"});
  EXPECT_EQ(layer_stats(&stats), 0);
  EXPECT_EQ(stats.TotalFeatures, 4);
}

TEST_F(QueryStatistics, ColumnFiguresOverTheQuery)
{
  const struct {
    const char *column;
    int32_t mask;
    const char *where;
    int32_t most_distinct;
    VL_ERROR_CODE status;
    double min, average, max;
    int32_t count;
  } cases[] = {
      {"SITE_ID", VL_STATS_MIN | VL_STATS_AVERAGE | VL_STATS_MAX | VL_STATS_COUNT, "kind = 1", 0, 0,
       1, 1.5, 2, 2},
      {"SITE_ID", VL_STATS_MAX | VL_STATS_COUNT, nullptr, 0, 0, 0, 0, 4, 4},
      // A feature-table column through the layer's spatial column.
      {"AREA", VL_STATS_MAX, nullptr, 0, 0, 0, 0, 100, 0},
      {"NO_SUCH", VL_STATS_MIN, nullptr, 0, -38, 0, 0, 0, 0},
      {"SITE_ID) FROM qs_sites; --", VL_STATS_MIN, nullptr, 0, -38, 0, 0, 0, 0},
  };
  for (const auto &k : cases) {
    SCOPED_TRACE(k.column);
    on({"QS_SITES"}, k.where);
    VL_STATS *stats = nullptr;
    ASSERT_EQ(VL_stream_calculate_table_statistics(stream, k.column, k.mask, query, k.most_distinct,
                                                   &stats),
              k.status);
    if (k.status == 0) {
      ASSERT_NE(stats, nullptr);
      EXPECT_EQ(stats->min, k.min);
      EXPECT_EQ(stats->average, k.average);
      EXPECT_EQ(stats->max, k.max);
      EXPECT_EQ(stats->count, k.count);
    } else {
      EXPECT_EQ(stats, nullptr);
    }
    VL_table_free_stats(stats);
  }
}

TEST_F(QueryStatistics, ACutDistinctListKeepsWhatWasRead)
{
  on({"QS_SITES"});
  VL_STATS *stats = nullptr;
  ASSERT_EQ(VL_stream_calculate_table_statistics(
                stream, "LABEL", VL_STATS_DISTINCT | VL_STATS_COUNT, query, 1, &stats),
            -1003);
  ASSERT_NE(stats, nullptr);
  EXPECT_EQ(stats->count, 4);
  ASSERT_NE(stats->distinct, nullptr);
  ASSERT_EQ(stats->distinct->count, 1);
  EXPECT_EQ(stats->distinct->type, VL_STRING_TYPE);
  EXPECT_STREQ(stats->distinct->values[0].value.text, "site 1");
  EXPECT_EQ(stats->distinct->values[0].rows, 2);
  VL_table_free_stats(stats);

  on({"QS_SITES"});
  ASSERT_EQ(
      VL_stream_calculate_table_statistics(stream, "KIND", VL_STATS_DISTINCT, query, 0, &stats), 0);
  ASSERT_EQ(stats->distinct->count, 2);
  EXPECT_EQ(stats->distinct->values[1].value.integer, 2);
  EXPECT_EQ(stats->distinct->values[1].rows, 2);
  VL_table_free_stats(stats);
}

// A point on the layer's coordinate reference, as a filter on QS_SITES.
struct SiteFilter {
  VL_SHAPE *shape = nullptr;
  VL_FILTER filter{};
  SiteFilter()
  {
    VL_COORDREF *coordref = nullptr;
    GkCoordRefCreate(&coordref);
    GkCoordRefSetXY(coordref, 0, 0, 1000);
    VL_shape_create(coordref, &shape);
    GkCoordRefFree(coordref);
    const VL_POINT point{2, 3};
    GkShapeGeneratePoint(1, &point, nullptr, nullptr, &shape->geometry);
    std::strcpy(filter.table, "QS_SITES");
    std::strcpy(filter.column, "SHAPE");
    filter.filter_type = VL_SHAPE_FILTER;
    filter.filter.shape = shape;
    filter.method = 1;
    filter.truth = 1;
  }
  ~SiteFilter()
  {
    VL_shape_free(shape);
  }
};

TEST_F(QueryStatistics, FilteredFiguresLeaveNoTemporaryLogFile)
{
  const std::string before = log_files();
  SiteFilter site;
  ASSERT_EQ(VL_stream_set_spatial_constraints(stream, 1, 1, 1, &site.filter), 0);
  on({"QS_SITES"});
  VL_LAYER_STATS stats{};
  // The filtered run reads each row's shape through the feature table,
  // which here holds no shapes: the run fails in the database.
  EXPECT_EQ(layer_stats(&stats), -51);
  // The temporary log file was made in the catalogue and is gone.
  EXPECT_FALSE(client_table("vlm_logfiles").empty());
  EXPECT_EQ(log_files(), before);

  ASSERT_EQ(VL_stream_set_spatial_constraints(stream, 1, 1, 1, &site.filter), 0);
  on({"QS_SITES"});
  VL_STATS *column = nullptr;
  EXPECT_EQ(
      VL_stream_calculate_table_statistics(stream, "SITE_ID", VL_STATS_MAX, query, 0, &column),
      -51);
  EXPECT_EQ(column, nullptr);
  EXPECT_EQ(log_files(), before);
}

} // namespace
} // namespace query_statistics_test
