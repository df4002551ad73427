#pragma once
// The unreachable windows hand a patient on by naming it the list's patient:
// the list reads that patient whole, as it reads a picked row, or holds none.
// Nothing that runs reaches them.
#include "shared/windowlinks.h"

namespace unopened {

inline void handOver(const QString& hospNum, const QString& idNum)
{
    patientListLink().takePatient(hospNum, idNum);
}

} // namespace unopened
