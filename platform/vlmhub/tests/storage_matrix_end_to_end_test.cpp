// Every storage kind through the whole road: a layer of each kind, on a
// plain and on a multiversioned table, gets the same rows (points, lines of
// 4,000 points, areas with holes, multipart and nil shapes) through a
// stream on the listener and a worker, and every read a client makes
// brings back what was inserted: ids, names, the LONG RAW values and every
// point. One table of cases: each storage with each read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client_statements.h"
#include "hub_fixture.h"
#include "hub_session.h"
#include "storage_matrix_shapes.h"
#include "vlm_column_values_api.h"
#include "vlm_columninfo_api.h"
#include "vlm_connection_api.h"
#include "vlm_coordref_api.h"
#include "vlm_fetch_api.h"
#include "vlm_layer_api.h"
#include "vlm_layerinfo_api.h"
#include "vlm_query_api.h"
#include "vlm_queryinfo_api.h"
#include "vlm_registration_api.h"
#include "vlm_spatial_index.h"
#include "vlm_state_api.h"
#include "vlm_stream_api.h"
#include "vlm_write_api.h"

namespace storage_matrix_end_to_end_test
{
namespace
{

using namespace hub_test;
using storage_matrix::MatrixShapes;
using storage_matrix::Outline;

constexpr double kUnit = 0.001; // the coordinate reference's xy unit

struct Storage {
  const char *name;
  int32_t kind; // asked for at layer creation
  bool versioned;
  bool sdo() const
  {
    return kind == VL_STORAGE_EXTERNAL || kind == VL_STORAGE_SQL;
  }
  std::string table() const
  {
    return std::string("SM_") + name + (versioned ? "_V" : "_P");
  }
};

enum class Read {
  FeatureJoin,
  Search,
  ShapesOnly,
  Star,
  StarByAlias,
  OrderBy,
  Masks,
  OrderByBatches
};

struct ReadCase {
  Read read;
  int16_t order = 0;  // search order of the spatial filter, 0 none
  int32_t method = 0; // relation method of the filter
};

std::string read_name(const ReadCase &r)
{
  static const char *const names[] = {"FeatureJoin", "Search",  "ShapesOnly", "Star",
                                      "StarByAlias", "OrderBy", "Masks",      "OrderByBatches"};
  std::string name = names[static_cast<int>(r.read)];
  if (r.order > 0)
    name += "Order" + std::to_string(r.order);
  if (r.read == Read::Search)
    name += "Method" + std::to_string(r.method);
  return name;
}

// What one fetched row brought.
struct Fetched {
  int32_t id = 0;
  std::string name;
  bool shape_null = false;
  Outline outline;
  std::vector<unsigned char> data;
  int32_t mask = 0;
};

// A made layer: its table and the state its rows were written in (0 for a
// plain table).
struct MadeLayer {
  std::string table;
  int32_t state = 0;
  std::string failure; // why it could not be made; "" when it was
};

class StorageMatrix : public ::testing::TestWithParam<std::tuple<Storage, ReadCase>>
{
protected:
  static void SetUpTestSuite()
  {
    Hub &hub = plain_hub();
    ASSERT_GT(hub.pid, 0);
    keeper = connect_client(hub);
    ASSERT_NE(keeper, nullptr);
    ASSERT_EQ(VL_coordref_create(&coordref), 0);
    ASSERT_EQ(VL_coordref_set_xy(coordref, 0, 0, 1 / kUnit), 0);
    shapes = new MatrixShapes(coordref);
  }
  static void TearDownTestSuite()
  {
    if (session)
      VL_connection_free(session);
    session = nullptr;
    delete shapes;
    shapes = nullptr;
    VL_coordref_free(coordref);
    coordref = nullptr;
    if (keeper)
      VL_connection_free(keeper);
    keeper = nullptr;
  }
  // The cells share one connection (a worker's start is the dearest step
  // of a cell), made again when a cell lost it.
  void SetUp() override
  {
    if (session && session->link_lost) {
      VL_connection_free(session);
      session = nullptr;
    }
    if (!session)
      session = connect_client(plain_hub());
    ASSERT_NE(session, nullptr);
    connection = session;
  }

