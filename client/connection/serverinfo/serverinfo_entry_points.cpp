// The public server configuration operations, each passing the call to its
// implementation.
#include "vlm_serverinfo_api.h"

extern "C" {

VL_ERROR_CODE VL_serverinfo_create(VL_SERVERINFO **svrInfo)
{
  return VL_serverinfo_create_API(svrInfo);
}

void VL_serverinfo_free(VL_SERVERINFO *svrInfo)
{
  VL_serverinfo_free_API(svrInfo);
}

VL_ERROR_CODE VL_serverinfo_get_tempdir(const VL_SERVERINFO *svrInfo, char *tempdir)
{
  return VL_serverinfo_get_tempdir_API(svrInfo, tempdir);
}

VL_ERROR_CODE VL_serverinfo_set_tempdir(VL_SERVERINFO *svrInfo, const char *tempdir)
{
  return VL_serverinfo_set_tempdir_API(svrInfo, tempdir);
}

VL_ERROR_CODE VL_serverinfo_get_maxconnections(const VL_SERVERINFO *svrInfo, int32_t *conns)
{
  return VL_serverinfo_get_maxconnections_API(svrInfo, conns);
}

VL_ERROR_CODE VL_serverinfo_set_maxconnections(VL_SERVERINFO *svrInfo, int32_t conns)
{
  return VL_serverinfo_set_maxconnections_API(svrInfo, conns);
}

VL_ERROR_CODE VL_serverinfo_get_minbufsize(const VL_SERVERINFO *svrInfo, int32_t *bufsize)
{
  return VL_serverinfo_get_minbufsize_API(svrInfo, bufsize);
}

VL_ERROR_CODE VL_serverinfo_set_minbufsize(VL_SERVERINFO *svrInfo, int32_t bufsize)
{
  return VL_serverinfo_set_minbufsize_API(svrInfo, bufsize);
}

VL_ERROR_CODE VL_serverinfo_get_maxbufsize(const VL_SERVERINFO *svrInfo, int32_t *bufsize)
{
  return VL_serverinfo_get_maxbufsize_API(svrInfo, bufsize);
}

VL_ERROR_CODE VL_serverinfo_set_maxbufsize(VL_SERVERINFO *svrInfo, int32_t bufsize)
{
  return VL_serverinfo_set_maxbufsize_API(svrInfo, bufsize);
}

VL_ERROR_CODE VL_serverinfo_get_minbufobjects(const VL_SERVERINFO *svrInfo, int32_t *bufobjects)
{
  return VL_serverinfo_get_minbufobjects_API(svrInfo, bufobjects);
}

VL_ERROR_CODE VL_serverinfo_set_minbufobjects(VL_SERVERINFO *svrInfo, int32_t bufobjects)
{
  return VL_serverinfo_set_minbufobjects_API(svrInfo, bufobjects);
}

VL_ERROR_CODE VL_serverinfo_get_maxblobsize(const VL_SERVERINFO *svrInfo, int32_t *blobsize)
{
  return VL_serverinfo_get_maxblobsize_API(svrInfo, blobsize);
}

VL_ERROR_CODE VL_serverinfo_set_maxblobsize(VL_SERVERINFO *svrInfo, int32_t blobsize)
{
  return VL_serverinfo_set_maxblobsize_API(svrInfo, blobsize);
}

VL_ERROR_CODE VL_serverinfo_get_blobmem(const VL_SERVERINFO *svrInfo, int32_t *blobmem)
{
  return VL_serverinfo_get_blobmem_API(svrInfo, blobmem);
}

VL_ERROR_CODE VL_serverinfo_set_blobmem(VL_SERVERINFO *svrInfo, int32_t blobmem)
{
  return VL_serverinfo_set_blobmem_API(svrInfo, blobmem);
}

VL_ERROR_CODE VL_serverinfo_get_autocommit(const VL_SERVERINFO *svrInfo, int32_t *autocommit)
{
  return VL_serverinfo_get_autocommit_API(svrInfo, autocommit);
}

VL_ERROR_CODE VL_serverinfo_set_autocommit(VL_SERVERINFO *svrInfo, int32_t autocommit)
{
  return VL_serverinfo_set_autocommit_API(svrInfo, autocommit);
}

VL_ERROR_CODE VL_serverinfo_get_maxinitialfeats(const VL_SERVERINFO *svrInfo, int32_t *initfeats)
{
  return VL_serverinfo_get_maxinitialfeats_API(svrInfo, initfeats);
}

VL_ERROR_CODE VL_serverinfo_set_maxinitialfeats(VL_SERVERINFO *svrInfo, int32_t initfeats)
{
  return VL_serverinfo_set_maxinitialfeats_API(svrInfo, initfeats);
}

VL_ERROR_CODE VL_serverinfo_get_maxdistinct(const VL_SERVERINFO *svrInfo, int32_t *distinct)
{
  return VL_serverinfo_get_maxdistinct_API(svrInfo, distinct);
}

VL_ERROR_CODE VL_serverinfo_set_maxdistinct(VL_SERVERINFO *svrInfo, int32_t distinct)
{
  return VL_serverinfo_set_maxdistinct_API(svrInfo, distinct);
}

VL_ERROR_CODE VL_serverinfo_get_streampoolsize(const VL_SERVERINFO *svrInfo, int32_t *streampool)
{
  return VL_serverinfo_get_streampoolsize_API(svrInfo, streampool);
}

VL_ERROR_CODE VL_serverinfo_set_streampoolsize(VL_SERVERINFO *svrInfo, int32_t streampool)
{
  return VL_serverinfo_set_streampoolsize_API(svrInfo, streampool);
}

VL_ERROR_CODE VL_serverinfo_get_shapeptsbufsize(const VL_SERVERINFO *svrInfo, int32_t *ptsbufsize)
{
  return VL_serverinfo_get_shapeptsbufsize_API(svrInfo, ptsbufsize);
}

VL_ERROR_CODE VL_serverinfo_set_shapeptsbufsize(VL_SERVERINFO *svrInfo, int32_t ptsbufsize)
{
  return VL_serverinfo_set_shapeptsbufsize_API(svrInfo, ptsbufsize);
}

VL_ERROR_CODE VL_serverinfo_get_attrbufsize(const VL_SERVERINFO *svrInfo, int32_t *attrbuf)
{
  return VL_serverinfo_get_attrbufsize_API(svrInfo, attrbuf);
}

VL_ERROR_CODE VL_serverinfo_set_attrbufsize(VL_SERVERINFO *svrInfo, int32_t attrbuf)
{
  return VL_serverinfo_set_attrbufsize_API(svrInfo, attrbuf);
}

VL_ERROR_CODE VL_serverinfo_get_rasterbufsize(const VL_SERVERINFO *svrInfo, int32_t *rasterbuf)
{
  return VL_serverinfo_get_rasterbufsize_API(svrInfo, rasterbuf);
}

VL_ERROR_CODE VL_serverinfo_set_rasterbufsize(VL_SERVERINFO *svrInfo, int32_t rasterbuf)
{
  return VL_serverinfo_set_rasterbufsize_API(svrInfo, rasterbuf);
}

VL_ERROR_CODE VL_serverinfo_get_maxarraysize(const VL_SERVERINFO *svrInfo, int32_t *maxarray)
{
  return VL_serverinfo_get_maxarraysize_API(svrInfo, maxarray);
}

VL_ERROR_CODE VL_serverinfo_set_maxarraysize(VL_SERVERINFO *svrInfo, int32_t maxarray)
{
  return VL_serverinfo_set_maxarraysize_API(svrInfo, maxarray);
}

VL_ERROR_CODE VL_serverinfo_get_maxarraybytes(const VL_SERVERINFO *svrInfo, int32_t *arraybytes)
{
  return VL_serverinfo_get_maxarraybytes_API(svrInfo, arraybytes);
}

VL_ERROR_CODE VL_serverinfo_set_maxarraybytes(VL_SERVERINFO *svrInfo, int32_t arraybytes)
{
  return VL_serverinfo_set_maxarraybytes_API(svrInfo, arraybytes);
}

VL_ERROR_CODE VL_serverinfo_get_maxtimediff(const VL_SERVERINFO *svrInfo, int32_t *timediff)
{
  return VL_serverinfo_get_maxtimediff_API(svrInfo, timediff);
}

VL_ERROR_CODE VL_serverinfo_set_maxtimediff(VL_SERVERINFO *svrInfo, int32_t timediff)
{
  return VL_serverinfo_set_maxtimediff_API(svrInfo, timediff);
}

VL_ERROR_CODE VL_serverinfo_get_stateautolocking(const VL_SERVERINFO *svrInfo,
                                                 int32_t *stateautolock)
{
  return VL_serverinfo_get_stateautolocking_API(svrInfo, stateautolock);
}

VL_ERROR_CODE VL_serverinfo_set_stateautolocking(VL_SERVERINFO *svrInfo, int32_t stateautolock)
{
  return VL_serverinfo_set_stateautolocking_API(svrInfo, stateautolock);
}

VL_ERROR_CODE VL_serverinfo_get_tcpkeepalive(const VL_SERVERINFO *svrInfo, int32_t *tcpkeepalive)
{
  return VL_serverinfo_get_tcpkeepalive_API(svrInfo, tcpkeepalive);
}

VL_ERROR_CODE VL_serverinfo_set_tcpkeepalive(VL_SERVERINFO *svrInfo, int32_t tcpkeepalive)
{
  return VL_serverinfo_set_tcpkeepalive_API(svrInfo, tcpkeepalive);
}

VL_ERROR_CODE VL_serverinfo_get_readonly(const VL_SERVERINFO *svrInfo, int32_t *readonly)
{
  return VL_serverinfo_get_readonly_API(svrInfo, readonly);
}

VL_ERROR_CODE VL_serverinfo_set_readonly(VL_SERVERINFO *svrInfo, int32_t readonly)
{
  return VL_serverinfo_set_readonly_API(svrInfo, readonly);
}

VL_ERROR_CODE VL_serverinfo_get_defaultprecision(const VL_SERVERINFO *svrInfo, int32_t *precision)
{
  return VL_serverinfo_get_defaultprecision_API(svrInfo, precision);
}

VL_ERROR_CODE VL_serverinfo_set_defaultprecision(VL_SERVERINFO *svrInfo, int32_t precision)
{
  return VL_serverinfo_set_defaultprecision_API(svrInfo, precision);
}

VL_ERROR_CODE VL_serverinfo_get_tlm_interval(const VL_SERVERINFO *svrInfo, int32_t *tlm_interval)
{
  return VL_serverinfo_get_tlm_interval_API(svrInfo, tlm_interval);
}

VL_ERROR_CODE VL_serverinfo_set_tlm_interval(VL_SERVERINFO *svrInfo, int32_t tlm_interval)
{
  return VL_serverinfo_set_tlm_interval_API(svrInfo, tlm_interval);
}

VL_ERROR_CODE VL_serverinfo_get_logfilepoolsize(const VL_SERVERINFO *svrInfo,
                                                int32_t *logfilepoolsize)
{
  return VL_serverinfo_get_logfilepoolsize_API(svrInfo, logfilepoolsize);
}

VL_ERROR_CODE VL_serverinfo_set_logfilepoolsize(VL_SERVERINFO *svrInfo, int32_t logfilepoolsize)
{
  return VL_serverinfo_set_logfilepoolsize_API(svrInfo, logfilepoolsize);
}

VL_ERROR_CODE VL_serverinfo_get_maxstandalonelogs(const VL_SERVERINFO *svrInfo,
                                                  int32_t *maxstandalonelogs)
{
  return VL_serverinfo_get_maxstandalonelogs_API(svrInfo, maxstandalonelogs);
}

VL_ERROR_CODE VL_serverinfo_set_maxstandalonelogs(VL_SERVERINFO *svrInfo, int32_t maxstandalonelogs)
{
  return VL_serverinfo_set_maxstandalonelogs_API(svrInfo, maxstandalonelogs);
}

VL_ERROR_CODE VL_serverinfo_get_allowsessionlogfile(const VL_SERVERINFO *svrInfo,
                                                    int32_t *allowsessionlogfile)
{
  return VL_serverinfo_get_allowsessionlogfile_API(svrInfo, allowsessionlogfile);
}

VL_ERROR_CODE VL_serverinfo_set_allowsessionlogfile(VL_SERVERINFO *svrInfo,
                                                    int32_t allowsessionlogfile)
{
  return VL_serverinfo_set_allowsessionlogfile_API(svrInfo, allowsessionlogfile);
}

VL_ERROR_CODE VL_serverinfo_get_holdlogpooltables(const VL_SERVERINFO *svrInfo,
                                                  int32_t *holdlogpooltables)
{
  return VL_serverinfo_get_holdlogpooltables_API(svrInfo, holdlogpooltables);
}

VL_ERROR_CODE VL_serverinfo_set_holdlogpooltables(VL_SERVERINFO *svrInfo, int32_t holdlogpooltables)
{
  return VL_serverinfo_set_holdlogpooltables_API(svrInfo, holdlogpooltables);
}

VL_ERROR_CODE VL_serverinfo_get_largeidblock(const VL_SERVERINFO *svrInfo, int32_t *LargeIdBlock)
{
  return VL_serverinfo_get_largeidblock_API(svrInfo, LargeIdBlock);
}

VL_ERROR_CODE VL_serverinfo_set_largeidblock(VL_SERVERINFO *svrInfo, int32_t LargeIdBlock)
{
  return VL_serverinfo_set_largeidblock_API(svrInfo, LargeIdBlock);
}

VL_ERROR_CODE VL_serverinfo_get_smallidblock(const VL_SERVERINFO *svrInfo, int32_t *SmallIdBlock)
{
  return VL_serverinfo_get_smallidblock_API(svrInfo, SmallIdBlock);
}

VL_ERROR_CODE VL_serverinfo_set_smallidblock(VL_SERVERINFO *svrInfo, int32_t SmallIdBlock)
{
  return VL_serverinfo_set_smallidblock_API(svrInfo, SmallIdBlock);
}

VL_ERROR_CODE VL_serverinfo_get_procstats(const VL_SERVERINFO *svrInfo, int32_t *Procstats)
{
  return VL_serverinfo_get_procstats_API(svrInfo, Procstats);
}

VL_ERROR_CODE VL_serverinfo_set_procstats(VL_SERVERINFO *svrInfo, int32_t Procstats)
{
  return VL_serverinfo_set_procstats_API(svrInfo, Procstats);
}

VL_ERROR_CODE VL_serverinfo_get_precision10(const VL_SERVERINFO *svrInfo, int32_t *Precision10)
{
  return VL_serverinfo_get_precision10_API(svrInfo, Precision10);
}

VL_ERROR_CODE VL_serverinfo_set_precision10(VL_SERVERINFO *svrInfo, int32_t Precision10)
{
  return VL_serverinfo_set_precision10_API(svrInfo, Precision10);
}

VL_ERROR_CODE VL_serverinfo_get_detect8Xnullshape(const VL_SERVERINFO *svrInfo,
                                                  int32_t *Detect8XNullShape)
{
  return VL_serverinfo_get_detect8Xnullshape_API(svrInfo, Detect8XNullShape);
}

VL_ERROR_CODE VL_serverinfo_set_detect8Xnullshape(VL_SERVERINFO *svrInfo, int32_t Detect8XNullShape)
{
  return VL_serverinfo_set_detect8Xnullshape_API(svrInfo, Detect8XNullShape);
}

VL_ERROR_CODE VL_serverinfo_get_disableautoreg(const VL_SERVERINFO *svrInfo,
                                               int32_t *DisableAutoReg)
{
  return VL_serverinfo_get_disableautoreg_API(svrInfo, DisableAutoReg);
}

VL_ERROR_CODE VL_serverinfo_set_disableautoreg(VL_SERVERINFO *svrInfo, int32_t DisableAutoReg)
{
  return VL_serverinfo_set_disableautoreg_API(svrInfo, DisableAutoReg);
}

VL_ERROR_CODE VL_serverinfo_get_errlogmode(const VL_SERVERINFO *svrInfo, int32_t *ErrlogMode)
{
  return VL_serverinfo_get_errlogmode_API(svrInfo, ErrlogMode);
}

VL_ERROR_CODE VL_serverinfo_set_errlogmode(VL_SERVERINFO *svrInfo, int32_t ErrlogMode)
{
  return VL_serverinfo_set_errlogmode_API(svrInfo, ErrlogMode);
}

VL_ERROR_CODE VL_serverinfo_get_layerautolocking(const VL_SERVERINFO *svrInfo,
                                                 int32_t *layerautolock)
{
  return VL_serverinfo_get_layerautolocking_API(svrInfo, layerautolock);
}

VL_ERROR_CODE VL_serverinfo_set_layerautolocking(VL_SERVERINFO *svrInfo, int32_t layerautolock)
{
  return VL_serverinfo_set_layerautolocking_API(svrInfo, layerautolock);
}

VL_ERROR_CODE VL_serverinfo_get_int64types(const VL_SERVERINFO *svrInfo, int32_t *int64types)
{
  return VL_serverinfo_get_int64types_API(svrInfo, int64types);
}

VL_ERROR_CODE VL_serverinfo_set_int64types(VL_SERVERINFO *svrInfo, int32_t int64types)
{
  return VL_serverinfo_set_int64types_API(svrInfo, int64types);
}

VL_ERROR_CODE VL_serverconfig_get_info(VL_CONNECTION *handle, VL_SERVERINFO *svrInfo)
{
  return VL_serverconfig_get_info_API(handle, svrInfo);
}

VL_ERROR_CODE VL_serverconfig_alter(VL_CONNECTION *handle, const VL_SERVERINFO *svrInfo,
                                    VL_SERVERCONFIG_ERROR *error)
{
  return VL_serverconfig_alter_API(handle, svrInfo, error);
}

} // extern "C"
