#include "vlm_instance_records.h"
#include "vlm_intercept.h"
#include "vlm_list.h"
#include "vlm_query_records.h"
#include "vlm_raster_records.h"

#include "dump/tests/dump_capture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

namespace intercept_records_test
{

namespace
{

struct Fixtures {
  Fixtures()
  {
    construct = {1, tables, where};
    raster.raster_id = 7;
    strcpy(raster.description, "scan");
    column.rastercolumn_id = 4;
    band.band_id = 11;
    attr.raster_id = 7;
    constraint.num_bands = 1;
    constraint.band_list = band_numbers;
    strcpy(tag.tag_name, "/doc");
    server.Max_connections = 48;
    status.connections = 3;
    user.svrpid = 812;
    index.num_columns = 1;
    index.column_names = tables;
    index.ascending = &ascending;
    query.construct = &construct;
  }
  char table[8] = "parcels";
  char *tables[1] = {table};
  char where[8] = "id > 5";
  VL_SQL_CONSTRUCT construct{};
  VL_INPUT_DESC descs[2] = {{2, 4}, {5, 64}};
  int32_t ascending = 1;
  VL_INDEX_DEF index{};
  VL_QUERYINFO query{};
  VL_RASTERINFO raster{};
  VL_RASCOLINFO column{};
  VL_RASBANDINFO band{};
  VL_RASTERATTR attr{};
  int32_t band_numbers[1] = {2};
  VL_RASCONSTRAINT constraint{};
  VL_XMLTAGINFO tag{};
  VL_SERVERINFO server{};
  VL_INSTANCE_STATUS status{};
  VL_INSTANCE_USER user{};
  VL_INSTANCE_LOCK layer_lock{10, 3, 1};
  VL_INSTANCE_TABLE_LOCK table_lock{20, 7, 2};
  VL_INSTANCE_STATE_LOCK state_lock{21, 900, 1};
  VL_INSTANCE_VERSION_LOCK version_lock{22, 5, 3};
  VL_INSTANCE_STATS stats{30, 1, 2, 3, 4, 5, 6, 7, 8};
};

// Each printer prints its heading, then the record's dump indented by one
// tab.
TEST(InterceptRecordPrinters, HeadingThenTabbedDump)
{
  const Fixtures f;
  struct Case {
    const char *heading;
    std::function<void(FILE *)> print;
    std::function<void(FILE *)> dump;
  };
  const Case cases[] = {
      {"[W] SQL Construct:\n", [&](FILE *s) { INTERCEPT_construct(s, &f.construct, "W"); },
       [&](FILE *s) { VL_list_sql_construct(s, &f.construct, "\t"); }},
      {"[R] Col_Defines:  [2]\n", [&](FILE *s) { INTERCEPT_input_desc(s, f.descs, 2, "R"); },
       [&](FILE *s) { VL_list_input_descs(s, 2, f.descs, "\t"); }},
      {"[W] INDEX_Defines:  [1]\n", [&](FILE *s) { INTERCEPT_index_def(s, &f.index, 1, "W"); },
       [&](FILE *s) { VL_list_index_defs(s, 1, &f.index, "\t"); }},
      {"[W] Query Info: \n", [&](FILE *s) { INTERCEPT_query_info(s, &f.query, "W"); },
       [&](FILE *s) { VL_list_query_info(s, &f.query, "\t"); }},
      {"[R] Raster Column:\n", [&](FILE *s) { INTERCEPT_rastercolumn(s, &f.column, "R"); },
       [&](FILE *s) { VL_list_rastercolumn_list(s, &f.column, 1, "\t"); }},
      {"[R] Raster Column List:  [1]\n",
       [&](FILE *s) { INTERCEPT_rastercolumn_list(s, &f.column, 1, "R"); },
       [&](FILE *s) { VL_list_rastercolumn_list(s, &f.column, 1, "\t"); }},
      {"[W] Raster Band:\n", [&](FILE *s) { INTERCEPT_rasterband(s, &f.band, "W"); },
       [&](FILE *s) { VL_list_rasterband_list(s, &f.band, 1, "\t"); }},
      {"[W] Raster Band List:  [1]\n",
       [&](FILE *s) { INTERCEPT_rasterband_list(s, &f.band, 1, "W"); },
       [&](FILE *s) { VL_list_rasterband_list(s, &f.band, 1, "\t"); }},
      {"[R] Raster:\n", [&](FILE *s) { INTERCEPT_raster(s, &f.raster, "R"); },
       [&](FILE *s) { VL_list_raster(s, &f.raster, "\t"); }},
      {"[W] RasterAttr:\n", [&](FILE *s) { INTERCEPT_rasterattr(s, &f.attr, "W"); },
       [&](FILE *s) { VL_list_rasterattr(s, &f.attr, "\t"); }},
      {"[W] Raster Constraint:\n", [&](FILE *s) { INTERCEPT_rasconstraint(s, &f.constraint, "W"); },
       [&](FILE *s) { VL_list_rasconstraint(s, &f.constraint, "\t"); }},
      {"[R] XML tag array:\n", [&](FILE *s) { INTERCEPT_xml_tag_array(s, &f.tag, 1, "R"); },
       [&](FILE *s) { VL_list_xml_tag_array(s, &f.tag, 1, "\t"); }},
      {"[R] ServerConfig:\n", [&](FILE *s) { INTERCEPT_serverInfo(s, &f.server, "R"); },
       [&](FILE *s) { VL_list_svrInfo_list(s, &f.server, 1, "\t"); }},
      {"[R] Instance status \n", [&](FILE *s) { INTERCEPT_instance_status(s, &f.status, "R"); },
       [&](FILE *s) { VL_list_instance_status(s, &f.status, 1, "\t"); }},
      {"[R] Locks:  [1]\n", [&](FILE *s) { INTERCEPT_instance_user_list(s, &f.user, 1, "R"); },
       [&](FILE *s) { VL_list_instance_user_list(s, &f.user, 1, 0, "\t"); }},
      {"[R] Instance Layer Locks:  [1]\n",
       [&](FILE *s) { INTERCEPT_instance_layer_lock_list(s, &f.layer_lock, 1, "R"); },
       [&](FILE *s) { VL_list_instance_layer_lock_list(s, &f.layer_lock, 1, 0, "\t"); }},
      {"[R] Locks:  [1]\n",
       [&](FILE *s) { INTERCEPT_instance_table_lock_list(s, &f.table_lock, 1, "R"); },
       [&](FILE *s) { VL_list_instance_table_lock_list(s, &f.table_lock, 1, 0, "\t"); }},
      {"[R] Locks:  [1]\n",
       [&](FILE *s) { INTERCEPT_instance_state_lock_list(s, &f.state_lock, 1, "R"); },
       [&](FILE *s) { VL_list_instance_state_lock_list(s, &f.state_lock, 1, 0, "\t"); }},
      {"[R] Locks:  [1]\n",
       [&](FILE *s) { INTERCEPT_instance_version_lock_list(s, &f.version_lock, 1, "R"); },
       [&](FILE *s) { VL_list_instance_version_lock_list(s, &f.version_lock, 1, 0, "\t"); }},
      {"[R] statistics lock list\n",
       [&](FILE *s) { INTERCEPT_stats_lock_list(s, &f.stats, 1, "R"); },
       [&](FILE *s) { VL_list_instance_stats_lock_list(s, &f.stats, 1, 0, "\t"); }},
  };
  for (const Case &c : cases) {
    const std::string body = printed(c.dump);
    EXPECT_FALSE(body.empty()) << c.heading;
    EXPECT_EQ(printed(c.print), c.heading + body);
  }
}

TEST(InterceptRecordPrinters, ListsWithoutRecordsPrintTheHeadingOnly)
{
  EXPECT_EQ(printed([](FILE *s) { INTERCEPT_input_desc(s, nullptr, 0, "W"); }),
            "[W] Col_Defines:  [0]\n");
  EXPECT_EQ(printed([](FILE *s) { INTERCEPT_rasterband_list(s, nullptr, 0, "R"); }),
            "[R] Raster Band List:  [0]\n");
  EXPECT_EQ(printed([](FILE *s) { INTERCEPT_instance_status(s, nullptr, "R"); }),
            "[R] Instance status \n");
}

} // namespace

} // namespace intercept_records_test
