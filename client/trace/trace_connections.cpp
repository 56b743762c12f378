// API trace formatters of connections, streams and stream buffer
// specifications.
#include "trace/trace_lines.h"
#include "trace/trace_names.h"
#include "vlm_trace_connections.h"

namespace
{

using namespace vlm::trace;

constexpr int field = 24;
constexpr int nested = 28;

} // namespace

extern "C" {

void VLS_apitrace_connection(const char *name, const VL_CONNECTION *c, int32_t flags)
{
  if (!record_form("VL_CONNECTION", name, c, flags))
    return;
  line(field, "server pid:        %d", c->server_pid);
  line(field, "use_xdr:           %s", boolean_word(c->use_xdr));
  line(field, "server:            %.*s", width(c->server), c->server);
  line(field, "instance:          %.*s", width(c->instance), c->instance);
  line(field, "user:              %.*s", width(c->user), c->user);
  line(field, "release:");
  line(nested, "major release:     %d", c->release.major);
  line(nested, "minor release:     %d", c->release.minor);
  line(nested, "bug version:       %d", c->release.bug);
  line(nested, "description:       %.*s", width(c->release.desc), c->release.desc);
  line(nested, "release number:    %d", c->release.release);
  line(field, "concurrency:       %s", concurrency_policy_name(c->concurrency));
}

void VLS_apitrace_stream(const char *name, const VL_STREAM *s, int32_t flags)
{
  if (!record_form("VL_STREAM", name, s, flags))
    return;
  line(field, "id:                %d", s->server_stream_id);
  line(field, "operation:         %s", stream_operation_name(s->operation));
  line(field, "status:            %s", stream_state_name(s->state));
  line(field, "num_columns:       %d", s->row.num_columns);
  line(field, "handle:            %#llx", address_of(s->connection));
  line(field, "buffered_write:    %s", boolean_word(s->write_mode));
  line(field, "logfile_only:      %s", boolean_word(s->logfile_only));
}

void VLS_apitrace_stream_spec(const char *name, const VL_STREAM_SPEC *s, int32_t flags)
{
  if (!record_form("VL_STREAM_SPEC", name, s, flags))
    return;
  line(field, "min_size:              %d", s->min_size);
  line(field, "max_size:              %d", s->max_size);
  line(field, "min_objects:           %d", s->min_objects);
  line(field, "max_array_size:        %d", s->max_array_size);
  line(field, "attribute_bytes:       %d", s->attribute_bytes);
  line(field, "shape_point_bytes:     %d", s->shape_point_bytes);
  line(field, "blob_byte:             %d", s->blob_bytes);
  line(field, "max_bytes_per_blob:    %d", s->max_bytes_per_blob);
}

} // extern "C"
