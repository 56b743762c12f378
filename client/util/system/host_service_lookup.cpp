// Host and service look-ups through the reentrant resolver calls; entries
// handed out by pointer live in per-thread storage.
#include "vlm_system.h"

#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <string>
#include <strings.h>
#include <sys/socket.h>
#include <vector>

namespace
{

char *no_aliases[] = {nullptr};

struct HostEntry {
  hostent entry{};
  std::string name;
  std::vector<in_addr> addresses;
  std::vector<char *> address_list;

  hostent *fill()
  {
    address_list.clear();
    for (in_addr &address : addresses)
      address_list.push_back(reinterpret_cast<char *>(&address));
    address_list.push_back(nullptr);
    entry.h_name = name.data();
    entry.h_aliases = no_aliases;
    entry.h_addrtype = AF_INET;
    entry.h_length = sizeof(in_addr);
    entry.h_addr_list = address_list.data();
    return &entry;
  }
};

struct ServiceEntry {
  servent entry{};
  std::vector<char> work = std::vector<char>(4096);
};

thread_local HostEntry host_entry;
thread_local ServiceEntry service_entry;

// A decimal port number 1..65535 filling the whole text, else 0.
int parse_port(const char *text)
{
  if (text == nullptr || *text < '0' || *text > '9')
    return 0;
  char *end = nullptr;
  errno = 0;
  long port = strtol(text, &end, 10);
  if (errno != 0 || *end != '\0' || port < 1 || port > 65535)
    return 0;
  return static_cast<int>(port);
}

servent *fill_service(servent *entry, const char *name, int port, const char *protocol)
{
  entry->s_name = const_cast<char *>(name);
  entry->s_aliases = no_aliases;
  entry->s_port = static_cast<int>(htons(static_cast<uint16_t>(port)));
  entry->s_proto = const_cast<char *>(protocol);
  return entry;
}

template <typename Lookup> servent *service_lookup(Lookup lookup)
{
  ServiceEntry &cell = service_entry;
  for (;;) {
    servent *found = nullptr;
    int err = lookup(&cell.entry, cell.work.data(), cell.work.size(), &found);
    if (err != ERANGE)
      return err == 0 ? found : nullptr;
    cell.work.resize(cell.work.size() * 2);
  }
}

} // namespace

extern "C" struct hostent *VLS_GetHostByName(const char *name)
{
  if (name == nullptr)
    return nullptr;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_CANONNAME;
  addrinfo *results = nullptr;
  if (getaddrinfo(name, nullptr, &hints, &results) != 0)
    return nullptr;
  HostEntry &cell = host_entry;
  cell.name = results->ai_canonname != nullptr ? results->ai_canonname : name;
  cell.addresses.clear();
  for (const addrinfo *r = results; r != nullptr; r = r->ai_next)
    cell.addresses.push_back(reinterpret_cast<const sockaddr_in *>(r->ai_addr)->sin_addr);
  freeaddrinfo(results);
  return cell.fill();
}

extern "C" struct hostent *VLS_GetHostByAddr(const void *address)
{
  if (address == nullptr)
    return nullptr;
  sockaddr_in socket_address{};
  socket_address.sin_family = AF_INET;
  memcpy(&socket_address.sin_addr, address, sizeof(in_addr));
  char name[NI_MAXHOST];
  if (getnameinfo(reinterpret_cast<const sockaddr *>(&socket_address), sizeof socket_address, name,
                  sizeof name, nullptr, 0, NI_NAMEREQD) != 0)
    return nullptr;
  HostEntry &cell = host_entry;
  cell.name = name;
  cell.addresses.assign(1, socket_address.sin_addr);
  return cell.fill();
}

extern "C" struct servent *VLS_GetServByPort(const char *port_text, const char *protocol)
{
  int port = parse_port(port_text);
  if (port == 0)
    return nullptr;
  return service_lookup([&](servent *entry, char *work, size_t size, servent **found) {
    return getservbyport_r(static_cast<int>(htons(static_cast<uint16_t>(port))), protocol, entry,
                           work, size, found);
  });
}

extern "C" struct servent *VLS_GetServByName(const char *service, const char *protocol,
                                             struct servent *entry, int32_t /*reserved*/)
{
  if (service == nullptr || entry == nullptr)
    return nullptr;
  if (strlen(service) >= 6 && service[4] == ':' && strncasecmp(service, "port", 4) == 0) {
    if (int port = parse_port(service + 5); port > 0)
      return fill_service(entry, service, port, protocol);
  }
  servent *found = service_lookup([&](servent *cell, char *work, size_t size, servent **out) {
    return getservbyname_r(service, protocol, cell, work, size, out);
  });
  if (found != nullptr)
    return found;
  int port = parse_port(service);
  if (port == 0)
    return nullptr;
  found = VLS_GetServByPort(service, protocol);
  return found != nullptr ? found : fill_service(entry, service, port, protocol);
}
