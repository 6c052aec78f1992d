#pragma once
// What the desktop around the window offers: the system clipboard, and files or text the
// player drops on the window. The back-end provides the clipboard; without one (headless
// runs, tests) the clipboard is held in memory. Dropped things go to one listener, the
// component that asked last, for as long as it lives.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace engine::Desktop {

struct Clipboard {
    std::function<bool(const std::string&)> setText;   // false when the system refused it
    std::function<std::optional<std::string>()> text;  // nothing when the clipboard holds no text
};
// The back-end's clipboard; an empty one goes back to the in-memory clipboard.
void UseClipboard(Clipboard clipboard);

bool SetClipboardText(const std::string& text);
std::optional<std::string> ClipboardText();

struct Drop {
    std::optional<std::filesystem::path> file;  // a file dropped on the window
    std::optional<std::string> text;            // or text dragged onto it
};
using DropListener = std::function<void(const Drop&)>;

// `owner` hears every drop until it stops listening; a later owner takes over.
void ListenForDrops(const void* owner, DropListener listener);
void StopListeningForDrops(const void* owner);
// The back-end hands each drop over here; with no listener it is ignored.
void Dropped(const Drop& drop);

}  // namespace engine::Desktop
