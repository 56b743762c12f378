// Intercept printers of records: a heading line, then the record's dump
// indented by one tab.
#include "channel/intercept_settings.h"
#include "vlm_intercept.h"
#include "vlm_list.h"

namespace
{

using vlm::intercept::end_item;

constexpr const char *body_prefix = "\t";

// Prints the heading with the tag in place of its first "%s".
void heading(FILE *stream, const char *format, const char *direction)
{
  char tag[VLS_INTERCEPT_TAG_SIZE];
  fprintf(stream, format, INTERCEPT_make_tag(direction, tag));
}

} // namespace

extern "C" void INTERCEPT_envp(FILE *stream, const VL_ENVELOPE *envelope, const char *direction)
{
  heading(stream, "%s Envelope:\n", direction);
  VL_list_envelope(stream, envelope, 0, body_prefix);
  end_item(stream);
}

extern "C" void INTERCEPT_feature(FILE *stream, GkShape *shape, const char *direction)
{
  heading(stream, "%s Feature:\n", direction);
  VL_list_feature(stream, shape, 0, body_prefix);
  end_item(stream);
}
