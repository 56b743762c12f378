// The texts of the difference views (kinds 6 to 16): their frame, the
// pieces the optional lists, the root states and a log file add or leave
// out, and the caller's buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/instance.h"
#include "versions/state_select/lineage_text.h"
#include "versions/state_select/state_select_clause.h"
#include "versions/state_select/state_select_pieces.h"
#include "vlm_dblog.h"

namespace difference_view_test
{
namespace
{

int32_t not_a_layer(void *, const char *, VL_REGINFO *registration)
{
  *registration = VL_REGINFO{};
  return 0;
}

size_t count(const std::string &text, const std::string &piece)
{
  size_t n = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
    ++n;
  return n;
}

class DifferenceView : public ::testing::Test
{
protected:
  void SetUp() override
  {
    unsetenv("VLMPRETTYSQL");
    db_reset_SQLstring_texts(instance.get());
    instance->init.registration_find_by_name = not_a_layer;
    std::strcpy(instance->user_name, "GIS");
    const char *conditions[] = {"SL-LS ", "SL-LT ", "SL-SS ", "SL-ST ", "SL-PS "};
    for (int32_t which = 0; which < 5; ++which) {
      ASSERT_EQ(db_sl_condition_write(instance.get(), static_cast<SlCondition>(which), {},
                                      {conditions[which]}),
                0);
    }
    std::strcpy(table.table_name, "GIS.PARCELS");
    table.registration_id = 7;
    std::strcpy(table.rowid_column, "OBJECTID");
    table.columns = columns;
    table.column_count = 2;
    std::strcpy(table.alias, "V__7");
    filter.state_id = 5;
    filter.diff_state_id = 9;
    filter.lineage_list = ls;
    filter.diff_lineage_list = lt;
    filter.sublineage_list = ss;
    filter.diff_sublineage_list = st;
    filter.common_lineage_list = ps;
    filter.tables = &table;
    filter.table_count = 1;
    filter.spatial_table_pos = -1;
  }
  void TearDown() override
  {
    db_free_SQLstring_pool(instance.get());
    unsetenv("VLMPRETTYSQL");
  }
  std::string view(StateFilterKind kind, int32_t *status = nullptr,
                   const char *table_name = "GIS.PARCELS")
  {
    filter.kind = kind;
    char *out = nullptr;
    const int32_t result = db_make_state_select_clause(instance.get(), nullptr, &filter, nullptr,
                                                       table_name, "OTHER", 0, 0, &out, nullptr);
    if (status)
      *status = result;
    else
      EXPECT_EQ(result, 0) << kind;
    std::string text = out ? out : "";
    std::free(out);
    return text;
  }

  static std::vector<StateFilterKind> kinds()
  {
    std::vector<StateFilterKind> all;
    for (int32_t kind = 6; kind <= 16; ++kind)
      all.push_back(static_cast<StateFilterKind>(kind));
    return all;
  }

