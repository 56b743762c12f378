/* The server configuration record (VL_SERVERINFO, vlm_instance_records.h):
 * the worker's tuning parameters, one per property of the instance's server
 * configuration table. Its constructor, free and accessors (VL_serverinfo_*),
 * the check a record must pass before it is sent, and the requests that read
 * and change the configuration through a connection (VL_serverconfig_*).
 * Each VL_x calls VL_x_API. Record operations (free excepted) give -5 while
 * the process has no connection, then -358 for a null record, then -65 for
 * a null output; a setter refuses a value out of its range with -66 and
 * leaves the field as it was. */
#ifndef VLM_SERVERINFO_API_H
#define VLM_SERVERINFO_API_H

#include "vlm_connection.h"
#include "vlm_error.h"
#include "vlm_instance_records.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The value of an unset maximum time difference (-1 is a valid one). */
#define VL_SERVERINFO_TIMEDIFF_UNSET (-99)

#define VL_SERVERCONFIG_PROPERTY_SIZE 32
#define VL_SERVERCONFIG_TEXT_SIZE     512

/* What a refused change names: the property, the worker's text and the
 * offending value. */
typedef struct VL_SERVERCONFIG_ERROR {
  char property_name[VL_SERVERCONFIG_PROPERTY_SIZE];
  char text[VL_SERVERCONFIG_TEXT_SIZE];
  int32_t value;
} VL_SERVERCONFIG_ERROR;

/* -358 for a null record, else 0. */
VL_ERROR_CODE VLS_server_info_ok(const VL_SERVERINFO *svrInfo);
/* Sets every field to its value in a new record: numbers unset (-1,
 * maximum time difference -99), status 1, state caching, session log files
 * and held log pool tables on, default precision 32, texts empty, the other
 * flags and counts 0. -358 for a null record. */
VL_ERROR_CODE VLS_initialize_serverinfo(VL_SERVERINFO *svrInfo);
/* 0 when the record may be sent. Else -66 with the first property that
 * fails (a negative child time-out, maximum connections or buffer and
 * limit, a maximum time difference of -99 or below, a status other than 1
 * and 2, an empty temporary folder) in error: its name, an empty text and
 * its value (0 for "TEMP"); error stays untouched on success and may be
 * null. -358 for a null record. */
VL_ERROR_CODE VLS_serverinfo_verify(const VL_SERVERINFO *svrInfo, VL_SERVERCONFIG_ERROR *error);

/* A new record in *svrInfo; -358 for a null svrInfo, -13 without memory. */
VL_ERROR_CODE VL_serverinfo_create(VL_SERVERINFO **svrInfo);
VL_ERROR_CODE VL_serverinfo_create_API(VL_SERVERINFO **svrInfo);
/* Frees the record, also without connections; NULL is ignored. */
void VL_serverinfo_free(VL_SERVERINFO *svrInfo);
void VL_serverinfo_free_API(VL_SERVERINFO *svrInfo);

/* The temporary folder: tempdir holds VL_SERVERINFO_PATH_SIZE bytes. The
 * setter refuses NULL (-65), an empty text and one of more than 511
 * characters (-66). */
VL_ERROR_CODE VL_serverinfo_get_tempdir(const VL_SERVERINFO *svrInfo, char *tempdir);
VL_ERROR_CODE VL_serverinfo_get_tempdir_API(const VL_SERVERINFO *svrInfo, char *tempdir);
VL_ERROR_CODE VL_serverinfo_set_tempdir(VL_SERVERINFO *svrInfo, const char *tempdir);
VL_ERROR_CODE VL_serverinfo_set_tempdir_API(VL_SERVERINFO *svrInfo, const char *tempdir);

/* Numbers and flags. Setters refuse: negative values (sizes, limits,
 * counts, id blocks); maxtimediff -99 and below; defaultprecision other
 * than 32 and 64; tlm_interval 0 and below -1; maxstandalonelogs below 0
 * or below the record's minimum; allowsessionlogfile and holdlogpooltables
 * other than 0 and 1; procstats and errlogmode below -1. Flags take any
 * value. */
