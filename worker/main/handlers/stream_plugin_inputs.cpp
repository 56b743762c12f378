// Reading and freeing the typed inputs of a plug-in call.
#include "main/handlers/stream_plugin_inputs.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "gk_coordref.h"
#include "gks_shape.h"
#include "main/svr_loop.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_compressed_feature.h"
#include "vlm_row.h"
#include "vlm_shape.h"

namespace sv
{

namespace
{

enum InputType {
  kShort = 1,
  kLong = 2,
  kFloat = 3,
  kDouble = 4,
  kText = 5,
  kBlob = 6,
  kDate = 7,
  kShape = 8,
  kClob = 13
};
constexpr VL_ERROR_CODE kNoMemory = -12;

template <typename T> T *new_value()
{
  return static_cast<T *>(std::calloc(1, sizeof(T)));
}

void free_value(int32_t type, void *value)
{
  if (value == nullptr)
    return;
  if (type == kBlob || type == kClob) {
    std::free(static_cast<VL_BLOB_INFO *>(value)->blob_buffer);
  } else if (type == kShape) {
    auto *shape = static_cast<VL_SHAPE *>(value);
    VLS_comp_feature_free(shape);
    GkCoordRefFree(shape->geometry.coordRef);
  }
  std::free(value);
}

} // namespace

PluginInputs::~PluginInputs()
{
  release();
}

void PluginInputs::release()
{
  for (size_t i = 0; i < values_.size(); ++i)
    free_value(descriptions_[i].vlm_type, values_[i]);
  values_.clear();
  std::free(descriptions_);
  descriptions_ = nullptr;
  count_ = 0;
}

bool PluginInputs::has_shapes() const
{
  for (int16_t i = 0; i < count_; ++i)
    if (descriptions_[i].vlm_type == kShape)
      return true;
  return false;
}

PluginInputs::Outcome PluginInputs::read(Server_Connection *conn)
{
  if (CH_read_input_desc(conn->channel, &count_, &descriptions_) != 0 || count_ < 0) {
    count_ = 0;
    return kEnded;
  }
  for (int16_t i = 0; i < count_; ++i) {
    values_.push_back(nullptr);
    if (const Outcome outcome = read_value(conn, descriptions_[i].vlm_type, values_.back());
        outcome != kRead)
      return outcome;
  }
  return kRead;
}

namespace
{

// A value of its own allocation; when that fails it is read into scratch
// room and dropped. The channel's status.
template <typename T>
VL_ERROR_CODE read_scalar(CHANLSYS *channel, VL_ERROR_CODE (*read)(CHANLSYS *, T *), void *&value)
{
  T scratch{};
  auto *held = new_value<T>();
  value = held;
  return read(channel, held != nullptr ? held : &scratch);
}

} // namespace

PluginInputs::Outcome PluginInputs::read_value(Server_Connection *conn, int32_t type, void *&value)
{
  CHANLSYS *channel = conn->channel;
  VL_ERROR_CODE status = 0;
  switch (type) {
  case kShort:
    status = read_scalar(channel, CH_read_short, value);
    break;
  case kLong:
    status = read_scalar(channel, CH_read_long, value);
    break;
  case kFloat:
    status = read_scalar(channel, CH_read_float, value);
    break;
  case kDouble:
    status = read_scalar(channel, CH_read_lfloat, value);
    break;
  case kDate:
    status = read_scalar(channel, CH_read_date, value);
    break;
  case kText: {
    char *text = nullptr;
    status = CH_read_dynamic_string(channel, &text);
    if (status == VLS_NO_MEMORY_INTERNAL)
      return kEnded; // the text is still on the channel
    const size_t most = static_cast<size_t>(conn->max_blob_size > 0 ? conn->max_blob_size : 0);
    if (status == 0 && text != nullptr && std::strlen(text) >= most) {
      std::free(text);
      text = nullptr;
      refusal_ = kNoMemory;
    }
    value = text;
    break;
  }
  case kBlob:
  case kClob:
    return read_blob(conn, value);
  case kShape:
    return read_shape(conn, value);
  default:
    return kRead;
  }
  if (status != 0)
    return kEnded;
  if (value == nullptr && type != kText)
    refusal_ = kNoMemory;
  return kRead;
}

// A byte count, then the segments to their end mark: kept up to
// MAXBLOBSIZE, any more (or more than announced) dropped and refused.
PluginInputs::Outcome PluginInputs::read_blob(Server_Connection *conn, void *&value)
{
  CHANLSYS *channel = conn->channel;
  int32_t announced = 0;
  if (CH_read_long(channel, &announced) != 0)
    return kEnded;
  auto *blob = new_value<VL_BLOB_INFO>();
  value = blob;
  const int32_t most = conn->max_blob_size > 0 ? conn->max_blob_size : 0;
  bool keep = blob != nullptr && announced >= 0 && announced <= most;
  if (keep && announced > 0) {
    blob->blob_buffer = static_cast<unsigned char *>(std::malloc(static_cast<size_t>(announced)));
    keep = blob->blob_buffer != nullptr;
  }
  std::vector<unsigned char> segment(VLS_BLOB_SEGMENT_SIZE);
  int32_t received = 0;
  int32_t last = 0;
  while (last == 0) {
    int32_t length = 0;
    if (CH_read_blob_seg(channel, segment.data(), VLS_BLOB_SEGMENT_SIZE, &length, &last) != 0 ||
        length < 0 || received > INT32_MAX - length) {
      CH_write_long(channel, -10);
      return kEnded;
    }
    if (keep && length > announced - received)
      keep = false;
    if (keep && length > 0)
      std::memcpy(blob->blob_buffer + received, segment.data(), static_cast<size_t>(length));
    received += length;
  }
  if (CH_read_blob_end(channel, received, 1) != 0) {
    CH_write_long(channel, -10);
    return kEnded;
  }
  if (!keep) {
    refusal_ = kNoMemory;
    if (blob != nullptr) {
      std::free(blob->blob_buffer);
      blob->blob_buffer = nullptr;
    }
    return kRead;
  }
  blob->blob_length = received;
  return kRead;
}

// The client's status of its shape, the worker's of the empty shape, then
// the compressed shape.
PluginInputs::Outcome PluginInputs::read_shape(Server_Connection *conn, void *&value)
{
  CHANLSYS *channel = conn->channel;
  int32_t prepared = 0;
  if (CH_read_long(channel, &prepared) != 0)
    return kEnded;
  if (prepared != 0) {
    answered_ = prepared;
    clntret(channel, prepared);
    return kAnswered;
  }
  auto *shape = new_value<VL_SHAPE>();
  value = shape;
  VL_ERROR_CODE status = kNoMemory;
  if (shape != nullptr) {
    const GK_ERROR_CODE made = GksShapeInit(&shape->geometry, nullptr);
    status = made == GK_SUCCESS ? 0 : VLS_map_shape_error_to_client(made);
  }
  clntret(channel, status);
  if (status != 0) {
    answered_ = status;
    return kAnswered;
  }
  return CH_read_compressed_feature(channel, shape) == 0 ? kRead : kEnded;
}

} // namespace sv
