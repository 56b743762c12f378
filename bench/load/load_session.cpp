#include "load_session.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "vlm_column_values_api.h"
#include "vlm_columninfo_api.h"
#include "vlm_coordref_api.h"
#include "vlm_database_api.h"
#include "vlm_fetch_api.h"
#include "vlm_filter.h"
#include "vlm_layer_api.h"
#include "vlm_layerinfo_api.h"
#include "vlm_query_api.h"
#include "vlm_registration_api.h"
#include "vlm_shape_api.h"
#include "vlm_shape_ops_api.h"
#include "vlm_state_api.h"
#include "vlm_table_api.h"
#include "vlm_write_api.h"

namespace load
{

namespace
{

constexpr int32_t kMostSamples = 5;
constexpr int16_t kSearchWhenPossible = 2;
constexpr int32_t kEnvelopeSearch = 0;
constexpr VL_ENVELOPE kExtent{0, 0, 1000, 1000};
constexpr int32_t kWindowQueries = 2;

double seconds_since(Clock::time_point began)
{
  return std::chrono::duration<double>(Clock::now() - began).count();
}

VL_COLUMN_DEF column(const char *name, int32_t type, int32_t size, int16_t row_id_type)
{
  VL_COLUMN_DEF definition{};
  std::snprintf(definition.column_name, sizeof definition.column_name, "%s", name);
  definition.vlm_type = type;
  definition.size = size;
  definition.nulls_allowed = row_id_type == VL_REGISTRATION_ROW_ID_COLUMN_TYPE_NONE ? 1 : 0;
  definition.row_id_type = row_id_type;
  return definition;
}

// A square of the extent's coordinates, `side` wide, at (x, y).
VL_SHAPE *square(const VL_COORDREF *coordref, double x, double y, double side)
{
  VL_SHAPE *shape = nullptr;
  if (VL_shape_create(coordref, &shape) != 0)
    return nullptr;
  const VL_POINT corners[] = {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}, {x, y}};
  if (VL_shape_generate_polygon(5, 1, nullptr, corners, nullptr, nullptr, shape) != 0) {
    VL_shape_free(shape);
    return nullptr;
  }
  return shape;
}

} // namespace

LoadSession::LoadSession(const LoadSettings &settings, int32_t number, Record &record)
    : settings_(settings), record_(record), table_(settings.prefix + std::to_string(number)),
      random_(static_cast<uint32_t>(number) * 7919u + 17u)
{
}

LoadSession::~LoadSession()
{
  if (stream_)
    VL_stream_free(stream_);
  if (connection_)
    VL_connection_free(connection_);
}

bool LoadSession::timed(const char *what, VL_ERROR_CODE status, Clock::time_point began,
                        VL_ERROR_CODE expected)
{
  const double took = seconds_since(began);
  record_.seconds.push_back(static_cast<float>(took));
  double &slowest = record_.slowest[what];
  slowest = std::max(slowest, took);
  if (took > 1.0)
    ++record_.over_a_second[what];
  if (status == expected)
    return true;
  // The error record of the stream, or of the connection for its own
  // requests.
  VL_ERROR error = connection_->error;
  VL_ERROR of_stream{};
  if (stream_ && VL_stream_get_ext_error(stream_, &of_stream) == 0 && of_stream.vlm_error != 0)
    error = of_stream;
  fail(what, std::to_string(status) + " " + std::to_string(error.ext_error) + " " +
                 error.err_msg1 + " " + error.err_msg2);
  return false;
}

void LoadSession::fail(const char *what, const std::string &detail)
{
  ++record_.failures;
  if (static_cast<int32_t>(record_.failure_samples.size()) < kMostSamples)
    record_.failure_samples.push_back(table_ + " " + what + ": " + detail);
}

void LoadSession::run(Clock::time_point deadline, std::counting_semaphore<> &logins)
{
  VL_ERROR error{};
  logins.acquire();
  const Clock::time_point began = Clock::now();
  const VL_ERROR_CODE status =
      VL_connection_create(settings_.server.c_str(), settings_.service.c_str(), "",
                           settings_.user.c_str(), settings_.password.c_str(), &error, &connection_);
  record_.connect_seconds = seconds_since(began);
  logins.release();
  if (status != 0 || VL_stream_create(connection_, &stream_) != 0) {
    fail("connect", std::to_string(status) + " " + error.err_msg1);
    return;
  }
  record_.connected = true;
  // What an earlier run left.
  VL_layer_delete(connection_, table_.c_str(), "SHAPE");
  VL_table_delete(connection_, table_.c_str());
  while (Clock::now() < deadline)
    table_round(deadline);
}

