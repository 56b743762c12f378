/* Status codes of the location engine, -501 to -566, beside the client
 * library's statuses. Each is exported as i32 data under its name; its
 * message is a text whose "%s" takes the info text recorded with the code
 * (LE_instance_get_error_message). Engine operations also answer the
 * client library's -4 (end of results), -12 (out of memory), -65 (missing
 * argument) and -66 (missing handle). */
#ifndef LE_STATUS_H
#define LE_STATUS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* X(code, name, message) for every engine status, in code order. */
#define LE_STATUS_TABLE(X)                                                                         \
  X(-501, LE_SERVER_APP_ERROR, "Unhandled application error")                                      \
  X(-502, LE_INCONSISTENT_PROPERTY, "Numbers of address input field properties must be the same")  \
  X(-503, LE_PROPERTY_NOT_FOUND, "Required property not found")                                    \
  X(-504, LE_INVALID_PROPERTY_VALUE, "Invalid property value: \"%s\"")                             \
  X(-505, LE_UNEXPECTED_PROPERTY, "Unexpected locator property")                                   \
  X(-506, LE_PROPERTY_NOT_SINGLE, "Array of properties specified for single property")             \
  X(-507, LE_CANNOT_CONVERT_PROPERTY,                                                              \
    "Property value is not compatible with expected property type: \"%s\"")                        \
  X(-508, LE_INVALID_LOCATOR_HANDLE, "Invalid locator handle")                                     \
  X(-509, LE_ERROR_FETCHING_LOCATOR_RESULT,                                                        \
    "Error fetching locator result during the batch locate operation")                             \
  X(-510, LE_COLUMN_NOT_FOUND, "Column not found: \"%s\"")                                         \
  X(-511, LE_KEY_COLUMNS_MISMATCH, "Different number of input and output key columns")             \
  X(-512, LE_LOCATOR_OUTPUT_MISMATCH,                                                              \
    "Locator outputs do not match the output feature class schema")                                \
  X(-513, LE_PROPERTY_VALUE_TOO_LONG, "Property value is too long: \"%s\"")                        \
  X(-514, LE_INVALID_LOCATORINFO_STRING, "LocatorInfo string passed to SSA is invalid")            \
  X(-515, LE_LIBRARY_LOAD_FAILED, "Cannot load dynamic library \"%s\"")                            \
  X(-516, LE_ENTRY_POINT_NOT_FOUND, "Dynamic library entry point is not found")                    \
  X(-517, LE_INVALID_SSA_REQUEST, "Invalid parameters for LocationSSA")                            \
  X(-518, LE_INVALID_SSA_SUBFUNCTION, "Invalid LocationSSA subfunction code")                      \
  X(-519, LE_INVALID_LOCMGR_SUBFUNCTION, "Invalid build locator subfunction code")                 \
  X(-520, LE_INVALID_SSA_PARAMETER, "Invalid LocationSSA parameter")                               \
  X(-521, LE_CREATE_INSTANCE_FAILED, "create_instance() failed for \"%s\" library")                \
  X(-522, LE_LOCATOR_INIT_FAILED, "Initialization of the locator failed")                          \
  X(-523, LE_NOT_IMPLEMENTED, "Method is not implemented")                                         \
  X(-524, LE_ROW_INVALID_COLUMN_INDEX, "Invalid column index specified")                           \
  X(-525, LE_ROW_INVALID_COLUMN_TYPE, "Unsupported column type specified")                         \
  X(-526, LE_ROW_TYPE_MISMATCH, "Incompatible IRow object for copy operation")                     \
  X(-527, LE_MKEY_INIT_FAILED, "Initialization of match key failed: \"%s\"")                       \
  X(-528, LE_MKEY_SET_FAILED, "Set match key variable failed: \"%s\"")                             \
  X(-529, LE_STAN_INIT_FAILED, "Initialization of the standardization rules failed: \"%s\"")       \
  X(-530, LE_STAN_PROC_FAILED, "Standardization of address string \"%s\" failed")                  \
  X(-531, LE_NO_MATCH, "No match found")                                                           \
  X(-532, LE_CAND_LOW_SCORE, "Score of the candidate is lower that minimum allowed")               \
  X(-533, LE_VLMACG_INVALID_EXPR, "Invalid expression property: \"%s\"")                           \
  X(-534, LE_VLMACG_UNDEFINED_VARIABLE, "Referenced variable is not defined: \"%s\"")              \
  X(-535, LE_VLMACG_NON_COLUMN_VARIABLE, "Non-column variable specified: \"%s\"")                  \
  X(-536, LE_VLMACG_IDX_TABLE_ALREADY_EXISTS, "Index table already exists")                        \
  X(-537, LE_VLMACG_NO_REFERENCE_TABLES_DEFINED, "No reference tables defined")                    \
  X(-538, LE_VLMACG_INTSEC_NOT_SUPPORTED, "Locator does not support intersections")                \
  X(-539, LE_VLMACG_INVALID_LIBRARY,                                                               \
    "Cannot load dynamic library \"%s\" to initialize a plug-in function")                         \
  X(-540, LE_VLMACG_UNDEFINED_MFIELD_VARIABLE,                                                     \
    "Match field variable is not defined in match rules: \"%s\"")                                  \
  X(-541, LE_VLMACG_TOO_MANY_INTSEC_SEGMENTS,                                                      \
    "Too many segments connect in one node (more than 16)")                                        \
  X(-542, LE_ERROR_GETTING_MKEY_ATTRIBUTES, "Error getting match key variable attributes")         \
  X(-543, LE_CANNOT_OPEN_MAT_FILE, "Cannot open match rule file for reading: \"%s\"")              \
  X(-544, LE_INVALID_MAT_FILE, "Invalid match rule file: \"%s\"")                                  \
  X(-545, LE_PACKAGE_NOT_CONNECTED,                                                                \
    "Service package is not initialized, software is likely installed incorrectly")                \
  X(-546, LE_VLMACG_MISSING_VARIABLE_VALUE,                                                        \
    "Actual name of the required column is not specified: \"%s\"")                                 \
  X(-547, LE_QRANACG_CANNOT_LOAD_QRN_FILE, "Cannot open reference data file: \"%s\"")              \
  X(-548, LE_INVALID_REFERENCE_DATA_TABLE,                                                         \
    "Reference data table is either missing or unaccessible: \"%s\"")                              \
  X(-549, LE_INVALID_REFERENCE_DATA_COLUMN, "Cannot find reference data column: \"%s\"")           \
  X(-550, LE_INVALID_OVRA_INPUT_ADDR_TYPE, "Invalid value for input address type: \"%s\"")         \
  X(-551, LE_OPERATION_CANCELLED, "Operation was cancelled by the user")                           \
  X(-553, LE_QRANACG_CANNOT_LOAD_QRAN_LIB, "Vialto is not installed properly")                     \
  X(-554, LE_VLMACG_INVALID_LIBRARY_FUNC,                                                          \
    "Cannot find plug-in function \"%s\" in the external library")                                 \
  X(-555, LE_VLMACG_INVALID_FILE_INDEX_INIT_STRING, "Invalid index file parameter: \"%s\"")        \
  X(-556, LE_VLMACG_INVALID_FILE_INDEX_TYPE, "Invalid index type: \"%s\"")                         \
  X(-557, LE_VLMACG_FILE_INDEX_WRITE_ERROR, "Error writing index file")                            \
  X(-558, LE_VLMACG_FILE_INDEX_INVALID, "Index file either corrupt or of incompatible version")    \
  X(-559, LE_VLMACG_FILE_INDEX_UNACESSIBLE, "Cannot access index file")                            \
  X(-560, LE_QRANACG_GEOCODING_QUERY_ERROR, "Error executing Vialto geocoding query: \"%s\"")      \
  X(-561, LE_TOO_MANY_CANDIDATES,                                                                  \
    "The number of candidates is too large. Please increase spelling sensitivity, or supply "      \
    "more information (e.g. zone)")                                                                \
  X(-562, LE_LOCATOR_FILE_INVALID_PROPERTY,                                                        \
    "Invalid property specification in locator file, line %s")                                     \
  X(-563, LE_MT_LOAD_FAILED, "Initialization of match rule file \"%s\" failed")                    \
  X(-564, LE_COMPOSITE_CANNOT_LOAD_WL, "Loading of locator \"%s\" failed")                         \
  X(-565, LE_CANNOT_OPEN_LOCATOR_FILE, "Cannot open locator file \"%s\"")                          \
  X(-566, LE_GCDRULE_NOT_FOUND, "Geocoding rule \"%s\" is not found in geocoding rule table")

#define LE_DECLARE_STATUS(code, name, message) extern const int32_t name;
LE_STATUS_TABLE(LE_DECLARE_STATUS)
#undef LE_DECLARE_STATUS

/* Lowest and highest engine status. */
#define LE_STATUS_FIRST (-566)
#define LE_STATUS_LAST  (-501)

#ifdef __cplusplus
}
#endif

#endif
