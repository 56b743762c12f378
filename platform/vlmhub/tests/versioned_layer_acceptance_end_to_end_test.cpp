// A versioned feature layer in each storage kind a versioned layer can
// have, from creation to removal, through the public calls against the
// listener, its workers and the live cluster: 20,000 areas and points
// loaded, the table made multiversioned after the load, a version on a new
// child state edited in one transaction (inserts, per-row updates that
// move shapes, deletes), windows under DEFAULT and under the state
// answered as the features' own extents say, the state posted to DEFAULT,
// two connections editing different rows in sibling states at once and
// both posted (the second by a merge), the layer and the table removed.
// The load rate and the windows per second are printed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "hub_session.h"
#include "versioned_layers.h"
#include "vlm_version_api.h"

namespace versioned_layer_acceptance_end_to_end_test
{
namespace
{

using namespace hub_test;
using namespace versioned_layers;

constexpr int32_t kFeatures = 20000;
constexpr int32_t kEdits = 100;
constexpr int32_t kInsertedFrom = kFeatures + 1;
constexpr int32_t kUpdatedFrom = 1;
constexpr int32_t kDeletedFrom = 101;
constexpr int32_t kSiblingRows = 50;
constexpr int32_t kFirstSiblingFrom = 301;
constexpr int32_t kSecondSiblingFrom = 401;

// A feature's extent; a point's is a single position.
struct Extent {
  double minx, miny, maxx, maxy;
  bool is_point() const
  {
    return minx == maxx && miny == maxy;
  }
  bool meets(const Extent &o) const
  {
    return minx <= o.maxx && o.minx <= maxx && miny <= o.maxy && o.miny <= maxy;
  }
  Extent moved(double dx, double dy) const
  {
    return {minx + dx, miny + dy, maxx + dx, maxy + dy};
  }
};
using Features = std::map<int32_t, Extent>; // E2E_ID -> extent

// Feature n: every third a point, the others squares with sides of 5 to
// 40, spread over (0, 0)-(9900, 9900) on a grid of thousandths.
Extent feature(int32_t n)
{
  uint32_t state = static_cast<uint32_t>(n) * 2654435761u;
  const auto next = [&state](int32_t range) {
    state = state * 1103515245u + 12345u;
    return static_cast<double>((state >> 8) % static_cast<uint32_t>(range));
  };
  const double x = next(9900000) / 1000.0, y = next(9900000) / 1000.0;
  if (n % 3 == 0)
    return {x, y, x, y};
  const double side = 5 + next(35);
  return {x, y, x + side, y + side};
}

VL_SHAPE *shape_of(const VL_COORDREF *coordref, const Extent &e)
{
  return e.is_point() ? point(coordref, e.minx, e.miny)
                      : square(coordref, e.minx, e.miny, e.maxx - e.minx);
}

std::set<int32_t> meeting(const Features &features, const Extent &window)
{
  std::set<int32_t> ids;
  for (const auto &[id, extent] : features)
    if (extent.meets(window))
      ids.insert(id);
  return ids;
}

// Windows over the whole extent and over the edited places.
std::vector<Extent> windows()
{
  std::vector<Extent> all;
  for (int32_t i = 0; i < 16; ++i) {
    const double x = (i * 613) % 9000, y = (i * 1471) % 9000, side = 150 + (i % 4) * 250;
    all.push_back({x, y, x + side, y + side});
  }
  for (int32_t id : {kUpdatedFrom, kUpdatedFrom + 50, kDeletedFrom, kDeletedFrom + 60}) {
    const Extent e = feature(id);
    all.push_back({e.minx - 100, e.miny - 100, e.maxx + 100, e.maxy + 100});
  }
  all.push_back({9920, 0, 10000, 10000}); // the inserts' strip
  return all;
}

double seconds_since(std::chrono::steady_clock::time_point start)
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class VersionedLayerAcceptance : public LayerSession, public ::testing::WithParamInterface<Storage>
{
protected:
  void SetUp() override
  {
    table = std::string("E2E_ACC_") + GetParam().name;
    LayerSession::SetUp();
  }

  // The stream inserts E2E_ID, NAME and SHAPE into the table.
  void insert_features()
  {
    char id[] = "E2E_ID", name[] = "NAME", shape_column[] = "SHAPE";
    char *columns[] = {id, name, shape_column};
    ASSERT_EQ(VL_stream_insert_table(stream, table.c_str(), 3, columns), 0) << error_of(stream);
  }

  // Feature n with its name and extent through the insert stream.
  void write_feature(int32_t n, const std::string &text, const Extent &e)
  {
    VL_SHAPE *shape = shape_of(coordref, e);
    ASSERT_EQ(VL_stream_set_integer(stream, 1, &n), 0);
    ASSERT_EQ(VL_stream_set_string(stream, 2, text.c_str()), 0);
    ASSERT_EQ(VL_stream_set_shape(stream, 3, shape), 0);
    const VL_ERROR_CODE written = VL_stream_execute(stream);
    VL_shape_free(shape);
    ASSERT_EQ(written, 0) << n << " " << error_of(stream);
  }

  // The features written through a buffered insert stream.
  void load()
  {
    ASSERT_NO_FATAL_FAILURE(insert_features());
    ASSERT_EQ(VL_stream_set_write_mode(stream, 1), 0);
    for (int32_t n = 1; n <= kFeatures; ++n) {
      base[n] = feature(n);
      ASSERT_NO_FATAL_FAILURE(write_feature(n, "f" + std::to_string(n), base[n]));
    }
    ASSERT_EQ(VL_stream_flush_buffered_writes(stream), 0) << error_of(stream);
    ASSERT_EQ(VL_stream_close(stream, 1), 0);
  }

  // The IDs a window query answers in the state.
  std::set<int32_t> window_ids(VL_STREAM *on, int32_t state, const Extent &window)
  {
    return versioned_layers::window_ids(on, table, coordref, state,
                                        {window.minx, window.miny, window.maxx, window.maxy},
                                        true);
  }

  // Every window in the state answers the model's features; the windows
  // per second.
  double expect_windows(int32_t state, const Features &model, const char *what)
  {
    const std::vector<Extent> all = windows();
    const auto start = std::chrono::steady_clock::now();
    for (const Extent &w : all) {
      const std::set<int32_t> found = window_ids(stream, state, w);
      EXPECT_EQ(found, meeting(model, w))
          << what << " window " << w.minx << "," << w.miny << " " << w.maxx << "," << w.maxy;
    }
    return static_cast<double>(all.size()) / seconds_since(start);
  }

  // Moves each feature of the range by one update of its own in the state.
  static void move_rows(VL_STREAM *on, const std::string &table, const VL_COORDREF *coordref,
                        int32_t state, int32_t from, int32_t count, Features *model)
  {
    char shape_column[] = "SHAPE";
    char *columns[] = {shape_column};
    for (int32_t id = from; id < from + count; ++id) {
      const Extent e = model->at(id).moved(37.5, -21.25);
      ASSERT_EQ(VL_stream_set_state(on, state, 0, 0), 0) << error_of(on);
      const std::string where = "E2E_ID = " + std::to_string(id);
      ASSERT_EQ(VL_stream_update_table(on, table.c_str(), 1, columns, where.c_str()), 0)
          << error_of(on);
      VL_SHAPE *shape = shape_of(coordref, e);
      ASSERT_EQ(VL_stream_set_shape(on, 1, shape), 0);
      const VL_ERROR_CODE updated = VL_stream_execute(on);
      VL_shape_free(shape);
      ASSERT_EQ(updated, 0) << id << " " << error_of(on);
      ASSERT_EQ(VL_stream_close(on, 0), 0);
      (*model)[id] = e;
    }
  }

  // The edits of the version's state in one transaction.
  void edit(int32_t state)
  {
    edited = base;
    ASSERT_EQ(VL_connection_start_transaction(connection), 0) << error_of(connection);
    ASSERT_NO_FATAL_FAILURE(in_state(stream, state));
    ASSERT_NO_FATAL_FAILURE(insert_features());
    for (int32_t n = kInsertedFrom; n < kInsertedFrom + kEdits; ++n) {
      const Extent e{9930 + (n % 10) * 6.0, (n - kInsertedFrom) * 95.0,
                     9933 + (n % 10) * 6.0, (n - kInsertedFrom) * 95.0 + 3};
      ASSERT_NO_FATAL_FAILURE(write_feature(n, "new " + std::to_string(n), e));
      edited[n] = e;
    }
    ASSERT_EQ(VL_stream_close(stream, 1), 0);
    ASSERT_NO_FATAL_FAILURE(move_rows(stream, table, coordref, state, kUpdatedFrom, kEdits, &edited));
    for (int32_t n = kDeletedFrom; n < kDeletedFrom + kEdits; ++n) {
      ASSERT_NO_FATAL_FAILURE(in_state(stream, state));
      const std::string where = "E2E_ID = " + std::to_string(n);
      ASSERT_EQ(VL_stream_delete_from_table(stream, table.c_str(), where.c_str()), 0)
          << n << " " << error_of(stream);
      edited.erase(n);
    }
    ASSERT_EQ(VL_stream_close(stream, 1), 0);
    ASSERT_EQ(VL_connection_commit_transaction(connection), 0) << error_of(connection);
  }

  int32_t default_state()
  {
    VL_VERSIONINFO *version = nullptr;
    EXPECT_EQ(VL_versioninfo_create(&version), 0);
    EXPECT_EQ(VL_version_get_info(connection, "VLM.DEFAULT", version), 0) << error_of(connection);
    int32_t state = -1;
    EXPECT_EQ(VL_versioninfo_get_state_id(version, &state), 0);
    VL_versioninfo_free(version);
    return state;
  }

  // The state's edits become DEFAULT's: DEFAULT moves to the state when it
  // still points at the state's parent, else to a merge of the state into
  // DEFAULT's state.
  void post(int32_t state)
  {
    const int32_t current = default_state();
    ASSERT_EQ(VL_state_close(connection, state), 0) << error_of(connection);
    VL_STATEINFO *info = nullptr;
    ASSERT_EQ(VL_stateinfo_create(&info), 0);
    ASSERT_EQ(VL_state_get_info(connection, state, info), 0) << error_of(connection);
    int32_t parent = -1;
    ASSERT_EQ(VL_stateinfo_get_parent(info, &parent), 0);
    int32_t target = state;
    if (parent != current) {
      ASSERT_EQ(VL_state_close(connection, current), 0) << error_of(connection);
      ASSERT_EQ(VL_state_merge(connection, current, state, info), 0) << error_of(connection);
      ASSERT_EQ(VL_stateinfo_get_id(info, &target), 0);
      ASSERT_EQ(VL_state_close(connection, target), 0) << error_of(connection);
    }
    VL_stateinfo_free(info);
    VL_VERSIONINFO *version = nullptr;
    ASSERT_EQ(VL_versioninfo_create(&version), 0);
    ASSERT_EQ(VL_version_get_info(connection, "VLM.DEFAULT", version), 0);
    ASSERT_EQ(VL_version_change_state(connection, version, target), 0) << error_of(connection);
    VL_versioninfo_free(version);
  }

  std::string table;
  Features base, edited;
};

TEST_P(VersionedLayerAcceptance, ALayerIsVersionedEditedPostedAndRemoved)
{
  const Storage &storage = GetParam();
  ASSERT_NO_FATAL_FAILURE(make_layer_table(connection, table.c_str(), storage.kind, coordref));
  auto started = std::chrono::steady_clock::now();
  ASSERT_NO_FATAL_FAILURE(load());
  const double load_rate = kFeatures / seconds_since(started);
  ASSERT_EQ(register_rowids(connection, table.c_str(), true), 0) << error_of(connection);

  // A version on a new child of DEFAULT's state, edited in one
  // transaction.
  const int32_t state = new_state(connection, default_state());
  ASSERT_GT(state, 0);
  const std::string version_name = "ACC_" + std::string(storage.name);
  VL_VERSIONINFO *version = nullptr;
  ASSERT_EQ(VL_versioninfo_create(&version), 0);
  ASSERT_EQ(VL_versioninfo_set_name(version, version_name.c_str()), 0);
  ASSERT_EQ(VL_versioninfo_set_state_id(version, state), 0);
  ASSERT_EQ(VL_version_create(connection, version, 0, version), 0) << error_of(connection);
  VL_versioninfo_free(version);
  ASSERT_NO_FATAL_FAILURE(edit(state));

  const double base_windows = expect_windows(-2, base, "DEFAULT");
  const double state_windows = expect_windows(state, edited, "state");
  std::printf("[ figures  ] %s: load %.0f features/s; windows %.1f/s under DEFAULT, %.1f/s "
              "under the state\n",
              storage.name, load_rate, base_windows, state_windows);
  RecordProperty("load_features_per_second", static_cast<int>(load_rate));

  ASSERT_NO_FATAL_FAILURE(post(state));
  EXPECT_EQ(window_ids(stream, -2, windows()[16]), meeting(edited, windows()[16]));

  // Two connections move different rows in sibling states at once; both
  // are posted, the second through a merge.
  const int32_t parent = default_state();
  const int32_t first = new_state(connection, parent), second = new_state(connection, parent);
  Features first_model = edited, second_model = edited;
  const auto sibling = [&](int32_t sibling_state, int32_t from, Features *model) {
    VL_CONNECTION *editor = connect_client(hub);
    ASSERT_NE(editor, nullptr);
    VL_STREAM *on = nullptr;
    ASSERT_EQ(VL_stream_create(editor, &on), 0);
    ASSERT_EQ(VL_connection_start_transaction(editor), 0);
    move_rows(on, table, coordref, sibling_state, from, kSiblingRows, model);
    EXPECT_EQ(VL_connection_commit_transaction(editor), 0) << error_of(editor);
    VL_stream_free(on);
    VL_connection_free(editor);
  };
  std::thread a(sibling, first, kFirstSiblingFrom, &first_model);
  std::thread b(sibling, second, kSecondSiblingFrom, &second_model);
  a.join();
  b.join();
  ASSERT_NO_FATAL_FAILURE(post(first));
  ASSERT_NO_FATAL_FAILURE(post(second));
  Features both = edited;
  for (int32_t id = 0; id < kSiblingRows; ++id) {
    both[kFirstSiblingFrom + id] = first_model.at(kFirstSiblingFrom + id);
    both[kSecondSiblingFrom + id] = second_model.at(kSecondSiblingFrom + id);
  }
  for (const int32_t id : {kFirstSiblingFrom, kFirstSiblingFrom + kSiblingRows - 1,
                           kSecondSiblingFrom, kSecondSiblingFrom + kSiblingRows - 1}) {
    const Extent &e = both.at(id);
    const Extent around{e.minx - 50, e.miny - 50, e.maxx + 50, e.maxy + 50};
    EXPECT_EQ(window_ids(stream, -2, around), meeting(both, around)) << id;
  }

  EXPECT_EQ(VL_version_delete(connection, version_name.c_str()), 0) << error_of(connection);
  ASSERT_EQ(VL_stream_close(stream, 1), 0);
  EXPECT_EQ(VL_layer_delete(connection, table.c_str(), "SHAPE"), 0) << error_of(connection);
  EXPECT_EQ(VL_table_delete(connection, table.c_str()), 0) << error_of(connection);
  VL_REGINFO *registration = nullptr;
  ASSERT_EQ(VL_reginfo_create(&registration), 0);
  EXPECT_EQ(VL_registration_get_info(connection, table.c_str(), registration), -220);
  VL_reginfo_free(registration);
  EXPECT_EQ(connection->link_lost, 0);
}

const auto kStorageName = [](const auto &info) { return std::string(info.param.name); };

INSTANTIATE_TEST_SUITE_P(StorageKinds, VersionedLayerAcceptance,
                         ::testing::Values(Storage{"BINARY", VL_STORAGE_VLMBINARY},
                                           Storage{"BLOB", VL_STORAGE_LOB},
                                           Storage{"WKB", VL_STORAGE_WKB},
                                           Storage{"SDO", VL_STORAGE_EXTERNAL}),
                         kStorageName);

} // namespace
} // namespace versioned_layer_acceptance_end_to_end_test
