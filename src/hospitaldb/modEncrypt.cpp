/*
 * Enciphers and deciphers text with a repeating key, chaining each character to the one before.
 * Each output value becomes the offset for the next character, so both directions must walk the
 * text from the start with the key at its first character.
 */
#include "hospitaldb/modEncrypt.h"

const QString gPasswordKey = QStringLiteral("HARBORLANTERN");

namespace {

// Opens every enciphered text; two hexadecimal digits.
constexpr int kStartValue = 0xA7;

int codeOf(QChar c)
{
    const ushort u = c.unicode();
    return u < 256 ? int(u) : int('?');
}

// Two characters per value keep the text splittable by position: 10 becomes " A".
QString field(int x)
{
    // Right-aligned in two characters, padded with a blank.
    return QStringLiteral("%1").arg(x, 2, 16, QLatin1Char(' ')).toUpper();
}

} // namespace

QString Encrypt_Decrypt(const QString& mode, const QString& key, const QString& text)
{
    // An empty key would make nextKey read past its end and divide by zero.
    if (key.isEmpty())
        return QString();
    int k = 0;
    auto nextKey = [&]() {
        const int code = codeOf(key.at(k));
        k = (k + 1) % key.size();
        return code;
    };

    if (mode == QLatin1String("E")) {
        int p = kStartValue;
        QString out = field(p);
        out.reserve(2 + 2 * text.size());
        for (QChar c : text) {
            // With key "K", "A" gives (65 + 167) % 255 = 232, and 232 ^ 75 = 163, so the result is
            // "A7A3".
            const int s = (codeOf(c) + p) % 255;
            const int x = s ^ nextKey();
            out += field(x);
            p = x;
        }
        return out;
    }

    if (mode == QLatin1String("D")) {
        if (text.size() < 2)
            return QString();
        bool ok = false;
        int p = text.left(2).trimmed().toInt(&ok, 16);
        if (!ok)
            return QString();
        QString out;
        for (qsizetype i = 2; i + 1 < text.size(); i += 2) {
            const int x = text.mid(i, 2).trimmed().toInt(&ok, 16);
            if (!ok)
                return QString();
            const int s = x ^ nextKey();
            // Undoes the modulo: with p = 167, code 100 was stored as s = 12, and 12 + 255 - 167 =
            // 100.
            const int code = s <= p ? s + 255 - p : s - p;
            out += QChar(char16_t(code));
            p = x;
        }
        return out;
    }
    return QString();
}
