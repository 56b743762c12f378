/* Rows of (int32, 32-character string, double, 10-point line) through the
   stream row buffer, native and XDR, each against a raw socket-pair copy
   of exactly the bytes its channel carried, in the same run.

   The rows are prepared before any timing: a pool of distinct rows is
   built once and cycled. Each repeat has three parts per form, the forms
   taking turns:
   - one thread packs and sends, another receives and unpacks, over a
     socket pair: the wall time of the whole transfer;
   - the same wire bytes, captured before, written in the same chunks over
     a fresh socket pair and read: the raw copy;
   - one thread packs every buffer and unpacks it again: nanoseconds a row
     for packing and for unpacking alone, in the thread's processor time
     (the transfer between them is not timed).
   Medians over the repeats are printed, the ratio taken per repeat; under
   them the least value of each column, the ratio of the least times.
   Usage: vlmrow-bench [rows] [buffer bytes] [repeats]. */
#include "util/geometry/geometry_services.h"
#include "vlm_channel.h"
#include "vlm_compressed_feature.h"
#include "vlm_row_buffer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

constexpr int kColumns = 4;
constexpr int kPoolRows = 1024;

double seconds_since(Clock::time_point start)
{
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Processor time of the calling thread: what a shared machine's other
// work does not add to.
double thread_seconds()
{
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The column list every row shares: (int32, string of 32, double, line).
const VL_COLUMN_DEF *column_list()
{
  static const auto *list = [] {
    static VL_COLUMN_DEF columns[kColumns]{};
    const VL_COLUMN_TYPE types[kColumns] = {VL_INT32_TYPE, VL_STRING_TYPE, VL_FLOAT64_TYPE,
                                            VL_SHAPE_TYPE};
    for (int c = 0; c < kColumns; ++c) {
      columns[c].vlm_type = types[c];
      columns[c].size = 32;
      columns[c].row_id_type = 3;
    }
    return columns;
  }();
  return list;
}

// A row with storage for the list; prepared rows hold distinct values, a
// reading row only storage.
struct BenchRow {
  Row_Pointers row{};

  BenchRow()
  {
    row.num_columns = kColumns;
    row.columns = const_cast<VL_COLUMN_DEF *>(column_list());
    if (VLS_allocate_row_pointers(&row, 0) != 0)
      std::abort();
    for (int c = 0; c < kColumns; ++c)
      row.indicators[c] = VL_IND_VALUE;
  }
  ~BenchRow()
  {
    VLS_free_row_pointers(&row);
  }
  BenchRow(const BenchRow &) = delete;
  BenchRow &operator=(const BenchRow &) = delete;

  void prepare(int32_t i)
  {
    *static_cast<int32_t *>(row.storage[0]) = i;
    std::snprintf(static_cast<char *>(row.storage[1]), 33, "row %028d", i);
    *static_cast<double *>(row.storage[2]) = i * 0.25;
    auto *shape = static_cast<VL_SHAPE *>(row.storage[3]);
    GkShape &g = shape->geometry;
    std::memcpy(g.tag, "HiL", 4);
    if (GksShapeAllocate(&g, 10, 0, 0) != GK_SUCCESS)
      std::abort();
    g.numPoints = 10;
    g.kind = GK_SHAPE_LINE;
    for (int p = 0; p < 10; ++p)
      g.points[p] = GkSysPoint{1000000 + p * 1250 + i, 2000000 - p * 730 - i};
    if (VLS_feature_compress(shape, 0) != 0)
      std::abort();
    g.reserved[1] = static_cast<uint32_t>(i);
  }
};

struct RowPool {
  std::vector<std::unique_ptr<BenchRow>> rows;

  RowPool()
  {
    for (int32_t i = 0; i < kPoolRows; ++i) {
      rows.push_back(std::make_unique<BenchRow>());
      rows.back()->prepare(i);
    }
  }
  const Row_Pointers *at(int64_t i) const
  {
    return &rows[static_cast<size_t>(i % kPoolRows)]->row;
  }
};

// Whether a read row holds pool row i.
bool holds(const Row_Pointers &row, int64_t i)
{
  const auto expected = static_cast<int32_t>(i % kPoolRows);
  if (*static_cast<const int32_t *>(row.values[0]) != expected)
    return false;
  if (i % 4096 != 0)
    return true;
  char text[33];
  std::snprintf(text, sizeof text, "row %028d", expected);
  return std::strcmp(static_cast<const char *>(row.values[1]), text) == 0 &&
         static_cast<const VL_SHAPE *>(row.values[3])->geometry.reserved[1] ==
             static_cast<uint32_t>(expected);
}

int32_t encoding_of(CH_KIND kind)
{
  return kind == CH_KIND_XDR ? SB_XDR : SB_NATIVE;
}

struct SocketPair {
  int fd[2] = {-1, -1};
  explicit SocketPair(int32_t room)
  {
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, fd) != 0)
      std::abort();
    for (int s : fd)
      setsockopt(s, SOL_SOCKET, SO_SNDBUF, &room, sizeof room);
  }
  ~SocketPair()
  {
    close(fd[0]);
    close(fd[1]);
  }
};