  std::unique_ptr<DB_INSTANCE> instance = std::make_unique<DB_INSTANCE>();
  char object_id[9] = "OBJECTID";
  char name[5] = "NAME";
  char *columns[2] = {object_id, name};
  char ls[3] = "LS", lt[3] = "LT", ss[3] = "SS", st[3] = "ST", ps[3] = "PS";
  StateFilterTable table{};
  StateFilter filter{};
};

TEST_F(DifferenceView, TheEmptyViewKeepsTheColumnsOfTheSelectList)
{
  std::strcpy(table.table_name, "LAND.PARCELS");
  table.registration_id = 12;
  std::strcpy(table.rowid_column, "PARCEL_ID");
  char parcel_id[10] = "PARCEL_ID";
  columns[0] = parcel_id;
  std::strcpy(table.alias, "V__12");
  const std::string expected = "(SELECT a.PARCEL_ID,a.NAME  /* Velmor DIFF_RETURNS_NO_ROWS */ "
                               "FROM LAND.A12 a WHERE 1 = 2 ) V__12";
  EXPECT_EQ(view(STATE_FILTER_DIFF_RETURNS_NO_ROWS, nullptr, "LAND.PARCELS"), expected);
  setenv("VLMPRETTYSQL", "1", 1);
  EXPECT_EQ(view(STATE_FILTER_DIFF_RETURNS_NO_ROWS, nullptr, "LAND.PARCELS"),
            "(SELECT a.PARCEL_ID,a.NAME \n /* Velmor DIFF_RETURNS_NO_ROWS */ \nFROM LAND.A12 a "
            "\nWHERE 1 = 2 \n) V__12\n");
}

TEST_F(DifferenceView, EveryKindIsOneInlineViewNamingItsKind)
{
  const char *comments[] = {"DIFF_NOCHANGE_UPDATE", "DIFF_NOCHANGE_DELETE", "DIFF_UPDATE_NOCHANGE",
                            "DIFF_UPDATE_UPDATE",   "DIFF_UPDATE_DELETE",   "VERSION INSERT",
                            "DIFF_UPDATE",          "DIFF_DELETE",          "DIFF_RESTORE",
                            "DIFF_INSERT_RESTORE",  "DIFF_RETURNS_NO_ROWS"};
  for (StateFilterKind kind : kinds()) {
    const std::string text = view(kind);
    const std::string comment = std::string("/* Velmor ") + comments[kind - 6] + " */";
    EXPECT_EQ(count(text, comment), 1u) << kind << "\n" << text;
    EXPECT_EQ(text.front(), '(') << kind;
    EXPECT_EQ(text.substr(text.size() - 6), ") V__7") << kind;
    EXPECT_EQ(count(text, "("), count(text, ")")) << kind;
    // Hints name the deletes table bare, FROM lists with its owner.
    EXPECT_EQ(count(text, "FROM D7") + count(text, "FROM A7"), 0u) << kind << "\n" << text;
    EXPECT_EQ(count(text, "OTHER."), 0u) << kind;
    // The multi-line form is the same text with line ends.
    setenv("VLMPRETTYSQL", "1", 1);
    std::string pretty = view(kind);
    unsetenv("VLMPRETTYSQL");
    EXPECT_GT(count(pretty, "\n"), 3u) << kind;
    std::erase(pretty, '\n');
    EXPECT_EQ(pretty, text) << kind;
  }
}

TEST_F(DifferenceView, TemplatesFillTheirPlaceholders)
{
  struct Case {
    StateFilterKind kind;
    const char *piece;
  };
  const Case cases[] = {
      {STATE_FILTER_DIFF_NOCHANGE_UPDATE, " FROM GIS.D7 WHERE DELETED_AT IN (LT)) dsec, GIS.A7 "
                                          "asec, GIS.PARCELS b WHERE b.OBJECTID NOT IN "},
      {STATE_FILTER_DIFF_NOCHANGE_DELETE,
       "(SELECT /*+ USE_HASH(D7) INDEX(D7 D7_PK) */  DISTINCT VLM_DELETES_ROW_ID,DELETED_AT  FROM "
       "GIS.D7  WHERE DELETED_AT IN (ST)) dsec, (SELECT a.OBJECTID,a.VLM_STATE_ID  FROM "
       "VLM.state_lineages SL,GIS.A7 a  WHERE VLM_STATE_ID = SL.lineage_id AND SL-LT ) asec, "},
      {STATE_FILTER_DIFF_UPDATE_NOCHANGE, "a.OBJECTID = b.OBJECTID  AND b.OBJECTID NOT IN "},
      {STATE_FILTER_DIFF_UPDATE_UPDATE,
       "WHERE a.VLM_STATE_ID IN (SS) AND a.OBJECTID = d.VLM_DELETES_ROW_ID AND "},
      {STATE_FILTER_DIFF_UPDATE_DELETE,
       "(SELECT  /*+ LEADING USE_NL(SL,d) INDEX(SL LINEAGES_PK) */ a.OBJECTID,a.NAME "},
      {STATE_FILTER_VERSION_INSERT,
       "asec.OBJECTID = dsec.VLM_DELETES_ROW_ID(+) AND asec.VLM_STATE_ID >= dsec.DELETED_AT(+) "
       "AND dsec.DELETED_AT IS NULL ) V__7"},
      {STATE_FILTER_DIFF_UPDATE, "WHERE a.VLM_STATE_ID = SL.lineage_id AND SL-SS  AND "},
      {STATE_FILTER_DIFF_DELETE, "WHERE (b.OBJECTID,0) IN "},
      {STATE_FILTER_DIFF_RESTORE,
       " WHERE a2.VLM_STATE_ID = SL.lineage_id AND SL-PS ) asec, (SELECT  DISTINCT "
       "VLM_DELETES_ROW_ID,DELETED_AT  FROM GIS.D7  WHERE DELETED_AT IN (PS)) dsec "},
      {STATE_FILTER_DIFF_INSERT_RESTORE, "FROM VLM.state_lineages SL,GIS.A7 WHERE VLM_STATE_ID = "
                                         "SL.lineage_id AND SL-ST ) AND "},
  };
  for (const Case &c : cases)
    EXPECT_NE(view(c.kind).find(c.piece), std::string::npos) << c.kind << "\n" << view(c.kind);
}

TEST_F(DifferenceView, AbsentListsAndRootStatesLeaveTheirPiecesOut)
{
  struct Case {
    const char *what;
    StateFilterKind kind;
    int32_t state_id;
    int32_t diff_state_id;
    bool without_ss;
    bool without_st;
    const char *present;
    const char *absent;
  };
  const Case cases[] = {
      {"6 at the root", STATE_FILTER_DIFF_NOCHANGE_UPDATE, 0, 9, false, false,
       "GIS.PARCELS b WHERE  b.OBJECTID = asec.OBJECTID AND ", " UNION ALL "},
      {"6 in a state", STATE_FILTER_DIFF_NOCHANGE_UPDATE, 5, 9, false, false, " UNION ALL ",
       "WHERE  b."},
      {"6 without SS", STATE_FILTER_DIFF_NOCHANGE_UPDATE, 5, 9, true, false, " UNION ALL ",
       "dd.DELETED_AT IN"},
      {"7 at the root", STATE_FILTER_DIFF_NOCHANGE_DELETE, 0, 9, false, false,
       "GIS.PARCELS b WHERE b.OBJECTID = dsec.VLM_DELETES_ROW_ID AND ", " UNION ALL "},
      {"7 without SS", STATE_FILTER_DIFF_NOCHANGE_DELETE, 5, 9, true, false, " UNION ALL ",
       "IN (SS)"},
      {"8 against the root", STATE_FILTER_DIFF_UPDATE_NOCHANGE, 5, 0, false, false,
       "(SELECT DISTINCT a.OBJECTID", " UNION "},
      {"8 against a state", STATE_FILTER_DIFF_UPDATE_NOCHANGE, 5, 9, false, false,
       "AND asec.OBJECTID NOT IN (SELECT /*+ HASH_AJ */  VLM_DELETES_ROW_ID FROM GIS.D7 WHERE "
       "DELETED_AT IN (ST)) ",
       "DISTINCT"},
      {"8 without ST", STATE_FILTER_DIFF_UPDATE_NOCHANGE, 5, 9, false, true, " UNION ", "(ST)"},
      {"11 without ST", STATE_FILTER_VERSION_INSERT, 5, 9, false, true,
       "WHERE DELETED_AT IN (LS)) AND a.OBJECTID = asec.OBJECTID AND ", "SL-ST"},
      {"15 without ST", STATE_FILTER_DIFF_INSERT_RESTORE, 5, 9, false, true,
       "WHERE DELETED_AT IN (SS)) dsec WHERE", "SL-ST"},
  };
  for (const Case &c : cases) {
    filter.state_id = c.state_id;
    filter.diff_state_id = c.diff_state_id;
    filter.sublineage_list = c.without_ss ? nullptr : ss;
    filter.diff_sublineage_list = c.without_st ? nullptr : st;
    const std::string text = view(c.kind);
    EXPECT_NE(text.find(c.present), std::string::npos) << c.what << "\n" << text;
    EXPECT_EQ(text.find(c.absent), std::string::npos) << c.what << "\n" << text;
  }
}

TEST_F(DifferenceView, KindsElevenAndFifteenDifferInCommentAndRemovalsOnly)
{
  std::string insert = view(STATE_FILTER_VERSION_INSERT);
  std::string restore = view(STATE_FILTER_DIFF_INSERT_RESTORE);
  const std::string removals_ls = "WHERE DELETED_AT IN (LS)) dsec ";
  const std::string removals_ss = "WHERE DELETED_AT IN (SS)) dsec ";
  insert.replace(insert.find(removals_ls), removals_ls.size(), removals_ss);
  insert.replace(insert.find("VERSION INSERT"), 14, "DIFF_INSERT_RESTORE");
  EXPECT_EQ(insert, restore);
}

TEST_F(DifferenceView, ALogFileJoinsEveryBranchOfItsOwnTableOnly)
{
  VL_LOGINFO logfile{};
  std::strcpy(logfile.logfile_name, "GIS.XX00000001_1");
  logfile.registration_id = 7;
  logfile.logfile_data_id = 41;
  logfile.flags = DB_LOG_TABLE_TARGET;
  std::strcpy(logfile.registration.rowid_column, "OBJECTID");
  filter.logfile = &logfile;
  // Branches per kind 6 to 16, with the source and difference states not
  // the root.
  const size_t branches[] = {2, 2, 2, 1, 1, 1, 1, 2, 1, 1, 1};
  for (StateFilterKind kind : kinds()) {
    logfile.registration_id = 7;
    std::string text = view(kind);
    EXPECT_EQ(count(text, ") LF,"), branches[kind - 6]) << kind << "\n" << text;
    EXPECT_EQ(count(text, " AND LF.vlm_row_id = "), branches[kind - 6]) << kind;
    EXPECT_EQ(count(text, ":lf_data_id"), branches[kind - 6]) << kind;
    const bool base_branch = kind == STATE_FILTER_DIFF_NOCHANGE_UPDATE ||
                             kind == STATE_FILTER_DIFF_NOCHANGE_DELETE ||
                             kind == STATE_FILTER_DIFF_DELETE;
    EXPECT_EQ(count(text, " AND LF.vlm_row_id = b.OBJECTID "), base_branch ? 1u : 0u) << kind;
    EXPECT_EQ(count(text, " AND LF.vlm_row_id = a.OBJECTID "),
              base_branch ? 1u : branches[kind - 6])
        << kind;
    logfile.registration_id = 8;
    EXPECT_EQ(count(view(kind), "LF"), 0u) << kind;
  }
  // Kind 9 joins the log file right after its " FROM " line.
  logfile.registration_id = 7;
  EXPECT_NE(view(STATE_FILTER_DIFF_UPDATE_UPDATE).find(" FROM  (SELECT /*+ USE_HASH ("),
            std::string::npos);
}

TEST_F(DifferenceView, ABufferTooSmallKeepsWhatFitted)
{
  for (StateFilterKind kind : kinds()) {
    const std::string text = view(kind);
    const int32_t n = static_cast<int32_t>(text.size());
    for (const int32_t size : {n + 1, n / 2, n + 2}) {
      std::vector<char> buffer(static_cast<size_t>(n) + 8, 'x');
      char *out = buffer.data();
      const int32_t status =
          db_make_state_select_clause(instance.get(), nullptr, &filter, nullptr, "GIS.PARCELS",
                                      "OTHER", 0, size, &out, nullptr);
      EXPECT_EQ(status, size == n + 2 ? 0 : -250) << kind << " in " << size;
      EXPECT_EQ(text.rfind(buffer.data(), 0), 0u) << kind;
    }
  }
}

TEST_F(DifferenceView, ATableWithoutOwnerStandsAsNamedBesideTheDefaultOwnersTables)
{
  const std::string text = view(STATE_FILTER_DIFF_DELETE, nullptr, "parcels");
  EXPECT_NE(text.find("FROM parcels b WHERE"), std::string::npos) << text;
  EXPECT_NE(text.find("FROM OTHER.A7 a WHERE"), std::string::npos) << text;
  EXPECT_NE(text.find(" FROM OTHER.D7 "), std::string::npos) << text;
}

TEST_F(DifferenceView, UpdatesAgainstUnchangedRowsNeedTheRegistration)
{
  instance->init.registration_find_by_name = nullptr;
  int32_t status = 0;
  EXPECT_EQ(view(STATE_FILTER_DIFF_UPDATE_NOCHANGE, &status), "");
  EXPECT_EQ(status, -220);
}

TEST(MaskedColumnList, ConstantsStandForTheMaskedColumns)
{
  auto instance = std::make_unique<DB_INSTANCE>();
  char object_id[9] = "OBJECTID", shape[6] = "shape", anno[17] = "VL_ANNO_CAD_DATA";
  char *columns[] = {object_id, shape, anno};
  StateFilterTable entry{};
  entry.columns = columns;
  entry.column_count = 3;
  struct Case {
    int32_t mask;
    const char *text;
  };
  for (const Case c : {Case{1, "a.OBJECTID,1 shape,1 VL_ANNO_CAD_DATA "},
                       Case{0, "a.OBJECTID,a.shape,a.VL_ANNO_CAD_DATA "}}) {
    SQLstring sql = db_SQLstring_growable();
    ASSERT_EQ(db_state_select_column_list_masked(instance.get(), nullptr, entry, "a", c.mask,
                                                 "SHAPE", &sql),
              0);
    EXPECT_EQ(std::string(sql.text), c.text);
    std::free(sql.text);
  }
}

} // namespace
} // namespace difference_view_test
