// Starting the worker library's entry on a thread of this process: the
// private FIFO pair, the start record, the start values and the answer.
#include "connection/direct/direct_start.h"
#include "vlm_direct_connect.h"
#include "vlm_env.h"
#include "vlm_password.h"
#include "vlm_startup_pipe.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <pthread.h>
#include <string>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>
#include <vector>

namespace
{

constexpr VL_ERROR_CODE failed = -1;
constexpr VL_ERROR_CODE network_error = -10;
constexpr VL_ERROR_CODE no_memory = -13;
constexpr VL_ERROR_CODE dbms_error = -51;
constexpr VL_ERROR_CODE not_implemented = -83;
constexpr VL_ERROR_CODE bad_home = -106;

int32_t wait_for_answer(int descriptor, int32_t seconds)
{
  return LO_wait_for_client(descriptor, getpid(), seconds);
}

VLS_DirectAnswerWait answer_wait = wait_for_answer;

bool file_exists(const std::string &path)
{
  struct stat info {
  };
  int result = 0;
  while ((result = stat(path.c_str(), &info)) != 0 && errno == EINTR) {
  }
  return result == 0;
}

void copy_cut(char *field, size_t size, const char *text)
{
  const size_t length = strnlen(text, size - 1);
  std::memcpy(field, text, length);
  field[length] = '\0';
}

// The start: the FIFO pair, the start record, the worker thread. Every
// way out closes and removes the pair and waits for a thread that was
// started but did not come up.
class InprocessStart
{
public:
  explicit InprocessStart(VL_CONNECTION *connection) : connection_(connection) {}
  ~InprocessStart()
  {
    LO_remove_pipes(&pipes_);
    if (!started_ || succeeded_)
      return;
    // The worker sees its FIFOs end and gives up; wait for it so that the
    // channel it holds is not destroyed under it.
    pthread_join(connection_->server_thread, nullptr);
    connection_->server_thread_joinable = 0;
  }
  InprocessStart(const InprocessStart &) = delete;
  InprocessStart &operator=(const InprocessStart &) = delete;

  VL_ERROR_CODE start_thread(const std::string &library_path, const char *instance,
                             const char *host_name, const char *database, const char *user,
                             const char *connection_id);
  VL_ERROR_CODE write_start_values(const char *password, const char *home);
  VL_ERROR_CODE read_answer(VL_ERROR *error);
  void succeeded()
  {
    succeeded_ = true;
  }

private:
  VL_CONNECTION *connection_;
  LO_PIPE_PAIR pipes_{"", "", "", -1, -1};
  std::vector<std::string> arguments_;
  std::vector<char *> argv_;
  VLS_SERVER_THREAD_ARGS record_{};
  bool started_ = false;
  bool succeeded_ = false;
};

VL_ERROR_CODE InprocessStart::start_thread(const std::string &library_path, const char *instance,
                                           const char *host_name, const char *database,
                                           const char *user, const char *connection_id)
{
  if (LO_create_pipes(connection_id, &pipes_) != 0)
    return failed;
  arguments_ = {library_path,
                instance,
                host_name,
                database,
                user,
                connection_id,
                VLS_THREADED_WORKER_MARKER,
                pipes_.server_to_client,
                pipes_.client_to_server};
  for (std::string &argument : arguments_)
    argv_.push_back(argument.data());
  argv_.push_back(nullptr);
  record_ = {VLS_THREADED_WORKER_ARGC, argv_.data(), connection_->channel};

  void *entry = nullptr;
  if (const VL_ERROR_CODE status = VLS_load_vlmworker_dll(
          &connection_->worker_library, library_path.c_str(), VLS_WORKER_ENTRY_NAME, &entry);
      status != 0)
    return status;
  const auto main = reinterpret_cast<VLS_WORKER_MAIN>(entry);
  if (pthread_create(&connection_->server_thread, nullptr, main, &record_) != 0)
    return failed;
  connection_->server_thread_joinable = 1;
  started_ = true;
  return 0;
}

VL_ERROR_CODE InprocessStart::write_start_values(const char *password, const char *home)
{
  utsname names{};
  if (uname(&names) != 0) {
    std::perror("UNAME");
    return network_error;
  }
  // The worker reads the read-only status after the product word, as the
  // listener sends it; a direct connection's instance is not read-only.
  constexpr int32_t writable_instance = 0;
  // The password goes scrambled, as a worker gets it from the listener.
  const char *clear = password != nullptr && *password != '\0' ? password : "null=password";
  std::vector<char> scrambled(std::strlen(clear) + VLS_SCRAMBLE_EXTRA, '\0');
  const int32_t length = VLS_string_repack(clear, VLS_DIRECT_SCRAMBLE_RELEASE, scrambled.data());
  const int fd = pipes_.client_to_server_fd;
  const bool written =
      length > 0 && LO_write_string(fd, scrambled.data()) == 0 &&
      LO_write_long(fd, VLS_DIRECT_CLIENT_KIND) == 0 && LO_write_long(fd, 0) == 0 &&
      LO_write_string(fd, home) == 0 && LO_write_long(fd, getpid()) == 0 &&
      LO_write_long(fd, 0) == 0 && LO_write_string(fd, VLS_DIRECT_PRODUCT_WORD) == 0 &&
      LO_write_long(fd, writable_instance) == 0 &&
      LO_write_long(fd, static_cast<int32_t>(std::time(nullptr))) == 0 &&
      LO_write_string(fd, names.sysname) == 0 && LO_write_string(fd, names.nodename) == 0;
  explicit_bzero(scrambled.data(), scrambled.size());
  if (length < 0)
    return length == -999 ? no_memory : length;
  return written ? 0 : network_error;
}

VL_ERROR_CODE InprocessStart::read_answer(VL_ERROR *error)
{
  sleep(0);
  const int32_t seconds =
      VLS_getenv("VLMDEBUG") != nullptr ? VLS_DIRECT_ANSWER_WAIT_DEBUG : VLS_DIRECT_ANSWER_WAIT;
  return VLS_read_direct_answer(pipes_.server_to_client_fd, seconds, connection_->user,
                                sizeof connection_->user, error);
}

} // namespace

