// The scans of STATES on hand-made tables of the older layouts: the
// lineage kept in each row (LONG RAW or BLOB, short and long), the
// per-state lineage table, and the current layout with its lineage cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/tests/database/admin_login.h"
#include "core/trace/session_trace.h"
#include "versions/state_scans/lineage_source.h"
#include "versions/state_scans/state_scans.h"
#include "vlm_compressed_feature.h"
#include "vlm_dbversions.h"
#include "vlm_peak_memory.h"

namespace vlmdb::test
{
namespace
{

using Ids = std::vector<int32_t>;

// A state as a scan hands it out: id, lineage ids (or the status).
struct Row {
  int32_t id;
  Ids lineage;
  bool operator==(const Row &) const = default;
};
using Rows = std::vector<Row>;

std::ostream &operator<<(std::ostream &out, const Row &row)
{
  out << row.id << ":[";
  for (int32_t id : row.lineage)
    out << id << " ";
  return out << "]";
}

Ids lineage_ids(const VL_STATEINFO &state)
{
  Ids ids;
  if (!state.lineage)
    return ids;
  int32_t length = 0;
  const unsigned char *next = VLS_decode_varLONG(state.lineage, &length);
  for (int32_t i = 0; i < state.lineage_length; ++i) {
    int32_t id = 0;
    next = VLS_decode_varLONG(next, &id);
    ids.push_back(id);
  }
  return ids;
}

// The stored bytes of a lineage, in hexadecimal.
std::string lineage_hex(const Ids &ids)
{
  unsigned char *buffer = nullptr;
  EXPECT_EQ(db_make_lineage_buffer(ids.data(), static_cast<int32_t>(ids.size()), &buffer), 0);
  int32_t length = 0;
  const unsigned char *end = VLS_decode_varLONG(buffer, &length) + length;
  std::string hex;
  for (const unsigned char *p = buffer; p < end; ++p) {
    char two[3];
    std::snprintf(two, sizeof two, "%02x", *p);
    hex += two;
  }
  std::free(buffer);
  return hex;
}

Ids up_to(int32_t last)
{
  Ids ids;
  for (int32_t id = 0; id <= last; ++id)
    ids.push_back(id);
  return ids;
}

class StateScans : public ::testing::Test
{
protected:
  void SetUp() override
  {
    admin = open_admin();
    ASSERT_TRUE(admin);
    for (const char *drop : {"DROP VIEW states", "DROP TABLE states", "DROP TABLE state_lineages",
                             "DROP TABLE versions"})
      db_execute_ddlsql(admin.get(), drop, 0, DB_EXEC_RESET);
  }
  void TearDown() override
  {
    admin.reset();
  }
  void ddl(const std::string &sql)
  {
    ASSERT_EQ(db_execute_ddlsql(admin.get(), sql.c_str(), 1, DB_EXEC_COMMIT), 0) << sql;
  }
  void sql(const std::string &text)
  {
    const std::string out = superuser(text);
    ASSERT_EQ(out.find("ERROR"), std::string::npos) << out;
  }
  // STATES with the lineage in each row as `type`.
  void make_lineage_in_states(const char *type)
  {
    ddl(std::string("CREATE TABLE states (state_id INTEGER, owner VARCHAR2(32), creation_time "
                    "DATE, closing_time DATE, lineage_length INTEGER, lineage ") +
        type + ")");
  }
  // A state whose stored lineage is `ids`, or NULL.
  void add_state(int32_t id, const Ids &ids, bool null_lineage = false)
  {
    sql("INSERT INTO vlm.states (state_id, owner, creation_time, closing_time, lineage_length, "
        "lineage) VALUES (" +
        std::to_string(id) + ", 'OWNER" + std::to_string(id) + "', '2020-01-02 03:04:05', NULL, " +
        std::to_string(ids.size()) + ", " +
        (null_lineage ? std::string("NULL") : "decode('" + lineage_hex(ids) + "', 'hex')") + ")");
  }
  template <typename Scan> Rows drain(Scan scan, int32_t *last = nullptr)
  {
    Rows rows;
    VL_STATEINFO state{};
    int32_t status = scan(DB_SCAN_OPEN, &state);
    for (; status == 0; status = scan(DB_SCAN_NEXT, &state))
      rows.push_back({state.id, lineage_ids(state)});
    if (last)
      *last = status;
    else
      EXPECT_EQ(status, DB_SCAN_END) << admin->error.err_msg1;
    return rows;
  }
  Rows old_scan(const char *where = nullptr, int32_t *last = nullptr)
  {
    return drain([&](int32_t step,
                     VL_STATEINFO *s) { return db_old_state_scan(admin.get(), step, where, 0, s); },
                 last);
  }

