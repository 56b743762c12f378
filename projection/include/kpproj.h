/* Projection library: object model, shared routines and bracketed text.
 *
 * Every object is a heap record that starts with KP_OBJECT_HEADER (the two
 * constants containers start with the type tag alone). Operations accept
 * null and objects of another kind and then report failure as null, 0 or an
 * unchanged output; no operation prints or records a message.
 *
 * Inside the library angles are radians and lengths metres; objects keep
 * parameters in the units of their own system, prime meridians in degrees,
 * transformation rotations in arc-seconds and scale differences in parts
 * per million.
 */
#ifndef KPPROJ_H
#define KPPROJ_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Kinds, status values and sizes ------------------------------------ */

#define KP_TYPE_UNIT         0x2u
#define KP_TYPE_SPHEROID     0x4u
#define KP_TYPE_DATUM        0x8u
#define KP_TYPE_PRIMEM       0x10u
#define KP_TYPE_GEOGCS       0x20u
#define KP_TYPE_PROJECTION   0x40u
#define KP_TYPE_PARAMETER    0x80u
#define KP_TYPE_PROJCS       0x100u
#define KP_TYPE_METHOD       0x200u
#define KP_TYPE_GEOGTRAN     0x400u
#define KP_TYPE_GTCONSTANTS  0x800u
#define KP_TYPE_PCSCONSTANTS 0x1000u
#define KP_TYPE_GEOXYZCS     0x2000u

#define KP_STATUS_BUILT      1
#define KP_STATUS_FROM_TEXT  2
#define KP_STATUS_PREDEFINED 4
#define KP_STATUS_USER_FILE  8
#define KP_STATUS_DEPRECATED 16

/* Size of every name buffer: at most 63 characters and the terminator. */
#define KP_NAME_SIZE 64
/* Slots of a projected system or a geographic transformation. */
#define KP_PARAMETER_SLOTS 16
/* Size of the buffer kp_dtoa writes into. */
#define KP_DTOA_SIZE 32
/* A buffer of this size holds the text of any object. */
#define KP_OBJSTRING_SIZE 4096

/* ---- Records ------------------------------------------------------------ */

typedef struct KP_OBJECT_HEADER {
  uint32_t type;
  uint8_t status;
  char name[KP_NAME_SIZE];
} KP_OBJECT_HEADER;

typedef struct KP_HORIZON {
  int32_t count; /* number of records, read from the first one */
  int32_t flag;  /* 0 box of two corners, 1 closed ring */
  int32_t kind;  /* 1 inside is valid, 0 outside is valid */
  int32_t code;  /* 1 copy one turn west, 2 east, 3 both */
  int32_t vertex_count;
  double *vertices; /* vertex_count (x, y) pairs */
} KP_HORIZON;

typedef struct KP_PCSCONSTANTS_RECORD {
  uint32_t type;
  int32_t *ivals;
  double *dvals;
} KP_PCSCONSTANTS_RECORD, *KP_PCSCONSTANTS;

typedef struct KP_GTCONSTANTS_RECORD {
  uint32_t type;
  int32_t *ivals;
  float *fvals;
  double *dvals;
} KP_GTCONSTANTS_RECORD, *KP_GTCONSTANTS;

/* Forward or inverse projection: spheroid {a, e2}, the 16 parameter values
 * (radians, metres), n points converted in place, the loaded constants (or
 * nulls). Returns the number of points converted. */
typedef int32_t (*KP_PROJECTION_FUNC)(const double *spheroid, const double *parameters, int32_t n,
                                      double *points, const int32_t *ivals, const double *dvals);
/* Horizon of a projection for spheroid {a, e2} and the 16 parameter values;
 * the function may overwrite its copy of the parameters. */
typedef KP_HORIZON *(*KP_HORIZON_FUNC)(const double *spheroid, double *parameters);
/* Fills the constants of a projected system; nonzero when built. */
typedef int32_t (*KP_PCSCONST_FUNC)(KP_PCSCONSTANTS constants, const double *spheroid,
                                    const double *parameters);
