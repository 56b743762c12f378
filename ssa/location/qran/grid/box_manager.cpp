#include "grid/box_manager.h"

#include "container/container_format.h"
#include "grid/base_size.h"
#include "memory/block_lock.h"
#include "status/qran_status.h"

#include <algorithm>

namespace
{

constexpr int32_t kRowEntrySize = 6;
constexpr int32_t kRunSize = 8;
constexpr uint16_t kNoRowV1 = 0xFFFF;
constexpr int32_t kChainEntrySize = 12;

[[noreturn]] void RaiseOutsideIndex(int64_t position)
{
  RaiseQranX(1, 24, static_cast<int32_t>(std::min<int64_t>(position, INT32_MAX)), "BoxIndex");
}

} // namespace

CFileBuf::CFileBuf(CQRANGenericFile &file) : m_file(file)
{
  SetSize(static_cast<uint32_t>(std::max(file.Size(), 0)));
}

int CFileBuf::Load()
{
  try {
    m_file.ReadAt(0, GetLPSTR(), static_cast<int32_t>(GetSize()));
  } catch (...) {
    Cleanup();
    throw;
  }
  return 1;
}

CBoxMan::CBoxMan(const CQRANBaseSize &grid, std::unique_ptr<CQRANGenericFile> box_index,
                 std::unique_ptr<CQRANGenericFile> boxes,
                 std::unique_ptr<CQRANGenericFile> chain_index)
    : m_grid(grid), m_index_file(std::move(box_index)), m_box_file(std::move(boxes)),
      m_chain_file(std::move(chain_index)), m_index(*m_index_file)
{
}

bool CBoxMan::OldVersion() const
{
  return m_grid.version < 2;
}

int32_t CBoxMan::GetBoxRow(int32_t box) const
{
  return box / m_grid.columns;
}

int32_t CBoxMan::GetBoxColumn(int32_t box) const
{
  return box % m_grid.columns;
}

int32_t CBoxMan::GetBoxPerRow() const
{
  return m_grid.columns;
}

int32_t CBoxMan::GetBoxPerColumn() const
{
  return m_grid.rows;
}

CBoxMan::Row CBoxMan::RowEntry(const uint8_t *index, int32_t row) const
{
  const int64_t position = static_cast<int64_t>(row) * kRowEntrySize;
  if (position + kRowEntrySize > m_index.GetSize())
    RaiseOutsideIndex(position);
  const uint8_t *entry = index + position;
  const int32_t runs = ReadU16(entry + 4);
  if (OldVersion()) {
    const uint16_t offset = ReadU16(entry);
    return {offset == kNoRowV1 ? -1 : offset, runs};
  }
  return {ReadU32(entry), runs};
}

int64_t CBoxMan::BoxListOf(const Row &row) const
{
  return row.offset + static_cast<int64_t>(row.run_count) * kRunSize;
}

CBoxMan::Run CBoxMan::RunAt(const uint8_t *index, const Row &row, int32_t run) const
{
  const int64_t position = row.offset + static_cast<int64_t>(run) * kRunSize;
  if (row.offset < 0 || position + kRunSize > m_index.GetSize())
    RaiseOutsideIndex(position);
  const uint8_t *bytes = index + position;
  const Run result{static_cast<int16_t>(ReadU16(bytes)), static_cast<int16_t>(ReadU16(bytes + 2)),
                   ReadU32(bytes + 4)};
  if (result.count < 0)
    RaiseOutsideIndex(position);
  return result;
}

int32_t CBoxMan::GetBoxFileOffset(int32_t box)
{
  if (box < 0 || box >= m_grid.box_count)
    return -1;
  BlockLock lock(m_index);
  const Row row = RowEntry(lock.Bytes(), GetBoxRow(box));
  if (row.offset < 0)
    return -1;
  const int32_t column = GetBoxColumn(box);
  int64_t earlier = 0;
  for (int32_t i = 0; i < row.run_count; ++i) {
    const Run run = RunAt(lock.Bytes(), row, i);
    if (run.first_column <= column && column < run.first_column + run.count) {
      const int64_t position = BoxListOf(row) + (earlier + column - run.first_column) * 2;
      if (position + 2 > m_index.GetSize())
        RaiseOutsideIndex(position);
      const int64_t offset = static_cast<int64_t>(ReadU16(lock.Bytes() + position)) + run.base;
      if (offset > INT32_MAX)
        RaiseOutsideIndex(offset);
      return static_cast<int32_t>(offset);
    }
    earlier += run.count;
  }
  return -1;
}

ESBox CBoxMan::LoadBoxByFileRef(int32_t offset)
{
  if (OldVersion()) {
    uint8_t bytes[kBoxHeaderSizeV1];
    m_box_file->ReadAt(offset, bytes, kBoxHeaderSizeV1);
    return ConvertBoxFromV1(bytes);
  }
  uint8_t bytes[kBoxHeaderSize];
  m_box_file->ReadAt(offset, bytes, kBoxHeaderSize);
  return ReadBoxHeader(bytes);
}

std::vector<int32_t> CBoxMan::StoredColumns(int32_t row)
{
  std::vector<int32_t> columns;
  if (row < 0 || row >= m_grid.rows)
    return columns;
  BlockLock lock(m_index);
  const Row entry = RowEntry(lock.Bytes(), row);
  for (int32_t i = 0; entry.offset >= 0 && i < entry.run_count; ++i) {
    const Run run = RunAt(lock.Bytes(), entry, i);
    const int32_t first = std::max(run.first_column, 0);
    const int32_t end = std::min(run.first_column + run.count, m_grid.columns);
    for (int32_t column = first; column < end; ++column)
      columns.push_back(column);
  }
  std::sort(columns.begin(), columns.end());
  columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
  return columns;
}

