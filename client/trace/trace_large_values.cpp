// API trace formatters of large-object values and XML documents.
#include "trace/trace_lines.h"
#include "vlm_trace_schema.h"

namespace
{

using namespace vlm::trace;

constexpr int field = 24;

// The bytes as text, up to the first NUL and never past the length.
void bytes_line(const char *label, const void *buffer, int32_t length)
{
  if (buffer == nullptr)
    line(field, "%s", label);
  else
    line(field, "%s%.*s", label, length > 0 ? length : 0, static_cast<const char *>(buffer));
}

} // namespace

extern "C" {

void VLS_apitrace_blob_info(const char *name, const VL_BLOB_INFO *b, int32_t flags)
{
  if (!record_form("VL_BLOB_INFO", name, b, flags))
    return;
  line(field, "blob_length:    %d", b->blob_length);
  bytes_line("blob_buffer:    ", b->blob_buffer, b->blob_length);
}

void VLS_apitrace_clob_info(const char *name, const VL_CLOB_INFO *c, int32_t flags)
{
  if (!record_form("VL_CLOB_INFO", name, c, flags))
    return;
  line(field, "clob_length:    %d", c->clob_length);
  bytes_line("clob_buffer:    ", c->clob_buffer, c->clob_length);
}

void VLS_apitrace_xmldoc(const char *name, const VL_XMLDOC *d, int32_t flags)
{
  if (!record_form("VL_XMLDOC", name, d, flags))
    return;
  line(field, "length: %d", d->length);
  line(field, "buffer: %.*s", d->text != nullptr && d->length > 0 ? d->length : 0,
       text_of(d->text));
}

} // extern "C"
