// vlmstreet-search-bench: writes a state of 50,000 streets (two chains
// each, 500 streets per box, one ZIP per box) as one street database and as
// a combined database of three members, then runs 10,000 address searches
// (house number, name, type, ZIP) through QRANGeocodeEx on each, reading
// every candidate text. The same street-name and range look-ups run
// through libpq on a temporary table of the same chains with an index on
// the name. Prints the times and the ratios (goal: 1 or less).
//
// Connects through the libpq environment (eval "$(scripts/pg-cluster env)").
#include <libpq-fe.h>

#include "database_writer.h"
#include "qran_interface.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

constexpr int kStreets = 50000;
constexpr int kStreetsPerBox = 500;
constexpr int kBoxColumns = 10;
constexpr int kSearches = 10000;
constexpr int kMembers = 3;
constexpr uint8_t kStreetTypeSt = 38;

using Clock = std::chrono::steady_clock;
using namespace qran_test;

[[noreturn]] void die(const std::string &what)
{
  std::fprintf(stderr, "vlmstreet-search-bench: %s\n", what.c_str());
  std::exit(1);
}

double seconds_since(Clock::time_point start)
{
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Street names of three syllables: spread over the phonetic keys as real
// names are.
std::string street_name(int i)
{
  static const char *const syllables[] = {
      "BAR", "CEN", "DOL", "FAR", "GIL", "HAM", "JOR", "KEL", "LAN", "MOR",
      "NEL", "PAR", "QUIN", "ROS", "SAL", "TOR", "VAN", "WIL", "YOR", "ZEL",
      "ASH", "BEL", "COR", "DUN", "ELM", "FOX", "GRE", "HOL", "IVY", "LIN",
      "MAP", "OAK", "PIN", "RED", "SPR", "TAL", "VIS", "WES", "BRO", "CRE"};
  constexpr int n = 40;
  return std::string(syllables[i % n]) + syllables[i / n % n] + syllables[i / (n * n) % n];
}

struct Chain {
  int street;
  int box;
  int zip;
  int from, to;
};

struct State {
  std::vector<BoxPlan> boxes;
  std::vector<Chain> chains;
};

State make_state()
{
  State state;
  const _ESIPoint origin{-100000000, 40000000};
  const int boxes = kStreets / kStreetsPerBox;
  for (int b = 0; b < boxes; ++b) {
    BoxPlan box;
    const _ESIPoint corner{origin.x + b % kBoxColumns * kBoxSide,
                           origin.y - b / kBoxColumns * kBoxSide};
    box.box = GridBox({corner.x + 1, corner.y - 1});
    const uint32_t zip = 10000 + static_cast<uint32_t>(b);
    box.zips = {zip};
    for (int s = 0; s < kStreetsPerBox; ++s) {
      const int street = b * kStreetsPerBox + s;
      StreetPlan plan{.name = street_name(street), .type = kStreetTypeSt};
      const int32_t y = corner.y - 16 * (s + 1) * 15;
      for (int c = 0; c < 2; ++c) {
        const int32_t x = corner.x + 16 + c * 60000;
        plan.chains.push_back({c * 100 + 1, c * 100 + 99, c * 100, c * 100 + 98,
                               {{x, y}, {x + 59984, y}}, 0, 0});
        state.chains.push_back({street, b, static_cast<int>(zip), c * 100 + 1, c * 100 + 99});
      }
      box.streets.push_back(std::move(plan));
    }
    state.boxes.push_back(std::move(box));
  }
  return state;
}

DatabasePlan database_of(const std::vector<BoxPlan> &boxes)
{
  DatabasePlan plan;
  plan.description = {.left = -100000000, .top = 40000000, .right = -98750000,
                      .bottom = 38750000, .state = 6};
  plan.boxes = boxes;
  for (const BoxPlan &box : boxes)
    plan.zips.push_back({box.zips[0], {static_cast<uint32_t>(box.box)}});
  return plan;
}

struct Query {
  int house;
  int street;
  int zip;
};

double run_library(const std::string &path, const std::vector<Query> &queries, long &found)
{
  QRANLib *lib = nullptr;
  QRANDatabase *db = nullptr;
  if (QRANLibInit(&lib) != 0 || QRANInit(lib, &db, path.c_str()) != 0)
    die("cannot open " + path);
  found = 0;
  const Clock::time_point start = Clock::now();
  for (const Query &query : queries) {
    _QRANGeocodeParams params{};
    std::snprintf(params.house_number, sizeof params.house_number, "%d", query.house);
    std::snprintf(params.street_name, sizeof params.street_name, "%s",
                  street_name(query.street).c_str());
    std::strcpy(params.street_type, "ST");
    std::snprintf(params.zip, sizeof params.zip, "%d", query.zip);
    params.search_mode = QRAN_SEARCH_ADDRESS_ZIP;
    QRANSearch *sc = nullptr;
    QRANGeocodeEx(db, &params, &sc);
    char *text = nullptr;
    while (QRANGeocodeExGetCandidate(db, sc, &text) == 0)
      ++found;
    QRANGeocodeExClose(db, &sc);
  }
  const double seconds = seconds_since(start);
  QRANClose(&db);
  QRANLibFree(&lib);
  return seconds;
}

void exec(PGconn *conn, const std::string &sql)
{
  PGresult *result = PQexec(conn, sql.c_str());
  const ExecStatusType status = PQresultStatus(result);
  PQclear(result);
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
    die(sql + ": " + PQerrorMessage(conn));
}

double run_libpq(PGconn *conn, const State &state, const std::vector<Query> &queries, long &found)
{
  exec(conn, "CREATE TEMP TABLE street_chains (name text, type text, zip integer, "
             "left_from integer, left_to integer, chain_id integer)");
  PGresult *copy = PQexec(conn, "COPY street_chains FROM STDIN");
  const bool copying = PQresultStatus(copy) == PGRES_COPY_IN;
  PQclear(copy);
  if (!copying)
    die(std::string("copy: ") + PQerrorMessage(conn));
  std::string rows;
  int id = 0;
  for (const Chain &chain : state.chains)
    rows += street_name(chain.street) + "\tST\t" + std::to_string(chain.zip) + "\t" +
            std::to_string(chain.from) + "\t" + std::to_string(chain.to) + "\t" +
            std::to_string(++id) + "\n";
  if (PQputCopyData(conn, rows.data(), static_cast<int>(rows.size())) != 1 ||
      PQputCopyEnd(conn, nullptr) != 1)
    die(std::string("copy: ") + PQerrorMessage(conn));
  PQclear(PQgetResult(conn));
  exec(conn, "CREATE INDEX street_chains_name ON street_chains (name)");
  exec(conn, "ANALYZE street_chains");
  PGresult *prepared = PQprepare(
      conn, "find",
      "SELECT chain_id, left_from, left_to, ($2 BETWEEN left_from AND left_to) AS inside "
      "FROM street_chains WHERE name = $1 AND type = 'ST' AND zip = $3",
      3, nullptr);
  if (PQresultStatus(prepared) != PGRES_COMMAND_OK)
    die(std::string("prepare: ") + PQerrorMessage(conn));
  PQclear(prepared);
  found = 0;
  const Clock::time_point start = Clock::now();
  for (const Query &query : queries) {
    const std::string name = street_name(query.street);
    const std::string house = std::to_string(query.house);
    const std::string zip = std::to_string(query.zip);
    const char *values[] = {name.c_str(), house.c_str(), zip.c_str()};
    PGresult *result = PQexecPrepared(conn, "find", 3, values, nullptr, nullptr, 0);
    if (PQresultStatus(result) != PGRES_TUPLES_OK)
      die(std::string("find: ") + PQerrorMessage(conn));
    found += PQntuples(result);
    PQclear(result);
  }
  return seconds_since(start);
}

} // namespace

