// The storage keyword file against the database: the export of the table,
// the import in one transaction, and the DBTUNE requests of the instance.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <memory>
#include <string>

#include "core/systables/systab_config.h"
#include "dbtune/file/table_to_file.h"
#include "dbtune/import/file_to_table.h"
#include "dbtune/tests/database/keyword_home.h"
#include "vlm_build_paths.h"
#include "vlm_dbsetup.h"

namespace vlmdb::test
{
namespace
{

class KeywordFileExport : public KeywordFileTest
{
};

TEST_F(KeywordFileExport, AnEmptyTableGivesAnEmptyFile)
{
  write("dbtune.vlm", "old text\n");
  ASSERT_EQ(db_copy_dbtune_TableToFile(admin.get(), "dbtune.vlm"), 0) << admin->error.err_msg1;
  EXPECT_EQ(read("dbtune.vlm"), "");
}

TEST_F(KeywordFileExport, BlocksPerKeywordWithQuotedAndBareValues)
{
  superuser("INSERT INTO vlm.dbtune VALUES ('KA', 'F_STORAGE', 'PCTFREE 0'), ('KB', 'UI_TEXT', "
            "NULL), ('KC', 'SDO_LB_1', '-180'), ('KD', 'B_INDEX_RASTER', NULL), "
            "('KE', 'GEOMETRY_STORAGE', 'sdo_geometry')");
  ASSERT_EQ(db_copy_dbtune_TableToFile(admin.get(), "dbtune.vlm"), 0) << admin->error.err_msg1;
  EXPECT_EQ(read("dbtune.vlm"), "##KA\nF_STORAGE\t\"PCTFREE 0\"\nEND\n\n##KB\nUI_TEXT\t\"\"\nEND\n\n"
                                "##KC\nSDO_LB_1\t-180\nEND\n\n##KD\nB_INDEX_RASTER\t\nEND\n\n"
                                "##KE\nGEOMETRY_STORAGE\t\"sdo_geometry\"\nEND\n");
  struct stat status{};
  ASSERT_EQ(stat(path("dbtune.vlm").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777u, 0600u);
}

TEST_F(KeywordFileExport, AValueTheFileCannotHoldIsRefusedAndTheFileKept)
{
  superuser("INSERT INTO vlm.dbtune VALUES ('KA', 'COMMENT', 'fine'), ('KB', 'COMMENT', 'a # b')");
  write("dbtune.vlm", "kept\n");
  EXPECT_EQ(db_copy_dbtune_TableToFile(admin.get(), "dbtune.vlm"), -41);
  EXPECT_STREQ(admin->error.err_msg2, "KB COMMENT");
  EXPECT_EQ(read("dbtune.vlm"), "kept\n");
}

// Any plain name is taken as it is given, made owner-only; a name that
// leaves etc, a link and the server's own files are refused.
TEST_F(KeywordFileExport, AnyPlainNameButTheServersOwnFilesIsWritten)
{
  superuser("INSERT INTO vlm.dbtune VALUES ('KA', 'COMMENT', 'fine')");
  write("ssa_allow.list", "libx.so\n");
  ASSERT_EQ(symlink(path("ssa_allow.list").c_str(), path("linked.vlm").c_str()), 0);
  struct Case {
    const char *name;
    int32_t status;
  };
  for (const Case &c : {Case{"../x.vlm", -287}, Case{"/etc/passwd", -287}, Case{"", -287},
                        Case{"..", -287}, Case{"a/b", -287}, Case{"ssa_allow.list", -156},
                        Case{"dbinit.vlm", -156}, Case{"DBINIT_5151.vlm", -156},
                        Case{"services.vlm", -156}, Case{"pgconnect.conf", -156},
                        Case{"vlmhub_5151.log", -156}, Case{"linked.vlm", -156},
                        Case{"keywords", 0}, Case{"Keywords Copy.txt", 0}, Case{"x.vlm", 0}}) {
    EXPECT_EQ(db_copy_dbtune_TableToFile(admin.get(), c.name), c.status) << c.name;
    if (c.status != 0)
      continue;
    EXPECT_EQ(read(c.name), "##KA\nCOMMENT\t\"fine\"\nEND\n") << c.name;
    struct stat status{};
    ASSERT_EQ(lstat(path(c.name).c_str(), &status), 0) << c.name;
    EXPECT_EQ(status.st_mode & 0777u, 0600u) << c.name;
  }
  EXPECT_EQ(read("ssa_allow.list"), "libx.so\n");
  EXPECT_EQ(access(home.file("x.vlm").c_str(), F_OK), -1);
  EXPECT_EQ(access(home.file("etc/dbinit.vlm").c_str(), F_OK), -1);
}

// A home given to the instance takes the place of VLMHOME for the export
// and the import alike, up to a path of 4095 bytes; "" goes back to
// VLMHOME.
TEST_F(KeywordFileExport, TheInstancesHomeTakesThePlaceOfVlmhome)
{
  superuser("INSERT INTO vlm.dbtune VALUES ('KA', 'COMMENT', 'fine')");
  const std::string exported = "##KA\nCOMMENT\t\"fine\"\nEND\n";
  VlmTempFolder served{"vlm-dbtune-served"};
  ASSERT_EQ(mkdir(served.file("etc").c_str(), 0700), 0);
  const auto served_text = [&](const char *name) {
    std::ifstream in(served.file(std::string("etc/") + name));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  ASSERT_EQ(DB_instance_set_keyword_file_home(admin.get(), served.path().c_str()), 0);
  ASSERT_EQ(db_copy_dbtune_TableToFile(admin.get(), "x.vlm"), 0) << admin->error.err_msg1;
  EXPECT_EQ(served_text("x.vlm"), exported);
  EXPECT_EQ(access(path("x.vlm").c_str(), F_OK), -1);

  const std::string longest(4095, 'h');
  EXPECT_EQ(DB_instance_set_keyword_file_home(admin.get(), (longest + "h").c_str()), -66);
  ASSERT_EQ(db_copy_dbtune_TableToFile(admin.get(), "y.vlm"), 0);
  EXPECT_EQ(served_text("y.vlm"), exported);
  EXPECT_EQ(DB_instance_set_keyword_file_home(admin.get(), longest.c_str()), 0);
  EXPECT_EQ(db_copy_dbtune_TableToFile(admin.get(), "z.vlm"), -156);
  ASSERT_EQ(DB_instance_set_keyword_file_home(admin.get(), ""), 0);
  ASSERT_EQ(db_copy_dbtune_TableToFile(admin.get(), "z.vlm"), 0);
  EXPECT_EQ(read("z.vlm"), exported);

  std::ofstream(served.file("etc/in.vlm")) << "##KB\nCOMMENT \"served\"\nEND\n";
  write("in.vlm", "##KB\nCOMMENT \"vlmhome\"\nEND\n");
  ASSERT_EQ(DB_instance_set_keyword_file_home(admin.get(), served.path().c_str()), 0);
  DB_DBTUNE_ROW failed{};
  testing::internal::CaptureStderr();
  const int32_t imported = db_copy_dbtune_FileToTable(admin.get(), "in.vlm", &failed, 1);
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(imported, 0) << admin->error.err_msg1;
  EXPECT_EQ(long_scalar("SELECT config_string FROM vlm.dbtune WHERE keyword = 'KB' AND "
                        "parameter_name = 'COMMENT'"),
            "served");
}

class KeywordFileImport : public KeywordFileTest
{
protected:
  int32_t import(const char *name = "dbtune.vlm", int32_t required = 1)
  {
    return db_copy_dbtune_FileToTable(admin.get(), name, &failed, required);
  }
  DB_DBTUNE_ROW failed{};
};

TEST_F(KeywordFileImport, ExportedRowsReadBackByTheirParameterRules)
{
  superuser("INSERT INTO vlm.dbtune VALUES ('K', 'GEOMETRY_STORAGE', 'sdo_geometry'), ('K', "
            "'SDO_LB_1', '-180'), ('K', 'SDO_TOLERANCE_1', '0.0005'), ('K', 'F_STORAGE', "
            "'PCTFREE 0 INITRANS 4'), ('K', 'UI_TEXT', 'Layers of K')");
  ASSERT_EQ(db_copy_dbtune_TableToFile(admin.get(), "dbtune.vlm"), 0);
  db_transaction_rollback(admin.get());
  superuser("TRUNCATE vlm.dbtune");
  ASSERT_EQ(import(), 0) << admin->error.err_msg1;
  EXPECT_EQ(long_scalar("SELECT string_agg(parameter_name || '=' || config_string, '|' ORDER BY "
                        "ctid) FROM vlm.dbtune WHERE keyword = 'K'"),
            "GEOMETRY_STORAGE=SDO_GEOMETRY|SDO_LB_1=-180.000000|SDO_TOLERANCE_1=0.000500000000|"
            "UI_TEXT=Layers of K|F_STORAGE=PCTFREE 0 INITRANS 4");
}

TEST_F(KeywordFileImport, AMissingOptionalFileCommitsEveryBuiltInRow)
{
  EXPECT_EQ(import("absent.vlm", 0), -287);
  db_transaction_rollback(admin.get());
  EXPECT_EQ(superuser("SELECT count(*) FROM vlm.dbtune"), "185");
}

TEST_F(KeywordFileImport, TheShippedFileHoldsEveryBuiltInRow)
{
  std::ifstream shipped(std::string(vlm_build::source_dir) + "/dblayer/oci9/etc/dbtune.vlm");
  std::stringstream text;
  text << shipped.rdbuf();
  write("dbtune.vlm", text.str());
  testing::internal::CaptureStderr();
  ASSERT_EQ(import(), 0) << admin->error.err_msg1;
  // The keywords without a UI text get their empty one, but for the five
  // network and topology keywords.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // An empty value cannot be written in the file: the text-tag storage of
  // the shipped DEFAULTS is a clause of its own where the built-in one is
  // empty.
  const std::string text_tag = "DEFAULTS:XML_IDX_TEXT_TAG_STORAGE=";
  const std::string loaded = "|" + committed_rows() + "|";
  EXPECT_NE(loaded.find("|" + text_tag + "NOCACHE NOLOGGING CHUNK 4K PCTVERSION 5 ENABLE STORAGE "
                        "IN ROW|"),
            std::string::npos)
      << loaded;
  EXPECT_EQ(superuser("SELECT count(*) FROM vlm.dbtune WHERE parameter_name = 'UI_TEXT'"), "13");
  superuser("TRUNCATE vlm.dbtune");
  ASSERT_EQ(import("absent.vlm", 0), -287);
  std::stringstream builtin(committed_rows());
  int32_t count = 0;
  for (std::string row; std::getline(builtin, row, '|'); ++count) {
    if (row.rfind(text_tag, 0) != 0)
      EXPECT_NE(loaded.find("|" + row + "|"), std::string::npos) << row;
  }
  EXPECT_EQ(count, 185);
}

TEST_F(KeywordFileImport, AMissingRequiredFileInsertsNothing)
{
  EXPECT_EQ(import("absent.vlm", 1), -287);
  EXPECT_EQ(rows_in_transaction(), "");
}

// A configuration string is held whole up to 2047 characters; a longer
// one, in any block (the DEFAULTS read first too), or a word longer than
// its field, refuses the whole import with -41 and names its row.
TEST_F(KeywordFileImport, AValueLongerThanItsFieldRefusesTheImport)
{
  const std::string held(2047, 'h');
  write("dbtune.vlm", "##K\nF_STORAGE \"" + held + "\"\nEND\n");
  ASSERT_EQ(import(), 0) << admin->error.err_msg1;
  EXPECT_EQ(long_scalar("SELECT config_string FROM vlm.dbtune WHERE keyword = 'K' AND "
                        "parameter_name = 'F_STORAGE'"),
            held);
  db_transaction_commit(admin.get());
  const std::string before = rows_in_transaction();
  struct Case {
    std::string text;
    const char *keyword;
    const char *parameter;
  };
  const Case cases[] = {
      {"##K1\nUI_TEXT \"one\"\nEND\n##K2\nCOMMENT \"" + held + "x\"\nEND\n", "K2", "COMMENT"},
      {"##DEFAULTS\nF_STORAGE \"" + held + "x\"\nEND\n", "DEFAULTS", "F_STORAGE"},
      {"##K3\nGEOMETRY_STORAGE " + std::string(32, 'g') + "\nEND\n", "K3", "GEOMETRY_STORAGE"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.keyword);
    write("dbtune.vlm", c.text);
    failed = DB_DBTUNE_ROW{};
    EXPECT_EQ(import(), -41);
    EXPECT_STREQ(failed.keyword, c.keyword);
    EXPECT_STREQ(failed.parameter_name, c.parameter);
    EXPECT_EQ(rows_in_transaction(), before);
  }
}

TEST_F(KeywordFileImport, AFailingBlockRollsBackTheBlocksBefore)
{
  write("dbtune.vlm", "##K1\nUI_TEXT \"one\"\nEND\n##K2\nCOMMENT \"a\"\ncomment \"b\"\nEND\n");
  EXPECT_EQ(import(), -51);
  EXPECT_STREQ(failed.keyword, "K2");
  EXPECT_STREQ(failed.parameter_name, "COMMENT");
  EXPECT_STREQ(failed.config_string, "b");
  EXPECT_EQ(rows_in_transaction(), "");
}

// Rows of many blocks go in together: the failing row named is still the
// first in file order, whether its execution is the first or a later one.
TEST_F(KeywordFileImport, AFailingRowAmongManyBlocksIsTheFirstInFileOrder)
{
  for (const int32_t failing : {3, 70}) {
    std::string text;
    for (int32_t k = 0; k < 80; ++k) { // eight rows each
      text += "##K" + std::to_string(k) +
              "\nUI_TEXT \"u\"\nCOMMENT \"c\"\nSDO_SRID 1\nSDO_NUMTILES 4\nSDO_MAXLEVEL 5\n"
              "ORDCNT 6\nSDO_LEVEL 2\n";
      // A repeated parameter breaks the unique key; the later one never
      // comes first.
      if (k == failing || k == failing + 2)
        text += "sdo_level 3\n";
      text += "F_STORAGE \"PCTFREE " + std::to_string(k) + "\"\nEND\n\n";
    }
    write("dbtune.vlm", text);
    failed = DB_DBTUNE_ROW{};
    EXPECT_EQ(import(), -51) << failing;
    EXPECT_EQ(admin->error.ext_error, -1) << failing;
    EXPECT_EQ(std::string(failed.keyword), "K" + std::to_string(failing));
    EXPECT_STREQ(failed.parameter_name, "SDO_LEVEL");
    EXPECT_STREQ(failed.config_string, "3");
    EXPECT_EQ(rows_in_transaction(), "") << failing;
  }
}

TEST_F(KeywordFileImport, UiTextRowsAndALastKeywordLine)
{
  write("dbtune.vlm", "##K\nUI_TEXT \"\"\nF_STORAGE \"PCTFREE 1\"\nEND\n"
                      "##NETWORK_DEFAULTS\nCOMMENT \"net\"\nEND\n##LAST");
  ASSERT_EQ(import(), 0) << admin->error.err_msg1;
  EXPECT_EQ(superuser("SELECT string_agg(parameter_name || '=' || coalesce(config_string, "
                      "'<null>'), '|' ORDER BY ctid) FROM vlm.dbtune WHERE keyword = 'K'"),
            "UI_TEXT=<null>|F_STORAGE=PCTFREE 1");
  EXPECT_EQ(superuser("SELECT count(*) FROM vlm.dbtune WHERE keyword = 'NETWORK_DEFAULTS' AND "
                      "parameter_name = 'UI_TEXT'"),
            "0");
  EXPECT_EQ(superuser("SELECT count(*) FROM vlm.dbtune WHERE keyword = 'LAST'"), "0");
}

TEST_F(KeywordFileImport, OldFormatValuesTakeTheFilesDefaults)
{
  write("dbtune.vlm", "##DEFAULTS\nF_INIT 1M\nEND\n##K\nF_PCTFRE 10\nEND\n");
  ASSERT_EQ(import(), 0) << admin->error.err_msg1;
  EXPECT_EQ(superuser("SELECT config_string FROM vlm.dbtune WHERE keyword = 'K' AND "
                      "parameter_name = 'F_STORAGE'"),
            "  PCTFREE 10   STORAGE (FREELISTS 4  INITIAL 1M )");
}

class SystemTableStorage : public KeywordFileTest
{
protected:
  // The keyword table out of the way while a test runs.
  void SetUp() override
  {
    KeywordFileTest::SetUp();
    superuser("ALTER TABLE vlm.dbtune RENAME TO dbtune_away");
  }
  void TearDown() override
  {
    KeywordFileTest::TearDown();
    superuser("ALTER TABLE vlm.dbtune_away RENAME TO dbtune");
  }
  std::unique_ptr<DB_SYSTAB_CONFIG> config = std::make_unique<DB_SYSTAB_CONFIG>();
};

TEST_F(SystemTableStorage, WithoutTheTableTheFilesBlockIsRead)
{
  write("dbtune.vlm", "##DEFAULTS\nB_STORAGE \"D\"\nEND\n##DATA_DICTIONARY\nB_STORAGE \"PCTFREE 9\"\n"
                      "STATES_TABLE \"S\"\nEND\n");
  ASSERT_EQ(DB_read_system_tab_storage_config(admin.get(), "DATA_DICTIONARY", "dbtune.vlm",
                                              config.get()),
            0);
  EXPECT_EQ(config->hit_count, 200);
  EXPECT_STREQ(config->clauses[DB_SYSTAB_B_STORAGE], "PCTFREE 9");
  EXPECT_STREQ(config->clauses[DB_SYSTAB_STATES_TABLE], "S");
  EXPECT_STREQ(config->clauses[DB_SYSTAB_B_INDEX_USER], "");
}

TEST_F(SystemTableStorage, AFileWithoutTheKeywordGivesAnEmptyRecord)
{
  write("dbtune.vlm", "##DEFAULTS\nB_STORAGE \"D\"\nEND\n");
  EXPECT_EQ(DB_read_system_tab_storage_config(admin.get(), "DATA_DICTIONARY", "dbtune.vlm",
                                              config.get()),
            0);
  EXPECT_EQ(config->hit_count, 0);
  EXPECT_STREQ(config->clauses[DB_SYSTAB_B_STORAGE], "");
}

TEST_F(SystemTableStorage, WithoutTheHomeFolderNothingIsRead)
{
  unsetenv("VLMHOME");
  testing::internal::CaptureStderr();
  EXPECT_EQ(DB_read_system_tab_storage_config(admin.get(), "DATA_DICTIONARY", "dbtune.vlm",
                                              config.get()),
            -287);
  EXPECT_NE(testing::internal::GetCapturedStderr().find(
                "DB_read_system_tab_storage_config() Warning: DBTUNE Parameters not found: -287"),
            std::string::npos);
  EXPECT_EQ(config->hit_count, 0);
}

class InstanceDbtune : public KeywordFileTest
{
protected:
  DB_DBTUNE_ROW failed{};
};

TEST_F(InstanceDbtune, AFailedImportLeavesTheTableAsItWas)
{
  superuser("INSERT INTO vlm.dbtune VALUES ('KEPT', 'COMMENT', 'here')");
  write("dbtune.vlm", "##K\nCOMMENT \"a\"\nCOMMENT \"b\"\nEND\n");
  EXPECT_EQ(DB_instance_import_dbtune(admin.get(), "dbtune.vlm", &failed), -51);
  EXPECT_EQ(committed_rows(), "KEPT:COMMENT=here");
  EXPECT_EQ(DB_instance_import_dbtune(admin.get(), "../dbtune.vlm", &failed), -287);
  EXPECT_EQ(committed_rows(), "KEPT:COMMENT=here");
}

TEST_F(InstanceDbtune, ExportThenImportReplacesTheTable)
{
  superuser("INSERT INTO vlm.dbtune VALUES ('OLD', 'COMMENT', 'gone')");
  write("dbtune.vlm", "##K\nCOMMENT \"new\"\nEND\n");
  ASSERT_EQ(DB_instance_import_dbtune(admin.get(), "dbtune.vlm", &failed), 0)
      << admin->error.err_msg1;
  EXPECT_EQ(superuser("SELECT count(*) FROM vlm.dbtune WHERE keyword = 'OLD'"), "0");
  EXPECT_EQ(superuser("SELECT config_string FROM vlm.dbtune WHERE keyword = 'K' AND "
                      "parameter_name = 'COMMENT'"),
            "new");
  ASSERT_EQ(DB_instance_export_dbtune(admin.get(), "copy.vlm"), 0);
  EXPECT_NE(read("copy.vlm").find("##K\nCOMMENT\t\"new\"\n"), std::string::npos);
}

} // namespace
} // namespace vlmdb::test
