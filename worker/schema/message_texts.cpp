#include "schema/message_texts.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace
{

constexpr int32_t kNoLocalizedMessages = -1011;
constexpr int32_t kInvalidArgument = -66;
constexpr int32_t kFirstWarning = -1000;

// The entry's text, from its line start to the next entry's; empty when the
// code has no entry.
std::string_view entry_of(const VL_MESSAGE_CATALOGUE &catalogue, int32_t code)
{
  char *const *starts = catalogue.errors;
  int64_t count = catalogue.error_count;
  int64_t index = -static_cast<int64_t>(code);
  if (code <= kFirstWarning) {
    starts = catalogue.warnings;
    count = catalogue.warning_count;
    index = static_cast<int64_t>(kFirstWarning) - code;
  }
  if (!starts || index < 0 || index >= count)
    return {};
  return {starts[index], static_cast<size_t>(starts[index + 1] - starts[index])};
}

// Appends `piece` to the text, as much as the buffer holds.
void append(char *text, size_t size, size_t &used, std::string_view piece)
{
  const size_t room = size - 1 - used;
  const size_t taken = std::min(room, piece.size());
  std::memcpy(text + used, piece.data(), taken);
  used += taken;
  text[used] = '\0';
}

} // namespace

extern "C" int32_t SV_message_text(const VL_MESSAGE_CATALOGUE *catalogue, int32_t code, char *text,
                                   size_t size)
{
  if (!text || size == 0)
    return kInvalidArgument;
  text[0] = '\0';
  if (!catalogue || !catalogue->text)
    return kNoLocalizedMessages;
  std::string_view entry = entry_of(*catalogue, code);
  size_t used = 0;
  if (entry.empty()) {
    append(text, size, used, SV_UNKNOWN_ERROR_TEXT);
    return 0;
  }
  for (size_t joint = entry.find("\n+"); joint != std::string_view::npos;
       joint = entry.find("\n+")) {
    append(text, size, used, entry.substr(0, joint));
    entry.remove_prefix(joint + 2);
  }
  append(text, size, used, entry.substr(0, entry.find('\n')));
  return 0;
}
