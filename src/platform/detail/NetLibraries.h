// libcurl and libzip are opened the first time the launcher needs them (a download, an unpack):
// a run that never asks a server keeps them and their own libraries out of its memory.
#pragma once

#include <curl/curl.h>
#include <zip.h>

namespace plat::detail {

struct CurlApi {
    CURLcode (*global_init)(long);
    void (*global_cleanup)();
    CURL* (*easy_init)();
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
    void (*easy_cleanup)(CURL*);
    const char* (*easy_strerror)(CURLcode);
    CURLM* (*multi_init)();
    CURLMcode (*multi_add_handle)(CURLM*, CURL*);
    CURLMcode (*multi_remove_handle)(CURLM*, CURL*);
    CURLMcode (*multi_perform)(CURLM*, int*);
    CURLMsg* (*multi_info_read)(CURLM*, int*);
    CURLMcode (*multi_cleanup)(CURLM*);
};

struct ZipApi {
    zip_t* (*open)(const char*, int, int*);
    void (*discard)(zip_t*);
    zip_int64_t (*get_num_entries)(zip_t*, zip_flags_t);
    void (*stat_init)(zip_stat_t*);
    int (*stat_index)(zip_t*, zip_uint64_t, zip_flags_t, zip_stat_t*);
    int (*file_get_external_attributes)(zip_t*, zip_uint64_t, zip_flags_t, zip_uint8_t*, zip_uint32_t*);
    zip_file_t* (*fopen_index)(zip_t*, zip_uint64_t, zip_flags_t);
    zip_int64_t (*fread)(zip_file_t*, void*, zip_uint64_t);
    int (*fclose)(zip_file_t*);
};

// Null when the library or one of its functions is missing (said once on standard error).
const CurlApi* curlApi();
// Tests only: functions that stand in for libcurl's (a library that refuses an option); null
// gives the library again.
void overrideCurlApi(const CurlApi* api);
const ZipApi* zipApi();

}  // namespace plat::detail