VL_ERROR_CODE VL_serverinfo_get_maxconnections(const VL_SERVERINFO *svrInfo, int32_t *conns);
VL_ERROR_CODE VL_serverinfo_get_maxconnections_API(const VL_SERVERINFO *svrInfo, int32_t *conns);
VL_ERROR_CODE VL_serverinfo_set_maxconnections(VL_SERVERINFO *svrInfo, int32_t conns);
VL_ERROR_CODE VL_serverinfo_set_maxconnections_API(VL_SERVERINFO *svrInfo, int32_t conns);
VL_ERROR_CODE VL_serverinfo_get_minbufsize(const VL_SERVERINFO *svrInfo, int32_t *bufsize);
VL_ERROR_CODE VL_serverinfo_get_minbufsize_API(const VL_SERVERINFO *svrInfo, int32_t *bufsize);
VL_ERROR_CODE VL_serverinfo_set_minbufsize(VL_SERVERINFO *svrInfo, int32_t bufsize);
VL_ERROR_CODE VL_serverinfo_set_minbufsize_API(VL_SERVERINFO *svrInfo, int32_t bufsize);
VL_ERROR_CODE VL_serverinfo_get_maxbufsize(const VL_SERVERINFO *svrInfo, int32_t *bufsize);
VL_ERROR_CODE VL_serverinfo_get_maxbufsize_API(const VL_SERVERINFO *svrInfo, int32_t *bufsize);
VL_ERROR_CODE VL_serverinfo_set_maxbufsize(VL_SERVERINFO *svrInfo, int32_t bufsize);
VL_ERROR_CODE VL_serverinfo_set_maxbufsize_API(VL_SERVERINFO *svrInfo, int32_t bufsize);
VL_ERROR_CODE VL_serverinfo_get_minbufobjects(const VL_SERVERINFO *svrInfo, int32_t *bufobjects);
VL_ERROR_CODE VL_serverinfo_get_minbufobjects_API(const VL_SERVERINFO *svrInfo,
                                                  int32_t *bufobjects);
VL_ERROR_CODE VL_serverinfo_set_minbufobjects(VL_SERVERINFO *svrInfo, int32_t bufobjects);
VL_ERROR_CODE VL_serverinfo_set_minbufobjects_API(VL_SERVERINFO *svrInfo, int32_t bufobjects);
VL_ERROR_CODE VL_serverinfo_get_maxblobsize(const VL_SERVERINFO *svrInfo, int32_t *blobsize);
VL_ERROR_CODE VL_serverinfo_get_maxblobsize_API(const VL_SERVERINFO *svrInfo, int32_t *blobsize);
VL_ERROR_CODE VL_serverinfo_set_maxblobsize(VL_SERVERINFO *svrInfo, int32_t blobsize);
VL_ERROR_CODE VL_serverinfo_set_maxblobsize_API(VL_SERVERINFO *svrInfo, int32_t blobsize);
VL_ERROR_CODE VL_serverinfo_get_blobmem(const VL_SERVERINFO *svrInfo, int32_t *blobmem);
VL_ERROR_CODE VL_serverinfo_get_blobmem_API(const VL_SERVERINFO *svrInfo, int32_t *blobmem);
VL_ERROR_CODE VL_serverinfo_set_blobmem(VL_SERVERINFO *svrInfo, int32_t blobmem);
VL_ERROR_CODE VL_serverinfo_set_blobmem_API(VL_SERVERINFO *svrInfo, int32_t blobmem);
VL_ERROR_CODE VL_serverinfo_get_autocommit(const VL_SERVERINFO *svrInfo, int32_t *autocommit);
VL_ERROR_CODE VL_serverinfo_get_autocommit_API(const VL_SERVERINFO *svrInfo, int32_t *autocommit);
VL_ERROR_CODE VL_serverinfo_set_autocommit(VL_SERVERINFO *svrInfo, int32_t autocommit);
VL_ERROR_CODE VL_serverinfo_set_autocommit_API(VL_SERVERINFO *svrInfo, int32_t autocommit);
VL_ERROR_CODE VL_serverinfo_get_maxinitialfeats(const VL_SERVERINFO *svrInfo, int32_t *initfeats);
VL_ERROR_CODE VL_serverinfo_get_maxinitialfeats_API(const VL_SERVERINFO *svrInfo,
                                                    int32_t *initfeats);
