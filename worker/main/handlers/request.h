// Reading a request the way every handler does: values in the order of the
// request, the whole request read before it is refused, and the refusal
// that stands (a failed read -10, a value out of bounds -66, no memory -12,
// the read-only status, an unknown stream -107).
#ifndef WORKER_MAIN_HANDLERS_REQUEST_H
#define WORKER_MAIN_HANDLERS_REQUEST_H

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "main/server_connection.h"
#include "streams/server_stream.h"
#include "vlm_channel.h"

namespace sv
{

constexpr VL_ERROR_CODE kNetworkError = -10;
constexpr VL_ERROR_CODE kNoMemory = -12;
constexpr VL_ERROR_CODE kBadArgument = -66;
constexpr VL_ERROR_CODE kNotImplemented = -83;
constexpr VL_ERROR_CODE kStreamNotFound = -107;

// Field sizes of request strings: names, qualified table names, users.
constexpr size_t kNameField = 32;
constexpr size_t kTableField = 160;
constexpr size_t kUserField = 32;

// A text the channel allocated (or null), freed with free().
using DynamicText = std::unique_ptr<char, decltype(&std::free)>;
inline DynamicText no_text()
{
  return DynamicText(nullptr, &std::free);
}

class Request
{
public:
  explicit Request(Server_Connection *conn) : conn_(conn) {}

  // Each read is skipped once a read has failed.
  Request &long_value(int32_t &value);
  Request &ulong_value(uint32_t &value);
  Request &short_value(int16_t &value);
  Request &float_value(float &value);
  Request &lfloat(double &value);
  // A text into a field of `size` bytes (room for the NUL included): a
  // longer text is read whole and refused with -66, the field left empty.
  Request &string(char *field, size_t size);
  // A text of any length (null when the peer sent none); a read that cannot
  // allocate is refused with -12 when `no_memory_is_12`, else -10.
  Request &dynamic_string(DynamicText &text, bool no_memory_is_12 = false);
  // A count or length: negative or above `most` is refused with -66 (the
  // value is then set to 0, so later reads sized by it read nothing).
  Request &count(int32_t &value, int32_t most);
  // `count` 32-bit ids; the array grows as they arrive. When it cannot grow
  // the rest are read and dropped, and -12 stands.
  Request &id_array(std::vector<int32_t> &ids, int32_t count);
  // Up to `count` ids into `ids`, grown as they arrive, until it cannot grow
  // (nothing refused): how many were taken off the channel.
  int32_t ids_while_room(std::vector<int32_t> &ids, int32_t count);
  // `count` ids into the caller's array of that size.
  Request &ids_into(int32_t *ids, int32_t count);
  // `count` ids read one at a time and dropped, -12 standing: what a
  // handler does when it cannot allocate their array.
  Request &drop_ids(int32_t count);
  // One record through its channel reader.
  template <typename T> Request &record(VL_ERROR_CODE (*read)(CHANLSYS *, T *), T &value)
  {
    if (!failed_ && read(conn_->channel, &value) != 0)
      fail();
    return *this;
  }
  // Any other read: `read` returns the channel status.
  template <typename F> Request &custom(F read)
  {
    if (!failed_ && read(conn_->channel) != 0)
      fail();
    return *this;
  }

  // After the reads. A write request in read-only mode: read_only_status.
  Request &read_only_gate();
  // The connection's stream of that id, or null with -107 standing.
  Server_Stream *stream(int32_t id);
  // Refuses with a status of the handler's own (the first refusal stands).
  Request &refuse(VL_ERROR_CODE status);

  bool ok() const
  {
    return status_ == 0;
  }
  // A read failed: the channel is out of step and later reads are skipped,
  // so a loop over a count the client announced stops here.
  bool failed() const
  {
    return failed_;
  }
  VL_ERROR_CODE status() const
  {
    return status_;
  }
  // Answers the refusal with clntret and returns it.
  int answer_refusal() const;

private:
  // The rest of the request cannot be told from what follows it: the
  // request loop ends the connection once the refusal is answered.
  void fail()
  {
    failed_ = true;
    status_ = kNetworkError;
    conn_->request_cut_short = 1;
  }
  Server_Connection *conn_;
  bool failed_ = false;
  VL_ERROR_CODE status_ = 0;
};

} // namespace sv

#endif
