// Starting a worker program as a child process, also as another user.
#include "runtime/subprograms/subprogram_state.h"
#include "vlm_env.h"
#include "vlm_files.h"
#include "vlm_system.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace subprograms;

namespace
{

constexpr int32_t failed = -1;
constexpr int32_t no_memory = -12;
constexpr int exec_tries = 3;

// Opens one FIFO for reading and writing (so that the open does not wait
// for the other end), never through a link, and checks that it is still a
// FIFO of this user.
int open_fifo(const char *path)
{
  const int descriptor = open(path, O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  if (descriptor < 0)
    return -1;
  struct stat opened {
  };
  if (fstat(descriptor, &opened) != 0 || !S_ISFIFO(opened.st_mode) || opened.st_uid != geteuid()) {
    close(descriptor);
    return -1;
  }
  return descriptor;
}

// Runs `program` without a shell: directly when it names a path, else
// from each folder of PATH. The errno of the failure that ended the tries.
int exec_program(const char *program, char *const argv[])
{
  if (std::strchr(program, '/') != nullptr) {
    execv(program, argv);
    return errno;
  }
  const char *search = std::getenv("PATH");
  std::string folders = search != nullptr && *search != '\0' ? search : "/bin:/usr/bin";
  int error = ENOENT;
  size_t start = 0;
  while (start <= folders.size()) {
    const size_t end = std::min(folders.find(':', start), folders.size());
    std::string folder = folders.substr(start, end - start);
    start = end + 1;
    const std::string path = (folder.empty() ? std::string(".") : folder) + "/" + program;
    execv(path.c_str(), argv);
    if (errno == EACCES)
      error = EACCES;
    else if (errno != ENOENT && errno != ENOTDIR)
      return errno;
  }
  return error;
}

// Three tries when the system is short of processes or memory.
[[noreturn]] void run_program(const char *program, char *const argv[])
{
  int error = 0;
  for (int attempt = 1; attempt <= exec_tries; ++attempt) {
    error = exec_program(program, argv);
    if ((error != EAGAIN && error != ENOMEM) || attempt == exec_tries)
      break;
    sleep(1);
  }
  errno = error;
  std::perror("execvp");
  _exit(1);
}

// Who the as-user child becomes, looked up before the fork.
struct TargetUser {
  bool found = false;
  uid_t uid = 0;
  gid_t gid = 0;
  std::vector<gid_t> groups;
  std::string library_path; // LD_LIBRARY_PATH=<home>/lib:/usr/lib
};

TargetUser look_up(const char *user, const char *home)
{
  TargetUser target;
  target.library_path = std::string("LD_LIBRARY_PATH=") + home + "/lib:/usr/lib";
  if (user == nullptr || VLS_GetUserUIDnGID(user, &target.uid, &target.gid) != 0)
    return target;
  int count = 32;
  target.groups.resize(static_cast<size_t>(count));
  if (getgrouplist(user, target.gid, target.groups.data(), &count) < 0) {
    target.groups.resize(static_cast<size_t>(count));
    if (getgrouplist(user, target.gid, target.groups.data(), &count) < 0)
      return target;
  }
  target.groups.resize(static_cast<size_t>(count));
  target.found = true;
  return target;
}

// In the child: becomes the user, every step checked; the FIFOs go to the
// user first, while the child may still change their owner. Ends with
// status 1 on any failure.
void become_user(TargetUser &target, int pair)
{
  const State &s = state();
  if (setuid(0) != 0 || !target.found || target.uid == 0 ||
      lchown(s.to_server[pair], target.uid, target.gid) != 0 ||
      lchown(s.to_client[pair], target.uid, target.gid) != 0 ||
      setgroups(target.groups.size(), target.groups.data()) != 0 || setgid(target.gid) != 0 ||
      setuid(target.uid) != 0 || setuid(0) == 0)
    _exit(1);
  VLS_putenv(target.library_path.data());
}

// The argument vector: the program, the caller's arguments (one repeated by
// address is not stored again), this process's id and the pair's paths.
char **build_argv(const char *program, int pair, int32_t n, va_list arguments, char *pid_text)
{
  const State &s = state();
  auto **argv = static_cast<char **>(std::calloc(static_cast<size_t>(n) + 5, sizeof(char *)));
  if (argv == nullptr)
    return nullptr;
  int32_t at = 0;
  argv[at++] = const_cast<char *>(program);
  while (at <= n) {
    char *argument = va_arg(arguments, char *);
    if (argument != argv[at - 1])
      argv[at++] = argument;
  }
  std::snprintf(pid_text, 16, "%d", static_cast<int>(getpid()));
  argv[at++] = pid_text;
  argv[at++] = const_cast<char *>(s.to_server[pair]);
  argv[at++] = const_cast<char *>(s.to_client[pair]);
  argv[at] = nullptr;
  return argv;
}

int32_t start(int pair, const char *program, int *to_server, int *to_client, int32_t n,
              va_list arguments, TargetUser *as_user)
{
  if (pair < 0 || pair > 1 || program == nullptr || to_server == nullptr || to_client == nullptr ||
      n < 0)
    return failed;
  const State &s = state();
  *to_server = open_fifo(s.to_server[pair]);
  if (*to_server < 0)
    return failed;
  *to_client = open_fifo(s.to_client[pair]);
  if (*to_client < 0) {
    close(*to_server);
    *to_server = -1;
    return failed;
  }
  char pid_text[16];
  char **argv = build_argv(program, pair, n, arguments, pid_text);
  if (argv == nullptr)
    return no_memory;
  const pid_t child = fork();
  if (child < 0) {
    std::perror("fork");
    close(*to_server);
    close(*to_client);
    std::free(argv);
    return failed;
  }
  if (child == 0) {
    close(*to_server);
    close(*to_client);
    if (as_user != nullptr)
      become_user(*as_user, pair);
    run_program(program, argv);
  }
  std::free(argv);
  return static_cast<int32_t>(child);
}

} // namespace

extern "C" int32_t SubPrograms_StartProgram(int32_t, int32_t pair, const char *program,
                                            int *to_server, int *to_client, int32_t, int32_t n, ...)
{
  va_list arguments;
  va_start(arguments, n);
  const int32_t result = start(pair, program, to_server, to_client, n, arguments, nullptr);
  va_end(arguments);
  return result;
}

extern "C" int32_t SubPrograms_StartProgramAsUser(int32_t, int32_t pair, const char *home,
                                                  int *to_server, int *to_client, const char *user,
                                                  int32_t, int32_t, int32_t n, ...)
{
  if (home == nullptr)
    return failed;
  char program[SUBPROGRAMS_PATH_SIZE + 32];
  if (std::strlen(home) >= SUBPROGRAMS_PATH_SIZE)
    return failed;
  std::strcpy(program, home);
  VLS_pathcat(program, "bin");
  VLS_pathcat(program, "vlmworker");
  TargetUser target = look_up(user, home);
  va_list arguments;
  va_start(arguments, n);
  const int32_t result = start(pair, program, to_server, to_client, n, arguments, &target);
  va_end(arguments);
  return result;
}
