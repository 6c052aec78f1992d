#pragma once
// The kinds of the timed x2 bonus, as SaveData::PowerUp holds them.

namespace bakehouse {

enum PowerUpKind : int {
    ProductionBonus = 0,  // producers bake twice the cookies
    DoughBonus = 1,       // mixers make twice the dough
    ClickBonus = 2,       // a tap credits its cookies and dough twice
    ExperienceBonus = 3,  // a tap earns twice the experience
    NoBonus = 4,
};

// How long a drawn bonus runs, in seconds of the game clock.
inline constexpr int PowerUpDurationSeconds = 900;

}  // namespace bakehouse
