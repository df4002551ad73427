/*
 * Hashes and checks passwords with libsodium's Argon2id. A stored hash is one text holding its own
 * salt and cost, so verification needs no settings from here and hashes of different cost can
 * stand side by side. Each path that calls the library first goes through ensureSodium.
 */
#include "hospitaldb/passwords.h"
#include "platform/db/connection.h"

#include <QRegularExpression>
#include <sodium.h>
#include <stdexcept>

namespace {

void ensureSodium()
{
    // sodium_init gives 1 when already started, so only a negative result is a failure; the static
    // runs it once.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("The password library could not be started.");
}

// Affects only later hashPassword calls; hashPublishedPassword takes the lowest cost either way.
bool gLowestCost = false;

bool fastHash() { return gLowestCost; }

} // namespace

void useLowestHashCostForTests() { gLowestCost = true; }

namespace {

QString hashAt(const QString& password, bool lowest)
{
    ensureSodium();
    const QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    const unsigned long long ops = lowest ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const size_t mem = lowest ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    // A fresh random salt goes into each call, so hashing one password twice gives different
    // texts; compare with verifyPassword, not by equality.
    if (crypto_pwhash_str(out, pw.constData(), static_cast<unsigned long long>(pw.size()), ops, mem) != 0)
        throw std::runtime_error("The password could not be hashed (out of memory).");
    return QString::fromLatin1(out);
}

} // namespace

QString hashPassword(const QString& password) { return hashAt(password, fastHash()); }

QString hashPublishedPassword(const QString& password) { return hashAt(password, true); }

bool verifyPassword(const QString& storedHash, const QString& password)
{
    ensureSodium();
    const QByteArray hash = storedHash.trimmed().toLatin1();
    // STRBYTES counts the closing zero byte, so a valid hash is always shorter.
    if (hash.isEmpty() || hash.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray pw = password.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), pw.constData(), static_cast<unsigned long long>(pw.size())) == 0;
}

// Recomputes a hash from a given salt and cost, so the same setting and password always give the
// same text. A setting of another form gives an empty string.
QString argon2idWithSetting(const QString& setting, const QString& password)
{
    ensureSodium();
    // $argon2id$v=19$m=<KiB>,t=<passes>,p=1$<salt>$ as libsodium writes it.
    static const QRegularExpression form(QStringLiteral(R"(^\$argon2id\$v=19\$m=(\d+),t=(\d+),p=1\$([A-Za-z0-9+/]+)\$$)"));
    const QRegularExpressionMatch m = form.match(setting);
    if (!m.hasMatch())
        return QString();
    const QByteArray saltText = m.captured(3).toLatin1();
    unsigned char salt[crypto_pwhash_SALTBYTES];
    size_t saltLength = 0;
    // The salt must decode to exactly 16 bytes, which is 22 characters without padding.
    if (sodium_base642bin(salt, sizeof salt, saltText.constData(), size_t(saltText.size()), nullptr, &saltLength, nullptr,
                          sodium_base64_VARIANT_ORIGINAL_NO_PADDING)
            != 0
        || saltLength != sizeof salt)
        return QString();
    bool okMemory = false, okPasses = false;
    const qulonglong memoryKiB = m.captured(1).toULongLong(&okMemory);
    const qulonglong passes = m.captured(2).toULongLong(&okPasses);
    // Caps the work a setting can ask for at 1 GiB (1048576 KiB) and 64 passes.
    if (!okMemory || !okPasses || memoryKiB > (quint64(1) << 20) || passes > 64)
        return QString();
    unsigned char out[32];
    const QByteArray pw = password.toUtf8();
    // The setting counts memory in KiB, the library in bytes: 65536 becomes 67108864.
    if (crypto_pwhash(out, sizeof out, pw.constData(), static_cast<unsigned long long>(pw.size()), salt, passes, size_t(memoryKiB) * 1024,
                      crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        throw std::runtime_error("The password could not be hashed (out of memory).");
    char text[sodium_base64_ENCODED_LEN(sizeof out, sodium_base64_VARIANT_ORIGINAL_NO_PADDING)];
    sodium_bin2base64(text, sizeof text, out, sizeof out, sodium_base64_VARIANT_ORIGINAL_NO_PADDING);
    // The setting already ends in "$", so appending the 43 characters of the 32-byte result
    // completes the hash text.
    return setting + QString::fromLatin1(text);
}
