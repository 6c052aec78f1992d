#include "services/save_manager.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "engine/platform.hpp"
#include "services/play_services.hpp"
#include "state/application_start.hpp"
#include "state/date_time.hpp"
#include "state/kept_games.hpp"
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

// The hash of the cloud copy as this run last read or wrote it: a copy that hashes
// otherwise was written by someone else.
std::optional<std::uint64_t> knownCloudCopy;

using KeptGames::Fingerprint;

const bool registered = [] {
    engine::RegisterProcessReset([] {
        SaveManager::isCloudRecordRepaired = false;
        knownCloudCopy.reset();
    });
    return true;
}();

std::string CloudSaveName() {
    const PlayServices* services = PlayServices::Instance();
    return services ? services->cloudSaveName : std::string();
}

std::span<const std::uint8_t> TextSpan(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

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
    // The open has settled any conflict copies by now; what it left is read before anything
    // is written over it.
    GameServices::Client().ReadBinaryData(
        game, [self = engine::Ref<SaveManager>(this), game](RequestStatus read, std::vector<std::uint8_t> stored) {
            if (!self) return;
            if (read != RequestStatus::Success) {
                engine::Log::Warning("The cloud copy cannot be read before the commit; nothing is written over it.");
                self->SaveCallback(read);
                return;
            }
            self->CommitOver(game, stored);
        });
}

void SaveManager::CommitOver(const SavedGameHandle& game, const std::vector<std::uint8_t>& stored) {
    const bool ours = stored.empty() || (knownCloudCopy && *knownCloudCopy == Fingerprint(stored));
    if (!ours) {
        std::string error;
        SaveRepairs repairs;
        std::shared_ptr<SaveData> cloud = DecodePlayableSave(stored, &error, &repairs);
        SaveData& inPlay = SaveData::current();
        if (cloud && repairs.empty() && CloudRecordWins(inPlay, cloud.get())) {
            engine::Log::Info("Another device saved a longer game to the cloud; it is played on from here.");
            if (ApplicationStart::PutInPlay(cloud, "cloud-longer").ok()) knownCloudCopy = Fingerprint(stored);
            SaveCallback(RequestStatus::Success);
            return;
        }
        const KeptGames::Kept kept = GameServices::Client().KeepAside(
            game->name, {stored, cloud.get(), TextSpan(game->description)}, !cloud ? "unreadable" : repairs.empty() ? "shorter" : "damaged", &inPlay);
        if (!kept.ok()) {
            engine::Log::Error("The cloud copy another device wrote could not be kept; nothing is written over it.");
            SaveCallback(RequestStatus::InternalError);
            return;
        }
        if (cloud) engine::Log::Info("Another device saved a shorter game to the cloud; the game in play replaces it.");
    }
    std::vector<std::uint8_t> payload = SerializeState();
    const std::uint64_t written = Fingerprint(payload);
    const SavedGameUpdate update{"Last save : " + DateTime::Now().ToString(), Fingerprint(stored)};
    GameServices::Client().CommitUpdate(game, update, std::move(payload),
                                        [self = engine::Ref<SaveManager>(this), written](RequestStatus committed,
                                                                                         SavedGameHandle) {
                                            if (committed == RequestStatus::Success) knownCloudCopy = written;
                                            if (self) self->CommitEnded(committed);
                                        });
}

void SaveManager::CommitEnded(RequestStatus status) {
    // A commit refused because another device committed since the read (or one whose write
    // failed) is decided once more at once, over what is there now: two computers saving on
    // the same beat would otherwise refuse each other's commits beat after beat.
    if (status != RequestStatus::Success && !std::exchange(recommitting_, true)) return SaveToCloud();
    recommitting_ = false;
    SaveCallback(status);
}

void SaveManager::SaveCallback(RequestStatus status) {
    if (onSave) onSave(status);
}

void SaveManager::LoadFromCloud(ErrorCallback errorCallback, std::function<void()> done) {
    cloudRecordAsRead().reset();
    knownCloudCopy.reset();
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

void SaveManager::ForgetCloudCopy() { knownCloudCopy.reset(); }

std::vector<std::uint8_t> SaveManager::SerializeState() { return EncodeSaveData(SaveData::current()); }

namespace {

// Kept before the next commit replaces it; a copy that could not be kept stays unknown,
// so the commit tries again and writes nothing over it meanwhile.
void KeepRepairedCloudCopy(std::span<const std::uint8_t> data, const SaveRepairs& repairs) {
    SaveManager::isCloudRecordRepaired = true;
    const std::string name = CloudSaveName();
    KeptGames::Kept kept;
    kept.error = "no game services in the scene";
    if (!name.empty()) kept = GameServices::Client().KeepAside(name, {data, nullptr, std::nullopt}, "damaged", nullptr);
    if (kept.ok()) knownCloudCopy = Fingerprint(data);
    engine::Log::Error("The cloud copy had to be repaired (" + repairs.Describe() + "); it does not replace a readable "
                       "local save" + (kept.ok() ? ", and is kept." : ", and could not be kept: " + kept.error));
}

}  // namespace

void SaveManager::DeserializeState(std::span<const std::uint8_t> data) {
    if (!data.empty()) {
        std::string error;
        SaveRepairs repairs;
        if (auto record = DecodePlayableSave(data, &error, &repairs)) {
            if (repairs.empty())
                knownCloudCopy = Fingerprint(data);
            else
                KeepRepairedCloudCopy(data, repairs);
            // A copy of its members as they were read: the record in force gains play time
            // from the next production pass on.
            cloudRecordAsRead() = std::make_shared<const SaveData>(*record);
            SaveData::current(std::move(record));
        } else {
            // Unknown, so the next commit keeps it before writing over it.
            engine::Log::Warning("The cloud copy cannot be read (" + error + "); the record in force stays.");
        }
    }
    ApplicationStart::isCloudFileReady = true;
}

}  // namespace bakehouse
