/* vlmhub-load-bench: many client connections through a listener of its own
   at once, each on tables and states of its own (see load_run.h), for a
   fixed time; then what the run left. Prints requests per second, the
   median, 99th-percentile and slowest request, the requests over a second
   (all, and by kind of request), the failures, the listener's memory
   before and after and the workers' early and late, and the workers,
   sessions and pipes left. Ends with status 1 when a request failed or
   took over a second, or something was left.

   Usage: vlmhub-load-bench USER [connections (150)] [seconds (300)]
   The login's password on the first line of standard input; VLMHOME names
   the home folder whose bin holds vlmhub and vlmworker; the libpq
   environment names the database (set up for the DBMS layer, with its
   system tables) and its superuser, who counts what the run left:

     eval "$(scripts/pg-cluster env)"; export PGDATABASE=velmor_run  # scripts/run made it
     printf '%s\n' "$pw" | build/release/platform/oci/vlmoci-setup --user LOAD
     printf '%s\n' "$pw" | VLMHOME=$PWD/build/release/home \
       build/release/bench/load/vlmhub-load-bench LOAD

   The clients reach the listener on the loopback address, eight logging in
   at a time; the listener runs from a private home folder
   (bench_listener.h), gives a login two minutes (VLMHUB_LOGIN_TIMEOUT) and
   is ended with SIGTERM. */
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_listener.h"
#include "bench_login.h"
#include "client/oracle_names.h"
#include "leftovers.h"
#include "load_run.h"
#include "processes.h"

namespace
{

// The listener's log lines that refuse a login, the first few.
void print_refusals(const std::string &home)
{
  int printed = 0;
  std::error_code ignored;
  for (const auto &entry : std::filesystem::directory_iterator(home + "/etc", ignored)) {
    if (entry.path().filename().string().rfind("vlmhub_", 0) != 0)
      continue;
    std::ifstream log(entry.path());
    for (std::string line; std::getline(log, line) && printed < 5;) {
      if (line.find("refused") != std::string::npos) {
        std::printf("  listener: %s\n", line.c_str());
        ++printed;
      }
    }
  }
}

} // namespace

int main(int argc, char **argv)
{
  bench::set_program("vlmhub-load-bench");
  const char *programs = std::getenv("VLMHOME");
  load::LoadSettings settings;
  settings.connections = argc > 2 ? std::atoi(argv[2]) : 150;
  settings.seconds = argc > 3 ? std::atof(argv[3]) : 300;
  if (argc < 2 || !programs || settings.connections < 1 || settings.seconds <= 0)
    bench::fail("usage: VLMHOME=<home> vlmhub-load-bench USER [connections] [seconds], the "
                "password on standard input");
  settings.user = argv[1];
  settings.password = bench::read_password("the login's");
  setenv("VLMNOIPTEST", "1", 1); // 127.0.0.1 without a reverse look-up
  // The clients are the bench's own: a worker that starts slowly on a busy
  // machine still takes its login.
  setenv("VLMHUB_LOGIN_TIMEOUT", "120", 1);
  const bench::Listener listener(programs);
  settings.server = "127.0.0.1";
  settings.service = listener.service();
  settings.listener_pid = listener.pid();
  const int64_t listener_before = load::resident_kb(settings.listener_pid);

  const load::LoadFigures figures = load::run_load(settings);
  bench::wipe(settings.password);
  const load::Leftovers left =
      load::leftovers(settings.listener_pid, vlmoci::postgres_name(settings.user), 30);
  const int64_t listener_after = load::resident_kb(settings.listener_pid);

  std::printf("connections      %d (%d connected), %.1f s, %lld cycles\n", settings.connections,
              figures.connected, figures.seconds, static_cast<long long>(figures.cycles));
  std::printf("requests         %lld, %.1f per second\n", static_cast<long long>(figures.requests),
              static_cast<double>(figures.requests) / figures.seconds);
  std::printf("latency          median %.2f ms, 99th percentile %.2f ms, slowest %.1f ms, "
              "%lld over 1 s; slowest connect %.2f s\n",
              figures.median * 1000, figures.p99 * 1000, figures.slowest * 1000,
              static_cast<long long>(figures.over_a_second), figures.slowest_connect);
  std::printf("slowest by kind ");
  for (const auto &[kind, seconds] : figures.slowest_by_kind)
    std::printf(" %s %.0f ms;", kind.c_str(), seconds * 1000);
  std::printf("\n");
  std::printf("over 1 s by kind");
  for (const auto &[kind, count] : figures.over_a_second_by_kind)
    std::printf(" %s %lld;", kind.c_str(), static_cast<long long>(count));
  std::printf("\n");
  std::printf("failed requests  %lld\n", static_cast<long long>(figures.failures));
  for (const std::string &sample : figures.failure_samples)
    std::printf("  %s\n", sample.c_str());
  print_refusals(listener.home());
  std::printf("listener memory  %lld kB before, %lld kB early, %lld kB after\n",
              static_cast<long long>(listener_before),
              static_cast<long long>(figures.listener_kb_early),
              static_cast<long long>(listener_after));
  std::printf("worker memory    %lld kB early, %lld kB late (the largest worker)\n",
              static_cast<long long>(figures.worker_kb_early),
              static_cast<long long>(figures.worker_kb_late));
  std::printf("left afterwards  %d workers, %d sessions, %d pipes\n", left.workers, left.sessions,
              left.pipes);
  const bool clean = figures.failures == 0 && figures.over_a_second == 0 &&
                     figures.connected == settings.connections && left.workers == 0 &&
                     left.sessions == 0 && left.pipes == 0;
  return clean ? 0 : 1;
}
