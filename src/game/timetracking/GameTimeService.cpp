#include "game/timetracking/GameTimeService.h"

#include "engine/platform/IWallClock.h"
#include "game/persistence/JsonDataSerializer.h"
#include "game/persistence/PersistentDataStorage.h"
#include "game/persistence/SaveCipher.h"
#include "game/timetracking/DeviceTime.h"

#include <fmt/format.h>

namespace Larkspur::TimeTracking {

std::optional<GameTimeService::Data>
GameTimeService::ReadSavedRecord(const Engine::IFileStorage& storage,
                                 const Engine::IPreferenceStore& preferences) {
    const std::string file = Persistence::PersistenceService::SaveFileName();
    try {
        if (!storage.Exists(file)) {
            return std::nullopt;
        }
        const std::string text = storage.Read(file, Persistence::PersistentDataStorage::MaxFileBytes);
        if (text.empty()) {
            return std::nullopt;
        }
        // Either form, as the save store reads it; Base64 never begins with "{".
        const std::string json =
            text.front() == '{' ? text
                                : Persistence::SaveCipher::ReadFromPreferences(preferences).Decipher(text);
        Persistence::SaveTypeRegistry registry;
        Persistence::RegisterGameSaveTypes(registry);
        const Persistence::KeyToData records = Persistence::JsonDataSerializer(registry).Deserialize(json);
        if (const auto* stored = records.Find(PersistenceKey)) {
            if (const auto record = std::dynamic_pointer_cast<Data>(*stored)) {
                return *record;
            }
        }
    } catch (const std::exception&) {
        // An unreadable save is the game's to report, when it starts.
    }
    return std::nullopt;
}

void GameTimeService::OnInitialize() {
    persistenceService = Persistence::PersistenceService::GetInstance();
    savingSubscription = persistenceService->Saving.Subscribe([this] { OnSavingGame(); });
    LoadGame();
    Engine::LogInfo(fmt::format("[TIME CONTROLLER] Time since last session: {}", timeSinceLastSession), this);
}

void GameTimeService::LoadGame() {
    const auto record = persistenceService->GetData<Data>(PersistenceKey, nullptr);
    const Engine::DateTime now = GetWorld().WallClock().UtcNow();
    if (record) {
        // A boot clock reading that is negative or later than now (a damaged save) cannot be from
        // this boot: it is treated like one from before a restart.
        const double boot = DeviceTime::GetAndroidElapsedRealtime();
        const double saved = record->DeviceElapsedTime;
        const auto d = saved >= 0 && saved <= boot ? static_cast<float>(boot - saved) : 0.0f;
        timeSinceLastSession = d;
        if (d > 0) {
            // Same boot of the device as the save. Clamped: a saved game time near the end of the
            // calendar stays at its end instead of failing every start.
            gameTime = record->GameTime.AddSecondsClamped(d);
            return;
        }
        // The device restarted since the save (or less than a second passed): trust the wall clock.
        timeSinceLastSession = static_cast<float>(now.SecondsSince(record->GameTime));
    }
    gameTime = now;
}

Engine::DateTime GameTimeService::GameTime() const {
    return gameTime.AddSecondsClamped(GetWorld().GetTime().RealtimeSinceStartup());
}

void GameTimeService::OnSavingGame() {
    auto record = std::make_shared<Data>();
    record->GameTime = GameTime();
    record->DeviceElapsedTime = DeviceTime::GetAndroidElapsedRealtime();
    persistenceService->SetData(PersistenceKey, record);
}

void GameTimeService::OnApplicationPause(bool paused) {
    const auto now = static_cast<float>(GetWorld().GetTime().RealtimeSinceStartup());
    if (paused) {
        pauseStartedTime = now;
        return;
    }
    if (pauseStartedTime != 0) {
        const float duration = now - pauseStartedTime;
        Engine::LogInfo(fmt::format("[TIME CONTROLLER] Pause duration: {}", duration), this);
        GameUnpaused.Raise(duration);
    }
}

} // namespace Larkspur::TimeTracking
