#pragma once
// The component palette: a record of control classes by palette page. No
// form designer reads it; it lists what each control unit offers.

#include <initializer_list>
#include <string>
#include <vector>

namespace vcl {

struct TRegisteredComponent {
    std::string page;
    std::string className;
    bool operator==(const TRegisteredComponent&) const = default;
};

// Registering a class again on the same page keeps one entry.
void RegisterComponents(const std::string& page, std::initializer_list<std::string> classNames);
std::vector<TRegisteredComponent> RegisteredComponents();

} // namespace vcl