  // The layer of the storage, made with its rows at its first use.
  const MadeLayer &layer_of(const Storage &storage)
  {
    static std::map<std::string, MadeLayer> made;
    const std::string table = storage.table();
    auto found = made.find(table);
    if (found == made.end()) {
      MadeLayer layer{table, 0, ""};
      layer.failure = make_layer(storage, layer);
      found = made.emplace(table, layer).first;
    }
    return found->second;
  }

  // Made on a connection of its own: the cells' reads leave theirs
  // behind them.
  std::string make_layer(const Storage &storage, MadeLayer &layer)
  {
    const std::string &table = layer.table;
    std::string columns = "ID INTEGER, NAME VARCHAR2(32), DATA LONG RAW";
    if (!storage.sdo())
      columns += ", SHAPE INTEGER";
    if (stream_test::client_statement(keeper, "CREATE TABLE " + table + " (" + columns + ")") != 0)
      return "CREATE TABLE failed";
    if (storage.versioned) {
      // Versioned before its layer is made.
      VL_REGINFO *registration = nullptr;
      EXPECT_EQ(VL_reginfo_create(&registration), 0);
      EXPECT_EQ(VL_reginfo_set_table_name(registration, table.c_str()), 0);
      EXPECT_EQ(VL_reginfo_set_rowid_column(registration, "OBJECTID",
                                            VL_REGISTRATION_ROW_ID_COLUMN_TYPE_VLM),
                0);
      EXPECT_EQ(VL_reginfo_set_multiversion(registration, 1), 0);
      const VL_ERROR_CODE registered = VL_registration_create(keeper, registration);
      VL_reginfo_free(registration);
      if (registered != 0)
        return "registration " + std::to_string(registered) + " " + keeper->error.err_msg1;
    }
    const VL_ENVELOPE extent{0, 0, 1000, 1000};
    VL_LAYERINFO *info = nullptr;
    EXPECT_EQ(VL_layerinfo_create(coordref, &info), 0);
    EXPECT_EQ(VL_layerinfo_set_spatial_column(info, table.c_str(), "SHAPE"), 0);
    EXPECT_EQ(VL_layerinfo_set_shape_types(info, VL_LAYER_SHAPE_TYPES), 0);
    EXPECT_EQ(VL_layerinfo_set_storage_type(info, storage.kind), 0);
    if (storage.sdo())
      EXPECT_EQ(VL_layerinfo_set_spatial_index(info, SPIDX_RTREE, 0, 0, 0), 0);
    else
      EXPECT_EQ(VL_layerinfo_set_grid_sizes(info, 100, 0, 0), 0);
    EXPECT_EQ(VL_layerinfo_set_envelope(info, &extent), 0);
    const VL_ERROR_CODE created = VL_layer_create(keeper, info, 10, 8);
    VL_layerinfo_free(info);
    if (created != 0)
      return "layer " + std::to_string(created) + " " + keeper->error.err_msg1;
    if (storage.versioned) {
      VL_STATEINFO *state = nullptr;
      EXPECT_EQ(VL_stateinfo_create(&state), 0);
      EXPECT_EQ(VL_state_create(keeper, state, 0, state), 0) << keeper->error.err_msg1;
      EXPECT_EQ(VL_stateinfo_get_id(state, &layer.state), 0);
      VL_stateinfo_free(state);
    }
    return insert_rows(layer);
  }

