#include "vlm_configuration.h"
#include "vlm_env.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace
{

class ConfigurationFile : public ::testing::Test
{
protected:
  void SetUp() override
  {
    char pattern[] = "/tmp/vlm_config_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    VLS_setenv("VLMHOME", dir.c_str());
    VLS_setenv("VLMTMP", "/var/tmp");
  }
  void TearDown() override
  {
    VLS_unsetenv("VLMHOME");
    VLS_unsetenv("VLMTMP");
    std::filesystem::remove_all(dir);
  }

  // Reads `content` as a defaults file; returns standard error.
  std::string read(const std::string &content, int32_t dbms_id = 1, int32_t silent = 0)
  {
    const std::string path = dir + "/vlm.defs";
    std::ofstream(path) << content;
    testing::internal::CaptureStderr();
    rc = read_configuration(&info, path.c_str(), dbms_id, silent);
    return testing::internal::GetCapturedStderr();
  }

  std::string dir;
  VL_SERVERINFO info;
  VL_ERROR_CODE rc = 99;
};

TEST_F(ConfigurationFile, EmptyFileReportsEveryKeywordInOrderAndKeepsDefaults)
{
  const std::string err = read("");
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(info.Max_connections, 64);
  EXPECT_EQ(info.Min_net_block_size, 16384);
  EXPECT_EQ(info.Max_net_block_size, 32768);
  EXPECT_EQ(info.Errlog_mode, 7);
  EXPECT_EQ(info.DisableAutoReg, 1);
  EXPECT_STREQ(info.log_path, "UNUSED");
  EXPECT_STREQ(info.tmp_path, "/var/tmp");
  EXPECT_STREQ(info.home_path, dir.c_str());
  EXPECT_EQ(err.rfind("WARNING: Parameter \"TEMP\" not found in defaults file!\n"
                      "WARNING: Setting TEMP to \"/var/tmp\"\n"
                      "WARNING: Parameter \"ATTRBUFSIZE\" not found in defaults file!\n"
                      "WARNING: Setting ATTRBUFSIZE to \"50000\"\n",
                      0),
            0u)
      << err;
  size_t last = 0;
  for (const char *name : {"CONNECTIONS", "MINBUFOBJECTS", "STATEAUTOLOCKING", "DEFAULTPRECISION",
                           "TLMINTERVAL", "ERRLOGMODE", "PROCSTATS", "PRECISION10", "DISABLEAUTOREG"}) {
    const size_t at = err.find(std::string("\"") + name + "\" not found");
    ASSERT_NE(at, std::string::npos) << name;
    EXPECT_GT(at, last) << name;
    last = at;
  }
  EXPECT_NE(err.find("WARNING: Setting DEFAULTPRECISION to \"32-bit\"\n"), std::string::npos);
  EXPECT_NE(err.find("WARNING: Setting ERRLOGMODE to \"TIC\"\n"), std::string::npos);
  EXPECT_EQ(err.find("TIMEOUT"), std::string::npos);

  const std::string other_dbms = read("", 3);
  EXPECT_EQ(other_dbms.find("PRECISION10"), std::string::npos);
  EXPECT_EQ(other_dbms.find("DISABLEAUTOREG"), std::string::npos);
  EXPECT_EQ(read("", 1, 1), "");
  EXPECT_STREQ(info.log_path, "");
}

TEST_F(ConfigurationFile, ValuesAndTheirRules)
{
  const struct {
    std::string content;
    int32_t VL_SERVERINFO::*field;
    int32_t want;
  } cases[] = {
      {"MINBUFSIZE 1000\n", &VL_SERVERINFO::Min_net_block_size, 4096},
      {"MINBUFSIZE 8192\nMAXBUFSIZE 2000\n", &VL_SERVERINFO::Max_net_block_size, 12288},
      {"MAXBUFSIZE 2000\n", &VL_SERVERINFO::Max_net_block_size, 16384}, // 12288, swapped
      {"MINBUFSIZE 65536\nMAXBUFSIZE 32768\n", &VL_SERVERINFO::Min_net_block_size, 32768},
      {"MINBUFSIZE 65536\nMAXBUFSIZE 32768\n", &VL_SERVERINFO::Max_net_block_size, 65536},
      {"CONNECTIONS 0\n", &VL_SERVERINFO::Max_connections, 64},
      {"AUTOCOMMIT 0\n", &VL_SERVERINFO::Auto_commit_freq, 0},
      {"MAXBUFCOUNT 300\n", &VL_SERVERINFO::Min_net_obj_count, 300},
      {"MINBUFOBJECTS 250\nMAXBUFCOUNT 300\nCONNECTIONS 9\n", &VL_SERVERINFO::Min_net_obj_count, 250},
      {"MINBUFOBJECTS 250\nMAXBUFCOUNT 300\nCONNECTIONS 9\n", &VL_SERVERINFO::Max_connections, 9},
      {"TLMINTERVAL 0\n", &VL_SERVERINFO::Tlm_interval, 1},
      {"TLMINTERVAL -2\n", &VL_SERVERINFO::Tlm_interval, 1},
      {"TLMINTERVAL 5\nTLMINTERVAL 7\n", &VL_SERVERINFO::Tlm_interval, 7},
      {"PROCSTATS -5\n", &VL_SERVERINFO::Procstats, -1},
      {"ERRLOGMODE TC\n", &VL_SERVERINFO::Errlog_mode, 5},
      {"ERRLOGMODE tc\n", &VL_SERVERINFO::Errlog_mode, 7},
      {"ERRLOGMODE none\n", &VL_SERVERINFO::Errlog_mode, 0},
      {"STATEAUTOLOCKING maybe\n", &VL_SERVERINFO::State_autolocking, 0},
      {"STATEAUTOLOCKING Yes\n", &VL_SERVERINFO::State_autolocking, 1},
      {"DEFAULTPRECISION 64bit\n", &VL_SERVERINFO::Default_precision, 64},
      {"\tmaxdistinct = 77 # comment\n", &VL_SERVERINFO::Max_distinct, 77},
      {"# MAXDISTINCT 77\n", &VL_SERVERINFO::Max_distinct, 512},
      {"BLOBMEM -3\n", &VL_SERVERINFO::Max_mem_blob, -3},
      {"DISABLEAUTOREG off\n", &VL_SERVERINFO::DisableAutoReg, 0},
      // The rest of an over-long comment line is no setting of its own.
      {"#" + std::string(4094, 'x') + "MAXDISTINCT 77\n", &VL_SERVERINFO::Max_distinct,
       512},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.content);
    read(c.content);
    EXPECT_EQ(info.*c.field, c.want);
  }
}

