#include "util/ids/uuid_state.h"

#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

class UuidGenerator : public ::testing::Test
{
protected:
  void SetUp() override
  {
    char pattern[] = "/tmp/vlm_uuid_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    path = dir + "/state.mmf";
  }
  void TearDown() override
  {
    if (generator != nullptr)
      VLS_UUID_free_generator(generator);
    std::filesystem::remove_all(dir);
  }
  // Creates the generator, skipping the test on a machine without a hardware address.
  void create()
  {
    const VL_ERROR_CODE rc = VLS_UUID_create_generator_at(path.c_str(), &generator);
    if (rc == -100)
      GTEST_SKIP() << "no network interface with a hardware address";
    ASSERT_EQ(rc, 0);
    ASSERT_NE(generator, nullptr);
  }
  VLS_UUID_STATE *state() { return static_cast<VLS_UUID_STATE *>(generator->state); }
  void write_file(const std::string &bytes)
  {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(fd);
  }

  std::string dir;
  std::string path;
  VL_UUIDGENERATOR *generator = nullptr;
};

std::string text_of(const VL_UUID &uuid)
{
  char text[VLS_UUID_STRING_LENGTH + 1];
  EXPECT_EQ(VLS_UUID_to_string(&uuid, text), 0);
  return text;
}

std::vector<VL_UUID> generate(VL_UUIDGENERATOR *generator, int32_t wanted)
{
  std::vector<VL_UUID> uuids(static_cast<size_t>(wanted));
  int32_t produced = -1;
  EXPECT_EQ(VLS_UUID_generate(generator, wanted, uuids.data(), &produced), 0);
  uuids.resize(static_cast<size_t>(produced));
  return uuids;
}

TEST(UuidText, PrintsFieldsUpperCaseWithVariantInClockByte)
{
  const uint16_t clock_seq = 0x1234;
  VL_UUID uuid = {0x0a1b2c3d, 0xbeef, 0x1fed, static_cast<uint8_t>(((clock_seq >> 8) & 0x3F) + 0x80),
                  static_cast<uint8_t>(clock_seq & 0xFF), {0x02, 0xfc, 0x00, 0xab, 0xcd, 0x01}};
  EXPECT_EQ(text_of(uuid), "{0A1B2C3D-BEEF-1FED-9234-02FC00ABCD01}");
}

TEST_F(UuidGenerator, ThreeThousandInOneCallAreDistinctVersionOneUuids)
{
  const mode_t old_mask = umask(0);
  create();
  umask(old_mask);
  if (IsSkipped())
    return;
  struct stat info;
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_size, VLS_UUID_STATE_SIZE);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(VLS_UUID_generator_ok(generator), 1);

  const auto uuids = generate(generator, 3000);
  ASSERT_EQ(uuids.size(), 3000u);
  std::set<std::string> seen;
  for (const VL_UUID &uuid : uuids) {
    EXPECT_EQ(uuid.time_hi_and_version & 0xF000, 0x1000);
    EXPECT_EQ(uuid.clock_seq_hi_and_reserved & 0xC0, 0x80);
    const std::string text = text_of(uuid);
    ASSERT_EQ(text.size(), 38u);
    for (char c : text)
      EXPECT_FALSE(std::islower(static_cast<unsigned char>(c))) << text;
    seen.insert(text);
  }
  EXPECT_EQ(seen.size(), 3000u);
}

TEST_F(UuidGenerator, TwoProcessesAtOnceNeverShareAUuid)
{
  create();
  if (IsSkipped())
    return;
  constexpr int32_t per_call = 3000;
  int pipes[2][2];
  pid_t children[2];
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(pipe(pipes[i]), 0);
    children[i] = fork();
    ASSERT_GE(children[i], 0);
    if (children[i] == 0) {
      VL_UUIDGENERATOR *own = nullptr;
      if (VLS_UUID_create_generator_at(path.c_str(), &own) != 0)
        _exit(1);
      std::vector<VL_UUID> uuids(per_call);
      int32_t produced = 0;
      if (VLS_UUID_generate(own, per_call, uuids.data(), &produced) != 0 || produced != per_call)
        _exit(2);
      const auto bytes = static_cast<ssize_t>(sizeof(VL_UUID) * per_call);
      _exit(write(pipes[i][1], uuids.data(), static_cast<size_t>(bytes)) == bytes ? 0 : 3);
    }
    close(pipes[i][1]);
  }
  std::set<std::string> seen;
  for (int i = 0; i < 2; ++i) {
    std::vector<VL_UUID> uuids(per_call);
    size_t got = 0;
    auto *bytes = reinterpret_cast<char *>(uuids.data());
    for (ssize_t n; got < sizeof(VL_UUID) * per_call &&
                    (n = read(pipes[i][0], bytes + got, sizeof(VL_UUID) * per_call - got)) > 0;)
      got += static_cast<size_t>(n);
    close(pipes[i][0]);
    int status = 0;
    ASSERT_EQ(waitpid(children[i], &status, 0), children[i]);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ASSERT_EQ(got, sizeof(VL_UUID) * per_call);
    for (const VL_UUID &uuid : uuids)
      seen.insert(text_of(uuid));
  }
  EXPECT_EQ(seen.size(), 2u * per_call);
}

