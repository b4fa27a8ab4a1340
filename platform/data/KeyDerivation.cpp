#include "platform/data/KeyDerivation.h"

// The HMAC below keeps its two digest states and copies them each round: only SHA-1's plain functions
// allow that, and OpenSSL 3 marks them deprecated in favour of the generic layer that is too slow here.
#include "platform/data/EngineLibraries.h"

#include <algorithm>
#include <array>
#include <future>
#include <vector>

namespace pl {

namespace {

using Digest = std::array<unsigned char, SHA_DIGEST_LENGTH>;

// HMAC-SHA1 with the key's inner and outer pads hashed once; each use starts from a copy of those states.
class HmacSha1
{
public:
    explicit HmacSha1(QByteArrayView key)
    {
        std::array<unsigned char, SHA_CBLOCK> block{};
        if (key.size() > SHA_CBLOCK)
            crypto().SHA1(reinterpret_cast<const unsigned char *>(key.data()), size_t(key.size()), block.data());
        else
            std::copy(key.begin(), key.end(), block.begin());
        std::array<unsigned char, SHA_CBLOCK> pad;
        for (size_t i = 0; i < pad.size(); ++i)
            pad[i] = block[i] ^ 0x36;
        crypto().SHA1_Init(&m_inner);
        crypto().SHA1_Update(&m_inner, pad.data(), pad.size());
        for (size_t i = 0; i < pad.size(); ++i)
            pad[i] = block[i] ^ 0x5c;
        crypto().SHA1_Init(&m_outer);
        crypto().SHA1_Update(&m_outer, pad.data(), pad.size());
        crypto().OPENSSL_cleanse(block.data(), block.size());
        crypto().OPENSSL_cleanse(pad.data(), pad.size());
    }
    ~HmacSha1()
    {
        crypto().OPENSSL_cleanse(&m_inner, sizeof m_inner);
        crypto().OPENSSL_cleanse(&m_outer, sizeof m_outer);
    }
    HmacSha1(const HmacSha1 &) = delete;
    HmacSha1 &operator=(const HmacSha1 &) = delete;

    // The MAC of the two parts one after the other.
    Digest mac(const unsigned char *first, size_t firstSize, const unsigned char *second = nullptr,
               size_t secondSize = 0) const
    {
        Digest digest;
        SHA_CTX context = m_inner;
        crypto().SHA1_Update(&context, first, firstSize);
        if (secondSize)
            crypto().SHA1_Update(&context, second, secondSize);
        crypto().SHA1_Final(digest.data(), &context);
        context = m_outer;
        crypto().SHA1_Update(&context, digest.data(), digest.size());
        crypto().SHA1_Final(digest.data(), &context);
        return digest;
    }

    // The MAC of a message one digest long, as PBKDF2's later rounds take it. After a pad, such a message
    // and its padding fill exactly one block, so each half of the MAC is a single compression from the kept
    // state, with the padding laid out once instead of by SHA1_Final every round.
    class DigestRounds
    {
    public:
        explicit DigestRounds(const HmacSha1 &hmac) : m_hmac(hmac)
        {
            constexpr unsigned bits = (SHA_CBLOCK + SHA_DIGEST_LENGTH) * 8;
            m_block[SHA_DIGEST_LENGTH] = 0x80;
            m_block[SHA_CBLOCK - 2] = static_cast<unsigned char>(bits >> 8);
            m_block[SHA_CBLOCK - 1] = static_cast<unsigned char>(bits);
        }
        ~DigestRounds()
        {
            crypto().OPENSSL_cleanse(&m_context, sizeof m_context);
            crypto().OPENSSL_cleanse(m_block.data(), m_block.size());
        }
        DigestRounds(const DigestRounds &) = delete;
        DigestRounds &operator=(const DigestRounds &) = delete;

        // u becomes MAC(u).
        void next(Digest &u)
        {
            std::copy(u.begin(), u.end(), m_block.begin());
            m_context = m_hmac.m_inner;
            m_transform(&m_context, m_block.data());
            takeState();
            m_context = m_hmac.m_outer;
            m_transform(&m_context, m_block.data());
            takeState();
            std::copy_n(m_block.begin(), u.size(), u.begin());
        }

    private:
        // The context's state, big-endian, into the message part of the block.
        void takeState()
        {
            const SHA_LONG words[] = {m_context.h0, m_context.h1, m_context.h2, m_context.h3, m_context.h4};
            unsigned char *out = m_block.data();
            for (const SHA_LONG word : words) {
                *out++ = static_cast<unsigned char>(word >> 24);
                *out++ = static_cast<unsigned char>(word >> 16);
                *out++ = static_cast<unsigned char>(word >> 8);
                *out++ = static_cast<unsigned char>(word);
            }
        }

        const HmacSha1 &m_hmac;
        const decltype(&::SHA1_Transform) m_transform = crypto().SHA1_Transform;
        SHA_CTX m_context;
        std::array<unsigned char, SHA_CBLOCK> m_block{};
    };

private:
    SHA_CTX m_inner;
    SHA_CTX m_outer;
};

// Block `index` (from 1) of the derived key: U1 = MAC(salt || index), Un = MAC(Un-1), their XOR.
Digest derivedBlock(const HmacSha1 &hmac, QByteArrayView salt, int iterations, quint32 index)
{
    const std::array<unsigned char, 4> bigEndian{static_cast<unsigned char>(index >> 24),
                                                 static_cast<unsigned char>(index >> 16),
                                                 static_cast<unsigned char>(index >> 8),
                                                 static_cast<unsigned char>(index)};
    Digest u = hmac.mac(reinterpret_cast<const unsigned char *>(salt.data()), size_t(salt.size()), bigEndian.data(),
                        bigEndian.size());
    Digest result = u;
    HmacSha1::DigestRounds rounds(hmac);
    for (int round = 1; round < iterations; ++round) {
        rounds.next(u);
        for (size_t i = 0; i < result.size(); ++i)
            result[i] ^= u[i];
    }
    crypto().OPENSSL_cleanse(u.data(), u.size());
    return result;
}

} // namespace

QByteArray pbkdf2HmacSha1(QByteArrayView password, QByteArrayView salt, int iterations, int length)
{
    if (iterations < 1 || length < 1)
        return {};
    const HmacSha1 hmac(password);
    const int blocks = (length + SHA_DIGEST_LENGTH - 1) / SHA_DIGEST_LENGTH;
    std::vector<std::future<Digest>> later;
    // The first block here, the others on threads of their own (or here too, when no thread can be had).
    for (int index = 2; index <= blocks; ++index)
        later.push_back(std::async(std::launch::async | std::launch::deferred, [&hmac, salt, iterations, index] {
            return derivedBlock(hmac, salt, iterations, quint32(index));
        }));
    QByteArray key;
    key.reserve(blocks * SHA_DIGEST_LENGTH);
    const Digest first = derivedBlock(hmac, salt, iterations, 1);
    key.append(reinterpret_cast<const char *>(first.data()), qsizetype(first.size()));
    for (auto &block : later) {
        const Digest digest = block.get();
        key.append(reinterpret_cast<const char *>(digest.data()), qsizetype(digest.size()));
    }
    key.truncate(length);
    return key;
}

} // namespace pl
