// Reply writes that stop at the first failure.
#include "main/handlers/reply.h"

#include "main/svr_loop.h"
#include "vlm_channel_values.h"

namespace sv
{

Reply &Reply::status(VL_ERROR_CODE status)
{
  answered_ = status;
  if (ok() && clntret(conn_->channel, status) != 0)
    failed_ = true;
  return *this;
}

Reply &Reply::status_long(VL_ERROR_CODE status)
{
  answered_ = status;
  return long_value(status);
}

Reply &Reply::long_value(int32_t value)
{
  if (ok() && CH_write_long(conn_->channel, value) != 0)
    failed_ = true;
  return *this;
}

Reply &Reply::ulong_value(uint32_t value)
{
  if (ok() && CH_write_ulong(conn_->channel, value) != 0)
    failed_ = true;
  return *this;
}

Reply &Reply::short_value(int16_t value)
{
  if (ok() && CH_write_short(conn_->channel, value) != 0)
    failed_ = true;
  return *this;
}

Reply &Reply::lfloat(double value)
{
  if (ok() && CH_write_lfloat(conn_->channel, value) != 0)
    failed_ = true;
  return *this;
}

Reply &Reply::string(const char *text)
{
  if (ok() && CH_write_string(conn_->channel, text) != 0)
    failed_ = true;
  return *this;
}

Reply &Reply::dynamic_string(const char *text)
{
  if (ok() && CH_write_dynamic_string(conn_->channel, text) != 0)
    failed_ = true;
  return *this;
}

int answer(Server_Connection *conn, VL_ERROR_CODE status)
{
  return Reply(conn).status(status).result();
}

} // namespace sv
