#include "services/save_manager.hpp"

#include <string>
#include <utility>

#include "engine/platform.hpp"
#include "services/play_services.hpp"
#include "state/application_start.hpp"
#include "state/date_time.hpp"
#include "state/save_codec.hpp"
#include "state/save_data.hpp"

namespace bakehouse {

void SaveManager::OpenCloudSaveThen(OpenResponse response, ErrorCallback errorCallback) {
    PlayServices::Instance()->OpenCloudSave(
        [self = engine::Ref<SaveManager>(this), response](RequestStatus status, SavedGameHandle game) {
            if (self) (self.get()->*response)(status, game);
        },
        std::move(errorCallback));
}

void SaveManager::SaveToCloud(ErrorCallback errorCallback) {
    OpenCloudSaveThen(&SaveManager::OnSaveResponse, std::move(errorCallback));
}

void SaveManager::OnSaveResponse(RequestStatus status, const SavedGameHandle& game) {
    if (status != RequestStatus::Success) {
        SaveCallback(status);
        return;
    }
    const SavedGameUpdate update{"Last save : " + DateTime::Now().ToString()};
    GameServices::Client().CommitUpdate(game, update, SerializeState(),
                                        [self = engine::Ref<SaveManager>(this)](RequestStatus committed,
                                                                                SavedGameHandle) {
                                            if (self) self->SaveCallback(committed);
                                        });
}

void SaveManager::SaveCallback(RequestStatus status) {
    if (onSave) onSave(status);
}

void SaveManager::LoadFromCloud(ErrorCallback errorCallback) {
    OpenCloudSaveThen(&SaveManager::OnLoadResponse, std::move(errorCallback));
}

void SaveManager::OnLoadResponse(RequestStatus status, const SavedGameHandle& game) {
    if (status != RequestStatus::Success) {
        ApplicationStart::isCloudFileReady = true;
        if (onLoad) onLoad(status);
        return;
    }
    GameServices::Client().ReadBinaryData(
        game, [self = engine::Ref<SaveManager>(this)](RequestStatus read, std::vector<std::uint8_t> data) {
            if (self) self->LoadCallback(read, data);
        });
}

void SaveManager::LoadCallback(RequestStatus status, const std::vector<std::uint8_t>& data) {
    DeserializeState(data);
    if (onLoad) onLoad(status);
}

std::vector<std::uint8_t> SaveManager::SerializeState() { return EncodeSaveData(SaveData::current()); }

void SaveManager::DeserializeState(std::span<const std::uint8_t> data) {
    if (!data.empty()) {
        std::string error;
        if (auto record = DecodeSaveData(data, &error))
            SaveData::current(std::move(record));
        else
            engine::Log::Warning("The cloud copy cannot be read (" + error + "); the record in force stays.");
    }
    ApplicationStart::isCloudFileReady = true;
}

}  // namespace bakehouse