/* Forward or inverse transformation method: source and target spheroids
 * {a, e2}, the 16 prepared values, the dataset name (or null), n points
 * (longitude, latitude in radians) and heights (or null) changed in place,
 * the loaded constants (or nulls). Returns the number of points converted. */
typedef int32_t (*KP_METHOD_FUNC)(const double *source_spheroid, const double *target_spheroid,
                                  const double *values, const char *dataset, int32_t n,
                                  double *points, double *heights, const int32_t *ivals,
                                  const float *fvals, const double *dvals);
/* Loads the constants of a grid method; nonzero when loaded. */
typedef int32_t (*KP_GTCONST_FUNC)(KP_GTCONSTANTS constants, const char *dataset);

typedef struct KP_UNIT_RECORD {
  KP_OBJECT_HEADER header;
  double factor; /* radians or metres per unit */
} KP_UNIT_RECORD, *KP_UNIT;

typedef struct KP_SPHEROID_RECORD {
  KP_OBJECT_HEADER header;
  double axis;       /* semi-major axis in metres */
  double flattening; /* (a - b) / a */
} KP_SPHEROID_RECORD, *KP_SPHEROID;

typedef struct KP_PRIMEM_RECORD {
  KP_OBJECT_HEADER header;
  double longitude; /* degrees east of Greenwich */
} KP_PRIMEM_RECORD, *KP_PRIMEM;

typedef struct KP_DATUM_RECORD {
  KP_OBJECT_HEADER header;
  KP_SPHEROID spheroid;
} KP_DATUM_RECORD, *KP_DATUM;

typedef struct KP_GEOGCS_RECORD {
  KP_OBJECT_HEADER header;
  KP_DATUM datum;
  KP_PRIMEM primem;
  KP_UNIT unit; /* angular */
} KP_GEOGCS_RECORD, *KP_GEOGCS;

typedef struct KP_GEOXYZCS_RECORD {
  KP_OBJECT_HEADER header;
  KP_GEOGCS geogcs;
  KP_UNIT unit; /* linear */
} KP_GEOXYZCS_RECORD, *KP_GEOXYZCS;

typedef struct KP_PROJECTION_RECORD {
  KP_OBJECT_HEADER header;
  KP_PROJECTION_FUNC forward;
  KP_PROJECTION_FUNC inverse;
  KP_HORIZON_FUNC horizon; /* never null */
  KP_HORIZON_FUNC horizon_pcs;
  KP_HORIZON_FUNC horizon_gcs_raster;
  KP_HORIZON_FUNC horizon_pcs_raster;
  KP_PCSCONST_FUNC constants;
} KP_PROJECTION_RECORD, *KP_PROJECTION;

typedef struct KP_PARAMETER_RECORD {
  KP_OBJECT_HEADER header;
  double value;
} KP_PARAMETER_RECORD, *KP_PARAMETER;

typedef struct KP_PROJCS_RECORD {
  KP_OBJECT_HEADER header;
  KP_GEOGCS geogcs;
  KP_PROJECTION projection;
  KP_PARAMETER parameters[KP_PARAMETER_SLOTS];
  KP_UNIT unit; /* linear */
  KP_PCSCONSTANTS constants;
} KP_PROJCS_RECORD, *KP_PROJCS;

typedef struct KP_METHOD_RECORD {
  KP_OBJECT_HEADER header;
  KP_METHOD_FUNC forward;
  KP_METHOD_FUNC inverse;
  KP_GTCONST_FUNC constants;
} KP_METHOD_RECORD, *KP_METHOD;

typedef struct KP_GEOGTRAN_RECORD {
  KP_OBJECT_HEADER header;
  KP_GEOGCS geogcs1; /* source */
  KP_GEOGCS geogcs2; /* target */
  KP_METHOD method;
  KP_PARAMETER parameters[KP_PARAMETER_SLOTS];
  KP_GTCONSTANTS constants;
} KP_GEOGTRAN_RECORD, *KP_GEOGTRAN;