int main()
{
  char folder[] = "/tmp/vlmstreet-bench-XXXXXX";
  if (mkdtemp(folder) == nullptr)
    die("mkdtemp");
  const std::string base = folder;
  Clock::time_point start = Clock::now();
  const State state = make_state();
  const std::string single = base + "/state.qran";
  if (!DatabaseContainer(database_of(state.boxes)).Write(single))
    die("cannot write " + single);
  ContainerWriter combined;
  const size_t per_member = (state.boxes.size() + kMembers - 1) / kMembers;
  for (int m = 0; m < kMembers; ++m) {
    const auto first = state.boxes.begin() + static_cast<long>(m * per_member);
    const auto last = state.boxes.begin() +
                      static_cast<long>(std::min(state.boxes.size(), (m + 1) * per_member));
    const std::string name = "member" + std::to_string(m) + ".qran";
    if (!DatabaseContainer(database_of({first, last})).Write(base + "/" + name))
      die("cannot write " + name);
    combined.AddMember(name);
  }
  const std::string meta = base + "/combined.qran";
  if (!combined.Write(meta))
    die("cannot write " + meta);

  std::printf("state written in %.1f s\n", seconds_since(start));
  std::mt19937 random(146);
  std::vector<Query> queries;
  for (int i = 0; i < kSearches; ++i) {
    const int street = static_cast<int>(random() % kStreets);
    queries.push_back({static_cast<int>(random() % 200) + 1, street,
                       10000 + street / kStreetsPerBox});
  }

  PGconn *conn = PQconnectdb("");
  if (PQstatus(conn) != CONNECTION_OK)
    die(std::string("connect: ") + PQerrorMessage(conn));
  long found_pq = 0, found_single = 0, found_combined = 0;
  const double pq = run_libpq(conn, state, queries, found_pq);
  PQfinish(conn);
  const double one = run_library(single, queries, found_single);
  const double three = run_library(meta, queries, found_combined);
  std::printf("%d searches in %d streets: libpq %.3f s (%ld rows), single %.3f s (%ld "
              "candidates), combined of %d %.3f s (%ld candidates)\n",
              kSearches, kStreets, pq, found_pq, one, found_single, kMembers, three,
              found_combined);
  std::printf("ratio single/libpq %.2f, combined/libpq %.2f (goal <= 1)\n", one / pq, three / pq);
  for (const char *name : {"state.qran", "combined.qran", "member0.qran", "member1.qran",
                           "member2.qran"})
    std::remove((base + "/" + name).c_str());
  rmdir(folder);
  return 0;
}