VL_ERROR_CODE VL_serverinfo_set_maxinitialfeats(VL_SERVERINFO *svrInfo, int32_t initfeats);
VL_ERROR_CODE VL_serverinfo_set_maxinitialfeats_API(VL_SERVERINFO *svrInfo, int32_t initfeats);
VL_ERROR_CODE VL_serverinfo_get_maxdistinct(const VL_SERVERINFO *svrInfo, int32_t *distinct);
VL_ERROR_CODE VL_serverinfo_get_maxdistinct_API(const VL_SERVERINFO *svrInfo, int32_t *distinct);
VL_ERROR_CODE VL_serverinfo_set_maxdistinct(VL_SERVERINFO *svrInfo, int32_t distinct);
VL_ERROR_CODE VL_serverinfo_set_maxdistinct_API(VL_SERVERINFO *svrInfo, int32_t distinct);
VL_ERROR_CODE VL_serverinfo_get_streampoolsize(const VL_SERVERINFO *svrInfo, int32_t *streampool);
VL_ERROR_CODE VL_serverinfo_get_streampoolsize_API(const VL_SERVERINFO *svrInfo,
                                                   int32_t *streampool);
VL_ERROR_CODE VL_serverinfo_set_streampoolsize(VL_SERVERINFO *svrInfo, int32_t streampool);
VL_ERROR_CODE VL_serverinfo_set_streampoolsize_API(VL_SERVERINFO *svrInfo, int32_t streampool);
VL_ERROR_CODE VL_serverinfo_get_shapeptsbufsize(const VL_SERVERINFO *svrInfo, int32_t *ptsbufsize);
VL_ERROR_CODE VL_serverinfo_get_shapeptsbufsize_API(const VL_SERVERINFO *svrInfo,
                                                    int32_t *ptsbufsize);
VL_ERROR_CODE VL_serverinfo_set_shapeptsbufsize(VL_SERVERINFO *svrInfo, int32_t ptsbufsize);
VL_ERROR_CODE VL_serverinfo_set_shapeptsbufsize_API(VL_SERVERINFO *svrInfo, int32_t ptsbufsize);
VL_ERROR_CODE VL_serverinfo_get_attrbufsize(const VL_SERVERINFO *svrInfo, int32_t *attrbuf);
VL_ERROR_CODE VL_serverinfo_get_attrbufsize_API(const VL_SERVERINFO *svrInfo, int32_t *attrbuf);
VL_ERROR_CODE VL_serverinfo_set_attrbufsize(VL_SERVERINFO *svrInfo, int32_t attrbuf);
VL_ERROR_CODE VL_serverinfo_set_attrbufsize_API(VL_SERVERINFO *svrInfo, int32_t attrbuf);
VL_ERROR_CODE VL_serverinfo_get_rasterbufsize(const VL_SERVERINFO *svrInfo, int32_t *rasterbuf);
VL_ERROR_CODE VL_serverinfo_get_rasterbufsize_API(const VL_SERVERINFO *svrInfo, int32_t *rasterbuf);
VL_ERROR_CODE VL_serverinfo_set_rasterbufsize(VL_SERVERINFO *svrInfo, int32_t rasterbuf);
VL_ERROR_CODE VL_serverinfo_set_rasterbufsize_API(VL_SERVERINFO *svrInfo, int32_t rasterbuf);
VL_ERROR_CODE VL_serverinfo_get_maxarraysize(const VL_SERVERINFO *svrInfo, int32_t *maxarray);
VL_ERROR_CODE VL_serverinfo_get_maxarraysize_API(const VL_SERVERINFO *svrInfo, int32_t *maxarray);
VL_ERROR_CODE VL_serverinfo_set_maxarraysize(VL_SERVERINFO *svrInfo, int32_t maxarray);
VL_ERROR_CODE VL_serverinfo_set_maxarraysize_API(VL_SERVERINFO *svrInfo, int32_t maxarray);
VL_ERROR_CODE VL_serverinfo_get_maxarraybytes(const VL_SERVERINFO *svrInfo, int32_t *arraybytes);
VL_ERROR_CODE VL_serverinfo_get_maxarraybytes_API(const VL_SERVERINFO *svrInfo,
                                                  int32_t *arraybytes);
VL_ERROR_CODE VL_serverinfo_set_maxarraybytes(VL_SERVERINFO *svrInfo, int32_t arraybytes);
VL_ERROR_CODE VL_serverinfo_set_maxarraybytes_API(VL_SERVERINFO *svrInfo, int32_t arraybytes);
VL_ERROR_CODE VL_serverinfo_get_maxtimediff(const VL_SERVERINFO *svrInfo, int32_t *timediff);
VL_ERROR_CODE VL_serverinfo_get_maxtimediff_API(const VL_SERVERINFO *svrInfo, int32_t *timediff);
VL_ERROR_CODE VL_serverinfo_set_maxtimediff(VL_SERVERINFO *svrInfo, int32_t timediff);
VL_ERROR_CODE VL_serverinfo_set_maxtimediff_API(VL_SERVERINFO *svrInfo, int32_t timediff);
VL_ERROR_CODE VL_serverinfo_get_stateautolocking(const VL_SERVERINFO *svrInfo,
                                                 int32_t *stateautolock);