  std::string insert_rows(const MadeLayer &layer)
  {
    VL_STREAM *stream = nullptr;
    EXPECT_EQ(VL_stream_create(keeper, &stream), 0);
    std::unique_ptr<VL_STREAM, decltype(&VL_stream_free)> owner(stream, VL_stream_free);
    if (layer.state > 0 && VL_stream_set_state(stream, layer.state, 0, 0) != 0)
      return "state " + std::string(keeper->error.err_msg1);
    char id[] = "ID", name[] = "NAME", data[] = "DATA", shape[] = "SHAPE";
    char *columns[] = {id, name, data, shape};
    if (const VL_ERROR_CODE status =
            VL_stream_insert_table(stream, layer.table.c_str(), 4, columns);
        status != 0) {
      VL_ERROR error{};
      VL_stream_get_ext_error(stream, &error);
      return "insert set-up " + std::to_string(status) + " " + error.err_msg1 + " " +
             error.err_msg2;
    }
    for (const auto &[key, value] : shapes->shapes()) {
      std::vector<unsigned char> bytes = MatrixShapes::data_of(key);
      const VL_BLOB_INFO blob{static_cast<int32_t>(bytes.size()), bytes.data()};
      EXPECT_EQ(VL_stream_set_integer(stream, 1, &key), 0);
      EXPECT_EQ(VL_stream_set_string(stream, 2, MatrixShapes::name_of(key).c_str()), 0);
      EXPECT_EQ(VL_stream_set_blob(stream, 3, &blob), 0);
      EXPECT_EQ(VL_stream_set_shape(stream, 4, value), 0);
      if (const VL_ERROR_CODE status = VL_stream_execute(stream); status != 0) {
        VL_ERROR error{};
        VL_stream_get_ext_error(stream, &error);
        return "insert of row " + std::to_string(key) + ": " + std::to_string(status) + " " +
               error.err_msg1 + " " + error.err_msg2;
      }
    }
    if (VL_stream_close(stream, 1) != 0)
      return "insert close " + std::string(keeper->error.err_msg1);
    return "";
  }

  // The rows a query of the layer brings. columns name the layer's table's
  // columns as the query selects them; alias, by, where and the filter as
  // given.
  std::vector<Fetched> query(const MadeLayer &layer, std::vector<std::string> columns,
                             const std::string &alias, const std::string &by, const ReadCase &r,
                             bool masks, const std::string &where = "")
  {
    VL_STREAM *stream = nullptr;
    EXPECT_EQ(VL_stream_create(connection, &stream), 0);
    std::unique_ptr<VL_STREAM, decltype(&VL_stream_free)> owner(stream, VL_stream_free);
    if (layer.state > 0)
      EXPECT_EQ(VL_stream_set_state(stream, layer.state, 0, 0), 0) << connection->error.err_msg1;
    VL_QUERYINFO *info = nullptr;
    EXPECT_EQ(VL_queryinfo_create(&info), 0);
    std::unique_ptr<VL_QUERYINFO, decltype(&VL_queryinfo_free)> info_owner(info, VL_queryinfo_free);
    std::vector<char *> names;
    for (std::string &column : columns)
      names.push_back(column.data());
    std::string table = layer.table, alias_text = alias;
    char *tables[] = {table.data()};
    char *aliases[] = {alias_text.data()};
    EXPECT_EQ(VL_queryinfo_set_columns(info, static_cast<int32_t>(names.size()), names.data()), 0);
    EXPECT_EQ(VL_queryinfo_set_tables(info, 1, tables, alias.empty() ? nullptr : aliases), 0);
    if (!by.empty())
      EXPECT_EQ(VL_queryinfo_set_by_clause(info, by.c_str()), 0);
    if (!where.empty())
      EXPECT_EQ(VL_queryinfo_set_where_clause(info, where.c_str()), 0);
    VL_ERROR error{};
    const VL_ERROR_CODE prepared = VL_stream_query_with_info(stream, info);
    EXPECT_EQ(prepared, 0) << (VL_stream_get_ext_error(stream, &error), error.err_msg1) << " "
                           << error.err_msg2;
    if (prepared != 0)
      return {};
    if (r.order > 0) {
      VL_FILTER filter = shapes->filter_of(r.method, layer.table.c_str(), "SHAPE");
      EXPECT_EQ(VL_stream_set_spatial_constraints(stream, r.order, masks ? 1 : 0, 1, &filter), 0)
          << connection->error.err_msg1;
    }
    const VL_ERROR_CODE executed = VL_stream_execute(stream);
    EXPECT_EQ(executed, 0) << (VL_stream_get_ext_error(stream, &error), error.err_msg1) << " "
                           << error.err_msg2;
    if (executed != 0)
      return {};
    // Where each column of the layer's table came in the result.
    int16_t count = 0;
    EXPECT_EQ(VL_stream_num_result_columns(stream, &count), 0);
    std::map<std::string, int16_t> at;
    for (int16_t c = 1; c <= count; ++c) {
      VL_COLUMN_DEF column{};
      EXPECT_EQ(VL_stream_describe_column(stream, c, &column), 0);
      at[column.column_name] = c;
    }
    std::vector<Fetched> rows;
    VL_SHAPE *shape = nullptr;
    EXPECT_EQ(VL_shape_create(coordref, &shape), 0);
    VL_ERROR_CODE status = 0;
    while ((status = VL_stream_fetch(stream)) == 0) {
      Fetched row;
      if (at.count("ID"))
        EXPECT_EQ(VL_stream_get_integer(stream, at["ID"], &row.id), 0);
      if (at.count("NAME")) {
        char text[64] = "";
        EXPECT_EQ(VL_stream_get_string(stream, at["NAME"], text), 0);
        row.name = text;
      }
      if (at.count("DATA")) {
        VL_BLOB_INFO blob{0, nullptr};
        EXPECT_EQ(VL_stream_get_blob(stream, at["DATA"], &blob), 0);
        row.data.assign(blob.blob_buffer, blob.blob_buffer + std::max(blob.blob_length, 0));
        std::free(blob.blob_buffer);
      }
      if (at.count("SHAPE")) {
        row.shape_null = VL_stream_get_shape(stream, at["SHAPE"], shape) != 0;
        if (!row.shape_null)
          row.outline = storage_matrix::outline_of(shape);
      }
      if (masks)
        EXPECT_EQ(VL_stream_get_spatial_masks(stream, &row.mask), 0);
      rows.push_back(std::move(row));
    }
    EXPECT_EQ(status, -4) << (VL_stream_get_ext_error(stream, &error), error.err_msg1) << " "
                          << error.err_msg2;
    VL_shape_free(shape);
    EXPECT_EQ(connection->link_lost, 0);
    return rows;
  }

