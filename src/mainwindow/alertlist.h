#pragma once
#include "shared/alertlist.h" // the alert list lives in shared/