/* Either a KP_GEOGCS or a KP_PROJCS; the kind tests tell which. */
typedef void *KP_COORDSYS;

/* ---- Memory, strings and numbers ---------------------------------------- */

void *kp_allocate(int32_t size);
void kp_deallocate(void *block);
void *kp_reallocate(void *block, int32_t size);
void *kp_memalloc(int32_t size);
void kp_memdealloc(void *block);

int kp_strcmp_ci(const char *a, const char *b);
char *kp_strchr_ci(const char *s, int c);
char *kp_strstr_ci(const char *haystack, const char *needle);
char *kp_trimstring(char *s);
char *kp_pathcat(char *path, const char *component);

/* Decimal text that reads back in any locale; every caller passes 16
 * digits and a buffer of KP_DTOA_SIZE. Returns the buffer. */
char *kp_dtoa(double value, char *buffer, int digits);
/* The number at the start of text as strtod reads it in the "C" locale;
 * 0.0 when there is none. */
double kp_atod(const char *text);

void kp_swap4_int(void *words, int32_t count);
void kp_swap8_dbl(void *values, int32_t count);
void kp_double_nan(double *out);

/* ---- Vector and sequence ------------------------------------------------ */

typedef struct KP_VECTOR_RECORD {
  int32_t length;
  int32_t elemsize;
  void *storage;
} KP_VECTOR_RECORD, *KP_VECTOR;

typedef struct KP_SEQ_RECORD {
  int32_t count;
  int32_t head;
  KP_VECTOR ring;
} KP_SEQ_RECORD, *KP_SEQ;

KP_VECTOR kp_create_vector(int32_t length, int32_t elemsize);
void kp_destroy_vector(KP_VECTOR v);
int32_t kp_vector_length(KP_VECTOR v);
int32_t kp_vector_elemsize(KP_VECTOR v);
int kp_vector_set(KP_VECTOR v, int32_t index, const void *source);
int kp_vector_get(KP_VECTOR v, int32_t index, void *target);

KP_SEQ kp_create_seq(int32_t capacity, int32_t elemsize);
void kp_destroy_seq(KP_SEQ s);
int32_t kp_seq_length(KP_SEQ s);
int32_t kp_seq_elemsize(KP_SEQ s);
int kp_seq_set(KP_SEQ s, int32_t index, const void *source);
int kp_seq_get(KP_SEQ s, int32_t index, void *target);
int kp_seq_apptail(KP_SEQ s, const void *source);
int kp_seq_apphead(KP_SEQ s, const void *source);
int kp_seq_remtail(KP_SEQ s, void *target);
int kp_seq_remhead(KP_SEQ s, void *target);

/* ---- Folders and version ------------------------------------------------ */

typedef const char *(*KP_FOLDER_FUNC)(void);

void kp_datahome_setfunc(KP_FOLDER_FUNC callback);
void kp_objedithome_setfunc(KP_FOLDER_FUNC callback);
const char *kp_get_datahome(void);
const char *kp_get_objedithome(void);

const char *kp_version(void);

/* One entry of a list of predefined objects; lists are freed with
 * kp_table_del. */
typedef struct KP_TABLE_ENTRY {
  int32_t code;
  char name[KP_NAME_SIZE];
} KP_TABLE_ENTRY;

void kp_table_del(KP_TABLE_ENTRY *table);

/* ---- Units, spheroids, prime meridians, datums -------------------------- */

/* Every kind has the same family: _new (status 1), _del, _name (into a
 * buffer of KP_NAME_SIZE), _status, _status_set, _p (kind test), _eq,
 * _clone, and the text writer and readers further below. Constructors cut
 * names to 63 characters and refuse names holding '"', '[' or ']', which
 * would change the meaning of the written text. */

KP_UNIT kp_unit_new(const char *name, double factor);
void kp_unit_del(KP_UNIT unit);
void kp_unit_name(KP_UNIT unit, char *name);
double kp_unit_factor(KP_UNIT unit);
uint8_t kp_unit_status(KP_UNIT unit);
int kp_unit_status_set(KP_UNIT unit, uint8_t status);
int kp_unit_p(const void *object);
int kp_unit_eq(KP_UNIT a, KP_UNIT b);
KP_UNIT kp_unit_clone(KP_UNIT unit);

