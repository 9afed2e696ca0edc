// libFuzzer target: any bytes opened as a user's handling.cfg, then written back and read again.
#include "Modele.h"
#include "TexteFichier.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vireclat::Modele m;
    m.chargerStock();
    std::istringstream entree(vireclat::depuisModeTexte(std::string(reinterpret_cast<const char*>(data), size)));
    m.ouvrir(entree);
    std::ostringstream sortie;
    m.Ecrire(sortie);
    std::istringstream relu(sortie.str());
    m.ouvrir(relu);
    return 0;
}
