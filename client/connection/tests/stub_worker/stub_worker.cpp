// The stub worker library (see stub_worker.h).
#include "stub_worker/stub_worker.h"
#include "vlm_direct_connect.h"
#include "vlm_password.h"
#include "vlm_startup_pipe.h"

#include <mutex>
#include <unistd.h>

namespace
{

std::mutex mutex;
stub::Plan plan;
stub::Seen seen;

void record(const std::function<void(stub::Seen &)> &change)
{
  std::lock_guard lock(mutex);
  change(seen);
}

// Reads the start values in the order the client writes them.
bool read_start_values(int fd)
{
  std::vector<char> text(LO_STRING_SIZE, '\0');
  stub::Seen values;
  int32_t zero = 0;
  if (LO_read_string(fd, text.data()) != 0)
    return false;
  std::vector<char> clear(LO_STRING_SIZE, '\0');
  uint32_t stamp = 0;
  if (VLS_string_unpack(text.data(), VLS_DIRECT_SCRAMBLE_RELEASE, clear.data(), &stamp) < 0)
    return false;
  values.password = clear.data();
  if (LO_read_long(fd, &values.client_kind) != 0 || LO_read_long(fd, &zero) != 0 ||
      LO_read_string(fd, text.data()) != 0)
    return false;
  values.home = text.data();
  if (LO_read_long(fd, &values.client_pid) != 0 || LO_read_long(fd, &zero) != 0 ||
      LO_read_string(fd, text.data()) != 0)
    return false;
  values.product = text.data();
  int32_t time = 0;
  if (LO_read_long(fd, &values.read_only_status) != 0 || LO_read_long(fd, &time) != 0 ||
      LO_read_string(fd, text.data()) != 0)
    return false;
  values.system_name = text.data();
  if (LO_read_string(fd, text.data()) != 0)
    return false;
  values.node_name = text.data();
  record([&](stub::Seen &s) {
    s.password = values.password;
    s.client_kind = values.client_kind;
    s.home = values.home;
    s.client_pid = values.client_pid;
    s.product = values.product;
    s.read_only_status = values.read_only_status;
    s.system_name = values.system_name;
    s.node_name = values.node_name;
    s.start_values_read = true;
  });
  return true;
}

// Waits until the client closes its end of the FIFO.
void wait_for_end(int fd)
{
  char byte = 0;
  while (read(fd, &byte, 1) > 0) {
  }
}

void answer_and_serve(const stub::Plan &how, int in, int out, CHANLSYS *channel)
{
  switch (how.answer) {
  case stub::Answer::Success: {
    const auto answer = [&] {
      const bool answered = LO_write_long(out, 0) == 0 && LO_write_long(out, 1) == 0 &&
                            LO_write_long(out, 2) == 0 && LO_write_long(out, getpid()) == 0 &&
                            LO_write_string(out, how.user.c_str()) == 0;
      LO_close(in);
      LO_close(out);
      return answered;
    };
    if (how.serve)
      how.serve(channel, answer);
    else
      answer();
    return;
  }
  case stub::Answer::DbmsError:
    LO_write_long(out, -51);
    LO_write_long(out, how.dbms_code);
    LO_write_string(out, how.message1.c_str());
    LO_write_string(out, how.message2.c_str());
    break;
  case stub::Answer::Nothing:
    wait_for_end(in);
    break;
  case stub::Answer::Truncated:
    LO_write_long(out, 0);
    LO_write_long(out, 1);
    wait_for_end(in);
    break;
  }
  LO_close(in);
  LO_close(out);
}

} // namespace

extern "C" void stub_worker_configure(const stub::Plan &next)
{
  std::lock_guard lock(mutex);
  plan = next;
  seen = stub::Seen{};
}

extern "C" void stub_worker_seen(stub::Seen *out)
{
  std::lock_guard lock(mutex);
  *out = seen;
}

extern "C" void *S_vlmworker_main(void *start_record)
{
  const auto *start = static_cast<VLS_SERVER_THREAD_ARGS *>(start_record);
  char folder[4096] = {};
  const bool have_folder = getcwd(folder, sizeof folder) != nullptr;
  stub::Plan how;
  {
    std::lock_guard lock(mutex);
    how = plan;
    seen.started = true;
    seen.argv.assign(start->argv, start->argv + start->argc);
    seen.working_folder = have_folder ? folder : "";
  }
  CHANLSYS *channel = start->channel;
  // The record is the client's until the answer: copy the FIFO paths now.
  const std::string to_client = start->argv[7];
  const std::string to_server = start->argv[8];
  int in = -1;
  int out = -1;
  if (LO_open_client(to_client.c_str(), to_server.c_str(), &out, &in) == 0) {
    if (read_start_values(in))
      answer_and_serve(how, in, out, channel);
    else {
      LO_close(in);
      LO_close(out);
    }
  }
  record([](stub::Seen &s) { s.ended = true; });
  return nullptr;
}
