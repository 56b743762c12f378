// Environment, handles, attributes and errors.
#include <cstring>
#include <new>

#include "client/handles.h"
#include "client/lob_locator.h"
#include "client/object_types.h"
#include "client/statement.h"

using vlmoci::checked;
using vlmoci::ora_error;

OCISession::~OCISession() {
  explicit_bzero(password.data(), password.size());
}

OCIStmt::~OCIStmt() {
  vlmoci::close_cursor(*this);
  vlmoci::release_server_statement(*this);
}

namespace {

template <typename Handle>
Handle* make_child(OCIEnv* env) {
  auto* handle = new (std::nothrow) Handle();
  if (handle) handle->env = env;
  return handle;
}

template <typename Handle>
sword destroy(void* pointer, ub4 type) {
  Handle* handle = checked<Handle>(pointer, type);
  if (!handle) return OCI_INVALID_HANDLE;
  handle->header.magic = 0;
  delete handle;
  return OCI_SUCCESS;
}

sword attribute_error(OCIError* error) {
  if (auto* e = checked<OCIError>(error, OCI_HTYPE_ERROR)) e->last = ora_error(24315);
  return OCI_ERROR;
}

template <typename T>
void put(void* target, T value, ub4* size) {
  std::memcpy(target, &value, sizeof value);
  if (size) *size = sizeof value;
}

void put_text(void* target, const std::string& text, ub4* size) {
  *static_cast<const OraText**>(target) = reinterpret_cast<const OraText*>(text.c_str());
  if (size) *size = static_cast<ub4>(text.size());
}

template <typename T>
T get(const void* source) {
  T value;
  std::memcpy(&value, source, sizeof value);
  return value;
}

sword buffer_attribute_get(const vlmoci::HostBuffer& b, void* out, ub4* size, ub4 attribute) {
  switch (attribute) {
    case OCI_ATTR_CHARSET_ID: put<ub2>(out, b.charset_id, size); return OCI_SUCCESS;
    case OCI_ATTR_CHARSET_FORM: put<ub1>(out, b.charset_form, size); return OCI_SUCCESS;
  }
  return OCI_ERROR;
}

sword buffer_attribute_set(vlmoci::HostBuffer& b, const void* in, ub4 attribute) {
  switch (attribute) {
    case OCI_ATTR_CHARSET_ID: b.charset_id = get<ub2>(in); return OCI_SUCCESS;
    case OCI_ATTR_CHARSET_FORM: b.charset_form = get<ub1>(in); return OCI_SUCCESS;
  }
  return OCI_ERROR;
}

sword param_attribute(const OCIParam& p, void* out, ub4* size, ub4 attribute) {
  const auto& c = p.column;
  if (p.kind != OCI_PTYPE_COL) {
    switch (attribute) {
      case OCI_ATTR_PTYPE: put<ub1>(out, p.kind, size); return OCI_SUCCESS;
      case OCI_ATTR_REF_TDO:
        if (!p.object_type) return OCI_ERROR;
        put<OCIRef*>(out, vlmoci::type_reference(*p.object_type), size);
        return OCI_SUCCESS;
      case OCI_ATTR_NUM_COLS:
        if (p.kind == OCI_PTYPE_LIST || p.items.empty()) return OCI_ERROR;
        put<ub2>(out, static_cast<ub2>(p.items.front()->items.size()), size);
        return OCI_SUCCESS;
      case OCI_ATTR_LIST_COLUMNS:
        if (p.kind == OCI_PTYPE_LIST || p.items.empty()) return OCI_ERROR;
        put<OCIParam*>(out, p.items.front().get(), size);
        return OCI_SUCCESS;
    }
    return OCI_ERROR;
  }
  switch (attribute) {
    case OCI_ATTR_PTYPE: put<ub1>(out, OCI_PTYPE_COL, size); return OCI_SUCCESS;
    case OCI_ATTR_DATA_TYPE: put<ub2>(out, c.data_type, size); return OCI_SUCCESS;
    case OCI_ATTR_DATA_SIZE: put<ub2>(out, c.data_size, size); return OCI_SUCCESS;
    case OCI_ATTR_NAME: put_text(out, c.name, size); return OCI_SUCCESS;
    case OCI_ATTR_PRECISION: put<sb2>(out, c.precision, size); return OCI_SUCCESS;
    case OCI_ATTR_SCALE: put<sb1>(out, c.scale, size); return OCI_SUCCESS;
    case OCI_ATTR_IS_NULL: put<ub1>(out, c.nullable, size); return OCI_SUCCESS;
    case OCI_ATTR_CHARSET_ID: put<ub2>(out, c.charset_id, size); return OCI_SUCCESS;
    case OCI_ATTR_CHARSET_FORM: put<ub1>(out, c.charset_form, size); return OCI_SUCCESS;
    case OCI_ATTR_TYPE_NAME: put_text(out, c.type_name, size); return OCI_SUCCESS;
    case OCI_ATTR_SCHEMA_NAME: put_text(out, c.schema_name, size); return OCI_SUCCESS;
  }
  return OCI_ERROR;
}

}  // namespace

