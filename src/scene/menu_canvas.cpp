/*
 * Builds the menu sheet with its tiles and the screens behind them, then ties the menu to the game
 * screen, shop, sounds, bonus offers and back navigation. The five items are numbered 0 to 4 as
 * market, prestige, achievements, daily and information, and the tiles, animators and back entries
 * all rely on that one order. Some screens are created here; the game, shop, achievement and daily
 * screens and the start-up object are looked up in the scene, so they have to exist beforehand to
 * be wired. Callbacks hold references to the components, which must therefore live as long as the
 * buttons that use them.
 */
#include "scene/menu_canvas.hpp"

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "economy/ad_manager.hpp"
#include "economy/offline_screen_ui.hpp"
#include "economy/shop_screen_ui_mechanics.hpp"
#include "progress/achievement_screen_ui.hpp"
#include "progress/event_screen_ui.hpp"
#include "scene/dialog_frame.hpp"
#include "scene/menu_screens.hpp"
#include "scene/screen_layout.hpp"
#include "scene/ui.hpp"
#include "screens/back_navigation.hpp"
#include "screens/game_screen_ui.hpp"
#include "screens/game_screen_ui_mechanics.hpp"
#include "screens/menu_screen_ui.hpp"
#include "screens/menu_screen_ui_mechanics.hpp"
#include "screens/settings_screen_ui.hpp"
#include "screens/settings_screen_ui_mechanics.hpp"
#include "screens/shop_screen_ui.hpp"
#include "services/sign_in_screen_ui.hpp"
#include "state/application_start.hpp"

