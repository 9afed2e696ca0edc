#include "Processus.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace clitest {

Resultat lancer(const std::vector<std::string>& arguments, rlim_t limiteFichier)
{
    const std::string programme = VIRECLAT_BIN_DIR "/vireclat-cli";
    int out[2];
    int err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0)
        throw std::runtime_error("pipe");

    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("fork");
    if (pid == 0) {
        const int rien = ::open("/dev/null", O_RDONLY);
        ::dup2(rien, 0);
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        ::close(out[0]);
        ::close(err[0]);
        if (limiteFichier != RLIM_INFINITY) {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limite{limiteFichier, limiteFichier};
            ::setrlimit(RLIMIT_FSIZE, &limite);
        }
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(programme.c_str()));
        for (const auto& a : arguments)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(programme.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);

    // Both pipes are drained together so that a child filling one of them never blocks.
    Resultat r;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* cibles[2] = {&r.sortie, &r.erreurs};
    int ouverts = 2;
    char tampon[65536];
    while (ouverts > 0) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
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
    int statut = 0;
    while (::waitpid(pid, &statut, 0) < 0 && errno == EINTR) {}
    r.code = WIFEXITED(statut) ? WEXITSTATUS(statut) : -WTERMSIG(statut);
    return r;
}

int lignes(const std::string& texte)
{
    int n = 0;
    for (char c : texte)
        n += c == '\n';
    return n;
}

} // namespace clitest
