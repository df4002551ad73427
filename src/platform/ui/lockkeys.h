#pragma once
// Whether the keyboard's Caps Lock and Num Lock are on, for the status bar's
// indicators. Read from the X server the program runs on; off wherever
// there is none (the offscreen platform of the tests).
#include <functional>

struct LockKeys {
    bool caps = false;
    bool num = false;
};

LockKeys Read_LockKeys();

// Replaces where the state is read from (tests); an empty function puts the
// X server back.
void Set_LockKeysSource(std::function<LockKeys()> source);
