#include "core/names/object_names.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/instance.h"
#include "vlm_dblog.h"

namespace
{

using Builder = void (*)(int32_t, const char *, char *);

TEST(ObjectNames, RegistrationObjectsAreQualifiedByAnyOwnerButANullOne)
{
  struct Case {
    Builder build;
    const char *owner;
    const char *expected;
  };
  const Case cases[] = {
      {db_make_adds_table_name, nullptr, "A12"},
      {db_make_adds_table_name, "scott", "scott.A12"},
      {db_make_adds_table_name, "", ".A12"},
      {db_make_deletes_table_name, "SCOTT", "SCOTT.D12"},
      {db_make_rows_table_name, nullptr, "R12"},
      {db_make_rowid_sequence_name, "SCOTT", "SCOTT.R12"},
      {db_make_equivalence_table_name, nullptr, "E12"},
      {db_make_lock_table_name, "SCOTT", "SCOTT.L12"},
      {db_make_adds_rowid_index_name, "SCOTT", "SCOTT.A12_ROWID_IX1"},
      {db_make_business_rowid_index_name, nullptr, "R12_VLM_ROWID_UK"},
      {db_make_business_shape_index_name, "SCOTT", "SCOTT.A12_IX1"},
      {db_make_xmldoc_table_name, "", "vlm_xml_doc12"},
      {db_make_xmldoc_table_name, "SCOTT", "SCOTT.vlm_xml_doc12"},
      {db_make_xmldoc_sequence_name, nullptr, "xml_doc12_id_generator"},
      {db_make_xmlidx_table_name, "SCOTT", "SCOTT.vlm_xml_idx12"},
      {db_make_xmlidx_sequence_name, "", "xml_idx12_id_generator"},
  };
  for (const Case &c : cases) {
    char name[DB_QUALIFIED_NAME_SIZE];
    c.build(12, c.owner, name);
    EXPECT_STREQ(name, c.expected);
  }
  char index[DB_QUALIFIED_NAME_SIZE], key[DB_QUALIFIED_NAME_SIZE];
  db_make_deletes_index_name(3, "SCOTT", index, key);
  EXPECT_STREQ(index, "SCOTT.D3_IDX1");
  EXPECT_STREQ(key, "SCOTT.D3_PK");
}

TEST(ObjectNames, SystemTablesBelongToVlm)
{
  char name[DB_QUALIFIED_NAME_SIZE];
  db_make_layer_table_name(name);
  EXPECT_STREQ(name, "VLM.LAYERS");
  db_make_srid_table_name(name);
  EXPECT_STREQ(name, "VLM.spatial_references");
  db_make_xmlindextags_table_name(nullptr, name);
  EXPECT_STREQ(name, "VLM.vlm_xml_index_tags");
  DB_INSTANCE instance{};
  db_make_logpool_table_name(&instance, 4, name);
  EXPECT_STREQ(name, "VLM.VLM_logpool_4");
  db_make_logpool_table_name(nullptr, 4, name);
  EXPECT_STREQ(name, "VLM_logpool_4");
}

TEST(ObjectNames, OwnersAndTablesLongerThanTheirLimitsAreCut)
{
  const std::string owner(40, 'o'), table(200, 't');
  char name[DB_QUALIFIED_NAME_SIZE];
  db_make_adds_table_name(1, owner.c_str(), name);
  EXPECT_EQ(std::string(name), std::string(31, 'o') + ".A1");
  DB_table_make_name(owner.c_str(), table.c_str(), name);
  EXPECT_EQ(std::string(name), std::string(31, 'o') + "." + std::string(159, 't'));
}

TEST(ObjectNames, TriggerAndAddsIndexNames)
{
  char name[DB_QUALIFIED_NAME_SIZE] = "unchanged";
  db_make_imv_trigger_name(5, 3, name);
  EXPECT_STREQ(name, "unchanged");
  db_make_imv_trigger_name(5, 2, name);
  EXPECT_STREQ(name, "V5_UPDATE");
  db_make_adds_index_name(std::string(40, 'b').c_str(), name);
  EXPECT_EQ(std::string(name), std::string(28, 'b') + "_a");
  db_make_adds_index_name("", name);
  EXPECT_STREQ(name, "");
}

TEST(ObjectNames, FeatureTableByStorageKind)
{
  struct Case {
    int32_t flags;
    int32_t qualify;
    const char *expected;
  };
  const Case cases[] = {
      {0x1000000, 1, "SCOTT.F7"},
      {0x1000000, 0, "F7"},
      {0x8000000, 1, "SCOTT.ROADS"},
      {0x800000, 0, "ROADS"},
      {0x8000000 | 0x2000000, 1, "SCOTT.F7"},
      {static_cast<int32_t>(0x80000000u), 1, "SCOTT.ROADS_SDOGEOM"},
      {static_cast<int32_t>(0x80000000u), 0, ""},
  };
  VL_LAYERINFO layer{};
  layer.layer_id = 7;
  std::strcpy(layer.owner, "SCOTT");
  std::strcpy(layer.table, "ROADS");
  for (const Case &c : cases) {
    layer.eflags = c.flags;
    char name[DB_QUALIFIED_NAME_SIZE] = "x";
    db_get_feature_table_name(&layer, name, c.qualify);
    EXPECT_STREQ(name, c.expected) << std::hex << c.flags;
  }
  char name[DB_QUALIFIED_NAME_SIZE] = "x";
  db_get_feature_table_name(nullptr, name, 1);
  EXPECT_STREQ(name, "");
}

TEST(ObjectNames, LogFileTables)
{
  DB_INSTANCE instance{};
  instance.connection_id = 17;
  instance.logfiles.standalone_serial = 2;
  char name[DB_QUALIFIED_NAME_SIZE];
  db_make_logfile_data_table_name(&instance, nullptr, "SCOTT", name);
  EXPECT_STREQ(name, "SCOTT.VLM_logfile_data");
  db_make_logfile_data_table_name(&instance, nullptr, "", name);
  EXPECT_STREQ(name, "VLM_logfile_data");
  VL_LOGINFO log{};
  std::strcpy(log.idtable_owner, "SCOTT");
  std::strcpy(log.idtable_name, "VLM_session_17");
  log.flags = DB_LOG_SESSION_TABLE;
  db_make_logfile_data_table_name(&instance, &log, "OTHER", name);
  EXPECT_STREQ(name, "SCOTT.VLM_session_17");
  std::strcpy(log.idtable_name, "A.B");
  db_make_logfile_data_table_name(&instance, &log, "OTHER", name);
  EXPECT_STREQ(name, "A.B");
  log.flags = DB_LOG_TEMPORARY_TABLE;
  std::strcpy(log.idtable_name, "tmp_ids");
  db_make_logfile_data_table_name(&instance, &log, "OTHER", name);
  EXPECT_STREQ(name, "tmp_ids");
  db_make_logfile_session_table_name(&instance, nullptr, name);
  EXPECT_STREQ(name, "VLM_session_17");
  db_make_logfile_standalone_table_name(&instance, "SCOTT", name);
  EXPECT_STREQ(name, "SCOTT.VLM_logdata17_2");
}

TEST(ObjectNames, QualifyKeepsANameThatHasAnOwner)
{
  VL_REGINFO registration{};
  std::strcpy(registration.owner, "SCOTT");
  std::strcpy(registration.table_name, "ROADS");
  char name[DB_QUALIFIED_NAME_SIZE];
  DB_get_qualify_table_name(&registration, name);
  EXPECT_STREQ(name, "SCOTT.ROADS");
  std::strcpy(registration.table_name, "OTHER.ROADS");
  DB_get_qualify_table_name(&registration, name);
  EXPECT_STREQ(name, "OTHER.ROADS");
  DB_get_qualify_table_name(nullptr, name);
  EXPECT_STREQ(name, "OTHER.ROADS");
}

class NameParsers : public ::testing::Test
{
protected:
  void SetUp() override
  {
    std::strcpy(instance->user_name, "SCOTT");
  }
  std::unique_ptr<DB_INSTANCE> instance = std::make_unique<DB_INSTANCE>();
  char database[8] = "x", owner[DB_OWNER_NAME_SIZE], table[DB_TABLE_NAME_SIZE],
       column[DB_COLUMN_NAME_SIZE];
};

TEST_F(NameParsers, ColumnNamesOfOneTwoAndThreeParts)
{
  struct Case {
    const char *name;
    const char *owner, *table, *column;
  };
  const Case cases[] = {
      {"tiger.roads.shape", "TIGER", "ROADS", "SHAPE"},
      {"roads.shape", "DEF", "ROADS", "SHAPE"},
      {"shape", "", "", "SHAPE"},
      {"a.b.c.d", "A.B", "C", "D"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(db_parse_column_name(instance.get(), c.name, "def", database, owner, table, column),
              0);
    EXPECT_STREQ(database, "");
    EXPECT_STREQ(owner, c.owner) << c.name;
    EXPECT_STREQ(table, c.table) << c.name;
    EXPECT_STREQ(column, c.column) << c.name;
  }
}

TEST_F(NameParsers, OverlongPartsAreCutToTheirFields)
{
  const std::string name =
      std::string(50, 'o') + "." + std::string(200, 't') + "." + std::string(60, 'c');
  db_parse_column_name(instance.get(), name.c_str(), nullptr, nullptr, owner, table, column);
  // The whole name is cut to 299 characters before it is split.
  EXPECT_EQ(std::string(column), std::string(31, 'C'));
  EXPECT_EQ(std::string(table), std::string(159, 'T'));
  EXPECT_EQ(std::string(owner), std::string(31, 'O'));
  const std::string long_column(400, 'x');
  db_parse_column_name(instance.get(), long_column.c_str(), nullptr, nullptr, owner, table, column);
  EXPECT_EQ(std::string(column), std::string(31, 'X'));
}

TEST_F(NameParsers, TableNamesKeepEverythingBeforeTheLastDotAsTheOwner)
{
  EXPECT_EQ(DB_table_parse_name(instance.get(), "db.tiger.roads", database, owner, table), 0);
  EXPECT_STREQ(owner, "DB.TIGER");
  EXPECT_STREQ(table, "ROADS");
  DB_table_parse_name(instance.get(), "roads", database, owner, table);
  EXPECT_STREQ(owner, "SCOTT");
  EXPECT_STREQ(table, "ROADS");
  EXPECT_STREQ(database, "");
}

TEST_F(NameParsers, AggregateFunctionsAreTakenFromTheOwnerOrTheTablePart)
{
  struct Case {
    const char *name;
    const char *owner, *table, *column, *aggregate;
  };
  const Case cases[] = {
      {"max(tiger.roads.len)", "TIGER", "ROADS", "LEN", "MAX"},
      {"sum(roads.len)", "SCOTT", "ROADS", "LEN", "SUM"},
      {"count(len)", "", "", "COUNT(LEN)", ""},
      {"tiger.roads.len", "TIGER", "ROADS", "LEN", ""},
  };
  for (const Case &c : cases) {
    char aggregate[DB_TABLE_NAME_SIZE] = "x";
    db_parse_column_with_aggregate(instance.get(), c.name, "scott", owner, table, column,
                                   aggregate);
    EXPECT_STREQ(owner, c.owner) << c.name;
    EXPECT_STREQ(table, c.table) << c.name;
    EXPECT_STREQ(column, c.column) << c.name;
    EXPECT_STREQ(aggregate, c.aggregate) << c.name;
  }
}

TEST_F(NameParsers, VersionNamesUpperCaseOnlyTheOwner)
{
  char version[DB_VERSION_NAME_SIZE];
  EXPECT_EQ(DB_version_parse_name(instance.get(), "tiger.Edit one", owner, version), 0);
  EXPECT_STREQ(owner, "TIGER");
  EXPECT_STREQ(version, "Edit one");
  DB_version_parse_name(instance.get(), "Default", owner, version);
  EXPECT_STREQ(owner, "SCOTT");
  EXPECT_STREQ(version, "Default");
  DB_version_parse_name(instance.get(), std::string(100, 'v').c_str(), owner, version);
  EXPECT_EQ(std::string(version), std::string(63, 'v'));
}

TEST_F(NameParsers, Comparisons)
{
  EXPECT_EQ(db_equal_table_names(instance.get(), "roads", "scott", "ROADS"), 1);
  EXPECT_EQ(db_equal_table_names(instance.get(), "tiger.roads", "SCOTT", "ROADS"), 0);
  struct Case {
    const char *name;
    int32_t equal;
  };
  for (const Case c :
       {Case{"shape", 1}, Case{"roads.shape", 1}, Case{"tiger.roads.shape", 1},
        Case{"other.roads.shape", 0}, Case{"tiger.lakes.shape", 0}, Case{"len", 0}}) {
    EXPECT_EQ(
        db_equal_column_names(instance.get(), c.name, "TIGER", nullptr, "TIGER", "ROADS", "SHAPE"),
        c.equal)
        << c.name;
  }
  EXPECT_EQ(db_compare_names(instance.get(), "Roads", "ROADS"), 0);
  const uint16_t a[] = {'r', 'o', 'a', 'd', 0}, b[] = {'R', 'O', 'A', 'D', 0};
  EXPECT_EQ(db_compare_wnames(instance.get(), a, b), 0);
}

TEST(EmbedQuotes, DoublesQuotesWithinTheRoomGiven)
{
  char text[32] = "O'Brien's";
  EXPECT_EQ(db_sql_embed_quotes(text, sizeof text), text);
  EXPECT_STREQ(text, "O''Brien''s");
  char tight[7] = "a'b'c";
  EXPECT_EQ(db_sql_embed_quotes(tight, sizeof tight), nullptr);
  EXPECT_STREQ(tight, "a'b'c");
  std::string long_text(268, 'x');
  std::string room = long_text + std::string(300, '\0');
  EXPECT_EQ(db_sql_embed_quotes(room.data(), static_cast<int32_t>(room.size())), nullptr);
}

} // namespace
