/*
 * Turns one stored level and two preference switches into a volume for each sound source and a
 * choice of volume image. The volume button and the settings switches change the record or the
 * preferences first, then run the same pass over the sources, which reads the switches afresh. A
 * flag set by the button decides whether that pass uses the start-up volumes or the regular ones.
 */
#include "screens/menu_screen_ui_mechanics.hpp"

#include <array>
#include <optional>

#include "state/preferences.hpp"
#include "state/save_data.hpp"

namespace bakehouse {
namespace {

constexpr int Mute = 0;
constexpr int Half = 1;
constexpr int Full = 2;

// Full-level volume of each source, in the order of the fields; half is half of it.
// The two interface sounds start a session a little quieter and reach full volume only
// once the player picks the full level with the button.
struct SourceVolume {
    engine::Ref<engine::AudioSource> MenuScreenUIMechanics::*source;
    float full;
    float fullAtStartUp;
};

constexpr std::array<SourceVolume, 12> Volumes{{
    {&MenuScreenUIMechanics::OpenAudio, 1.0f, 0.75f},
    {&MenuScreenUIMechanics::BuyAudio, 1.0f, 0.75f},
    {&MenuScreenUIMechanics::SellCookieAudio, 0.2f, 0.2f},
    {&MenuScreenUIMechanics::BGMAudio, 0.05f, 0.05f},
    {&MenuScreenUIMechanics::CookieAudio, 1.0f, 1.0f},
    {&MenuScreenUIMechanics::ButtonBuy1, 1.0f, 1.0f},
    {&MenuScreenUIMechanics::ButtonBuy2, 1.0f, 1.0f},
    {&MenuScreenUIMechanics::ButtonBuy3, 1.0f, 1.0f},
    {&MenuScreenUIMechanics::ChangeTab, 1.0f, 1.0f},
    {&MenuScreenUIMechanics::LevelUp, 0.1f, 0.1f},
    {&MenuScreenUIMechanics::Notification, 0.1f, 0.1f},
    {&MenuScreenUIMechanics::OpenWindow, 0.15f, 0.15f},
}};

// Which of the three volume images stands for a level.
std::optional<std::size_t> ImageOfLevel(int level) {
    switch (level) {
        case Mute: return 0;
        case Full: return 1;
        case Half: return 2;
        default: return std::nullopt;
    }
}

bool Silenced() { return !CurrentPreferences().music && !CurrentPreferences().effects; }

// An unknown level returns before anything is touched, so `shown` always holds a value below. With
// both switches off the mute image is shown, although the stored level stays as it was.
void Apply(MenuScreenUIMechanics& menu, int level, bool atStartUp) {
    if (!ImageOfLevel(level)) return;
    const std::optional<std::size_t> shown = ImageOfLevel(Silenced() ? Mute : level);
    for (std::size_t i = 0; i < menu.VolumeImages.size(); ++i)
        if (engine::Image* image = menu.VolumeImages[i].get()) image->enabled = i == *shown;
    for (const SourceVolume& entry : Volumes) {
        engine::AudioSource* source = (menu.*entry.source).get();
        if (!source) continue;
        const float full = atStartUp ? entry.fullAtStartUp : entry.full;
        const bool isMusic = entry.source == &MenuScreenUIMechanics::BGMAudio;
        const bool switchedOn = isMusic ? CurrentPreferences().music : CurrentPreferences().effects;
        // Half is taken from the regular full volume even at start-up: OpenAudio starts at 0.75 on
        // full but at 1.0 / 2 = 0.5 on half.
        source->SetVolume(!switchedOn ? 0.0f : level == Full ? full : level == Half ? entry.full / 2 : 0.0f);
    }
}

}  // namespace

void MenuScreenUIMechanics::InitializeSavedVolume() { Apply(*this, SaveData::current().volume, true); }

void MenuScreenUIMechanics::ToggleVolumeOnClick() {
    SaveData& record = SaveData::current();
    if (!ImageOfLevel(record.volume)) return;
    // The step starts from what is heard: a stored 2 with both switches off counts as mute, so the
    // press goes to half and turns both switches on.
    const int heard = Silenced() ? Mute : record.volume;
    const int next = heard == Full ? Mute : heard == Mute ? Half : Full;
    if (next != Mute && Silenced()) {
        Preferences chosen = CurrentPreferences();
        chosen.music = chosen.effects = true;
        UsePreferences(chosen);
        PreferencesFile::Save(chosen);
    }
    record.volume = next;
    levelPicked_ = true;
    Apply(*this, next, false);
}

bool MenuScreenUIMechanics::IsMusicHeard() { return CurrentPreferences().music && SaveData::current().volume != Mute; }
bool MenuScreenUIMechanics::IsEffectsHeard() {
    return CurrentPreferences().effects && SaveData::current().volume != Mute;
}

void MenuScreenUIMechanics::SetHeard(bool music, bool heard) {
    SaveData& record = SaveData::current();
    Preferences chosen = CurrentPreferences();
    // Lifting the level would bring back the other sound too if its choice were still on, so both
    // choices are cleared before the requested one is set.
    if (heard && record.volume == Mute) {
        record.volume = Full;
        chosen.music = chosen.effects = false;
    }
    (music ? chosen.music : chosen.effects) = heard;
    UsePreferences(chosen);
    // The choice holds for this run even when the file cannot be written; the log says why.
    PreferencesFile::Save(chosen);
    ApplySoundSwitches();
}

// Until the button has been pressed, changing a switch keeps the quieter start-up volumes.
void MenuScreenUIMechanics::ApplySoundSwitches() { Apply(*this, SaveData::current().volume, !levelPicked_); }

}  // namespace bakehouse
