#pragma once
// A scene fixture whose game services are the scripted fake client `client`.

#include <memory>

#include "services/game_services_client.hpp"
#include "support/fake_game_services_client.hpp"
#include "support/scene_fixture.hpp"

namespace bakehouse::testing {

class GameServicesScene : public SceneFixture {
protected:
    std::shared_ptr<FakeGameServicesClient> client = std::make_shared<FakeGameServicesClient>();

    void SetUp() override {
        SceneFixture::SetUp();
        GameServices::UseClient(client);
    }
};

}  // namespace bakehouse::testing