void VLS_set_direct_answer_wait(VLS_DirectAnswerWait wait)
{
  answer_wait = wait != nullptr ? wait : wait_for_answer;
}

VL_ERROR_CODE VLS_read_direct_answer(int descriptor, int32_t seconds, char *user, size_t user_size,
                                     VL_ERROR *error)
{
  if (answer_wait(descriptor, seconds) != 1) {
    std::fprintf(stderr, "Unable to communicate with vlmworker, giving up after %d seconds.\n",
                 seconds);
    return failed;
  }
  int32_t status = 0;
  if (LO_read_long(descriptor, &status) != 0)
    return failed;
  // The client also holds the FIFO open for writing, so a worker that
  // stops half-way never shows an end: each value must come within the
  // wait.
  std::vector<char> text(LO_STRING_SIZE, '\0');
  const auto read_long = [&](int32_t *value) {
    return answer_wait(descriptor, seconds) == 1 && LO_read_long(descriptor, value) == 0;
  };
  const auto read_text = [&](char *field, size_t size) {
    if (answer_wait(descriptor, seconds) != 1 || LO_read_string(descriptor, text.data()) != 0)
      return false;
    copy_cut(field, size, text.data());
    return true;
  };
  if (status == 0) {
    int32_t ignored = 0;
    for (int i = 0; i < 3; ++i)
      if (!read_long(&ignored))
        return network_error;
    return read_text(user, user_size) ? 0 : network_error;
  }
  if (status == dbms_error &&
      (!read_long(&error->ext_error) || !read_text(error->err_msg1, sizeof error->err_msg1) ||
       !read_text(error->err_msg2, sizeof error->err_msg2)))
    return network_error;
  return status;
}

VL_ERROR_CODE VLS_start_inprocess_server(VL_CONNECTION *connection, const char *instance,
                                         const char *host_name, const char *database,
                                         const char *dbms_name, const char *user,
                                         const char *password, const char *connection_id,
                                         const char *home, VL_ERROR *error)
{
  const char *library = VLS_worker_library_name(dbms_name);
  if (library == nullptr)
    return not_implemented;
  const std::string path =
      std::string(home) + (std::string(home).ends_with('/') ? "" : "/") + "lib/" + library;
  if (!file_exists(path))
    return bad_home;
  InprocessStart start(connection);
  if (const VL_ERROR_CODE status =
          start.start_thread(path, instance, host_name, database, user, connection_id);
      status != 0)
    return status;
  if (const VL_ERROR_CODE status = start.write_start_values(password, home); status != 0)
    return status;
  const VL_ERROR_CODE status = start.read_answer(error);
  if (status == 0)
    start.succeeded();
  return status;
}
