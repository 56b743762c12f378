/* Projection library: the catalogue of predefined objects.
 *
 * Every catalogue object has a signed 32-bit code; the code ranges tell its
 * kind. Factories return a new object that the caller frees with the kind's
 * delete operation, or null; they stamp status 4 (KP_STATUS_PREDEFINED) on an
 * object built from the built-in tables and 16 (KP_STATUS_DEPRECATED) on one
 * asked for by a retired code, 8 (KP_STATUS_USER_FILE) on one from a user
 * object-edit file. Nothing is cached and nothing is printed.
 */
#ifndef KP_CATALOGUE_H
#define KP_CATALOGUE_H

#include "kpproj.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A new object of the kind whose ranges hold the code (the caller tells the
 * kind by the kind tests), or null. */
void *kp_factory(int32_t code);
/* The catalogue code of an object equal to the given one, or 0. A current
 * code wins over a retired one. */
int32_t kp_factory_code(const void *object);

/* User object-edit files: the files "datum", "geogcs", "geogtran", "primem",
 * "projcs", "spheroid" and "unit" in the folder that kp_get_objedithome names
 * (a callback set with kp_objedithome_setfunc, else KPOBJEDITHOME), read
 * afresh on every call. Each line is split at commas and double quotes; a
 * line whose fields hold the file's keyword ("DATUM", any letter case) is a
 * record made of the fields after it, the first of them its code. The first
 * record for a code wins over the built-in tables (status 8), so whoever
 * controls the folder can redefine any predefined object, WGS 84 and the
 * metre included, inside every object that names it.
 *
 * The object of the first record for the code (status as built), or null
 * when there is none or it builds nothing; the kind's factory then goes on
 * to its built-in table. The prime meridian, spheroid and unit factories
 * read their files first themselves: a record for the code decides, even
 * when it builds nothing. */
KP_DATUM kp_factory_datum_objedit(int32_t code);
KP_GEOGCS kp_factory_geogcs_objedit(int32_t code);
KP_GEOGTRAN kp_factory_geogtran_objedit(int32_t code);
KP_PROJCS kp_factory_projcs_objedit(int32_t code);

/* The steps of kp_factory_datum: the built-in table (status as built), and
 * the retired codes (status 16; null for any other code). */
KP_DATUM kp_factory_datum_normal(int32_t code);
KP_DATUM kp_factory_datum_depracated(int32_t code);
/* The same steps of kp_factory_geogcs. */
KP_GEOGCS kp_factory_geogcs_normal(int32_t code);
KP_GEOGCS kp_factory_geogcs_depracated(int32_t code);
/* The same steps of kp_factory_geogtran: the predefined rows (status 1), and
 * the retired codes (status 16). */
KP_GEOGTRAN kp_factory_geogtran_normal(int32_t code);
KP_GEOGTRAN kp_factory_geogtran_depracated(int32_t code);
/* The same steps of kp_factory_projcs: the families below in order (status
 * 1), and the retired codes (status 16). */
KP_PROJCS kp_factory_projcs_normal(int32_t code);
KP_PROJCS kp_factory_projcs_depracated(int32_t code);

/* The families of kp_factory_projcs: a new system (status 1), or null when
 * the code has no row or the system cannot be built. A code without a row
 * allocates nothing. The miscellaneous family (national grids on any
 * projection, sphere and world systems, continental and polar systems, complex
 * UTM zones), whose projection decides the parameters: */
KP_PROJCS kp_factory_projcs_misc(int32_t code);
/* The transverse Mercator family (UTM, Gauss-Kruger, MTM
 * and national zones, single national grids): */
KP_PROJCS kp_factory_projcs_utm(int32_t code);
/* The state plane zones of 1927 in US survey feet: */
KP_PROJCS kp_factory_projcs_spcs27(int32_t code);
/* The state plane zones of NAD 1983 in metres: */
KP_PROJCS kp_factory_projcs_spcs83(int32_t code);
/* The NAD 1983 zones in US survey feet and international feet, and on NAD
 * 1983 HARN in metres and both feet; their false origin is the metre zone's,
 * converted with the factor of the unit object built for the system: */
KP_PROJCS kp_factory_projcs_spcs83_feet(int32_t code);
KP_PROJCS kp_factory_projcs_spcs83_harn(int32_t code);
/* The county systems on NAD 1983 HARN, each county in US survey feet and, 100
 * codes lower, in metres (the foot values times the unit catalogue's US
 * survey foot; null when that unit cannot be made): */
KP_PROJCS kp_factory_projcs_minnesota_counties(int32_t code);
KP_PROJCS kp_factory_projcs_wisconsin_counties(int32_t code);

/* The code of a symbolic name such as "KP_D_WGS_1984"; exact and
 * case-sensitive; 0 for a name that is not in its prefix's table. */
int32_t kp_defstring_to_int(const char *name);

/* Every code that has a symbolic name, in the byte order of the names; the
 * count goes to *count. Null with a count of 0 when no list can be made. */
int32_t *kp_factory_datum_codelist(int32_t *count);
int32_t *kp_factory_geogcs_codelist(int32_t *count);
int32_t *kp_factory_geogtran_codelist(int32_t *count);
int32_t *kp_factory_method_codelist(int32_t *count);
int32_t *kp_factory_parameter_codelist(int32_t *count);
int32_t *kp_factory_primem_codelist(int32_t *count);
int32_t *kp_factory_projcs_codelist(int32_t *count);
int32_t *kp_factory_projection_codelist(int32_t *count);
int32_t *kp_factory_spheroid_codelist(int32_t *count);
int32_t *kp_factory_angular_unit_codelist(int32_t *count);
int32_t *kp_factory_linear_unit_codelist(int32_t *count);
void kp_factory_codelist_del(int32_t *list);

/* The objects of a kind's code ranges that the factory builds as current
 * objects, by name without regard to case (ties by bytes, then code); freed
 * with kp_table_del. Null with *count 0 for an empty list or a failure; a
 * null count gives null. */
KP_TABLE_ENTRY *kp_predefined_datum(int32_t *count);
KP_TABLE_ENTRY *kp_predefined_geogcs(int32_t *count);
KP_TABLE_ENTRY *kp_predefined_geogtran(int32_t *count);
KP_TABLE_ENTRY *kp_predefined_method(int32_t *count);
KP_TABLE_ENTRY *kp_predefined_parameter(int32_t *count);
KP_TABLE_ENTRY *kp_predefined_primem(int32_t *count);
KP_TABLE_ENTRY *kp_predefined_projcs(int32_t *count);
KP_TABLE_ENTRY *kp_predefined_projection(int32_t *count);
KP_TABLE_ENTRY *kp_predefined_spheroid(int32_t *count);
KP_TABLE_ENTRY *kp_predefined_angular_unit(int32_t *count);
KP_TABLE_ENTRY *kp_predefined_linear_unit(int32_t *count);
/* Turns a sequence of KP_TABLE_ENTRY elements into a sorted array, always
 * consuming the sequence. */
KP_TABLE_ENTRY *kp_table_create(KP_SEQ sequence, int32_t *count);

#ifdef __cplusplus
}
#endif

#endif