KP_SPHEROID kp_spheroid_new(const char *name, double axis, double flattening);
void kp_spheroid_del(KP_SPHEROID spheroid);
void kp_spheroid_name(KP_SPHEROID spheroid, char *name);
double kp_spheroid_axis(KP_SPHEROID spheroid);
double kp_spheroid_flattening(KP_SPHEROID spheroid);
uint8_t kp_spheroid_status(KP_SPHEROID spheroid);
int kp_spheroid_status_set(KP_SPHEROID spheroid, uint8_t status);
int kp_spheroid_p(const void *object);
int kp_spheroid_eq(KP_SPHEROID a, KP_SPHEROID b);
KP_SPHEROID kp_spheroid_clone(KP_SPHEROID spheroid);

KP_PRIMEM kp_primem_new(const char *name, double longitude);
void kp_primem_del(KP_PRIMEM primem);
void kp_primem_name(KP_PRIMEM primem, char *name);
double kp_primem_longitude(KP_PRIMEM primem);
uint8_t kp_primem_status(KP_PRIMEM primem);
int kp_primem_status_set(KP_PRIMEM primem, uint8_t status);
int kp_primem_p(const void *object);
int kp_primem_eq(KP_PRIMEM a, KP_PRIMEM b);
KP_PRIMEM kp_primem_clone(KP_PRIMEM primem);

KP_DATUM kp_datum_new(const char *name, KP_SPHEROID spheroid);
void kp_datum_del(KP_DATUM datum);
void kp_datum_name(KP_DATUM datum, char *name);
KP_SPHEROID kp_datum_spheroid(KP_DATUM datum);
uint8_t kp_datum_status(KP_DATUM datum);
int kp_datum_status_set(KP_DATUM datum, uint8_t status);
int kp_datum_p(const void *object);
int kp_datum_eq(KP_DATUM a, KP_DATUM b);
KP_DATUM kp_datum_clone(KP_DATUM datum);

/* ---- Geographic and geocentric systems, coordinate system handle -------- */

KP_GEOGCS kp_geogcs_new(const char *name, KP_DATUM datum, KP_PRIMEM primem, KP_UNIT unit);
void kp_geogcs_del(KP_GEOGCS gcs);
void kp_geogcs_name(KP_GEOGCS gcs, char *name);
KP_DATUM kp_geogcs_datum(KP_GEOGCS gcs);
KP_PRIMEM kp_geogcs_primem(KP_GEOGCS gcs);
KP_UNIT kp_geogcs_unit(KP_GEOGCS gcs);
uint8_t kp_geogcs_status(KP_GEOGCS gcs);
int kp_geogcs_status_set(KP_GEOGCS gcs, uint8_t status);
int kp_geogcs_p(const void *object);
int kp_geogcs_eq(KP_GEOGCS a, KP_GEOGCS b);
KP_GEOGCS kp_geogcs_clone(KP_GEOGCS gcs);

KP_GEOXYZCS kp_geoxyzcs_new(const char *name, KP_GEOGCS gcs, KP_UNIT unit);
void kp_geoxyzcs_del(KP_GEOXYZCS xyz);
void kp_geoxyzcs_name(KP_GEOXYZCS xyz, char *name);
KP_GEOGCS kp_geoxyzcs_geogcs(KP_GEOXYZCS xyz);
KP_UNIT kp_geoxyzcs_unit(KP_GEOXYZCS xyz);
uint8_t kp_geoxyzcs_status(KP_GEOXYZCS xyz);
int kp_geoxyzcs_status_set(KP_GEOXYZCS xyz, uint8_t status);
int kp_geoxyzcs_p(const void *object);
int kp_geoxyzcs_eq(KP_GEOXYZCS a, KP_GEOXYZCS b);
KP_GEOXYZCS kp_geoxyzcs_clone(KP_GEOXYZCS xyz);

