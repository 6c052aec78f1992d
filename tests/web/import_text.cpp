// The desktop game taking a save text exported by the page, as a player does: the whole
// scene built headless on a fresh data folder, the text on the clipboard, the settings page
// opened from the menu and Import save and Confirm import pressed. Prints the settings
// page's line and the saved game (see save_summary.hpp) as one line of JSON; exit status 1
// when the game did not take the text.
//   bakehouse_import_text DATA_FOLDER TEXT_FILE

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/desktop.hpp"
#include "engine/platform.hpp"
#include "engine/scene.hpp"
#include "scene/build_scene.hpp"
#include "screens/menu_screen_ui.hpp"
#include "screens/settings_screen_ui.hpp"
#include "state/application_start.hpp"
#include "state/durable_file.hpp"
#include "state/save_codec.hpp"
#include "state/save_writer.hpp"
#include "state/serialization_manager.hpp"
#include "support/fake_clocks.hpp"
#include "support/tap.hpp"
#include "web/save_summary.hpp"

namespace bakehouse {
namespace {

std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

int Import(const char* folder, const char* textFile) {
    std::ifstream in(textFile, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    engine::DataFolder::Set(folder);
    engine::Desktop::SetClipboardText(text);

    // Frames of a tenth of a second on a clock of the program's own, so that start-up and the
    // routines run as fast as the machine allows.
    engine::FakeEngineClock clock;
    engine::Scene scene(clock);
    const auto frames = [&](int count) {
        for (int frame = 0; frame < count; ++frame) {
            clock.Advance(0.1);
            scene.Update();
            SaveWriter::WaitUntilWritten(60);
        }
    };
    BuildScene(scene);
    scene.Begin();
    for (int frame = 0; frame < 600 && !ApplicationStart::isApplicationStarted; ++frame) frames(1);
    if (!ApplicationStart::isApplicationStarted) {
        std::fputs("the game did not start\n", stderr);
        return 1;
    }
    const auto press = [&](const char* root, const char* button) {
        testing::TapCentreOf(scene, *scene.Find(root)->FindChild(button));
        frames(5);
    };
    press("GameCanvas", "MenuButton");
    scene.FindObjectOfType<MenuScreenUI>()->ToggleInfoScreenCanvas();
    frames(5);
    press("InformationCanvas", "OpenSettingsButton");
    press("SettingsCanvas", "ImportButton");
    const std::string offered = scene.FindObjectOfType<SettingsScreenUI>()->StatusText->text;
    // Confirmed, the game is saved at once: read before the bakery has baked much more.
    testing::TapCentreOf(scene, *scene.Find("SettingsCanvas")->FindChild("ImportButton"));
    frames(1);
    const std::string status = scene.FindObjectOfType<SettingsScreenUI>()->StatusText->text;
    if (!SaveWriter::WaitUntilWritten(60)) return 1;
    const auto saved = DecodeSaveData(ReadWholeFile(SerializationManager::SavePath("Save"), 1u << 26).bytes);
    if (!saved) {
        std::fputs("no save was written\n", stderr);
        return 1;
    }
    std::printf("{\"offered\": %s, \"status\": %s, \"saved\": %s}\n", Quoted(offered).c_str(), Quoted(status).c_str(),
                web_test::SummaryJson(*saved).c_str());
    return status.starts_with("Imported ") ? 0 : 1;
}

}  // namespace
}  // namespace bakehouse

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fputs("usage: bakehouse_import_text DATA_FOLDER TEXT_FILE\n", stderr);
        return 2;
    }
    return bakehouse::Import(argv[1], argv[2]);
}
