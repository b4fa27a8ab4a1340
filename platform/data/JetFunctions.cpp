/*
 * Matches text against the original engine's Like patterns and registers that matcher, with Val
 * and UCase, as SQL functions on a SQLite connection. LikePattern compiles a pattern once into
 * tokens (literal, any one, digit, any run, character set), folding case as it goes, and matches
 * by backtracking over them. A pattern made of ASCII literals followed by one * also gets a
 * shortcut that compares raw UTF-8 bytes. jetlike keeps the compiled pattern as the statement's
 * auxiliary data, so the rows after the first reuse it.
 */
#include "platform/data/JetFunctions.h"

#include "platform/data/ValueText.h"
#include "platform/libraries/EngineLibraries.h"

namespace pl {

// Runs of * collapse into one AnyRun, so "a**b" gives Literal a, AnyRun, Literal b. Every literal
// and set member is stored case-folded, so matching compares folded characters only.
LikePattern::LikePattern(const QString &pattern)
{
    const int n = int(pattern.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = pattern[i];
        if (c == u'*') {
            if (m_tokens.empty() || m_tokens.back().kind != Token::AnyRun)
                m_tokens.push_back({Token::AnyRun, {}, {}, false});
        } else if (c == u'?') {
            m_tokens.push_back({Token::AnyOne, {}, {}, false});
        } else if (c == u'#') {
            m_tokens.push_back({Token::Digit, {}, {}, false});
        } else if (c == u'[') {
            // The list ends at the first ']' after '[', so "[a]]" is the set {a} followed by the
            // literal "]".
            const int close = pattern.indexOf(u']', i + 1);
            if (close < 0) {
                m_valid = false; // the engine refuses an unclosed list
                return;
            }
            Token token{Token::Set, {}, {}, false};
            int j = i + 1;
            if (j < close && pattern[j] == u'!') {
                token.negated = true;
                ++j;
            }
            for (; j < close; ++j) {
                // A range needs a character on each side inside the list: "[a-c]" stores the pair
                // a, c in ranges, while in "[a-]" the '-' is an ordinary member.
                if (j + 2 < close && pattern[j + 1] == u'-') {
                    token.ranges += pattern[j].toCaseFolded();
                    token.ranges += pattern[j + 2].toCaseFolded();
                    j += 2;
                } else {
                    token.chars += pattern[j].toCaseFolded();
                }
            }
            // "[]" matches nothing special: it is an empty literal.
            if (token.chars.isEmpty() && token.ranges.isEmpty() && !token.negated) {
                i = close;
                continue;
            }
            // "[!]" is kept: an empty negated set matches any single character.
            m_tokens.push_back(token);
            i = close;
        } else {
            m_tokens.push_back({Token::Literal, QString(c.toCaseFolded()), {}, false});
        }
    }
    // The shortcut applies only to literals below 128 followed by a single trailing AnyRun. "ab*"
    // gives the prefix "ab", while "a?*" gives none. A lone "*" gives an empty prefix, so it
    // matches any text.
    if (!m_tokens.empty() && m_tokens.back().kind == Token::AnyRun) {
        QByteArray prefix;
        bool plain = true;
        for (size_t t = 0; plain && t + 1 < m_tokens.size(); ++t) {
            const Token &token = m_tokens[t];
            plain = token.kind == Token::Literal && token.chars[0].unicode() < 128;
            if (plain)
                prefix.append(char(token.chars[0].unicode()));
        }
        if (plain)
            m_asciiPrefix = prefix;
    }
}

bool LikePattern::matchesUtf8(const char *text, int length) const
{
    if (!m_valid)
        return false;
    // Only the prefix's bytes are compared, with A-Z lowered, because the trailing * accepts
    // whatever follows. Text shorter than the prefix, or holding a non-ASCII byte within it, goes
    // to the full match.
    if (m_asciiPrefix) {
        const QByteArray &prefix = *m_asciiPrefix;
        if (length < prefix.size())
            return matches(QString::fromUtf8(text, length));
        for (int i = 0; i < prefix.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            // Outside ASCII the full case folding decides.
            if (c >= 128)
                return matches(QString::fromUtf8(text, length));
            const char lower = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : char(c);
            if (lower != prefix[i])
                return false;
        }
        return true;
    }
    return matches(QString::fromUtf8(text, length));
}

// ranges holds start and end alternately, so it is read in pairs. The character is folded like the
// stored members, and negation inverts the result.
bool LikePattern::setContains(const Token &token, QChar c)
{
    const QChar folded = c.toCaseFolded();
    bool found = token.chars.contains(folded);
    for (int r = 0; !found && r + 1 < token.ranges.size(); r += 2)
        found = folded >= token.ranges[r] && folded <= token.ranges[r + 1];
    return token.negated ? !found : found;
}

// Each token other than AnyRun consumes exactly one character. AnyRun tries every split from pos
// to the end of the text and recurses on the rest. For example, "a*c" against "abc" fails at p=1
// and matches at p=2.
bool LikePattern::matchFrom(int token, QStringView text, int pos) const
{
    const int count = int(m_tokens.size());
    while (token < count) {
        const Token &t = m_tokens[size_t(token)];
        if (t.kind == Token::AnyRun) {
            if (token + 1 == count)
                return true;
            for (int p = pos; p <= text.size(); ++p) {
                if (matchFrom(token + 1, text, p))
                    return true;
            }
            return false;
        }
        if (pos >= text.size())
            return false;
        const QChar c = text[pos];
        bool ok = false;
        switch (t.kind) {
        case Token::Literal:
            ok = c.toCaseFolded() == t.chars[0];
            break;
        case Token::AnyOne:
            ok = true;
            break;
        case Token::Digit:
            // QChar::isDigit accepts any Unicode decimal digit, not only 0-9.
            ok = c.isDigit();
            break;
        case Token::Set:
            ok = setContains(t, c);
            break;
        case Token::AnyRun:
            break;
        }
        if (!ok)
            return false;
        ++token;
        ++pos;
    }
    // A match needs every character used: "ab" against "abc" fails here.
    return pos == text.size();
}

bool LikePattern::matches(QStringView text) const
{
    return m_valid && matchFrom(0, text, 0);
}

// The functions stored statements and the program's own SQL call.
namespace {

// value_text is called before value_bytes, so the byte count is that of the UTF-8 text just
// produced.
QString textArgument(sqlite3_value *value)
{
    const auto *bytes = reinterpret_cast<const char *>(sqlite().value_text(value));
    return QString::fromUtf8(bytes, sqlite().value_bytes(value));
}

// Val(x): numbers pass through, text gives its numeric prefix, null stays null.
void sqlVal(sqlite3_context *context, int, sqlite3_value **argv)
{
    // Integers stay integers and floats stay floats. Text and blobs go through Val and come back
    // as a double.
    switch (sqlite().value_type(argv[0])) {
    case SQLITE_NULL:
        sqlite().result_null(context);
        return;
    case SQLITE_INTEGER:
        sqlite().result_int64(context, sqlite().value_int64(argv[0]));
        return;
    case SQLITE_FLOAT:
        sqlite().result_double(context, sqlite().value_double(argv[0]));
        return;
    default:
        sqlite().result_double(context, Val(reinterpret_cast<const char *>(sqlite().value_text(argv[0])),
                                            sqlite().value_bytes(argv[0])));
        return;
    }
}

// UCase(x): the text in upper case, every script included; null stays null.
void sqlUCase(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite().value_type(argv[0]) == SQLITE_NULL) {
        sqlite().result_null(context);
        return;
    }
    // toUpper works on the whole string, so the length may change. SQLITE_TRANSIENT makes the
    // engine copy the local buffer before it goes.
    const QByteArray upper = textArgument(argv[0]).toUpper().toUtf8();
    sqlite().result_text(context, upper.constData(), int(upper.size()), SQLITE_TRANSIENT);
}

void deletePattern(void *pattern)
{
    delete static_cast<LikePattern *>(pattern);
}

// jetlike(text, pattern): the original engine's Like, for patterns the program writes itself. It is not
// SQL's like(): replacing that would stop the engine from serving any LIKE from an index, and text a user
// types is matched as text (=, or a prefix range), never as a pattern.
void sqlJetLike(sqlite3_context *context, int, sqlite3_value **argv)
{
    sqlite3_value *textValue = argv[0];
    sqlite3_value *patternValue = argv[1];
    // Auxiliary data is tied to the pattern argument. The engine keeps it across rows only while
    // that argument does not change.
    constexpr int patternArg = 1;
    if (sqlite().value_type(textValue) == SQLITE_NULL || sqlite().value_type(patternValue) == SQLITE_NULL) {
        sqlite().result_null(context);
        return;
    }
    // The pattern is compiled once per statement, not once per row.
    auto *pattern = static_cast<LikePattern *>(sqlite().get_auxdata(context, patternArg));
    // When set_auxdata cannot keep the pattern, it deletes it at once, so the pointer is read
    // again. If nothing was kept, the pattern is compiled for this row alone.
    if (!pattern) {
        pattern = new LikePattern(textArgument(patternValue));
        sqlite().set_auxdata(context, patternArg, pattern, deletePattern);
        pattern = static_cast<LikePattern *>(sqlite().get_auxdata(context, patternArg));
        if (!pattern) {
            sqlite().result_int(context, LikePattern(textArgument(patternValue)).matches(textArgument(textValue)));
            return;
        }
    }
    // An unclosed list such as "[ab" is reported as an SQL error rather than as no match.
    if (!pattern->isValid()) {
        sqlite().result_error(context, "Invalid pattern string", -1);
        return;
    }
    // The raw UTF-8 bytes are passed on, so the prefix shortcut can decide a row without
    // converting it to a QString.
    sqlite().result_int(context, pattern->matchesUtf8(reinterpret_cast<const char *>(sqlite().value_text(textValue)),
                                                      sqlite().value_bytes(textValue))
                                     ? 1
                                     : 0);
}

} // namespace

// SQLITE_DETERMINISTIC lets the engine treat equal arguments as giving equal results. Registration
// stops at the first failure and returns its code, and the functions added before it stay
// registered.
int registerJetFunctions(sqlite3 *db)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    int rc = sqlite().create_function(db, "val", 1, flags, nullptr, sqlVal, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite().create_function(db, "ucase", 1, flags, nullptr, sqlUCase, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite().create_function(db, "jetlike", 2, flags, nullptr, sqlJetLike, nullptr, nullptr);
    return rc;
}

} // namespace pl
