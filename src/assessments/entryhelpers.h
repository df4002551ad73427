#pragma once
// The assessment windows use the entry screens' shared helpers.
#include "entry/entryhelpers.h"

namespace assessments {
using namespace entry;
} // namespace assessments
