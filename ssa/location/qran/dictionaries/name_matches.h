// The matches of a street-name lookup: each name once per dictionary
// reference, with the position of the one equal to the looked-up name.
#ifndef QRAN_DICTIONARIES_NAME_MATCHES_H
#define QRAN_DICTIONARIES_NAME_MATCHES_H

#include <cstdint>
#include <string>
#include <vector>

struct _ESDictEntryStruct {
  std::string name;
  uint32_t reference = 0;
};

class CNameMatches
{
public:
  static constexpr uint32_t kNoBest = 0xFFFF;

  explicit CNameMatches(std::string looked_up) : m_looked_up(std::move(looked_up)) {}

  // Adds the entry unless its reference is present: whether it was added.
  bool Add(const std::string &name, uint32_t reference);

  // Moves the entry equal to the looked-up name to the front.
  void MoveBestFirst();

  const std::vector<_ESDictEntryStruct> &Entries() const
  {
    return m_entries;
  }
  const std::string &LookedUp() const
  {
    return m_looked_up;
  }
  // The position of the entry equal (case-sensitive) to the looked-up
  // name, or kNoBest.
  uint32_t Best() const
  {
    return m_best;
  }

private:
  std::string m_looked_up;
  std::vector<_ESDictEntryStruct> m_entries;
  uint32_t m_best = kNoBest;
};

#endif
