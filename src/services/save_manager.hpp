#pragma once
// Mirrors the record in force into the one cloud saved game while the player is signed
// in: loads it once at start-up, and commits it on every autosave. The payload is the
// local save's format, in memory.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "services/game_services_client.hpp"
#include "services/play_service_error.hpp"
#include "state/mono_singleton.hpp"
#include "state/save_data.hpp"

namespace bakehouse {

class SaveManager : public MonoSingleton<SaveManager> {
public:
    using StatusListener = std::function<void(RequestStatus)>;
    using ErrorCallback = std::function<void(PlayServiceError)>;

    // Optional listeners that hear the status of each cloud save and load.
    StatusListener onSave;
    StatusListener onLoad;

    // Commits the record as it stands once the saved game has opened and been read. When
    // another device wrote the saved game since this run last read or wrote it, the longer
    // game wins: a longer cloud game is put in play instead of committing (the game in play
    // kept first), a shorter one is kept in the cloud's kept games before the commit.
    void SaveToCloud(ErrorCallback errorCallback = {});
    // Puts the cloud copy in force if it holds a record; in every case the start-up's
    // cloud step is over afterwards, and then `done` runs.
    void LoadFromCloud(ErrorCallback errorCallback = {}, std::function<void()> done = {});

    // Set when the cloud record put in force at start-up had to be repaired (something
    // dropped, a value out of range such as a play time that is not a number): such a
    // record never replaces a readable local one. Its bytes are kept aside first.
    static bool isCloudRecordRepaired;

    static std::vector<std::uint8_t> SerializeState();
    // Puts the record in the payload in force. Empty or unreadable bytes, or a payload
    // that is not a SaveData, leave the record in force; bytes after the stream's end
    // are ignored.
    static void DeserializeState(std::span<const std::uint8_t> data);
    // The record of the last cloud load as it was read, before play went on changing the
    // record in force; null when that load brought none.
    static const SaveData* CloudRecordAsRead();
    // Forgets which cloud copy this run last read or wrote, so that the next commit treats
    // the copy there as another device's game: when the local game won over it.
    static void ForgetCloudCopy();

private:
    using OpenResponse = void (SaveManager::*)(RequestStatus, const SavedGameHandle&);
    // Opens the cloud save and hands the answer to `response` while this manager lives.
    void OpenCloudSaveThen(OpenResponse response, ErrorCallback errorCallback);
    void OnSaveResponse(RequestStatus status, const SavedGameHandle& game);
    void CommitOver(const SavedGameHandle& game, const std::vector<std::uint8_t>& stored);
    void CommitEnded(RequestStatus status);
    void SaveCallback(RequestStatus status);
    void OnLoadResponse(RequestStatus status, const SavedGameHandle& game);
    void LoadCallback(RequestStatus status, const std::vector<std::uint8_t>& data);
    void LoadEnded(RequestStatus status);

    std::function<void()> loadDone_;
    bool recommitting_ = false;
};

}  // namespace bakehouse
