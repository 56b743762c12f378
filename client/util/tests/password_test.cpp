#include "vlm_env.h"
#include "vlm_password.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdio_ext.h>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <pthread.h>
#include <csignal>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace
{

std::string repack(const char *password, int32_t release)
{
  std::string out(strlen(password) + VLS_SCRAMBLE_EXTRA, 'x');
  const int32_t length = VLS_string_repack(password, release, out.data());
  EXPECT_GE(length, 0);
  EXPECT_EQ(strlen(out.c_str()), static_cast<size_t>(length));
  out.resize(static_cast<size_t>(length));
  return out;
}

TEST(Scrambler, RoundTripKeepsPasswordAndStamp)
{
  for (const char *password : {"s3cr", "hunter", "a", "\xff\x01~ \x7f long pass phrase"}) {
    for (int32_t release : {0, 83001, 91003}) {
      SCOPED_TRACE(std::string(password) + " " + std::to_string(release));
      const auto before = static_cast<uint32_t>(time(nullptr));
      const std::string scrambled = repack(password, release);
      const auto after = static_cast<uint32_t>(time(nullptr));
      ASSERT_EQ(scrambled.size(), strlen(password) + 10);
      EXPECT_EQ(scrambled.find('\0'), std::string::npos);
      EXPECT_TRUE(isupper(static_cast<unsigned char>(scrambled.back())));
      if (strlen(password) >= 4) { // a short one can turn up by chance
        EXPECT_EQ(scrambled.find(password), std::string::npos);
      }

      std::string plain(scrambled.size() + 1, 'x');
      uint32_t stamp = 1;
      EXPECT_EQ(VLS_string_unpack(scrambled.c_str(), release, plain.data(), &stamp),
                static_cast<int32_t>(strlen(password)));
      EXPECT_STREQ(plain.c_str(), password);
      EXPECT_GE(stamp, before);
      EXPECT_LE(stamp, after);
    }
  }
}

TEST(Scrambler, FiveCharactersGiveFifteenBytes)
{
  EXPECT_EQ(repack("abcde", 91003).size(), 15u);
}

TEST(Scrambler, SamePasswordScramblesDifferently)
{
  const std::string first = repack("secret", 0);
  std::string second;
  for (int attempt = 0; attempt < 5 && (second.empty() || second == first); ++attempt)
    second = repack("secret", 0);
  EXPECT_NE(first, second);
  char plain[32];
  EXPECT_EQ(VLS_string_net2mem(second.c_str(), plain, nullptr), 6);
  EXPECT_STREQ(plain, "secret");
}

TEST(Scrambler, VariantsDiffer)
{
  // A text scrambled for a new peer does not unscramble as an old one.
  const std::string scrambled = repack("password1", 91003);
  char plain[32];
  VLS_string_unpack(scrambled.c_str(), 0, plain, nullptr);
  EXPECT_STRNE(plain, "password1");
  EXPECT_EQ(VLS_string_unpack(scrambled.c_str(), 95000, plain, nullptr), 9);
  EXPECT_STREQ(plain, "password1");
}

TEST(Scrambler, EmptyAndShortTexts)
{
  char out[32] = "junk";
  EXPECT_EQ(VLS_string_mem2net("", out), 0);
  EXPECT_STREQ(out, "");
  uint32_t stamp = 7;
  strcpy(out, "junk");
  EXPECT_EQ(VLS_string_net2mem("", out, &stamp), 0);
  EXPECT_STREQ(out, "");
  // Too short to hold a stamp and one character.
  for (const char *text : {"A", "AB", "ABCDEFGHIJ"}) {
    strcpy(out, "junk");
    EXPECT_EQ(VLS_string_net2mem(text, out, &stamp), 0) << text;
    EXPECT_STREQ(out, "");
  }
}

TEST(Scrambler, ClientKeySetting)
{
  char key[VLS_CLIENT_KEY_SIZE];
  unsetenv(VLS_CLIENT_KEY_SETTING);
  EXPECT_EQ(Ovra_get_jclient_key(key), 0);
  const std::string built_in = key;
  EXPECT_EQ(built_in.size(), 8u);

  setenv(VLS_CLIENT_KEY_SETTING, "k3y", 1);
  Ovra_get_jclient_key(key);
  EXPECT_STREQ(key, "k3y");
  setenv(VLS_CLIENT_KEY_SETTING, "far-too-long", 1);
  Ovra_get_jclient_key(key);
  EXPECT_EQ(built_in, key);
  unsetenv(VLS_CLIENT_KEY_SETTING);
}

// Runs the entry with standard input redirected to a terminal or a file
// that holds `typed`.
class PasswordEntry : public testing::Test
{
protected:
  void SetUp() override
  {
    saved_stdin_ = dup(STDIN_FILENO);
  }
  void TearDown() override
  {
    dup2(saved_stdin_, STDIN_FILENO);
    close(saved_stdin_);
    if (master_ >= 0)
      close(master_);
  }

  // Returns false when no pseudo-terminal is available.
  bool type_on_terminal(const std::string &typed)
  {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
      return false;
    const int slave = open(ptsname(master_), O_RDWR | O_NOCTTY);
    if (slave < 0)
      return false;
    dup2(slave, STDIN_FILENO);
    close(slave);
    // Typed before the entry starts: the entry's flush would drop it, so
    // the bytes are sent from a helper thread once raw mode is on.
    typed_ = typed;
    return true;
  }

  int32_t enter(char *buffer, int32_t maximum)
  {
    std::thread typist([this] {
      for (int i = 0; i < 2000; ++i) {
        struct termios mode;
        if (tcgetattr(master_, &mode) == 0 && (mode.c_lflag & ECHO) == 0)
          break;
        usleep(5000);
      }
      if (interrupt_) {
        usleep(50000); // let the entry block in its read
        pthread_kill(*interrupt_, SIGUSR1);
        usleep(50000);
      }
      (void)!write(master_, typed_.data(), typed_.size());
    });
    const int32_t result = VLS_get_password(buffer, maximum);
    typist.join();
    return result;
  }

  int saved_stdin_ = -1;
  int master_ = -1;
  std::string typed_;
  std::optional<pthread_t> interrupt_; // signalled before typing
};

TEST_F(PasswordEntry, TerminalLineDoesNotCountTheZero)
{
  if (!type_on_terminal("abc\n"))
    GTEST_SKIP() << "no pseudo-terminal";
  char buffer[16];
  EXPECT_EQ(enter(buffer, sizeof buffer), 3);
  EXPECT_STREQ(buffer, "abc");
}

// A signal that interrupts the wait for a key does not end the entry.
TEST_F(PasswordEntry, TerminalEntrySurvivesAnInterruptingSignal)
{
  if (!type_on_terminal("abc\n"))
    GTEST_SKIP() << "no pseudo-terminal";
  struct sigaction action = {};
  action.sa_handler = [](int) {};
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0; // no restart: the read fails with EINTR
  struct sigaction saved;
  ASSERT_EQ(sigaction(SIGUSR1, &action, &saved), 0);
  interrupt_ = pthread_self();
  char buffer[16];
  EXPECT_EQ(enter(buffer, sizeof buffer), 3);
  EXPECT_STREQ(buffer, "abc");
  sigaction(SIGUSR1, &saved, nullptr);
}

TEST_F(PasswordEntry, TerminalFullBufferKeepsMaximumMinusOne)
{
  if (!type_on_terminal("abcdefgh"))
    GTEST_SKIP() << "no pseudo-terminal";
  char buffer[5];
  EXPECT_EQ(enter(buffer, sizeof buffer), 4);
  EXPECT_STREQ(buffer, "abcd");
}

TEST_F(PasswordEntry, CtrlCCancelsWithoutEndingTheProcess)
{
  if (!type_on_terminal("ab\x03"))
    GTEST_SKIP() << "no pseudo-terminal";
  char buffer[16];
  EXPECT_EQ(enter(buffer, sizeof buffer), -1);
  EXPECT_STREQ(buffer, "");
}

TEST_F(PasswordEntry, RedirectedInputReadsTheFirstLine)
{
  char path[] = "/tmp/vlm_password_XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, "tiger\nsecond\n", 13), 13);
  lseek(fd, 0, SEEK_SET);
  dup2(fd, STDIN_FILENO);
  close(fd);
  unlink(path);
  clearerr(stdin);
  char buffer[16];
  EXPECT_EQ(VLS_get_password(buffer, sizeof buffer), 5);
  EXPECT_STREQ(buffer, "tiger");
}

// A line longer than the buffer is cut; its rest is not taken as the next
// answer.
TEST_F(PasswordEntry, RedirectedOverlongLineLeavesNoRestBehind)
{
  char path[] = "/tmp/vlm_password_XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  const std::string typed = std::string(5000, 'p') + "\nsecond\n";
  ASSERT_EQ(write(fd, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  lseek(fd, 0, SEEK_SET);
  dup2(fd, STDIN_FILENO);
  close(fd);
  unlink(path);
  __fpurge(stdin);
  clearerr(stdin);
  char buffer[8];
  EXPECT_EQ(S_read_password(buffer, sizeof buffer), 7);
  EXPECT_STREQ(buffer, "ppppppp");
  EXPECT_EQ(S_read_password(buffer, sizeof buffer), 6);
  EXPECT_STREQ(buffer, "second");
  __fpurge(stdin);
}

} // namespace
