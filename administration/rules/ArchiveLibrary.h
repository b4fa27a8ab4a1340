#pragma once
// libarchive, opened at the first backup rather than at the start (it pulls in XML, ACL and compression
// libraries the first windows never use).

#include <archive.h>
#include <archive_entry.h>

namespace pagelark {

struct ArchiveApi
{
    decltype(&::archive_error_string) error_string = nullptr;
    decltype(&::archive_write_new) write_new = nullptr;
    decltype(&::archive_write_free) write_free = nullptr;
    decltype(&::archive_write_set_format_zip) write_set_format_zip = nullptr;
    decltype(&::archive_write_open_fd) write_open_fd = nullptr;
    decltype(&::archive_write_header) write_header = nullptr;
    decltype(&::archive_write_data) write_data = nullptr;
    decltype(&::archive_write_close) write_close = nullptr;
    decltype(&::archive_read_new) read_new = nullptr;
    decltype(&::archive_read_free) read_free = nullptr;
    decltype(&::archive_read_support_format_zip) read_support_format_zip = nullptr;
    decltype(&::archive_read_open_filename) read_open_filename = nullptr;
    decltype(&::archive_read_next_header) read_next_header = nullptr;
    decltype(&::archive_read_data) read_data = nullptr;
    decltype(&::archive_entry_new) entry_new = nullptr;
    decltype(&::archive_entry_free) entry_free = nullptr;
    decltype(&::archive_entry_pathname_utf8) entry_pathname_utf8 = nullptr;
    decltype(&::archive_entry_set_pathname_utf8) entry_set_pathname_utf8 = nullptr;
    decltype(&::archive_entry_set_size) entry_set_size = nullptr;
    decltype(&::archive_entry_set_filetype) entry_set_filetype = nullptr;
    decltype(&::archive_entry_set_perm) entry_set_perm = nullptr;
    decltype(&::archive_entry_set_mtime) entry_set_mtime = nullptr;

    ArchiveApi();
};

// The library's functions, opened by the first call; throws pl::RuntimeError when libarchive cannot be loaded.
const ArchiveApi &archiveLibrary();

} // namespace pagelark
