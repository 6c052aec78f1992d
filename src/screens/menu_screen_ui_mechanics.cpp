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

void Apply(MenuScreenUIMechanics& menu, int level, bool atStartUp) {
    const std::optional<std::size_t> shown = ImageOfLevel(level);
    if (!shown) return;
    for (std::size_t i = 0; i < menu.VolumeImages.size(); ++i)
        if (engine::Image* image = menu.VolumeImages[i].get()) image->enabled = i == *shown;
    for (const SourceVolume& entry : Volumes) {
        engine::AudioSource* source = (menu.*entry.source).get();
        if (!source) continue;
        const float full = atStartUp ? entry.fullAtStartUp : entry.full;
        const bool isMusic = entry.source == &MenuScreenUIMechanics::BGMAudio;
        const bool switchedOn = isMusic ? CurrentPreferences().music : CurrentPreferences().effects;
        source->SetVolume(!switchedOn ? 0.0f : level == Full ? full : level == Half ? entry.full / 2 : 0.0f);
    }
}

}  // namespace

void MenuScreenUIMechanics::InitializeSavedVolume() { Apply(*this, SaveData::current().volume, true); }

void MenuScreenUIMechanics::ToggleVolumeOnClick() {
    SaveData& record = SaveData::current();
    int next = 0;
    switch (record.volume) {
        case Full: next = Mute; break;
        case Mute: next = Half; break;
        case Half: next = Full; break;
        default: return;
    }
    record.volume = next;
    levelPicked_ = true;
    Apply(*this, next, false);
}

void MenuScreenUIMechanics::ApplySoundSwitches() { Apply(*this, SaveData::current().volume, !levelPicked_); }

}  // namespace bakehouse
