#include "vlm_cmem.h"

#include "memory_scan.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <future>
#include <memory>
#include <random>
#include <string.h>
#include <thread>
#include <vector>

namespace memory_transport_test
{

namespace
{

struct EndDeleter {
  void operator()(CMEM_IO *io) const
  {
    CMEM_destroy(io);
  }
};
using End = std::unique_ptr<CMEM_IO, EndDeleter>;

// A linked pair; `served` is linked by the calling thread.
struct Pair {
  End served{CMEM_create(nullptr)};
  End other{CMEM_create(nullptr)};
  Pair()
  {
    CMEM_readjust_chanlsys(served.get(), other.get());
  }
};

std::vector<char> pattern(int count)
{
  std::vector<char> bytes(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    bytes[static_cast<size_t>(i)] = static_cast<char>(i * 7 + 1);
  return bytes;
}

TEST(MemoryTransport, AFlushedMessageIsReadInParts)
{
  struct Case {
    int write;
    std::vector<int> reads;
    std::vector<int> results;
  };
  const Case cases[] = {
      {4, {4}, {4}},
      {100, {40, 60}, {40, 60}},
      {100, {120}, {0}}, // more than the piece: the rest is consumed, the read fails
      {100, {1, 98, 1}, {1, 98, 1}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.write);
    Pair pair;
    const auto bytes = pattern(c.write);
    EXPECT_EQ(CMEM_writen(pair.other.get(), bytes.data(), c.write), c.write);
    EXPECT_EQ(CMEM_data_waiting(pair.served.get()), 0) << "nothing goes over before the flush";
    EXPECT_EQ(CMEM_flush(pair.other.get()), 0);
    std::vector<char> received(200, '\0');
    int offset = 0;
    for (size_t i = 0; i < c.reads.size(); ++i) {
      EXPECT_EQ(CMEM_data_waiting(pair.served.get()), 1);
      EXPECT_EQ(CMEM_readn(pair.served.get(), received.data() + offset, c.reads[i]), c.results[i]);
      offset += c.reads[i];
    }
    EXPECT_EQ(std::memcmp(received.data(), bytes.data(), static_cast<size_t>(c.write)), 0);
    EXPECT_EQ(CMEM_data_waiting(pair.served.get()), 0);
    EXPECT_EQ(CMEM_flush(pair.served.get()), 0);
  }
}

TEST(MemoryTransport, AReadMaySpanTheWritesOfOneMessageButNeverTwoMessages)
{
  Pair pair;
  const int32_t values[] = {1, 2, 3, 4};
  for (const int32_t &value : values)
    ASSERT_EQ(CMEM_writen(pair.other.get(), &value, 4), 4);
  ASSERT_EQ(CMEM_flush(pair.other.get()), 0);
  ASSERT_EQ(CMEM_writen(pair.other.get(), "next", 4), 4);
  ASSERT_EQ(CMEM_flush(pair.other.get()), 0);
  int32_t read[5] = {};
  EXPECT_EQ(CMEM_readn(pair.served.get(), read, 12), 12);
  EXPECT_EQ(CMEM_readn(pair.served.get(), &read[3], 8), 0); // the message's last value and more
  EXPECT_EQ(std::memcmp(read, values, sizeof values), 0);
  char next[4] = {};
  EXPECT_EQ(CMEM_readn(pair.served.get(), next, 4), 4);
  EXPECT_EQ(std::memcmp(next, "next", 4), 0);
}

TEST(MemoryTransport, ALongMessageGoesOverInPiecesAndTheWriterWaitsForRoom)
{
  constexpr int kWrite = 64 * 1024;
  constexpr int kWrites = 96; // 6 MiB, past the unread bytes a writer may leave
  Pair pair;
  const auto bytes = pattern(kWrite * kWrites);
  std::promise<void> flush;
  std::atomic<int> written{0};
  auto writer = std::async(std::launch::async, [&] {
    for (int i = 0; i < kWrites; ++i, ++written)
      if (CMEM_writen(pair.other.get(), bytes.data() + i * kWrite, kWrite) != kWrite)
        return -1;
    flush.get_future().wait();
    return CMEM_flush(pair.other.get());
  });
  std::vector<char> received(bytes.size(), '\0');
  // The writer stops for room until the reader takes some; the first piece
  // arrives before the writer flushes.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_LT(written.load(), kWrites);
  ASSERT_EQ(CMEM_readn(pair.served.get(), received.data(), kWrite), kWrite);
  flush.set_value();
  for (int i = 1; i < kWrites; ++i)
    ASSERT_EQ(CMEM_readn(pair.served.get(), received.data() + i * kWrite, kWrite), kWrite);
  EXPECT_EQ(writer.get(), 0);
  EXPECT_EQ(received, bytes);
  EXPECT_EQ(CMEM_data_waiting(pair.served.get()), 0);
}

TEST(MemoryTransport, ADestroyedEndHandsOverWhatItWrote)
{
  Pair pair;
  ASSERT_EQ(CMEM_writen(pair.other.get(), "last", 4), 4);
  pair.other.reset();
  char read[8] = {};
  EXPECT_EQ(CMEM_readn(pair.served.get(), read, 4), 4);
  EXPECT_EQ(std::memcmp(read, "last", 4), 0);
  EXPECT_EQ(CMEM_readn(pair.served.get(), read, 4), 0);
}

TEST(MemoryTransport, ReadBytesDoNotStayInTheTransport)
{
  std::random_device random;
  std::vector<unsigned char> masked(24);
  for (unsigned char &c : masked)
    c = static_cast<unsigned char>(('a' + random() % 26) ^ kScanMask);
  std::vector<char> plain(masked.size());
  for (size_t i = 0; i < masked.size(); ++i)
    plain[i] = static_cast<char>(masked[i] ^ kScanMask);
  // Filler on both sides makes the message grow past its first block with
  // the secret in it.
  const auto filler = pattern(5000);
  Pair pair;
  const int size = static_cast<int>(plain.size());
  ASSERT_EQ(CMEM_writen(pair.other.get(), filler.data(), 3000), 3000);
  ASSERT_EQ(CMEM_writen(pair.other.get(), plain.data(), size), size);
  ASSERT_EQ(CMEM_writen(pair.other.get(), filler.data(), 5000), 5000);
  ASSERT_EQ(CMEM_flush(pair.other.get()), 0);
  explicit_bzero(plain.data(), plain.size());
  std::vector<char> received(8024);
  ASSERT_EQ(CMEM_readn(pair.served.get(), received.data(), 8024), 8024);
  explicit_bzero(received.data(), received.size());
  EXPECT_FALSE(process_memory_holds(masked));
}

TEST(MemoryTransport, RequestAndReplyStressKeepsEveryByteInOrder)
{
  constexpr int kExchanges = 100000;
  Pair pair;
  // The worker flushes each reply, as its loop does; the client's read of
  // the reply hands its request over.
  std::thread worker([&] {
    for (int i = 0; i < kExchanges; ++i) {
      int32_t request[2] = {};
      if (CMEM_readn(pair.served.get(), &request[0], 4) != 4 ||
          CMEM_readn(pair.served.get(), &request[1], 4) != 4)
        return;
      const int64_t reply = static_cast<int64_t>(request[0]) * 3 + request[1];
      if (CMEM_writen(pair.served.get(), &reply, 8) != 8 || CMEM_flush(pair.served.get()) != 0)
        return;
    }
  });
  int failures = 0;
  for (int i = 0; i < kExchanges && failures == 0; ++i) {
    const int32_t request[2] = {i, -i / 2};
    int64_t reply = 0;
    if (CMEM_writen(pair.other.get(), request, 8) != 8 ||
        CMEM_readn(pair.other.get(), &reply, 8) != 8 ||
        reply != static_cast<int64_t>(i) * 3 - i / 2)
      ++failures;
  }
  worker.join();
  EXPECT_EQ(failures, 0);
}

TEST(MemoryTransport, AWaitEndsWhenTheServingThreadHasEnded)
{
  End served{CMEM_create(nullptr)};
  End other{CMEM_create(nullptr)};
  std::thread([&] { CMEM_readjust_chanlsys(served.get(), other.get()); }).join();
  char byte = 0;
  EXPECT_EQ(CMEM_readn(other.get(), &byte, 1), 0);
  EXPECT_EQ(CMEM_writen(other.get(), "x", 1), 0); // nobody will ever read it
}

TEST(MemoryTransport, AWaitEndsWhenThePeerIsDestroyed)
{
  Pair pair;
  auto reader = std::async(std::launch::async, [&] {
    char byte = 0;
    return CMEM_readn(pair.served.get(), &byte, 1);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  pair.other.reset();
  EXPECT_EQ(reader.get(), 0);
}

TEST(MemoryTransport, TheServedEndOutlivesTheThreadsThatUseTheOtherEnd)
{
  // Connections pass between client threads: a client thread that ends
  // must not make the worker give up on the next request.
  Pair pair;
  const int32_t requests[2] = {1, 2};
  std::thread first([&] {
    EXPECT_EQ(CMEM_writen(pair.other.get(), &requests[0], 4), 4);
    EXPECT_EQ(CMEM_flush(pair.other.get()), 0);
  });
  int32_t received = 0;
  EXPECT_EQ(CMEM_readn(pair.served.get(), &received, 4), 4);
  first.join();
  // The first thread has ended; the next request comes after a wait step.
  std::thread second([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    EXPECT_EQ(CMEM_writen(pair.other.get(), &requests[1], 4), 4);
    EXPECT_EQ(CMEM_flush(pair.other.get()), 0);
  });
  EXPECT_EQ(CMEM_readn(pair.served.get(), &received, 4), 4);
  EXPECT_EQ(received, 2);
  second.join();
}

TEST(MemoryTransport, UnlinkedEndsAndEmptyRequestsMoveNothing)
{
  End lone{CMEM_create(nullptr)};
  char byte = 0;
  EXPECT_EQ(CMEM_readn(lone.get(), &byte, 1), 0);
  EXPECT_EQ(CMEM_writen(lone.get(), &byte, 1), 0);
  EXPECT_EQ(CMEM_data_waiting(lone.get()), 0);
  Pair pair;
  EXPECT_EQ(CMEM_writen(pair.other.get(), &byte, 0), 0);
  EXPECT_EQ(CMEM_readn(pair.served.get(), &byte, 0), 0);
  CMEM_destroy(nullptr);
}

} // namespace

} // namespace memory_transport_test
