// The box index of a street database: where each grid box's record lies in
// the "Box" file, the loading of box records, and the index from global
// chain numbers to boxes.
//
// "BoxIndex" holds one 6-byte entry per grid row {u32 offset of the row's
// runs (version 1: u16, 0xFFFF for none), 2 bytes, u16 number of runs};
// at a row's offset its runs, 8 bytes each {i16 first column, i16 number
// of boxes, u32 base}, then one u16 per box of all the runs: a box's "Box"
// offset is its u16 plus its run's base. "BoxChainInd" holds one 12-byte
// entry per stored box {u32 box, u32 first chain, u32 chain count}.
#ifndef QRAN_GRID_BOX_MANAGER_H
#define QRAN_GRID_BOX_MANAGER_H

#include "container/generic_file.h"
#include "grid/box_record.h"
#include "memory/discardable.h"

#include <cstdint>
#include <memory>
#include <vector>

class CQRANBaseSize;

// A whole internal file in a discardable block.
class CFileBuf : public CWindowsDiscardable
{
public:
  explicit CFileBuf(CQRANGenericFile &file);
  int Load() override;

private:
  CQRANGenericFile &m_file;
};

// One entry of the chain index.
struct ChainBoxEntry {
  uint32_t box = 0;
  uint32_t first_chain = 0;
  uint32_t chain_count = 0;
};

class CBoxMan
{
public:
  // The grid is read at each use: the database sets it after making the
  // manager. "BoxChainInd" may be missing.
  CBoxMan(const CQRANBaseSize &grid, std::unique_ptr<CQRANGenericFile> box_index,
          std::unique_ptr<CQRANGenericFile> boxes, std::unique_ptr<CQRANGenericFile> chain_index);
  CBoxMan(const CBoxMan &) = delete;
  CBoxMan &operator=(const CBoxMan &) = delete;

  // The "Box" file offset of a box, or -1 when the box has no record.
  // Raises CQranX (1, 24) for a row or run that does not lie inside the
  // index.
  int32_t GetBoxFileOffset(int32_t box);
  // The columns of a grid row whose boxes have a record, ascending and each
  // once. Raises CQranX (1, 24) as GetBoxFileOffset does.
  std::vector<int32_t> StoredColumns(int32_t row);
  // The box's header (false when it has no record); the full box also
  // reads its tables, replacing those it held.
  bool LoadBox(int32_t box, ESBox &header);
  bool LoadFullBox(int32_t box, ESFullBox &full);
  // The header at a "Box" file offset.
  ESBox LoadBoxByFileRef(int32_t offset);

  // The number of boxes with a record, counted once.
  int32_t GetBoxCount();
  // The box of a 0-based global chain number, or -1.
  int32_t GetBoxIDByChainOrdNo(int32_t chain);

  bool OldVersion() const;
  int32_t GetBoxRow(int32_t box) const;
  int32_t GetBoxColumn(int32_t box) const;
  int32_t GetBoxPerRow() const;
  int32_t GetBoxPerColumn() const;

private:
  struct Run {
    int32_t first_column;
    int32_t count;
    uint32_t base;
  };
  struct Row {
    int64_t offset; // -1 for none
    int32_t run_count;
  };

  Row RowEntry(const uint8_t *index, int32_t row) const;
  Run RunAt(const uint8_t *index, const Row &row, int32_t run) const;
  // The position of the row's box list in the index.
  int64_t BoxListOf(const Row &row) const;
  int32_t CalcBoxCount();
  // Fills the chain index on first use; false when it cannot be built.
  bool CheckChainIndex();
  bool LoadChainIndex();
  bool CreateChainIndex();

  const CQRANBaseSize &m_grid;
  std::unique_ptr<CQRANGenericFile> m_index_file;
  std::unique_ptr<CQRANGenericFile> m_box_file;
  std::unique_ptr<CQRANGenericFile> m_chain_file;
  CFileBuf m_index;
  int32_t m_box_count = -1;
  bool m_chain_index_tried = false;
  std::vector<ChainBoxEntry> m_chain_index;
};

#endif
