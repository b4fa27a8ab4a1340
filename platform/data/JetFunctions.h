#pragma once
// The program's Like pattern match, in C++ and registered as an SQL function.

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

struct sqlite3;

namespace pl {

// Like patterns: case-insensitive, "*" any run, "?" one character,
// "#" one digit, "[abc]", "[a-z]" and "[!abc]" character lists. Brackets escape: "[*]" is a star.
class LikePattern
{
public:
    explicit LikePattern(const QString &pattern);
    bool matches(QStringView text) const;
    // The same match on UTF-8 bytes; cheap for the common "plain text then *" patterns on ASCII text.
    bool matchesUtf8(const char *text, int length) const;
    bool isValid() const { return m_valid; }

private:
    struct Token
    {
        enum Kind { Literal, AnyRun, AnyOne, Digit, Set } kind;
        QString chars;  // Literal: the character; Set: single characters
        QString ranges; // Set: pairs of range bounds
        bool negated = false;
    };
    bool matchFrom(int token, QStringView text, int pos) const;
    static bool setContains(const Token &token, QChar c);

    std::vector<Token> m_tokens;
    bool m_valid = true;
    // Set when the pattern is ASCII literals followed by one "*": the lower-case literals.
    std::optional<QByteArray> m_asciiPrefix;
};

// Registers val(), ucase() and jetlike() on the connection; the engine's result code.
int registerJetFunctions(sqlite3 *db);

} // namespace pl
