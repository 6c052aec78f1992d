#pragma once
// The game's sound level: three steps (2 full, 1 half, 0 mute) kept in the record and
// applied to every sound source of the scene. The settings' music and effects switches
// silence the background music or every other source on top of the level. The menu's
// Sound button and the switches show one truth, what the player hears: a switch is on
// while its choice is on and the level is not mute, and the button shows mute while
// neither is heard; each changes what the other shows.

#include <vector>

#include "engine/audio.hpp"
#include "engine/object.hpp"
#include "engine/widgets.hpp"

namespace bakehouse {

class MenuScreenUIMechanics : public engine::Component {
public:
    // Element 0 shows at level 0, element 1 at level 2, element 2 at level 1.
    std::vector<engine::Ref<engine::Image>> VolumeImages;
    engine::Ref<engine::AudioSource> OpenAudio;
    engine::Ref<engine::AudioSource> BuyAudio;
    engine::Ref<engine::AudioSource> SellCookieAudio;
    engine::Ref<engine::AudioSource> BGMAudio;
    engine::Ref<engine::AudioSource> CookieAudio;
    engine::Ref<engine::AudioSource> ButtonBuy1;
    engine::Ref<engine::AudioSource> ButtonBuy2;
    engine::Ref<engine::AudioSource> ButtonBuy3;
    engine::Ref<engine::AudioSource> ChangeTab;
    engine::Ref<engine::AudioSource> LevelUp;
    engine::Ref<engine::AudioSource> Notification;
    engine::Ref<engine::AudioSource> OpenWindow;

    // Applies the stored level at start-up; a stored value outside 0-2 changes nothing.
    void InitializeSavedVolume();
    // The volume button: 2 -> 0 -> 1 -> 2 from the level heard (mute while neither switch is
    // on), stored in the record; leaving mute turns a silenced game's switches on again.
    void ToggleVolumeOnClick();
    // The music and the effects are heard: their choice is on and the level is not mute.
    static bool IsMusicHeard();
    static bool IsEffectsHeard();
    // A settings switch. Turned on at the mute level, it lifts the level to full with only
    // itself heard; turned off, it turns its choice off. The choice is kept in settings.ini.
    void SetHeard(bool music, bool heard);
    // Applies the level again after the music or effects switch changed.
    void ApplySoundSwitches();

private:
    bool levelPicked_ = false;  // the button was pressed this session
};

}  // namespace bakehouse
