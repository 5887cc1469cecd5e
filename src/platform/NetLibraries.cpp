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
    void* lib = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!lib) std::fprintf(stderr, "%s could not be loaded: %s\n", soname, dlerror());
    return lib;
}

}  // namespace

const CurlApi* curlApi() {
    static CurlApi api{};
    static const CurlApi* loaded = nullptr;
    static std::once_flag once;
    std::call_once(once, [] {
        Loader l{openLibrary("libcurl.so.4")};
        l.get(api.global_init, "curl_global_init");
        l.get(api.global_cleanup, "curl_global_cleanup");
        l.get(api.easy_init, "curl_easy_init");
        l.get(api.easy_setopt, "curl_easy_setopt");
        l.get(api.easy_getinfo, "curl_easy_getinfo");
        l.get(api.easy_cleanup, "curl_easy_cleanup");
        l.get(api.easy_strerror, "curl_easy_strerror");
        l.get(api.multi_init, "curl_multi_init");
        l.get(api.multi_add_handle, "curl_multi_add_handle");
        l.get(api.multi_remove_handle, "curl_multi_remove_handle");
        l.get(api.multi_perform, "curl_multi_perform");
        l.get(api.multi_info_read, "curl_multi_info_read");
        l.get(api.multi_cleanup, "curl_multi_cleanup");
        if (l.lib && !l.ok) std::fprintf(stderr, "libcurl.so.4 lacks a function the launcher needs\n");
        if (l.ok) loaded = &api;
    });
    return loaded;
}

const ZipApi* zipApi() {
    static ZipApi api{};
    static const ZipApi* loaded = nullptr;
    static std::once_flag once;
    std::call_once(once, [] {
        Loader l{openLibrary("libzip.so.4")};
        l.get(api.open, "zip_open");
        l.get(api.discard, "zip_discard");
        l.get(api.get_num_entries, "zip_get_num_entries");
        l.get(api.stat_init, "zip_stat_init");
        l.get(api.stat_index, "zip_stat_index");
        l.get(api.file_get_external_attributes, "zip_file_get_external_attributes");
        l.get(api.fopen_index, "zip_fopen_index");
        l.get(api.fread, "zip_fread");
        l.get(api.fclose, "zip_fclose");
        if (l.lib && !l.ok) std::fprintf(stderr, "libzip.so.4 lacks a function the launcher needs\n");
        if (l.ok) loaded = &api;
    });
    return loaded;
}

}  // namespace plat::detail