  AdminInstance admin{nullptr, DB_instance_close};
};

// Ids 0 to 180 take 298 bytes, with their length 300: longer than a slot.
const Ids kLong = up_to(180);

TEST_F(StateScans, LineagesKeptInStatesAsLongRawOrBlob)
{
  for (const char *type : {"LONG RAW", "BLOB"}) {
    SCOPED_TRACE(type);
    SetUp();
    make_lineage_in_states(type);
    ASSERT_EQ(lineage_hex(kLong).size(), 600u);
    add_state(0, {});
    add_state(1, {0});
    add_state(181, kLong);
    add_state(2, {0, 1});
    add_state(182, kLong);
    const Rows expected = {{0, {}}, {1, {0}}, {2, {0, 1}}, {181, kLong}, {182, kLong}};
    EXPECT_EQ(old_scan("1 = 1 ORDER BY state_id"), expected);
    EXPECT_EQ(drain([&](int32_t step, VL_STATEINFO *s) {
                return S_old_state_scan81(admin.get(), step, "1 = 1 ORDER BY state_id", s);
              }),
              expected);
    // The record's fields beside the lineage.
    VL_STATEINFO state{};
    ASSERT_EQ(db_old_state_scan(admin.get(), DB_SCAN_OPEN, "state_id = 181", 0, &state), 0);
    EXPECT_STREQ(state.tag, "StA");
    EXPECT_STREQ(state.owner, "OWNER181");
    EXPECT_EQ(state.lineage_name, 0);
    EXPECT_EQ(state.lineage_length, 181);
    EXPECT_EQ(state.closing_time, 0u);
    struct tm when {
    };
    when.tm_year = 120, when.tm_mon = 0, when.tm_mday = 2;
    when.tm_hour = 3, when.tm_min = 4, when.tm_sec = 5, when.tm_isdst = -1;
    EXPECT_EQ(state.creation_time, static_cast<uint32_t>(std::mktime(&when)));
    EXPECT_EQ(db_old_state_scan(admin.get(), DB_SCAN_CLOSE, nullptr, 0, &state), 0);
    EXPECT_EQ(db_old_state_scan(admin.get(), DB_SCAN_NEXT, nullptr, 0, &state), -14);
  }
}

TEST_F(StateScans, ManyStatesComeInBatches)
{
  make_lineage_in_states("LONG RAW");
  sql("INSERT INTO vlm.states (state_id, owner, lineage_length, lineage, creation_time) SELECT g, "
      "'O', 1, decode('0100', 'hex'), '2020-01-02' FROM generate_series(1, 250) g");
  const Rows rows = old_scan();
  ASSERT_EQ(rows.size(), 250u);
  EXPECT_EQ(rows.back().lineage, Ids{0});
}

TEST_F(StateScans, WithoutRowIdsTheBlobVariantServesTheWholeScan)
{
  // STATES as a view, which has no row ids: the LONG RAW variant's query
  // is refused.
  db_execute_ddlsql(admin.get(), "DROP TABLE states_rows", 0, DB_EXEC_RESET);
  ddl("CREATE TABLE states_rows (state_id INTEGER, owner VARCHAR2(32), creation_time DATE, "
      "closing_time DATE, lineage_length INTEGER, lineage BLOB)");
  ddl("CREATE VIEW states AS SELECT state_id, owner, creation_time, closing_time, "
      "lineage_length, lineage FROM states_rows");
  for (int32_t id : {0, 181, 182}) {
    const Ids ids = id == 0 ? Ids{} : kLong;
    sql("INSERT INTO vlm.states_rows VALUES (" + std::to_string(id) +
        ", 'O', '2020-01-02', NULL, " + std::to_string(ids.size()) + ", decode('" +
        lineage_hex(ids) + "', 'hex'))");
  }
  EXPECT_EQ(old_scan("1 = 1 ORDER BY state_id"), (Rows{{0, {}}, {181, kLong}, {182, kLong}}));
  // The LONG RAW variant's failure stays recorded.
  EXPECT_EQ(admin->error.ext_error, 904);
  db_execute_ddlsql(admin.get(), "DROP VIEW states", 0, DB_EXEC_RESET);
  db_execute_ddlsql(admin.get(), "DROP TABLE states_rows", 0, DB_EXEC_RESET);
}

TEST_F(StateScans, ALineageThatDoesNotHoldItsIdsIsRefused)
{
  for (const char *type : {"LONG RAW", "BLOB"}) {
    SCOPED_TRACE(type);
    SetUp();
    make_lineage_in_states(type);
    add_state(1, {0});
    add_state(3, {}, true); // no lineage at all: none handed out
    // Five ids announced, two stored; a byte length past the bytes.
    sql("INSERT INTO vlm.states VALUES (4, 'O', '2020-01-02', NULL, 5, decode('020001', 'hex'))");
    sql("INSERT INTO vlm.states VALUES (5, 'O', '2020-01-02', NULL, 1, decode('0900', 'hex'))");
    int32_t last = 0;
    EXPECT_EQ(old_scan("state_id < 5 ORDER BY state_id", &last), (Rows{{1, {0}}, {3, {}}}));
    EXPECT_EQ(last, -51);
    EXPECT_EQ(admin->error.vlm_error, -51);
    EXPECT_EQ(old_scan("state_id = 5", &last), Rows{});
    EXPECT_EQ(last, -51);
  }
}

TEST_F(StateScans, ALineageClaimingMoreBytesThanItsIdsCanTakeIsRefusedUnread)
{
  // Two ids, 300 stored bytes (past the slot), a byte length of 1 GiB.
  unsigned char length[VLS_VARLONG_MAX_SIZE];
  const unsigned char *end = VLS_encode_varLONG(1 << 30, length);
  std::string hex;
  for (const unsigned char *p = length; p < end; ++p) {
    char two[3];
    std::snprintf(two, sizeof two, "%02x", *p);
    hex += two;
  }
  hex += std::string(600, '0');
  for (const char *type : {"LONG RAW", "BLOB"}) {
    SCOPED_TRACE(type);
    SetUp();
    make_lineage_in_states(type);
    sql("INSERT INTO vlm.states VALUES (6, 'O', '2020-01-02', NULL, 2, decode('" + hex +
        "', 'hex'))");
    int32_t last = 0;
    vlm_reset_peak_memory();
    const int64_t before = vlm_peak_memory_kb();
    EXPECT_EQ(old_scan("state_id = 6", &last), Rows{});
    EXPECT_LT(vlm_peak_memory_kb() - before, 64 * 1024);
    EXPECT_EQ(last, -51);
  }
}

TEST_F(StateScans, ThePerStateLineageTableGivesEachStateItsAncestors)
{
  ddl("CREATE TABLE states (state_id INTEGER, owner VARCHAR2(32), creation_time DATE, "
      "closing_time DATE, parent_state_id INTEGER)");
  ddl("CREATE TABLE state_lineages (state_id INTEGER, lineage_id INTEGER)");
  sql("INSERT INTO vlm.states VALUES (0, 'A', '2020-01-02', '2020-01-03', 0), (1, 'A', "
      "'2020-01-02', NULL, 0), (2, 'B', '2020-01-02', NULL, 1)");
  sql("INSERT INTO vlm.state_lineages VALUES (0, 0), (1, 0), (1, 1), (2, 0), (2, 1), (2, 2)");
  const Rows rows = drain([&](int32_t step, VL_STATEINFO *s) {
    return db_old_state_scan(admin.get(), step, "1 = 1 ORDER BY state_id", 1, s);
  });
  EXPECT_EQ(rows, (Rows{{0, {}}, {1, {0}}, {2, {0, 1}}}));
}

class CurrentLayout : public StateScans
{
protected:
  void SetUp() override
  {
    StateScans::SetUp();
    ddl("CREATE TABLE states (state_id INTEGER, owner VARCHAR2(32), creation_time DATE, "
        "closing_time DATE, parent_state_id INTEGER, lineage_name INTEGER)");
    ddl("CREATE TABLE state_lineages (lineage_name INTEGER, lineage_id INTEGER)");
    sql("INSERT INTO vlm.states VALUES (0, 'A', '2020-01-02', NULL, 0, 0), (1, 'A', "
        "'2020-01-02', NULL, 0, 1), (2, 'A', '2020-01-02', NULL, 1, 1), (3, 'A', '2020-01-02', "
        "NULL, 0, 3), (4, 'A', '2020-01-02', NULL, 0, 9)");
    sql("INSERT INTO vlm.state_lineages VALUES (0, 0), (1, 0), (1, 1), (1, 2), (3, 0), (3, 3)");
  }
  Rows scan(const char *where)
  {
    return drain([&](int32_t step, VL_STATEINFO *s) {
      return DB_state_scan(admin.get(), step, where, 1, s);
    });
  }
  // State 4 has no lineage rows: passed over.
  const Rows all = {{0, {}}, {1, {0}}, {2, {0, 1}}, {3, {0}}};
};

TEST_F(CurrentLayout, TheLineageStatementClosedByTheBudgetIsPreparedAgain)
{
  admin.reset();
  {
    OpenCursors none(1);
    admin = open_admin();
  }
  ASSERT_TRUE(admin);
  EXPECT_EQ(scan("state_id >= 0"), all);
  EXPECT_FALSE(db_lineage_cache_loaded(admin.get()));
}

TEST_F(CurrentLayout, TheParentageScanReadsEveryStateAcrossItsBatches)
{
  sql("DELETE FROM vlm.states");
  sql("INSERT INTO vlm.states SELECT g, 'A', '2020-01-02', NULL, g / 2, 0 FROM "
      "generate_series(1, 250) g");
  std::vector<std::pair<int32_t, int32_t>> rows;
  int32_t state = 0, parent = 0;
  int32_t status = db_state_parentage_scan(admin.get(), DB_SCAN_OPEN, &state, &parent);
  for (; status == 0; status = db_state_parentage_scan(admin.get(), DB_SCAN_NEXT, &state, &parent))
    rows.emplace_back(state, parent);
  EXPECT_EQ(status, DB_SCAN_END);
  ASSERT_EQ(rows.size(), 250u);
  for (int32_t i : {0, 99, 100, 199, 200, 249})
    EXPECT_EQ(rows[i], std::make_pair(i + 1, (i + 1) / 2)) << i;
  EXPECT_EQ(db_state_parentage_scan(admin.get(), DB_SCAN_NEXT, &state, &parent), -14);
}

TEST_F(CurrentLayout, TheScanOfAllStatesInOrderLoadsTheLineageCache)
{
  EXPECT_EQ(scan("1 = 1 ORDER BY state_id"), all);
  EXPECT_TRUE(db_lineage_cache_loaded(admin.get()));
  // Later scans take the cache, even after the table changed.
  sql("DELETE FROM vlm.state_lineages WHERE lineage_name = 3");
  EXPECT_EQ(scan("state_id >= 2 order by state_id desc"), (Rows{{3, {0}}, {2, {0, 1}}}));
  db_free_lineage_cache(admin.get());
  EXPECT_EQ(scan("state_id >= 2"), (Rows{{2, {0, 1}}}));
  // A row whose lineage is missing comes as -172 from the inner scan.
  VL_STATEINFO state{};
  EXPECT_EQ(S_state_scan(admin.get(), DB_SCAN_OPEN, "state_id = 3", 1, 0, &state), -172);
  EXPECT_EQ(S_state_scan(admin.get(), DB_SCAN_NEXT, "state_id = 3", 1, 0, &state), DB_SCAN_END);
  EXPECT_EQ(S_state_scan(admin.get(), DB_SCAN_OPEN, std::string(4100, ' ').c_str(), 0, 0, &state),
            -250);
}

// Under the SQL trace: once the scan of all states has loaded the cache,
// later scans and range scans execute only their queries of STATES, until
// the cache is dropped. (A held statement executed again without a new
// prepare is traced without its text: every row not naming STATES counts
// as another statement.)
TEST_F(CurrentLayout, OnceTheCacheIsLoadedNoScanQueriesTheLineageTable)
{
  admin.reset();
  {
    ScopedEnv trace("VLMSERVERTRACE", "2");
    admin = open_admin();
  }
  ASSERT_TRUE(admin);
  ASSERT_NE(admin->session_trace, nullptr);
  // The statements traced since the mark (their rows are committed with
  // the connection's work): all of them, and those whose text matches.
  int32_t mark = 0;
  auto traced = [&](const char *like = "%") {
    EXPECT_EQ(db_transaction_commit(admin.get()), 0);
    return std::stoi(superuser(
        "SELECT count(*) FROM vlm.velmor_sql_trace WHERE sql_id >= " + std::to_string(mark) +
        " AND coalesce(lower(text), '') LIKE '" + like + "'"));
  };
  auto next_mark = [&] {
    EXPECT_EQ(db_transaction_commit(admin.get()), 0);
    mark = std::stoi(superuser("SELECT coalesce(max(sql_id), -1) + 1 FROM vlm.velmor_sql_trace"));
  };
  const char *states_query = "%from%vlm.states%";
  EXPECT_EQ(scan("1 = 1 ORDER BY state_id"), all);
  EXPECT_EQ(traced("%from%vlm.state_lineages%"), 1);
  next_mark();
  EXPECT_EQ(scan("state_id >= 2"), (Rows{{2, {0, 1}}, {3, {0}}}));
  VL_STATEINFO state{};
  ASSERT_EQ(DB_state_range_scan(admin.get(), DB_SCAN_OPEN, 0, 3, 1, 1, &state), 0);
  ASSERT_EQ(DB_state_range_scan(admin.get(), DB_SCAN_NEXT, 0, 3, 1, 1, &state), 0);
  EXPECT_EQ(traced(states_query), 2);
  EXPECT_EQ(traced(), 2);
  // Without the cache each state's lineage is an execution of its own.
  db_free_lineage_cache(admin.get());
  next_mark();
  EXPECT_EQ(scan("state_id >= 2"), (Rows{{2, {0, 1}}, {3, {0}}}));
  EXPECT_EQ(traced(states_query), 1);
  EXPECT_EQ(traced(), 4); // states 2, 3 and 4 (passed over: it has no lineage rows)
}

TEST_F(CurrentLayout, ACallersClauseIsOneConditionWithRoomForTheQuery)
{
  VL_STATEINFO state{};
  for (const std::string &where :
       {std::string("1 = 1; DELETE FROM vlm.states"), std::string("owner = 'A"),
        std::string("state_id IN (1, 2"), std::string("1 = 1 -- rest"), std::string(4090, ' ')}) {
    EXPECT_EQ(DB_state_scan(admin.get(), DB_SCAN_OPEN, where.c_str(), 0, &state), -66) << where;
  }
  EXPECT_EQ(scan("owner = 'A;B' OR state_id IN (1, 2)"), (Rows{{1, {0}}, {2, {0, 1}}}));
}

TEST_F(CurrentLayout, OneStateByIdWithOrWithoutItsLineage)
{
  VL_STATEINFO state{};
  ASSERT_EQ(DB_state_get_by_id(admin.get(), 2, 1, &state), 0);
  EXPECT_EQ((Row{state.id, lineage_ids(state)}), (Row{2, {0, 1}}));
  EXPECT_EQ(std::string(state.tag), "StA");
  EXPECT_EQ(state.lineage_name, 1);
  std::free(state.lineage);
  // A second read runs the held query again with the new id.
  ASSERT_EQ(DB_state_get_by_id(admin.get(), 0, 1, &state), 0);
  EXPECT_EQ(state.lineage_length, 0);
  ASSERT_NE(state.lineage, nullptr);
  EXPECT_EQ(state.lineage[0], 0);
  std::free(state.lineage);
  VL_STATEINFO untouched{};
  EXPECT_EQ(DB_state_get_by_id(admin.get(), 42, 1, &untouched), -172);
  EXPECT_EQ(untouched.tag[0], '\0');
  EXPECT_EQ(DB_state_get_by_id(admin.get(), 4, 1, &untouched), -172); // no lineage rows
  ASSERT_EQ(DB_state_get_by_id(admin.get(), 4, 0, &state), 0);
  EXPECT_EQ(state.lineage, nullptr);
}

TEST_F(CurrentLayout, ChildrenAndVersionsOfAState)
{
  ddl("CREATE TABLE versions (name VARCHAR2(64), state_id INTEGER)");
  sql("INSERT INTO vlm.versions VALUES ('DEFAULT', 2)");
  struct Case {
    int32_t state;
    int32_t children;
    int32_t versions;
  };
  for (const Case &c : {Case{0, 1, 0}, Case{1, 1, 0}, Case{2, 0, 1}, Case{42, 0, 0}}) {
    int32_t answer = -1;
    EXPECT_EQ(DB_state_has_children(admin.get(), c.state, &answer), 0);
    EXPECT_EQ(answer, c.children) << c.state;
    EXPECT_EQ(DB_state_has_versions(admin.get(), c.state, &answer), 0);
    EXPECT_EQ(answer, c.versions) << c.state;
  }
}

TEST_F(CurrentLayout, ChildrenOfAStateWithoutTheStatesTable)
{
  ddl("DROP TABLE states");
  int32_t answer = -1;
  EXPECT_EQ(DB_state_has_children(admin.get(), 1, &answer), -37);
  EXPECT_EQ(answer, 0);
}

TEST_F(CurrentLayout, ARangeOfALineageWithAndWithoutTheCache)
{
  auto range = [&](int32_t low, int32_t high, int32_t name) {
    Rows rows;
    VL_STATEINFO state{};
    int32_t status = DB_state_range_scan(admin.get(), DB_SCAN_OPEN, low, high, name, 1, &state);
    for (; status == 0 || status == -172;
         status = DB_state_range_scan(admin.get(), DB_SCAN_NEXT, low, high, name, 1, &state)) {
      rows.push_back(status == 0 ? Row{state.id, lineage_ids(state)} : Row{-172, {}});
    }
    EXPECT_EQ(status, DB_SCAN_END);
    std::sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) { return a.id < b.id; });
    return rows;
  };
  EXPECT_EQ(range(0, 3, 1), (Rows{{1, {0}}, {2, {0, 1}}}));
  EXPECT_EQ(range(1, 3, 1), (Rows{{2, {0, 1}}}));
  EXPECT_EQ(range(0, 10, 9), (Rows{{-172, {}}}));
  EXPECT_EQ(scan("1 = 1 ORDER BY state_id"), all);
  sql("DELETE FROM vlm.state_lineages WHERE lineage_name = 1 AND lineage_id = 2");
  EXPECT_EQ(range(0, 3, 1), (Rows{{1, {0}}, {2, {0, 1}}})); // from the cache
  VL_STATEINFO state{};
  EXPECT_EQ(DB_state_range_scan(admin.get(), DB_SCAN_NEXT, 0, 3, 1, 1, &state), -14);
}

