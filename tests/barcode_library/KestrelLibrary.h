#pragma once

#include <QByteArray>
#include <QString>

// The report function library as the report engine reaches it: loaded at run time, called
// through its C functions.
class KestrelLibrary
{
public:
    enum class Function { EAN8, EAN13, Code128, PDF417 };

    struct Call
    {
        bool isNull = false;    // the function returned NULL
        QByteArray result;      // UTF-8 result when not NULL
        QByteArray chaineAfter; // the caller's buffer after the call, up to its NUL
    };

    // Loads the library; false (with a reason) when it or one of its functions is missing.
    static bool load(QString *error);

    // Calls `function` with `chaine` in a buffer of `capacity` bytes (default: room to spare).
    // A buffer without room for the NUL is passed unterminated.
    static Call call(Function function, const QByteArray &chaine, qsizetype capacity = -1);
};