  // Each row as inserted: its name, LONG RAW value (when read) and shape;
  // an SDO nil comes back NULL, any other nil as a shape without points.
  static void expect_as_inserted(const Storage &storage, const std::vector<Fetched> &rows,
                                 bool with_data)
  {
    for (const Fetched &row : rows) {
      SCOPED_TRACE("row " + std::to_string(row.id));
      const auto sent = shapes->shapes().find(row.id);
      ASSERT_NE(sent, shapes->shapes().end());
      EXPECT_EQ(row.name, MatrixShapes::name_of(row.id));
      if (with_data)
        EXPECT_EQ(row.data, MatrixShapes::data_of(row.id));
      const bool nil = VL_shape_is_nil(sent->second);
      if (nil && storage.sdo()) {
        EXPECT_TRUE(row.shape_null);
        continue;
      }
      ASSERT_FALSE(row.shape_null);
      EXPECT_EQ(storage_matrix::difference(storage_matrix::outline_of(sent->second), row.outline,
                                           kUnit, storage.sdo()),
                "");
    }
  }

  static std::vector<int32_t> ids_of(const std::vector<Fetched> &rows)
  {
    std::vector<int32_t> ids;
    for (const Fetched &row : rows)
      ids.push_back(row.id);
    return ids;
  }

  // The session's fetch batches made `rows` rows long while it lives.
  class SmallBatches
  {
  public:
    SmallBatches(VL_CONNECTION *connection, int32_t rows) : connection_(connection)
    {
      EXPECT_EQ(VL_connection_get_stream_spec(connection_, &kept_), 0);
      VL_STREAM_SPEC small = kept_;
      small.max_array_size = rows;
      EXPECT_EQ(VL_connection_set_stream_spec(connection_, &small), 0)
          << connection_->error.err_msg1;
    }
    ~SmallBatches()
    {
      EXPECT_EQ(VL_connection_set_stream_spec(connection_, &kept_), 0)
          << connection_->error.err_msg1;
    }
    SmallBatches(const SmallBatches &) = delete;
    SmallBatches &operator=(const SmallBatches &) = delete;

  private:
    VL_CONNECTION *connection_;
    VL_STREAM_SPEC kept_{};
  };

