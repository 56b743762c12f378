// What the fuzz targets of a worker's answers share: the fields of the
// structured form, read from the input in order, and a client connection
// over one end of a socket pair.
#ifndef VLM_FUZZ_CLIENT_WORKER_LINK_H
#define VLM_FUZZ_CLIENT_WORKER_LINK_H

#include "vlm_channel.h"
#include "vlm_connection.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace fuzzlink
{

class Fields
{
public:
  Fields(const uint8_t *data, size_t size) : data_(data), size_(size) {}
  int32_t integer()
  {
    uint32_t value = 0;
    for (int i = 0; i < 4 && at_ < size_; ++i)
      value = value << 8 | data_[at_++];
    return static_cast<int32_t>(value);
  }
  uint8_t byte()
  {
    return at_ < size_ ? data_[at_++] : 0;
  }
  // Characters up to a zero (taken) or `limit`.
  std::string text(size_t limit)
  {
    std::string value;
    while (at_ < size_ && data_[at_] != 0 && value.size() < limit)
      value.push_back(static_cast<char>(data_[at_++]));
    if (at_ < size_)
      ++at_;
    return value;
  }
  std::string bytes(size_t count)
  {
    count = std::min(count, size_ - at_);
    std::string value(reinterpret_cast<const char *>(data_ + at_), count);
    at_ += count;
    return value;
  }
  bool done() const
  {
    return at_ >= size_;
  }

private:
  const uint8_t *data_;
  size_t size_;
  size_t at_ = 0;
};

// A listed connection whose channel of `kind` runs over `socket` (which
// it takes over), with the worker's `release`; NULL when it cannot be
// made (the socket is then closed).
VL_CONNECTION *client_over(int socket, CH_KIND kind, int32_t vlm30, int32_t release);

// The link of a client to a worker that sent all its answers before the
// client asks: the channel kind and protocol, the worker's release as the
// client knows it, and the release of the channel the worker writes on (0:
// as a channel is made).
struct Link {
  CH_KIND kind;
  int32_t vlm30;
  int32_t release;
  int32_t worker_release;
};

// Writes the worker's answers from the input's fields.
using AnswerWriter = std::function<void(CHANLSYS *worker, Fields &fields)>;

// A client connection over one end of a socket pair whose other end, the
// worker's, has sent the input and was shut for writing: the bytes as they
// are when `raw`, else what `write` makes of them. The worker's end stays
// open while the client may still write its requests.
class AnsweredClient
{
public:
  AnsweredClient(const Link &link, const uint8_t *data, size_t size, bool raw,
                 const AnswerWriter &write);
  ~AnsweredClient(); // frees the connection
  AnsweredClient(const AnsweredClient &) = delete;
  AnsweredClient &operator=(const AnsweredClient &) = delete;

  // NULL when the link could not be made.
  VL_CONNECTION *connection() const
  {
    return connection_;
  }

private:
  int worker_ = -1;
  VL_CONNECTION *connection_ = nullptr;
};

// The run of a target of numbered requests: byte 0 picks the channel kind
// (bit 0: XDR), raw answers (bit 1) and the request (bits 2 to 4, modulo
// `requests`); the rest feeds `write` the worker's answers to the request
// `run` then makes, over a link at `release`. Inputs of no byte or above
// 8 KiB are passed over.
using RequestAnswerWriter = void (*)(CHANLSYS *worker, int request, Fields &fields);
using RequestRunner = void (*)(VL_CONNECTION *connection, int request);
int answer_numbered_request(const uint8_t *data, size_t size, int32_t release, int requests,
                            RequestAnswerWriter write, RequestRunner run);

} // namespace fuzzlink

#endif
