#pragma once
// The unreachable windows hand a patient on by naming it the list's patient,
// numbers only, as they were written before the list's patient became one
// value. Nothing that runs reaches them.
#include "shared/listpatient.h"

namespace unopened {

inline void handOver(const QString& hospNum, const QString& idNum)
{
    ListPatient p = listPatient();
    p.hospNum = hospNum;
    p.idNum = idNum;
    setListPatient(p);
}

} // namespace unopened