int kp_coordsys_p(const void *cs);
void kp_coordsys_del(KP_COORDSYS cs);
KP_COORDSYS kp_coordsys_clone(KP_COORDSYS cs);
int kp_coordsys_eq(KP_COORDSYS a, KP_COORDSYS b);

/* ---- Projections, parameters, projected systems ------------------------- */

KP_PROJECTION kp_projection_new(const char *name, KP_PROJECTION_FUNC forward,
                                KP_PROJECTION_FUNC inverse, KP_HORIZON_FUNC horizon);
KP_PROJECTION kp_projection_new_withconstfunc(const char *name, KP_PROJECTION_FUNC forward,
                                              KP_PROJECTION_FUNC inverse, KP_HORIZON_FUNC horizon,
                                              KP_PCSCONST_FUNC constants);
KP_PROJECTION kp_projection_new_extended(const char *name, KP_PROJECTION_FUNC forward,
                                         KP_PROJECTION_FUNC inverse, KP_HORIZON_FUNC horizon,
                                         KP_HORIZON_FUNC horizon_pcs,
                                         KP_HORIZON_FUNC horizon_gcs_raster,
                                         KP_HORIZON_FUNC horizon_pcs_raster,
                                         KP_PCSCONST_FUNC constants);
void kp_projection_del(KP_PROJECTION projection);
void kp_projection_name(KP_PROJECTION projection, char *name);
KP_PROJECTION_FUNC kp_projection_forward(KP_PROJECTION projection);
KP_PROJECTION_FUNC kp_projection_inverse(KP_PROJECTION projection);
KP_HORIZON_FUNC kp_projection_horizon(KP_PROJECTION projection);
KP_HORIZON_FUNC kp_projection_horizon_pcs(KP_PROJECTION projection);
KP_HORIZON_FUNC kp_projection_horizon_gcs_raster(KP_PROJECTION projection);
KP_HORIZON_FUNC kp_projection_horizon_pcs_raster(KP_PROJECTION projection);
KP_PCSCONST_FUNC kp_projection_pcsconstfunc(KP_PROJECTION projection);
uint8_t kp_projection_status(KP_PROJECTION projection);
int kp_projection_status_set(KP_PROJECTION projection, uint8_t status);
int kp_projection_p(const void *object);
int kp_projection_eq(KP_PROJECTION a, KP_PROJECTION b);
KP_PROJECTION kp_projection_clone(KP_PROJECTION projection);

/* Stand-ins of a non-projection: points multiplied (divided) by 1.0. */
int32_t kp_projection_identity_fwd(const double *spheroid, const double *parameters, int32_t n,
                                   double *points, const int32_t *ivals, const double *dvals);
int32_t kp_projection_identity_inv(const double *spheroid, const double *parameters, int32_t n,
                                   double *points, const int32_t *ivals, const double *dvals);
/* Geographic horizon of a projection built without one. */
KP_HORIZON *kp_projection_default_horizon(const double *spheroid, double *parameters);
/* One box record: the longitude band around the central meridian (slot 2)
 * by all latitudes. */
KP_HORIZON *kp_horizon_normal_cylindrical(const double *spheroid, double *parameters);
/* The geographic horizon of a projected system's projection, its vertices in
 * the angular unit of the system's geographic system; null when the
 * projection builds none. Freed with kp_horizon_del. */
KP_HORIZON *kp_generate_horizon(KP_PROJCS pcs);
/* The projected horizon in the system's linear unit, false origin added;
 * null when the projection has none or pcs is not a projected system. */
KP_HORIZON *kp_horizon_pcs_generate(KP_PROJCS pcs);
/* The raster horizons, geographic in the angular unit and projected in the
 * linear unit (false origin included by the function); null when the
 * projection has none. */
KP_HORIZON *kp_horizon_gcs_raster_generate(KP_PROJCS pcs);
KP_HORIZON *kp_horizon_pcs_raster_generate(KP_PROJCS pcs);
void kp_horizon_del(KP_HORIZON *horizon);

