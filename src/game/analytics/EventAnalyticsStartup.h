// Starts the event analytics service on its first frame: checks, off the main thread, that events
// can be written (the file storage takes an append to the event file). When the check completes it
// only stores the service handle or logs why analytics is unavailable; nothing else reads either.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/platform/IFileStorage.h"
#include "engine/scene/Component.h"

#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace Larkspur::Analytics {

// The service's default application handle: where events go.
struct AnalyticsAppHandle {
    std::string eventFile; // its name in the file storage
};

class EventAnalyticsStartup : public Engine::Component {
public:
    static void Describe(Engine::Content::TypeDescription<EventAnalyticsStartup>&) {}

    ~EventAnalyticsStartup() override;
    std::optional<AnalyticsAppHandle> AnalyticsApp() const;
    // Waits for the check to complete (tools and tests).
    void WaitForCheck();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void CheckEventFile(Engine::IFileStorage& files);

    mutable std::mutex mutex;
    std::optional<AnalyticsAppHandle> analyticsApp;
    std::thread check;
};

// Starts the second analytics service, which only needs to be initialised.
class SecondaryAnalyticsStartup : public Engine::Component {
public:
    static void Describe(Engine::Content::TypeDescription<SecondaryAnalyticsStartup>&) {}

protected:
    void Awake() override;
};

} // namespace Larkspur::Analytics
