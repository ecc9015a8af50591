/* Start-up time to a window on screen: starts a command and prints the
 * milliseconds from its start until the X server maps its first top-level
 * window (not override-redirect), then ends the command. Used by
 * bench/measure-game.sh; built on the fly with `cc map_probe.c -lX11`.
 *
 *   map_probe TIMEOUT_SECONDS COMMAND [ARGS...]
 */
#include <X11/Xlib.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

int main(int argc, char **argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: map_probe TIMEOUT_SECONDS COMMAND [ARGS...]\n");
        return 2;
    }
    const double timeout = atof(argv[1]) * 1000.0;
    Display *display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "map_probe: no display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const double start = now_ms();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    double mapped = -1;
    const int fd = ConnectionNumber(display);
    while (mapped < 0 && now_ms() - start < timeout) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect) {
                mapped = now_ms() - start;
                break;
            }
        }
        if (mapped >= 0)
            break;
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(fd, &fds);
        struct timeval wait = {0, 20000};
        select(fd + 1, &fds, NULL, NULL, &wait);
    }
    kill(child, SIGTERM);
    for (int i = 0; i < 100 && waitpid(child, NULL, WNOHANG) == 0; ++i)
        usleep(20000);
    if (waitpid(child, NULL, WNOHANG) == 0) {
        kill(child, SIGKILL);
        waitpid(child, NULL, 0);
    }
    if (mapped < 0) {
        fprintf(stderr, "map_probe: no window within the timeout\n");
        return 1;
    }
    printf("%.1f\n", mapped);
    return 0;
}