TEST_F(ConfigurationFile, ReportsOfBadValues)
{
  std::string err = read("TLMINTERVAL 0\n");
  EXPECT_NE(err.find("WARNING: Parameter \"TLMINTERVAL\" has invalid value 0.\n"
                     "WARNING: Setting TLMINTERVAL to \"1\"\n"),
            std::string::npos);
  EXPECT_EQ(err.find("\"TLMINTERVAL\" not found"), std::string::npos);
  EXPECT_NE(read("TLMINTERVAL -2\n").find("\"TLMINTERVAL\" not found"), std::string::npos);

  err = read("ERRLOGMODE tc\n");
  EXPECT_NE(err.find("\nError  : Parameter \"ERRLOGMODE\" with invalid value \"tc\"\n"
                     "Warning: Setting ERRLOGMODE to default value TIC.\n"),
            std::string::npos);
  err = read("STATEAUTOLOCKING maybe\n");
  EXPECT_NE(err.find("Error  : Parameter \"STATEAUTOLOCKING\" with invalid value \"maybe\"\n"
                     "Warning: Setting STATEAUTOLOCKING to default value FALSE.\n"),
            std::string::npos);
  err = read("MAXBUFCOUNT 300\n");
  EXPECT_NE(err.find("WARNING: Parameter \"MINBUFOBJECTS\" not found in defaults file!\n"
                     "WARNING: taking value 300 from obsolete parameter \"MAXBUFCOUNT\"\n"),
            std::string::npos);

  read("SHAPEPTSBUFSIZE 500000\n");
  EXPECT_EQ(rc, 0); // equal sizes fit
  err = read("SHAPEPTSBUFSIZE 500001\n");
  EXPECT_EQ(rc, -1);
  EXPECT_NE(err.find("\nERROR: Invalid array buffer sizes.\n"
                     "\t Array buffer sizes (550001) exceed MAXARRAYBYTES(550000).\n"),
            std::string::npos)
      << err;
  read("SHAPEPTSBUFSIZE 500001\n", 1, 1);
  EXPECT_EQ(rc, 0);

  testing::internal::CaptureStderr();
  EXPECT_EQ(read_configuration(&info, (dir + "/missing").c_str(), 1, 0), -280);
  err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("OPEN: No such file or directory\nERROR: Couldn't open " + dir +
                     "/missing file.\n"),
            std::string::npos);
  EXPECT_EQ(info.Max_connections, 64);
}

TEST(ConfigurationValues, BooleansErrlogMasksAndFolders)
{
  const struct {
    const char *word;
    VL_ERROR_CODE rc;
    int32_t value;
  } words[] = {{"on", 0, 1}, {"YES", 0, 1}, {"True", 0, 1}, {"off", 0, 0}, {"no", 0, 0},
               {"FALSE", 0, 0}, {"maybe", -66, 42}, {"", -66, 42}};
  for (const auto &w : words) {
    int32_t value = 42;
    EXPECT_EQ(decode_boolean(w.word, &value), w.rc) << w.word;
    EXPECT_EQ(value, w.value) << w.word;
  }
  char letters[5];
  for (const auto &[bits, text] : {std::pair{7, "TIC"}, {5, "TC"}, {2, "I"}, {0, "NONE"}}) {
    encode_errlogmask(bits, letters);
    EXPECT_STREQ(letters, text);
    EXPECT_EQ(decode_errlogmask(text), bits);
  }
  EXPECT_EQ(decode_errlogmask("CCT"), 5);

  char pattern[] = "/tmp/vlm_folder_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  std::string with_slash = dir + "/";
  EXPECT_EQ(validate_path(with_slash.data(), 1), 0);
  EXPECT_STREQ(with_slash.c_str(), dir.c_str());
  std::string missing = dir + "/none";
  EXPECT_EQ(validate_read_only_path(missing.data(), 1), ENOENT);
  std::string file = dir + "/file";
  std::ofstream(file) << "x";
  EXPECT_EQ(validate_path(file.data(), 1), -2);
  std::filesystem::remove_all(dir);
}

} // namespace
