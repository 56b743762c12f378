// Database tests of the DBMS layer: a login made once per test program by
// the stand-in's set-up command, and instances opened on it.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "core/instance.h"
#include "vlm_dbinstance.h"
#include "vlm_build_paths.h"

namespace vlmdb::test
{

class Login : public ::testing::Environment
{
public:
  void SetUp() override
  {
    std::ifstream random("/dev/urandom", std::ios::binary);
    unsigned char bytes[12];
    random.read(reinterpret_cast<char *>(bytes), sizeof bytes);
    for (unsigned char b : bytes) {
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02X", b);
      password += hex;
    }
    std::string command = std::string(vlm_build::vlmoci_setup) + " --user " DB_TEST_USER " >/dev/null";
    FILE *setup = popen(command.c_str(), "w");
    ASSERT_NE(setup, nullptr);
    std::fprintf(setup, "%s\n", password.c_str());
    ASSERT_EQ(pclose(setup), 0) << "vlmoci-setup failed";
  }
  std::string password;
};

inline Login *login = static_cast<Login *>(::testing::AddGlobalTestEnvironment(new Login));

inline const char *test_user()
{
  return DB_TEST_USER;
}
inline const std::string &test_password()
{
  return login->password;
}

// Sets an environment variable for the life of the holder, then puts the
// earlier value back.
class ScopedEnv
{
public:
  ScopedEnv(const char *name, const char *value) : name_(name)
  {
    if (const char *old = std::getenv(name))
      old_ = old, had_ = true;
    setenv(name, value, 1);
  }
  ~ScopedEnv()
  {
    if (had_) {
      setenv(name_.c_str(), old_.c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }
  ScopedEnv(const ScopedEnv &) = delete;
  ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
  std::string name_, old_;
  bool had_ = false;
};

// The database answers open_cursors with `value` for sessions opened while
// the holder lives.
class OpenCursors : public ScopedEnv
{
public:
  explicit OpenCursors(int32_t value)
      : ScopedEnv("PGOPTIONS", ("-c oracompat.open_cursors=" + std::to_string(value)).c_str())
  {
  }
};

// An instance of the test login; closed when the holder goes.
class Instance
{
public:
  Instance() = default;
  ~Instance()
  {
    DB_instance_close(instance_);
  }
  Instance(const Instance &) = delete;
  Instance &operator=(const Instance &) = delete;

  VL_ERROR_CODE open(const char *user, const std::string &password, const char *nls = "vlm",
                     int32_t threaded = 0)
  {
    close();
    return DB_instance_open(nullptr, nls, user, password.c_str(), &init, threaded, &instance_, log);
  }
  void close()
  {
    DB_instance_close(instance_);
    instance_ = nullptr;
  }
  void open_test_user()
  {
    ASSERT_EQ(open(test_user(), test_password()), 0) << instance_->error.err_msg1;
  }

  DB_INSTANCE *get() const
  {
    return instance_;
  }
  DB_INSTANCE *operator->() const
  {
    return instance_;
  }

  DB_INSTANCE_INIT init{};
  VLS_ERROR_LOG *log = nullptr; // the error log handed to the open

private:
  DB_INSTANCE *instance_ = nullptr;
};

} // namespace vlmdb::test
