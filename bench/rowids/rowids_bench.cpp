// vlmrowids-bench: four processes each take 100,000 row ids in calls of 16
// through DBS_registration_get_rowid_range (sequence increment 16), against
// four processes each drawing the same number one NEXTVAL at a time from a
// sequence of increment 1 through the same OCI layer; prints the ids per
// second of both and their ratio (goal: at least 4).
//
//   vlmrowids-bench [ids per process]      (the password of VLM on stdin)
//
// Runs as the administrator VLM, which owns the two sequences it makes
// afresh (VLM.R2000000001 and VLM.VLMBENCH_IDS) and drops at the end;
// connects through the libpq environment (eval "$(scripts/pg-cluster env)").
// Every process logs in before the clock starts; the password is wiped once
// all have.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_login.h"
#include "core/db_sda.h"
#include "core/instance.h"
#include "vlm_dbinstance.h"
#include "vlm_dbregistry.h"
#include "vlm_dbsequence.h"

namespace
{

constexpr int kProcesses = 4;
constexpr uint32_t kCallSize = 16;
constexpr int32_t kRegistrationId = 2000000001; // far above any real registration
constexpr const char *kRangeSequence = "VLM.R2000000001";
constexpr const char *kSingleSequence = "VLM.VLMBENCH_IDS";

using bench::Clock;
using bench::fail;

VL_REGINFO bench_registration()
{
  VL_REGINFO registration{};
  std::memcpy(registration.tag, "ReG", 4);
  registration.reg_id = kRegistrationId;
  std::strcpy(registration.owner, "VLM");
  std::strcpy(registration.table_name, "VLMBENCH_ROWS");
  std::strcpy(registration.rowid_column, "OBJECTID");
  registration.flags = 2;
  registration.minimum_id = 1;
  return registration;
}

// `ids` row ids in ranges of kCallSize; leftovers go back to the pipe.
int take_ranges(DB_INSTANCE *instance, uint32_t ids)
{
  const VL_REGINFO registration = bench_registration();
  uint32_t taken = 0;
  while (taken < ids) {
    uint32_t start = 0, count = 0;
    if (DBS_registration_get_rowid_range(instance, &registration, kCallSize, kCallSize, &start,
                                         &count) != 0) {
      return 1;
    }
    taken += count;
  }
  return 0;
}

// `ids` single NEXTVALs of one statement prepared once.
int take_singles(DB_INSTANCE *instance, uint32_t ids)
{
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.defines_requested = 1;
  uint32_t value = 0;
  const std::string sql = std::string("SELECT ") + kSingleSequence + ".NEXTVAL FROM dual";
  int failed =
      db_sda_prepare_stmt(&sda, sql.c_str()) != 0 ||
      db_sda_define_by_pos(&sda, 1, &value, sizeof value, SQLT_UIN, nullptr, nullptr, nullptr) != 0;
  for (uint32_t i = 0; i < ids && !failed; ++i)
    failed = db_sda_execute_and_fetch(&sda, 1) != 0;
  db_sda_free(&sda);
  return failed;
}

// Runs `work` in kProcesses processes that log in first; the seconds from
// the moment all are ready until the last has finished.
double run_processes(std::string &password, uint32_t ids, int (*work)(DB_INSTANCE *, uint32_t),
                     bool wipe_after)
{
  int ready[2], go[2];
  if (pipe(ready) != 0 || pipe(go) != 0)
    fail("pipe");
  std::vector<pid_t> children;
  for (int i = 0; i < kProcesses; ++i) {
    const pid_t child = fork();
    if (child < 0)
      fail("fork");
    if (child == 0) {
      close(ready[0]);
      close(go[1]);
      DB_INSTANCE *instance = bench::log_in(nullptr, password);
      char byte = 'r';
      if (write(ready[1], &byte, 1) != 1 || read(go[0], &byte, 1) != 1)
        _exit(1);
      const int status = work(instance, ids);
      DB_instance_close(instance);
      _exit(status);
    }
    children.push_back(child);
  }
  close(ready[1]);
  close(go[0]);
  for (int i = 0; i < kProcesses; ++i) {
    char byte = 0;
    if (read(ready[0], &byte, 1) != 1)
      fail("a process could not log in");
  }
  if (wipe_after)
    bench::wipe(password);
  const Clock::time_point start = Clock::now();
  const char bytes[kProcesses] = {};
  if (write(go[1], bytes, kProcesses) != kProcesses)
    fail("start");
  bool failed = false;
  for (pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    failed = failed || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
  }
  const double seconds = bench::seconds_since(start);
  close(ready[0]);
  close(go[1]);
  if (failed)
    fail("a process failed");
  return seconds;
}

void make_sequences(DB_INSTANCE *instance)
{
  for (const char *name : {kRangeSequence, kSingleSequence})
    DBS_sequence_delete(instance, name);
  if (DBS_sequence_create(instance, kRangeSequence, 1, kCallSize, DB_ROWID_MAXIMUM, 0,
                          DBS_SEQUENCE_DEFAULT_CACHE) != 0 ||
      DBS_sequence_create(instance, kSingleSequence, 1, 1, DB_ROWID_MAXIMUM, 0,
                          DBS_SEQUENCE_DEFAULT_CACHE) != 0 ||
      DBS_registration_clear_rowids(instance, kRegistrationId) != 0) {
    fail(std::string("set-up: ") + instance->error.err_msg1);
  }
}

} // namespace

int main(int argc, char **argv)
{
  bench::set_program("vlmrowids-bench");
  const uint32_t ids =
      argc > 1 ? static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10)) : 100000;
  if (ids == 0)
    fail("usage: vlmrowids-bench [ids per process]");
  std::string password = bench::read_password("the administrator's");
  DB_INSTANCE *admin = bench::log_in(nullptr, password);
  make_sequences(admin);

  const double singles = run_processes(password, ids, take_singles, false);
  const double ranges = run_processes(password, ids, take_ranges, true);

  DBS_registration_clear_rowids(admin, kRegistrationId);
  for (const char *name : {kRangeSequence, kSingleSequence})
    DBS_sequence_delete(admin, name);
  DB_instance_close(admin);

  const double total = static_cast<double>(ids) * kProcesses;
  std::printf("row ids: %d processes x %u\n", kProcesses, ids);
  std::printf("one NEXTVAL per id:             %8.3f s  %12.0f ids/s\n", singles, total / singles);
  std::printf("ranges of %u, increment %u:     %8.3f s  %12.0f ids/s\n", kCallSize, kCallSize,
              ranges, total / ranges);
  std::printf("ratio (ranges / single ids/s):  %8.3f\n", singles / ranges);
  return 0;
}