KP_PARAMETER kp_parameter_new(const char *name, double value);
void kp_parameter_del(KP_PARAMETER parameter);
void kp_parameter_name(KP_PARAMETER parameter, char *name);
double kp_parameter_value(KP_PARAMETER parameter);
int kp_parameter_value_set(KP_PARAMETER parameter, double value);
int kp_parameter_name_set(KP_PARAMETER parameter, const char *name);
uint8_t kp_parameter_status(KP_PARAMETER parameter);
int kp_parameter_status_set(KP_PARAMETER parameter, uint8_t status);
int kp_parameter_p(const void *object);
int kp_parameter_eq(KP_PARAMETER a, KP_PARAMETER b);
KP_PARAMETER kp_parameter_clone(KP_PARAMETER parameter);
/* Slot of the parameter's name; -1 when it has none, -2 for a
 * non-parameter. */
int32_t kp_parameter_index(KP_PARAMETER parameter);
/* Fill 16 slots with new default parameters; returns the number set. */
int32_t kp_parameter_projection_defaults(KP_PROJECTION projection, KP_PARAMETER *slots);
int32_t kp_parameter_method_defaults(KP_METHOD method, KP_PARAMETER *slots);

KP_PROJCS kp_projcs_new(const char *name, KP_GEOGCS gcs, KP_PROJECTION projection,
                        KP_PARAMETER *slots, KP_UNIT unit);
void kp_projcs_del(KP_PROJCS pcs);
void kp_projcs_name(KP_PROJCS pcs, char *name);
KP_GEOGCS kp_projcs_geogcs(KP_PROJCS pcs);
KP_PROJECTION kp_projcs_projection(KP_PROJCS pcs);
void kp_projcs_parameters(KP_PROJCS pcs, KP_PARAMETER *slots);
KP_UNIT kp_projcs_unit(KP_PROJCS pcs);
uint8_t kp_projcs_status(KP_PROJCS pcs);
int kp_projcs_status_set(KP_PROJCS pcs, uint8_t status);
int kp_projcs_p(const void *object);
int kp_projcs_eq(KP_PROJCS a, KP_PROJCS b);
int kp_projcs_eqnn(KP_PROJCS a, KP_PROJCS b);
KP_PROJCS kp_projcs_clone(KP_PROJCS pcs);
KP_PROJCS kp_projcs_clone_alterunits(KP_PROJCS pcs, KP_UNIT linear, KP_UNIT angular);
int kp_projcs_isconstloaded(KP_PROJCS pcs);
KP_PCSCONSTANTS kp_projcs_pcsconstants(KP_PROJCS pcs);
int32_t kp_projcs_load_constants(KP_PROJCS pcs);
void kp_projcs_unload_constants(KP_PROJCS pcs);

/* ---- Methods, transformations, constants containers --------------------- */

KP_METHOD kp_method_new(const char *name, KP_METHOD_FUNC forward, KP_METHOD_FUNC inverse);
KP_METHOD kp_method_new_withconstfunc(const char *name, KP_METHOD_FUNC forward,
                                      KP_METHOD_FUNC inverse, KP_GTCONST_FUNC constants);
void kp_method_del(KP_METHOD method);
void kp_method_name(KP_METHOD method, char *name);
KP_METHOD_FUNC kp_method_forward(KP_METHOD method);
KP_METHOD_FUNC kp_method_inverse(KP_METHOD method);
KP_GTCONST_FUNC kp_method_gtconstfunc(KP_METHOD method);
uint8_t kp_method_status(KP_METHOD method);
int kp_method_status_set(KP_METHOD method, uint8_t status);
int kp_method_p(const void *object);
int kp_method_eq(KP_METHOD a, KP_METHOD b);
KP_METHOD kp_method_clone(KP_METHOD method);
/* Stand-in of a non-method: returns n and touches no point. */
int32_t kp_method_identity(const double *source_spheroid, const double *target_spheroid,
                           const double *values, const char *dataset, int32_t n, double *points,
                           double *heights, const int32_t *ivals, const float *fvals,
                           const double *dvals);