VL_ERROR_CODE VL_serverinfo_get_stateautolocking_API(const VL_SERVERINFO *svrInfo,
                                                     int32_t *stateautolock);
VL_ERROR_CODE VL_serverinfo_set_stateautolocking(VL_SERVERINFO *svrInfo, int32_t stateautolock);
VL_ERROR_CODE VL_serverinfo_set_stateautolocking_API(VL_SERVERINFO *svrInfo, int32_t stateautolock);
VL_ERROR_CODE VL_serverinfo_get_tcpkeepalive(const VL_SERVERINFO *svrInfo, int32_t *tcpkeepalive);
VL_ERROR_CODE VL_serverinfo_get_tcpkeepalive_API(const VL_SERVERINFO *svrInfo,
                                                 int32_t *tcpkeepalive);
VL_ERROR_CODE VL_serverinfo_set_tcpkeepalive(VL_SERVERINFO *svrInfo, int32_t tcpkeepalive);
VL_ERROR_CODE VL_serverinfo_set_tcpkeepalive_API(VL_SERVERINFO *svrInfo, int32_t tcpkeepalive);
VL_ERROR_CODE VL_serverinfo_get_readonly(const VL_SERVERINFO *svrInfo, int32_t *readonly);
VL_ERROR_CODE VL_serverinfo_get_readonly_API(const VL_SERVERINFO *svrInfo, int32_t *readonly);
VL_ERROR_CODE VL_serverinfo_set_readonly(VL_SERVERINFO *svrInfo, int32_t readonly);
VL_ERROR_CODE VL_serverinfo_set_readonly_API(VL_SERVERINFO *svrInfo, int32_t readonly);
VL_ERROR_CODE VL_serverinfo_get_defaultprecision(const VL_SERVERINFO *svrInfo, int32_t *precision);
VL_ERROR_CODE VL_serverinfo_get_defaultprecision_API(const VL_SERVERINFO *svrInfo,
                                                     int32_t *precision);
VL_ERROR_CODE VL_serverinfo_set_defaultprecision(VL_SERVERINFO *svrInfo, int32_t precision);
VL_ERROR_CODE VL_serverinfo_set_defaultprecision_API(VL_SERVERINFO *svrInfo, int32_t precision);
VL_ERROR_CODE VL_serverinfo_get_tlm_interval(const VL_SERVERINFO *svrInfo, int32_t *tlm_interval);
VL_ERROR_CODE VL_serverinfo_get_tlm_interval_API(const VL_SERVERINFO *svrInfo,
                                                 int32_t *tlm_interval);
VL_ERROR_CODE VL_serverinfo_set_tlm_interval(VL_SERVERINFO *svrInfo, int32_t tlm_interval);
VL_ERROR_CODE VL_serverinfo_set_tlm_interval_API(VL_SERVERINFO *svrInfo, int32_t tlm_interval);
VL_ERROR_CODE VL_serverinfo_get_logfilepoolsize(const VL_SERVERINFO *svrInfo,
                                                int32_t *logfilepoolsize);
VL_ERROR_CODE VL_serverinfo_get_logfilepoolsize_API(const VL_SERVERINFO *svrInfo,
                                                    int32_t *logfilepoolsize);
VL_ERROR_CODE VL_serverinfo_set_logfilepoolsize(VL_SERVERINFO *svrInfo, int32_t logfilepoolsize);
VL_ERROR_CODE VL_serverinfo_set_logfilepoolsize_API(VL_SERVERINFO *svrInfo,
                                                    int32_t logfilepoolsize);
VL_ERROR_CODE VL_serverinfo_get_maxstandalonelogs(const VL_SERVERINFO *svrInfo,
                                                  int32_t *maxstandalonelogs);
VL_ERROR_CODE VL_serverinfo_get_maxstandalonelogs_API(const VL_SERVERINFO *svrInfo,
                                                      int32_t *maxstandalonelogs);
VL_ERROR_CODE VL_serverinfo_set_maxstandalonelogs(VL_SERVERINFO *svrInfo,
                                                  int32_t maxstandalonelogs);
VL_ERROR_CODE VL_serverinfo_set_maxstandalonelogs_API(VL_SERVERINFO *svrInfo,
                                                      int32_t maxstandalonelogs);
