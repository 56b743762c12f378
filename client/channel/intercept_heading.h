// The tag and heading line of an item printed into the intercept log.
#ifndef VLM_CHANNEL_INTERCEPT_HEADING_H
#define VLM_CHANNEL_INTERCEPT_HEADING_H

#include "vlm_intercept.h"

#include <cstdint>
#include <cstdio>

namespace vlm::intercept
{

// Record bodies are dumped with this prefix.
constexpr const char *body_prefix = "\t";

// The tag of one printed item, formed in its own storage.
struct Tag {
  explicit Tag(const char *direction)
  {
    INTERCEPT_make_tag(direction, text);
  }
  char text[VLS_INTERCEPT_TAG_SIZE];
};

// Prints the heading with the tag in place of its first "%s" (and the
// count in place of a "%d").
inline void heading(FILE *stream, const char *format, const char *direction, int32_t count = 0)
{
  fprintf(stream, format, Tag(direction).text, count);
}

} // namespace vlm::intercept

#endif
