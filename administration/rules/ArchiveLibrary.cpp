/*
 * Opens libarchive and fills ArchiveApi with pointers to the zip writing, reading and entry
 * functions that backups call. archiveLibrary gives every caller one shared table, built by its
 * first call, so the library is not opened until a backup needs it.
 */
#include "administration/rules/ArchiveLibrary.h"

#include "platform/libraries/LoadedLibrary.h"

namespace pagelark {

ArchiveApi::ArchiveApi()
{
    const pl::LoadedLibrary library(PAGELARK_ARCHIVE_SONAME);
    // Each line pairs a member with the libarchive function of the same meaning; a member added to
    // ArchiveApi stays null unless a line here fills it.
    PL_LIBRARY_FUNCTION(library, *this, error_string, archive_error_string);
    PL_LIBRARY_FUNCTION(library, *this, write_new, archive_write_new);
    PL_LIBRARY_FUNCTION(library, *this, write_free, archive_write_free);
    PL_LIBRARY_FUNCTION(library, *this, write_set_format_zip, archive_write_set_format_zip);
    PL_LIBRARY_FUNCTION(library, *this, write_open_fd, archive_write_open_fd);
    PL_LIBRARY_FUNCTION(library, *this, write_header, archive_write_header);
    PL_LIBRARY_FUNCTION(library, *this, write_data, archive_write_data);
    PL_LIBRARY_FUNCTION(library, *this, write_close, archive_write_close);
    PL_LIBRARY_FUNCTION(library, *this, read_new, archive_read_new);
    PL_LIBRARY_FUNCTION(library, *this, read_free, archive_read_free);
    PL_LIBRARY_FUNCTION(library, *this, read_support_format_zip, archive_read_support_format_zip);
    PL_LIBRARY_FUNCTION(library, *this, read_open_filename, archive_read_open_filename);
    PL_LIBRARY_FUNCTION(library, *this, read_next_header, archive_read_next_header);
    PL_LIBRARY_FUNCTION(library, *this, read_data, archive_read_data);
    PL_LIBRARY_FUNCTION(library, *this, entry_new, archive_entry_new);
    PL_LIBRARY_FUNCTION(library, *this, entry_free, archive_entry_free);
    PL_LIBRARY_FUNCTION(library, *this, entry_pathname_utf8, archive_entry_pathname_utf8);
    PL_LIBRARY_FUNCTION(library, *this, entry_set_pathname_utf8, archive_entry_set_pathname_utf8);
    PL_LIBRARY_FUNCTION(library, *this, entry_set_size, archive_entry_set_size);
    PL_LIBRARY_FUNCTION(library, *this, entry_set_filetype, archive_entry_set_filetype);
    PL_LIBRARY_FUNCTION(library, *this, entry_set_perm, archive_entry_set_perm);
    PL_LIBRARY_FUNCTION(library, *this, entry_set_mtime, archive_entry_set_mtime);
}

const ArchiveApi &archiveLibrary()
{
    // loadedOnce keeps the table built here for later calls; a library that cannot be opened
    // reaches whichever backup step asked first as pl::RuntimeError.
    return pl::loadedOnce<ArchiveApi>();
}

} // namespace pagelark
