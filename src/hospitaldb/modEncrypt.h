#pragma once
// The enciphering of passwords on their way to the user directory.
//
// Mode "E" turns a plain text into upper-case hexadecimal: two digits for the
// starting value, then two characters per plain character (a value below 16
// is written as a blank and one digit). Mode "D" reverses it; any other mode
// gives "". Characters are taken by their 8-bit codes; a character beyond
// that range is enciphered as "?". Codes 0 and 255 encipher alike and come
// back as 255.
#include <QString>

// The key both sign-in dialogs pass, and with which the directory deciphers.
extern const QString gPasswordKey;

QString Encrypt_Decrypt(const QString& mode, const QString& key, const QString& text);
