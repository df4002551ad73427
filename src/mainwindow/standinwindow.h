#pragma once
#include "shared/standinwindow.h" // the stand-in window lives in shared/
