#include "xml/parse/parse_arena.h"

#include <cstdlib>
#include <new>

#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>

ParseArena::~ParseArena()
{
  for (void *block : blocks_)
    std::free(block);
}

xercesc::MemoryManager *ParseArena::getExceptionMemoryManager()
{
  return xercesc::XMLPlatformUtils::fgMemoryManager;
}

void *ParseArena::allocate(XMLSize_t size)
{
  void *block = std::malloc(size == 0 ? 1 : size);
  if (!block)
    throw xercesc::OutOfMemoryException();
  try {
    blocks_.insert(block);
  } catch (const std::bad_alloc &) {
    std::free(block);
    throw xercesc::OutOfMemoryException();
  }
  return block;
}

void ParseArena::deallocate(void *block)
{
  if (!block)
    return;
  blocks_.erase(block);
  std::free(block);
}
