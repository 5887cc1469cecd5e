/*
 * Loads libcurl and libzip at run time and hands out tables of their functions, so the program can
 * start where they are not installed. curlApi and zipApi go through loadOnce, which opens the
 * library at the first call and has a Loader resolve the names. The outcome is kept: after a
 * failure later calls return null without another try. An override set for curl is returned before
 * any loading.
 */
#include "platform/detail/NetLibraries.h"

#include <dlfcn.h>

#include <cstdio>
#include <mutex>

namespace plat::detail {

namespace {

// Every name must resolve; a library that lacks one is not used at all.
struct Loader {
    void* lib = nullptr;
    bool ok = true;
    template <class F>
    void get(F& f, const char* name) {
        f = lib ? reinterpret_cast<F>(dlsym(lib, name)) : nullptr;
        if (!f) ok = false;
    }
};

void* openLibrary(const char* soname) {
    // RTLD_NOW makes unresolved symbols fail here instead of at a later call.
    void* lib = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!lib) std::fprintf(stderr, "%s could not be loaded: %s\n", soname, dlerror());
    return lib;
}

// Opens `soname` once and fills `api` from it; null when anything is missing.
template <class Api>
const Api* loadOnce(const char* soname, void (*fill)(Loader&, Api&)) {
    // These statics exist once per Api type, so each type must always be used with the same
    // library.
    static Api api{};
    static const Api* loaded = nullptr;
    static std::once_flag once;
    std::call_once(once, [&] {
        Loader l{openLibrary(soname)};
        fill(l, api);
        if (l.lib && !l.ok) std::fprintf(stderr, "%s lacks a function the launcher needs\n", soname);
        // A library that did not open clears `ok` at the first lookup, so it also ends as null.
        if (l.ok) loaded = &api;
    });
    return loaded;
}

}  // namespace

namespace {
// Only the pointer is kept, so the table must outlive its use.
const CurlApi* g_curlOverride = nullptr;
}  // namespace

void overrideCurlApi(const CurlApi* api) { g_curlOverride = api; }

const CurlApi* curlApi() {
    if (g_curlOverride) return g_curlOverride;
    return loadOnce<CurlApi>("libcurl.so.4", [](Loader& l, CurlApi& a) {
        l.get(a.global_init, "curl_global_init");
        l.get(a.global_cleanup, "curl_global_cleanup");
        l.get(a.easy_init, "curl_easy_init");
        l.get(a.easy_setopt, "curl_easy_setopt");
        l.get(a.easy_getinfo, "curl_easy_getinfo");
        l.get(a.easy_cleanup, "curl_easy_cleanup");
        l.get(a.easy_strerror, "curl_easy_strerror");
        l.get(a.multi_init, "curl_multi_init");
        l.get(a.multi_add_handle, "curl_multi_add_handle");
        l.get(a.multi_remove_handle, "curl_multi_remove_handle");
        l.get(a.multi_perform, "curl_multi_perform");
        l.get(a.multi_info_read, "curl_multi_info_read");
        l.get(a.multi_cleanup, "curl_multi_cleanup");
    });
}

const ZipApi* zipApi() {
    return loadOnce<ZipApi>("libzip.so.4", [](Loader& l, ZipApi& a) {
        l.get(a.open, "zip_open");
        l.get(a.discard, "zip_discard");
        l.get(a.get_num_entries, "zip_get_num_entries");
        l.get(a.stat_init, "zip_stat_init");
        l.get(a.stat_index, "zip_stat_index");
        l.get(a.file_get_external_attributes, "zip_file_get_external_attributes");
        l.get(a.fopen_index, "zip_fopen_index");
        l.get(a.fread, "zip_fread");
        l.get(a.fclose, "zip_fclose");
    });
}

}  // namespace plat::detail
