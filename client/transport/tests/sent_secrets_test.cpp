// Bytes a transport has sent (a password among them) do not stay behind in
// its send area, on either socket transport.
#include "vlm_socket_transport.h"
#include "vlm_xdr_transport.h"
#include "vlm_xdr_values.h"

#include "memory_scan.h"
#include "socket_pair.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string.h>
#include <vector>

namespace sent_secrets_test
{

namespace
{

// One transport over a socket: send(secret) writes and flushes it; the
// transport lives until close().
struct Transport {
  const char *name;
  std::function<void(int *descriptor, const char *secret)> send;
  std::function<void()> close;
};

TEST(SentSecrets, NoSendAreaKeepsWhatWentOut)
{
  SO_IO *so = nullptr;
  XDR *xdr = nullptr;
  const Transport transports[] = {
      {"socket",
       [&](int *descriptor, const char *secret) {
         so = SO_create(descriptor, SO_SEND_SIZE, SO_RECEIVE_SIZE, nullptr);
         ASSERT_NE(so, nullptr);
         const int length = static_cast<int>(strlen(secret));
         EXPECT_EQ(SO_writen(so, secret, length), length);
         EXPECT_EQ(SO_flush(so), 0);
       },
       [&] { SO_destroy(so); }},
      {"xdr",
       [&](int *descriptor, const char *secret) {
         xdr = XDR_create(descriptor, XDR_CHANNEL_SEND_SIZE, XDR_CHANNEL_RECEIVE_SIZE);
         ASSERT_NE(xdr, nullptr);
         EXPECT_EQ(XDR_write_string(xdr, secret), 0);
         EXPECT_EQ(XDR_flush(xdr), 0);
       },
       [&] { XDR_destroy(xdr, 0); }},
  };
  std::random_device random;
  for (const Transport &t : transports) {
    SCOPED_TRACE(t.name);
    SocketPair pair;
    // The secret is kept masked only; the clear copy is wiped once sent.
    std::vector<unsigned char> masked(24);
    for (unsigned char &c : masked)
      c = static_cast<unsigned char>(('a' + random() % 26) ^ kScanMask);
    std::vector<char> plain(masked.size() + 1, '\0');
    for (size_t i = 0; i < masked.size(); ++i)
      plain[i] = static_cast<char>(masked[i] ^ kScanMask);
    t.send(&pair.near, plain.data());
    explicit_bzero(plain.data(), plain.size());
    EXPECT_GT(SocketPair::waiting(pair.far), 0) << "it went out";
    EXPECT_FALSE(process_memory_holds(masked));
    t.close();
  }
}

} // namespace

} // namespace sent_secrets_test
