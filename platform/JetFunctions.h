#pragma once
// Two rules of the original data engine that the program relies on, kept in C++ and in SQL.

#include <QString>
#include <QStringView>

namespace pl {

// The number at the start of a text after leading blanks; 0 when there is none.
// "12.50" -> 12.5, "1,200" -> 1, "abc" -> 0, "  7x" -> 7.
double Val(QStringView text);

// Pattern match of the original engine's Like: case-insensitive, "*" any run, "?" one character,
// "#" one digit, "[abc]", "[a-z]" and "[!abc]" character lists. Brackets escape: "[*]" is a star.
class LikePattern
{
public:
    explicit LikePattern(const QString &pattern);
    bool matches(QStringView text) const;
    bool isValid() const { return m_valid; }

private:
    struct Token
    {
        enum Kind { Literal, AnyRun, AnyOne, Digit, Set } kind;
        QString chars;    // Literal: the character; Set: single characters
        QString ranges;   // Set: pairs of range bounds
        bool negated = false;
    };
    bool matchFrom(int token, QStringView text, int pos) const;
    static bool setContains(const Token &token, QChar c);

    std::vector<Token> m_tokens;
    bool m_valid = true;
};

bool jetLike(QStringView text, const QString &pattern);

} // namespace pl
