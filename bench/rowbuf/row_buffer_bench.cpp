/* Moves rows of (int32, 32-character string, double, 10-point line)
   through the stream row buffer over a native and an XDR channel on a
   socket pair, and the same bytes through a plain memcpy and a raw
   socket-pair copy. Usage: vlmrow-bench [rows] [buffer bytes]. */
#include "util/geometry_services.h"
#include "vlm_channel.h"
#include "vlm_compressed_feature.h"
#include "vlm_row_buffer.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

struct Result {
  double seconds = 0;
  int64_t bytes = 0; // payload: bytes used of every buffer
  int64_t buffers = 0;
  int64_t rows = 0;
  bool ok = true;
};

struct Row {
  VL_COLUMN_DEF columns[4]{};
  Row_Pointers row{};

  Row()
  {
    const VL_COLUMN_TYPE types[4] = {VL_COLUMN_INT32, VL_COLUMN_STRING, VL_COLUMN_FLOAT64,
                                     VL_COLUMN_SHAPE};
    for (int c = 0; c < 4; ++c) {
      columns[c].vlm_type = types[c];
      columns[c].size = 32;
      columns[c].row_id_type = 3;
    }
    row.num_columns = 4;
    row.columns = columns;
    if (VLS_allocate_row_pointers(&row, 0) != 0)
      std::abort();
    for (int c = 0; c < 4; ++c)
      row.indicators[c] = VL_IND_VALUE;
  }
  ~Row() { VLS_free_row_pointers(&row); }

  void make_line()
  {
    auto *shape = static_cast<VL_SHAPE *>(row.storage[3]);
    GkShape &g = shape->geometry;
    std::memcpy(g.tag, "HiL", 4);
    if (GksShapeAllocate(&g, 10, 0, 0) != GK_SUCCESS)
      std::abort();
    g.numPoints = 10;
    g.kind = GK_SHAPE_LINE;
    for (int i = 0; i < 10; ++i)
      g.points[i] = GkSysPoint{1000000 + i * 1250, 2000000 - i * 730};
    if (VLS_feature_compress(shape, 0) != 0)
      std::abort();
  }
  void set(int64_t i)
  {
    *static_cast<int32_t *>(row.storage[0]) = static_cast<int32_t>(i);
    std::snprintf(static_cast<char *>(row.storage[1]), 33, "row %028lld", static_cast<long long>(i));
    *static_cast<double *>(row.storage[2]) = static_cast<double>(i) * 0.25;
    static_cast<VL_SHAPE *>(row.storage[3])->geometry.reserved[1] = static_cast<uint32_t>(i);
  }
};

// Fills buffers with `rows` rows and sends them.
void produce(CHANLSYS *channel, int32_t encoding, int32_t size, int64_t rows, Result *result)
{
  Row row;
  row.make_line();
  SB_Buffer *buffer = nullptr;
  SB_init(SB_TYPE_FILL, size, size, INT32_MAX, encoding, channel, &buffer);
  for (int64_t i = 0; i < rows && result->ok; ++i) {
    row.set(i);
    VL_ERROR_CODE rc = SB_put_row(&row.row, 0, buffer);
    if (rc == SB_FULL) {
      result->bytes += SB_get_bytes_used(buffer);
      ++result->buffers;
      result->ok = SB_send_buffer(channel, buffer) == 0;
      SB_reset(buffer);
      rc = SB_put_row(&row.row, 0, buffer);
    }
    result->ok = result->ok && rc == 0;
  }
  result->bytes += SB_get_bytes_used(buffer);
  ++result->buffers;
  SB_set_last_buffer(buffer);
  result->ok = SB_send_buffer(channel, buffer) == 0 && result->ok;
  SB_free(buffer);
}

// Takes every row out and checks a few of their values.
void consume(CHANLSYS *channel, int32_t encoding, int32_t size, Result *result)
{
  Row row;
  SB_Buffer *buffer = nullptr;
  SB_init(SB_TYPE_READ, size, size, INT32_MAX, encoding, channel, &buffer);
  if (SB_receive_buffer(channel, buffer) != 0)
    result->ok = false;
  while (result->ok) {
    const VL_ERROR_CODE rc = SB_get_row(buffer, &row.row);
    if (rc == SB_EMPTY) {
      result->ok = SB_receive_buffer(channel, buffer) == 0;
      continue;
    }
    if (rc == VL_FINISHED)
      break;
    if (rc != 0 || *static_cast<int32_t *>(row.row.values[0]) != static_cast<int32_t>(result->rows))
      result->ok = false;
    ++result->rows;
  }
  SB_free(buffer);
}

