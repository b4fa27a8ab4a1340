#pragma once
// libcurl, opened at the first transfer of any kind rather than at the start (it pulls in some thirty TLS,
// Kerberos and LDAP libraries), and set up once for the process.

#include <QString>

#include <curl/curl.h>

namespace pl {

struct CurlApi
{
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_perform) easy_perform = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
    decltype(&::curl_mime_init) mime_init = nullptr;
    decltype(&::curl_mime_free) mime_free = nullptr;
    decltype(&::curl_mime_addpart) mime_addpart = nullptr;
    decltype(&::curl_mime_data) mime_data = nullptr;
    decltype(&::curl_mime_filedata) mime_filedata = nullptr;
    decltype(&::curl_mime_type) mime_type = nullptr;
    decltype(&::curl_mime_encoder) mime_encoder = nullptr;
};

// The library's functions, opened and set up by the first call; throws RuntimeError when libcurl cannot be
// loaded (a later call tries again).
const CurlApi &curl();
// The same for a transfer that reports its failures as text: null, with the reason in error, when it cannot.
const CurlApi *curlOrReason(QString &error);

} // namespace pl
