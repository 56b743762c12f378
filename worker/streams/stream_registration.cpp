// The registration a stream copies for an insert or a look-up.
#include <cstring>

#include "streams/stream_setups.h"

extern "C" void stream_copy_registration(Server_Stream *stream, const VL_REGINFO *registration)
{
  if (registration == nullptr) {
    stream->registration_id = 0;
    stream->registration_flags = 0;
    stream->rowid_column[0] = '\0';
    stream->registration = VL_REGINFO{};
    return;
  }
  stream->registration = *registration;
  stream->registration_id = registration->reg_id;
  stream->registration_flags = registration->flags;
  static_assert(sizeof stream->rowid_column == sizeof registration->rowid_column);
  std::memcpy(stream->rowid_column, registration->rowid_column, sizeof stream->rowid_column);
  stream->rowid_column[sizeof stream->rowid_column - 1] = '\0';
}
