// User and group look-ups through the reentrant password and group calls.
#include "vlm_system.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

// Group names go into cells of at least this size.
constexpr size_t kGroupCell = 26;

// Calls a *_r look-up with a work buffer that grows until it fits; the
// record's strings point into `work`.
template <typename Record, typename Lookup>
bool lookup(Record &record, std::vector<char> &work, Lookup call)
{
  work.resize(2048);
  for (;;) {
    Record *found = nullptr;
    int err = call(&record, work.data(), work.size(), &found);
    if (err == ERANGE) {
      work.resize(work.size() * 2);
      continue;
    }
    return err == 0 && found != nullptr;
  }
}

struct UserIds {
  uid_t uid;
  gid_t gid;
};

bool user_ids(const char *user, UserIds &ids)
{
  passwd entry{};
  std::vector<char> work;
  if (!lookup(entry, work, [&](passwd *record, char *buffer, size_t size, passwd **found) {
        return getpwnam_r(user, record, buffer, size, found);
      }))
    return false;
  ids = {entry.pw_uid, entry.pw_gid};
  return true;
}

bool group_name(gid_t gid, std::string &name)
{
  group entry{};
  std::vector<char> work;
  if (!lookup(entry, work, [&](group *record, char *buffer, size_t size, group **found) {
        return getgrgid_r(gid, record, buffer, size, found);
      }))
    return false;
  name = entry.gr_name;
  return true;
}

char *new_group_cell(const std::string &name)
{
  auto *cell = static_cast<char *>(calloc(std::max(kGroupCell, name.size() + 1), 1));
  if (cell != nullptr)
    memcpy(cell, name.data(), name.size());
  return cell;
}

// The groups other than `primary` that list `user` as a member.
bool supplementary_groups(const char *user, gid_t primary, std::vector<gid_t> &gids)
{
  int count = 32;
  for (;;) {
    gids.resize(static_cast<size_t>(count));
    int asked = count;
    if (getgrouplist(user, primary, gids.data(), &count) >= 0) {
      gids.resize(static_cast<size_t>(count));
      std::erase(gids, primary);
      return true;
    }
    if (count <= asked)
      return false;
  }
}

} // namespace

extern "C" VL_ERROR_CODE VLS_GetUserName(char *name)
{
  passwd entry{};
  std::vector<char> work;
  const uid_t uid = geteuid();
  if (!lookup(entry, work, [&](passwd *record, char *buffer, size_t size, passwd **found) {
        return getpwuid_r(uid, record, buffer, size, found);
      }))
    return -9;
  if (strlen(entry.pw_name) >= VLS_USER_NAME_SIZE)
    return -9;
  strcpy(name, entry.pw_name);
  return 0;
}

extern "C" VL_ERROR_CODE VLS_GetUserUIDnGID(const char *user, uid_t *uid, gid_t *gid)
{
  UserIds ids{};
  if (user == nullptr || !user_ids(user, ids))
    return -9;
  *uid = ids.uid;
  *gid = ids.gid;
  return 0;
}

extern "C" int32_t VLS_AreWeVLMAdmin(const char *path)
{
  struct stat info;
  return path != nullptr && stat(path, &info) == 0 && info.st_uid == getuid() ? 1 : 0;
}

extern "C" struct tm *VLS_localtime(time_t time, struct tm *out)
{
  return localtime_r(&time, out);
}

extern "C" VL_ERROR_CODE VLS_GetUserGroups(const char *user, int32_t *count, char ***groups)
{
  *count = 0;
  *groups = nullptr;
  if (user == nullptr || strlen(user) >= VLS_USER_NAME_SIZE)
    return -9;
  std::string lower(user);
  for (char &c : lower)
    c = static_cast<char>(tolower(static_cast<unsigned char>(c)));

  UserIds ids{};
  if (!user_ids(lower.c_str(), ids))
    return -9;
  std::string primary;
  if (!group_name(ids.gid, primary)) {
    fprintf(stderr, "**Error getting primary /etc/group entry for %s.\n", user);
    return -365;
  }
  std::vector<gid_t> others;
  if (!supplementary_groups(lower.c_str(), ids.gid, others))
    return -13;

  std::vector<std::string> names{primary};
  for (gid_t gid : others) {
    std::string name;
    if (group_name(gid, name))
      names.push_back(std::move(name));
  }
  auto **list = static_cast<char **>(calloc(names.size(), sizeof(char *)));
  if (list == nullptr)
    return -13;
  for (size_t i = 0; i < names.size(); ++i) {
    list[i] = new_group_cell(names[i]);
    if (list[i] == nullptr) {
      for (size_t j = 0; j < i; ++j)
        free(list[j]);
      free(list);
      return -13;
    }
  }
  *count = static_cast<int32_t>(names.size());
  *groups = list;
  return 0;
}

extern "C" void VLS_FreeGroups(int32_t count, char **groups)
{
  if (count < 1 || groups == nullptr)
    return;
  for (int32_t i = 0; i < count; ++i)
    free(groups[i]);
  free(groups);
}

extern "C" VL_ERROR_CODE VLS_GetServOS_info(char *os_name, char *os_release)
{
  strcpy(os_name, "To be implemented.");
  strcpy(os_release, "To be implemented.");
  return 0;
}
