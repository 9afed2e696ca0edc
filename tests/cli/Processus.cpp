#include "Processus.h"

#ifndef _WIN32
#include "Support.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <stdexcept>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace clitest {

#ifndef _WIN32

Resultat lancer(const std::vector<std::string>& arguments, const Options& options)
{
    // Another user may not be able to enter the build folder: such a child runs a copy of the tool anyone can run.
    const std::string programme = options.sansPrivileges
                                      ? testsupport::programmePourTous(VIRECLAT_BIN_DIR "/vireclat-cli")
                                      : VIRECLAT_BIN_DIR "/vireclat-cli";
    std::vector<std::string> ligne = options.lanceur;
    ligne.push_back(programme);
    ligne.insert(ligne.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& a : ligne)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // LeakSanitizer cannot work under a tracer and ends the tool with an error: a traced tool runs without it.
    std::string asan;
    if (!options.lanceur.empty()) {
        const char* avant = std::getenv("ASAN_OPTIONS");
        asan = std::string(avant ? avant : "") + (avant && *avant ? ":" : "") + "detect_leaks=0";
    }
    int out[2];
    int err[2];
    int in[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0 || ::pipe(in) != 0)
        throw std::runtime_error("pipe");

    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("fork");
    if (pid == 0) {
        // Without input, the pipe's write end is closed at once: the child reads an empty standard input.
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        ::close(out[0]);
        ::close(err[0]);
        ::close(in[1]);
        ::signal(SIGPIPE, SIG_DFL);
        ::alarm(options.secondes);
        if (options.umask >= 0)
            ::umask(static_cast<mode_t>(options.umask));
        if (options.limiteFichier != RLIM_INFINITY) {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limite{options.limiteFichier, options.limiteFichier};
            ::setrlimit(RLIMIT_FSIZE, &limite);
        }
        if (options.sansPrivileges &&
            (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0 || ::geteuid() == 0))
            ::_exit(kSansPrivilegesImpossible);
        if (!asan.empty())
            ::setenv("ASAN_OPTIONS", asan.c_str(), 1);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    ::close(in[0]);

    // The pipes are served together so that a child filling one of them, or waiting for input, never blocks.
    Resultat r;
    std::string_view aEnvoyer = options.entree ? std::string_view(*options.entree) : std::string_view();
    if (aEnvoyer.empty()) {
        ::close(in[1]);
        in[1] = -1;
    } else {
        // A child that stops reading must not kill the test or block it.
        ::signal(SIGPIPE, SIG_IGN);
        ::fcntl(in[1], F_SETFL, O_NONBLOCK);
    }
    pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {in[1], POLLOUT, 0}};
    std::string* cibles[2] = {&r.sortie, &r.erreurs};
    int ouverts = 2;
    char tampon[65536];
    while (ouverts > 0) {
        if (::poll(fds, 3, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (fds[2].fd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t n = ::write(fds[2].fd, aEnvoyer.data(), std::min<std::size_t>(aEnvoyer.size(), 65536));
            if (n > 0)
                aEnvoyer.remove_prefix(static_cast<std::size_t>(n));
            if (n < 0 ? errno != EINTR && errno != EAGAIN : aEnvoyer.empty()) {
                ::close(fds[2].fd);
                fds[2].fd = -1;
            }
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t n = ::read(fds[i].fd, tampon, sizeof tampon);
            if (n > 0) {
                cibles[i]->append(tampon, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --ouverts;
            }
        }
    }
    if (fds[2].fd >= 0)
        ::close(fds[2].fd);
    int statut = 0;
    while (::waitpid(pid, &statut, 0) < 0 && errno == EINTR) {}
    r.code = WIFEXITED(statut) ? WEXITSTATUS(statut) : -WTERMSIG(statut);
    return r;
}
#endif

// Counts LF bytes, so a last line without one is left out: "a\nb" gives 1.
int lignes(const std::string& texte)
{
    int n = 0;
    for (char c : texte)
        n += c == '\n';
    return n;
}

} // namespace clitest
