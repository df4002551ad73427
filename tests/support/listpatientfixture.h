#pragma once
// The list's patient as a test arranges it without the list: one part
// changed, the rest kept, and the whole set again as the lists set it.
#include "shared/listpatient.h"

namespace listfixture {

inline void set(QString ListPatient::*part, const QString& value)
{
    ListPatient p = listPatient();
    p.*part = value;
    setListPatient(p);
}

} // namespace listfixture
