// The byte layout of a street database container: a 16-byte header, a
// directory of entries, and the data of the internal files. Numbers are
// little-endian.
#ifndef QRAN_CONTAINER_CONTAINER_FORMAT_H
#define QRAN_CONTAINER_CONTAINER_FORMAT_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

constexpr char kContainerMagic[4] = {'Q', 'R', 'A', 'N'};
constexpr uint32_t kContainerHeaderSize = 16;

// Directory entry kinds and their sizes.
constexpr uint8_t kEntryInternal = 1;
constexpr uint8_t kEntryExternal = 2;
constexpr uint8_t kEntryMember = 3;
constexpr uint32_t kInternalEntrySize = 24;
constexpr uint32_t kExternalEntrySize = 111;
constexpr uint32_t kMemberEntrySize = 82;
constexpr uint32_t kInternalNameSize = 14;
constexpr uint32_t kExternalPathFieldSize = 95;
constexpr uint32_t kMemberPathFieldSize = 81;

// The request's file type that matches every type.
constexpr uint8_t kAnyFileType = 255;

struct ContainerHeader {
  uint16_t version = 0;
  uint16_t reserved = 0;
  uint32_t directory_size = 0;
  int32_t entry_count = 0;
};

// The header of 16 bytes, or nothing when the magic is wrong.
std::optional<ContainerHeader> ReadContainerHeader(const uint8_t *bytes);

// Bytes 1 to 23 of an internal-file entry.
struct _QRANMetafileInternalFile {
  int8_t file_type = 0;
  char name[kInternalNameSize + 1] = {};
  uint32_t offset = 0;
  int32_t size = 0;
};

// One directory entry as read; `kind` 0 for an entry that ends the scan.
struct DirectoryEntry {
  uint8_t kind = 0;
  _QRANMetafileInternalFile internal; // kind 1; file type also for kind 2
  std::string path;                   // kinds 2 and 3
  std::string external_name;          // kind 2
};

// The entry at `position` of the directory, and the position behind it.
// An unknown kind gives kind 0; an entry cut by the directory's end gives
// nothing.
std::optional<DirectoryEntry> ReadDirectoryEntry(std::string_view directory, uint32_t &position);

uint32_t ReadU32(const uint8_t *bytes);
uint16_t ReadU16(const uint8_t *bytes);

#endif
