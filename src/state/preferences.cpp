#include "state/preferences.hpp"

#include <vector>

#include "engine/motion.hpp"
#include "engine/platform.hpp"
#include "state/durable_file.hpp"

namespace bakehouse {
namespace {

// A settings file is a few lines; anything much larger is not one.
constexpr std::size_t kLargestFileBytes = 64 * 1024;

Preferences& preferencesInForce() {
    static Preferences preferences = [] {
        engine::RegisterProcessReset([] { preferencesInForce() = Preferences{}; });
        return Preferences{};
    }();
    return preferences;
}

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::optional<bool> Switch(std::string_view value) {
    if (value == "on") return true;
    if (value == "off") return false;
    return std::nullopt;
}

const char* SwitchText(bool on) { return on ? "on" : "off"; }

// Reads one "key = value" line into `preferences`; false when it is not one of ours.
bool ReadLine(std::string_view key, std::string_view value, Preferences& preferences) {
    if (key == "notation") {
        const auto notation = NotationNamed(value);
        if (notation) preferences.notation = *notation;
        return notation.has_value();
    }
    bool Preferences::*flag = key == "reduce_motion" ? &Preferences::reduceMotion
                              : key == "music"       ? &Preferences::music
                              : key == "effects"     ? &Preferences::effects
                              : key == "fullscreen"  ? &Preferences::fullscreen
                                                     : nullptr;
    const auto on = Switch(value);
    if (!flag || !on) return false;
    preferences.*flag = *on;
    return true;
}

}  // namespace

const Preferences& CurrentPreferences() { return preferencesInForce(); }

void UsePreferences(const Preferences& preferences) {
    preferencesInForce() = preferences;
    UseNotation(preferences.notation);
    engine::ReduceMotion(preferences.reduceMotion);
}

namespace PreferencesFile {

std::filesystem::path Path() { return engine::DataFolder::Folders().settings / "settings.ini"; }

std::string Encode(const Preferences& preferences) {
    std::string text = "# Bakehouse settings, written by the game's settings page.\n";
    text += "notation = " + std::string(NotationName(preferences.notation)) + "\n";
    text += std::string("reduce_motion = ") + SwitchText(preferences.reduceMotion) + "\n";
    text += std::string("music = ") + SwitchText(preferences.music) + "\n";
    text += std::string("effects = ") + SwitchText(preferences.effects) + "\n";
    text += std::string("fullscreen = ") + SwitchText(preferences.fullscreen) + "\n";
    return text;
}

std::optional<Preferences> Decode(std::string_view text, std::string* error) {
    Preferences preferences;
    int number = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = Trimmed(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++number;
        if (line.empty() || line.front() == '#') continue;
        const auto equals = line.find('=');
        const bool read = equals != std::string_view::npos &&
                          ReadLine(Trimmed(line.substr(0, equals)), Trimmed(line.substr(equals + 1)), preferences);
        if (!read) {
            if (error) *error = "line " + std::to_string(number) + " is not a setting of the game";
            return std::nullopt;
        }
    }
    return preferences;
}

Preferences Load() {
    if (engine::DataFolder::Folders().settings.empty()) {
        engine::Log::Info("No data folder; the default settings are used.");
        return {};
    }
    const FileContent content = ReadWholeFile(Path(), kLargestFileBytes);
    if (content.outcome == FileContent::Outcome::Missing) {
        engine::Log::Info("No settings.ini yet; the default settings are used.");
        return {};
    }
    std::string error = content.error;
    if (content.outcome == FileContent::Outcome::Read) {
        const std::string_view text(reinterpret_cast<const char*>(content.bytes.data()), content.bytes.size());
        if (auto preferences = Decode(text, &error)) return *preferences;
    }
    engine::Log::Warning("settings.ini cannot be read (" + error + "); the default settings are used.");
    return {};
}

bool Save(const Preferences& preferences) {
    if (engine::DataFolder::Folders().settings.empty()) {
        engine::Log::Error("The settings could not be saved: there is no data folder.");
        return false;
    }
    const std::string text = Encode(preferences);
    std::string error;
    if (ReplaceFileDurably(Path(), std::vector<std::uint8_t>(text.begin(), text.end()), &error)) return true;
    engine::Log::Error("The settings could not be saved: " + error);
    return false;
}

}  // namespace PreferencesFile

}  // namespace bakehouse
