// The worker's side of fuzz_vlmclient_service_answers: its answers, in the
// order the target makes its requests, written from the fields of an input.
// The seed writer writes the same answers from fields it chose.
#ifndef VLM_FUZZ_CLIENT_SERVICE_ANSWERS_H
#define VLM_FUZZ_CLIENT_SERVICE_ANSWERS_H

#include "client/worker_link.h"
#include "vlm_channel.h"
#include "vlm_channel_values.h"
#include "vlm_startup_pipe.h"

#include <cstdint>

namespace vlm_fuzz
{

// Byte 0 of an input: what it feeds and in which form.
inline constexpr uint8_t kServiceXdr = 1;         // the XDR channel (else native)
inline constexpr uint8_t kServiceRaw = 2;         // the rest as bytes (else fields)
inline constexpr uint8_t kServiceStartAnswer = 4; // the start answer on a FIFO

// The worker's release the connection has, as its description names it.
inline constexpr int32_t kServiceRelease = 91003;
inline constexpr const char *kServiceDbms = "Oracle";

inline void write_names(CHANLSYS *worker, fuzzlink::Fields &fields)
{
  CH_write_long(worker, fields.integer()); // status
  const int32_t count = fields.byte() % 9;
  CH_write_long(worker, count);
  for (int32_t i = 0; i < count; ++i)
    CH_write_string(worker, fields.text(64).c_str());
}

inline void write_longs(CHANLSYS *worker, fuzzlink::Fields &fields, int count)
{
  for (int i = 0; i < count; ++i)
    CH_write_long(worker, fields.integer());
}

// Answers to: server time (43), SQL function names (167), DBMS info
// (125), reserved words (203), user name (212), administrative user name
// (213), application ids (194), storage configuration import (215: status
// and, when not 0, three texts) and export (216), the TLM switches (252,
// 253), the server test (259), binary conversion of a layer and a table
// (207, 208), a new stream (44) and its invalid-shape mode (245).
inline void write_service_answers(CHANLSYS *worker, fuzzlink::Fields &fields)
{
  write_longs(worker, fields, 1);
  write_names(worker, fields);
  write_longs(worker, fields, 3);
  write_names(worker, fields);
  CH_write_string(worker, fields.text(64).c_str());
  CH_write_string(worker, fields.text(64).c_str());
  write_longs(worker, fields, 1);
  const int32_t import_status = fields.integer();
  CH_write_long(worker, import_status);
  if (import_status != 0)
    for (int i = 0; i < 3; ++i)
      CH_write_string(worker, fields.text(2100).c_str());
  write_longs(worker, fields, 6);
  write_longs(worker, fields, 5); // the new stream: id and four sizes
  write_longs(worker, fields, 1);
  CH_flush(worker);
}

// The worker's answer to the start values: a status; for 0 three longs and
// the user; for -51 the DBMS code and two messages.
inline void write_start_answer(int descriptor, fuzzlink::Fields &fields)
{
  const int32_t status = fields.integer();
  LO_write_long(descriptor, status);
  const int texts = status == 0 ? 1 : status == -51 ? 2 : 0;
  const int longs = status == 0 ? 3 : status == -51 ? 1 : 0;
  for (int i = 0; i < longs; ++i)
    LO_write_long(descriptor, fields.integer());
  for (int i = 0; i < texts; ++i)
    LO_write_string(descriptor, fields.text(LO_STRING_SIZE - 1).c_str());
}

} // namespace vlm_fuzz

#endif
