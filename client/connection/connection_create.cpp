// Making a connection: its names from the arguments, the environment and a
// "vlm:" instance string, the worker link, the values every worker sends
// first, and the listing.
#include "connection/connection_create.h"
#include "listener/listener_connect.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_connection_api.h"
#include "vlm_dbms_names.h"
#include "vlm_env.h"
#include "vlm_request.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <pthread.h>
#include <string>
#include <strings.h>
#include <unistd.h>

namespace
{

constexpr VL_ERROR_CODE bad_login_user = -9;
constexpr VL_ERROR_CODE network_error = -10;
constexpr VL_ERROR_CODE no_memory = -13;
constexpr VL_ERROR_CODE invalid_pointer = -65;
constexpr VL_ERROR_CODE invalid_value = -66;
constexpr size_t environment_value_size = 33; // values of up to 32 characters
constexpr size_t name_limit = VL_CONNECTION_NAME_SIZE - 1;

bool given(const char *text)
{
  return text != nullptr && *text != '\0';
}

void copy_field(char *field, size_t size, const std::string &text)
{
  const size_t length = std::min(text.size(), size - 1);
  std::memcpy(field, text.data(), length);
  field[length] = '\0';
}

// A secret held in a fixed buffer and wiped when it goes.
struct Secret {
  char text[environment_value_size] = {};
  ~Secret()
  {
    explicit_bzero(text, sizeof text);
  }
};

// The argument when given, else the environment's value (up to 32
// characters) when set and not empty. False when the argument does not
// fit `secret`.
bool argument_or_environment(const char *argument, const char *variable, Secret *secret)
{
  const char *source = given(argument) ? argument : VLS_getenv(variable);
  if (source == nullptr)
    return true;
  const size_t length =
      given(argument) ? std::strlen(source) : strnlen(source, environment_value_size - 1);
  if (length >= sizeof secret->text)
    return false;
  std::memcpy(secret->text, source, length);
  return true;
}

std::string argument_or_environment(const char *argument, const char *variable)
{
  if (given(argument))
    return argument;
  const char *value = VLS_getenv(variable);
  return value != nullptr ? std::string(value, strnlen(value, environment_value_size - 1)) : "";
}

std::string host_name()
{
  char name[HOST_NAME_MAX + 1] = {};
  gethostname(name, sizeof name - 1);
  return name;
}

// The names a connection is made with.
struct Names {
  std::string instance; // as given: an instance or a "vlm:" string
  bool is_url = false;
  char dbms[VLS_URL_NAME_SIZE] = {};
  char server[VLS_URL_NAME_SIZE] = {};
  char service[VLS_URL_NAME_SIZE] = {};
  char database[VLS_URL_DATABASE_SIZE] = {};
  int32_t direct = 0;
};

VL_ERROR_CODE parse_instance(const char *instance, VL_CONNECTION *connection, Names *names)
{
  names->instance = argument_or_environment(instance, "VLMINSTANCE");
  if (names->instance.empty())
    names->instance = VLS_LISTENER_DEFAULT_SERVICE;
  names->is_url = strncasecmp(names->instance.c_str(), "vlm:", 4) == 0;
  if (!names->is_url)
    return 0;
  return VLS_parse_url_string(names->instance.c_str(), names->dbms, names->server, names->service,
                              names->database, &connection->num_options, &connection->options,
                              &names->direct, 1);
}

std::string server_name(const Names &names, const char *server)
{
  if (names.server[0] != '\0')
    return names.server;
  const std::string chosen = argument_or_environment(server, "VLMSERVER");
  return chosen.empty() ? host_name() : chosen;
}

std::string database_name(const Names &names, const char *database)
{
  const std::string chosen = argument_or_environment(database, "VLMDATABASE");
  if (strcasecmp(names.dbms, "sqlserver") == 0)
    return (names.database[0] != '\0' ? std::string(names.database) + "^" : "") + chosen;
  return names.database[0] != '\0' ? names.database : chosen;
}

// The instance (service) name the connection keeps and the listener is
// asked for.
std::string kept_instance_name(const Names &names)
{
  if (names.service[0] != '\0')
    return names.service;
  if (!names.is_url)
    return names.instance;
  if (names.direct != 0)
    return names.instance.substr(0, std::min(names.instance.find(':', 4), name_limit));
  const std::string variable = argument_or_environment(nullptr, "VLMINSTANCE");
  return variable.empty() ? VLS_LISTENER_DEFAULT_SERVICE : variable;
}

// A direct Oracle connection's password carries its connect part:
// password@connect, or @connect alone. False when that does not fit.
bool join_connect_part(Secret *secret, const char *connect)
{
  if (std::strchr(secret->text, '@') != nullptr)
    return true;
  const size_t length = std::strlen(secret->text);
  if (length + 1 + std::strlen(connect) > name_limit)
    return false;
  secret->text[length] = '@';
  std::strcpy(secret->text + length + 1, connect);
  return true;
}

std::string connection_id()
{
  return std::to_string(getpid()) + "_" + std::to_string(gettid()) + "_" +
         std::to_string(static_cast<int32_t>(std::time(nullptr)));
}

// The values every worker sends first, and the client's release for a
// worker that takes it.
VL_ERROR_CODE read_startup_values(VL_CONNECTION *connection, int32_t old_protocol)
{
  CHANLSYS *channel = connection->channel;
  if (const VL_ERROR_CODE status = CH_read_release_83(channel, &connection->release); status != 0) {
    std::fprintf(stderr, "Error Reading Release Info %d\n", status);
    return network_error;
  }
  // Values travel in the form both sides know: the worker reads them by the
  // release this client tells it.
  CH_set_release(channel, std::min(connection->release.release, VLS_CLIENT_RELEASE));
  CH_set_client_or_server(channel, 1);
  if (const VL_ERROR_CODE status = CH_read_long(channel, &connection->max_blob_size); status != 0) {
    std::fprintf(stderr, "Error Reading max_blob_size %d\n", status);
    return network_error;
  }
  if (old_protocol == 0) {
    if (const VL_ERROR_CODE status = CH_read_long(channel, &connection->pool_size); status != 0) {
      std::fprintf(stderr, "Error Reading pool_size %d\n", status);
      return network_error;
    }
  }
  if (connection->release.release <= VLS_LAST_RELEASE_WITHOUT_CLIENT_RELEASE)
    return 0;
  // No answer follows; the request goes out now rather than with the next.
  if (const VL_ERROR_CODE status = VLS_srvr_command(channel, TellServerClientRelease); status != 0)
    return status;
  if (CH_write_long(channel, VLS_CLIENT_RELEASE) != 0 || CH_flush(channel) != 0)
    return network_error;
  return 0;
}

// Everything after the record was made; the record is the caller's to
// destroy on failure.
VL_ERROR_CODE connect_record(const char *socket_folder, const char *server, const char *instance,
                             const char *database, const char *username, const char *password,
                             VL_ERROR *error, VL_CONNECTION *connection)
{
  Names names;
  if (const VL_ERROR_CODE status = parse_instance(instance, connection, &names); status != 0)
    return status;
  const std::string server_host = server_name(names, server);
  const std::string database_text = database_name(names, database);
  const std::string service = kept_instance_name(names);

  Secret user;
  if (!argument_or_environment(username, "VLMUSER", &user) || std::strlen(user.text) > name_limit)
    return bad_login_user;
  Secret secret;
  if (!argument_or_environment(password, "VLMPASSWORD", &secret) ||
      std::strlen(secret.text) > name_limit)
    return invalid_value;
  if (names.direct != 0 && strcasestr(names.dbms, "oracle") != nullptr &&
      names.database[0] != '\0' && !join_connect_part(&secret, names.database))
    return invalid_value;
  copy_field(connection->user, sizeof connection->user, user.text);
  std::memcpy(connection->password, secret.text, sizeof connection->password);
  char *login[2] = {connection->user, connection->password};
  connection->login = login;

  if (names.direct != 0) {
    // The worker thread gets the channel when it starts.
    connection->channel = CH_create(CH_KIND_MEMORY, 0, nullptr, nullptr);
    if (connection->channel == nullptr)
      return no_memory;
    connection->socket = 0;
  }
  int worker = -1;
  int32_t old_protocol = 0;
  int32_t shared_memory = 0;
  const VL_ERROR_CODE connected =
      VLS_connect_server(socket_folder, connection, server_host.c_str(), service.c_str(),
                         database_text.c_str(), names.dbms, error, &old_protocol, &shared_memory,
                         connection_id().c_str(), names.direct, &worker);
  connection->login = nullptr;
  if (connected != 0)
    return connected;
  connection->socket = worker;

  if (names.direct == 0) {
    const CH_KIND kind =
        shared_memory != 0 ? CH_KIND_SHARED : static_cast<CH_KIND>(connection->use_xdr);
    connection->channel = CH_create(
        kind, old_protocol, kind == CH_KIND_SHARED ? nullptr : &connection->socket, nullptr);
    if (connection->channel == nullptr)
      return no_memory;
  }
  if (const VL_ERROR_CODE status = read_startup_values(connection, old_protocol); status != 0)
    return status;
  copy_field(connection->server, sizeof connection->server, server_host);
  copy_field(connection->instance, sizeof connection->instance, service);
  if (const VL_ERROR_CODE status = VLS_connection_once_init(); status != 0)
    return status;
  return VLS_connection_list_add(connection);
}

} // namespace