KP_GEOGTRAN kp_geogtran_new(const char *name, KP_GEOGCS source, KP_GEOGCS target, KP_METHOD method,
                            KP_PARAMETER *slots);
void kp_geogtran_del(KP_GEOGTRAN gt);
void kp_geogtran_name(KP_GEOGTRAN gt, char *name);
KP_GEOGCS kp_geogtran_geogcs1(KP_GEOGTRAN gt);
KP_GEOGCS kp_geogtran_geogcs2(KP_GEOGTRAN gt);
KP_METHOD kp_geogtran_method(KP_GEOGTRAN gt);
void kp_geogtran_parameters(KP_GEOGTRAN gt, KP_PARAMETER *slots);
uint8_t kp_geogtran_status(KP_GEOGTRAN gt);
int kp_geogtran_status_set(KP_GEOGTRAN gt, uint8_t status);
int kp_geogtran_p(const void *object);
int kp_geogtran_eq(KP_GEOGTRAN a, KP_GEOGTRAN b);
KP_GEOGTRAN kp_geogtran_clone(KP_GEOGTRAN gt);
int kp_geogtran_isconstloaded(KP_GEOGTRAN gt);
KP_GTCONSTANTS kp_geogtran_gtconstants(KP_GEOGTRAN gt);
int32_t kp_geogtran_load_constants(KP_GEOGTRAN gt);
void kp_geogtran_unload_constants(KP_GEOGTRAN gt);

KP_GTCONSTANTS kp_gtconstants_new(void);
void kp_gtconstants_del(KP_GTCONSTANTS constants);
int32_t *kp_gtconstants_ivals(KP_GTCONSTANTS constants);
float *kp_gtconstants_fvals(KP_GTCONSTANTS constants);
double *kp_gtconstants_dvals(KP_GTCONSTANTS constants);
int kp_gtconstants_p(const void *object);

KP_PCSCONSTANTS kp_pcsconstants_new(void);
void kp_pcsconstants_del(KP_PCSCONSTANTS constants);
int32_t *kp_pcsconstants_ivals(KP_PCSCONSTANTS constants);
double *kp_pcsconstants_dvals(KP_PCSCONSTANTS constants);
int kp_pcsconstants_p(const void *object);

/* ---- Predefined objects by catalogue code ------------------------------ */

/* New objects (status 4) for catalogue codes, or null; a retired datum or
 * geographic system code gives its current object with status 16. The rest
 * of the catalogue (codes of any kind, reverse lookup, lists, symbolic
 * names) is in kp_catalogue.h. */
KP_PROJECTION kp_factory_projection(int32_t code);
KP_PARAMETER kp_factory_parameter(int32_t code);
KP_METHOD kp_factory_method(int32_t code);
KP_UNIT kp_factory_unit(int32_t code);
KP_PRIMEM kp_factory_primem(int32_t code);
KP_SPHEROID kp_factory_spheroid(int32_t code);
KP_DATUM kp_factory_datum(int32_t code);
KP_GEOGCS kp_factory_geogcs(int32_t code);
KP_PROJCS kp_factory_projcs(int32_t code);
KP_GEOGTRAN kp_factory_geogtran(int32_t code);

/* ---- Bracketed text ----------------------------------------------------- */

/* Writers: the buffer of `size` bytes is emptied, then the element is
 * written. A null object or one of another kind is written as an empty
 * element. The counting writers return the number of characters written;
 * kp_projcs_to_string and kp_geogtran_to_string return the buffer. A text
 * that does not fit leaves the buffer empty and returns 0 (null). */