// A table made, worked through state cycles, deleted.
void LoadSession::table_round(Clock::time_point deadline)
{
  if (make_table()) {
    for (int32_t k = 0; k < settings_.cycles_per_table && Clock::now() < deadline; ++k) {
      state_cycle();
      ++record_.cycles;
    }
  }
  drop_table();
}

// A state of the connection's own: rows inserted, read back by windows and
// by their row ids, the state deleted.
void LoadSession::state_cycle()
{
  VL_STATEINFO *state = nullptr;
  if (VL_stateinfo_create(&state) != 0)
    return;
  state_ = 0;
  const bool made =
      request("state create", [&] { return VL_state_create(connection_, state, 0, state); }) &&
      VL_stateinfo_get_id(state, &state_) == 0;
  VL_stateinfo_free(state);
  if (!made)
    return;
  if (insert_rows() && window_queries())
    row_id_query();
  VL_stream_close(stream_, 1);
  request("state close", [&] { return VL_state_close(connection_, state_); });
  request("state delete", [&] { return VL_state_delete(connection_, state_); });
}

// The table with a row-id column the system keeps, registered versioned,
// and a binary layer on its shape column.
bool LoadSession::make_table()
{
  VL_COLUMN_DEF columns[] = {
      column("OBJECTID", VL_INT32_TYPE, 0, VL_REGISTRATION_ROW_ID_COLUMN_TYPE_VLM),
      column("NAME", VL_STRING_TYPE, 20, VL_REGISTRATION_ROW_ID_COLUMN_TYPE_NONE),
      column("SHAPE", VL_INT32_TYPE, 0, VL_REGISTRATION_ROW_ID_COLUMN_TYPE_NONE)};
  if (!request("table create",
               [&] { return VL_table_create(connection_, table_.c_str(), 3, columns, nullptr); }))
    return false;
  VL_REGINFO *registration = nullptr;
  if (VL_reginfo_create(&registration) != 0)
    return false;
  bool done =
      request("registration read",
              [&] { return VL_registration_get_info(connection_, table_.c_str(), registration); }) &&
      VL_reginfo_set_rowid_column(registration, "OBJECTID",
                                  VL_REGISTRATION_ROW_ID_COLUMN_TYPE_VLM) == 0 &&
      VL_reginfo_set_rowid_allocation(registration, 2) == 0 &&
      VL_reginfo_set_multiversion(registration, 1) == 0 &&
      request("registration alter",
              [&] { return VL_registration_alter(connection_, registration); });
  VL_reginfo_free(registration);
  if (!done)
    return false;
  VL_COORDREF *coordref = nullptr;
  VL_LAYERINFO *layer = nullptr;
  done = VL_coordref_create(&coordref) == 0 &&
         VL_coordref_set_xy_by_envelope(coordref, &kExtent) == 0 &&
         VL_layerinfo_create(coordref, &layer) == 0 &&
         VL_layerinfo_set_spatial_column(layer, table_.c_str(), "SHAPE") == 0 &&
         VL_layerinfo_set_shape_types(layer, VL_LAYER_SHAPE_TYPES) == 0 &&
         VL_layerinfo_set_storage_type(layer, VL_STORAGE_VLMBINARY) == 0 &&
         VL_layerinfo_set_grid_sizes(layer, 100, 0, 0) == 0 &&
         VL_layerinfo_set_envelope(layer, &kExtent) == 0 &&
         request("layer create", [&] { return VL_layer_create(connection_, layer, 10, 4); });
  VL_layerinfo_free(layer);
  VL_coordref_free(coordref);
  return done;
}

// Rows under the state, each a name and a square; their row ids come from
// the registration's ranges.
bool LoadSession::fresh_query()
{
  return VL_stream_close(stream_, 1) == 0 && VL_stream_set_state(stream_, state_, 0, 0) == 0;
}

