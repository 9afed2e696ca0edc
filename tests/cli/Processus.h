#pragma once

// Runs the built vireclat-cli as a child process and collects what it printed and how it ended.

#include <string>
#include <sys/resource.h>
#include <vector>

namespace clitest {

struct Resultat {
    int code = -1; // exit status, or minus the signal number if a signal ended the child
    std::string sortie; // standard output, bytes as written
    std::string erreurs; // standard error
};

// `limiteFichier`: RLIMIT_FSIZE of the child in bytes, with SIGXFSZ ignored so a write fails with EFBIG.
Resultat lancer(const std::vector<std::string>& arguments, rlim_t limiteFichier = RLIM_INFINITY);

// Number of lines in a text that ends with LF.
int lignes(const std::string& texte);

} // namespace clitest
