// The two login requests to a listener, and the texts they carry.
#include "connection/connection_create.h"
#include "vlm_dbms_names.h"
#include "vlm_env.h"
#include "vlm_password.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <sys/utsname.h>
#include <vector>

namespace
{

constexpr VL_ERROR_CODE network_error = -10;
constexpr VL_ERROR_CODE no_memory = -13;
constexpr int32_t old_client_release = VLS_LISTENER_OLD_RELEASE;

// A login request with the storage its strings point into.
struct LoginRequest {
  utsname names{};
  std::string database;
  std::string user;
  std::string id;
  std::vector<char> scrambled; // wiped before release
  req4io wire{};

  ~LoginRequest()
  {
    if (!scrambled.empty())
      explicit_bzero(scrambled.data(), scrambled.size());
  }
  req4io *filled()
  {
    wire.sysname = names.sysname;
    wire.nodename = names.nodename;
    wire.database = database.data();
    wire.user_info.user = user.data();
    wire.user_info.password = scrambled.empty() ? id.data() : scrambled.data();
    return &wire;
  }
};

VL_ERROR_CODE fill_client_info(const VL_CONNECTION *connection, LoginRequest *request,
                               int32_t old_protocol)
{
  if (uname(&request->names) != 0) {
    perror("UNAME");
    return -1;
  }
  request->wire.kind = VLS_getenv("VLMFORCEXDR") != nullptr ? 0 : 5;
  request->wire.reserved = 0;
  request->wire.release = old_protocol != 0 ? old_client_release : VLS_CLIENT_RELEASE;
  request->user.assign(connection->user, strnlen(connection->user, sizeof connection->user));
  return 0;
}

const char *skip_blanks(const char *text)
{
  while (std::isspace(static_cast<unsigned char>(*text)))
    ++text;
  return text;
}

std::string environment_value(const char *name)
{
  const char *value = VLS_getenv(name);
  return value != nullptr ? value : "";
}

} // namespace

void VLS_split_hub_message(char *message, int32_t *suffix_number, char *suffix_word)
{
  char *caret = std::strchr(message, '^');
  if (caret == nullptr)
    return;
  *caret = '\0';
  const char *text = skip_blanks(caret + 1);
  char *end = nullptr;
  errno = 0;
  const long number = std::strtol(text, &end, 10);
  if (end == text)
    return;
  *suffix_number = static_cast<int32_t>(number < INT32_MIN   ? INT32_MIN
                                        : number > INT32_MAX ? INT32_MAX
                                                             : number);
  text = skip_blanks(end);
  size_t length = 0;
  while (text[length] != '\0' && !std::isspace(static_cast<unsigned char>(text[length])) &&
         length + 1 < VLS_HUB_SUFFIX_WORD_SIZE)
    ++length;
  if (length == 0)
    return;
  std::memcpy(suffix_word, text, length);
  suffix_word[length] = '\0';
}

std::string VLS_login_character_set(const VL_CONNECTION *connection, const char *name)
{
  const size_t length = std::strlen(name);
  if (length == 0)
    return "";
  for (int32_t i = connection->num_options - 1; i >= 0; --i) {
    const char *option = connection->options[i];
    if (option == nullptr || strncasecmp(option, name, length) != 0)
      continue;
    if (const char *equals = std::strchr(option, '='); equals != nullptr)
      return equals + 1;
  }
  return VLS_is_dbms_setting_name(name) != 0 ? environment_value(name) : "";
}

std::string VLS_login_database_field(const std::string &database, const std::string &character_set,
                                     const std::string &language)
{
  if (!character_set.empty() && !language.empty())
    return database + ";" + character_set + ";" + language;
  if (!character_set.empty())
    return database + ";" + character_set;
  if (!language.empty())
    return database + ";;" + language;
  return database;
}

VL_ERROR_CODE VLS_hub_login(const VL_CONNECTION *connection, int descriptor, const char *database,
                            int32_t old_protocol, const char *connection_id, int32_t *suffix_number,
                            char *suffix_word)
{
  LoginRequest request;
  if (fill_client_info(connection, &request, old_protocol) != 0)
    return network_error;
  request.database = database != nullptr ? database : "";
  request.id = connection_id;
  if (VLS_send_xdr_request(descriptor, request.filled()) != 0)
    return network_error;

  open_res answer{};
  if (const VL_ERROR_CODE status = VLS_retrieve_xdr_result(descriptor, &answer); status != 0)
    return status;
  if (answer.status != 0)
    return answer.status;
  VLS_split_hub_message(answer.message1, suffix_number, suffix_word);
  const std::string character_set = VLS_login_character_set(connection, answer.message1);
  const char *language = VLS_clntgetlang();
  request.database = VLS_login_database_field(request.database, character_set,
                                              language != nullptr ? language : "");
  if (request.user.empty() || request.user == "\\")
    request.user = "null=user";

  const char *password = connection->password[0] != '\0' ? connection->password : "null=password";
  request.scrambled.assign(strnlen(password, sizeof connection->password) + VLS_SCRAMBLE_EXTRA,
                           '\0');
  if (VLS_string_repack(password, answer.release, request.scrambled.data()) < 0)
    return no_memory;
  return VLS_send_xdr_request(descriptor, request.filled());
}
