// The memory of one document parse. The parser takes every block it needs
// from the arena, and what it has not given back when the arena ends is
// freed then: Xerces-C never releases the entity it makes for an external
// DTD subset, so without the arena each such document would leak it.
#pragma once

#include <unordered_set>

#include <xercesc/framework/MemoryManager.hpp>

class ParseArena final : public xercesc::MemoryManager {
public:
  ParseArena() = default;
  ParseArena(const ParseArena &) = delete;
  ParseArena &operator=(const ParseArena &) = delete;
  ~ParseArena() override;

  // Exceptions outlive the parse that throws them: their text comes from
  // the process-wide manager.
  xercesc::MemoryManager *getExceptionMemoryManager() override;
  void *allocate(XMLSize_t size) override;
  void deallocate(void *block) override;

private:
  std::unordered_set<void *> blocks_;
};