VL_ERROR_CODE VL_serverinfo_get_allowsessionlogfile(const VL_SERVERINFO *svrInfo,
                                                    int32_t *allowsessionlogfile);
VL_ERROR_CODE VL_serverinfo_get_allowsessionlogfile_API(const VL_SERVERINFO *svrInfo,
                                                        int32_t *allowsessionlogfile);
VL_ERROR_CODE VL_serverinfo_set_allowsessionlogfile(VL_SERVERINFO *svrInfo,
                                                    int32_t allowsessionlogfile);
VL_ERROR_CODE VL_serverinfo_set_allowsessionlogfile_API(VL_SERVERINFO *svrInfo,
                                                        int32_t allowsessionlogfile);
VL_ERROR_CODE VL_serverinfo_get_holdlogpooltables(const VL_SERVERINFO *svrInfo,
                                                  int32_t *holdlogpooltables);
VL_ERROR_CODE VL_serverinfo_get_holdlogpooltables_API(const VL_SERVERINFO *svrInfo,
                                                      int32_t *holdlogpooltables);
VL_ERROR_CODE VL_serverinfo_set_holdlogpooltables(VL_SERVERINFO *svrInfo,
                                                  int32_t holdlogpooltables);
VL_ERROR_CODE VL_serverinfo_set_holdlogpooltables_API(VL_SERVERINFO *svrInfo,
                                                      int32_t holdlogpooltables);
VL_ERROR_CODE VL_serverinfo_get_largeidblock(const VL_SERVERINFO *svrInfo, int32_t *LargeIdBlock);
VL_ERROR_CODE VL_serverinfo_get_largeidblock_API(const VL_SERVERINFO *svrInfo,
                                                 int32_t *LargeIdBlock);
VL_ERROR_CODE VL_serverinfo_set_largeidblock(VL_SERVERINFO *svrInfo, int32_t LargeIdBlock);
VL_ERROR_CODE VL_serverinfo_set_largeidblock_API(VL_SERVERINFO *svrInfo, int32_t LargeIdBlock);
VL_ERROR_CODE VL_serverinfo_get_smallidblock(const VL_SERVERINFO *svrInfo, int32_t *SmallIdBlock);
VL_ERROR_CODE VL_serverinfo_get_smallidblock_API(const VL_SERVERINFO *svrInfo,
                                                 int32_t *SmallIdBlock);
VL_ERROR_CODE VL_serverinfo_set_smallidblock(VL_SERVERINFO *svrInfo, int32_t SmallIdBlock);
VL_ERROR_CODE VL_serverinfo_set_smallidblock_API(VL_SERVERINFO *svrInfo, int32_t SmallIdBlock);
VL_ERROR_CODE VL_serverinfo_get_procstats(const VL_SERVERINFO *svrInfo, int32_t *Procstats);
VL_ERROR_CODE VL_serverinfo_get_procstats_API(const VL_SERVERINFO *svrInfo, int32_t *Procstats);
VL_ERROR_CODE VL_serverinfo_set_procstats(VL_SERVERINFO *svrInfo, int32_t Procstats);
VL_ERROR_CODE VL_serverinfo_set_procstats_API(VL_SERVERINFO *svrInfo, int32_t Procstats);
VL_ERROR_CODE VL_serverinfo_get_precision10(const VL_SERVERINFO *svrInfo, int32_t *Precision10);
VL_ERROR_CODE VL_serverinfo_get_precision10_API(const VL_SERVERINFO *svrInfo, int32_t *Precision10);
VL_ERROR_CODE VL_serverinfo_set_precision10(VL_SERVERINFO *svrInfo, int32_t Precision10);
VL_ERROR_CODE VL_serverinfo_set_precision10_API(VL_SERVERINFO *svrInfo, int32_t Precision10);
VL_ERROR_CODE VL_serverinfo_get_detect8Xnullshape(const VL_SERVERINFO *svrInfo,
                                                  int32_t *Detect8XNullShape);
VL_ERROR_CODE VL_serverinfo_get_detect8Xnullshape_API(const VL_SERVERINFO *svrInfo,
                                                      int32_t *Detect8XNullShape);
VL_ERROR_CODE VL_serverinfo_set_detect8Xnullshape(VL_SERVERINFO *svrInfo,
                                                  int32_t Detect8XNullShape);
VL_ERROR_CODE VL_serverinfo_set_detect8Xnullshape_API(VL_SERVERINFO *svrInfo,
                                                      int32_t Detect8XNullShape);
VL_ERROR_CODE VL_serverinfo_get_disableautoreg(const VL_SERVERINFO *svrInfo,
                                               int32_t *DisableAutoReg);
