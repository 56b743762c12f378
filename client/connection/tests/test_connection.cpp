// A connection over a fake worker, and the test helpers.
#include "test_connection.h"

#include "vlm_channel_values.h"
#include "vlm_connection_api.h"
#include "vlm_request.h"

#include <cstdlib>

TestConnection::TestConnection(CH_KIND kind, fake::Script script, fake::Options options)
    : worker(std::make_unique<fake::FakeWorker>(kind, std::move(script), options))
{
  const int32_t seed = 20240611;
  if (VLS_connection_make(VLS_connection_check_word(seed, &connection), seed, &connection) != 0)
    std::abort();
  if (kind == CH_KIND_MEMORY) {
    connection->channel = worker->client_channel();
  } else {
    connection->socket = worker->client_socket();
    connection->use_xdr = kind == CH_KIND_XDR ? 1 : 0;
    connection->channel = CH_create(kind, options.vlm30, &connection->socket, nullptr);
  }
  if (connection->channel == nullptr)
    std::abort();
  connection->release = fake::release_of(options.release);
  CH_set_release(connection->channel, options.release);
  CH_set_client_or_server(connection->channel, 1);
  connection->max_blob_size = 1 << 20;
  connection->pool_size = options.vlm30 != 0 ? 0 : 8;
}

TestConnection::~TestConnection()
{
  free();
  worker.reset();
}

void TestConnection::free()
{
  if (connection != nullptr)
    VL_connection_free(connection);
  connection = nullptr;
}

VL_ERROR_CODE road_request(VL_CONNECTION *connection, CH_COMMAND_CODE code)
{
  if (const VL_ERROR_CODE status = VLS_connection_ok(connection); status != 0)
    return status;
  VLS_clear_connection_error(connection);
  VL_ERROR_CODE status = VLS_srvr_command(connection->channel, code);
  if (status == 0 && CH_read_long(connection->channel, &status) != 0)
    status = -10;
  return VLS_connection_return(connection, status, 1);
}

EnvSetting::EnvSetting(const char *name, const char *value) : name_(name)
{
  if (const char *old = std::getenv(name)) {
    had_ = true;
    saved_ = old;
  }
  if (value != nullptr)
    setenv(name, value, 1);
  else
    unsetenv(name);
}

EnvSetting::~EnvSetting()
{
  if (had_)
    setenv(name_.c_str(), saved_.c_str(), 1);
  else
    unsetenv(name_.c_str());
}

TempFolder::TempFolder()
{
  std::string pattern = (std::filesystem::temp_directory_path() / "vlm_connection_XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr)
    std::abort();
  path = pattern;
}

TempFolder::~TempFolder()
{
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}