struct Channel {
  CHANLSYS *channel;
  Channel(CH_KIND kind, int *descriptor) : channel(CH_create(kind, 0, descriptor, nullptr))
  {
    if (!channel)
      std::abort();
  }
  ~Channel()
  {
    CH_destroy(channel);
  }
};

struct Buffer {
  SB_Buffer *buffer = nullptr;
  Buffer(int16_t type, int32_t encoding, int32_t size, CHANLSYS *channel)
  {
    if (SB_init(type, size, size, INT32_MAX, encoding, channel, &buffer) != 0)
      std::abort();
  }
  ~Buffer()
  {
    SB_free(buffer);
  }
};

// What a channel carried: its bytes and how many each buffer took.
struct Wire {
  std::string bytes;
  std::vector<size_t> chunks;
};

// Packs rows into the buffer from row `next` until it is full or the rows
// run out; the rows packed.
int64_t fill(SB_Buffer *buffer, const RowPool &pool, int64_t next, int64_t rows, bool *ok)
{
  int64_t i = next;
  for (; i < rows; ++i) {
    const VL_ERROR_CODE rc = SB_put_row(pool.at(i), 0, buffer);
    if (rc == SB_FULL)
      break;
    if (rc != 0) {
      *ok = false;
      break;
    }
  }
  return i - next;
}

// Producer and consumer on two threads: the wall time of the transfer.
double through_channel(CH_KIND kind, const RowPool &pool, int64_t rows, int32_t size, bool *ok)
{
  SocketPair pair(4 * size);
  Channel writer(kind, &pair.fd[0]);
  Channel reader(kind, &pair.fd[1]);
  bool sent_ok = true;
  const auto start = Clock::now();
  std::thread producer([&] {
    Buffer fill_buffer(SB_TYPE_FILL, encoding_of(kind), size, writer.channel);
    for (int64_t next = 0; sent_ok;) {
      next += fill(fill_buffer.buffer, pool, next, rows, &sent_ok);
      if (next >= rows)
        SB_set_last_buffer(fill_buffer.buffer);
      sent_ok = sent_ok && SB_send_buffer(writer.channel, fill_buffer.buffer) == 0;
      if (next >= rows)
        break;
      SB_reset(fill_buffer.buffer);
    }
    if (!sent_ok)
      shutdown(pair.fd[0], SHUT_WR);
  });
  BenchRow row;
  Buffer read_buffer(SB_TYPE_READ, encoding_of(kind), size, reader.channel);
  int64_t received = 0;
  bool read_ok = SB_receive_buffer(reader.channel, read_buffer.buffer) == 0;
  while (read_ok) {
    const VL_ERROR_CODE rc = SB_get_row(read_buffer.buffer, &row.row);
    if (rc == SB_EMPTY) {
      read_ok = SB_receive_buffer(reader.channel, read_buffer.buffer) == 0;
      continue;
    }
    if (rc == VL_FINISHED)
      break;
    read_ok = rc == 0 && holds(row.row, received);
    ++received;
  }
  producer.join();
  const double elapsed = seconds_since(start);
  *ok = *ok && sent_ok && read_ok && received == rows;
  return elapsed;
}

