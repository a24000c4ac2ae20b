// GameTimeService: a game clock that survives restarts. Across runs it is carried forward by the
// device's boot clock rather than the wall clock, so changing the device's date neither shortens
// nor lengthens an absence; only after a reboot does it fall back to the wall clock.
//
// Reads its record once, in OnInitialize: the save must be loaded before it starts.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "engine/platform/IFileStorage.h"
#include "engine/platform/IPreferenceStore.h"
#include "game/foundation/MonoSingleton.h"
#include "game/persistence/PersistenceService.h"
#include "game/persistence/SaveArchive.h"

#include <filesystem>
#include <optional>

namespace Larkspur::TimeTracking {

class GameTimeService : public MonoSingleton<GameTimeService> {
public:
    static void Describe(Engine::Content::TypeDescription<GameTimeService>&) {}

    static constexpr const char* PersistenceKey = "GameTimeService";

    struct Data : Persistence::SaveRecord<Data> {
        static constexpr std::string_view Tag = "Larkspur.TimeTracking.GameTimeService+Data, Larkspur";
        Engine::DateTime GameTime;
        double DeviceElapsedTime = 0;
        void ReadWrite(Persistence::SaveArchive& archive) override {
            archive.Field("GameTime", GameTime);
            archive.Field("DeviceElapsedTime", DeviceElapsedTime);
        }
    };

    // The record of the last save in a data folder, read without starting the game: nothing is
    // logged, kept aside or written. None when there is no readable save or it holds no game time.
    // A host that simulates the device clocks uses it to start them no earlier than the save.
    static std::optional<Data> ReadSavedRecord(const Engine::IFileStorage& storage,
                                               const Engine::IPreferenceStore& preferences);

    // Raised when the application resumes after a pause, with the pause's length in seconds.
    Engine::Event<float> GameUnpaused;

    // The game time now: the game time at start plus the real seconds since start.
    Engine::DateTime GameTime() const;
    // Seconds between the last save of the previous run and this start; 0 on a first start.
    float TimeSinceLastSession() const { return timeSinceLastSession; }

protected:
    void OnInitialize() override;
    void OnApplicationPause(bool paused) override;

private:
    void LoadGame();
    void OnSavingGame();

    Persistence::PersistenceService* persistenceService = nullptr;
    Engine::Subscription savingSubscription;
    Engine::DateTime gameTime;
    float pauseStartedTime = 0;
    float timeSinceLastSession = 0;
};

} // namespace Larkspur::TimeTracking
