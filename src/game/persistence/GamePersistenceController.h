// Loads the save at start, saves every saveGamePeriodInSeconds of unscaled time and whenever the
// application is paused (the desktop delivers closing the game as a pause before the exit).
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "game/foundation/MonoSingleton.h"
#include "game/persistence/PersistenceService.h"

namespace Larkspur::Persistence {

class GamePersistenceController : public MonoSingleton<GamePersistenceController> {
public:
    static void Describe(Engine::Content::TypeDescription<GamePersistenceController>& d);

    bool clearSaveDataOnStartInEditor = false; // honoured only in authoring mode
    float saveGamePeriodInSeconds = 30;

    // Wipes the save in memory and on disk and restarts the autosave period.
    void ClearAllSaveData();
    float SaveTimer() const { return saveTimer; }

protected:
    void OnAwake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    PersistenceService* persistenceService = nullptr;
    float saveTimer = 0;
};

} // namespace Larkspur::Persistence
