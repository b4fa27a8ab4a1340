/*
 * CRUFLKestrel: report function library that turns texts into barcode-font glyph strings.
 * Loaded at run time by the report engine (dlopen / QLibrary); plain C interface.
 *
 * Every function takes `chaine`, a NUL-terminated UTF-8 text in a caller buffer of `capacity`
 * bytes, and returns a newly allocated NUL-terminated UTF-8 string that the caller releases with
 * CRUFLKestrel_Free. A text the encoder refuses gives the empty string "".
 * NULL is returned (and `chaine` left untouched) when `chaine` is NULL, is not terminated within
 * `capacity`, when a write-back into `chaine` would not fit, or when memory runs out.
 *
 * Characters are judged by their Windows-1252 code; a character outside that code page counts as
 * "?". Result glyphs of codes 128 and above are the UTF-8 of the Windows-1252 character.
 */
#ifndef CRUFLKESTREL_H
#define CRUFLKESTREL_H

#include <stddef.h>

#if defined(__GNUC__)
#define CRUFLKESTREL_API __attribute__((visibility("default")))
#else
#define CRUFLKESTREL_API
#endif

/* Identity of the library as a COM automation server on Windows, kept for reference. */
#define CRUFLKESTREL_TYPELIB_NAME    "CRUFLKestrel"
#define CRUFLKESTREL_LIBID           "{3F18C4EA-7284-4A22-9736-9862EE37FEE6}"
#define CRUFLKESTREL_TYPELIB_VERSION "4.0"
#define CRUFLKESTREL_TYPELIB_LCID    0x0409
#define CRUFLKESTREL_IID_CLASS1      "{66B487ED-4EF0-4763-871D-8D52512E2CE2}" /* dual interface _Class1, 1.0 */
#define CRUFLKESTREL_IID_TYPEFLAGS   0x11D0 /* hidden, dual, non-extensible, OLE automation, dispatchable */
#define CRUFLKESTREL_CLSID_CLASS1    "{69BA6576-825E-4419-8D3E-B1449A06F90B}" /* coclass Class1, 1.0 */
#define CRUFLKESTREL_PROGID          "CRUFLKestrel.Class1"
#define CRUFLKESTREL_THREADING_MODEL "Apartment"
#define CRUFLKESTREL_DISPID_EAN8     0x60030000
#define CRUFLKESTREL_DISPID_EAN13    0x60030001
#define CRUFLKESTREL_DISPID_CODE128  0x60030002
#define CRUFLKESTREL_DISPID_PDF417   0x60030003
#define CRUFLKESTREL_VERSION         "1.00"

#ifdef __cplusplus
extern "C" {
#endif

/* EAN-8 from 7 digits; on success appends the check digit to `chaine` (needs capacity >= 9). */
CRUFLKESTREL_API char *CRUFLKestrel_EAN8(char *chaine, size_t capacity);

/* EAN-13 from 12 digits; on success appends the check digit to `chaine` (needs capacity >= 14). */
CRUFLKESTREL_API char *CRUFLKestrel_EAN13(char *chaine, size_t capacity);

/* Code 128 (code sets B and C); `chaine` is only read. */
CRUFLKESTREL_API char *CRUFLKestrel_code128(char *chaine, size_t capacity);

/* PDF417 glyph rows, each ending in CR LF; `chaine` is only read. */
CRUFLKESTREL_API char *CRUFLKestrel_pdf417(char *chaine, size_t capacity);

/* Releases a result of the functions above; NULL is allowed. */
CRUFLKESTREL_API void CRUFLKestrel_Free(char *result);

#ifdef __cplusplus
}
#endif

#endif /* CRUFLKESTREL_H */
