#pragma once

// Runs the built vireclat-cli as a child process and collects what it printed and how it ended.

#include "Support.h"

#include <array>
#include <string>
#include <thread>
#include <vector>
#ifdef _WIN32
// No file-size limit on Windows (see ProcessusWindows.cpp): the type only keeps the callers' signatures.
using rlim_t = unsigned long long;
inline constexpr rlim_t RLIM_INFINITY = ~rlim_t{0};
#else
#include <sys/resource.h>
#endif

namespace clitest {

struct Resultat {
    int code = -1; // exit status, or minus the signal number if a signal ended the child
    std::string sortie; // standard output, bytes as written
    std::string erreurs; // standard error
};

struct Options {
    rlim_t limiteFichier = RLIM_INFINITY; // RLIMIT_FSIZE, with SIGXFSZ ignored so a write fails with EFBIG
    bool sansPrivileges = false; // run as uid and gid 65534 (the tests run as root)
    int umask = -1;
    const std::string* entree = nullptr; // bytes fed through a pipe on standard input (else an empty one)
    unsigned secondes = 60; // the child is killed after this, so a hang fails instead of blocking the suite
    std::vector<std::string> lanceur = {}; // a program (looked up in PATH) and its arguments that run the tool: strace
};

Resultat lancer(const std::vector<std::string>& arguments, const Options& options);
inline Resultat lancer(const std::vector<std::string>& arguments, rlim_t limiteFichier = RLIM_INFINITY)
{
    return lancer(arguments, Options{.limiteFichier = limiteFichier});
}

// Both runs started together, each from a thread of its own, for the races between two runs of the tool.
inline std::array<Resultat, 2> lancerEnsemble(const std::vector<std::string> (&commandes)[2])
{
    std::array<Resultat, 2> r;
    testsupport::Depart depart(2);
    std::thread fils[2];
    for (std::size_t i = 0; i < 2; ++i)
        fils[i] = std::thread([&, i] {
            depart.arriverEtAttendre();
            r[i] = lancer(commandes[i]);
        });
    for (auto& f : fils)
        f.join();
    return r;
}

// Exit code of a child that could not drop its privileges.
inline constexpr int kSansPrivilegesImpossible = 126;

// Number of lines in a text that ends with LF.
int lignes(const std::string& texte);

} // namespace clitest
