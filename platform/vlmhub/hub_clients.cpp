#include "hub_clients.h"

#include <algorithm>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>

HubClient::HubClient(HubClients &owner, int descriptor, bool unix_peer, Clock::time_point deadline)
    : owner_(owner), descriptor_(descriptor), unix_peer_(unix_peer), deadline_(deadline)
{
  if (unix_peer) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0) {
      peer_pid_ = credentials.pid;
      peer_uid_ = credentials.uid;
    }
    return;
  }
  char text[INET_ADDRSTRLEN] = "";
  sockaddr_in address{};
  socklen_t length = sizeof address;
  if (getpeername(descriptor, reinterpret_cast<sockaddr *>(&address), &length) == 0)
    inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
  peer_address_ = text;
  length = sizeof address;
  if (getsockname(descriptor, reinterpret_cast<sockaddr *>(&address), &length) == 0 &&
      inet_ntop(AF_INET, &address.sin_addr, text, sizeof text))
    local_address_ = text;
}

std::string HubClient::peer_text() const
{
  if (!unix_peer_)
    return peer_address_;
  return "local process " + std::to_string(peer_pid_) + " of uid " + std::to_string(peer_uid_);
}

std::string HubClient::peer_key() const
{
  return unix_peer_ ? "uid " + std::to_string(peer_uid_) : peer_address_;
}

void HubClient::set_deadline(Clock::time_point deadline)
{
  std::lock_guard lock(owner_.mutex_);
  deadline_ = deadline;
}

bool HubClient::stopping() const
{
  return owner_.stopping();
}

bool HubClient::hung_up() const
{
  pollfd wanted{descriptor_, POLLRDHUP, 0};
  return poll(&wanted, 1, 0) > 0 && (wanted.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

HubClients::~HubClients()
{
  stop();
}

bool HubClients::serve(int descriptor, bool unix_peer, Clock::time_point deadline, Work work)
{
  std::lock_guard lock(mutex_);
  // A connection whose thread has ended no longer counts, joined or not.
  const auto serving = std::count_if(entries_.begin(), entries_.end(),
                                     [](const Entry &entry) { return !entry.client.done_; });
  if (stopping_ || serving >= limit_)
    return false;
  Entry &entry =
      entries_.emplace_back(Entry{HubClient(*this, descriptor, unix_peer, deadline), {}});
  try {
    entry.thread = std::thread([this, &client = entry.client, work = std::move(work)] {
      work(client);
      std::lock_guard done(mutex_);
      // Closed under the lock: the watchdog never shuts down a number reused.
      close(client.descriptor_);
      client.done_ = true;
    });
  } catch (const std::system_error &) {
    entries_.pop_back(); // no thread to be had: refused as over the bound
    return false;
  }
  return true;
}

void HubClients::shut_down(HubClient &client)
{
  if (!client.shut_down_ && !client.done_) {
    shutdown(client.descriptor_, SHUT_RDWR);
    client.shut_down_ = true;
  }
}

HubClients::Clock::time_point HubClients::tend()
{
  const Clock::time_point now = Clock::now();
  Clock::time_point next = now + std::chrono::seconds(1);
  std::list<Entry> ended;
  {
    std::lock_guard lock(mutex_);
    for (auto at = entries_.begin(); at != entries_.end();) {
      HubClient &client = at->client;
      if (client.done_) {
        ended.splice(ended.end(), entries_, at++);
        continue;
      }
      if (client.deadline_ <= now)
        shut_down(client);
      else if (client.deadline_ < next)
        next = client.deadline_;
      ++at;
    }
  }
  for (Entry &entry : ended)
    entry.thread.join();
  return next;
}

void HubClients::stop()
{
  std::list<Entry> all;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    for (Entry &entry : entries_)
      shut_down(entry.client);
    all.splice(all.end(), entries_);
  }
  for (Entry &entry : all)
    entry.thread.join();
}
