/*
 * Loads the SQLCipher and crypto libraries on the first call of sqlite() or crypto() and keeps a
 * pointer to each function callers use, typed by decltype from the library's own header so a
 * pointer with the wrong signature does not compile. Each constructor opens its library through
 * LoadedLibrary and fills its members in turn. A failure throws, which leaves the function-local
 * static unmade, so the next call runs the constructor again.
 */
#include "platform/libraries/EngineLibraries.h"

#include "platform/libraries/LoadedLibrary.h"

namespace pl {

SqliteFunctions::SqliteFunctions()
{
    // Opened in the shared link namespace, LoadedLibrary's default. The LoadedLibrary is destroyed
    // when the constructor returns, but it declares no destructor that closes the handle, so the
    // addresses taken stay valid for the run.
    const LoadedLibrary library(PAGELARK_SQLCIPHER_SONAME);
    // Each line throws RuntimeError naming the first function the library lacks, and later members
    // are left unset. The object is then never made, so no caller sees a half-filled set.
    PL_LIBRARY_FUNCTION(library, *this, bind_blob, sqlite3_bind_blob);
    PL_LIBRARY_FUNCTION(library, *this, bind_double, sqlite3_bind_double);
    PL_LIBRARY_FUNCTION(library, *this, bind_int, sqlite3_bind_int);
    PL_LIBRARY_FUNCTION(library, *this, bind_int64, sqlite3_bind_int64);
    PL_LIBRARY_FUNCTION(library, *this, bind_null, sqlite3_bind_null);
    PL_LIBRARY_FUNCTION(library, *this, bind_parameter_count, sqlite3_bind_parameter_count);
    PL_LIBRARY_FUNCTION(library, *this, bind_text, sqlite3_bind_text);
    PL_LIBRARY_FUNCTION(library, *this, busy_handler, sqlite3_busy_handler);
    PL_LIBRARY_FUNCTION(library, *this, busy_timeout, sqlite3_busy_timeout);
    PL_LIBRARY_FUNCTION(library, *this, changes, sqlite3_changes);
    PL_LIBRARY_FUNCTION(library, *this, clear_bindings, sqlite3_clear_bindings);
    PL_LIBRARY_FUNCTION(library, *this, close_v2, sqlite3_close_v2);
    PL_LIBRARY_FUNCTION(library, *this, column_count, sqlite3_column_count);
    PL_LIBRARY_FUNCTION(library, *this, column_name, sqlite3_column_name);
    PL_LIBRARY_FUNCTION(library, *this, column_text, sqlite3_column_text);
    PL_LIBRARY_FUNCTION(library, *this, column_value, sqlite3_column_value);
    PL_LIBRARY_FUNCTION(library, *this, commit_hook, sqlite3_commit_hook);
    PL_LIBRARY_FUNCTION(library, *this, complete, sqlite3_complete);
    PL_LIBRARY_FUNCTION(library, *this, create_function, sqlite3_create_function);
    PL_LIBRARY_FUNCTION(library, *this, db_filename, sqlite3_db_filename);
    PL_LIBRARY_FUNCTION(library, *this, errmsg, sqlite3_errmsg);
    PL_LIBRARY_FUNCTION(library, *this, errstr, sqlite3_errstr);
    PL_LIBRARY_FUNCTION(library, *this, exec, sqlite3_exec);
    PL_LIBRARY_FUNCTION(library, *this, extended_errcode, sqlite3_extended_errcode);
    PL_LIBRARY_FUNCTION(library, *this, file_control, sqlite3_file_control);
    PL_LIBRARY_FUNCTION(library, *this, finalize, sqlite3_finalize);
    PL_LIBRARY_FUNCTION(library, *this, free, sqlite3_free);
    PL_LIBRARY_FUNCTION(library, *this, get_autocommit, sqlite3_get_autocommit);
    PL_LIBRARY_FUNCTION(library, *this, get_auxdata, sqlite3_get_auxdata);
    // sqlite3_key is declared only because the header defines SQLITE_HAS_CODEC before including
    // sqlite3.h. A library without it makes the whole load fail here.
    PL_LIBRARY_FUNCTION(library, *this, key, sqlite3_key);
    PL_LIBRARY_FUNCTION(library, *this, open_v2, sqlite3_open_v2);
    PL_LIBRARY_FUNCTION(library, *this, prepare_v2, sqlite3_prepare_v2);
    PL_LIBRARY_FUNCTION(library, *this, reset, sqlite3_reset);
    PL_LIBRARY_FUNCTION(library, *this, result_double, sqlite3_result_double);
    PL_LIBRARY_FUNCTION(library, *this, result_error, sqlite3_result_error);
    PL_LIBRARY_FUNCTION(library, *this, result_int, sqlite3_result_int);
    PL_LIBRARY_FUNCTION(library, *this, result_int64, sqlite3_result_int64);
    PL_LIBRARY_FUNCTION(library, *this, result_null, sqlite3_result_null);
    PL_LIBRARY_FUNCTION(library, *this, result_text, sqlite3_result_text);
    PL_LIBRARY_FUNCTION(library, *this, set_auxdata, sqlite3_set_auxdata);
    PL_LIBRARY_FUNCTION(library, *this, sql, sqlite3_sql);
    PL_LIBRARY_FUNCTION(library, *this, step, sqlite3_step);
    PL_LIBRARY_FUNCTION(library, *this, system_errno, sqlite3_system_errno);
    PL_LIBRARY_FUNCTION(library, *this, total_changes, sqlite3_total_changes);
    PL_LIBRARY_FUNCTION(library, *this, value_blob, sqlite3_value_blob);
    PL_LIBRARY_FUNCTION(library, *this, value_bytes, sqlite3_value_bytes);
    PL_LIBRARY_FUNCTION(library, *this, value_double, sqlite3_value_double);
    PL_LIBRARY_FUNCTION(library, *this, value_int64, sqlite3_value_int64);
    PL_LIBRARY_FUNCTION(library, *this, value_text, sqlite3_value_text);
    PL_LIBRARY_FUNCTION(library, *this, value_type, sqlite3_value_type);
    // These let a file access of the program's own, such as WriteBackFileAccess, be registered
    // over the engine's.
    PL_LIBRARY_FUNCTION(library, *this, vfs_find, sqlite3_vfs_find);
    PL_LIBRARY_FUNCTION(library, *this, vfs_register, sqlite3_vfs_register);
    PL_LIBRARY_FUNCTION(library, *this, vfs_unregister, sqlite3_vfs_unregister);
    PL_LIBRARY_FUNCTION(library, *this, wal_checkpoint_v2, sqlite3_wal_checkpoint_v2);
    PL_LIBRARY_FUNCTION(library, *this, wal_hook, sqlite3_wal_hook);
}

CryptoFunctions::CryptoFunctions()
{
    // A load of its own, independent of SQLCipher's, so crypto() works whether or not sqlite() was
    // called first.
    const LoadedLibrary library(PAGELARK_CRYPTO_SONAME);
    PL_LIBRARY_FUNCTION(library, *this, OPENSSL_init_crypto, OPENSSL_init_crypto);
    PL_LIBRARY_FUNCTION(library, *this, EVP_CIPHER_fetch, EVP_CIPHER_fetch);
    PL_LIBRARY_FUNCTION(library, *this, EVP_CIPHER_free, EVP_CIPHER_free);
    PL_LIBRARY_FUNCTION(library, *this, EVP_MD_fetch, EVP_MD_fetch);
    PL_LIBRARY_FUNCTION(library, *this, EVP_MD_free, EVP_MD_free);
    PL_LIBRARY_FUNCTION(library, *this, PKCS5_PBKDF2_HMAC_SHA1, PKCS5_PBKDF2_HMAC_SHA1);
}

// Statics of their own rather than loadedOnce(): the engine's functions are called for every row and value,
// and a static costs one check per call where a lock would cost two atomic operations.
const SqliteFunctions &sqlite()
{
    // The language makes concurrent first callers wait for one constructor. A constructor that
    // throws leaves the static uninitialized, so the next call tries the load again.
    static const SqliteFunctions functions;
    return functions;
}

const CryptoFunctions &crypto()
{
    // Same rule as sqlite(): one load per process, tried again after a failure.
    static const CryptoFunctions functions;
    return functions;
}

} // namespace pl
