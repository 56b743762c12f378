// Feeds a listener's first answer to the client's login. Byte 0 bit 0
// picks the form: set, the rest is what the listener sends, bytes as they
// come; clear, the rest gives the fields of a well-formed answer (bytes 1-4
// the scramble release, byte 5 the status, the rest up to a zero the
// message naming the character-set variable with its "^number word"
// suffix), framed here so that every input reaches the texts. The
// connection carries options that the variable's name may match.
#include <arpa/inet.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

#include "connection/connection_create.h"

namespace
{

std::string framed_answer(const uint8_t *data, size_t size)
{
  open_res answer{};
  if (size >= 4)
    std::memcpy(&answer.release, data, 4);
  answer.status = size >= 5 && data[4] != 0 ? -static_cast<int32_t>(data[4]) : 0;
  const size_t skip = size < 5 ? size : 5;
  const size_t length = strnlen(reinterpret_cast<const char *>(data + skip), size - skip);
  std::memcpy(answer.message1, data + skip, length < 511 ? length : 511);
  char body[VLS_LISTENER_REPLY_SIZE];
  XDR xdrs;
  xdrmem_create(&xdrs, body, sizeof body, XDR_ENCODE);
  if (!xdr_open_res(&xdrs, &answer))
    abort();
  const uint32_t body_size = xdr_getpos(&xdrs);
  xdr_destroy(&xdrs);
  const uint32_t mark = htonl(body_size);
  return std::string(reinterpret_cast<const char *>(&mark), 4) + std::string(body, body_size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size < 1 || size > 8192)
    return 0;
  const std::string answer = (data[0] & 1) != 0
                                 ? std::string(reinterpret_cast<const char *>(data + 1), size - 1)
                                 : framed_answer(data + 1, size - 1);
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0)
    return 0;
  if (write(ends[1], answer.data(), answer.size()) == static_cast<ssize_t>(answer.size())) {
    shutdown(ends[1], SHUT_WR);
    VL_CONNECTION connection{};
    VLS_connection_init(&connection);
    char option1[] = "NLS_LANG=AMERICAN_AMERICA.UTF8", option2[] = "nls", option3[] = "=x",
         option4[] = "DB2CODEPAGE=1208";
    char *options[] = {option1, option2, option3, option4};
    connection.options = options;
    connection.num_options = 4;
    std::strcpy(connection.user, "scott");
    std::strcpy(connection.password, "tiger");
    int32_t number = 0;
    char word[VLS_HUB_SUFFIX_WORD_SIZE];
    std::memset(word, 0, sizeof word);
    VLS_hub_login(&connection, ends[0], "db", 0, "1_2_3", &number, word);
    if (strnlen(word, sizeof word) == sizeof word)
      abort();
  }
  close(ends[0]);
  close(ends[1]);
  return 0;
}
