/*
 * Plays the dragging client of one XDND drop, on an X connection of its own. DropFileOn reads the
 * target's XdndAware version, takes the XdndSelection with a window it creates, then sends enter
 * and position through Send. From there the target's answers lead: NextEvent feeds the loop, which
 * sends the drop on an accepting status, hands over the FileUri text when the selection is
 * requested, and stops at finished, a refusal or the deadline.
 */
#pragma once
// A file dropped on a window as a file manager drops it: the X drag-and-drop protocol
// (XDND) played from the dragging side, on the display that DISPLAY names.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace bakehouse::testing {

namespace xdnd {

using Clock = std::chrono::steady_clock;

// The next event for the dragging window, or false once `deadline` has passed.
inline bool NextEvent(Display* display, Clock::time_point deadline, XEvent& event) {
    // XPending comes before poll because Xlib may already have read events off the socket into its
    // own queue, where poll would not see them. The time left is worked out afresh on each pass,
    // so a wakeup that brings no event does not extend the wait.
    while (!XPending(display)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, static_cast<int>(left));
    }
    XNextEvent(display, &event);
    return true;
}

inline void Send(Display* display, Window target, Atom message, long l0, long l1, long l2, long l3, long l4) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.display = display;
    event.xclient.window = target;
    event.xclient.message_type = message;
    event.xclient.format = 32;
    const long data[] = {l0, l1, l2, l3, l4};
    for (int i = 0; i < 5; ++i) event.xclient.data.l[i] = data[i];
    // With NoEventMask the event goes to the client that created the target window, whatever
    // events it has selected.
    XSendEvent(display, target, False, NoEventMask, &event);
    XFlush(display);
}

// "file:///path" with every byte outside the unreserved ones written as %XX.
inline std::string FileUri(const std::filesystem::path& file) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const unsigned char c : file.string()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xf];
        }
    }
    return uri;
}

}  // namespace xdnd

// Drags `file` over the window `target` to its point (x, y), drops it there and waits
// for the window to say it has taken it. An empty text when it did; what went wrong
// otherwise.
inline std::string DropFileOn(unsigned long target, int x, int y, const std::filesystem::path& file,
                              std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const std::unique_ptr<Display, decltype(&XCloseDisplay)> connection(XOpenDisplay(nullptr), XCloseDisplay);
    Display* display = connection.get();
    if (!display) return "no X display";
    const auto atom = [display](const char* name) { return XInternAtom(display, name, False); };
    const Atom aware = atom("XdndAware"), enter = atom("XdndEnter"), position = atom("XdndPosition"),
               status = atom("XdndStatus"), drop = atom("XdndDrop"), finished = atom("XdndFinished"),
               selection = atom("XdndSelection"), copy = atom("XdndActionCopy"), uriList = atom("text/uri-list");

    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* version = nullptr;
    XGetWindowProperty(display, target, aware, 0, 1, False, XA_ATOM, &type, &format, &count, &after, &version);
    // Xlib returns format 32 items as longs, hence the read through Atom*. -1 marks a missing
    // property, or one of another type, apart from a real version 0.
    const long targetVersion = version && count == 1 ? static_cast<long>(*reinterpret_cast<Atom*>(version)) : -1;
    if (version) XFree(version);
    if (targetVersion < 0) return "the window takes no drops (no XdndAware)";

    const Window root = DefaultRootWindow(display);
    // Never mapped: the window only names the source in messages, owns the selection and receives
    // the replies.
    const Window source = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(display, selection, source, CurrentTime);
    int rootX = 0, rootY = 0;
    Window child = None;
    // XdndPosition carries root coordinates, while x and y are relative to the target.
    XTranslateCoordinates(display, target, root, x, y, &rootX, &rootY, &child);

    const long protocol = targetVersion < 5 ? targetVersion : 5;
    const std::string uris = xdnd::FileUri(file) + "\r\n";
    // The version sits in the top byte, so 5 gives 0x05000000. Bit 0 stays clear: the types
    // offered all fit in the message's last three slots.
    xdnd::Send(display, target, enter, static_cast<long>(source), protocol << 24, static_cast<long>(uriList), None,
               None);
    // Root x fills the high 16 bits and y the low ones: (270, 480) packs to 17695200.
    xdnd::Send(display, target, position, static_cast<long>(source), 0, (long{rootX} << 16) | rootY, CurrentTime,
               static_cast<long>(copy));

    std::string problem = "the window never finished the drop";
    // One deadline covers the whole exchange; when it passes, the text set above is what the
    // caller gets.
    const auto deadline = xdnd::Clock::now() + limit;
    XEvent event{};
    while (xdnd::NextEvent(display, deadline, event)) {
        if (event.type == ClientMessage && event.xclient.message_type == status) {
            // Bit 0 of the status says whether the target would accept a drop at this point.
            if (!(event.xclient.data.l[1] & 1)) {
                problem = "the window refused the file";
                break;
            }
            xdnd::Send(display, target, drop, static_cast<long>(source), 0, CurrentTime, 0, 0);
        } else if (event.type == SelectionRequest) {
            // The window asks for what is dragged: the file's address.
            const XSelectionRequestEvent& request = event.xselectionrequest;
            XEvent reply{};
            reply.xselection.type = SelectionNotify;
            reply.xselection.requestor = request.requestor;
            reply.xselection.selection = request.selection;
            reply.xselection.target = request.target;
            reply.xselection.time = request.time;
            // None tells the requestor that the conversion was refused; it stands for every target
            // but text/uri-list.
            reply.xselection.property = None;
            if (request.target == uriList) {
                XChangeProperty(display, request.requestor, request.property, uriList, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(uris.data()), static_cast<int>(uris.size()));
                reply.xselection.property = request.property;
            }
            // Sent after the property is written, so the requestor finds the data there once
            // notified.
            XSendEvent(display, request.requestor, False, NoEventMask, &reply);
            XFlush(display);
        } else if (event.type == ClientMessage && event.xclient.message_type == finished) {
            problem.clear();
            break;
        }
    }
    XDestroyWindow(display, source);
    return problem;
}

}  // namespace bakehouse::testing
