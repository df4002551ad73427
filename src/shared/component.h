#pragma once
// The sibling components the start-up creates (shared/globals.h: gCodeSearch,
// gDrug, gNurseRequest, ...), as the windows reach them. A component that is
// missing is the start-up's fault, not an empty list: the access throws,
// naming the component, where an empty stand-in would answer "nothing found"
// and the window would go on as if the patient had no requests, results or
// medicines.
//
//     clsCodeSearch& search = RequireComponent(gCodeSearch, "clsCodeSearch");
#include <stdexcept>
#include <string>

class MissingComponent : public std::logic_error {
public:
    explicit MissingComponent(const char* name)
        : std::logic_error(std::string("The component ") + name + " was not created at start-up.")
    {
    }
};

template <class T>
T& RequireComponent(T* instance, const char* name)
{
    if (!instance)
        throw MissingComponent(name);
    return *instance;
}
