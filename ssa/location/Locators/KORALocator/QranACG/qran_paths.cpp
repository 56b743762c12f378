// Street database paths from a locator's properties, confined to the
// geocoding folders.
#include "QranACG/qran_paths.h"
#include "Src/korageo_library.h"

#include "le_env.h"
#include "le_status.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace korageo
{
namespace
{

namespace fs = std::filesystem;

const char *const kPathLabel = "ssa/location/Locators/KORALocator/QranACG/QranACG";
constexpr int32_t kMaxPath = 254;

std::vector<std::string> allowed_folders()
{
  std::vector<std::string> named;
  const char *setting = std::getenv(KORAGEO_GEOCODE_FOLDERS_VARIABLE);
  if (setting != nullptr && setting[0] != '\0') {
    const std::string text = setting;
    size_t start = 0;
    while (start <= text.size()) {
      size_t end = text.find(':', start);
      if (end == std::string::npos)
        end = text.size();
      if (end > start)
        named.push_back(text.substr(start, end - start));
      start = end + 1;
    }
  } else if (const char *home = std::getenv("VLMHOME"); home != nullptr && home[0] != '\0') {
    named.push_back(std::string(home) + "/geocode");
  }
  std::vector<std::string> folders;
  for (const std::string &folder : named) {
    std::error_code error;
    const fs::path canonical = fs::canonical(fs::path(folder), error);
    if (!error && folder[0] == '/')
      folders.push_back(canonical.string());
  }
  return folders;
}

// The path with the symbolic links of its existing part followed lies in
// one of the folders.
bool inside_allowed_folder(const char *path)
{
  if (path[0] != '/')
    return false;
  std::error_code error;
  const std::string target =
      fs::weakly_canonical(fs::path(path), error).lexically_normal().string();
  if (error)
    return false;
  for (const std::string &folder : allowed_folders()) {
    const std::string prefix = folder.back() == '/' ? folder : folder + "/";
    if (target.compare(0, prefix.size(), prefix) == 0)
      return true;
  }
  return false;
}

} // namespace

int32_t get_full_path(const char *file, const char *folder, char *buffer, int32_t size)
{
  if (file == nullptr || buffer == nullptr || size < 1)
    return -65;
  char expanded[256] = "";
  if (expand_environment_variables(file, expanded, sizeof expanded) != 0)
    return -1;
  std::string path = expanded;
  if (folder != nullptr && folder[0] != '\0' && expanded[0] != '/') {
    char expanded_folder[256] = "";
    if (expand_environment_variables(folder, expanded_folder, sizeof expanded_folder) != 0)
      return -1;
    path = expanded_folder;
    if (path.empty() || path.back() != '/')
      path += '/';
    path += expanded;
  }
  if (path.size() > static_cast<size_t>(kMaxPath) || path.size() >= static_cast<size_t>(size))
    return -1;
  std::memcpy(buffer, path.c_str(), path.size() + 1);
  return 0;
}

int32_t get_ref_file_from_properties(int32_t count, LE_PROPERTY **properties, char *buffer,
                                     int32_t size)
{
  char file[LE_PROPERTY_VALUE_BUFFER] = "";
  char folder[LE_PROPERTY_VALUE_BUFFER] = "";
  if (_LE_get_single_property(count, properties, "Ref.File", file) != 0)
    return trace_failed_check(kPathLabel, __LINE__, "Ref.File", LE_PROPERTY_NOT_FOUND, "Ref.File");
  if (_LE_get_single_property(count, properties, "DefaultPath", folder) != 0)
    folder[0] = '\0';
  const int32_t status = get_full_path(file, folder, buffer, size);
  return status != 0 ? trace_failed_check(kPathLabel, __LINE__, "get_full_path", status, file) : 0;
}

int32_t street_database_path(int32_t count, LE_PROPERTY **properties, char *path, char *given)
{
  given[0] = '\0';
  char file[LE_PROPERTY_VALUE_BUFFER] = "";
  if (_LE_get_single_property(count, properties, "Ref.File", file) == 0) {
    std::strncpy(given, file, 255);
    given[255] = '\0';
  }
  const int32_t status = get_ref_file_from_properties(count, properties, path, 256);
  if (status != 0)
    return status;
  if (guarded([&] { return inside_allowed_folder(path) ? 1 : 0; }) == 1)
    return 0;
  return trace_failed_check(kPathLabel, __LINE__, "inside a geocoding folder",
                            LE_QRANACG_CANNOT_LOAD_QRN_FILE, given);
}

} // namespace korageo
