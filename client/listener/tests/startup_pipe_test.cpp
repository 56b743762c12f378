// Start-up pipes: value images, waits, the opening of the far ends and the
// private FIFO pair.
#include "vlm_startup_pipe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <dirent.h>
#include <string>
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

using Bytes = std::vector<unsigned char>;

struct Pipe {
  int read_end = -1, write_end = -1;
  Pipe()
  {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    read_end = fds[0];
    write_end = fds[1];
  }
  ~Pipe()
  {
    close_write();
    if (read_end >= 0)
      close(read_end);
  }
  void close_write()
  {
    if (write_end >= 0)
      close(write_end);
    write_end = -1;
  }
  Bytes drain()
  {
    close_write();
    Bytes out;
    unsigned char byte;
    while (read(read_end, &byte, 1) == 1)
      out.push_back(byte);
    return out;
  }
};

int open_descriptors()
{
  int count = 0;
  DIR *dir = opendir("/proc/self/fd");
  while (readdir(dir) != nullptr)
    ++count;
  closedir(dir);
  return count;
}

TEST(StartupPipe, StringImages)
{
  struct Case {
    const char *text;
    Bytes image;
  };
  const Case cases[] = {
      {"", {0, 0, 0, 0}},
      {"abc", {4, 0, 0, 0, 'a', 'b', 'c', 0}},
  };
  for (const Case &c : cases) {
    Pipe pipe;
    ASSERT_EQ(LO_write_string(pipe.write_end, c.text), 0);
    EXPECT_EQ(pipe.drain(), c.image) << c.text;

    Pipe back;
    write(back.write_end, c.image.data(), c.image.size());
    char buffer[LO_STRING_SIZE];
    memset(buffer, 'X', sizeof buffer);
    ASSERT_EQ(LO_read_string(back.read_end, buffer), 0);
    EXPECT_STREQ(buffer, c.text);
  }
}

TEST(StartupPipe, NumbersRoundTripAndShortReadsFail)
{
  Pipe pipe;
  ASSERT_EQ(LO_write_long(pipe.write_end, -123456), 0);
  ASSERT_EQ(LO_write_short(pipe.write_end, -2), 0);
  ASSERT_EQ(LO_write_long(pipe.write_end, 7), 0);
  int32_t value = 0;
  int16_t small = 0;
  ASSERT_EQ(LO_read_long(pipe.read_end, &value), 0);
  EXPECT_EQ(value, -123456);
  ASSERT_EQ(LO_read_short(pipe.read_end, &small), 0);
  EXPECT_EQ(small, -2);
  ASSERT_EQ(LO_read_short(pipe.read_end, &small), 0); // half of the long
  pipe.close_write();
  EXPECT_EQ(LO_read_short(pipe.read_end, &small), 0);
  EXPECT_EQ(LO_read_long(pipe.read_end, &value), -1); // end of file
}

TEST(StartupPipe, StringsLongerThanTheBufferOrCutShortAreRefused)
{
  {
    Pipe pipe;
    const int32_t length = LO_STRING_SIZE + 1;
    write(pipe.write_end, &length, 4);
    std::thread writer([&] {
      std::string body(length, 'a');
      write(pipe.write_end, body.data(), body.size());
      LO_write_long(pipe.write_end, 99);
    });
    char buffer[LO_STRING_SIZE];
    EXPECT_EQ(LO_read_string(pipe.read_end, buffer), -1);
    writer.join();
    int32_t next = 0;
    ASSERT_EQ(LO_read_long(pipe.read_end, &next), 0); // the stream stays in step
    EXPECT_EQ(next, 99);
  }
  Pipe cut;
  const unsigned char partial[] = {9, 0, 0, 0, 'a', 'b'};
  write(cut.write_end, partial, sizeof partial);
  cut.close_write();
  char buffer[LO_STRING_SIZE];
  EXPECT_EQ(LO_read_string(cut.read_end, buffer), -1);
}

TEST(StartupPipe, WaitingForData)
{
  Pipe pipe;
  EXPECT_EQ(LO_wait_for_client(pipe.read_end, getpid(), 0), 0);
  std::thread writer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    LO_write_long(pipe.write_end, 1);
  });
  EXPECT_EQ(LO_wait_for_client(pipe.read_end, getpid(), 10), 1);
  writer.join();
  EXPECT_EQ(LO_wait_for_client(pipe.read_end, getpid(), 0), 1);

  const int read_end = dup(pipe.read_end);
  EXPECT_EQ(LO_disconnect(read_end), 0);
  EXPECT_EQ(LO_wait_for_client(pipe.read_end, getpid(), 0), 0); // the waiting bytes are gone
}