TEST_F(UuidGenerator, StateFileOfWrongSizeOrAllZerosIsRebuilt)
{
  for (const std::string &content : {std::string(), std::string(100, 'x'),
                                     std::string(VLS_UUID_STATE_SIZE, '\0')}) {
    SCOPED_TRACE(content.size());
    write_file(content);
    create();
    if (IsSkipped())
      return;
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_size, VLS_UUID_STATE_SIZE);
    EXPECT_EQ(state()->limit, 1024);
    EXPECT_GE(state()->clock_seq, 1);
    EXPECT_LE(state()->clock_seq, 16383);
    EXPECT_NE(state()->last_time, 0u);
    VLS_UUID_free_generator(generator);
    generator = nullptr;
  }
}

TEST_F(UuidGenerator, DamagedRandomIndexInStateFileIsHarmless)
{
  std::string content(VLS_UUID_STATE_SIZE, 'x');
  const int32_t index = INT32_MIN;
  std::memcpy(content.data() + offsetof(VLS_UUID_STATE, random) +
                  offsetof(VLS_RANDOM_STATE, index),
              &index, sizeof index);
  write_file(content);
  create();
  if (IsSkipped())
    return;
  EXPECT_EQ(generate(generator, 3).size(), 3u);
  EXPECT_GE(state()->random.index, 0);
  EXPECT_LE(state()->random.index, VLS_RANDOM_WORDS);
}

TEST_F(UuidGenerator, RefusesSymbolicLinkAndDirectory)
{
  const std::string target = dir + "/target";
  write_file("");
  ASSERT_EQ(rename(path.c_str(), target.c_str()), 0);
  ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0);
  EXPECT_EQ(VLS_UUID_create_generator_at(path.c_str(), &generator), -79);
  EXPECT_EQ(generator, nullptr);
  EXPECT_EQ(VLS_UUID_create_generator_at(dir.c_str(), &generator), -79);
  EXPECT_EQ(generator, nullptr);
}

// Another user who creates the state file first, or a file others may
// write, must not be taken (nor deny the generation of other users: each
// has a state of their own).
TEST_F(UuidGenerator, RefusesAStateFileOthersControl)
{
  write_file("");
  ASSERT_EQ(chmod(path.c_str(), 0666), 0);
  EXPECT_EQ(VLS_UUID_create_generator_at(path.c_str(), &generator), -79);
  EXPECT_EQ(generator, nullptr);
  if (geteuid() != 0)
    GTEST_SKIP() << "a file of another user needs root to plant";
  ASSERT_EQ(chmod(path.c_str(), 0600), 0);
  ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
  EXPECT_EQ(VLS_UUID_create_generator_at(path.c_str(), &generator), -79);
  EXPECT_EQ(generator, nullptr);
}

TEST_F(UuidGenerator, EachUserHasAStateFileOfTheirOwn)
{
  const char *saved = std::getenv("HOME");
  const std::string saved_home = saved != nullptr ? saved : "";
  const std::string in_tmp = "/tmp/.vlm_uuid_state." + std::to_string(geteuid());
  setenv("HOME", dir.c_str(), 1);
  EXPECT_EQ(VLS_UUID_state_file_path(), dir + "/.vlm_uuid_state");
  const VL_ERROR_CODE rc = VLS_UUID_create_generator(&generator);
  if (rc != -100) {
    ASSERT_EQ(rc, 0);
    struct stat info;
    ASSERT_EQ(stat((dir + "/.vlm_uuid_state").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
  }
  unsetenv("HOME");
  EXPECT_EQ(VLS_UUID_state_file_path(), in_tmp);
  if (geteuid() == 0) {
    // A home folder of someone else is not the caller's.
    ASSERT_EQ(chown(dir.c_str(), 65534, 65534), 0);
    setenv("HOME", dir.c_str(), 1);
    EXPECT_EQ(VLS_UUID_state_file_path(), in_tmp);
    ASSERT_EQ(chown(dir.c_str(), 0, 0), 0);
  }
  if (saved != nullptr)
    setenv("HOME", saved_home.c_str(), 1);
  else
    unsetenv("HOME");
}

TEST_F(UuidGenerator, AnotherNodeMovesClockSequenceFar)
{
  create();
  if (IsSkipped())
    return;
  uint8_t real_node[6];
  std::memcpy(real_node, state()->node, 6);
  const uint16_t before = state()->clock_seq;
  std::memset(state()->node, 0x5A, 6);
  const auto uuids = generate(generator, 1);
  ASSERT_EQ(uuids.size(), 1u);
  EXPECT_GT(std::abs(static_cast<int>(state()->clock_seq) - static_cast<int>(before)), 999);
  EXPECT_EQ(std::memcmp(state()->node, real_node, 6), 0);
  EXPECT_EQ(std::memcmp(uuids[0].node, real_node, 6), 0);
}

TEST_F(UuidGenerator, ExhaustedTickWaitsForTheClockInsteadOfFailing)
{
  create();
  if (IsSkipped())
    return;
  state()->limit = 0; // every repeat of a clock reading is exhausted
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    const auto uuids = generate(generator, 1);
    ASSERT_EQ(uuids.size(), 1u);
    seen.insert(text_of(uuids[0]));
  }
  EXPECT_EQ(seen.size(), 200u);
}

} // namespace
