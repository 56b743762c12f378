// The tests of the system tables run in a database of their own (the
// set-up's fixture), so that the administrator's schema starts empty; the
// administrator's instance keeps its error log in memory and empties the
// schema between tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/db_sda.h"
#include "core/instance.h"
#include "core/tests/captured_log.h"
#include "core/tests/database/fresh_database.h"
#include "vlm_dbinstance.h"

namespace vlmdb::test
{

// The administrator's instance, its error log kept in memory.
class Admin
{
public:
  Admin()
  {
    DB_INSTANCE_INIT init{};
    if (DB_instance_open_as_dba(nullptr, fresh_database->admin_password().c_str(), &init,
                                &instance_, log_.get()) != 0) {
      DB_instance_close(instance_);
      instance_ = nullptr;
    }
  }
  ~Admin()
  {
    DB_instance_close(instance_);
  }
  Admin(const Admin &) = delete;
  Admin &operator=(const Admin &) = delete;

  DB_INSTANCE *get() const
  {
    return instance_;
  }
  DB_INSTANCE *operator->() const
  {
    return instance_;
  }
  std::string log()
  {
    return log_.text();
  }
  // Runs a statement; 0 or the Oracle number.
  int32_t run(const std::string &sql)
  {
    return db_execute_ddlsql(instance_, sql.c_str(), 0, DB_EXEC_COMMIT);
  }
  // The first column of the first row as text; "error" when it fails,
  // "none" without a row.
  std::string scalar(const std::string &sql)
  {
    DB_SDA sda;
    db_sda_init(instance_, &sda);
    sda.defines_requested = 1;
    char value[256] = {};
    int16_t indicator = 0;
    std::string out = "error";
    if (db_sda_prepare_stmt(&sda, sql.c_str()) == 0 &&
        db_sda_define_by_pos(&sda, 1, value, sizeof value, SQLT_STR, &indicator, nullptr,
                             nullptr) == 0) {
      const int32_t status = db_sda_execute_and_fetch(&sda, 1);
      out = status == 1403 ? "none" : status != 0 ? "error" : indicator == -1 ? "null" : value;
    }
    db_sda_free(&sda);
    return out;
  }
  // Every row of a one-column query.
  std::vector<std::string> rows(const std::string &sql)
  {
    DB_SDA sda;
    db_sda_init(instance_, &sda);
    sda.defines_requested = 1;
    char value[256] = {};
    std::vector<std::string> out;
    if (db_sda_prepare_stmt(&sda, sql.c_str()) == 0 &&
        db_sda_define_by_pos(&sda, 1, value, sizeof value, SQLT_STR, nullptr, nullptr, nullptr) ==
            0 &&
        db_sda_execute_and_fetch(&sda, 1) == 0) {
      do {
        out.emplace_back(value);
      } while (db_sda_fetch(&sda, 1) == 0);
    }
    db_sda_free(&sda);
    return out;
  }
  // The rows joined by ','.
  std::string column(const std::string &sql)
  {
    std::string out;
    for (const std::string &row : rows(sql))
      out += (out.empty() ? "" : ",") + row;
    return out;
  }
  // Drops every table and sequence of the administrator's schema (tables
  // that others refer to go in a later round).
  void clear_schema()
  {
    for (int32_t round = 0; round < 4; ++round) {
      for (const std::string &table : rows("SELECT table_name FROM user_tables"))
        run("DROP TABLE " + table);
    }
    for (const std::string &sequence : rows("SELECT sequence_name FROM user_sequences"))
      run("DROP SEQUENCE " + sequence);
  }

private:
  CapturedLog log_;
  DB_INSTANCE *instance_ = nullptr;
};

} // namespace vlmdb::test