bool LoadSession::insert_rows()
{
  VL_COORDREF *coordref = nullptr;
  if (VL_coordref_create(&coordref) != 0 || VL_coordref_set_xy_by_envelope(coordref, &kExtent) != 0)
    return false;
  char name[] = "NAME", shape[] = "SHAPE";
  char *columns[] = {name, shape};
  bool ok = VL_stream_set_state(stream_, state_, 0, 0) == 0 &&
            request("insert", [&] { return VL_stream_insert_table(stream_, table_.c_str(), 2, columns); });
  std::uniform_real_distribution<double> place(0, 950);
  inserted_ = 0;
  for (int32_t row = 0; ok && row < settings_.rows_per_state; ++row) {
    VL_SHAPE *made = square(coordref, place(random_), place(random_), 40);
    ok = made != nullptr && VL_stream_set_string(stream_, 1, "row") == 0 &&
         VL_stream_set_shape(stream_, 2, made) == 0 &&
         request("insert row", [&] { return VL_stream_execute(stream_); });
    VL_shape_free(made);
    inserted_ += ok ? 1 : 0;
  }
  VL_coordref_free(coordref);
  return ok && request("insert end", [&] { return VL_stream_close(stream_, 1); }) &&
         request("commit", [&] { return VL_connection_commit_transaction(connection_); });
}

int32_t LoadSession::fetch_all(const char *what)
{
  int32_t rows = 0;
  for (;;) {
    const Clock::time_point began = Clock::now();
    const VL_ERROR_CODE status = VL_stream_fetch(stream_);
    if (status == -4) {
      timed(what, status, began, -4);
      return rows;
    }
    if (!timed(what, status, began))
      return -1;
    ++rows;
  }
}

// Windows of the extent searched in the state.
bool LoadSession::window_queries()
{
  VL_COORDREF *coordref = nullptr;
  if (VL_coordref_create(&coordref) != 0 || VL_coordref_set_xy_by_envelope(coordref, &kExtent) != 0)
    return false;
  char id[] = "OBJECTID", name[] = "NAME", shape[] = "SHAPE";
  char *columns[] = {id, name, shape};
  char *tables[] = {table_.data()};
  const VL_SQL_CONSTRUCT construct{1, tables, nullptr};
  std::uniform_real_distribution<double> place(0, 700);
  bool ok = true;
  for (int32_t k = 0; ok && k < kWindowQueries; ++k) {
    VL_SHAPE *window = square(coordref, place(random_), place(random_), 300);
    VL_FILTER filter{};
    std::snprintf(filter.table, sizeof filter.table, "%s", table_.c_str());
    std::snprintf(filter.column, sizeof filter.column, "SHAPE");
    filter.filter_type = VL_SHAPE_FILTER;
    filter.filter.shape = window;
    filter.method = kEnvelopeSearch;
    filter.truth = 1;
    ok = window != nullptr && fresh_query() &&
         request("window query", [&] { return VL_stream_query(stream_, 3, columns, &construct); }) &&
         VL_stream_set_spatial_constraints(stream_, kSearchWhenPossible, 0, 1, &filter) == 0 &&
         request("window execute", [&] { return VL_stream_execute(stream_); }) &&
         fetch_all("window fetch") >= 0;
    VL_shape_free(window);
  }
  VL_coordref_free(coordref);
  return ok;
}

// The state's rows by their row ids: each row inserted has one.
bool LoadSession::row_id_query()
{
  char id[] = "OBJECTID";
  char *columns[] = {id};
  char *tables[] = {table_.data()};
  char where[] = "OBJECTID > 0";
  const VL_SQL_CONSTRUCT construct{1, tables, where};
  if (!fresh_query() ||
      !request("row-id query", [&] { return VL_stream_query(stream_, 1, columns, &construct); }) ||
      !request("row-id execute", [&] { return VL_stream_execute(stream_); }))
    return false;
  const int32_t rows = fetch_all("row-id fetch");
  if (rows >= 0 && rows != inserted_)
    fail("row-id query", std::to_string(rows) + " rows of " + std::to_string(inserted_));
  return rows == inserted_;
}

bool LoadSession::drop_table()
{
  const bool layer = request("layer delete",
                             [&] { return VL_layer_delete(connection_, table_.c_str(), "SHAPE"); });
  return request("table delete", [&] { return VL_table_delete(connection_, table_.c_str()); }) &&
         layer;
}

} // namespace load
