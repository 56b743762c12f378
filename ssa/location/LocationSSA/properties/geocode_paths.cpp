// Confining the paths of locator properties to the geocoding folders.
#include "properties/geocode_paths.h"

#include "entry/ssa_trace.h"
#include "le_env.h"
#include "le_status.h"
#include "le_text.h"
#include "properties/property_values.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace
{

namespace fs = std::filesystem;

constexpr const char *LABEL = "ssa/location/LocationSSA/GeocodePaths";
constexpr int32_t kPathBuffer = 4096;

std::vector<std::string> split(const std::string &text, char separator)
{
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(separator, start);
    if (end == std::string::npos)
      end = text.size();
    std::string part = text.substr(start, end - start);
    while (!part.empty() && (part.back() == ' ' || part.back() == '\t'))
      part.pop_back();
    size_t first = part.find_first_not_of(" \t");
    if (first != std::string::npos)
      parts.push_back(part.substr(first));
    start = end + 1;
  }
  return parts;
}

// The path with symbolic links of its existing part followed and the rest
// normalised; empty for a relative path or on failure.
std::string resolved(const std::string &path)
{
  if (path.empty() || path[0] != '/')
    return {};
  std::error_code error;
  const fs::path canonical = fs::weakly_canonical(fs::path(path), error);
  if (error)
    return {};
  return canonical.lexically_normal().string();
}

std::string home_geocode_folder()
{
  const char *home = getenv("VLMHOME");
  if (home == nullptr || home[0] == '\0')
    return {};
  std::string folder = home;
  if (folder.back() != '/')
    folder += '/';
  return folder + "geocode";
}

std::vector<std::string> allowed_folders()
{
  std::vector<std::string> folders;
  const char *setting = getenv(SSA_GEOCODE_FOLDERS_VARIABLE);
  const std::vector<std::string> named = setting != nullptr && setting[0] != '\0'
                                             ? split(setting, ':')
                                             : std::vector<std::string>{home_geocode_folder()};
  for (const std::string &folder : named) {
    std::error_code error;
    const fs::path canonical = fs::canonical(fs::path(folder), error);
    if (!error && folder.size() > 0 && folder[0] == '/')
      folders.push_back(canonical.string());
  }
  return folders;
}

bool inside(const std::string &path, const std::vector<std::string> &folders)
{
  const std::string target = resolved(path);
  if (target.empty())
    return false;
  for (const std::string &folder : folders) {
    if (target == folder)
      return true;
    const std::string prefix = folder.back() == '/' ? folder : folder + "/";
    if (target.compare(0, prefix.size(), prefix) == 0)
      return true;
  }
  return false;
}

// The values of the properties named `name`, environment variables
// expanded; false when one does not expand.
bool values_of(int32_t count, LE_PROPERTY **properties, const char *name,
               std::vector<std::string> &out)
{
  std::vector<char> expanded(kPathBuffer);
  for (const std::string &value : ssa::property_values(count, properties, name)) {
    if (expand_environment_variables(value.c_str(), expanded.data(), kPathBuffer) != 0)
      return false;
    out.emplace_back(expanded.data());
  }
  return true;
}

int32_t refuse(const char *name)
{
  return ssa::failed_check(LABEL, __LINE__, "path inside the geocoding folders",
                           LE_INVALID_PROPERTY_VALUE, name);
}

std::string joined(const std::string &folder, const std::string &name)
{
  return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

} // namespace

namespace ssa
{

int32_t confine_geocode_paths(int32_t count, LE_PROPERTY **properties)
{
  if (count > 0 && properties == nullptr)
    return -65;
  const std::vector<std::string> folders = allowed_folders();

  // The search path: every folder it lists.
  std::vector<std::string> search_values;
  if (!values_of(count, properties, "GeocodePath", search_values))
    return refuse("GeocodePath");
  std::vector<std::string> search;
  for (const std::string &value : search_values) {
    const std::vector<std::string> entries = split(value, ';');
    if (entries.empty())
      return refuse("GeocodePath");
    for (const std::string &entry : entries) {
      if (!inside(entry, folders))
        return refuse("GeocodePath");
      search.push_back(entry);
    }
  }
  if (search_values.empty())
    search.push_back(home_geocode_folder());

  // Rule files: absolute, or found along the search path.
  for (const char *name : {"FileMAT", "FileSTN", "IntFileMAT", "IntFileSTN"}) {
    std::vector<std::string> files;
    if (!values_of(count, properties, name, files))
      return refuse(name);
    for (const std::string &file : files) {
      if (file.empty())
        continue;
      if (file[0] == '/') {
        if (!inside(file, folders))
          return refuse(name);
        continue;
      }
      for (const std::string &folder : search)
        if (!inside(joined(folder, file), folders))
          return refuse(name);
    }
  }

  // The street database, under its default folder when relative.
  std::vector<std::string> files, defaults;
  if (!values_of(count, properties, "Ref.File", files))
    return refuse("Ref.File");
  if (!values_of(count, properties, "DefaultPath", defaults))
    return refuse("DefaultPath");
  const std::string folder = defaults.empty() ? std::string() : defaults.front();
  for (const std::string &file : files) {
    const std::string path =
        folder.empty() || (!file.empty() && file[0] == '/') ? file : joined(folder, file);
    if (!inside(path, folders))
      return refuse("Ref.File");
  }
  return 0;
}

} // namespace ssa