Result through_channel(CH_KIND kind, int64_t rows, int32_t size)
{
  int sockets[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, sockets) != 0)
    std::abort();
  CHANLSYS *writer = CH_create(kind, 0, &sockets[0], nullptr);
  CHANLSYS *reader = CH_create(kind, 0, &sockets[1], nullptr);
  const int32_t encoding = kind == CH_KIND_XDR ? SB_XDR : SB_NATIVE;
  Result sent, received;
  const auto start = Clock::now();
  std::thread producer(produce, writer, encoding, size, rows, &sent);
  consume(reader, encoding, size, &received);
  producer.join();
  received.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  CH_destroy(writer);
  CH_destroy(reader);
  close(sockets[0]);
  close(sockets[1]);
  received.bytes = sent.bytes;
  received.buffers = sent.buffers;
  received.ok = received.ok && sent.ok && received.rows == rows;
  return received;
}

// The same number of bytes in blocks of the buffer size.
Result plain_copy(const Result &like, int32_t size)
{
  std::vector<unsigned char> from(static_cast<size_t>(size), 0x5a), to(static_cast<size_t>(size));
  Result r = like;
  const auto start = Clock::now();
  int64_t left = like.bytes;
  while (left > 0) {
    const auto n = static_cast<size_t>(std::min<int64_t>(left, size));
    std::memcpy(to.data(), from.data(), n);
    from[n - 1] = static_cast<unsigned char>(to[n / 2] + 1); // keeps each copy observable
    left -= static_cast<int64_t>(n);
  }
  r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return r;
}

Result socket_copy(const Result &like, int32_t size)
{
  int sockets[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, sockets) != 0)
    std::abort();
  Result r = like;
  const auto start = Clock::now();
  std::thread writer([&] {
    std::vector<unsigned char> block(static_cast<size_t>(size), 0x5a);
    int64_t left = like.bytes;
    while (left > 0) {
      const auto n = static_cast<size_t>(std::min<int64_t>(left, size));
      size_t done = 0;
      while (done < n) {
        const ssize_t w = write(sockets[0], block.data() + done, n - done);
        if (w <= 0)
          return;
        done += static_cast<size_t>(w);
      }
      left -= static_cast<int64_t>(n);
    }
  });
  std::vector<unsigned char> block(static_cast<size_t>(size));
  int64_t got = 0;
  while (got < like.bytes) {
    const ssize_t n = read(sockets[1], block.data(), block.size());
    if (n <= 0)
      break;
    got += n;
  }
  writer.join();
  r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  r.ok = got == like.bytes;
  close(sockets[0]);
  close(sockets[1]);
  return r;
}

void report(const char *name, const Result &r, int64_t rows)
{
  std::printf("%-26s %9.3f s %12.0f rows/s %9.1f MB/s %8lld buffers %s\n", name, r.seconds,
              static_cast<double>(rows) / r.seconds, static_cast<double>(r.bytes) / 1e6 / r.seconds,
              static_cast<long long>(r.buffers), r.ok ? "" : "FAILED");
}

} // namespace

int main(int argc, char **argv)
{
  const int64_t rows = argc > 1 ? std::atoll(argv[1]) : 1000000;
  const int32_t size = argc > 2 ? std::atoi(argv[2]) : 64 * 1024;
  if (rows < 1 || size < 1024) {
    std::fprintf(stderr, "usage: %s [rows >= 1] [buffer bytes >= 1024]\n", argv[0]);
    return 2;
  }
  std::printf("%lld rows of (int32, 32-character string, double, 10-point line), %d-byte buffers\n",
              static_cast<long long>(rows), size);
  const Result native = through_channel(CH_KIND_SOCKET, rows, size);
  report("native channel", native, rows);
  report("  memcpy, same bytes", plain_copy(native, size), rows);
  report("  socket pair, same bytes", socket_copy(native, size), rows);
  const Result xdr = through_channel(CH_KIND_XDR, rows, size);
  report("xdr channel", xdr, rows);
  report("  memcpy, same bytes", plain_copy(xdr, size), rows);
  report("  socket pair, same bytes", socket_copy(xdr, size), rows);
  return native.ok && xdr.ok ? 0 : 1;
}
