#include "engine/web/page_desktop.hpp"

#include <SDL.h>
#include <emscripten.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "engine/desktop.hpp"
#include "engine/platform.hpp"

namespace engine::web {
namespace {

// What the page hands over. Texts and picked files come as files the page writes into
// kHandedFolder, in the page's memory and never stored, under a number of its own; a
// picked file's own name is never used.
enum class Answer : Sint32 { Copied, ClipboardText, PickedFile, PastedText };
constexpr const char* kHandedFolder = "/tmp/page";

struct Page {
    Uint32 answerEvent = 0;
    // The newest question of each kind; an answer to an older one is left unheard.
    int copyQuestion = 0, pasteQuestion = 0;
    Desktop::CopyAnswer copied;
    Desktop::PasteAnswer pasted;
};

Page& page() {
    static Page running;
    return running;
}

// The page's listeners, once: a paste on the page, and a file input for the picker.
EM_JS(void, InstallPageListeners, (const char* folder), {
    if (Module.bakehouseHandOver) return;
    var handed = UTF8ToString(folder);
    FS.mkdirTree(handed);
    var next = 0;
    // `value`: a text or bytes to hand over as a file, or for a copy whether it was taken.
    Module.bakehouseHandOver = function(kind, question, value) {
        var file = -1;
        if (typeof value === "string" || value instanceof Uint8Array) {
            file = next++;
            FS.writeFile(handed + "/" + file, value);
        } else if (value === true) {
            file = 1;
        }
        Module._bakehouse_page_answered(kind, question, file);
    };
    // SDL takes every key for the game and keeps the browser from acting on it; Ctrl+V
    // (Cmd+V) is left to the browser, whose paste then comes to the listener below.
    addEventListener("keydown", function(event) {
        if ((event.ctrlKey || event.metaKey) && (event.key === "v" || event.key === "V")) event.stopImmediatePropagation();
    }, true);
    document.addEventListener("paste", function(event) {
        var text = event.clipboardData ? event.clipboardData.getData("text/plain") : "";
        if (!text) return;
        event.preventDefault();
        Module.bakehouseHandOver(3, 0, text);
    });
    var picker = document.createElement("input");
    picker.type = "file";
    picker.accept = ".txt,.save,text/plain";
    picker.style.cssText = "position: fixed; left: -100px; width: 1px; height: 1px; opacity: 0";
    picker.addEventListener("change", function() {
        var chosen = picker.files && picker.files[0];
        picker.value = "";
        if (!chosen) return;
        chosen.slice(0, Module.bakehousePickedLargest + 1).arrayBuffer().then(
            function(bytes) { Module.bakehouseHandOver(2, 0, new Uint8Array(bytes)); },
            function(error) { console.warn("The chosen file could not be read: " + error); });
    });
    document.body.appendChild(picker);
    Module.bakehousePicker = picker;
});

EM_JS(void, AskToCopy, (const char* text, int question), {
    var answer = function(copied) { Module.bakehouseHandOver(0, question, copied); };
    if (!navigator.clipboard || !navigator.clipboard.writeText) return answer(false);
    navigator.clipboard.writeText(UTF8ToString(text)).then(function() { answer(true); }, function() { answer(false); });
});

EM_JS(void, AskToPaste, (int question), {
    var answer = function(text) { Module.bakehouseHandOver(1, question, text ? text : null); };
    if (!navigator.clipboard || !navigator.clipboard.readText) return answer(null);
    navigator.clipboard.readText().then(answer, function() { answer(null); });
});

// A browser opens a picker only while the player's last touch is fresh (transient
// activation); without it showPicker throws, and nothing opens.
EM_JS(int, OpenPicker, (double largest), {
    var picker = Module.bakehousePicker;
    Module.bakehousePickedLargest = largest;
    try {
        if (picker.showPicker) {
            picker.showPicker();
        } else {
            if (navigator.userActivation && !navigator.userActivation.isActive) return 0;
            picker.click();
        }
        return 1;
    } catch (error) {
        console.warn("No file picker could be opened: " + error);
        return 0;
    }
});

EM_JS(int, Download, (const char* file, const char* name), {
    try {
        var url = URL.createObjectURL(new Blob([FS.readFile(UTF8ToString(file))], { type: "text/plain" }));
        var link = document.createElement("a");
        link.href = url;
        link.download = UTF8ToString(name);
        document.body.appendChild(link);
        link.click();
        link.remove();
        // The browser reads the file after the click returns.
        setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
        return 1;
    } catch (error) {
        console.warn("The file could not be offered as a download: " + error);
        return 0;
    }
});

std::filesystem::path Handed(int file) { return std::filesystem::path(kHandedFolder) / std::to_string(file); }

void Remove(const std::filesystem::path& handed) {
    std::error_code ignored;
    std::filesystem::remove(handed, ignored);
}

// The content of a handed file, which is then removed; nothing when there was none.
std::optional<std::string> TakeHanded(int file) {
    if (file < 0) return std::nullopt;
    std::optional<std::string> content;
    {
        std::ifstream in(Handed(file), std::ios::binary);
        content.emplace(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    Remove(Handed(file));
    return content;
}

}  // namespace

// From the page's script, outside any frame: queued for the next frame.
extern "C" EMSCRIPTEN_KEEPALIVE void bakehouse_page_answered(int kind, int question, int file) {
    SDL_Event event{};
    event.type = page().answerEvent;
    event.user.code = kind;
    event.user.data1 = reinterpret_cast<void*>(static_cast<std::intptr_t>(question));
    event.user.data2 = reinterpret_cast<void*>(static_cast<std::intptr_t>(file));
    if (SDL_PushEvent(&event) != 1) Log::Warning(std::string("A page's answer was lost: ") + SDL_GetError());
}

void UsePageDesktop() {
    Page& p = page();
    if (p.answerEvent == 0) p.answerEvent = SDL_RegisterEvents(1);
    InstallPageListeners(kHandedFolder);
    Desktop::Clipboard clipboard;
    clipboard.copyLater = [](const std::string& text, Desktop::CopyAnswer answer) {
        page().copied = std::move(answer);
        AskToCopy(text.c_str(), ++page().copyQuestion);
    };
    clipboard.pasteLater = [](Desktop::PasteAnswer answer) {
        page().pasted = std::move(answer);
        AskToPaste(++page().pasteQuestion);
    };
    Desktop::UseClipboard(std::move(clipboard));
    Desktop::UseFiles({
        [](const std::filesystem::path& file) { return Download(file.c_str(), file.filename().c_str()) == 1; },
        [](std::uintmax_t largest) { return OpenPicker(static_cast<double>(largest)) == 1; },
    });
}

bool FeedPageAnswer(const SDL_Event& event) {
    Page& p = page();
    if (p.answerEvent == 0 || event.type != p.answerEvent) return false;
    const int question = static_cast<int>(reinterpret_cast<std::intptr_t>(event.user.data1));
    const int file = static_cast<int>(reinterpret_cast<std::intptr_t>(event.user.data2));
    switch (static_cast<Answer>(event.user.code)) {
        case Answer::Copied:
            if (question == p.copyQuestion && p.copied) std::exchange(p.copied, nullptr)(file == 1);
            break;
        case Answer::ClipboardText: {
            std::optional<std::string> text = TakeHanded(file);
            if (question == p.pasteQuestion && p.pasted) std::exchange(p.pasted, nullptr)(std::move(text));
            break;
        }
        case Answer::PickedFile:
            if (file < 0) break;
            // Read by the drop's listener before the file goes.
            Desktop::Dropped({Handed(file), std::nullopt});
            Remove(Handed(file));
            break;
        case Answer::PastedText:
            if (std::optional<std::string> text = TakeHanded(file)) Desktop::Dropped({std::nullopt, std::move(text)});
            break;
    }
    return true;
}

}  // namespace engine::web
