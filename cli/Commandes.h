#pragma once

// The tool's commands. Each returns the process exit code: 0 done, 1 the check found something, 2 failure.

#include <string>

namespace vireclat::cli {

inline constexpr int kSucces = 0;
inline constexpr int kTrouve = 1;
inline constexpr int kEchec = 2;

int stock(const std::string& sortie);
int normaliser(const std::string& entree, const std::string& sortie);
int differences(const std::string& entree, bool json);
int verifier(const std::string& entree);

} // namespace vireclat::cli
