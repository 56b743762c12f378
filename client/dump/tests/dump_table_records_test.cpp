#include "vlm_compressed_feature.h"
#include "vlm_connection_info.h"
#include "vlm_env.h"
#include "vlm_list.h"
#include "vlm_table_records.h"

#include "dump_capture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace
{

// A lineage block: the byte count of the ids, then the ids.
std::vector<unsigned char> lineage(const std::vector<int32_t> &ids)
{
  std::vector<unsigned char> body(ids.size() * VLS_VARLONG_MAX_SIZE);
  unsigned char *end = body.data();
  for (int32_t id : ids)
    end = VLS_encode_varLONG(id, end);
  body.resize(static_cast<size_t>(end - body.data()));
  std::vector<unsigned char> block(VLS_VARLONG_MAX_SIZE);
  block.resize(static_cast<size_t>(
      VLS_encode_varLONG(static_cast<int32_t>(body.size()), block.data()) - block.data()));
  block.insert(block.end(), body.begin(), body.end());
  return block;
}

TEST(StateDump, LineageAndStatus)
{
  std::vector<unsigned char> block = lineage({7, 3, 0, 300});
  VL_STATEINFO states[2]{};
  states[0].id = 7;
  strcpy(states[0].owner, "gis");
  states[0].creation_time = 100;
  states[0].lineage_name = 1;
  states[0].lineage_length = 4;
  states[0].lineage = block.data();
  states[1] = states[0];
  states[1].closing_time = 200;
  states[1].lineage = nullptr;
  const std::string text = printed([&](FILE *s) { VL_list_state_list(s, states, 2, ""); });
  EXPECT_TRUE(text.starts_with("State ID:       7\nOwner:          gis\nStatus:         Open\n"));
  EXPECT_TRUE(holds(text, "LineageLength:  4\nLineage:        7, 3, 0, 300\nState ID:"));
  EXPECT_TRUE(holds(text, "Status:         Closed\n"));
  EXPECT_TRUE(holds(text, "ClosingTime:    "));
  EXPECT_TRUE(text.ends_with("Lineage:        <null>\n"));

  // A length beyond the block's ids stops at the block's end.
  states[0].lineage_length = 9;
  EXPECT_TRUE(holds(printed([&](FILE *s) { VL_list_state_list(s, states, 1, ""); }),
                    "Lineage:        7, 3, 0, 300\n"));
}

TEST(VersionDump, StatusFromAccess)
{
  VL_VERSIONINFO version{};
  strcpy(version.name, "edit1");
  version.parent_version_id = 1;
  for (const auto &[access, status] :
       {std::pair{1u, "Public"}, {2u, "Protected"}, {0u, "Private"}, {3u, "Public"}}) {
    version.access = access;
    const std::string text = printed([&](FILE *s) { VL_list_version_list(s, &version, 1, ""); });
    EXPECT_TRUE(holds(text, std::string("Status:         ") + status + "\n")) << access;
    EXPECT_TRUE(holds(text, "Parent Version ID:1\n"));
  }
}

TEST(LockDumps, TableVersionAndObjectLocks)
{
  const VL_TABLE_LOCK locks[] = {{"ann", 2}};
  EXPECT_EQ(printed([&](FILE *s) { VL_list_table_lock_list(s, locks, 1, 0, ">"); }),
            ">User Name:  ann\n>Lock Type:  2\n");
  EXPECT_EQ(printed([&](FILE *s) { VL_list_version_lock_list(s, locks, 1, 0, ""); }),
            "User Name:  ann\nLock Mode:  2\n");
  VL_OBJECTLOCKINFO object{};
  object.pid = 42;
  strcpy(object.owner, "bob");
  object.application = 999;
  object.lock_type = 1;
  EXPECT_EQ(printed([&](FILE *s) { VL_list_object_lock_list(s, &object, 1, 0, ""); }),
            "Server pid:    42\n"
            "Owner:         bob\n"
            "Object Id:     0\n"
            "Object Type:   0\n"
            "Application:   Velmor Internal (999)\n"
            "Lock Type:     1\n");
  object.application = 5;
  EXPECT_TRUE(holds(printed([&](FILE *s) { VL_list_object_lock_list(s, &object, 1, 0, ""); }),
                    "Application:   Other (5)\n"));
  // The accepted application id follows its setting.
  object.application = 77;
  VLS_setenv(VLS_APPLICATION_ID_SETTING, "77");
  const std::string accepted =
      printed([&](FILE *s) { VL_list_object_lock_list(s, &object, 1, 0, ""); });
  object.application = VLS_DEFAULT_APPLICATION_ID;
  const std::string built_in =
      printed([&](FILE *s) { VL_list_object_lock_list(s, &object, 1, 0, ""); });
  VLS_unsetenv(VLS_APPLICATION_ID_SETTING);
  EXPECT_TRUE(holds(accepted, "Application:   Terrabase (77)\n")) << accepted;
  EXPECT_TRUE(holds(built_in, "Application:   Other (1001)\n")) << built_in;
}

TEST(LocatorDump, PropertiesAndSeparators)
{
  char name0[] = "street";
  char value0[] = "main";
  char *names[] = {name0};
  char *values[] = {value0};
  VL_LOCATORINFO locators[2]{};
  locators[0].locator_id = 3;
  strcpy(locators[0].name, "loc");
  strcpy(locators[0].category, "Address");
  locators[0].type = 2;
  locators[0].num_properties = 1;
  locators[0].property_names = names;
  locators[0].property_values = values;
  locators[1].type = 9;
  EXPECT_EQ(printed([&](FILE *s) { VL_list_locator_list(s, locators, 2, ""); }),
            "Locator ID:        3\n"
            "Name:              \"loc\"\n"
            "Owner:             \"\"\n"
            "Category           \"Address\"\n"
            "type:              VL_LOCATOR_DEFINED\n"
            "Description:       \"\"\n"
            "num_properties:    1\n\n"
            "Properties:        \"street\"\n"
            "Values:            \"main\"\n\n"
            "\n"
            "Locator ID:        0\n"
            "Name:              \"\"\n"
            "Owner:             \"\"\n"
            "Category           \"\"\n"
            "type:              UNKNOWN\n"
            "Description:       \"\"\n"
            "num_properties:    0\n\n");
}

TEST(ColumnDumps, DefinitionTable)
{
  const VL_COLUMN_DEF columns[] = {{"OBJECTID", 2, 10, 0, 0, 1}, {"NAME", 5, 64, 0, 1, 3}};
  const std::string rule = "-------------------------------- ----------- ----- ---- -------- -----";
  EXPECT_EQ(printed([&](FILE *s) { VL_list_column_defs(s, 2, columns, ""); }),
            "Name                                 Type    Width nDec  NULL?   RowID\n" + rule +
                "\n"
                "OBJECTID                         VL_INT32       10   0  NOT NULL  VLM \n"
                "NAME                             VL_STRING      64   0      NULL      \n" +
                rule + "\n");
  EXPECT_EQ(printed([&](FILE *s) { VL_list_column_defs(s, 0, columns, ""); }), "");
  EXPECT_EQ(printed([&](FILE *s) { VL_list_column_defs(s, 2, nullptr, ""); }), "");
}

TEST(ColumnDumps, RegisteredColumnAndMetadata)
{
  VL_COLUMNINFO columns[2]{};
  strcpy(columns[0].column_name, "OBJECTID");
  columns[0].vlm_type = 2;
  columns[0].column_flags = 1 | 0x4 | (5 << 8);
  strcpy(columns[0].description, "id");
  columns[1].column_flags = 3;
  const std::string text =
      printed([&](FILE *s) { VL_list_registered_column_list(s, columns, 2, ""); });
  EXPECT_TRUE(holds(text, "ColumnName:       \"OBJECTID\"\n"
                          "VlmType:          VL_INT32\n"));
  EXPECT_TRUE(holds(text, "RowIdType:        VLM Maintained \n"
                          "AllowsNulls:      Yes \n"
                          "TDBFlags:         5 \n"
                          "Description:      id\n\n"));
  EXPECT_TRUE(text.ends_with("AllowsNulls:      No \nDescription:      \n")) << text;

  VL_METADATAINFO record{};
  record.record_id = 4;
  strcpy(record.property, "p");
  const std::string metadata = printed([&](FILE *s) { VL_list_metadata_list(s, &record, 1, ""); });
  EXPECT_TRUE(metadata.starts_with("Record ID:        4\nObjectName:       \"\"\n"));
  EXPECT_TRUE(holds(metadata, "Property:         \"p\"\n"));
}

} // namespace
