#include "vlm_list.h"
#include "vlm_loginfo.h"
#include "vlm_reginfo.h"

#include "dump_capture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace
{

VL_REGINFO registration(int32_t flags, const char *view)
{
  VL_REGINFO reg{};
  strcpy(reg.database, "db");
  strcpy(reg.owner, "gis");
  strcpy(reg.table_name, "roads");
  strcpy(reg.rowid_column, "OBJECTID");
  strcpy(reg.description, "main roads");
  strcpy(reg.config_keyword, "DEFAULTS");
  strcpy(reg.imv_view_name, view);
  reg.reg_id = 7;
  reg.flags = flags;
  reg.registration_date = 86400;
  reg.privileges = 2 | 8;
  reg.minimum_id = 100;
  return reg;
}

TEST(RegistrationDump, SystemRowIdMultiversionWithView)
{
  const VL_REGINFO reg = registration(VL_REG_ROWID_SYSTEM | VL_REG_LAYER | VL_REG_MULTIVERSION |
                                          VL_REG_ROW_LOCKS | VL_REG_INTERIOR_EDITS,
                                      "roads_mv");
  EXPECT_EQ(printed([&](FILE *s) { VL_list_registration_list(s, &reg, 1, "  "); }),
            "  DataBaseName:     \"db\"\n"
            "  Owner:            \"gis\"\n"
            "  TableName:        \"roads\"\n"
            "  Registration ID:  7\n"
            "  RowIdColumn:      \"OBJECTID\"\n"
            "  RowIdType:        VLM Maintained \n"
            "  Row Lock:         Enable \n"
            "  Minimum_ID:       100\n"
            "  Dependent_Obj:    Layer, Interior Editable Multiversion Table, IMV View\n"
            "  IMVViewName:      \"roads_mv\"\n"
            "  RegistrationDate: " +
                local_time(86400) +
                "\n"
                "  Privileges:       SELECT, INSERT\n"
                "  ConfigKeyword:    \"DEFAULTS\"\n"
                "  Description:      main roads\n");
}

TEST(RegistrationDump, RowIdKindsAndSeparators)
{
  const VL_REGINFO regs[] = {registration(VL_REG_ROWID_USER, ""),
                             registration(VL_REG_ROWID_NONE | VL_REG_LAYER, "ignored")};
  const std::string text = printed([&](FILE *s) { VL_list_registration_list(s, regs, 2, ""); });
  EXPECT_NE(text.find("RowIdType:        User Maintained \nRow Lock:         Not Enable \n"),
            std::string::npos);
  EXPECT_NE(text.find("Dependent_Obj:    None\n"), std::string::npos);
  EXPECT_NE(text.find("Dependent_Obj:    Layer\n"), std::string::npos);
  EXPECT_EQ(text.find("IMVViewName"), std::string::npos);
  EXPECT_NE(text.find("main roads\n\nDataBaseName:"), std::string::npos);
  EXPECT_EQ(text.find("RowIdType"), text.rfind("RowIdType")); // none for kind 3
  EXPECT_EQ(text.back(), '\n');
  EXPECT_NE(text.substr(text.size() - 2), "\n\n");
  EXPECT_EQ(printed([](FILE *s) { VL_list_registration_list(s, nullptr, 3, ""); }), "");
}

TEST(LogfileDump, Lines)
{
  VL_LOGINFO log{};
  strcpy(log.logfile_name, "LOG_1");
  strcpy(log.table_name, "roads");
  strcpy(log.spatial_column, "shape");
  log.logfile_id = 12;
  log.flags = VL_LOG_PERSISTENT | VL_LOG_LAYER_TARGET;
  log.session_tag = 99;
  EXPECT_EQ(printed([&](FILE *s) { VL_list_logfile_list(s, &log, 1, 1, "\t"); }),
            "\tLogfile name:          LOG_1\n"
            "\tLogfile ID:            12\n"
            "\tTableOrLayer:          LAYER\n"
            "\tTable Name:            roads\n"
            "\tSpatial Column:        shape\n"
            "\tPersistence:           PERSISTENT\n"
            "\tSession ID:            99\n");
  log.flags = 0;
  const std::string text = printed([&](FILE *s) { VL_list_logfile_list(s, &log, 1, 1, ""); });
  EXPECT_NE(text.find("TableOrLayer:          TABLE\n"), std::string::npos);
  EXPECT_NE(text.find("Persistence:           TEMPORARY\n"), std::string::npos);
}

} // namespace
