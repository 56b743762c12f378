#include "container/container_format.h"

#include <cstring>

uint32_t ReadU32(const uint8_t *bytes)
{
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

uint16_t ReadU16(const uint8_t *bytes)
{
  return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

std::optional<ContainerHeader> ReadContainerHeader(const uint8_t *bytes)
{
  if (std::memcmp(bytes, kContainerMagic, sizeof kContainerMagic) != 0)
    return std::nullopt;
  ContainerHeader header;
  header.version = ReadU16(bytes + 4);
  header.reserved = ReadU16(bytes + 6);
  header.directory_size = ReadU32(bytes + 8);
  header.entry_count = static_cast<int32_t>(ReadU32(bytes + 12));
  return header;
}

namespace
{

// A NUL-terminated text within a field of `size` bytes.
std::string FieldText(const uint8_t *field, size_t size)
{
  const auto *text = reinterpret_cast<const char *>(field);
  return std::string(text, strnlen(text, size));
}

uint32_t EntrySize(uint8_t kind)
{
  switch (kind) {
  case kEntryInternal:
    return kInternalEntrySize;
  case kEntryExternal:
    return kExternalEntrySize;
  case kEntryMember:
    return kMemberEntrySize;
  default:
    return 1;
  }
}

} // namespace

std::optional<DirectoryEntry> ReadDirectoryEntry(std::string_view directory, uint32_t &position)
{
  if (position >= directory.size())
    return std::nullopt;
  const auto *entry = reinterpret_cast<const uint8_t *>(directory.data()) + position;
  DirectoryEntry read;
  read.kind = entry[0];
  const uint32_t size = EntrySize(read.kind);
  if (size > directory.size() - position)
    return std::nullopt;
  switch (read.kind) {
  case kEntryInternal: {
    read.internal.file_type = static_cast<int8_t>(entry[1]);
    const std::string name = FieldText(entry + 2, kInternalNameSize);
    std::memcpy(read.internal.name, name.data(), name.size());
    read.internal.offset = ReadU32(entry + 16);
    read.internal.size = static_cast<int32_t>(ReadU32(entry + 20));
    break;
  }
  case kEntryExternal:
    read.internal.file_type = static_cast<int8_t>(entry[1]);
    read.path = FieldText(entry + 2, kExternalPathFieldSize);
    read.external_name = FieldText(entry + 97, kInternalNameSize);
    break;
  case kEntryMember:
    read.path = FieldText(entry + 1, kMemberPathFieldSize);
    break;
  default:
    read.kind = 0;
    break;
  }
  position += size;
  return read;
}
