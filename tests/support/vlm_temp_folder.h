// A fresh private folder for one test: made by mkdtemp under $TMPDIR (or
// /tmp), so no other user can have put anything in it, and removed with
// everything in it when the object goes.
#ifndef VLM_TESTS_SUPPORT_TEMP_FOLDER_H
#define VLM_TESTS_SUPPORT_TEMP_FOLDER_H

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

class VlmTempFolder
{
public:
  explicit VlmTempFolder(const std::string &prefix = "vlm-test")
  {
    const char *base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/" +
                          prefix + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
      throw std::runtime_error("mkdtemp " + pattern);
    path_ = pattern;
  }
  ~VlmTempFolder()
  {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  VlmTempFolder(const VlmTempFolder &) = delete;
  VlmTempFolder &operator=(const VlmTempFolder &) = delete;

  const std::string &path() const
  {
    return path_;
  }
  // A path in the folder.
  std::string file(const std::string &name) const
  {
    return path_ + "/" + name;
  }

private:
  std::string path_;
};

#endif
