#pragma once
#include "hospitaldb/modEncrypt.h" // the password cipher lives with the password database