extern "C" {

sword OCIEnvCreate(OCIEnv** envhpp, ub4 mode, void*, void* (*)(void*, size_t),
                   void* (*)(void*, void*, size_t), void (*)(void*, void*), size_t xtramem_sz,
                   void** usrmempp) {
  if (!envhpp || xtramem_sz || usrmempp) return OCI_ERROR;
  auto* env = new (std::nothrow) OCIEnv();
  if (!env) return OCI_ERROR;
  env->mode = mode;
  *envhpp = env;
  return OCI_SUCCESS;
}

sword OCIHandleAlloc(const void* parenth, void** hndlpp, ub4 type, size_t xtramem_sz,
                     void** usrmempp) {
  auto* env = checked<OCIEnv>(parenth, OCI_HTYPE_ENV);
  if (!env || !hndlpp) return OCI_INVALID_HANDLE;
  if (xtramem_sz || usrmempp) return OCI_ERROR;
  void* handle = nullptr;
  switch (type) {
    case OCI_HTYPE_ERROR: handle = make_child<OCIError>(env); break;
    case OCI_HTYPE_SVCCTX: handle = make_child<OCISvcCtx>(env); break;
    case OCI_HTYPE_STMT: handle = make_child<OCIStmt>(env); break;
    case OCI_HTYPE_DESCRIBE: handle = make_child<OCIDescribe>(env); break;
    case OCI_HTYPE_SERVER: handle = make_child<OCIServer>(env); break;
    case OCI_HTYPE_SESSION: handle = make_child<OCISession>(env); break;
    default: return OCI_INVALID_HANDLE;
  }
  if (!handle) return OCI_ERROR;
  *hndlpp = handle;
  return OCI_SUCCESS;
}

sword OCIHandleFree(void* hndlp, ub4 type) {
  switch (type) {
    case OCI_HTYPE_ENV: return destroy<OCIEnv>(hndlp, type);
    case OCI_HTYPE_ERROR: return destroy<OCIError>(hndlp, type);
    case OCI_HTYPE_SVCCTX: return destroy<OCISvcCtx>(hndlp, type);
    case OCI_HTYPE_STMT: return destroy<OCIStmt>(hndlp, type);
    case OCI_HTYPE_DESCRIBE: return destroy<OCIDescribe>(hndlp, type);
    case OCI_HTYPE_SERVER: return destroy<OCIServer>(hndlp, type);
    case OCI_HTYPE_SESSION: return destroy<OCISession>(hndlp, type);
  }
  return OCI_INVALID_HANDLE;
}

sword OCIErrorGet(void* hndlp, ub4 recordno, OraText*, sb4* errcodep, OraText* bufp, ub4 bufsiz,
                  ub4 type) {
  auto* error = checked<OCIError>(hndlp, type);
  if (!error || type != OCI_HTYPE_ERROR) return OCI_INVALID_HANDLE;
  if (recordno != 1 || error->last.ok()) return OCI_NO_DATA;
  if (errcodep) *errcodep = error->last.code;
  if (bufp && bufsiz > 0) {
    std::string text = error->last.text + "\n";
    size_t n = std::min<size_t>(text.size(), bufsiz - 1);
    std::memcpy(bufp, text.data(), n);
    bufp[n] = 0;
  }
  return OCI_SUCCESS;
}

sword OCIAttrGet(const void* trgthndlp, ub4 trghndltyp, void* attributep, ub4* sizep,
                 ub4 attrtype, OCIError* errhp) {
  if (!attributep) return attribute_error(errhp);
  switch (trghndltyp) {
    case OCI_HTYPE_STMT: {
      auto* s = checked<OCIStmt>(trgthndlp, trghndltyp);
      if (!s) return OCI_INVALID_HANDLE;
      switch (attrtype) {
        case OCI_ATTR_ROW_COUNT: put<ub4>(attributep, s->row_count, sizep); return OCI_SUCCESS;
        case OCI_ATTR_PARAM_COUNT:
          put<ub4>(attributep, vlmoci::select_list_count(*s), sizep);
          return OCI_SUCCESS;
        case OCI_ATTR_STMT_TYPE:
          put<ub2>(attributep,
                   s->translation ? static_cast<ub2>(s->translation->translation.type) : ub2{0},
                   sizep);
          return OCI_SUCCESS;
      }
      break;
    }
    case OCI_HTYPE_SVCCTX: {
      auto* svc = checked<OCISvcCtx>(trgthndlp, trghndltyp);
      if (!svc) return OCI_INVALID_HANDLE;
      if (attrtype == OCI_ATTR_SERVER) {
        put<OCIServer*>(attributep, svc->server, sizep);
        return OCI_SUCCESS;
      }
      if (attrtype == OCI_ATTR_SESSION) {
        put<OCISession*>(attributep, svc->session, sizep);
        return OCI_SUCCESS;
      }
      break;
    }
    case OCI_HTYPE_BIND: {
      auto* b = checked<OCIBind>(trgthndlp, trghndltyp);
      if (!b) return OCI_INVALID_HANDLE;
      if (attrtype == OCI_ATTR_MAXDATA_SIZE) {
        put<sb4>(attributep, b->max_data_size, sizep);
        return OCI_SUCCESS;
      }
      if (buffer_attribute_get(b->buffer, attributep, sizep, attrtype) == OCI_SUCCESS) {
        return OCI_SUCCESS;
      }
      break;
    }
    case OCI_HTYPE_DEFINE: {
      auto* d = checked<OCIDefine>(trgthndlp, trghndltyp);
      if (!d) return OCI_INVALID_HANDLE;
      if (buffer_attribute_get(d->buffer, attributep, sizep, attrtype) == OCI_SUCCESS) {
        return OCI_SUCCESS;
      }
      break;
    }
    case OCI_HTYPE_DESCRIBE: {
      auto* d = checked<OCIDescribe>(trgthndlp, trghndltyp);
      if (!d) return OCI_INVALID_HANDLE;
      if (attrtype == OCI_ATTR_PARAM && d->object) {
        put<OCIParam*>(attributep, d->object.get(), sizep);
        return OCI_SUCCESS;
      }
      break;
    }
    case OCI_DTYPE_PARAM: {
      auto* p = checked<OCIParam>(trgthndlp, trghndltyp);
      if (!p) return OCI_INVALID_HANDLE;
      if (param_attribute(*p, attributep, sizep, attrtype) == OCI_SUCCESS) return OCI_SUCCESS;
      break;
    }
    default:
      return OCI_INVALID_HANDLE;
  }
  return attribute_error(errhp);
}

sword OCIAttrSet(void* trgthndlp, ub4 trghndltyp, void* attributep, ub4 size, ub4 attrtype,
                 OCIError* errhp) {
  switch (trghndltyp) {
    case OCI_HTYPE_SVCCTX: {
      auto* svc = checked<OCISvcCtx>(trgthndlp, trghndltyp);
      if (!svc) return OCI_INVALID_HANDLE;
      if (attrtype == OCI_ATTR_SERVER) {
        svc->server = checked<OCIServer>(attributep, OCI_HTYPE_SERVER);
        return svc->server || !attributep ? OCI_SUCCESS : OCI_INVALID_HANDLE;
      }
      if (attrtype == OCI_ATTR_SESSION) {
        svc->session = checked<OCISession>(attributep, OCI_HTYPE_SESSION);
        return svc->session || !attributep ? OCI_SUCCESS : OCI_INVALID_HANDLE;
      }
      break;
    }
    case OCI_HTYPE_SESSION: {
      auto* session = checked<OCISession>(trgthndlp, trghndltyp);
      if (!session) return OCI_INVALID_HANDLE;
      const char* text = static_cast<const char*>(attributep);
      std::string value = text ? std::string(text, size) : std::string();
      if (attrtype == OCI_ATTR_USERNAME) {
        session->user = std::move(value);
        return OCI_SUCCESS;
      }
      if (attrtype == OCI_ATTR_PASSWORD) {
        explicit_bzero(session->password.data(), session->password.size());
        session->password = std::move(value);
        explicit_bzero(value.data(), value.size());
        return OCI_SUCCESS;
      }
      break;
    }
    case OCI_HTYPE_BIND: {
      auto* b = checked<OCIBind>(trgthndlp, trghndltyp);
      if (!b) return OCI_INVALID_HANDLE;
      if (!attributep) break;
      if (attrtype == OCI_ATTR_MAXDATA_SIZE) {
        b->max_data_size = get<sb4>(attributep);
        return OCI_SUCCESS;
      }
      if (buffer_attribute_set(b->buffer, attributep, attrtype) == OCI_SUCCESS) return OCI_SUCCESS;
      break;
    }
    case OCI_HTYPE_DEFINE: {
      auto* d = checked<OCIDefine>(trgthndlp, trghndltyp);
      if (!d) return OCI_INVALID_HANDLE;
      if (attributep && buffer_attribute_set(d->buffer, attributep, attrtype) == OCI_SUCCESS) {
        return OCI_SUCCESS;
      }
      break;
    }
    case OCI_DTYPE_LOB: {
      auto* l = checked<OCILobLocator>(trgthndlp, trghndltyp);
      if (!l) return OCI_INVALID_HANDLE;
      if (attrtype == OCI_ATTR_LOBEMPTY) {  // the locator of an empty LOB, to insert
        const bool binary = l->binary;
        *l = OCILobLocator{};
        l->initialized = true;
        l->binary = binary;
        return OCI_SUCCESS;
      }
      break;
    }
    default:
      return OCI_INVALID_HANDLE;
  }
  return attribute_error(errhp);
}

}  // extern "C"
