/* vlmwindow-bench: a client program's window queries, load and connect
   through the listener over TCP and a worker, against the same work done
   by PostGIS through libpq (binary results) on the same cluster, side by
   side in the same run, in three alternating rounds; each figure is the
   median of its runs, with its ratio and the ratio it must stay within.

   - Windows: for layers of 100,000 and 1,000,000 squares (5 to 200 m, in
     a 100 km extent; a binary layer with a grid index of 300 m cells) and
     their PostGIS twins (GiST index, analyzed), envelope-intersects
     windows of about 10, 1,000 and 50,000 rows, reading ID and SHAPE, and
     ID only: a stream's query with a window filter, fetched with a getter
     per column, against a prepared && query. Target 3x, goal 2x.
   - Load: the squares of the first layer inserted through a buffered
     insert stream against COPY into the indexed PostGIS table. Target 4x.
   - Connect: VL_connection_create and VL_connection_free against a libpq
     connect and finish of the same login, median of 50. Target 5x.

   Usage: vlmwindow-bench USER [features ...]
   The login's password on the first line of standard input; VLMHOME names
   the home folder whose bin holds vlmhub and vlmworker; the libpq
   environment names a database set up for the DBMS layer, with PostGIS in
   the schema postgis, for example:

     eval "$(scripts/pg-cluster env)"; export PGDATABASE=velmor_run  # scripts/run made it
     printf '%s\n' "$pw" | build/release/platform/oci/vlmoci-setup --user BENCH
     printf '%s\n' "$pw" | VLMHOME=$PWD/build/release/home \
       build/release/bench/window/vlmwindow-bench BENCH

   The layers' counts default to 100000 and 1000000. The bench makes the
   tables WB_SQUARES_<count> (with their layers) and wb_pg_squares_<count>
   in the login's schema, drops what an earlier run left of them first and
   drops them at the end. */
#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_listener.h"
#include "bench_login.h"
#include "client/oracle_names.h"
#include "figures.h"
#include "square_layer.h"
#include "window_search.h"

namespace
{

using bench::Clock;
using bench::fail;
using bench::seconds_since;
using namespace window_bench;

constexpr int kRounds = 3;
constexpr int kConnects = 50;

struct WindowClass {
  int32_t rows;    // about this many rows a window
  int32_t windows; // windows a round
};
constexpr WindowClass kClasses[] = {{10, 30}, {1000, 8}, {50000, 2}};

std::string thousands(int64_t value)
{
  std::string digits = std::to_string(value);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(static_cast<size_t>(at), ",");
  return digits;
}

PGconn *libpq_login(const std::string &role, const std::string &password)
{
  const char *keys[] = {"user", "password", nullptr};
  const char *values[] = {role.c_str(), password.c_str(), nullptr};
  return PQconnectdbParams(keys, values, 1);
}

// The windows of one class over one layer, both sides in alternating
// rounds; each window's rows must be the same on both.
Figure window_figure(WorkerWindows &worker, PostgisWindows &postgis, int32_t features,
                     const WindowClass &kind, bool shapes)
{
  const std::vector<Window> windows =
      make_windows(features, kind.rows, kind.windows, static_cast<uint32_t>(kind.rows));
  worker.search(windows.front(), shapes); // plans and caches made once
  postgis.search(windows.front(), shapes);
  std::vector<double> ours, theirs;
  std::vector<double> counts;
  for (int round = 0; round < kRounds; ++round) {
    for (const Window &window : windows) {
      auto start = Clock::now();
      const WindowRows through_worker = worker.search(window, shapes);
      ours.push_back(seconds_since(start));
      start = Clock::now();
      const WindowRows through_libpq = postgis.search(window, shapes);
      theirs.push_back(seconds_since(start));
      if (!(through_worker == through_libpq))
        fail("a window read " + std::to_string(through_worker.rows) +
             " rows through the worker and " + std::to_string(through_libpq.rows) +
             " through libpq");
      counts.push_back(through_worker.rows);
    }
  }
  return time_figure("window, " + thousands(features) + ", ~" + thousands(kind.rows) +
                         (shapes ? " rows, id + shape" : " rows, ids only"),
                     median(ours), median(theirs), 3, 2,
                     thousands(static_cast<int64_t>(median(counts))) + " rows");
}

Figure connect_figure(const bench::Listener &listener, const std::string &user,
                      const std::string &password, const std::string &role,
                      const std::string &folded)
{
  const auto through_listener = [&] {
    VL_CONNECTION *connection = listener.client(user.c_str(), password, "localhost");
    VL_connection_free(connection);
  };
  const auto through_libpq = [&] {
    PGconn *pg = libpq_login(role, folded);
    if (PQstatus(pg) != CONNECTION_OK)
      fail(std::string("libpq connect: ") + PQerrorMessage(pg));
    PQfinish(pg);
  };
  through_listener();
  through_libpq();
  std::vector<double> ours, theirs;
  for (int i = 0; i < kConnects; ++i) {
    auto start = Clock::now();
    through_listener();
    ours.push_back(seconds_since(start));
    start = Clock::now();
    through_libpq();
    theirs.push_back(seconds_since(start));
  }
  return time_figure("connect and disconnect (TCP) vs libpq", median(ours), median(theirs), 5, 0,
                     std::to_string(kConnects) + " each");
}

} // namespace

