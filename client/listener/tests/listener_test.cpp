// Listener requests and replies over socket pairs, and the connection and
// start-up paths against fake listeners on loopback sockets.
#include "listener/listener_connect.h"
#include "transport/tests/socket_pair.h"
#include "vlm_listener.h"
#include "vlm_password.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace
{

using Bytes = std::vector<unsigned char>;
namespace fs = std::filesystem;

Bytes read_exactly(int fd, size_t count)
{
  Bytes bytes(count);
  size_t got = 0;
  while (got < count) {
    const ssize_t n = read(fd, bytes.data() + got, count - got);
    if (n <= 0)
      break;
    got += static_cast<size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

void write_all(int fd, const Bytes &bytes)
{
  ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

Bytes be32(int32_t value)
{
  const auto v = static_cast<uint32_t>(value);
  return {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
          static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
}

Bytes join(std::initializer_list<Bytes> parts)
{
  Bytes out;
  for (const Bytes &part : parts)
    out.insert(out.end(), part.begin(), part.end());
  return out;
}

Bytes framed(const Bytes &body)
{
  return join({be32(static_cast<int32_t>(body.size())), body});
}

// Sets or clears an environment variable for one scope.
struct EnvSetting {
  std::string name;
  std::string saved;
  bool had = false;
  EnvSetting(const char *variable, const char *value) : name(variable)
  {
    if (const char *old = getenv(variable)) {
      had = true;
      saved = old;
    }
    if (value != nullptr)
      setenv(variable, value, 1);
    else
      unsetenv(variable);
  }
  ~EnvSetting()
  {
    if (had)
      setenv(name.c_str(), saved.c_str(), 1);
    else
      unsetenv(name.c_str());
  }
};

struct TempFolder {
  fs::path path;
  TempFolder()
  {
    char pattern[] = "/tmp/vlm_listener_test_XXXXXX";
    path = mkdtemp(pattern);
  }
  ~TempFolder()
  {
    fs::remove_all(path);
  }
};

// A listening TCP socket on 127.0.0.1.
struct LoopbackListener {
  int fd = -1;
  uint16_t port = 0;
  LoopbackListener()
  {
    fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr *>(&address), length), 0);
    EXPECT_EQ(listen(fd, 4), 0);
    getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
    port = ntohs(address.sin_port);
  }
  ~LoopbackListener()
  {
    close(fd);
  }
  std::string service() const
  {
    return std::to_string(port);
  }
};

// A loopback port on which nothing listens.
std::string closed_port()
{
  LoopbackListener listener;
  return listener.service();
}

// A Unix-domain listener at `path`; closing it leaves the file behind.
struct UnixListener {
  int fd = -1;
  explicit UnixListener(const std::string &path)
  {
    fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    EXPECT_EQ(listen(fd, 4), 0);
  }
  ~UnixListener()
  {
    stop();
  }
  void stop()
  {
    if (fd >= 0)
      close(fd);
    fd = -1;
  }
};

std::string host_name()
{
  char name[256] = {};
  gethostname(name, sizeof name - 1);
  return name;
}

double seconds_of(const std::function<void()> &work)
{
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

const Bytes empty_string = be32(0);

TEST(ListenerRequest, AdministrativeRequestIsFortyGoldenBytes)
{
  struct Case {
    int32_t code;
    int32_t release;
  };
  for (const Case c : {Case{500, 89003}, Case{0, 89003}, Case{606, 83001}}) {
    SocketPair pair;
    ASSERT_EQ(VLS_hub_command(pair.near, c.code), 0);
    const Bytes expected = join({be32(32), be32(-1), empty_string, empty_string, empty_string,
                                 be32(0), empty_string, empty_string, be32(c.release)});
    EXPECT_EQ(read_exactly(pair.far, 36), expected) << c.code;
    int32_t code = -7;
    ASSERT_EQ(VLS_get_admin_command(pair.far, &code), 0);
    EXPECT_EQ(code, c.code);
  }
}

TEST(ListenerRequest, LoginRequestRoundTripsAndBoundsItsStrings)
{
  SocketPair pair;
  char sysname[] = "Linux", node[] = "vm", database[] = "db;UTF8;en", user[] = "anna",
       password[] = "1_2_3";
  req4io request{5, sysname, node, database, 0, {user, password}, 89003};
  ASSERT_EQ(VLS_send_xdr_request(pair.near, &request), 0);
  const Bytes length = read_exactly(pair.far, 4);
  const uint32_t size = length[0] << 24 | length[1] << 16 | length[2] << 8 | length[3];
  Bytes body = read_exactly(pair.far, size);
  ASSERT_EQ(body.size(), size);
  XDR xdrs;
  xdrmem_create(&xdrs, reinterpret_cast<char *>(body.data()), size, XDR_DECODE);
  req4io back{};
  ASSERT_TRUE(xdr_req4io(&xdrs, &back));
  EXPECT_EQ(back.kind, 5);
  EXPECT_STREQ(back.sysname, "Linux");
  EXPECT_STREQ(back.database, "db;UTF8;en");
  EXPECT_STREQ(back.user_info.password, "1_2_3");
  EXPECT_EQ(back.release, 89003);
  xdr_destroy(&xdrs);
  xdr_free(reinterpret_cast<xdrproc_t>(xdr_req4io), reinterpret_cast<char *>(&back));

  std::string long_name(257, 'x');
  request.nodename = long_name.data();
  EXPECT_EQ(VLS_send_xdr_request(pair.near, &request), -10);
  EXPECT_EQ(SocketPair::waiting(pair.far), 0);
}

TEST(ListenerRequest, SecondFormSendsItsTwoLongsSwapped)
{
  SocketPair pair;
  reqasvio request{};
  request.kind = 2;
  request.long_a = 0x0A;
  request.long_b = 0x0B;
  request.int_c = 0x0C;
  request.long_d = 0x0D;
  ASSERT_EQ(VLS_send_asvxdr_request(pair.near, &request), 0);
  const Bytes expected =
      join({be32(48), be32(2), empty_string, empty_string, empty_string, empty_string, empty_string,
            be32(0x0B), be32(0x0A), be32(0x0C), empty_string, empty_string, be32(0x0D)});
  EXPECT_EQ(read_exactly(pair.far, expected.size()), expected);
}

Bytes reply_body(const open_res &reply)
{
  char buffer[VLS_LISTENER_REPLY_SIZE];
  XDR xdrs;
  xdrmem_create(&xdrs, buffer, sizeof buffer, XDR_ENCODE);
  EXPECT_TRUE(xdr_open_res(&xdrs, const_cast<open_res *>(&reply)));
  Bytes body(buffer, buffer + xdr_getpos(&xdrs));
  xdr_destroy(&xdrs);
  return body;
}

Bytes nine_integers(int32_t status)
{
  return join({be32(status), be32(4321), be32(0), be32(91003), be32(7000), be32(0), be32(0),
               be32(3), be32(1)});
}

open_res stale_reply()
{
  open_res reply{};
  reply.ext_error = 99;
  strcpy(reply.message1, "stale one");
  strcpy(reply.message2, "stale two");
  return reply;
}

TEST(ListenerReply, CurrentFormRoundTrips)
{
  open_res sent{};
  sent.status = -51;
  sent.server_pid = 77;
  sent.release = 91003;
  sent.port = 6001;
  sent.mode = VLS_HUB_MODE_TCP;
  sent.xdr = 1;
  sent.error = -51;
  sent.ext_error = 1017;
  strcpy(sent.message1, "NLS_LANG^1 word");
  strcpy(sent.message2, "second");
  SocketPair pair;
  write_all(pair.far, framed(reply_body(sent)));
  open_res got = stale_reply();
  ASSERT_EQ(VLS_retrieve_xdr_result(pair.near, &got), 0);
  EXPECT_EQ(got.status, -51);
  EXPECT_EQ(got.server_pid, 77);
  EXPECT_EQ(got.release, 91003);
  EXPECT_EQ(got.port, 6001);
  EXPECT_EQ(got.mode, VLS_HUB_MODE_TCP);
  EXPECT_EQ(got.xdr, 1);
  EXPECT_EQ(got.error, -51);
  EXPECT_EQ(got.ext_error, 1017);
  EXPECT_STREQ(got.message1, "NLS_LANG^1 word");
  EXPECT_STREQ(got.message2, "second");
}

TEST(ListenerReply, OldFormAndMarkers)
{
  struct Case {
    const char *name;
    Bytes wire;
    VL_ERROR_CODE result;
    int32_t error, ext_error;
    const char *message1;
    size_t left_unread;
  };
  const Case cases[] = {
      {"refusal marker", join({be32(1), be32(0)}), -88, 0, 99, "stale one", 4},
      {"too long", join({be32(1069), be32(0)}), -1, 0, 99, "stale one", 4},
      {"negative length", be32(-4), -1, 0, 99, "stale one", 0},
      {"old form", framed(nine_integers(-88)), 0, -88, 0, "", 0},
      {"old form, DBMS error", framed(nine_integers(-51)), 0, -51, 99, "stale one", 0},
      {"neither form", framed(join({be32(0), be32(0)})), -1, 0, 99, "stale one", 0},
  };
  for (const Case &c : cases) {
    SocketPair pair;
    write_all(pair.far, c.wire);
    open_res reply = stale_reply();
    EXPECT_EQ(VLS_retrieve_xdr_result(pair.near, &reply), c.result) << c.name;
    EXPECT_EQ(reply.error, c.error) << c.name;
    EXPECT_EQ(reply.ext_error, c.ext_error) << c.name;
    EXPECT_STREQ(reply.message1, c.message1) << c.name;
    EXPECT_EQ(SocketPair::waiting(pair.near), static_cast<int>(c.left_unread)) << c.name;
  }
}

TEST(ListenerReply, ShortTransfersAreNetworkErrors)
{
  for (const Bytes &wire : {Bytes{0, 0}, join({be32(40), be32(0)})}) {
    SocketPair pair;
    write_all(pair.far, wire);
    pair.close_far();
    open_res reply{};
    EXPECT_EQ(VLS_retrieve_xdr_result(pair.near, &reply), -10);
  }
}

TEST(ListenerConnect, AttemptCountFromTheEnvironment)
{
  struct Case {
    const char *value;
    int16_t attempts;
  };
  for (const Case c : {Case{nullptr, 4}, Case{"0x10", 16}, Case{"0", 4}, Case{"-3", 4},
                       Case{"010", 8}, Case{"7", 7}, Case{"99999", 32767}}) {
    EnvSetting setting("VLMATTEMPTS", c.value);
    EXPECT_EQ(VLS_hub_attempts(), c.attempts) << (c.value ? c.value : "unset");
  }
}

TEST(ListenerConnect, ServiceNames)
{
  bool by_default = false;
  {
    EnvSetting instance("VLMINSTANCE", nullptr);
    EXPECT_STREQ(VLS_hub_service_name(nullptr, &by_default), "ovra_vlm");
    EXPECT_TRUE(by_default);
    EXPECT_STREQ(VLS_hub_service_name("", &by_default), "ovra_vlm");
  }
  EnvSetting instance("VLMINSTANCE", "inst9");
  EXPECT_STREQ(VLS_hub_service_name("", &by_default), "inst9");
  EXPECT_FALSE(by_default);
  EXPECT_STREQ(VLS_hub_service_name("mine", &by_default), "mine");

  int fd = -1;
  EXPECT_EQ(VLS_open_hub_socket("127.0.0.1", "no-such-listener-service", 0, &fd), -102);
  EXPECT_EQ(VLS_open_hub_socket("no-such-host.invalid", "5151", 0, &fd), -100);
}

TEST(ListenerConnect, UnixSocketOnThisHostOnly)
{
  TempFolder folder;
  EnvSetting noip("VLMNOIPTEST", "1");
  const std::string service = closed_port();
  UnixListener listener((folder.path / ("s." + service + ".hub")).string());

  int fd = -1;
  ASSERT_EQ(
      VLS_open_hub_socket_in(folder.path.c_str(), host_name().c_str(), service.c_str(), 1, &fd), 0);
  const int accepted = accept(listener.fd, nullptr, nullptr);
  EXPECT_GE(accepted, 0);
  close(accepted);
  close(fd);

  // Another server name, or the Unix socket not allowed: TCP, refused.
  EXPECT_EQ(VLS_open_hub_socket_in(folder.path.c_str(), "127.0.0.1", service.c_str(), 1, &fd),
            -101);
  EXPECT_EQ(
      VLS_open_hub_socket_in(folder.path.c_str(), host_name().c_str(), service.c_str(), 0, &fd),
      -101);
}

TEST(ListenerConnect, UntrustedSocketFilesAreIgnored)
{
  TempFolder folder;
  EnvSetting noip("VLMNOIPTEST", "1");
  EnvSetting home("VLMHOME", nullptr);
  const std::string service = closed_port();
  const fs::path path = folder.path / ("s." + service + ".hub");

  std::ofstream(path.string()) << "not a socket";
  int fd = -1;
  EXPECT_EQ(
      VLS_open_hub_socket_in(folder.path.c_str(), host_name().c_str(), service.c_str(), 1, &fd),
      -101);
  fs::remove(path);

  UnixListener listener(path.string());
  const uid_t stranger = getuid() == 0 ? 54321 : getuid() + 1;
  if (lchown(path.c_str(), stranger, static_cast<gid_t>(-1)) != 0)
    GTEST_SKIP() << "cannot hand the socket to another user";
  EXPECT_EQ(
      VLS_open_hub_socket_in(folder.path.c_str(), host_name().c_str(), service.c_str(), 1, &fd),
      -101);
  pollfd pending{listener.fd, POLLIN, 0};
  EXPECT_EQ(poll(&pending, 1, 0), 0); // no connection came in
}

TEST(ListenerConnect, RefusedUnixSocketIsRetriedButTcpIsNot)
{
  TempFolder folder;
  EnvSetting noip("VLMNOIPTEST", "1");
  EnvSetting attempts("VLMATTEMPTS", "2");
  const std::string service = closed_port();
  UnixListener listener((folder.path / ("s." + service + ".hub")).string());
  listener.stop(); // the file stays, nobody accepts

  int fd = -1;
  VL_ERROR_CODE result = 0;
  const double unix_time = seconds_of([&] {
    result =
        VLS_open_hub_socket_in(folder.path.c_str(), host_name().c_str(), service.c_str(), 1, &fd);
  });
  EXPECT_EQ(result, -101);
  EXPECT_GE(unix_time, 0.9);
  EXPECT_LT(unix_time, 3.0);

  const double tcp_time =
      seconds_of([&] { result = VLS_open_hub_socket("127.0.0.1", service.c_str(), 1, &fd); });
  EXPECT_EQ(result, -101);
  EXPECT_LT(tcp_time, 0.5);
}

TEST(ListenerConnect, PingSendsCodeZero)
{
  EnvSetting noip("VLMNOIPTEST", "1");
  LoopbackListener listener;
  ASSERT_EQ(VLS_ping_hub("127.0.0.1", listener.service().c_str()), 0);
  const int accepted = accept(listener.fd, nullptr, nullptr);
  ASSERT_GE(accepted, 0);
  const Bytes request = read_exactly(accepted, 40);
  ASSERT_EQ(request.size(), 40u);
  EXPECT_EQ(Bytes(request.end() - 4, request.end()), be32(0));
  close(accepted);
}

// A fake listener program under <home>/bin that records its arguments and
// its standard input in <home>/out.args and <home>/out.input.
struct FakeHome {
  TempFolder folder;
  explicit FakeHome(int exit_status)
  {
    fs::create_directories(folder.path / "bin");
    const fs::path program = folder.path / "bin" / "vlmhub";
    std::ofstream(program.string())
        << "#!/bin/sh\n"
           "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$1/out.args\"\n"
           "cat > \"$1/out.input\"\n"
           "exit "
        << exit_status << "\n";
    fs::permissions(program, fs::perms::owner_all);
  }
  std::string read(const char *name) const
  {
    std::ifstream in((folder.path / name).string(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST(ListenerStart, ProgramGetsLiteralArgumentsAndAScrambledPassword)
{
  FakeHome home(0);
  const std::string service = "svc;touch pwned $(id) `id` | cat &";
  ASSERT_EQ(VLS_start_hub(home.folder.path.c_str(), "s3cret", service.c_str()), 0);
  EXPECT_EQ(home.read("out.args"), home.folder.path.string() + "\n" + service + "\n");
  EXPECT_FALSE(fs::exists(home.folder.path / "pwned"));
  EXPECT_FALSE(fs::exists("pwned"));

  const std::string input = home.read("out.input");
  ASSERT_GE(input.size(), 4u);
  int32_t length = 0;
  memcpy(&length, input.data(), 4);
  EXPECT_EQ(static_cast<size_t>(length), input.size() - 4);
  EXPECT_EQ(input.find("s3cret"), std::string::npos);
  std::string scrambled = input.substr(4);
  std::vector<char> plain(scrambled.size() + 1);
  uint32_t stamp = 0;
  EXPECT_EQ(VLS_string_unpack(scrambled.c_str(), 91003, plain.data(), &stamp), 6);
  EXPECT_STREQ(plain.data(), "s3cret");
}

TEST(ListenerStart, RefusedHomesAndPrograms)
{
  FakeHome failing(3);
  EXPECT_EQ(VLS_start_hub(failing.folder.path.c_str(), "pw", "svc"), -1);

  TempFolder empty;
  EXPECT_EQ(VLS_start_hub(empty.path.c_str(), "pw", "svc"), -131);
  const fs::path file = empty.path / "file";
  std::ofstream(file.string()) << "x";
  EXPECT_EQ(VLS_start_hub(file.c_str(), "pw", "svc"), -106);
  EnvSetting home("VLMHOME", nullptr);
  EXPECT_EQ(VLS_start_hub(nullptr, "pw", "svc"), -95);
}

// The program gets the password: one that another user could have put or
// changed there is not run.
TEST(ListenerStart, ProgramsOthersCouldReplaceAreNotRun)
{
  struct Case {
    const char *name;
    const char *target; // below the home
    fs::perms added;
    bool other_owner;
  };
  const Case cases[] = {
      {"program writable by anyone", "bin/vlmhub", fs::perms::others_write, false},
      {"folder writable by anyone", "bin", fs::perms::others_write, false},
      {"program of another user", "bin/vlmhub", fs::perms::none, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    FakeHome home(0);
    const fs::path target = home.folder.path / c.target;
    fs::permissions(target, c.added, fs::perm_options::add);
    if (c.other_owner) {
      const uid_t stranger = getuid() == 0 ? 54321 : getuid() + 1;
      if (chown(target.c_str(), stranger, static_cast<gid_t>(-1)) != 0)
        continue; // only root can hand a file to another user
    }
    EXPECT_EQ(VLS_start_hub(home.folder.path.c_str(), "pw", "svc"), -131);
    EXPECT_FALSE(fs::exists(home.folder.path / "out.input"));
  }
}

TEST(ListenerStart, RemoteListenerAlreadyUpGetsCode606AndThePassword)
{
  EnvSetting noip("VLMNOIPTEST", "1");
  LoopbackListener listener;
  std::string password;
  Bytes request;
  std::thread fake([&] {
    const int fd = accept(listener.fd, nullptr, nullptr);
    request = read_exactly(fd, 40);
    // The password record: a length word, then a string.
    Bytes mark = read_exactly(fd, 4);
    const uint32_t size = (mark[0] & 0x7F) << 24 | mark[1] << 16 | mark[2] << 8 | mark[3];
    Bytes record = read_exactly(fd, size);
    XDR xdrs;
    xdrmem_create(&xdrs, reinterpret_cast<char *>(record.data()), size, XDR_DECODE);
    int counted = 0;
    char *text = nullptr;
    if (xdr_int(&xdrs, &counted) && xdr_string(&xdrs, &text, static_cast<u_int>(counted))) {
      std::vector<char> plain(strlen(text) + 1);
      uint32_t stamp = 0;
      VLS_string_unpack(text, 83001, plain.data(), &stamp);
      password = plain.data();
      free(text);
    }
    xdr_destroy(&xdrs);
    write_all(fd, join({be32(static_cast<int32_t>(0x80000004u)), be32(-88)}));
    close(fd);
  });
  EXPECT_EQ(VLS_start_remote_hub("127.0.0.1", listener.service().c_str(), "pa55"), -88);
  fake.join();
  ASSERT_EQ(request.size(), 40u);
  EXPECT_EQ(Bytes(request.begin() + 32, request.end()), join({be32(83001), be32(606)}));
  EXPECT_EQ(password, "pa55");

  EXPECT_EQ(VLS_start_remote_hub("127.0.0.1", "no-such-listener-service", "pw"), -102);
}

// Holds every descriptor number below `first` (raising the limit when it
// can), so that new sockets get numbers beyond the sets of select.
struct LowDescriptorsTaken {
  rlimit saved{};
  std::vector<int> held;
  bool ready = false;
  explicit LowDescriptorsTaken(int first)
  {
    getrlimit(RLIMIT_NOFILE, &saved);
    const auto needed = static_cast<rlim_t>(first) + 64;
    if (saved.rlim_cur < needed) {
      rlimit wanted = saved;
      wanted.rlim_cur = std::min<rlim_t>(saved.rlim_max, needed);
      if (wanted.rlim_cur < needed || setrlimit(RLIMIT_NOFILE, &wanted) != 0)
        return;
    }
    const int null = open("/dev/null", O_RDONLY);
    for (int fd = null; fd >= 0 && fd < first; fd = dup(null))
      held.push_back(fd);
    ready = !held.empty() && held.back() == first - 1;
  }
  ~LowDescriptorsTaken()
  {
    for (int fd : held)
      close(fd);
    setrlimit(RLIMIT_NOFILE, &saved);
  }
};

TEST(ListenerStart, RemoteWakeUpWorksOnDescriptorsBeyondTheSelectLimit)
{
  EnvSetting noip("VLMNOIPTEST", "1");
  const std::string service = closed_port();
  LowDescriptorsTaken taken(FD_SETSIZE + 8);
  if (!taken.ready)
    GTEST_SKIP() << "cannot open descriptors beyond " << FD_SETSIZE;
  // Nothing listens: the start service's port refuses the datagram.
  EXPECT_EQ(VLS_start_remote_hub("127.0.0.1", service.c_str(), "pw"), -101);
}

} // namespace
