#pragma once
// SQLCipher and the OpenSSL crypto library it encrypts with, opened at the first data file instead of at the
// program's start: together they are the largest libraries the program needs, and the splash shows before any
// data file is open. Each stays loaded for the rest of the run.

#ifndef SQLITE_HAS_CODEC
#define SQLITE_HAS_CODEC 1
#endif
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sqlcipher/sqlite3.h>

namespace pl {

// The engine's functions the data layer calls, by their names without the "sqlite3_" prefix.
struct SqliteFunctions
{
    SqliteFunctions();

    decltype(&::sqlite3_bind_blob) bind_blob;
    decltype(&::sqlite3_bind_double) bind_double;
    decltype(&::sqlite3_bind_int) bind_int;
    decltype(&::sqlite3_bind_int64) bind_int64;
    decltype(&::sqlite3_bind_null) bind_null;
    decltype(&::sqlite3_bind_parameter_count) bind_parameter_count;
    decltype(&::sqlite3_bind_text) bind_text;
    decltype(&::sqlite3_busy_handler) busy_handler;
    decltype(&::sqlite3_busy_timeout) busy_timeout;
    decltype(&::sqlite3_changes) changes;
    decltype(&::sqlite3_clear_bindings) clear_bindings;
    decltype(&::sqlite3_close_v2) close_v2;
    decltype(&::sqlite3_column_count) column_count;
    decltype(&::sqlite3_column_name) column_name;
    decltype(&::sqlite3_column_text) column_text;
    decltype(&::sqlite3_column_value) column_value;
    decltype(&::sqlite3_commit_hook) commit_hook;
    decltype(&::sqlite3_complete) complete;
    decltype(&::sqlite3_create_function) create_function;
    decltype(&::sqlite3_db_filename) db_filename;
    decltype(&::sqlite3_errmsg) errmsg;
    decltype(&::sqlite3_errstr) errstr;
    decltype(&::sqlite3_exec) exec;
    decltype(&::sqlite3_extended_errcode) extended_errcode;
    decltype(&::sqlite3_file_control) file_control;
    decltype(&::sqlite3_finalize) finalize;
    decltype(&::sqlite3_free) free;
    decltype(&::sqlite3_get_autocommit) get_autocommit;
    decltype(&::sqlite3_get_auxdata) get_auxdata;
    decltype(&::sqlite3_key) key;
    decltype(&::sqlite3_open_v2) open_v2;
    decltype(&::sqlite3_prepare_v2) prepare_v2;
    decltype(&::sqlite3_reset) reset;
    decltype(&::sqlite3_result_double) result_double;
    decltype(&::sqlite3_result_error) result_error;
    decltype(&::sqlite3_result_int) result_int;
    decltype(&::sqlite3_result_int64) result_int64;
    decltype(&::sqlite3_result_null) result_null;
    decltype(&::sqlite3_result_text) result_text;
    decltype(&::sqlite3_set_auxdata) set_auxdata;
    decltype(&::sqlite3_sql) sql;
    decltype(&::sqlite3_step) step;
    decltype(&::sqlite3_system_errno) system_errno;
    decltype(&::sqlite3_total_changes) total_changes;
    decltype(&::sqlite3_value_blob) value_blob;
    decltype(&::sqlite3_value_bytes) value_bytes;
    decltype(&::sqlite3_value_double) value_double;
    decltype(&::sqlite3_value_int64) value_int64;
    decltype(&::sqlite3_value_text) value_text;
    decltype(&::sqlite3_value_type) value_type;
    decltype(&::sqlite3_vfs_find) vfs_find;
    decltype(&::sqlite3_vfs_register) vfs_register;
    decltype(&::sqlite3_vfs_unregister) vfs_unregister;
    decltype(&::sqlite3_wal_checkpoint_v2) wal_checkpoint_v2;
    decltype(&::sqlite3_wal_hook) wal_hook;
};

struct CryptoFunctions
{
    CryptoFunctions();

    decltype(&::OPENSSL_init_crypto) OPENSSL_init_crypto;
    decltype(&::EVP_CIPHER_fetch) EVP_CIPHER_fetch;
    decltype(&::EVP_CIPHER_free) EVP_CIPHER_free;
    decltype(&::EVP_MD_fetch) EVP_MD_fetch;
    decltype(&::EVP_MD_free) EVP_MD_free;
    decltype(&::PKCS5_PBKDF2_HMAC_SHA1) PKCS5_PBKDF2_HMAC_SHA1;
};

// Each opened by the first call from any thread; throws RuntimeError (ErrorNumber::FileNotFound) when the
// library cannot be opened, and a later call tries again.
const SqliteFunctions &sqlite();
const CryptoFunctions &crypto();

} // namespace pl