namespace bakehouse::scene {
namespace {

using engine::Vec2;
using ui::palette::Chocolate;
using ui::palette::Crust;
using ui::palette::Paper;

// Anchor at the middle of the parent's top edge, from which a negative y leads down.
constexpr Vec2 Top{0.5f, 1};
// The sheet rises from the bottom bar and leaves the totals in sight.
constexpr float SheetShownY = 20;
constexpr float SheetHiddenY = -720;
constexpr Vec2 SheetSize{540, 720};
constexpr Vec2 TileSize{226, 176};
// Shared by the clips registered here, so the sheet and the item windows move at the same pace.
constexpr double ClipSeconds = 0.25;
constexpr float OffScreenRight = 560;

// Pairs a field of MenuScreenUIMechanics with the name of its sound object and its clip. The
// pointer to member lets one loop fill all the fields, and several sources may share a clip, as
// the claim and buy sounds do.
struct NamedSound {
    engine::Ref<engine::AudioSource> MenuScreenUIMechanics::*field;
    const char* name;
    const char* clip;
};

// The scene's sound sources, all of which the sound level sets, each on a root object of
// its name so every part of the scene reaches the same source.
constexpr std::array<NamedSound, 12> Sounds{{
    {&MenuScreenUIMechanics::OpenAudio, "OpenAudio", "tab"},
    {&MenuScreenUIMechanics::BuyAudio, "BuyAudio", "buy"},
    {&MenuScreenUIMechanics::SellCookieAudio, "SellCookieAudio", "sell"},
    {&MenuScreenUIMechanics::BGMAudio, "BGMAudio", "music"},
    {&MenuScreenUIMechanics::CookieAudio, "CookieAudio", "chime"},
    {&MenuScreenUIMechanics::ButtonBuy1, "ButtonBuy1", "chime"},  // the claim buttons
    {&MenuScreenUIMechanics::ButtonBuy2, "ButtonBuy2", "buy"},
    {&MenuScreenUIMechanics::ButtonBuy3, "ButtonBuy3", "buy"},
    {&MenuScreenUIMechanics::ChangeTab, "ChangeTab", "tab"},
    {&MenuScreenUIMechanics::LevelUp, "LevelUp", "levelup"},
    {&MenuScreenUIMechanics::Notification, "Notification", "notification"},
    {&MenuScreenUIMechanics::OpenWindow, "OpenWindow", "open"},
}};

// Makes a clip with a single track that lasts ClipSeconds, so the key times should lie between 0
// and that length.
engine::AnimationClip Clip(std::string name, std::string target, engine::AnimatedProperty property,
                           std::vector<engine::Keyframe> keys) {
    return {std::move(name), ClipSeconds, {{std::move(target), property, std::move(keys)}}};
}

// The names registered here are the ones by which the animations are played, so renaming one means
// changing its user as well.
void RegisterMenuClips(engine::Scene& scene) {
    using engine::AnimatedProperty;
    scene.RegisterClip(Clip("MenuOpen", "MenuSheet", AnimatedProperty::PositionY,
                            {{0, SheetHiddenY}, {ClipSeconds, SheetShownY}}));
    scene.RegisterClip(Clip("MenuClose", "MenuSheet", AnimatedProperty::PositionY,
                            {{0, SheetShownY}, {ClipSeconds, SheetHiddenY}}));
    // A nod of the sheet when an item opens or closes; it also settles a sheet whose
    // rise the nod replaced.
    for (const char* nod : {"MenuOpenWithItem", "MenuCloseWithItem"}) {
        // Shrinks the sheet to 98 % at 0.125 s and brings it back to full size at 0.25 s.
        engine::AnimationClip clip = Clip(nod, "MenuSheet", AnimatedProperty::Scale,
                                          {{0, 1}, {ClipSeconds / 2, 0.98f}, {ClipSeconds, 1}});
        // A single key at time 0 puts the sheet at its shown height for the whole clip. Clip makes
        // only one track, so this second one is added by hand.
        clip.tracks.push_back({"MenuSheet", AnimatedProperty::PositionY, {{0, SheetShownY}}});
        scene.RegisterClip(std::move(clip));
    }
    // Each item's window slides in from the right and out again.
    for (const char* item : {"Market", "Prestige", "Trophy", "Daily", "Information"}) {
        // Yields names such as MarketCanvasOpen and MarketCanvasClose. The achievements go by
        // Trophy here, not by their tile's label. The target is called Window in all five, because
        // each canvas has its own animator to find it under.
        const std::string name(item);
        scene.RegisterClip(
            Clip(name + "CanvasOpen", "Window", AnimatedProperty::PositionX, {{0, OffScreenRight}, {ClipSeconds, 0}}));
        scene.RegisterClip(
            Clip(name + "CanvasClose", "Window", AnimatedProperty::PositionX, {{0, 0}, {ClipSeconds, OffScreenRight}}));
    }
}

// Fills two columns row by row from the top left. Index 3 is column 1 of row 1: x is 121, and y is
// 28 + 88 + 190 = 306 below the header. The steps of 242 across and 190 down leave gaps of 16 and
// 14 between tiles of 226 by 176.
Vec2 TileCentre(int index) {
    const int column = index % 2;
    const int row = index / 2;
    return {column == 0 ? -121.0f : 121.0f, -DIALOG_HEADER_HEIGHT - 28 - TileSize.y / 2 - static_cast<float>(row) * 190};
}

// Returns the button rather than the tile, since callers store the button and can reach the tile
// through its gameObject().
engine::Button& AddTile(engine::GameObject& sheet, const std::string& name, const std::string& label, int index,
                        std::function<void()> onClick) {
    engine::GameObject& tile = ui::Add(sheet, name, TileCentre(index), TileSize, Top);
    ui::AddPanel(tile, Paper, 22);
    auto& button = tile.AddComponent<engine::Button>();
    button.AddListener(std::move(onClick));
    ui::AddText(tile, "Label", label, 22, {0, -58}, {TileSize.x - 16, 34}, Chocolate).bold = true;
    return button;
}

engine::Image& AddIcon(engine::GameObject& tile, const std::string& sprite) {
    return ui::AddImage(ui::Add(tile, "Icon", {0, 20}, {96, 96}), sprite);
}

// Hidden through its image while the object stays active, so showing the dot only takes enabling
// the image.
engine::Image& AddDot(engine::GameObject& tile) {
    engine::Image& dot = ui::AddImage(ui::Add(tile, "Dot", {-20, -20}, {34, 34}, {1, 1}), "notification_dot");
    dot.enabled = false;
    return dot;
}

// What sets one menu item apart, with pointers to members for its sprite list and its toggle, so
// that a single loop can build all the tiles.
struct MenuItemLook {
    std::vector<std::string> MenuScreenUI::*sprites;
    const char* name;
    const char* label;
    void (MenuScreenUI::*toggle)();
    bool withDot;
};

// Fills the lists of `menu` and `sound` as it creates the tiles. An item's place in those lists is
// its number, so the order of creation matters.
void BuildSheet(engine::GameObject& canvas, MenuScreenUI& menu, MenuScreenUIMechanics& sound) {
    engine::GameObject& sheet = ui::Add(canvas, "MenuSheet", {0, SheetShownY}, SheetSize);
    ui::AddPanel(sheet, Crust, 30);
    ui::AddText(sheet, "Title", "Menu", 34, {0, -DIALOG_HEADER_HEIGHT / 2 - 4}, {300, 50}, Paper, engine::TextAlign::Center,
                Top)
        .bold = true;
    menu.Anim = &sheet.AddComponent<engine::Animator>();

    // This order must match itemCanvases in BuildMenuCanvas and kItemToggles in WireBack; moving
    // an item in one place only would make its tile, animation and back entry disagree.
    const std::array<MenuItemLook, 5> items{{
        {&MenuScreenUI::MarketMenuSprite, "menu_market", "Market", &MenuScreenUI::ToggleCookieMarketScreenCanvas, false},
        {&MenuScreenUI::PrestigeMenuSprite, "menu_prestige", "Prestige", &MenuScreenUI::TogglePrestigeScreenCanvas,
         false},
        {&MenuScreenUI::TrophyMenuSprite, "menu_trophy", "Achievements", &MenuScreenUI::ToggleAchievementScreenCanvas,
         true},
        {&MenuScreenUI::DailyMenuSprite, "menu_daily", "Daily", &MenuScreenUI::ToggleEventScreenCanvas, true},
        {&MenuScreenUI::InfoMenuSprite, "menu_info", "Information", &MenuScreenUI::ToggleInfoScreenCanvas, false},
    }};
    for (std::size_t i = 0; i < items.size(); ++i) {
        const MenuItemLook& item = items[i];
        const std::string idle = item.name;
        // Index 0 is the idle look and index 1 the open one, such as "menu_market" and
        // "menu_market_on".
        menu.*item.sprites = {idle, idle + "_on"};
        // The toggle is copied into the callback because `items` is a local array that is gone
        // when the button is pressed.
        engine::Button& tile = AddTile(sheet, std::string(item.label) + "Item", item.label, static_cast<int>(i),
                                       [&menu, toggle = item.toggle] { (menu.*toggle)(); });
        menu.MenuButtons.emplace_back(&tile);
        menu.MenuImage.emplace_back(&AddIcon(tile.gameObject(), idle));
        if (item.withDot) {
            // Only items 2 and 3 have a dot, so anything other than the achievements means daily
            // here. A third item with a dot would need a case of its own.
            auto& dots = i == 2 ? menu.AchievementNotification : menu.EventNotification;
            dots.emplace_back(&AddDot(tile.gameObject()));
        }
    }
    menu.MenuImageColors = {ui::palette::White, ui::palette::White};

    // Takes the sixth place, row 2 on the right. It opens no screen and so is not in `items`; it
    // does get a MenuButtons entry but none in MenuImage, which leaves those lists with six and
    // five entries.
    engine::Button& volume = AddTile(sheet, "SoundItem", "Sound", 5, [&sound] { sound.ToggleVolumeOnClick(); });
    menu.MenuButtons.emplace_back(&volume);
    // The three icons lie on top of one another in one tile. Their order fixes the indices in
    // VolumeImages: 0 mute, 1 full, 2 half.
    for (const char* sprite : {"volume_mute", "volume_full", "volume_half"}) {
        engine::Image& image = AddIcon(volume.gameObject(), sprite);
        // AddIcon names each of them "Icon", so they are renamed to be told apart.
        image.gameObject().SetName(sprite);
        sound.VolumeImages.emplace_back(&image);
    }
}

void WireSounds(engine::Scene& scene, MenuScreenUIMechanics& sound) {
    // Silent until the start-up applies the saved level: the music starts with the scene,
    // and a muted player must not hear it.
    for (const NamedSound& named : Sounds) {
        engine::AudioSource& source = ui::SceneSound(scene, named.name, named.clip);
        source.SetVolume(0);
        sound.*named.field = &source;
    }
    // Has to follow the loop, which is what sets BGMAudio.
    sound.BGMAudio->loop = true;
    sound.BGMAudio->playOnAwake = true;
}

// Makes a screen's close button go through the menu. The old listeners are removed first, because
// one press would otherwise run both the screen's own closing and the menu's toggle. A screen that
// is absent, or has no close button, is left alone.
void RebindClose(ScreenUI* screen, std::function<void()> onClose) {
    if (!screen) return;
    engine::GameObject* close = screen->gameObject().FindChild("CloseButton");
    auto* button = close ? close->GetComponent<engine::Button>() : nullptr;
    if (!button) return;
    button->RemoveAllListeners();
    button->AddListener(std::move(onClose));
}

// Every screen and dialog that "back" can close, each the way its own close button does.
void WireBack(BackNavigation& back, MenuScreenUI& menu, OfflineScreenUI& offline, SignInScreenUI& signIn,
              const std::array<engine::GameObject*, 5>& itemCanvases) {
    // Describes a screen that has its own viewed flag. ToggleCanvas would open a closed screen, so
    // the close action is only right while the test before it returns true.
    auto viewed = [](ScreenUI& screen) {
        return BackNavigation::Closable{screen.screenCanvas, [&screen] { return screen.isCanvasCurrentlyViewed; },
                                        [&screen] { screen.ToggleCanvas(); }};
    };
    // The offline screen is judged by whether its canvas is enabled and closes through its own
    // method, so `viewed` does not fit it.
    back.closables.push_back({offline.OfflineScreenCanvas,
                              [&offline] { return offline.OfflineScreenCanvas && offline.OfflineScreenCanvas->enabled; },
                              [&offline] { offline.CloseOfflineCanvas(); }});
    back.closables.push_back(viewed(signIn));
    // The settings screen is looked up because BuildInformationCanvas creates it without handing
    // it out.
    if (auto* settings = back.scene().FindObjectOfType<SettingsScreenUI>()) {
        BackNavigation::Closable page = viewed(*settings);
        // An import waiting for its confirmation is the first thing back takes away.
        page.close = [settings] {
            // Fetched at the press, so the answer reflects the import's state at that moment. With
            // an import waiting, the first back drops it and the next one closes the page.
            SettingsScreenUIMechanics* mechanics = settings->settingsScreenUIMechanics.get();
            if (mechanics && mechanics->IsImportWaiting())
                mechanics->ForgetWaitingImport();
            else
                settings->ToggleCanvas();
        };
        back.closables.push_back(std::move(page));
    }
    using Toggle = void (MenuScreenUI::*)();
    static constexpr Toggle kItemToggles[] = {
        &MenuScreenUI::ToggleCookieMarketScreenCanvas, &MenuScreenUI::TogglePrestigeScreenCanvas,
        &MenuScreenUI::ToggleAchievementScreenCanvas, &MenuScreenUI::ToggleEventScreenCanvas,
        &MenuScreenUI::ToggleInfoScreenCanvas};
    // The index is copied into the callback and is also the item's number. A missing screen is
    // skipped without shifting the rest: with no achievements, daily is still 3.
    for (std::size_t id = 0; id < itemCanvases.size(); ++id) {
        if (!itemCanvases[id]) continue;
        back.closables.push_back({itemCanvases[id]->GetComponent<engine::Canvas>(),
                                  [&menu, id] { return menu.IsItemSelected(static_cast<int>(id)); },
                                  [&menu, toggle = kItemToggles[id]] { (menu.*toggle)(); }});
    }
    back.closables.push_back({menu.MenuScreenCanvas, [&menu] { return menu.isMenuBeingViewed; },
                              [&menu] { menu.ToggleMenuScreenCanvas(false); }});
    // Reads the link that BuildMenuCanvas sets on the menu, so the shop gets an entry only if it
    // was connected before this call.
    if (ShopScreenUI* shop = menu.shopScreenUI.get())
        back.closables.push_back({shop->ShopScreenCanvas, [shop] { return shop->isShopBeingViewed; },
                                  [shop] { shop->ToggleShopScreenCanvas(); }});
}

// Adds to the listeners a button already has; a missing object or one without a button is ignored.
void Bind(engine::GameObject* object, std::function<void()> onClick) {
    if (auto* button = object ? object->GetComponent<engine::Button>() : nullptr) button->AddListener(std::move(onClick));
}

}  // namespace

// Meant to run once per scene, after the screens it looks up. Those that are not there are
// skipped, and their links stay unset.
void BuildMenuCanvas(engine::Scene& scene) {
    RegisterMenuClips(scene);
    engine::GameObject& canvas = ui::AddCanvas(scene, "MenuCanvas", MENU_SORT_ORDER);
    auto& menu = canvas.AddComponent<MenuScreenUI>();
    auto& sound = canvas.AddComponent<MenuScreenUIMechanics>();
    menu.MenuScreenCanvas = canvas.GetComponent<engine::Canvas>();
    // The menu starts closed, although its sheet is built at the shown position.
    menu.MenuScreenCanvas->enabled = false;
    BuildSheet(canvas, menu, sound);
    WireSounds(scene, sound);
    // Must come after WireSounds, which creates the ChangeTab source.
    menu.MenuSounds = sound.ChangeTab;

    CookieMarketScreenUI& market = BuildMarketCanvas(scene, [&menu] { menu.ToggleCookieMarketScreenCanvas(); });
    PrestigeScreenUI& prestige = BuildPrestigeCanvas(scene, [&menu] { menu.TogglePrestigeScreenCanvas(); });
    SignInScreenUI& signIn = BuildSignInCanvas(scene);
    // The sign-in screen is built first because this page's button toggles it.
    engine::Canvas& information = BuildInformationCanvas(
        scene, [&menu] { menu.ToggleInfoScreenCanvas(); }, [&signIn] { signIn.ToggleCanvas(); });
    menu.cookieMarketScreenUI = &market;
    menu.prestigeScreenUI = &prestige;
    menu.signInScreenUI = &signIn;
    menu.OptionCanvas = &information;

    // The achievement and daily screens close through their menu items too, so that an
    // item shows its screen as open exactly while it is.
    auto* achievements = scene.FindObjectOfType<AchievementScreenUI>();
    auto* daily = scene.FindObjectOfType<EventScreenUI>();
    menu.achievementScreenUI = achievements;
    menu.eventScreenUI = daily;
    RebindClose(achievements, [&menu] { menu.ToggleAchievementScreenCanvas(); });
    RebindClose(daily, [&menu] { menu.ToggleEventScreenCanvas(); });
    // In item order. A screen that was not found keeps its place as null, so the others hold on to
    // their numbers.
    const std::array<engine::GameObject*, 5> itemCanvases{
        &market.gameObject(), &prestige.gameObject(), achievements ? &achievements->gameObject() : nullptr,
        daily ? &daily->gameObject() : nullptr, &information.gameObject()};
    // Adds an entry even for a missing canvas, which keeps the list's indices equal to the item
    // numbers.
    for (engine::GameObject* itemCanvas : itemCanvases)
        menu.MenuCanvasAmim.emplace_back(itemCanvas ? &itemCanvas->AddComponent<engine::Animator>() : nullptr);

    // Created before the offline canvas, which takes the offers as an argument.
    engine::GameObject& offersObject = scene.AddRoot("AdManager");
    auto& offers = offersObject.AddComponent<AdManager>();
    OfflineScreenUI& offline = BuildOfflineCanvas(scene, offers);

    if (auto* game = scene.FindObjectOfType<GameScreenUI>()) {
        game->menuScreenUI = &menu;
        offers.gameScreenUI = game;
        Bind(game->gameObject().FindChild("MenuButton"), [game] { game->ToggleMainMenuCanvas(); });
        // The id is read at the press, not now, so a later change to it takes effect.
        if (game->AdBonusButtonButton)
            game->AdBonusButtonButton->AddListener([&offers] { offers.ShowAdOnClick(offers.rewardedVideoPowerUpId); });
        // Fills the chime only where none has been set, so an earlier choice stays; the shop's
        // MenuSounds below follows the same rule.
        if (GameScreenUIMechanics* taps = game->gameScreenUIMechanics.get(); taps && !taps->ButtonChime)
            taps->ButtonChime = sound.CookieAudio;
    }
    if (auto* shop = scene.FindObjectOfType<ShopScreenUI>()) {
        shop->menuScreenUI = &menu;
        menu.shopScreenUI = shop;
        if (ShopScreenUIMechanics* pricing = shop->shopScreenUIMechanics.get(); pricing && !pricing->MenuSounds)
            pricing->MenuSounds = sound.BuyAudio;
    }
    // Gives the start-up the offline screen and the sound component, whose sources stay at volume
    // 0 until a level is applied.
    if (auto* start = scene.FindObjectOfType<ApplicationStart>()) {
        start->offlineScreenUI = &offline;
        start->menuScreenUIMechanics = &sound;
    }

    // Comes last because it reads the menu's shop link and looks up the settings screen, both of
    // which the steps above put in place.
    WireBack(canvas.AddComponent<BackNavigation>(), menu, offline, signIn, itemCanvases);
}

}  // namespace bakehouse::scene
