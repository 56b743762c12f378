// Time-based UUIDs from a state file shared by every process of the user.
// Threads are serialised by a process mutex, processes by a whole-file
// record lock; the mutex is always taken first and released last.
#include "util/ids/uuid_state.h"
#include "vlm_files.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <net/if.h>
#include <net/if_arp.h>
#include <netinet/in.h>
#include <pthread.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>
#include <vector>

namespace
{

constexpr VL_ERROR_CODE file_error = -79;
constexpr VL_ERROR_CODE machine_not_found = -100;
constexpr VL_ERROR_CODE no_uuid = -400;
constexpr uint64_t unix_epoch_offset = 0x01B21DD213814000ull;
constexpr uint16_t uuids_per_tick = 1024;

pthread_mutex_t process_mutex = PTHREAD_MUTEX_INITIALIZER;

int set_file_lock(int fd, short type)
{
  struct flock lock = {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  int rc;
  do {
    rc = fcntl(fd, F_SETLKW, &lock);
  } while (rc == -1 && errno == EINTR);
  return rc;
}

VL_ERROR_CODE lock_state(int fd)
{
  pthread_mutex_lock(&process_mutex);
  if (set_file_lock(fd, F_WRLCK) == -1) {
    perror("fcntl");
    pthread_mutex_unlock(&process_mutex);
    return file_error;
  }
  return 0;
}

void unlock_state(int fd)
{
  if (set_file_lock(fd, F_UNLCK) == -1)
    perror("fcntl");
  pthread_mutex_unlock(&process_mutex);
}

struct StateLock {
  explicit StateLock(int fd) : fd(fd), status(lock_state(fd)) {}
  ~StateLock()
  {
    if (status == 0)
      unlock_state(fd);
  }
  StateLock(const StateLock &) = delete;
  StateLock &operator=(const StateLock &) = delete;
  int fd;
  VL_ERROR_CODE status;
};

struct Socket {
  int fd;
  ~Socket()
  {
    if (fd >= 0)
      close(fd);
  }
};

// 100-ns intervals since 1582-10-15, or 0 when the clock cannot be read.
uint64_t current_time()
{
  struct timeval now;
  if (gettimeofday(&now, nullptr) != 0)
    return 0;
  return static_cast<uint64_t>(now.tv_sec) * 10000000u + static_cast<uint64_t>(now.tv_usec) * 10u +
         unix_epoch_offset;
}

bool nonzero(const uint8_t *bytes)
{
  for (int i = 0; i < 6; ++i)
    if (bytes[i] != 0)
      return true;
  return false;
}

bool hardware_address(int sock, const struct ifreq &entry, uint8_t node[6])
{
  struct ifreq request = {};
  std::memcpy(request.ifr_name, entry.ifr_name, sizeof request.ifr_name);
  if (ioctl(sock, SIOCGIFHWADDR, &request) == 0) {
    std::memcpy(node, request.ifr_hwaddr.sa_data, 6);
    return nonzero(node);
  }
  struct arpreq arp = {};
  std::memcpy(&arp.arp_pa, &entry.ifr_addr, sizeof arp.arp_pa);
  std::memcpy(arp.arp_dev, entry.ifr_name, sizeof entry.ifr_name);
  if (ioctl(sock, SIOCGARP, &arp) == 0) {
    std::memcpy(node, arp.arp_ha.sa_data, 6);
    return nonzero(node);
  }
  return false;
}

// The hardware address of the first interface that has a non-zero one.
VL_ERROR_CODE get_node(uint8_t node[6])
{
  std::memset(node, 0, 6);
  Socket sock{socket(AF_INET, SOCK_DGRAM, 0)};
  if (sock.fd < 0)
    return -1;
  std::vector<char> buffer;
  int last_length = -1;
  for (size_t size = 3200;; size += 320) {
    try {
      buffer.assign(size, 0);
    } catch (const std::bad_alloc &) {
      return VLS_NO_MEMORY_INTERNAL;
    }
    struct ifconf list = {};
    list.ifc_len = static_cast<int>(size);
    list.ifc_buf = buffer.data();
    if (ioctl(sock.fd, SIOCGIFCONF, &list) == -1) {
      if (errno != EINVAL)
        return -1;
      continue;
    }
    if (list.ifc_len == last_length)
      break;
    last_length = list.ifc_len;
  }
  const size_t entries = static_cast<size_t>(last_length) / sizeof(struct ifreq);
  for (size_t i = 0; i < entries; ++i) {
    struct ifreq entry;
    std::memcpy(&entry, buffer.data() + i * sizeof entry, sizeof entry);
    if (hardware_address(sock.fd, entry, node))
      return 0;
  }
  std::memset(node, 0, 6);
  return machine_not_found;
}

uint16_t random_clock_seq(VLS_RANDOM_STATE *random)
{
  return static_cast<uint16_t>(VLS_GenRandom(random) % 16383u + 1u);
}

VL_ERROR_CODE init_state(VLS_UUID_STATE *state)
{
  std::memset(state, 0, sizeof *state);
  state->last_time = current_time();
  if (state->last_time == 0)
    return -1;
  if (const VL_ERROR_CODE rc = get_node(state->node); rc != 0)
    return rc;
  state->count = 0;
  state->limit = uuids_per_tick;
  struct timeval now;
  if (gettimeofday(&now, nullptr) != 0) {
    perror("gettimeofday");
    return -1;
  }
  const auto scratch = std::make_unique<char>();
  uint32_t node_word;
  std::memcpy(&node_word, state->node + 2, sizeof node_word);
  const uint32_t seed = static_cast<uint32_t>(now.tv_usec) ^
                        static_cast<uint32_t>(reinterpret_cast<uintptr_t>(scratch.get())) ^
                        node_word ^
                        ((static_cast<uint32_t>(getpid()) << 10) + static_cast<uint32_t>(getuid()));
  VLS_GenRandom_SetSeed(seed, &state->random);
  state->clock_seq = random_clock_seq(&state->random);
  return 0;
}

bool state_is_empty(VLS_UUID_STATE *state)
{
  bool empty = true;
  for (int i = 0; i < 5; ++i)
    if ((VLS_GenRandom(&state->random) & 0xFFFFu) != 0)
      empty = false;
  return empty;
}

VL_ERROR_CODE next_uuid(VLS_UUID_STATE *state, VL_UUID *uuid)
{
  const uint64_t now = current_time();
  if (now == 0)
    return -1;
  if (now == state->last_time) {
    if (state->count >= state->limit)
      return no_uuid;
    ++state->count;
  } else {
    state->count = 0;
  }
  const uint64_t t = now + state->count;
  if (t < state->last_time) {
    state->clock_seq = static_cast<uint16_t>((state->clock_seq + 1) % 16384);
    if (state->clock_seq == 0)
      state->clock_seq = 1;
  }
  state->last_time = t;
  uuid->time_low = static_cast<uint32_t>(t);
  uuid->time_mid = static_cast<uint16_t>(t >> 32);
  uuid->time_hi_and_version = static_cast<uint16_t>(((t >> 48) & 0x0FFF) + 0x1000);
  uuid->clock_seq_hi_and_reserved = static_cast<uint8_t>(((state->clock_seq >> 8) & 0x3F) + 0x80);
  uuid->clock_seq_low = static_cast<uint8_t>(state->clock_seq & 0xFF);
  std::memcpy(uuid->node, state->node, 6);
  return 0;
}

// Waits for the clock to pass `stamp` rather than spinning on the lock.
void wait_for_next_tick(uint64_t stamp)
{
  const struct timespec pause = {0, 1000};
  while (current_time() <= stamp)
    nanosleep(&pause, nullptr);
}

VL_ERROR_CODE fail(const char *call, int fd, VL_UUIDGENERATOR *generator)
{
  if (call != nullptr)
    perror(call);
  unlock_state(fd);
  close(fd);
  std::free(generator);
  return file_error;
}

// Opens the state file without following a link, refusing a file that is
// not a regular file of the calling user. New files are owner-only.
int open_state_file(const char *path)
{
  const int fd = VLS_open_owner_file(path, 0);
  if (fd == -1)
    std::fprintf(stderr, "%s: %s\n", path,
                 errno == EPERM ? "not a regular file of this user" : std::strerror(errno));
  return fd;
}

} // namespace

VL_ERROR_CODE VLS_UUID_create_generator_at(const char *path, VL_UUIDGENERATOR **cell)
{
  *cell = nullptr;
  auto *generator = static_cast<VL_UUIDGENERATOR *>(std::calloc(1, sizeof(VL_UUIDGENERATOR)));
  if (generator == nullptr)
    return VLS_NO_MEMORY_INTERNAL;
  std::memcpy(generator->tag, "UiD", 4);
  const int fd = open_state_file(path);
  if (fd == -1) {
    std::free(generator);
    return file_error;
  }
  if (lock_state(fd) != 0) {
    close(fd);
    std::free(generator);
    return file_error;
  }
  const off_t size = lseek(fd, 0, SEEK_END);
  if (size == -1)
    return fail("lseek", fd, generator);
  if (size != VLS_UUID_STATE_SIZE) {
    if (ftruncate(fd, VLS_UUID_STATE_SIZE) != 0)
      return fail("ftruncate", fd, generator);
    VLS_UUID_STATE fresh;
    if (const VL_ERROR_CODE rc = init_state(&fresh); rc != 0) {
      fail(nullptr, fd, generator);
      return rc;
    }
    if (pwrite(fd, &fresh, sizeof fresh, 0) != static_cast<ssize_t>(sizeof fresh))
      return fail("write", fd, generator);
  }
  void *mapping = mmap(nullptr, VLS_UUID_STATE_SIZE, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (mapping == MAP_FAILED)
    return fail("mmap", fd, generator);
  auto *state = static_cast<VLS_UUID_STATE *>(mapping);
  if (state_is_empty(state)) {
    VLS_UUID_STATE fresh;
    if (const VL_ERROR_CODE rc = init_state(&fresh); rc != 0) {
      munmap(mapping, VLS_UUID_STATE_SIZE);
      fail(nullptr, fd, generator);
      return rc;
    }
    *state = fresh;
  }
  unlock_state(fd);
  generator->fd = fd;
  generator->state = mapping;
  *cell = generator;
  return 0;
}

std::string VLS_UUID_state_file_path()
{
  const char *home = std::getenv("HOME");
  struct stat info;
  if (home != nullptr && home[0] == '/' && stat(home, &info) == 0 && S_ISDIR(info.st_mode) &&
      info.st_uid == geteuid())
    return std::string(home) + "/" VLS_UUID_STATE_NAME;
  return "/tmp/" VLS_UUID_STATE_NAME "." + std::to_string(geteuid());
}

VL_ERROR_CODE VLS_UUID_create_generator(VL_UUIDGENERATOR **generator)
{
  return VLS_UUID_create_generator_at(VLS_UUID_state_file_path().c_str(), generator);
}

void VLS_UUID_free_generator(VL_UUIDGENERATOR *generator)
{
  close(generator->fd);
  munmap(generator->state, VLS_UUID_STATE_SIZE);
  std::memcpy(generator->tag, "dIu", 4);
  std::free(generator);
}

int32_t VLS_UUID_generator_ok(const VL_UUIDGENERATOR *generator)
{
  return generator != nullptr && std::memcmp(generator->tag, "UiD", 4) == 0 ? 1 : 0;
}

VL_ERROR_CODE VLS_UUID_generate(VL_UUIDGENERATOR *generator, int32_t wanted, VL_UUID *uuids,
                                int32_t *produced)
{
  *produced = 0;
  StateLock lock(generator->fd);
  if (lock.status != 0)
    return lock.status;
  auto *state = static_cast<VLS_UUID_STATE *>(generator->state);
  uint8_t node[6];
  if (const VL_ERROR_CODE rc = get_node(node); rc != 0)
    return rc;
  if (std::memcmp(node, state->node, 6) != 0) {
    uint16_t seq;
    do {
      seq = random_clock_seq(&state->random);
    } while (std::abs(static_cast<int>(seq) - static_cast<int>(state->clock_seq)) <= 999);
    state->clock_seq = seq;
    std::memcpy(state->node, node, 6);
  }
  while (*produced < wanted) {
    const VL_ERROR_CODE rc = next_uuid(state, &uuids[*produced]);
    if (rc == no_uuid) {
      if (*produced > 0)
        return 0;
      wait_for_next_tick(state->last_time);
      continue;
    }
    if (rc != 0)
      return rc;
    ++*produced;
  }
  return 0;
}

VL_ERROR_CODE VLS_UUID_to_string(const VL_UUID *uuid, char *text)
{
  std::snprintf(text, VLS_UUID_STRING_LENGTH + 1,
                "{%8.8X-%4.4X-%4.4X-%2.2X%2.2X-%2.2X%2.2X%2.2X%2.2X%2.2X%2.2X}", uuid->time_low,
                uuid->time_mid, uuid->time_hi_and_version, uuid->clock_seq_hi_and_reserved,
                uuid->clock_seq_low, uuid->node[0], uuid->node[1], uuid->node[2], uuid->node[3],
                uuid->node[4], uuid->node[5]);
  return 0;
}
