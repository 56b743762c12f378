/* Lock type codes of layer, state, table and object locks, shared by the
 * client interface, the worker and the DBMS layer. */
#ifndef VLM_LOCK_TYPES_H
#define VLM_LOCK_TYPES_H

/* Layer locks: the whole layer or an area of it. */
#define VL_INSTANCE_LAYER_READ_LOCK  0
#define VL_INSTANCE_LAYER_WRITE_LOCK 1
#define VL_INSTANCE_AREA_READ_LOCK   2
#define VL_INSTANCE_AREA_WRITE_LOCK  3
#define VL_INSTANCE_AUTO_LOCK        4 /* an area the worker locks around an edit */

/* State locks. */
#define VL_STATE_TREE_SHARED_LOCK    0
#define VL_STATE_TREE_EXCLUSIVE_LOCK 1
#define VL_STATE_SHARED_LOCK         2
#define VL_STATE_EXCLUSIVE_LOCK      3
#define VL_STATE_SHARED_AUTOLOCK     4
#define VL_STATE_EXCLUSIVE_AUTOLOCK  5

/* Schema locks of registered tables. */
#define VL_TABLE_SHARED_SCHEMA_LOCK    1
#define VL_TABLE_EXCLUSIVE_SCHEMA_LOCK 2

/* Object locks. */
#define VL_OBJECTLOCK_SHARED_LOCK        0
#define VL_OBJECTLOCK_EXCLUSIVE_LOCK     1
#define VL_OBJECTLOCK_EXCLUSIVE_AUTOLOCK 2

#endif