VL_ERROR_CODE VLS_connection_create_in(const char *socket_folder, const char *server,
                                       const char *instance, const char *database,
                                       const char *username, const char *password, VL_ERROR *error,
                                       VL_CONNECTION **handle)
{
  if (error == nullptr)
    return invalid_pointer;
  if (handle == nullptr) {
    error->vlm_error = invalid_pointer;
    return invalid_pointer;
  }
  if (username != nullptr && std::strchr(username, ' ') != nullptr)
    return bad_login_user;
  std::memset(error, 0, sizeof *error);
  auto *connection = static_cast<VL_CONNECTION *>(std::calloc(1, sizeof(VL_CONNECTION)));
  *handle = connection;
  if (connection == nullptr) {
    error->vlm_error = no_memory;
    return no_memory;
  }
  VLS_connection_init(connection);
  const VL_ERROR_CODE status = connect_record(socket_folder, server, instance, database, username,
                                              password, error, connection);
  explicit_bzero(connection->password, sizeof connection->password);
  if (status != 0) {
    // A worker thread that came up is told to end and waited for before
    // its channel goes.
    if (connection->server_thread_joinable == 1) {
      if (VLS_srvr_command(connection->channel, Shutdown) == 0)
        CH_flush(connection->channel);
      pthread_join(connection->server_thread, nullptr);
      connection->server_thread_joinable = 0;
    }
    VLS_connection_destroy(connection);
    *handle = nullptr;
    error->vlm_error = status;
  }
  return status;
}

extern "C" VL_ERROR_CODE VL_connection_create_API(const char *server, const char *instance,
                                                  const char *database, const char *username,
                                                  const char *password, VL_ERROR *error,
                                                  VL_CONNECTION **handle)
{
  return VLS_connection_create_in(VLS_HUB_SOCKET_FOLDER, server, instance, database, username,
                                  password, error, handle);
}
