// Where the tests find the source tree, the build's home folder and the
// programs and libraries of this build. The values live in one generated
// file, so that no compile command names the folder of a clone.
#ifndef VLM_TESTS_SUPPORT_BUILD_PATHS_H
#define VLM_TESTS_SUPPORT_BUILD_PATHS_H

namespace vlm_build
{

extern const char *const source_dir;         // the source tree
extern const char *const home_dir;           // the build's home folder (bin, lib, etc)
extern const char *const vlmoci_setup;       // the stand-in's database set-up
extern const char *const orasql;             // Oracle SQL through the stand-in
extern const char *const vlmsetup;           // the system schema's set-up
extern const char *const vlmhub;             // the listener
extern const char *const vlmworker;          // the worker program
extern const char *const first_session;      // the example clients
extern const char *const versioned_edit;
extern const char *const geocode_example;
extern const char *const readme_program;     // the program of the README's code blocks
extern const char *const vlmworker_library;  // the worker library a direct connection loads
extern const char *const stub_worker;        // the direct-connection tests' worker library
extern const char *const stub_dblayer;       // the instance administration tests' DBMS layer
extern const char *const echo_program;       // the worker start tests' child program
extern const char *const test_plugin;        // a plug-in with every entry point
extern const char *const test_plugin_no_last_error; // one without SSA_get_last_error
extern const char *const geocodecore;       // the location engine's library
extern const char *const test_component;    // a component library with one class
extern const char *const test_component_incomplete; // one without register_server

} // namespace vlm_build

#endif
