/*
 * Decides when the game is loaded and saved, leaving the work itself to the persistence service.
 * OnAwake fetches the service that the later callbacks use without a null check, and one timer
 * paces the periodic saves.
 */
#include "game/persistence/GamePersistenceController.h"

#include "engine/content/TypeDescription.h"

namespace Larkspur::Persistence {

void GamePersistenceController::OnAwake() {
    persistenceService = PersistenceService::GetInstance();
    // Clearing comes before the saved-game check, so a wiped save is not loaded again.
    if (clearSaveDataOnStartInEditor && GetWorld().AuthoringMode()) {
        ClearAllSaveData();
    }
    if (persistenceService->HasSavedGame()) {
        persistenceService->LoadGame();
    }
}

void GamePersistenceController::Update() {
    saveTimer += GetWorld().GetTime().UnscaledDeltaTime();
    if (saveTimer >= saveGamePeriodInSeconds) {
        // Subtracting keeps the overshoot: at a period of 30, a timer of 30.5 restarts from 0.5,
        // so the saves do not drift later.
        saveTimer -= saveGamePeriodInSeconds;
        persistenceService->SaveGame();
    }
}

void GamePersistenceController::OnApplicationPause(bool paused) {
    if (paused) {
        persistenceService->SaveGame();
        // The pause has just saved, so the next periodic save is a full period away.
        saveTimer = 0;
    }
}

void GamePersistenceController::ClearAllSaveData() {
    persistenceService->ClearAllData();
    saveTimer = 0;
    Engine::LogInfo("Saved Data Cleared", this);
}

void GamePersistenceController::Describe(Engine::Content::TypeDescription<GamePersistenceController>& d) {
    d.Field("clearSaveDataOnStartInEditor", &GamePersistenceController::clearSaveDataOnStartInEditor);
    d.Field("saveGamePeriodInSeconds", &GamePersistenceController::saveGamePeriodInSeconds);
}

} // namespace Larkspur::Persistence
