// A private home folder with its etc for tests of the storage keyword file,
// VLMHOME pointing at it while the test runs.
#pragma once

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>

#include "dbtune/tests/database/dbtune_writes.h"
#include "vlm_temp_folder.h"

namespace vlmdb::test
{

class KeywordFileTest : public DbtuneWrites
{
protected:
  void SetUp() override
  {
    DbtuneWrites::SetUp();
    ASSERT_EQ(mkdir(home.file("etc").c_str(), 0700), 0);
  }
  void TearDown() override
  {
    db_transaction_rollback(admin.get());
  }
  std::string path(const std::string &name) const
  {
    return home.file("etc/" + name);
  }
  void write(const std::string &name, const std::string &text) const
  {
    std::ofstream(path(name)) << text;
  }
  std::string read(const std::string &name) const
  {
    std::ifstream in(path(name));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The rows the open transaction sees, "KEYWORD:PARAMETER=config" joined by
  // "|" in the order of their writes.
  std::string rows_in_transaction()
  {
    // An empty text reads as null: the rows follow a mark.
    const std::string rows =
        long_scalar("SELECT 'rows:' || coalesce(string_agg(keyword || ':' || parameter_name || "
                    "'=' || coalesce(config_string, '<null>'), '|' ORDER BY ctid), '') FROM "
                    "vlm.dbtune");
    return rows.rfind("rows:", 0) == 0 ? rows.substr(5) : rows;
  }
  // A one-value query in the admin's open transaction, for long texts.
  std::string long_scalar(const std::string &sql)
  {
    DB_SDA sda;
    db_sda_init(admin.get(), &sda);
    sda.defines_requested = 1;
    std::string value(65536, '\0');
    std::string out = "error";
    if (db_sda_prepare_stmt(&sda, sql.c_str()) == 0 &&
        db_sda_define_by_pos(&sda, 1, value.data(), static_cast<int32_t>(value.size()), SQLT_STR,
                             nullptr, nullptr, nullptr) == 0 &&
        db_sda_execute_and_fetch(&sda, 1) == 0) {
      out = value.c_str();
    }
    db_sda_free(&sda);
    return out;
  }
  VlmTempFolder home{"vlm-dbtune"};
  ScopedEnv home_env{"VLMHOME", home.path().c_str()};
};

} // namespace vlmdb::test
