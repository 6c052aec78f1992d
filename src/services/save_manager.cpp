/*
 * Moves the record in force to and from the cloud as a chain of asynchronous steps. Both
 * directions open the saved game through PlayServices; a save then encodes the record and commits
 * it, while a load reads the bytes, decodes them and makes the result current. A failed open cuts
 * the chain short and still reports its status to the listener. A load also sets
 * ApplicationStart::isCloudFileReady, which the start-up comparison polls.
 */
#include "services/save_manager.hpp"

#include <string>
#include <utility>

#include "engine/platform.hpp"
#include "services/play_services.hpp"
#include "state/application_start.hpp"
#include "state/date_time.hpp"
#include "state/playable_ranges.hpp"
#include "state/save_codec.hpp"
#include "state/save_data.hpp"

namespace bakehouse {
namespace {

// Built on first use, which also registers the reset once. The reset calls back into this
// function, so it must not run before the static has finished initialising.
std::shared_ptr<const SaveData>& cloudRecordAsRead() {
    static std::shared_ptr<const SaveData> record = [] {
        engine::RegisterProcessReset([] { cloudRecordAsRead().reset(); });
        return std::shared_ptr<const SaveData>();
    }();
    return record;
}

const bool registered = [] {
    engine::RegisterProcessReset([] { SaveManager::isCloudRecordRepaired = false; });
    return true;
}();

}  // namespace

bool SaveManager::isCloudRecordRepaired = false;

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

void SaveManager::LoadFromCloud(ErrorCallback errorCallback, std::function<void()> done) {
    // Cleared before the request, so a load that brings no readable record cannot leave the
    // previous load's copy behind.
    cloudRecordAsRead().reset();
    loadDone_ = std::move(done);
    OpenCloudSaveThen(&SaveManager::OnLoadResponse, std::move(errorCallback));
}

void SaveManager::OnLoadResponse(RequestStatus status, const SavedGameHandle& game) {
    if (status != RequestStatus::Success) {
        // DeserializeState, which otherwise sets this flag, is not reached on this path, and the
        // start-up comparison would go on waiting for it.
        ApplicationStart::isCloudFileReady = true;
        LoadEnded(status);
        return;
    }
    GameServices::Client().ReadBinaryData(
        game, [self = engine::Ref<SaveManager>(this)](RequestStatus read, std::vector<std::uint8_t> data) {
            if (self) self->LoadCallback(read, data);
        });
}

void SaveManager::LoadCallback(RequestStatus status, const std::vector<std::uint8_t>& data) {
    // Comes before LoadEnded, so that the listener and the completion callback find a decoded
    // record already in force.
    DeserializeState(data);
    LoadEnded(status);
}

void SaveManager::LoadEnded(RequestStatus status) {
    if (onLoad) onLoad(status);
    // Emptied before it is called, so it runs once and may itself start another load without
    // losing that load's callback.
    if (auto done = std::exchange(loadDone_, {})) done();
}

// The pointer is borrowed from the static holder: the next load or a process reset lets that
// record go, so callers should not store it.
const SaveData* SaveManager::CloudRecordAsRead() { return cloudRecordAsRead().get(); }

std::vector<std::uint8_t> SaveManager::SerializeState() { return EncodeSaveData(SaveData::current()); }

namespace {

void KeepRepairedCloudCopy(std::span<const std::uint8_t> data, const SaveRepairs& repairs) {
    SaveManager::isCloudRecordRepaired = true;
    PlayServices* services = PlayServices::Instance();
    std::string error = "no game services in the scene";
    // Without services there is no save name to pass, so the call is skipped and the text preset
    // above goes to the log.
    const bool kept = services && GameServices::Client().KeepAside(services->cloudSaveName, data, &error);
    engine::Log::Error("The cloud copy had to be repaired (" + repairs.Describe() + "); it does not replace a readable "
                       "local save" + (kept ? ", and is kept aside." : ", and could not be kept aside: " + error));
}

}  // namespace

void SaveManager::DeserializeState(std::span<const std::uint8_t> data) {
    if (!data.empty()) {
        std::string error;
        SaveRepairs repairs;
        if (auto record = DecodePlayableSave(data, &error, &repairs)) {
            // Runs before the record goes in force, because a later autosave commits to the same
            // saved game and can replace these bytes.
            if (!repairs.empty()) KeepRepairedCloudCopy(data, repairs);
            // A copy of its members as they were read: the record in force gains play time
            // from the next production pass on.
            cloudRecordAsRead() = std::make_shared<const SaveData>(*record);
            // Must follow the copy above, since the move gives the record away.
            SaveData::current(std::move(record));
        } else {
            engine::Log::Warning("The cloud copy cannot be read (" + error + "); the record in force stays.");
        }
    }
    ApplicationStart::isCloudFileReady = true;
}

}  // namespace bakehouse
