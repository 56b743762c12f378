/* vlmcursor-cache-bench: the connection's spatial query cursor cache. One
   stream runs the same small window query (ID and SHAPE of a layer of
   small squares, binary storage) 1,000 times: (a) on a connection whose
   cache keeps the search statement, its attribute statement and their
   defines, (b) on a connection whose cursor budget is 0, where every query
   prepares, binds and defines its statements anew. In alternating rounds
   of the same run; the bench prints the median of each and the speed-up
   (goal 1.5).
   The floor: the libpq calls of one cached run of 1,000 queries (the
   search statement and the batch's attribute statement per query, with
   their cursor closes) are recorded and sent again bare through libpq on
   the same session in every round; no cached path can be faster than its
   own round trips. The bench prints floor / prepared anew: a goal above its
   inverse cannot be reached.

   Usage: vlmcursor-cache-bench USER [features]
   Standard input: the administrator's password (it writes the layer's
   catalogue row), then the login's. The libpq environment names a
   database set up for the DBMS layer with the login made, for example:

     eval "$(scripts/pg-cluster env)"
     build/release/platform/oci/vlmoci-setup --user BENCH < "$pwfile"
     printf '%s\n%s\n' "$admin" "$pw" | build/release/bench/search/vlmcursor-cache-bench BENCH

   The bench makes the layer 983 (CC_SQUARES) with its tables in the
   login's schema and drops them at the end. */
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_login.h"
#include "bench_sql.h"
#include "core/instance.h"
#include "core/stream/stream.h"
#include "grid_layer_fixture.h"
#include "layers/cache/layers_cache.h"
#include "libpq_replay.h"
#include "vlm_dbinstance.h"

namespace
{

using bench::Clock;
using bench::fail;
using bench::seconds_since;
using namespace bench::grid;

constexpr GridLayer kLayer{983, "CC_SQUARES", kAreaKind, 9830};
constexpr int32_t kRounds = 5;
constexpr int32_t kRepeats = 1000;
constexpr double kWindow = 30;

// One statement on the session, so that the cursors the last query left
// are closed by a round trip inside what is being recorded.
void settle(DB_INSTANCE *instance)
{
  bench::run_sql(instance, std::string("UPDATE ") + kLayer.table + " SET ID = ID WHERE ID = -1");
}

} // namespace

int main(int argc, char **argv)
{
  bench::set_program("vlmcursor-cache-bench");
  const int32_t features = argc > 2 ? std::atoi(argv[2]) : 100000;
  if (argc < 2 || features < 1000)
    fail("usage: vlmcursor-cache-bench USER [features >= 1000], the administrator's and the "
         "login's passwords on standard input");
  const char *login = argv[1];
  set_login(login);
  DB_INSTANCE *admin = bench::log_in_from_stdin(nullptr);
  std::string password = bench::read_password("the login's");
  DB_INSTANCE_INIT init{};
  init.layer_get_fid_range = fid_range;
  DB_INSTANCE *cached = bench::log_in(login, password, init);
  if (db_layers_cache_create(cached, 4) != 0)
    fail("layers cache");
  drop_layer(admin, cached, kLayer);
  make_spatial_reference(admin, kLayer.srid);
  make_layer(admin, cached, kLayer);
  load(cached, kLayer, features);
  // The connection that keeps no cursors, opened once the layer is made:
  // its open transaction would hold the drop up.
  DB_INSTANCE *anew = bench::log_in(login, password, init);
  bench::wipe(password);
  anew->cursor_cache.max_cursors = 0;
  if (db_layers_cache_create(anew, 4) != 0)
    fail("layers cache");

  DB_STREAM *probe = make_stream(cached, kLayer.id);
  Window window(*probe->layer, kWindow, kLayer.table);
  free_stream(probe);

  // Both connections warmed; the cached run recorded once its statements
  // are kept, the session left with no cursor open.
  SearchRows cached_rows, anew_rows, recorded_rows;
  repeated_searches(cached, kLayer.table, window, kRepeats, cached_rows);
  repeated_searches(anew, kLayer.table, window, kRepeats, anew_rows);
  settle(cached);
  bench::libpq_record_start();
  repeated_searches(cached, kLayer.table, window, kRepeats, recorded_rows);
  settle(cached);
  bench::libpq_record_stop();

  std::vector<double> cached_times, anew_times, floor_times;
  bench::LibpqReplay replay;
  for (int32_t round = 0; round < kRounds; ++round) {
    cached_times.push_back(repeated_searches(cached, kLayer.table, window, kRepeats, cached_rows));
    anew_times.push_back(repeated_searches(anew, kLayer.table, window, kRepeats, anew_rows));
    settle(cached); // the session as the record found it
    const auto start = Clock::now();
    replay = bench::libpq_replay();
    floor_times.push_back(seconds_since(start));
    if (replay.errors)
      fail("the playback answered " + std::to_string(replay.errors) +
           " errors, the first: " + replay.first_error);
  }
  if (anew_rows.rows != cached_rows.rows || anew_rows.ids != cached_rows.ids ||
      recorded_rows.ids != cached_rows.ids)
    fail("the cached and uncached queries found different rows");
  const double cached_time = median(cached_times), anew_time = median(anew_times);
  const double floor_time = median(floor_times);
  std::printf("features: %d, %d queries of %d rows\n", features, kRepeats, cached_rows.rows);
  std::printf("cursor cache: prepared anew %.4f s, cached %.4f s  speed-up %.2f (goal 1.5)\n",
              anew_time, cached_time, anew_time / cached_time);
  std::printf("floor: the cached path's %d libpq calls (%.1f a query) sent bare %.4f s  "
              "floor/prepared anew %.2f, best speed-up %.2f\n",
              replay.calls, static_cast<double>(replay.calls) / kRepeats, floor_time,
              floor_time / anew_time, anew_time / floor_time);

  DB_instance_close(anew);
  drop_layer(admin, cached, kLayer);
  drop_spatial_reference(admin, kLayer.srid);
  DB_instance_close(cached);
  DB_instance_close(admin);
  return 0;
}
