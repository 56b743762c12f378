// A library of the geocoder and configuration tests: a candidate generator
// answering IACG and IReverseACG with the texts and shapes of
// scripted_acg_state(), and a database environment (IDBEnv) whose tables
// are the state's map and whose names are dotted identifiers.
#include "scripted_acg_control.h"

#include "korageo.h"
#include "le_com.h"
#include "le_shape.h"
#include "le_status.h"

#include <cctype>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace
{

int32_t g_LibraryRefCount = 0;
VLS_MUTEX *g_LibraryMutex = nullptr;
ScriptedACGState g_state;

struct ScriptedObject {
  const IUnknownVtbl *primary;
  int32_t ref_count;
  const IACGVtbl *generator;
  const IReverseACGVtbl *reverse;
};

CO_MEMBER g_members[3];
int32_t g_members_initialized = 0;

void fill_members()
{
  g_members[0] = {IID_IUnknown, 0};
  g_members[1] = {IID_IACG, static_cast<int32_t>(offsetof(ScriptedObject, generator))};
  g_members[2] = {IID_IReverseACG, static_cast<int32_t>(offsetof(ScriptedObject, reverse))};
}

template <size_t Offset> ScriptedObject *object_of(void *self)
{
  return reinterpret_cast<ScriptedObject *>(static_cast<char *>(self) - Offset);
}

template <size_t Offset, class I> int32_t query(I *self, const GUID *iid, void **out)
{
  return std_unknown_query_interface_loop(fill_members, &g_members_initialized, 0, g_members, 3,
                                          object_of<Offset>(self), iid, out, g_LibraryMutex);
}
template <size_t Offset, class I> int32_t add_ref(I *self)
{
  return std_unknown_add_ref(object_of<Offset>(self), &g_LibraryRefCount, g_LibraryMutex);
}
template <size_t Offset, class I> int32_t release(I *self)
{
  ScriptedObject *object = object_of<Offset>(self);
  return std_unknown_release(object, object, nullptr, &g_LibraryRefCount, g_LibraryMutex);
}

constexpr size_t kGenerator = offsetof(ScriptedObject, generator);
constexpr size_t kReverse = offsetof(ScriptedObject, reverse);

const IUnknownVtbl kUnknown = {query<0, IUnknown>, add_ref<0, IUnknown>, release<0, IUnknown>};

int32_t make_shape(const scripted::Scripted &c, LE_SHAPE *shape)
{
  if (c.points.empty())
    return LE_shape_make_nil(shape);
  if (c.points.size() == 1)
    return LE_shape_generate_point(1, c.points.data(), nullptr, nullptr, shape);
  const int32_t parts[] = {0};
  return LE_shape_generate_line(static_cast<int32_t>(c.points.size()), 1, parts, c.points.data(),
                                nullptr, nullptr, shape);
}

const IACGVtbl kGenerator_ = {
    query<kGenerator, IACG>,
    add_ref<kGenerator, IACG>,
    release<kGenerator, IACG>,
    [](IACG *, LE_INSTANCE *, int32_t, LE_PROPERTY **) {
      ++g_state.inits;
      return int32_t{0};
    },
    [](IACG *, int32_t *type, LE_COORDREF *coordref, int32_t *z, int32_t *m) {
      if (!g_state.coordsys.empty())
        LE_coordref_set_by_description(coordref, g_state.coordsys.c_str());
      LE_coordref_set_xy(coordref, g_state.false_x, g_state.false_y, g_state.xy_units);
      *type = 2;
      *z = 0;
      *m = 0;
      return int32_t{0};
    },
    [](IACG *, int32_t, int16_t *length) {
      *length = g_state.length;
      return int32_t{0};
    },
    [](IACG *, int32_t, MKey *, MatchPref *) {
      g_state.next = 0;
      return int32_t{0};
    },
    [](IACG *, char **text) {
      if (g_state.next >= g_state.candidates.size())
        return int32_t{-4};
      *text = g_state.candidates[g_state.next++].text.data();
      return int32_t{0};
    },
    [](IACG *, const char *text, LE_SHAPE *shape, int32_t *id, int32_t *at_end) {
      for (size_t i = 0; i < g_state.candidates.size(); ++i) {
        const scripted::Scripted &c = g_state.candidates[i];
        if (c.text != text)
          continue;
        *id = static_cast<int32_t>(i + 1);
        *at_end = c.at_end;
        return make_shape(c, shape);
      }
      return int32_t{-1};
    },
    [](IACG *) { return int32_t{0}; },
    [](IACG *, LE_INSTANCE *, int32_t, LE_PROPERTY **) { return int32_t{0}; },
    [](IACG *, LE_INSTANCE *, int32_t, LE_PROPERTY **) { return int32_t{0}; },
    [](IACG *) {
      ++g_state.batch_starts;
      return int32_t{0};
    },
    [](IACG *) {
      ++g_state.batch_finishes;
      return int32_t{0};
    },
    [](IACG *) { return int32_t{0}; },
};

const IReverseACGVtbl kReverse_ = {
    query<kReverse, IReverseACG>,
    add_ref<kReverse, IReverseACG>,
    release<kReverse, IReverseACG>,
    [](IReverseACG *, const double *point, double tolerance, int32_t intersection, MatchPref *) {
      g_state.query_point[0] = point[0];
      g_state.query_point[1] = point[1];
      g_state.query_tolerance = tolerance;
      g_state.query_intersection = intersection;
      g_state.next_feature = 0;
      return int32_t{0};
    },
    [](IReverseACG *, char **text, LE_SHAPE *shape, int32_t *id) {
      if (g_state.next_feature >= g_state.features.size())
        return int32_t{-4};
      scripted::Scripted &c = g_state.features[g_state.next_feature++];
      *text = c.text.data();
      *id = static_cast<int32_t>(g_state.next_feature);
      return make_shape(c, shape);
    },
    [](IReverseACG *) { return int32_t{0}; },
};

struct EnvObject {
  const IUnknownVtbl *primary;
  int32_t ref_count;
  const IDBEnvVtbl *environment;
};

CO_MEMBER g_env_members[2];
int32_t g_env_members_initialized = 0;

void fill_env_members()
{
  g_env_members[0] = {IID_IUnknown, 0};
  g_env_members[1] = {IID_IDBEnv, static_cast<int32_t>(offsetof(EnvObject, environment))};
}

constexpr size_t kEnv = offsetof(EnvObject, environment);

template <size_t Offset, class I> int32_t env_query(I *self, const GUID *iid, void **out)
{
  return std_unknown_query_interface_loop(
      fill_env_members, &g_env_members_initialized, 0, g_env_members, 2,
      reinterpret_cast<char *>(self) - Offset, iid, out, g_LibraryMutex);
}
template <size_t Offset, class I> int32_t env_add_ref(I *self)
{
  return std_unknown_add_ref(reinterpret_cast<char *>(self) - Offset, &g_LibraryRefCount,
                             g_LibraryMutex);
}
template <size_t Offset, class I> int32_t env_release(I *self)
{
  void *object = reinterpret_cast<char *>(self) - Offset;
  return std_unknown_release(object, object, nullptr, &g_LibraryRefCount, g_LibraryMutex);
}

const IUnknownVtbl kEnvUnknown = {env_query<0, IUnknown>, env_add_ref<0, IUnknown>,
                                  env_release<0, IUnknown>};

std::string upper(std::string text)
{
  for (char &c : text)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

bool identifier(const std::string &part)
{
  if (part.empty() || !(std::isalpha(static_cast<unsigned char>(part[0])) || part[0] == '_'))
    return false;
  for (char c : part)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
      return false;
  return true;
}

const IDBEnvVtbl kEnvironment = {
    env_query<kEnv, IDBEnv>,
    env_add_ref<kEnv, IDBEnv>,
    env_release<kEnv, IDBEnv>,
    [](IDBEnv *, LE_INSTANCE *, int32_t, LE_PROPERTY **, const char *workspace) {
      g_state.workspace = workspace != nullptr ? workspace : "";
      return int32_t{0};
    },
    [](IDBEnv *, LE_INSTANCE *) { return int32_t{0}; },
    [](IDBEnv *, const char *table, int16_t *count, VL_COLUMN_DEF **columns) {
      const auto found = g_state.tables.find(upper(table));
      if (found == g_state.tables.end())
        return int32_t{-37};
      *count = static_cast<int16_t>(found->second.size());
      *columns = static_cast<VL_COLUMN_DEF *>(
          std::calloc(found->second.size() + 1, sizeof(VL_COLUMN_DEF)));
      for (size_t i = 0; i < found->second.size(); ++i)
        std::strncpy((*columns)[i].column_name, found->second[i].c_str(), 31);
      return int32_t{0};
    },
    [](IDBEnv *, VL_COLUMN_DEF *columns) {
      std::free(columns);
      return int32_t{0};
    },
    [](IDBEnv *, const char *, int16_t, VL_COLUMN_DEF *) { return int32_t{-1}; },
    [](IDBEnv *, const char *) { return int32_t{-1}; },
    [](IDBEnv *, const char *, const char *, const char *, const char *) { return int32_t{-1}; },
    [](IDBEnv *, const char *, const char *) { return int32_t{-1}; },
    // Up to four dotted identifiers: database, owner, table and column
    // (a table name has no column part).
    [](IDBEnv *, const char *name, char *database, char *owner, char *table, char *column,
       int32_t is_column) {
      std::vector<std::string> parts;
      std::string text = name;
      for (size_t start = 0;;) {
        const size_t dot = text.find('.', start);
        parts.push_back(text.substr(start, dot == std::string::npos ? dot : dot - start));
        if (dot == std::string::npos)
          break;
        start = dot + 1;
      }
      for (const std::string &part : parts)
        if (!identifier(part))
          return int32_t{-9};
      if (parts.size() > (is_column ? 4u : 3u))
        return int32_t{-9};
      std::string slots[4];
      const size_t used = is_column ? 4 : 3;
      for (size_t i = 0; i < parts.size(); ++i)
        slots[used - parts.size() + i] = parts[i];
      std::strcpy(database, slots[0].c_str());
      std::strcpy(owner, slots[1].c_str());
      std::strcpy(table, slots[2].c_str());
      std::strcpy(column, is_column ? slots[3].c_str() : "");
      return int32_t{0};
    },
    [](IDBEnv *, const char *database, const char *owner, const char *table, const char *column,
       char *name) {
      std::string joined;
      for (const char *part : {database, owner, table, column})
        if (part != nullptr && part[0] != '\0')
          joined += (joined.empty() ? "" : ".") + std::string(part);
      std::strcpy(name, joined.c_str());
      return int32_t{0};
    },
    [](IDBEnv *, int32_t, LE_PROPERTY **, IQueryEngine **) { return int32_t{-1}; },
    [](IDBEnv *) { return int32_t{0}; },
    [](IDBEnv *) { return int32_t{0}; },
    [](IDBEnv *) { return int32_t{0}; },
};

} // namespace

extern "C" {

ScriptedACGState *scripted_acg_state()
{
  return &g_state;
}

int32_t create_instance(const GUID *, const GUID *iid, void **out)
{
  *out = nullptr;
  if (CO_guid_equal(iid, &IID_IDBEnv)) {
    auto *object = static_cast<EnvObject *>(std::calloc(1, sizeof(EnvObject)));
    if (object == nullptr)
      return -12;
    object->primary = &kEnvUnknown;
    object->environment = &kEnvironment;
    void *environment = &object->environment;
    kEnvironment.add_ref(static_cast<IDBEnv *>(environment));
    *out = environment;
    return 0;
  }
  if (!CO_guid_equal(iid, &IID_IACG))
    return LE_CREATE_INSTANCE_FAILED;
  auto *object = static_cast<ScriptedObject *>(std::calloc(1, sizeof(ScriptedObject)));
  if (object == nullptr)
    return -12;
  object->primary = &kUnknown;
  object->generator = &kGenerator_;
  object->reverse = &kReverse_;
  void *generator = &object->generator;
  kGenerator_.add_ref(static_cast<IACG *>(generator));
  *out = generator;
  return 0;
}

int32_t library_startup(CO_LIBRARY *record)
{
  return std_library_startup(record, &g_LibraryMutex);
}

int32_t register_server(void)
{
  return 0;
}

int32_t unregister_server(void)
{
  return 0;
}

int32_t can_unload_now(CO_LIBRARY *)
{
  return -1;
}

} // extern "C"
