// A listed connection whose channel leads to a fake worker, completed as
// connection creation completes one (channel, release, client flag, 3.0
// flag), and small helpers of the connection tests.
#ifndef VLM_CONNECTION_TESTS_TEST_CONNECTION_H
#define VLM_CONNECTION_TESTS_TEST_CONNECTION_H

#include "fake_worker.h"
#include "vlm_connection.h"

#include <filesystem>
#include <memory>
#include <string>

struct TestConnection {
  std::unique_ptr<fake::FakeWorker> worker;
  VL_CONNECTION *connection = nullptr;

  // The worker serves `script`; the connection starts after the start-up
  // exchange, with the worker's release `options.release`.
  TestConnection(CH_KIND kind, fake::Script script, fake::Options options = {});
  // Frees the connection (the worker sees Shutdown), then ends the worker.
  ~TestConnection();
  TestConnection(const TestConnection &) = delete;
  TestConnection &operator=(const TestConnection &) = delete;

  VL_CONNECTION *get() const
  {
    return connection;
  }
  VL_CONNECTION *operator->() const
  {
    return connection;
  }
  // VL_connection_free now; the destructor then only ends the worker.
  void free();
};

// A request of the common road that carries nothing and whose status the
// worker gives: check and lock, error record cleared, the command, the
// status, the return.
VL_ERROR_CODE road_request(VL_CONNECTION *connection, CH_COMMAND_CODE code);

// Sets or clears an environment variable for one scope.
class EnvSetting
{
public:
  EnvSetting(const char *name, const char *value);
  ~EnvSetting();
  EnvSetting(const EnvSetting &) = delete;
  EnvSetting &operator=(const EnvSetting &) = delete;

private:
  std::string name_;
  std::string saved_;
  bool had_ = false;
};

// A fresh private folder, removed with what it holds.
struct TempFolder {
  std::filesystem::path path;
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder &) = delete;
  TempFolder &operator=(const TempFolder &) = delete;
};

#endif
