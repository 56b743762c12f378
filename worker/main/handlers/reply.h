// Writing a reply: the status first (clntret), then the results in order.
// Once a write fails nothing more is written; the handler returns the
// status it answered, or -10 when the reply could not be written.
#ifndef WORKER_MAIN_HANDLERS_REPLY_H
#define WORKER_MAIN_HANDLERS_REPLY_H

#include <cstdint>

#include "main/server_connection.h"
#include "vlm_channel.h"

namespace sv
{

class Reply
{
public:
  explicit Reply(Server_Connection *conn) : conn_(conn) {}

  // The status through clntret (a lost peer ends the worker).
  Reply &status(VL_ERROR_CODE status);
  // A status that travels as a plain long (the replies whose results
  // follow whatever the status is).
  Reply &status_long(VL_ERROR_CODE status);
  Reply &long_value(int32_t value);
  Reply &ulong_value(uint32_t value);
  Reply &short_value(int16_t value);
  Reply &lfloat(double value);
  Reply &string(const char *text);
  Reply &dynamic_string(const char *text);
  template <typename T> Reply &record(VL_ERROR_CODE (*write)(CHANLSYS *, const T *), const T &value)
  {
    if (ok() && write(conn_->channel, &value) != 0)
      failed_ = true;
    return *this;
  }
  template <typename T>
  Reply &list(VL_ERROR_CODE (*write)(CHANLSYS *, const T *, int32_t), const T *values,
              int32_t count)
  {
    if (ok() && write(conn_->channel, values, count) != 0)
      failed_ = true;
    return *this;
  }

  // Any other write: `write` returns the channel status.
  template <typename F> Reply &custom(F write)
  {
    if (ok() && write(conn_->channel) != 0)
      failed_ = true;
    return *this;
  }

  // False once a write failed.
  bool ok() const
  {
    return !failed_;
  }
  // The status answered, or -10 when a write failed.
  int result() const
  {
    return failed_ ? -10 : answered_;
  }

private:
  Server_Connection *conn_;
  bool failed_ = false;
  VL_ERROR_CODE answered_ = 0;
};

// The common short reply: the status alone; returns it.
int answer(Server_Connection *conn, VL_ERROR_CODE status);

} // namespace sv

#endif