int32_t kp_unit_to_string(KP_UNIT unit, char *buffer, int32_t size);
int32_t kp_spheroid_to_string(KP_SPHEROID spheroid, char *buffer, int32_t size);
int32_t kp_primem_to_string(KP_PRIMEM primem, char *buffer, int32_t size);
int32_t kp_datum_to_string(KP_DATUM datum, char *buffer, int32_t size);
int32_t kp_geogcs_to_string(KP_GEOGCS gcs, char *buffer, int32_t size);
int32_t kp_geoxyzcs_to_string(KP_GEOXYZCS xyz, char *buffer, int32_t size);
int32_t kp_projection_to_string(KP_PROJECTION projection, char *buffer, int32_t size);
int32_t kp_parameter_to_string(KP_PARAMETER parameter, char *buffer, int32_t size);
char *kp_projcs_to_string(KP_PROJCS pcs, char *buffer, int32_t size);
int32_t kp_method_to_string(KP_METHOD method, char *buffer, int32_t size);
char *kp_geogtran_to_string(KP_GEOGTRAN gt, char *buffer, int32_t size);
/* Text of a geographic or projected system; 0 and an empty buffer for
 * anything else. */
int32_t kp_coordsys_to_string(KP_COORDSYS cs, char *buffer, int32_t size);

/* Splits the element that begins with `keyword` ([ ] or ( ) brackets) into
 * `buffer` and the null-terminated table `tokens`; `count` receives the
 * number of tokens. Returns 1 when the whole element was split, 0 when the
 * text holds no such element or the buffer or table is too small (count is
 * then 0). */
int kp_objstring_tokens(const char *text, const char *keyword, char *buffer, int32_t buffer_size,
                        char **tokens, int32_t table_size, int32_t *count);

/* Readers: the element of the kind found from token `start` on; `first` and
 * `last` receive the indexes of its keyword and of the last token used.
 * Objects read have status 2 and belong to the caller. */
KP_UNIT kp_unit_from_tokens(char **tokens, int32_t count, int32_t start, int32_t *first,
                            int32_t *last);
KP_SPHEROID kp_spheroid_from_tokens(char **tokens, int32_t count, int32_t start, int32_t *first,
                                    int32_t *last);
KP_PRIMEM kp_primem_from_tokens(char **tokens, int32_t count, int32_t start, int32_t *first,
                                int32_t *last);
KP_DATUM kp_datum_from_tokens(char **tokens, int32_t count, int32_t start, int32_t *first,
                              int32_t *last);
KP_GEOGCS kp_geogcs_from_tokens(char **tokens, int32_t count, int32_t start, int32_t *first,
                                int32_t *last);
KP_GEOXYZCS kp_geoxyzcs_from_tokens(char **tokens, int32_t count, int32_t start, int32_t *first,
                                    int32_t *last);
KP_PROJECTION kp_projection_from_tokens(char **tokens, int32_t count, int32_t start, int32_t *first,
                                        int32_t *last);
KP_PARAMETER kp_parameter_from_tokens(char **tokens, int32_t count, int32_t start, int32_t *first,
                                      int32_t *last);
KP_PROJCS kp_projcs_from_tokens(char **tokens, int32_t count, int32_t start, int32_t *first,
                                int32_t *last);
KP_METHOD kp_method_from_tokens(char **tokens, int32_t count, int32_t start, int32_t *first,
                                int32_t *last);
KP_GEOGTRAN kp_geogtran_from_tokens(char **tokens, int32_t count, int32_t start, int32_t *first,
                                    int32_t *last);

KP_UNIT kp_unit_from_string(const char *text);
KP_SPHEROID kp_spheroid_from_string(const char *text);
KP_PRIMEM kp_primem_from_string(const char *text);
KP_DATUM kp_datum_from_string(const char *text);
KP_GEOGCS kp_geogcs_from_string(const char *text);
KP_GEOXYZCS kp_geoxyzcs_from_string(const char *text);
KP_PROJECTION kp_projection_from_string(const char *text);
KP_PARAMETER kp_parameter_from_string(const char *text);
KP_PROJCS kp_projcs_from_string(const char *text);
KP_METHOD kp_method_from_string(const char *text);
KP_GEOGTRAN kp_geogtran_from_string(const char *text);
/* A projected system when "PROJCS" occurs in the text, else a geographic
 * one; null when the text does not read. */
KP_COORDSYS kp_coordsys_from_string(const char *text);

#ifdef __cplusplus
}
#endif

#endif
