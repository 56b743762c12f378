/* The connection's registration cache: per registration id the caller's
 * privileges on the table and its registered columns, valid while the
 * registrations' change stamp (vlm_smstamps.h) equals the one kept with
 * them, and the row-id ranges this connection holds. Look-ups that decide
 * whether the caller may see a registered table, and row-id ranges taken
 * and given back. */
#ifndef WORKER_SCHEMA_REGISTRY_H
#define WORKER_SCHEMA_REGISTRY_H

#include <stdint.h>

#include "main/server_connection.h"
#include "vlm_reginfo.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Validity flags of an entry. */
#define REGISTRY_PRIVILEGES_VALID 0x1
#define REGISTRY_COLUMNS_VALID    0x2

/* Registration flag of a table whose layer uses 64-bit coordinates, and the
 * last client release that cannot see such tables. */
#define REGISTRY_FLAG_64BIT_LAYER   0x4000
#define REGISTRY_LAST_32BIT_RELEASE 89000

typedef struct Rowid_Range {
  uint32_t first;
  uint32_t count;
  struct Rowid_Range *next;
} Rowid_Range;

typedef struct Registration_Cache_Entry {
  int32_t registration_id;
  int32_t stamp; /* registrations' change stamp the cached values belong to; 0 never */
  int32_t privileges;
  int32_t rowids_initialised;
  void *columns; /* registered-column records, owned by the entry */
  int32_t column_count;
  int32_t valid;     /* REGISTRY_*_VALID */
  Rowid_Range *held; /* ranges held by this connection, first id high to low */
  struct Registration_Cache_Entry *next;
} Registration_Cache_Entry;

struct Registration_Cache {
  int32_t max_registration_id;
  int32_t kind;
  Server_Connection *conn;
  Registration_Cache_Entry *entries; /* newest first */
};

/* 0; -12 when the record cannot be allocated (*cache null). */
VL_ERROR_CODE registry_create(Server_Connection *conn, Registration_Cache **cache);
/* Frees every entry and the record; held ranges are not given back here
 * (the per-process cache does that when it closes). */
void registry_free(Registration_Cache *cache);

/* The registration of "[owner.]table", checked for the caller: -37 for a
 * table with a 64-bit layer asked by a client of release 89000 or older,
 * -25 when the caller holds no privileges and is not the administrator,
 * -220 when not registered; the record's privileges are the caller's. */
VL_ERROR_CODE registration_get_by_name(Registration_Cache *cache, const char *name,
                                       VL_REGINFO *registration);
/* The same by id; -219 for an id below 1. */
VL_ERROR_CODE registration_get_by_id(Registration_Cache *cache, int32_t registration_id,
                                     VL_REGINFO *registration);
/* Stamps the registration table as changed, so every connection reads its
 * privileges and columns again; -219 for an id below 1. */
VL_ERROR_CODE registration_touch(Registration_Cache *cache, int32_t registration_id);

/* Takes about `wanted` row ids (0 sets the allocator up without taking
 * any); a range taken is held until given back. -219 for an id below 1. */
VL_ERROR_CODE registration_get_rowid_range(Registration_Cache *cache, int32_t registration_id,
                                           uint32_t wanted, uint32_t *first, uint32_t *count);
/* Gives back ids of a held range: -398 when no held range holds them all;
 * a failure of the giving back keeps them held. */
VL_ERROR_CODE registration_return_rowid_range(Registration_Cache *cache, int32_t registration_id,
                                              uint32_t count, uint32_t first);
/* Sets the table's row-id allocator up once per connection. */
VL_ERROR_CODE registration_initialize_rowids(Registration_Cache *cache, int32_t registration_id);

/* Context of registration_rowid_restart_value. */
typedef struct Registry_Restart_Context {
  Server_Connection *conn;
  int32_t added_column;   /* the table's row-id column was just added */
  uint32_t highest_rowid; /* highest id the caller found; 0: read from the table */
} Registry_Restart_Context;
/* An operation for SM_shared_registration_operate: the sequence's next
 * value raised to the minimum id, and with an added row-id column above
 * the highest id in the table. Comparisons are unsigned. */
VL_ERROR_CODE registration_rowid_restart_value(void *context, VL_REGINFO *registration,
                                               uint32_t *value);

/* Entries and held ranges. */
Registration_Cache_Entry *registry_entry_find(Registration_Cache *cache, int32_t registration_id);
/* Adds a zeroed entry at the head: 0 or -12 (the list unchanged). */
VL_ERROR_CODE registry_entry_add(Registration_Cache *cache, int32_t registration_id);
void registry_entry_remove(Registration_Cache *cache, int32_t registration_id);
/* Nothing for an unknown registration; 0 or -12. */
VL_ERROR_CODE registry_range_add(Registration_Cache *cache, int32_t registration_id, uint32_t first,
                                 uint32_t count);
/* 0 for an unknown registration; -398 when no held range holds the ids;
 * -12 when a split cannot allocate its second node. */
VL_ERROR_CODE registry_range_remove(Registration_Cache *cache, int32_t registration_id,
                                    uint32_t first, uint32_t count);

#ifdef __cplusplus
}
#endif

#endif
