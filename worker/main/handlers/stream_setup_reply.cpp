// Column names, query information and set-up replies of the stream
// requests.
#include "main/handlers/stream_setup_reply.h"

#include <cstdlib>
#include <cstring>

#include "main/handlers/owned_records.h"
#include "main/handlers/stream_setup_operations.h"
#include "streams/stream_parameters.h"
#include "vlm_channel_composite.h"
#include "vlm_channel_records.h"
#include "vlm_queryinfo_api.h"

namespace sv
{

namespace
{

constexpr char kQueryInfoTag[4] = {'Q', 'u', 'E', '\0'};
constexpr int32_t kRasterType = 9;
constexpr int32_t kShapeType = 8;
constexpr int32_t kSixtyFourBitPrecision = 64;

// The names as the query information holds them: one block of pointers,
// then rows of VL_QUERYINFO_COLUMN_SIZE bytes. -66 for a name too long
// for its row, -12 without memory.
VL_ERROR_CODE set_query_columns(VL_QUERYINFO *info, ColumnNames &names)
{
  const size_t count = static_cast<size_t>(names.count());
  if (count == 0)
    return 0;
  for (size_t i = 0; i < count; ++i)
    if (names.data()[i] != nullptr && std::strlen(names.data()[i]) >= VL_QUERYINFO_COLUMN_SIZE)
      return kBadArgument;
  auto *block =
      static_cast<char **>(std::calloc(1, count * (sizeof(char *) + VL_QUERYINFO_COLUMN_SIZE)));
  if (block == nullptr)
    return kNoMemory;
  char *rows = reinterpret_cast<char *>(block + count);
  for (size_t i = 0; i < count; ++i) {
    block[i] = rows + i * VL_QUERYINFO_COLUMN_SIZE;
    if (names.data()[i] != nullptr)
      std::strcpy(block[i], names.data()[i]);
  }
  info->columns = block;
  info->num_columns = static_cast<int32_t>(count);
  return 0;
}

} // namespace

ColumnNames::~ColumnNames()
{
  for (char *name : names_)
    std::free(name);
}

void ColumnNames::read(Request &request)
{
  int16_t count = 0;
  request.short_value(count);
  if (count < 0)
    request.refuse(kBadArgument);
  read(request, count);
}

void ColumnNames::read(Request &request, int16_t count)
{
  for (int16_t i = 0; i < count; ++i) {
    DynamicText name = no_text();
    request.dynamic_string(name, true);
    names_.push_back(name.release());
  }
}

bool ColumnNames::append_copy(const char *name, size_t size)
{
  auto *copy = static_cast<char *>(std::calloc(1, size));
  if (copy == nullptr)
    return false;
  std::strncpy(copy, name, size - 1);
  names_.push_back(copy);
  return true;
}

void ColumnNames::keep_first(int16_t count)
{
  while (names_.size() > static_cast<size_t>(count > 0 ? count : 0)) {
    std::free(names_.back());
    names_.pop_back();
  }
}

void ColumnNames::empty_last()
{
  if (!names_.empty() && names_.back() != nullptr)
    names_.back()[0] = '\0';
}

OwnedQueryInfo::OwnedQueryInfo()
{
  info_ = static_cast<VL_QUERYINFO *>(std::calloc(1, sizeof(VL_QUERYINFO)));
  if (info_ == nullptr)
    info_ = &scratch_;
  std::memcpy(info_->tag, kQueryInfoTag, sizeof kQueryInfoTag);
  VLS_initialize_queryinfo(info_);
}

OwnedQueryInfo::~OwnedQueryInfo()
{
  if (made()) {
    VL_queryinfo_free_API(info_);
    return;
  }
  // The scratch record: free what the read allocated, then forget it.
  auto *copy = static_cast<VL_QUERYINFO *>(std::malloc(sizeof(VL_QUERYINFO)));
  if (copy != nullptr) {
    *copy = scratch_;
    VL_queryinfo_free_API(copy);
  }
}

void OwnedQueryInfo::leave_construct_texts()
{
  if (info_->construct == nullptr)
    return;
  info_->construct->tables = nullptr;
  info_->construct->where = nullptr;
  info_->construct->num_tables = 0;
}

void read_query_info(Request &request, OwnedQueryInfo &query)
{
  request.record(CH_read_query_info, *query.get());
  if (!query.made())
    request.refuse(kNoMemory);
}

void read_query_by_release(Request &request, const Server_Connection *conn, OwnedQueryInfo &query)
{
  if (conn->peer_release >= kQueryInfoRelease) {
    read_query_info(request, query);
    return;
  }
  ColumnNames names;
  names.read(request);
  auto *construct = static_cast<VL_SQL_CONSTRUCT *>(std::calloc(1, sizeof(VL_SQL_CONSTRUCT)));
  OwnedConstruct scratch;
  request.record(CH_read_construct, construct != nullptr ? *construct : scratch.value);
  if (construct == nullptr) {
    request.refuse(kNoMemory);
    return;
  }
  query.get()->construct = construct;
  if (request.ok())
    request.refuse(set_query_columns(query.get(), names));
}

VL_ERROR_CODE take_query_parameters(Server_Stream *stream, const VL_QUERYINFO *query)
{
  if (query->num_params <= 0 || query->param_descs == nullptr)
    return 0;
  return stream_set_parameters(stream, query->num_params, query->param_descs);
}

VL_ERROR_CODE look_up_raster_column(Server_Connection *conn, Server_Stream *stream,
                                    const char *table, int16_t columns, VL_ERROR_CODE status,
                                    int32_t *rastercolumn_id)
{
  *rastercolumn_id = 0;
  if (status != 0)
    return status;
  const int16_t last = columns < stream->row.num_columns ? columns : stream->row.num_columns;
  for (int16_t i = 0; i < last; ++i) {
    const VL_COLUMN_DEF &column = stream->row.columns[i];
    if (column.vlm_type == kRasterType)
      return SV_stream_setup_operations.stream_raster_column_id(conn, stream, table, &column,
                                                                rastercolumn_id);
  }
  return 0;
}

void write_columns(Reply &reply, const Server_Connection *conn, const Server_Stream *stream,
                   const SetupReply &form)
{
  const Row_Pointers &row = stream->row;
  reply.custom([&](CHANLSYS *c) { return CH_write_column_def(c, row.num_columns, row.columns); });
  if (form.raster_id && form.rastercolumn_id > 0)
    reply.long_value(form.rastercolumn_id);
  for (int16_t i = 0; i < row.num_columns && reply.ok(); ++i) {
    if (row.columns[i].vlm_type != kShapeType)
      continue;
    const VL_LAYERINFO *layer = stream->column_layers ? stream->column_layers[i] : nullptr;
    int32_t flags = layer ? layer->eflags : 0;
    if (form.precision && layer && (layer->layer_mask & VL_LAYER_DEFAULT_PRECISION) != 0) {
      if (conn->default_precision == kSixtyFourBitPrecision)
        flags |= VL_LAYER_64BIT_PRECISION;
      else
        flags &= ~VL_LAYER_64BIT_PRECISION;
    }
    reply.long_value(flags);
    OwnedCoordref empty;
    reply.record(CH_write_coordref, layer && layer->coordref ? *layer->coordref : *empty.get());
  }
}

int answer_setup(Server_Connection *conn, Server_Stream *stream, VL_ERROR_CODE status,
                 const SetupReply &form)
{
  Reply reply(conn);
  reply.status(status);
  if (status == 0)
    write_columns(reply, conn, stream, form);
  return reply.result();
}

} // namespace sv
