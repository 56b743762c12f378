// Writes street database containers for tests and fuzz seeds, byte by byte
// from the container layout: the 16-byte header ("QRAN", version, reserved
// word, directory size, entry count), the directory entries (kind 1: 24
// bytes, kind 2: 111 bytes, kind 3: 82 bytes) and the internal files'
// bytes behind the directory, in the order they were added.
#ifndef QRAN_TESTS_CONTAINER_WRITER_H
#define QRAN_TESTS_CONTAINER_WRITER_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qran_test
{

using Bytes = std::vector<uint8_t>;

class ContainerWriter
{
public:
  ContainerWriter &Version(uint16_t version);
  ContainerWriter &Reserved(uint16_t reserved);
  // An internal file of this container.
  ContainerWriter &AddInternal(int8_t file_type, const std::string &name, const Bytes &bytes);
  // An internal file kept in another container.
  ContainerWriter &AddExternal(int8_t file_type, const std::string &container_path,
                               const std::string &internal_name);
  // A member container.
  ContainerWriter &AddMember(const std::string &container_path);
  // An entry of any kind byte, with the bytes behind it.
  ContainerWriter &AddRawEntry(uint8_t kind, const Bytes &rest = {});
  // Writes this count instead of the number of entries added.
  ContainerWriter &EntryCount(int32_t count);

  Bytes Build() const;
  // Writes the container to `path` (replacing it); false on failure.
  bool Write(const std::string &path) const;

private:
  struct Entry {
    Bytes head;                   // the entry's bytes; kind 1 gets offset and size at build
    std::optional<Bytes> content; // kind 1
  };

  uint16_t version_ = 2;
  uint16_t reserved_ = 0;
  std::optional<int32_t> entry_count_;
  std::vector<Entry> entries_;
};

// Little-endian numbers, appended.
void PutU16(Bytes &out, uint16_t value);
void PutU32(Bytes &out, uint32_t value);
// A text in a NUL-padded field of `size` bytes (cut to fit).
void PutField(Bytes &out, const std::string &text, size_t size);

} // namespace qran_test

#endif
