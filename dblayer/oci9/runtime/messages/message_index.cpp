// Lines of a catalogue: "#" starts a comment; a comment holding "WARNING
// MESSAGE" in its first 80 characters ends the errors and starts the
// warnings; a line beginning with "+" or a blank, or an empty line,
// continues the message before it; any other line starts a message.
#include "runtime/messages/message_index.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace
{

constexpr int32_t kErrorGrowth = 500;
constexpr int32_t kWarningGrowth = 20;
constexpr size_t kSeparatorWindow = 80;

// A growing list of entry pointers that always keeps room for the end
// pointer.
struct EntryList {
  char **entries = nullptr;
  int32_t count = 0;
  int32_t room = 0;
  int32_t growth;

  explicit EntryList(int32_t step) : growth(step) {}

  bool add(char *entry)
  {
    if (count + 1 >= room) {
      auto **grown = static_cast<char **>(
          std::realloc(entries, sizeof(char *) * static_cast<size_t>(room + growth)));
      if (!grown)
        return false;
      entries = grown;
      room += growth;
    }
    entries[count++] = entry;
    return true;
  }

  // Writes the end pointer; an empty list stays NULL.
  void close(char *end)
  {
    if (count > 0)
      entries[count] = end;
  }

  void release()
  {
    std::free(entries);
    entries = nullptr;
    count = room = 0;
  }
};

bool is_separator(const char *line, const char *end)
{
  const size_t window = std::min<size_t>(static_cast<size_t>(end - line), kSeparatorWindow);
  return std::string_view(line, window).find("WARNING MESSAGE") != std::string_view::npos;
}

} // namespace

int32_t db_message_index(char *text, int32_t length, VL_MESSAGE_CATALOGUE *catalogue)
{
  catalogue->errors = catalogue->warnings = nullptr;
  catalogue->error_count = catalogue->warning_count = 0;
  EntryList errors(kErrorGrowth);
  EntryList warnings(kWarningGrowth);
  EntryList *current = &errors;
  char *const text_end = text + length;
  for (char *line = text; line < text_end;) {
    char *line_end =
        static_cast<char *>(std::memchr(line, '\n', static_cast<size_t>(text_end - line)));
    if (!line_end)
      line_end = text_end;
    const char first = *line;
    bool ok = true;
    if (first == '#') {
      if (current == &errors && is_separator(line, line_end)) {
        errors.close(line);
        current = &warnings;
      }
    } else if (first != '+' && first != ' ' && first != '\n' && first != '\0') {
      ok = current->add(line);
    }
    if (!ok) {
      errors.release();
      warnings.release();
      return -12;
    }
    line = line_end < text_end ? line_end + 1 : text_end;
  }
  current->close(text_end);
  catalogue->errors = errors.entries;
  catalogue->error_count = errors.count;
  catalogue->warnings = warnings.entries;
  catalogue->warning_count = warnings.count;
  return 0;
}
