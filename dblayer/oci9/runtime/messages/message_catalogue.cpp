// Reading a message catalogue file whole and indexing it.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "runtime/messages/message_index.h"
#include "vlm_dbmessages.h"

namespace
{

constexpr int32_t kNoMessages = -1011;

std::string catalogue_path(const char *home, const char *name, const char *language)
{
  const std::string separator = "/";
  return std::string(home ? home : "") + separator + "locale" + separator + "msg" + separator +
         (language ? language : "") + separator + (name ? name : "") + "_error.msg";
}

} // namespace

VL_ERROR_CODE read_message(const char *home, const char *name, const char *language,
                           VL_MESSAGE_CATALOGUE *catalogue, VLS_ERROR_LOG *log)
{
  if (!catalogue)
    return -65;
  *catalogue = VL_MESSAGE_CATALOGUE{};
  const std::string path = catalogue_path(home, name, language);
  struct stat info {
  };
  if (stat(path.c_str(), &info) != 0) {
    VLS_print_vlmerr(log, 0, "Error getting file information %s", path.c_str());
    return kNoMessages;
  }
  FILE *file = std::fopen(path.c_str(), "r");
  if (!file) {
    VLS_print_vlmerr(log, 0, "Error opening file %s", path.c_str());
    return kNoMessages;
  }
  // A catalogue larger than a status-sized length is no catalogue.
  if (!S_ISREG(info.st_mode) || info.st_size >= INT32_MAX) {
    std::fclose(file);
    VLS_print_vlmerr(log, 0, "error reading file %s\n", path.c_str());
    return kNoMessages;
  }
  const auto size = static_cast<size_t>(info.st_size);
  char *text = static_cast<char *>(std::malloc(size + 1));
  if (!text) {
    std::fclose(file);
    return -12;
  }
  const size_t read = std::fread(text, 1, size, file);
  if (read < size && !std::feof(file)) {
    std::free(text);
    std::fclose(file);
    VLS_print_vlmerr(log, 0, "error reading file %s\n", path.c_str());
    return kNoMessages;
  }
  std::fclose(file);
  text[read] = '\0';
  if (db_message_index(text, static_cast<int32_t>(read), catalogue) != 0) {
    std::free(text);
    return -12;
  }
  catalogue->text = text;
  return 0;
}

void free_message(VL_MESSAGE_CATALOGUE *catalogue)
{
  if (!catalogue)
    return;
  std::free(catalogue->errors);
  std::free(catalogue->warnings);
  std::free(catalogue->text);
  *catalogue = VL_MESSAGE_CATALOGUE{};
}