VL_ERROR_CODE VL_serverinfo_get_disableautoreg_API(const VL_SERVERINFO *svrInfo,
                                                   int32_t *DisableAutoReg);
VL_ERROR_CODE VL_serverinfo_set_disableautoreg(VL_SERVERINFO *svrInfo, int32_t DisableAutoReg);
VL_ERROR_CODE VL_serverinfo_set_disableautoreg_API(VL_SERVERINFO *svrInfo, int32_t DisableAutoReg);
VL_ERROR_CODE VL_serverinfo_get_errlogmode(const VL_SERVERINFO *svrInfo, int32_t *ErrlogMode);
VL_ERROR_CODE VL_serverinfo_get_errlogmode_API(const VL_SERVERINFO *svrInfo, int32_t *ErrlogMode);
VL_ERROR_CODE VL_serverinfo_set_errlogmode(VL_SERVERINFO *svrInfo, int32_t ErrlogMode);
VL_ERROR_CODE VL_serverinfo_set_errlogmode_API(VL_SERVERINFO *svrInfo, int32_t ErrlogMode);
VL_ERROR_CODE VL_serverinfo_get_layerautolocking(const VL_SERVERINFO *svrInfo,
                                                 int32_t *layerautolock);
VL_ERROR_CODE VL_serverinfo_get_layerautolocking_API(const VL_SERVERINFO *svrInfo,
                                                     int32_t *layerautolock);
VL_ERROR_CODE VL_serverinfo_set_layerautolocking(VL_SERVERINFO *svrInfo, int32_t layerautolock);
VL_ERROR_CODE VL_serverinfo_set_layerautolocking_API(VL_SERVERINFO *svrInfo, int32_t layerautolock);
VL_ERROR_CODE VL_serverinfo_get_int64types(const VL_SERVERINFO *svrInfo, int32_t *int64types);
VL_ERROR_CODE VL_serverinfo_get_int64types_API(const VL_SERVERINFO *svrInfo, int32_t *int64types);
VL_ERROR_CODE VL_serverinfo_set_int64types(VL_SERVERINFO *svrInfo, int32_t int64types);
VL_ERROR_CODE VL_serverinfo_set_int64types_API(VL_SERVERINFO *svrInfo, int32_t int64types);

/* The same rules for three parameters without a public name: the child
 * time-out (negative refused), state caching and the DC switch. */
VL_ERROR_CODE VLS_serverinfo_get_timeout(const VL_SERVERINFO *svrInfo, int32_t *timeout);
VL_ERROR_CODE VLS_serverinfo_set_timeout(VL_SERVERINFO *svrInfo, int32_t timeout);
VL_ERROR_CODE VLS_serverinfo_get_statecaching(const VL_SERVERINFO *svrInfo, int32_t *statecaching);
VL_ERROR_CODE VLS_serverinfo_set_statecaching(VL_SERVERINFO *svrInfo, int32_t statecaching);
VL_ERROR_CODE VLS_serverinfo_get_disabledc(const VL_SERVERINFO *svrInfo, int32_t *DisableDC);
VL_ERROR_CODE VLS_serverinfo_set_disabledc(VL_SERVERINFO *svrInfo, int32_t DisableDC);

/* Request 232: the worker's configuration into svrInfo, which is reset to
 * a new record's values first. -358 for a null record, -88 for a worker
 * below release 90000. */
VL_ERROR_CODE VL_serverconfig_get_info(VL_CONNECTION *handle, VL_SERVERINFO *svrInfo);
VL_ERROR_CODE VL_serverconfig_get_info_API(VL_CONNECTION *handle, VL_SERVERINFO *svrInfo);
/* Request 233: the whole record as the new configuration. -358 for a null
 * record, -65 for a null error, -88 for a worker below release 90000, -66
 * when the record fails VLS_serverinfo_verify (error filled, nothing sent).
 * A refusal other than -302 fills error with the worker's property, text
 * (emptied when it begins "Numeric type data") and value; on success error
 * stays as it was. */
VL_ERROR_CODE VL_serverconfig_alter(VL_CONNECTION *handle, const VL_SERVERINFO *svrInfo,
                                    VL_SERVERCONFIG_ERROR *error);
VL_ERROR_CODE VL_serverconfig_alter_API(VL_CONNECTION *handle, const VL_SERVERINFO *svrInfo,
                                        VL_SERVERCONFIG_ERROR *error);

#ifdef __cplusplus
}
#endif

#endif
