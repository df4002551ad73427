#pragma once
#include "hospitaldb/passwords.h" // password hashing lives with the password database