// The captured bytes written chunk by chunk over a socket pair and read
// in reads of the buffer size: the wall time.
double raw_copy(const Wire &wire, int32_t size, bool *ok)
{
  SocketPair pair(4 * size);
  const auto start = Clock::now();
  std::thread writer([&] {
    size_t at = 0;
    for (size_t chunk : wire.chunks) {
      size_t done = 0;
      while (done < chunk) {
        const ssize_t w = write(pair.fd[0], wire.bytes.data() + at + done, chunk - done);
        if (w <= 0)
          return;
        done += static_cast<size_t>(w);
      }
      at += chunk;
    }
  });
  std::vector<char> block(static_cast<size_t>(size));
  size_t got = 0;
  while (got < wire.bytes.size()) {
    const ssize_t n = read(pair.fd[1], block.data(), block.size());
    if (n <= 0)
      break;
    got += static_cast<size_t>(n);
  }
  writer.join();
  const double elapsed = seconds_since(start);
  *ok = *ok && got == wire.bytes.size();
  return elapsed;
}

// Everything waiting on a descriptor.
std::string drain(int descriptor)
{
  int waiting = 0;
  if (ioctl(descriptor, FIONREAD, &waiting) != 0 || waiting < 0)
    std::abort();
  std::string bytes(static_cast<size_t>(waiting), '\0');
  size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = read(descriptor, bytes.data() + got, bytes.size() - got);
    if (n <= 0)
      std::abort();
    got += static_cast<size_t>(n);
  }
  return bytes;
}

struct SingleThread {
  double pack_ns = 0;
  double unpack_ns = 0;
};

