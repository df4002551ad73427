#pragma once
// Keystroke filters of entry boxes.
#include "components/registry.h"

#include <QChar>

class clsKeyPress : public Component {
    Q_OBJECT
public:
    // Upper-cases the key code in place and returns it.
    int AllUppers(int& keyAscii)
    {
        if (keyAscii > 0 && keyAscii < 0x10000)
            keyAscii = QChar(char16_t(keyAscii)).toUpper().unicode();
        return keyAscii;
    }
    // True for a digit key.
    bool IsNumber(int& keyAscii) const { return keyAscii >= '0' && keyAscii <= '9'; }
};
