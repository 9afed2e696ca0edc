#pragma once

// What the tool's saves look like when a file holds lines the editor keeps as they are.

#include <string>
#include <vector>

namespace clitest {

// A save (as testsupport::sauvegardeAttendue gives it) with `gardees` written where the editor writes kept lines:
// after the vehicle lines, before the ";".
inline std::string avecLignesGardees(std::string sauvegarde, const std::vector<std::string>& gardees)
{
    std::string lignes;
    for (const std::string& l : gardees)
        lignes += l + "\r\n";
    const auto fin = sauvegarde.find("\r\n;");
    sauvegarde.insert(fin == std::string::npos ? 0 : fin + 2, lignes);
    return sauvegarde;
}

} // namespace clitest
