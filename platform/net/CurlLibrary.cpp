/*
 * Loads libcurl through loadedOnce, so one LoadedCurl exists per process. It fills CurlApi with
 * the transfer functions and runs curl_global_init once, right after the load. curlOrReason turns
 * a load failure into text for callers that report errors that way.
 */
#include "platform/net/CurlLibrary.h"

#include "platform/errors/RuntimeError.h"
#include "platform/libraries/LoadedLibrary.h"

namespace pl {

namespace {

struct LoadedCurl
{
    LoadedCurl()
    {
        const LoadedLibrary library(PAGELARK_CURL_SONAME);
        PL_LIBRARY_FUNCTION(library, api, easy_init, curl_easy_init);
        PL_LIBRARY_FUNCTION(library, api, easy_setopt, curl_easy_setopt);
        PL_LIBRARY_FUNCTION(library, api, easy_perform, curl_easy_perform);
        PL_LIBRARY_FUNCTION(library, api, easy_getinfo, curl_easy_getinfo);
        PL_LIBRARY_FUNCTION(library, api, easy_cleanup, curl_easy_cleanup);
        PL_LIBRARY_FUNCTION(library, api, easy_strerror, curl_easy_strerror);
        PL_LIBRARY_FUNCTION(library, api, slist_append, curl_slist_append);
        PL_LIBRARY_FUNCTION(library, api, slist_free_all, curl_slist_free_all);
        PL_LIBRARY_FUNCTION(library, api, mime_init, curl_mime_init);
        PL_LIBRARY_FUNCTION(library, api, mime_free, curl_mime_free);
        PL_LIBRARY_FUNCTION(library, api, mime_addpart, curl_mime_addpart);
        PL_LIBRARY_FUNCTION(library, api, mime_data, curl_mime_data);
        PL_LIBRARY_FUNCTION(library, api, mime_filedata, curl_mime_filedata);
        PL_LIBRARY_FUNCTION(library, api, mime_type, curl_mime_type);
        PL_LIBRARY_FUNCTION(library, api, mime_encoder, curl_mime_encoder);
        // The set-up functions are kept outside CurlApi, so callers of curl() cannot repeat or
        // undo the set-up. global_init runs only after every function has been found, so a failed
        // load never leaves libcurl set up.
        PL_LIBRARY_FUNCTION(library, *this, global_init, curl_global_init);
        PL_LIBRARY_FUNCTION(library, *this, global_cleanup, curl_global_cleanup);
        global_init(CURL_GLOBAL_DEFAULT);
    }
    // Runs when loadedOnce's static unique_ptr is destroyed at the program's end.
    ~LoadedCurl() { global_cleanup(); }

    CurlApi api;
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_global_cleanup) global_cleanup = nullptr;
};

} // namespace

const CurlApi &curl()
{
    // Set up by the first caller of any thread; torn down at the program's end.
    return loadedOnce<LoadedCurl>().api;
}

const CurlApi *curlOrReason(QString &error)
{
    // Only RuntimeError is caught, which curl() throws for a missing library or function.
    try {
        return &curl();
    } catch (const RuntimeError &failure) {
        error = failure.description();
        return nullptr;
    }
}

} // namespace pl
