// Request reads with the refusal that stands.
#include "main/handlers/request.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "main/svr_loop.h"
#include "vlm_channel_values.h"
#include "vlm_xdr_values.h"

namespace sv
{

namespace
{

// Ids are read in pieces of the size an XDR peer puts in one record, so
// that each read takes one record whole.
constexpr int32_t kIdPiece = XDR_MAX_FID_ARRAY;

} // namespace

Request &Request::long_value(int32_t &value)
{
  if (!failed_ && CH_read_long(conn_->channel, &value) != 0)
    fail();
  return *this;
}

Request &Request::ulong_value(uint32_t &value)
{
  if (!failed_ && CH_read_ulong(conn_->channel, &value) != 0)
    fail();
  return *this;
}

Request &Request::short_value(int16_t &value)
{
  if (!failed_ && CH_read_short(conn_->channel, &value) != 0)
    fail();
  return *this;
}

Request &Request::float_value(float &value)
{
  if (!failed_ && CH_read_float(conn_->channel, &value) != 0)
    fail();
  return *this;
}

Request &Request::lfloat(double &value)
{
  if (!failed_ && CH_read_lfloat(conn_->channel, &value) != 0)
    fail();
  return *this;
}

Request &Request::string(char *field, size_t size)
{
  field[0] = '\0';
  if (failed_)
    return *this;
  char text[CH_STRING_BUFFER_SIZE];
  if (CH_read_string(conn_->channel, text) != 0) {
    fail();
    return *this;
  }
  const size_t length = strnlen(text, sizeof text);
  if (length >= size)
    return refuse(kBadArgument);
  std::memcpy(field, text, length + 1);
  return *this;
}

Request &Request::dynamic_string(DynamicText &text, bool no_memory_is_12)
{
  text.reset();
  if (failed_)
    return *this;
  char *read = nullptr;
  const VL_ERROR_CODE status = CH_read_dynamic_string(conn_->channel, &read);
  if (status == -999 && no_memory_is_12) {
    // The text was not taken off the channel: nothing more can be read.
    fail();
    status_ = kNoMemory;
    return *this;
  }
  if (status != 0) {
    std::free(read);
    fail();
    return *this;
  }
  text.reset(read);
  return *this;
}

Request &Request::count(int32_t &value, int32_t most)
{
  long_value(value);
  if (!failed_ && (value < 0 || value > most)) {
    value = 0;
    refuse(kBadArgument);
  }
  return *this;
}

int32_t Request::ids_while_room(std::vector<int32_t> &ids, int32_t count)
{
  ids.clear();
  // Grown a piece at a time, so that a count no ids follow takes no more
  // memory than the ids that came.
  int32_t taken = 0;
  while (taken < count && !failed_) {
    const int32_t now = std::min(count - taken, kIdPiece);
    try {
      ids.resize(static_cast<size_t>(taken) + static_cast<size_t>(now));
    } catch (const std::bad_alloc &) {
      ids.resize(static_cast<size_t>(taken));
      break;
    }
    ids_into(ids.data() + taken, now);
    taken += now;
  }
  return taken;
}

Request &Request::id_array(std::vector<int32_t> &ids, int32_t count)
{
  const int32_t taken = ids_while_room(ids, count);
  if (failed_ || taken >= count)
    return *this;
  ids.clear();
  ids.shrink_to_fit();
  return drop_ids(count - taken);
}

Request &Request::ids_into(int32_t *ids, int32_t count)
{
  if (!failed_ && count > 0 && CH_read_fid_array(conn_->channel, ids, count) != 0)
    fail();
  return *this;
}

Request &Request::drop_ids(int32_t count)
{
  const std::unique_ptr<int32_t[]> scratch(new (std::nothrow) int32_t[kIdPiece]);
  for (int32_t left = count; left > 0 && !failed_; left -= kIdPiece) {
    if (!scratch || CH_read_fid_array(conn_->channel, scratch.get(), std::min(left, kIdPiece)) != 0)
      fail();
  }
  return refuse(kNoMemory);
}

Request &Request::read_only_gate()
{
  if (conn_->read_only)
    refuse(conn_->read_only_status);
  return *this;
}

Server_Stream *Request::stream(int32_t id)
{
  Server_Stream *found = nullptr;
  if (get_stream_handle(id, conn_, &found) != 0 || !found) {
    refuse(kStreamNotFound);
    return nullptr;
  }
  return found;
}

Request &Request::refuse(VL_ERROR_CODE status)
{
  if (status_ == 0)
    status_ = status;
  return *this;
}

int Request::answer_refusal() const
{
  clntret(conn_->channel, status_);
  return status_;
}

} // namespace sv