int main(int argc, char **argv)
{
  bench::set_program("vlmwindow-bench");
  const char *programs = std::getenv("VLMHOME");
  if (argc < 2 || !programs)
    fail("usage: VLMHOME=<home> vlmwindow-bench USER [features ...], the password on standard "
         "input");
  std::vector<int32_t> sizes;
  for (int i = 2; i < argc; ++i)
    sizes.push_back(std::atoi(argv[i]));
  if (sizes.empty())
    sizes = {100000, 1000000};
  for (int32_t size : sizes)
    if (size < 1000)
      fail("a layer holds at least 1,000 squares");

  const std::string user = argv[1];
  std::string password = bench::read_password("the login's");
  std::string folded = vlmoci::oracle_password(password);
  const std::string role = vlmoci::postgres_name(user);
  setenv("VLMNOIPTEST", "1", 1); // 127.0.0.1 without a reverse look-up
  const bench::Listener listener(programs);
  VL_CONNECTION *connection = listener.client(user.c_str(), password, "localhost");
  PGconn *pg = libpq_login(role, folded);
  if (PQstatus(pg) != CONNECTION_OK)
    fail(std::string("libpq: ") + PQerrorMessage(pg));
  PQsetNoticeProcessor(pg, [](void *, const char *) {}, nullptr);

  std::vector<Figure> figures;
  for (int32_t features : sizes) {
    const std::vector<Square> squares = make_squares(features);
    SquareLayer layer(connection, pg, features);
    std::printf("loading %s squares ...\n", thousands(features).c_str());
    std::fflush(stdout);
    const double load = layer.load_through_worker(squares);
    const double copy = layer.copy_into_postgis(squares);
    figures.push_back(rate_figure("load of " + thousands(features) + " polygons", features / load,
                                  features / copy, 4, "buffered stream vs COPY"));
    WorkerWindows worker(connection, layer.table());
    PostgisWindows postgis(pg, layer.postgis_table());
    for (const WindowClass &kind : kClasses) {
      if (kind.rows > features / 2)
        continue; // a window as wide as the extent
      for (bool shapes : {true, false}) {
        figures.push_back(window_figure(worker, postgis, features, kind, shapes));
        std::printf("  %s: %.2f / %.2f ms\n", figures.back().name.c_str(), figures.back().ours,
                    figures.back().theirs);
        std::fflush(stdout);
      }
    }
  }
  figures.push_back(connect_figure(listener, user, password, role, folded));
  VL_connection_free(connection);
  PQfinish(pg);
  bench::wipe(password);
  bench::wipe(folded);
  print_figures(figures);
  return 0;
}
