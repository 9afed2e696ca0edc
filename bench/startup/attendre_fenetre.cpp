// Starts a program and prints, in microseconds, the time from its start until the X server maps its first
// top-level window, then the CPU time (user + system) the program had used by then, which a loaded machine
// disturbs less. Listening to the root window's events needs no polling, so the watcher costs the
// measured program no CPU while it starts. The program is then ended.
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: attendre_fenetre PROGRAM [ARGS...]\n");
        return 2;
    }
    // A server just started may not accept connections yet: retry for a few seconds.
    int ecran = 0;
    xcb_connection_t* x = xcb_connect(nullptr, &ecran);
    for (int essai = 0; xcb_connection_has_error(x) && essai < 100; ++essai) {
        xcb_disconnect(x);
        usleep(50000);
        x = xcb_connect(nullptr, &ecran);
    }
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "attendre_fenetre: no X display\n");
        return 2;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(x));
    for (int i = 0; i < ecran; ++i)
        xcb_screen_next(&it);
    const uint32_t masque = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Checked so that the subscription is in force before the program starts.
    if (xcb_generic_error_t* e =
            xcb_request_check(x, xcb_change_window_attributes_checked(x, it.data->root, XCB_CW_EVENT_MASK, &masque))) {
        std::fprintf(stderr, "attendre_fenetre: cannot watch the root window (%d)\n", e->error_code);
        return 2;
    }

    const auto debut = std::chrono::steady_clock::now();
    const pid_t enfant = fork();
    if (enfant == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    if (enfant < 0)
        return 2;

    while (xcb_generic_event_t* ev = xcb_wait_for_event(x)) {
        std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> garde(ev, &std::free);
        if ((ev->response_type & 0x7f) != XCB_MAP_NOTIFY)
            continue;
        // Menus and tooltips are override-redirect windows; the main window is not.
        if (reinterpret_cast<xcb_map_notify_event_t*>(ev)->override_redirect)
            continue;
        const auto fin = std::chrono::steady_clock::now();
        // Which window it was, for a measure that looks wrong: ATTENDRE_FENETRE_NOM=1 prints its title.
        if (std::getenv("ATTENDRE_FENETRE_NOM")) {
            const xcb_window_t w = reinterpret_cast<xcb_map_notify_event_t*>(ev)->window;
            std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> nom(
                xcb_get_property_reply(x, xcb_get_property(x, 0, w, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 256), nullptr),
                &std::free);
            if (nom)
                std::fprintf(stderr, "mapped: \"%.*s\"\n", xcb_get_property_value_length(nom.get()),
                             static_cast<const char*>(xcb_get_property_value(nom.get())));
        }
        // Stopped at once, so its CPU time below is the time it took to show the window.
        kill(enfant, SIGKILL);
        int etat = 0;
        rusage usage{};
        wait4(enfant, &etat, 0, &usage);
        const auto us = [](const timeval& t) { return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_usec; };
        std::printf("%lld %lld\n",
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(fin - debut).count()),
                    us(usage.ru_utime) + us(usage.ru_stime));
        xcb_disconnect(x);
        return 0;
    }
    kill(enfant, SIGKILL);
    int etat = 0;
    waitpid(enfant, &etat, 0);
    xcb_disconnect(x);
    return 1;
}
