// A shell command line run to its end: what it wrote on standard output and
// its exit status (-1 when it did not exit normally).
#ifndef VLM_TESTS_SUPPORT_COMMAND_RUN_H
#define VLM_TESTS_SUPPORT_COMMAND_RUN_H

#include <cstdio>
#include <string>
#include <sys/wait.h>

struct VlmCommandRun {
  int status = -1;
  std::string out;
};

inline VlmCommandRun vlm_run_command(const std::string &line)
{
  VlmCommandRun run;
  FILE *pipe = popen(line.c_str(), "r");
  char chunk[512];
  while (pipe != nullptr && std::fgets(chunk, sizeof chunk, pipe) != nullptr)
    run.out += chunk;
  const int rc = pipe != nullptr ? pclose(pipe) : -1;
  run.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return run;
}

#endif
