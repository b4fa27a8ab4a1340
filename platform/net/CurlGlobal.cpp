#include "platform/net/CurlGlobal.h"

#include <curl/curl.h>

namespace pl {

namespace {

struct CurlGlobal
{
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlGlobal() { curl_global_cleanup(); }
};

} // namespace

void ensureCurl()
{
    // Thread-safe since C++11; the first caller sets libcurl up, the program's end tears it down.
    static CurlGlobal global;
}

} // namespace pl
