// Connect strings resolved through the connect-target file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include "client/connect_target.h"
#include "vlm_temp_folder.h"

namespace vlmoci {
namespace {

// $VLMHOME set to a fresh folder for the life of the object.
class Home {
 public:
  Home() {
    const char* old = std::getenv("VLMHOME");
    if (old) old_ = old;
    setenv("VLMHOME", folder_.path().c_str(), 1);
    std::filesystem::create_directory(folder_.file("etc"));
  }
  ~Home() {
    if (old_) setenv("VLMHOME", old_->c_str(), 1);
    else unsetenv("VLMHOME");
  }
  std::string file() const { return folder_.file("etc/pgconnect.conf"); }

 private:
  VlmTempFolder folder_;
  std::optional<std::string> old_;
};

// Only a regular file is read: a pipe without a writer held the lookup
// forever, and a device such as /dev/zero was read until memory ran out.
TEST(ConnectTarget, OnlyARegularFileIsRead) {
  const struct {
    const char* what;
    void (*make)(const std::string& path);
    int32_t code;
  } cases[] = {
      {"regular file",
       [](const std::string& path) {
         std::ofstream(path) << "# targets\nother = host=a\nMyDb = host=h port=5\n";
       },
       0},
      {"pipe", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, 12154},
      {"device",
       [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); },
       12154},
  };
  for (const auto& c : cases) {
    const Home home;
    c.make(home.file());
    ConnectTarget target;
    EXPECT_EQ(resolve_connect_string("mydb", target).code, c.code) << c.what;
    if (c.code == 0) {
      EXPECT_EQ(target.settings,
                (std::vector<std::pair<std::string, std::string>>{{"host", "h"}, {"port", "5"}}));
    }
  }
}

}  // namespace
}  // namespace vlmoci