bool CBoxMan::LoadBox(int32_t box, ESBox &header)
{
  const int32_t offset = GetBoxFileOffset(box);
  if (offset == -1)
    return false;
  header = LoadBoxByFileRef(offset);
  return true;
}

bool CBoxMan::LoadFullBox(int32_t box, ESFullBox &full)
{
  if (!LoadBox(box, full.box))
    return false;
  const bool old = OldVersion();
  uint8_t count_bytes[kBoxCountsSize];
  const int32_t counts_size = old ? kBoxCountsSizeV1 : kBoxCountsSize;
  m_box_file->ReadAt(m_box_file->Position(), count_bytes, counts_size);
  const BoxTableCounts counts =
      old ? ReadBoxTableCountsV1(count_bytes) : ReadBoxTableCounts(count_bytes);
  std::vector<uint8_t> tables(static_cast<size_t>(old ? BoxTableBytesV1(counts)
                                                      : BoxTableBytes(counts)));
  m_box_file->ReadAt(m_box_file->Position(), tables.data(), static_cast<int32_t>(tables.size()));
  if (old)
    ConvertFullBoxFromV1(full, counts, tables.data());
  else
    ReadBoxTables(full, counts, tables.data());
  return true;
}

int32_t CBoxMan::CalcBoxCount()
{
  BlockLock lock(m_index);
  int64_t count = 0;
  for (int32_t r = 0; r < m_grid.rows; ++r) {
    if (static_cast<int64_t>(r) * kRowEntrySize + kRowEntrySize > m_index.GetSize())
      break;
    const Row row = RowEntry(lock.Bytes(), r);
    if (row.offset < 0)
      continue;
    for (int32_t i = 0; i < row.run_count; ++i)
      count += RunAt(lock.Bytes(), row, i).count;
  }
  return static_cast<int32_t>(std::min<int64_t>(count, INT32_MAX));
}

int32_t CBoxMan::GetBoxCount()
{
  if (m_box_count == -1)
    m_box_count = CalcBoxCount();
  return m_box_count;
}

bool CBoxMan::LoadChainIndex()
{
  if (!m_chain_file || m_chain_file->Size() <= 0)
    return false;
  const int32_t entries = std::min(GetBoxCount(), m_chain_file->Size() / kChainEntrySize);
  std::vector<uint8_t> bytes(static_cast<size_t>(entries) * kChainEntrySize);
  m_chain_file->ReadAt(0, bytes.data(), static_cast<int32_t>(bytes.size()));
  m_chain_index.resize(static_cast<size_t>(entries));
  for (int32_t i = 0; i < entries; ++i) {
    const uint8_t *entry = bytes.data() + static_cast<size_t>(i) * kChainEntrySize;
    m_chain_index[static_cast<size_t>(i)] = {ReadU32(entry), ReadU32(entry + 4),
                                             ReadU32(entry + 8)};
  }
  return true;
}

bool CBoxMan::CreateChainIndex()
{
  std::vector<ChainBoxEntry> entries;
  for (int32_t r = 0; r < m_grid.rows; ++r) {
    std::vector<Run> runs;
    int64_t row_offset;
    {
      BlockLock lock(m_index);
      if (static_cast<int64_t>(r) * kRowEntrySize + kRowEntrySize > m_index.GetSize())
        break;
      const Row row = RowEntry(lock.Bytes(), r);
      row_offset = row.offset;
      for (int32_t i = 0; row.offset >= 0 && i < row.run_count; ++i)
        runs.push_back(RunAt(lock.Bytes(), row, i));
    }
    if (row_offset < 0)
      continue;
    for (const Run &run : runs)
      for (int32_t i = 0; i < run.count; ++i) {
        const int32_t box = r * m_grid.columns + run.first_column + i;
        ESBox header;
        try {
          if (run.first_column + i >= m_grid.columns || !LoadBox(box, header))
            return false;
        } catch (const CQranX &) {
          return false;
        }
        entries.push_back({static_cast<uint32_t>(box),
                           static_cast<uint32_t>(header.first_primary) +
                               static_cast<uint32_t>(header.secondary_before),
                           static_cast<uint32_t>(header.primary_count) +
                               static_cast<uint32_t>(header.secondary_count)});
      }
  }
  m_chain_index = std::move(entries);
  return true;
}

bool CBoxMan::CheckChainIndex()
{
  if (!m_chain_index_tried) {
    m_chain_index_tried = true;
    if (!LoadChainIndex() && !CreateChainIndex())
      m_chain_index.clear();
  }
  return !m_chain_index.empty();
}

int32_t CBoxMan::GetBoxIDByChainOrdNo(int32_t chain)
{
  if (chain < 0 || !CheckChainIndex())
    return -1;
  const uint64_t n = static_cast<uint32_t>(chain);
  size_t low = 0;
  size_t high = m_chain_index.size();
  while (low < high) {
    const size_t middle = low + (high - low) / 2;
    const ChainBoxEntry &entry = m_chain_index[middle];
    const uint64_t end = static_cast<uint64_t>(entry.first_chain) + std::max(entry.chain_count, 1u);
    if (n < entry.first_chain)
      high = middle;
    else if (n >= end)
      low = middle + 1;
    else
      return static_cast<int32_t>(entry.box);
  }
  return -1;
}
