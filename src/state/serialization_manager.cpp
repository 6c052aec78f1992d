#include "state/serialization_manager.hpp"

#include <string>

#include "engine/platform.hpp"
#include "state/durable_file.hpp"
#include "state/save_codec.hpp"

namespace bakehouse::SerializationManager {
namespace {

namespace fs = std::filesystem;

// A missing save is created from the record in force; after this many attempts that
// leave no file, the load gives up.
constexpr int kCreationAttempts = 5;

bool CheckPlainName(std::string_view name) {
    if (IsPlainName(name)) return true;
    engine::Log::Error("\"" + std::string(name) + "\" is not a plain save name; nothing is read or written.");
    return false;
}

// Keeps a save that the game cannot use under another name, before the next save replaces
// it. The name tells the two reasons apart: "not-a-save" when the file holds no save of
// ours, "unreadable" when it could not be read at all (the bytes may still be good).
enum class Unusable { NotASave, Unreadable };

void KeepAside(const fs::path& file, Unusable reason, const std::string& why) {
    const bool notASave = reason == Unusable::NotASave;
    const std::string what = "The save " + file.string() + (notASave ? " is not a save" : " could not be read");
    std::string error;
    if (const auto aside = MoveAside(file, notASave ? "not-a-save" : "unreadable", &error))
        engine::Log::Error(what + " (" + why + "); it is kept as " + aside->string() + ".");
    else
        engine::Log::Error(what + " (" + why + ") and cannot be kept aside: " + error);
}

}  // namespace

fs::path SavePath(std::string_view saveName) {
    return engine::DataFolder::Path() / "saves" / (std::string(saveName) + ".save");
}

bool Save(std::string_view saveName, const SaveData& saveData) {
    if (!CheckPlainName(saveName)) return false;
    std::string error;
    if (ReplaceFileDurably(SavePath(saveName), EncodeSaveData(saveData), &error)) return true;
    engine::Log::Error("The game could not be saved: " + error);
    return false;
}

std::shared_ptr<SaveData> Load(std::string_view path) {
    if (!CheckPlainName(path)) return nullptr;
    const fs::path file = SavePath(path);
    FileContent content = ReadWholeFile(file, kLargestSaveBytes);
    for (int attempt = 0; content.outcome == FileContent::Outcome::Missing && attempt < kCreationAttempts; ++attempt) {
        Save(path, SaveData::current());
        content = ReadWholeFile(file, kLargestSaveBytes);
    }
    switch (content.outcome) {
        case FileContent::Outcome::Missing:
            engine::Log::Error("No save could be created at " + file.string() + ".");
            return nullptr;
        case FileContent::Outcome::Refused:
            KeepAside(file, Unusable::NotASave, content.error);
            return nullptr;
        case FileContent::Outcome::Failed:
            KeepAside(file, Unusable::Unreadable, content.error);
            return nullptr;
        case FileContent::Outcome::Read:
            break;
    }
    std::string error;
    std::shared_ptr<SaveData> record = DecodeSaveData(content.bytes, &error);
    if (!record) KeepAside(file, Unusable::NotASave, error);
    return record;
}

}  // namespace bakehouse::SerializationManager