TEST_F(CurrentLayout, LeavingCompressModeDropsUnusedLineagesAndTheCache)
{
  sql("INSERT INTO vlm.state_lineages VALUES (7, 0), (7, 7)");
  EXPECT_EQ(scan("1 = 1 ORDER BY state_id"), all);
  ASSERT_TRUE(db_lineage_cache_loaded(admin.get()));
  EXPECT_EQ(DB_trans_set_compress_mode(admin.get(), 0), 0);
  EXPECT_FALSE(db_lineage_cache_loaded(admin.get()));
  EXPECT_EQ(superuser("SELECT count(*) FROM vlm.state_lineages WHERE lineage_name = 7"), "0");
  EXPECT_EQ(superuser("SELECT count(*) FROM vlm.state_lineages"), "6");
  ddl("DROP TABLE state_lineages");
  EXPECT_EQ(DB_trans_set_compress_mode(admin.get(), 0), -51);
}

TEST_F(CurrentLayout, RetiredStateWritersOnlyComplain)
{
  EXPECT_EQ(DB_states_def_delete(admin.get()), -1);
  EXPECT_EQ(DB_states_def_trim_lineage(admin.get()), -1);
  EXPECT_EQ(DB_states_def_update(admin.get()), -1);
}

} // namespace
} // namespace vlmdb::test
