#include "platform/data/JetFunctions.h"

namespace pl {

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
            m_tokens.push_back(token);
            i = close;
        } else {
            m_tokens.push_back({Token::Literal, QString(c.toCaseFolded()), {}, false});
        }
    }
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

bool LikePattern::setContains(const Token &token, QChar c)
{
    const QChar folded = c.toCaseFolded();
    bool found = token.chars.contains(folded);
    for (int r = 0; !found && r + 1 < token.ranges.size(); r += 2)
        found = folded >= token.ranges[r] && folded <= token.ranges[r + 1];
    return token.negated ? !found : found;
}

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
    return pos == text.size();
}

bool LikePattern::matches(QStringView text) const
{
    return m_valid && matchFrom(0, text, 0);
}

} // namespace pl
