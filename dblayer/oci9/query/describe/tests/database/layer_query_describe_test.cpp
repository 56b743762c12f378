// Layer queries set up on fresh streams of one connection: a repeated
// query the describe cache may serve costs no describe by the database and
// is described exactly as the database describes it; the queries it must
// not serve still go to the database.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "layers/writes/tests/database/feature_fixture.h"
#include "query/layer_query/layer_query.h"
#include "query/layer_query/query_setup.h"
#include "query/query_fetch.h"
#include "tables/describe/describe_cache.h"
#include "tables/describe/tests/fake_registry.h"
#include "testing/versioned_tables.h"
#include "vlm_dblog.h"
#include "vlm_dbquery.h"
#include "vlm_row.h"

namespace vlmdb::test
{
namespace
{

// The worker's registry, answered beside the fixture's callbacks (which
// keep the server context). A table without registered columns is
// described by the database.
std::map<std::string, VL_REGINFO> *registrations_in_use = nullptr;
std::map<std::string, std::vector<VL_COLUMNINFO>> *columns_in_use = nullptr;

std::string qualified(const char *table)
{
  std::string name = std::strchr(table, '.') ? table : std::string(test_user()) + "." + table;
  for (char &ch : name)
    ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return name;
}

int32_t find_registration(void *, const char *table, VL_REGINFO *registration)
{
  *registration = VL_REGINFO{};
  const auto found = registrations_in_use->find(qualified(table));
  if (found == registrations_in_use->end())
    return -220;
  *registration = found->second;
  return 0;
}

int32_t registered_columns(void *, const char *table, void **list, int16_t *count)
{
  const auto found = columns_in_use->find(qualified(table));
  const std::vector<VL_COLUMNINFO> columns =
      found == columns_in_use->end() ? std::vector<VL_COLUMNINFO>{} : found->second;
  auto *copy = static_cast<VL_COLUMNINFO *>(std::calloc(columns.size() + 1, sizeof(VL_COLUMNINFO)));
  if (!columns.empty())
    std::memcpy(copy, columns.data(), columns.size() * sizeof(VL_COLUMNINFO));
  *list = copy;
  *count = static_cast<int16_t>(columns.size());
  return 0;
}

void free_columns(int16_t, void *list)
{
  std::free(list);
}

// What a stream's describe hands out: every fetched column (hidden ones
// included) with its define size and type, and the visible count.
struct Description {
  int16_t visible = 0;
  std::vector<std::string> columns;
  bool operator==(const Description &) const = default;
};

std::ostream &operator<<(std::ostream &out, const Description &d)
{
  out << d.visible << " visible:";
  for (const std::string &c : d.columns)
    out << " [" << c << "]";
  return out;
}

struct Case {
  const char *name;
  std::vector<const char *> tables;
  std::vector<const char *> columns;
  bool layer = false;     // the stream reads the binary layer of ROADS
  bool log_file = false;  // restricted to the ids of a log file
  bool versioned = false; // read in a version state
  bool served = false;    // the cache describes the repeated query
  // Describes by the database without the cache: the set-up's, which the
  // stream's describe takes over, and without a layer the object column test's.
  int32_t database_describes = 0;
};

class LayerQueryDescribe : public FeatureTableTest
{
protected:
  void SetUp() override
  {
    FeatureTableTest::SetUp();
    for (const char *sql : {"DROP TABLE dc_plain", "DROP TABLE dc_ids"})
      c.sql(sql);
    for (const char *sql :
         {"CREATE TABLE dc_plain (id NUMBER(38) NOT NULL, name VARCHAR2(20), code NUMBER(10, 2))",
          "CREATE TABLE dc_ids (logfile_data_id INTEGER, vlm_row_id INTEGER)",
          "INSERT INTO dc_plain VALUES (1, 'a', 2.5)", "INSERT INTO dc_ids VALUES (4, 1)",
          "INSERT INTO roads VALUES (3, NULL)"}) {
      ASSERT_EQ(c.sql(sql), 0) << sql << c->error.err_msg1;
    }
    make_state_tree();
    make_versioned_tables(c.get(), "dc_ver", 31, "objectid INTEGER, name VARCHAR2(20)");
    registrations[qualified("ROADS")] = registration(5, "ROADS", 0x4);
    registrations[qualified("DC_PLAIN")] = registration(6, "DC_PLAIN", 0);
    registrations[qualified("DC_VER")] = versioned_registration(31, "DC_VER");
    const std::string roads = qualified("ROADS");
    columns[roads] = {FakeRegistry::column(roads, "ID", VL_INT32_TYPE, 10, DB_COLUMN_NULLS),
                      FakeRegistry::column(roads, "SHAPE", VL_SHAPE_TYPE, 4, DB_COLUMN_NULLS)};
    registrations_in_use = &registrations;
    columns_in_use = &columns;
    c->init.registration_find_by_name = &find_registration;
    c->init.registered_column_get_list = &registered_columns;
    c->init.registered_column_free_list = &free_columns;
    c->server_info = &config;
    open_layer(DB_LAYER_STORAGE_BINARY | kLine);
  }
  void TearDown() override
  {
    c->server_info = nullptr;
    std::free(filter.lineage_list);
    FeatureTableTest::TearDown();
  }
  static VL_REGINFO registration(int32_t id, const char *table, int32_t flags)
  {
    VL_REGINFO r{};
    r.reg_id = id;
    std::snprintf(r.owner, sizeof r.owner, "%s", test_user());
    std::snprintf(r.table_name, sizeof r.table_name, "%s", table);
    r.flags = flags;
    return r;
  }

