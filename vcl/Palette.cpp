/*
 * Keeps one program-wide list of component classes, in order of registration, and hands out copies
 * of it.
 */
#include "Palette.h"

#include <algorithm>

namespace vcl {

namespace {
std::vector<TRegisteredComponent>& Registry()
{
    // Built on first use, so registration during static initialisation finds it ready.
    static std::vector<TRegisteredComponent> r;
    return r;
}
} // namespace

void RegisterComponents(const std::string& page, std::initializer_list<std::string> classNames)
{
    auto& r = Registry();
    for (const auto& c : classNames) {
        TRegisteredComponent entry{page, c};
        if (std::find(r.begin(), r.end(), entry) == r.end())
            r.push_back(std::move(entry));
    }
}

std::vector<TRegisteredComponent> RegisteredComponents()
{
    return Registry();
}

} // namespace vcl
