#pragma once
// What the desktop around the window offers: the system clipboard, files or text the
// player drops on the window, and, where the player cannot reach the game's data folder
// (a browser keeps it in its own storage), a file handed over as a download and a file
// picker. The back-end provides them; without one (headless runs, tests) the clipboard is
// held in memory and there are no downloads or pickers. Dropped things go to one listener,
// the component that asked last, for as long as it lives.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace engine::Desktop {

using CopyAnswer = std::function<void(bool copied)>;
using PasteAnswer = std::function<void(std::optional<std::string> text)>;  // nothing: no text, or refused

struct Clipboard {
    std::function<bool(const std::string&)> setText;   // false when the system refused it
    std::function<std::optional<std::string>()> text;  // nothing when the clipboard holds no text
    // A clipboard that must ask first (a browser's, which may ask the player) answers
    // through these instead, in a later frame.
    std::function<void(const std::string&, CopyAnswer)> copyLater;
    std::function<void(PasteAnswer)> pasteLater;
};
// The back-end's clipboard; an empty one goes back to the in-memory clipboard.
void UseClipboard(Clipboard clipboard);

// At once; a clipboard that answers only later takes nothing (false) and holds nothing.
bool SetClipboardText(const std::string& text);
std::optional<std::string> ClipboardText();
// What the game asks: answered at once where the clipboard answers at once, else in a later
// frame; a newer question of the same kind leaves an older one unanswered.
void CopyToClipboard(const std::string& text, CopyAnswer answer);
void PasteFromClipboard(PasteAnswer answer);

struct Files {
    std::function<bool(const std::filesystem::path&)> offer;  // hands a copy over (a download)
    std::function<bool(std::uintmax_t largest)> pick;         // opens a picker
};
void UseFiles(Files files);
// False where the back-end has no way: on the desktop the player reaches the data folder
// and drops files on the window.
bool OfferFile(const std::filesystem::path& file);
// The chosen file comes as a dropped file, cut after `largest` + 1 bytes so that a reader
// bounded at `largest` still sees that it is too large.
bool PickFile(std::uintmax_t largest);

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
