#pragma once

// Files that add vehicles and hold lines the editor keeps as they are, made from the stock text, and what the tool's
// saves of them look like.

#include "Fixtures.h"
#include "Support.h"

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

// The stock text's line of `marqueur` ("" for a car line, "!", "$", "%") and `id`, under the identifier `nouveau`.
inline std::string copie(const std::string& marqueur, const std::string& id, const std::string& nouveau)
{
    const std::string debut = marqueur.empty() ? id + " " : marqueur + " " + id + " ";
    for (const std::string& l : testsupport::decouper(testsupport::texteStock()))
        if (l.rfind(debut, 0) == 0)
            return (marqueur.empty() ? nouveau : marqueur + " " + nouveau) + l.substr(debut.size() - 1);
    return "?";
}

} // namespace clitest
