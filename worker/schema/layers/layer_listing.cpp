// The list of every layer the user may see, with the database's spatial
// tables that are not layers yet made layers on the way.
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <unordered_set>

#include "gk_coordref.h"
#include "layers/autoreg/spatial_table_registration.h"
#include "schema/layers.h"
#include "schema/registration_lists.h"
#include "schema/schema_errors.h"
#include "vlm_dbcounts.h"
#include "vlm_dblayers.h"

namespace
{

constexpr VL_ERROR_CODE kNoMemory = -12;
constexpr VL_ERROR_CODE kEndOfList = -4;
constexpr VL_ERROR_CODE kNoPermission = -25;
constexpr int32_t kHidden = 0x800;
constexpr int32_t kSixtyFourBit = 0x4000;
constexpr int32_t kLastThirtyTwoBitRelease = 89000;
// Stride of the slots' coordinate system texts, the room the layer reads need.
constexpr int32_t kTextSize = DB_LAYER_COORDSYS_TEXT_SIZE;
static_assert(kTextSize >= DB_AUTOREG_TEXT_SIZE);

// One allocation of `slots` layer records, their coordinate references
// and texts, each record wired to its own.
struct LayerBlock {
  VL_LAYERINFO *layers = nullptr;
  VL_COORDREF *coordrefs = nullptr;
  char *texts = nullptr;
  int32_t slots = 0;

  bool allocate(int32_t count)
  {
    const size_t size =
        static_cast<size_t>(count) * (sizeof(VL_LAYERINFO) + sizeof(VL_COORDREF) + kTextSize);
    void *block = std::calloc(1, size);
    if (!block)
      return false;
    slots = count;
    layers = static_cast<VL_LAYERINFO *>(block);
    coordrefs = reinterpret_cast<VL_COORDREF *>(layers + count);
    texts = reinterpret_cast<char *>(coordrefs + count);
    // Every slot starts from one fresh coordinate reference, copied.
    VL_COORDREF *fresh = nullptr;
    if (GkCoordRefCreate(&fresh) != GK_SUCCESS) {
      std::free(fresh);
      return false;
    }
    std::free(fresh->text);
    fresh->text = nullptr;
    for (int32_t i = 0; i < count; ++i)
      wire(i, *fresh);
    std::free(fresh);
    return true;
  }
  // A slot's record pointing at its own coordinate reference and text.
  void wire(int32_t slot, const VL_COORDREF &fresh)
  {
    VL_COORDREF *coordref = &coordrefs[slot];
    *coordref = fresh;
    coordref->text = texts + static_cast<size_t>(slot) * kTextSize;
    layers[slot].coordref = coordref;
  }
  VL_LAYERINFO *release()
  {
    VL_LAYERINFO *block = layers;
    layers = nullptr;
    return block;
  }
  ~LayerBlock()
  {
    std::free(layers);
  }
};

// The registrations of the tables whose layers the client may list, with
// their qualified names kept for look-up.
struct ListedTables {
  VL_REGINFO *list = nullptr;
  int32_t count = 0;
  std::unordered_set<std::string> names;
  ~ListedTables()
  {
    registration_free_list(count, list);
  }
  // The three names, each read no further than its field.
  template <size_t D, size_t O, size_t T>
  static std::string key(const char (&database)[D], const char (&owner)[O], const char (&table)[T])
  {
    std::string name(database, strnlen(database, D));
    name += '\x1f';
    name.append(owner, strnlen(owner, O));
    name += '\x1f';
    name.append(table, strnlen(table, T));
    return name;
  }
  void index()
  {
    names.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
      names.insert(key(list[i].database, list[i].owner, list[i].table_name));
  }
  bool holds(const VL_LAYERINFO &layer) const
  {
    return names.count(key(layer.database, layer.owner, layer.table)) != 0;
  }
};

struct ScanResult {
  int32_t kept = 0;
  int32_t scanned = 0;
  bool full = false; // more layers than slots: the listing grew meanwhile
};

// Reads every layer into the block, keeping those of listed tables; a
// layer the user may not read is skipped. Stops when the block is full.
VL_ERROR_CODE scan(Server_Connection *conn, const ListedTables &tables, LayerBlock &block,
                   ScanResult &result)
{
  result = ScanResult{};
  for (VL_ERROR_CODE status = DB_layer_first(conn->dbms, &block.layers[0]);;
       status = DB_layer_next(conn->dbms, &block.layers[result.kept])) {
    if (status == kEndOfList)
      return 0;
    if (status != 0 && status != kNoPermission) {
      schema_copy_dbms_error(conn);
      return status;
    }
    ++result.scanned;
    if (status == 0 && tables.holds(block.layers[result.kept]) && ++result.kept == block.slots) {
      result.full = true;
      return 0;
    }
  }
}

// Spatial tables of the database that are not layers yet, discovered into
// the free slots and made layers until the first that cannot be made.
VL_ERROR_CODE add_discovered(Server_Connection *conn, LayerBlock &block, int32_t total,
                             ScanResult &result)
{
  int32_t missing = total - result.scanned;
  VL_ERROR_CODE status = DB_layer_discover_spatial_tables(
      conn->dbms, &block.layers[result.kept], &block.coordrefs[result.kept],
      block.texts + static_cast<size_t>(result.kept) * kTextSize, &missing);
  if (status != 0) {
    schema_copy_dbms_error(conn);
    return status;
  }
  for (int32_t i = 0; i < missing; ++i) {
    if (layer_create(conn, &block.layers[result.kept], 0, 0) != 0)
      break;
    ++result.kept;
  }
  return 0;
}

} // namespace

extern "C" {

VL_ERROR_CODE get_all_layers_info(Server_Connection *conn, VL_LAYERINFO **list, int32_t *count)
{
  *list = nullptr;
  *count = 0;
  int32_t total = 0;
  if (VL_ERROR_CODE status = DB_instance_get_layer_count(conn->dbms, &total); status != 0) {
    schema_copy_dbms_error(conn);
    return status;
  }
  if (total <= 0)
    return 0;
  const int32_t mask =
      conn->peer_release <= kLastThirtyTwoBitRelease ? kHidden | kSixtyFourBit : kHidden;
  ListedTables tables;
  if (VL_ERROR_CODE status =
          registration_get_masked_list(conn->registry, mask, 0, 0, &tables.list, &tables.count);
      status != 0)
    return status;
  try {
    tables.index();
  } catch (const std::bad_alloc &) {
    return kNoMemory;
  }
  for (;;) {
    LayerBlock block;
    if (!block.allocate(total + 1))
      return kNoMemory;
    ScanResult result;
    if (VL_ERROR_CODE status = scan(conn, tables, block, result); status != 0)
      return status;
    if (result.full) {
      // Layers made since the count: a second pass with room for them.
      total = result.scanned * 2;
      continue;
    }
    if (result.scanned < total && result.kept < total) {
      if (VL_ERROR_CODE status = add_discovered(conn, block, total, result); status != 0)
        return status;
    }
    *count = result.kept;
    *list = block.release();
    return 0;
  }
}

void layer_free_list(int32_t, VL_LAYERINFO *list)
{
  std::free(list);
}

} // extern "C"