// A process that holds many descriptors gets numbers beyond the fixed
// descriptor sets of select; waiting on one must still work.
TEST(StartupPipe, WaitingOnADescriptorBeyondTheSelectLimit)
{
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
  const rlimit saved = limit;
  const int high = FD_SETSIZE + 100;
  if (limit.rlim_cur <= static_cast<rlim_t>(high)) {
    limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, high + 1);
    if (limit.rlim_cur <= static_cast<rlim_t>(high) || setrlimit(RLIMIT_NOFILE, &limit) != 0)
      GTEST_SKIP() << "cannot open descriptors beyond " << FD_SETSIZE;
  }
  Pipe pipe;
  ASSERT_EQ(dup2(pipe.read_end, high), high);
  EXPECT_EQ(LO_wait_for_client(high, getpid(), 0), 0);
  LO_write_long(pipe.write_end, 7);
  EXPECT_EQ(LO_wait_for_client(high, getpid(), 1), 1);
  EXPECT_EQ(LO_disconnect(high), 0);
  EXPECT_EQ(LO_wait_for_client(pipe.read_end, getpid(), 0), 0); // drained
  setrlimit(RLIMIT_NOFILE, &saved);
}

TEST(StartupPipe, PrivatePairCarriesValuesBothWays)
{
  LO_PIPE_PAIR pair;
  ASSERT_EQ(LO_create_pipes("12_34_56", &pair), 0);
  struct stat info {
  };
  ASSERT_EQ(stat(pair.folder, &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(info.st_uid, getuid());
  for (const char *fifo : {pair.client_to_server, pair.server_to_client}) {
    ASSERT_EQ(stat(fifo, &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
  }
  EXPECT_EQ(std::string(pair.client_to_server),
            std::string(pair.folder) + "/vlm_client_to_server_FIFO_12_34_56");

  LO_PIPE_PAIR other;
  ASSERT_EQ(LO_create_pipes("12_34_56", &other), 0);
  EXPECT_STRNE(pair.folder, other.folder);
  EXPECT_EQ(LO_remove_pipes(&other), 0);

  int worker_write = -1, worker_read = -1;
  ASSERT_EQ(
      LO_open_client(pair.server_to_client, pair.client_to_server, &worker_write, &worker_read), 0);
  ASSERT_EQ(LO_write_string(pair.client_to_server_fd, "home"), 0);
  char text[LO_STRING_SIZE];
  ASSERT_EQ(LO_read_string(worker_read, text), 0);
  EXPECT_STREQ(text, "home");
  ASSERT_EQ(LO_write_long(worker_write, -51), 0);
  ASSERT_EQ(LO_wait_for_client(pair.server_to_client_fd, getpid(), 5), 1);
  int32_t status = 0;
  ASSERT_EQ(LO_read_long(pair.server_to_client_fd, &status), 0);
  EXPECT_EQ(status, -51);
  EXPECT_EQ(LO_close(worker_write), 0);
  EXPECT_EQ(LO_close(worker_read), 0);

  const std::string folder = pair.folder;
  EXPECT_EQ(LO_remove_pipes(&pair), 0);
  EXPECT_NE(access(folder.c_str(), F_OK), 0);
}

TEST(StartupPipe, OpenLeavesNothingOpenOnFailure)
{
  LO_PIPE_PAIR pair;
  ASSERT_EQ(LO_create_pipes("x", &pair), 0);
  const int before = open_descriptors();
  int w = -1, r = -1;
  const std::string missing = std::string(pair.folder) + "/missing";
  EXPECT_EQ(LO_open_client(missing.c_str(), pair.client_to_server, &w, &r), -1);
  EXPECT_EQ(open_descriptors(), before);
  EXPECT_EQ(LO_open_client(pair.server_to_client, missing.c_str(), &w, &r), -1);
  EXPECT_EQ(open_descriptors(), before);
  EXPECT_EQ(LO_remove_pipes(&pair), 0);
}

} // namespace
