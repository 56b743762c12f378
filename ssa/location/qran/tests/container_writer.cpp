#include "container_writer.h"

#include <fstream>

namespace qran_test
{

void PutU16(Bytes &out, uint16_t value)
{
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void PutU32(Bytes &out, uint32_t value)
{
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(static_cast<uint8_t>(value >> shift));
}

void PutField(Bytes &out, const std::string &text, size_t size)
{
  for (size_t i = 0; i < size; ++i)
    out.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
}

ContainerWriter &ContainerWriter::Version(uint16_t version)
{
  version_ = version;
  return *this;
}

ContainerWriter &ContainerWriter::Reserved(uint16_t reserved)
{
  reserved_ = reserved;
  return *this;
}

ContainerWriter &ContainerWriter::AddInternal(int8_t file_type, const std::string &name,
                                              const Bytes &bytes)
{
  Bytes head{1, static_cast<uint8_t>(file_type)};
  PutField(head, name, 14);
  entries_.push_back({head, bytes});
  return *this;
}

ContainerWriter &ContainerWriter::AddExternal(int8_t file_type, const std::string &container_path,
                                              const std::string &internal_name)
{
  Bytes head{2, static_cast<uint8_t>(file_type)};
  PutField(head, container_path, 95);
  PutField(head, internal_name, 14);
  entries_.push_back({head, std::nullopt});
  return *this;
}

ContainerWriter &ContainerWriter::AddMember(const std::string &container_path)
{
  Bytes head{3};
  PutField(head, container_path, 81);
  entries_.push_back({head, std::nullopt});
  return *this;
}

ContainerWriter &ContainerWriter::AddRawEntry(uint8_t kind, const Bytes &rest)
{
  Bytes head{kind};
  head.insert(head.end(), rest.begin(), rest.end());
  entries_.push_back({head, std::nullopt});
  return *this;
}

ContainerWriter &ContainerWriter::EntryCount(int32_t count)
{
  entry_count_ = count;
  return *this;
}

Bytes ContainerWriter::Build() const
{
  uint32_t directory_size = 0;
  for (const Entry &entry : entries_)
    directory_size += static_cast<uint32_t>(entry.head.size() + (entry.content ? 8 : 0));

  Bytes out{'Q', 'R', 'A', 'N'};
  PutU16(out, version_);
  PutU16(out, reserved_);
  PutU32(out, directory_size);
  PutU32(out, static_cast<uint32_t>(entry_count_.value_or(static_cast<int32_t>(entries_.size()))));

  uint32_t data_offset = 16 + directory_size;
  for (const Entry &entry : entries_) {
    out.insert(out.end(), entry.head.begin(), entry.head.end());
    if (entry.content) {
      PutU32(out, data_offset);
      PutU32(out, static_cast<uint32_t>(entry.content->size()));
      data_offset += static_cast<uint32_t>(entry.content->size());
    }
  }
  for (const Entry &entry : entries_)
    if (entry.content)
      out.insert(out.end(), entry.content->begin(), entry.content->end());
  return out;
}

bool ContainerWriter::Write(const std::string &path) const
{
  const Bytes bytes = Build();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char *>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

} // namespace qran_test
