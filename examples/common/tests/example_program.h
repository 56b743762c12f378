// The example programs as their tests run them: a program of this build
// with its arguments, what it printed and its exit status, and password
// files of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "vlm_temp_folder.h"

extern char **environ;

namespace example_test
{

struct Outcome {
  int status = -1;
  std::string out; // standard output and error together
};

inline Outcome run_program(const char *program, const std::vector<std::string> &arguments)
{
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0)
    return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
  std::vector<std::string> args = {program};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char *> argv;
  for (std::string &arg : args)
    argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t child = -1;
  const int spawned = posix_spawn(&child, program, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  Outcome run;
  char chunk[4096];
  for (ssize_t got; (got = read(out[0], chunk, sizeof chunk)) > 0;)
    run.out.append(chunk, static_cast<size_t>(got));
  close(out[0]);
  int status = 0;
  if (spawned == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
    run.status = WEXITSTATUS(status);
  return run;
}

inline size_t count(const std::string &text, const std::string &part)
{
  size_t found = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++found;
  return found;
}

// A file of the test's own in a private folder, made with the given mode:
// a password file, or a data file.
struct PrivateFile {
  VlmTempFolder folder{"example-file"};
  std::string path;
  PrivateFile(const std::string &text, mode_t mode, const std::string &name = "password")
      : path(folder.file(name))
  {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    EXPECT_EQ(fchmod(fd, mode), 0);
    close(fd);
  }
};

} // namespace example_test
