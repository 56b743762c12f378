// Numbers for bind names: 1, 2, ... in the order the names first appear.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace vlmoci::sql
{

// Looks names up by hash, so that a text with many distinct binds is not
// scanned name by name for each of them.
class BindNumbers
{
public:
  // Numbers the names already in `names`, and appends every new one there.
  explicit BindNumbers(std::vector<std::string> &names) : names_(names)
  {
    for (std::size_t k = 0; k < names_.size(); ++k)
      index_.emplace(names_[k], k + 1);
  }

  // The name's number, given when it is first met.
  std::size_t number(const std::string &name)
  {
    const auto [found, added] = index_.emplace(name, names_.size() + 1);
    if (added)
      names_.push_back(name);
    return found->second;
  }

private:
  std::vector<std::string> &names_;
  std::unordered_map<std::string, std::size_t> index_;
};

} // namespace vlmoci::sql