  // The case set up and described on a fresh stream: its description and
  // the database describes it cost.
  Description describe(const Case &k, int32_t *describes)
  {
    Description out;
    DB_STREAM *s = nullptr;
    VL_STREAM_SPEC spec{};
    spec.max_array_size = 10;
    spec.shape_point_bytes = 10 * 256;
    EXPECT_EQ(DB_stream_init(&s, c.get(), test_user(), "d", spec), 0);
    if (k.layer)
      EXPECT_EQ(DB_layer_get_info(c.get(), s, kLayer, &s->layer), 0);
    std::vector<std::string> table_texts(k.tables.begin(), k.tables.end());
    std::vector<char *> tables, names;
    for (std::string &t : table_texts)
      tables.push_back(t.data());
    std::vector<std::string> column_texts(k.columns.begin(), k.columns.end());
    for (std::string &n : column_texts)
      names.push_back(n.data());
    VL_SQL_CONSTRUCT construct{static_cast<int32_t>(tables.size()), tables.data(), nullptr};
    VL_QUERYINFO info{};
    VLS_initialize_queryinfo(&info);
    info.num_columns = static_cast<int32_t>(names.size());
    info.columns = names.data();
    info.construct = &construct;
    VL_LOGINFO log{};
    log.flags = DB_LOG_TEMPORARY_TABLE;
    std::snprintf(log.table_name, sizeof log.table_name, "%s.DC_PLAIN", test_user());
    std::strcpy(log.idtable_name, "dc_ids");
    log.logfile_data_id = 4;
    std::strcpy(log.registration.rowid_column, "ID");
    StateFilterTable view{};
    if (k.versioned) {
      one_table_filter("DC_VER", 31, names.data(), static_cast<int16_t>(names.size()), &view,
                       &filter);
      read_state(c.get(), &filter, STATE_FILTER_NORMAL, 2);
    }
    const int32_t before = c->describe_count;
    int32_t status = DB_stream_init_query_layer(s, &info, k.versioned ? &filter : nullptr,
                                                k.log_file ? &log : nullptr, nullptr);
    EXPECT_EQ(status, 0) << s->error.err_msg1;
    int16_t visible = 0;
    VL_COLUMN_DEF *defs = nullptr;
    if (status == 0) {
      status = DB_stream_describe_sql(s, nullptr, &visible, &defs, nullptr);
      EXPECT_EQ(status, 0) << s->error.err_msg1;
    }
    *describes = c->describe_count - before;
    const DB_QUERY_FETCH *fetch = s->query_fetch;
    out.visible = visible;
    for (int16_t i = 0; status == 0 && fetch && i < fetch->count; ++i) {
      const VL_COLUMN_DEF &d = fetch->columns[i];
      char text[160];
      std::snprintf(text, sizeof text, "%s type %d size %d digits %d nulls %d rowid %d / %d %d",
                    d.column_name, d.vlm_type, d.size, d.decimal_digits, d.nulls_allowed,
                    d.row_id_type, fetch->fetch_sizes[i], fetch->fetch_types[i]);
      out.columns.push_back(text);
    }
    // The rows come as described (a state read's lineage binds are the
    // worker's at execution).
    if (status == 0 && !k.versioned)
      EXPECT_EQ(rows(s, visible, defs), 1) << k.name;
    s->layer = nullptr;
    db_stream_destroy(s);
    return out;
  }
  // Executes the stream's query; the rows fetched.
  int32_t rows(DB_STREAM *s, int16_t count, VL_COLUMN_DEF *defs)
  {
    Row_Pointers row{};
    row.num_columns = count;
    row.columns = defs;
    EXPECT_EQ(VLS_allocate_row_pointers(&row, 100), 0);
    EXPECT_EQ(DB_stream_execute_query(s, 0, 0, nullptr, nullptr), 0) << s->error.err_msg1;
    int32_t fetched = 0;
    int16_t shape = 0;
    int32_t row_id = 0;
    int32_t status = 0;
    while ((status = DB_stream_fetch_row(s, 0, row.values, row.indicators, &shape, &row_id)) == 0)
      ++fetched;
    EXPECT_EQ(status, -4) << s->error.err_msg1;
    VLS_free_row_pointers(&row);
    return fetched;
  }

  VL_SERVERINFO config{};
  std::map<std::string, VL_REGINFO> registrations;
  std::map<std::string, std::vector<VL_COLUMNINFO>> columns;
  StateFilter filter{};
};

TEST_F(LayerQueryDescribe, ARepeatedQueryIsDescribedFromTheCacheExactlyAsByTheDatabase)
{
  const Case cases[] = {
      {"plain columns", {"DC_PLAIN"}, {"ID", "NAME", "CODE"}, false, false, false, true, 2},
      {"a shape column", {"ROADS"}, {"ID", "SHAPE"}, true, false, false, true, 1},
      {"a join",
       {"DC_PLAIN", "ROADS"},
       {"DC_PLAIN.NAME", "ROADS.ID"},
       false,
       false,
       false,
       false,
       2},
      {"a log file", {"DC_PLAIN"}, {"ID", "NAME"}, false, true, false, false, 2},
      {"a versioned table", {"DC_VER"}, {"OBJECTID", "NAME"}, false, false, true, false, 2},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.name);
    int32_t describes = 0;
    config.DisableDC = 1;
    const Description database = describe(k, &describes);
    ASSERT_FALSE(database.columns.empty());
    EXPECT_EQ(describes, k.database_describes);
    config.DisableDC = 0;
    EXPECT_EQ(describe(k, &describes), database); // fills the cache
    EXPECT_EQ(describe(k, &describes), database);
    if (k.served)
      EXPECT_EQ(describes, 0);
    else
      EXPECT_GT(describes, 0);
  }
}

} // namespace
} // namespace vlmdb::test
