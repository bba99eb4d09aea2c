/* What the desktop tests do to windows under Xvfb, where no window manager
 * and no person are there:
 *   x11_input close WINDOW        ask the window to close, as a title bar's
 *                                 close button does (WM_DELETE_WINDOW)
 *   x11_input key WINDOW KEY...   focus the window and type the keys
 *                                 (X keysym names: Return, Tab, Escape, a)
 * WINDOW is an id as xwininfo prints it (0x… or decimal). */
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int closeWindow(Display* display, Window window) {
    XEvent event = {0};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    return XSendEvent(display, window, False, NoEventMask, &event) ? 0 : 1;
}

static int typeKeys(Display* display, Window window, int count, char** names) {
    XRaiseWindow(display, window);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    usleep(300000);  /* let the toolkit take the focus before the first key */
    for (int i = 0; i < count; ++i) {
        const KeySym sym = XStringToKeysym(names[i]);
        const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
        if (!code) {
            fprintf(stderr, "x11_input: unknown key %s\n", names[i]);
            return 2;
        }
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        XSync(display, False);
        usleep(50000);
    }
    return 0;
}

int main(int argc, char** argv) {
    const int isClose = argc == 3 && strcmp(argv[1], "close") == 0;
    const int isKey = argc >= 4 && strcmp(argv[1], "key") == 0;
    if (!isClose && !isKey) {
        fprintf(stderr, "usage: x11_input close WINDOW | x11_input key WINDOW KEY...\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "x11_input: cannot open the display\n");
        return 1;
    }
    const Window window = (Window)strtoul(argv[2], NULL, 0);
    const int status = isClose ? closeWindow(display, window) : typeKeys(display, window, argc - 3, argv + 3);
    XSync(display, False);
    XCloseDisplay(display);
    return status;
}