  static inline VL_CONNECTION *keeper = nullptr; // open while the shapes live
  static inline VL_CONNECTION *session = nullptr;
  static inline VL_COORDREF *coordref = nullptr;
  static inline MatrixShapes *shapes = nullptr;
  VL_CONNECTION *connection = nullptr;
};

TEST_P(StorageMatrix, ReadsBringBackWhatWasInserted)
{
  const Storage &storage = std::get<0>(GetParam());
  const ReadCase &r = std::get<1>(GetParam());
  const MadeLayer &layer = layer_of(storage);
  ASSERT_EQ(layer.failure, "");
  const std::vector<std::string> plain = {"ID", "NAME", "SHAPE"};
  std::vector<int32_t> all;
  for (const auto &[id, shape] : shapes->shapes())
    all.push_back(id);
  switch (r.read) {
  case Read::FeatureJoin: {
    const std::vector<Fetched> rows = query(layer, plain, "", "", r, false);
    std::vector<int32_t> ids = ids_of(rows);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, all);
    expect_as_inserted(storage, rows, false);
    break;
  }
  case Read::Search:
  case Read::Masks: {
    const bool masks = r.read == Read::Masks;
    const std::vector<Fetched> rows = query(layer, plain, "", "", r, masks);
    std::vector<int32_t> ids = ids_of(rows);
    std::sort(ids.begin(), ids.end());
    const std::set<int32_t> expected = shapes->search(r.method);
    EXPECT_EQ(ids, std::vector<int32_t>(expected.begin(), expected.end()));
    expect_as_inserted(storage, rows, false);
    for (const Fetched &row : rows)
      if (masks && expected.count(row.id))
        EXPECT_EQ(row.mask, shapes->relation_word(row.id)) << "row " << row.id;
    break;
  }
  case Read::ShapesOnly: {
    // No ids: each fetched shape takes one inserted shape it equals.
    std::vector<Fetched> rows = query(layer, {"SHAPE"}, "", "", r, false);
    std::vector<Outline> left;
    size_t nils = 0;
    for (const auto &[id, shape] : shapes->shapes()) {
      if (VL_shape_is_nil(shape) && storage.sdo())
        ++nils;
      else
        left.push_back(storage_matrix::outline_of(shape));
    }
    EXPECT_EQ(rows.size(), shapes->shapes().size());
    for (const Fetched &row : rows) {
      if (row.shape_null) {
        EXPECT_GT(nils, 0u) << "a NULL shape no row holds";
        nils -= nils > 0;
        continue;
      }
      const auto same = std::find_if(left.begin(), left.end(), [&](const Outline &o) {
        return storage_matrix::difference(o, row.outline, kUnit, storage.sdo()).empty();
      });
      ASSERT_NE(same, left.end()) << "a shape no row holds: " << row.outline.points.size()
                                  << " points";
      left.erase(same);
    }
    EXPECT_TRUE(left.empty());
    break;
  }
  case Read::Star:
  case Read::StarByAlias: {
    // Searched through the alias, the rows come in the by-clause's order.
    const bool by_alias = r.read == Read::StarByAlias;
    const std::vector<Fetched> rows =
        query(layer, {(by_alias ? "T" : layer.table) + ".*"}, by_alias ? "T" : "",
              r.order > 0 ? "ORDER BY T.ID DESC" : "", r, false);
    if (r.order > 0) {
      const std::set<int32_t> expected = shapes->search(r.method);
      EXPECT_EQ(ids_of(rows), std::vector<int32_t>(expected.rbegin(), expected.rend()));
    } else {
      std::vector<int32_t> ids = ids_of(rows);
      std::sort(ids.begin(), ids.end());
      EXPECT_EQ(ids, all);
    }
    expect_as_inserted(storage, rows, true);
    break;
  }
  case Read::OrderBy: {
    const std::vector<Fetched> rows = query(layer, plain, "", "ORDER BY ID DESC", r, false);
    const std::set<int32_t> expected = shapes->search(r.method);
    EXPECT_EQ(ids_of(rows), std::vector<int32_t>(expected.rbegin(), expected.rend()));
    expect_as_inserted(storage, rows, false);
    break;
  }
  case Read::OrderByBatches: {
    // The rows of several fetch batches come wholly in the by-clause's
    // order, ties of its first key broken by the second, the candidates
    // read by envelope or in cell order; a where clause leaves the first
    // matching row out.
    constexpr int32_t kBatch = 2;
    const std::set<int32_t> matching = shapes->search(GK_SEARCH_ENVP);
    ASSERT_GT(matching.size(), 2u * kBatch + 1);
    std::vector<int32_t> kept(std::next(matching.begin()), matching.end());
    const std::string where = "ID <> " + std::to_string(*matching.begin());
    struct Case {
      const char *by;
      int32_t method;
      bool (*before)(int32_t, int32_t);
    } cases[] = {
        {"ORDER BY MOD(ID, 3), ID DESC", GK_SEARCH_ENVP,
         [](int32_t a, int32_t b) { return a % 3 != b % 3 ? a % 3 < b % 3 : a > b; }},
        {"ORDER BY MOD(ID, 3) DESC, ID", GK_SEARCH_ENVP_BY_GRID,
         [](int32_t a, int32_t b) { return a % 3 != b % 3 ? a % 3 > b % 3 : a < b; }},
    };
    SmallBatches batches(connection, kBatch);
    for (const Case &c : cases) {
      SCOPED_TRACE(c.by);
      const std::vector<Fetched> rows =
          query(layer, plain, "", c.by, {r.read, r.order, c.method}, false, where);
      std::sort(kept.begin(), kept.end(), c.before);
      EXPECT_EQ(ids_of(rows), kept);
      expect_as_inserted(storage, rows, false);
    }
    break;
  }
  }
}

void PrintTo(const Storage &storage, std::ostream *out)
{
  *out << storage.table();
}

void PrintTo(const ReadCase &r, std::ostream *out)
{
  *out << read_name(r);
}

const Storage kStorages[] = {
    {"BINARY", VL_STORAGE_VLMBINARY, false}, {"BINARY", VL_STORAGE_VLMBINARY, true},
    {"BLOB", VL_STORAGE_LOB, false},         {"BLOB", VL_STORAGE_LOB, true},
    {"WKB", VL_STORAGE_WKB, false},          {"WKB", VL_STORAGE_WKB, true},
    {"SDO", VL_STORAGE_EXTERNAL, false},     {"SDO", VL_STORAGE_EXTERNAL, true},
    {"SQL", VL_STORAGE_SQL, false},          {"SQL", VL_STORAGE_SQL, true},
};

// Each storage with each read. An Oracle Spatial search statement is the
// same for every method (the window's filter), and the methods decide in
// the worker as for the other kinds (search order 1 takes them all): its
// search orders 2 and 3 take a method decided by envelope and one decided
// exactly, as each of its statements costs the stand-in seconds.
std::vector<std::tuple<Storage, ReadCase>> matrix_cells()
{
  constexpr int32_t kInteriorsIntersect = GK_SEARCH_II;
  const int32_t sdo_methods[] = {GK_SEARCH_ENVP, GK_SEARCH_II};
  std::vector<std::tuple<Storage, ReadCase>> cells;
  for (const Storage &storage : kStorages) {
    const auto add = [&](ReadCase r) { cells.emplace_back(storage, r); };
    for (Read read : {Read::FeatureJoin, Read::ShapesOnly, Read::Star, Read::StarByAlias})
      add({read});
    for (int16_t order = 1; order <= 3; ++order) {
      for (int32_t method = GK_SEARCH_ENVP; method <= GK_SEARCH_IDENTICAL; ++method) {
        const bool refused = method == GK_SEARCH_PIP + 1;
        const bool sdo_skips = storage.sdo() && order > 1 &&
                               std::find(std::begin(sdo_methods), std::end(sdo_methods), method) ==
                                   std::end(sdo_methods);
        if (!refused && !sdo_skips)
          add({Read::Search, order, method});
      }
      add({Read::OrderBy, order, kInteriorsIntersect});
      add({Read::StarByAlias, order, kInteriorsIntersect});
      add({Read::Masks, order, kInteriorsIntersect});
      if (order > 1)
        add({Read::OrderByBatches, order});
    }
  }
  return cells;
}

INSTANTIATE_TEST_SUITE_P(Cells, StorageMatrix, ::testing::ValuesIn(matrix_cells()),
                         [](const auto &info) {
                           return std::get<0>(info.param).table() + "_" +
                                  read_name(std::get<1>(info.param));
                         });

} // namespace
} // namespace storage_matrix_end_to_end_test
