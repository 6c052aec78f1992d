/*
 * Keeps one process-wide set of desktop hooks: clipboard functions, file functions and the current
 * drop listener. The back-end installs its functions through UseClipboard and UseFiles, and the
 * game's calls go to whichever are set. With no clipboard functions the text lives in heldText;
 * with no file functions the answer is false. The state is built on first use and emptied by a
 * process reset.
 */
#include "engine/desktop.hpp"

#include <utility>

#include "engine/platform.hpp"

namespace engine::Desktop {
namespace {

struct State {
    Clipboard clipboard;
    Files files;
    std::optional<std::string> heldText;  // the in-memory clipboard
    const void* dropOwner = nullptr;
    DropListener dropListener;
};

State& state() {
    static State desktop = [] {
        RegisterProcessReset([] { state() = State{}; });
        return State{};
    }();
    return desktop;
}

bool AnswersLater(const Clipboard& clipboard) { return clipboard.copyLater || clipboard.pasteLater; }

}  // namespace

void UseClipboard(Clipboard clipboard) { state().clipboard = std::move(clipboard); }

bool SetClipboardText(const std::string& text) {
    State& desktop = state();
    if (desktop.clipboard.setText) return desktop.clipboard.setText(text);
    // Reached only without setText. Storing the text here would report a copy that the real
    // clipboard never received.
    if (AnswersLater(desktop.clipboard)) return false;
    desktop.heldText = text;
    return true;
}

std::optional<std::string> ClipboardText() {
    State& desktop = state();
    if (desktop.clipboard.text) return desktop.clipboard.text();
    if (AnswersLater(desktop.clipboard)) return std::nullopt;
    return desktop.heldText;
}

void CopyToClipboard(const std::string& text, CopyAnswer answer) {
    const Clipboard& clipboard = state().clipboard;
    // With copyLater set, the answer is handed on to it; otherwise the answer runs before this
    // returns, so a caller must be ready for both.
    if (clipboard.copyLater) return clipboard.copyLater(text, std::move(answer));
    answer(SetClipboardText(text));
}

void PasteFromClipboard(PasteAnswer answer) {
    const Clipboard& clipboard = state().clipboard;
    if (clipboard.pasteLater) return clipboard.pasteLater(std::move(answer));
    answer(ClipboardText());
}

void UseFiles(Files files) { state().files = std::move(files); }

bool OfferFile(const std::filesystem::path& file) {
    const Files& files = state().files;
    // An unset function counts as a refusal; the test also keeps an empty std::function from being
    // called, which would throw.
    return files.offer && files.offer(file);
}

bool PickFile(std::uintmax_t largest) {
    const Files& files = state().files;
    return files.pick && files.pick(largest);
}

void ListenForDrops(const void* owner, DropListener listener) {
    state().dropOwner = owner;
    state().dropListener = std::move(listener);
}

void StopListeningForDrops(const void* owner) {
    // An owner that was replaced must not cut off its successor: if A listens, then B, a late stop
    // from A changes nothing.
    if (state().dropOwner != owner) return;
    state().dropOwner = nullptr;
    state().dropListener = nullptr;
}

void Dropped(const Drop& drop) {
    // A copy: the listener may stop listening while it runs.
    const DropListener listener = state().dropListener;
    if (listener) listener(drop);
}

}  // namespace engine::Desktop