// One thread packs each buffer, sends it (the bytes are taken off the
// socket, kept when `wire` is given, and handed to the reading channel),
// then unpacks it. Only packing and unpacking are timed.
SingleThread single_thread(CH_KIND kind, const RowPool &pool, int64_t rows, int32_t size,
                           Wire *wire, bool *ok)
{
  SocketPair out(4 * size), in(4 * size);
  Channel writer(kind, &out.fd[0]);
  Channel reader(kind, &in.fd[1]);
  Buffer fill_buffer(SB_TYPE_FILL, encoding_of(kind), size, writer.channel);
  Buffer read_buffer(SB_TYPE_READ, encoding_of(kind), size, reader.channel);
  BenchRow row;
  double pack = 0, unpack = 0;
  int64_t received = 0;
  for (int64_t next = 0; *ok;) {
    double start = thread_seconds();
    next += fill(fill_buffer.buffer, pool, next, rows, ok);
    pack += thread_seconds() - start;
    if (next >= rows)
      SB_set_last_buffer(fill_buffer.buffer);
    *ok = *ok && SB_send_buffer(writer.channel, fill_buffer.buffer) == 0;
    const std::string bytes = drain(out.fd[1]);
    if (wire) {
      if (wire->bytes.empty())
        wire->bytes.reserve(bytes.size() *
                            static_cast<size_t>(rows / std::max<int64_t>(next, 1) + 2));
      wire->bytes += bytes;
      wire->chunks.push_back(bytes.size());
    }
    *ok = *ok &&
          write(in.fd[0], bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
          SB_receive_buffer(reader.channel, read_buffer.buffer) == 0;
    start = thread_seconds();
    VL_ERROR_CODE rc = 0;
    while (*ok && (rc = SB_get_row(read_buffer.buffer, &row.row)) == 0)
      *ok = holds(row.row, received++);
    unpack += thread_seconds() - start;
    *ok = *ok && rc == (next >= rows ? VL_FINISHED : SB_EMPTY);
    if (next >= rows)
      break;
    SB_reset(fill_buffer.buffer);
  }
  *ok = *ok && received == rows;
  return {pack * 1e9 / static_cast<double>(rows), unpack * 1e9 / static_cast<double>(rows)};
}

double median(std::vector<double> values)
{
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double least(const std::vector<double> &values)
{
  return *std::min_element(values.begin(), values.end());
}

struct Figures {
  std::vector<double> channel, raw, ratio, pack, unpack;
  Wire wire; // captured by the first repeat
};

// One repeat of one form: its single-thread costs, its transfer and the
// raw copy of its bytes.
void measure(CH_KIND kind, const RowPool &pool, int64_t rows, int32_t size, Figures *figures,
             bool *ok)
{
  const bool first = figures->pack.empty();
  const SingleThread one =
      single_thread(kind, pool, rows, size, first ? &figures->wire : nullptr, ok);
  figures->pack.push_back(one.pack_ns);
  figures->unpack.push_back(one.unpack_ns);
  const double channel = through_channel(kind, pool, rows, size, ok);
  const double raw = raw_copy(figures->wire, size, ok);
  figures->channel.push_back(channel);
  figures->raw.push_back(raw);
  figures->ratio.push_back(channel / raw);
}

// One line of medians over the repeats, then one of the least value of
// each column, the ratio being that of the least times: on a shared
// machine, what the other work left undisturbed.
void report(const char *name, const Figures &f)
{
  std::printf("%-7s %9.4f %9.4f %7.2fx %11.1f %11.1f %12zu %8zu\n", name, median(f.channel),
              median(f.raw), median(f.ratio), median(f.pack), median(f.unpack), f.wire.bytes.size(),
              f.wire.chunks.size());
  std::printf("%-7s %9.4f %9.4f %7.2fx %11.1f %11.1f\n", "  least", least(f.channel), least(f.raw),
              least(f.channel) / least(f.raw), least(f.pack), least(f.unpack));
}

} // namespace

int main(int argc, char **argv)
{
  const int64_t rows = argc > 1 ? std::atoll(argv[1]) : 1000000;
  const int32_t size = argc > 2 ? std::atoi(argv[2]) : 64 * 1024;
  const int repeats = argc > 3 ? std::atoi(argv[3]) : 5;
  if (rows < 1 || size < 1024 || repeats < 1) {
    std::fprintf(stderr, "usage: %s [rows >= 1] [buffer bytes >= 1024] [repeats >= 1]\n", argv[0]);
    return 2;
  }
  const RowPool pool;
  bool ok = true;
  Figures native, xdr;
  // The forms take turns, so that both see the machine as it was.
  for (int r = 0; r < repeats; ++r) {
    measure(CH_KIND_SOCKET, pool, rows, size, &native, &ok);
    measure(CH_KIND_XDR, pool, rows, size, &xdr, &ok);
  }
  std::printf("%lld rows of (int32, 32-character string, double, 10-point line), %d-byte "
              "buffers, medians of %d repeats\n",
              static_cast<long long>(rows), size, repeats);
  std::printf("%-7s %9s %9s %8s %11s %11s %12s %8s\n", "form", "channel", "raw copy", "ratio",
              "pack", "unpack", "wire bytes", "buffers");
  std::printf("%-7s %9s %9s %8s %11s %11s\n", "", "wall s", "wall s", "", "cpu ns/row",
              "cpu ns/row");
  report("native", native);
  report("xdr", xdr);
  std::printf("targets: ratio 2.5 for both forms, pack 20 ns/row\n");
  if (!ok)
    std::printf("FAILED: a row did not arrive as it was sent\n");
  return ok ? 0 : 1;
}
