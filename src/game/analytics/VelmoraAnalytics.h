#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/RegistryFwd.h"

namespace Velmora::Tracking {

// The one way the game reports level progress and named moments. The wrapper object initialises
// the analytics client once at its creation; the tracking calls are static and turn the game's
// calls into the client's progression and design events.
class VelmoraAnalytics final : public Component {
public:
    static void Describe(TypeBuilder<VelmoraAnalytics>& type);

    enum class ProgressEvent { Unknown = 0, Start = 1, Fail = 2, Complete = 3 };

    static constexpr const char* _notInitializedError = "Velmora Analytics not Initialized.";

    // The wrapper that initialised itself last; none once it is destroyed.
    static VelmoraAnalytics* Instance() { return _instance.Get(); }
    // Whether a live wrapper has initialised the client; may be asked with no wrapper alive.
    static bool IsInitialized();

    static void TrackProgress(ProgressEvent progressEvent, int level, std::string_view param1,
                              std::string_view param2);
    static void TrackLevelStart(int level, std::string_view param1, std::string_view param2);
    static void TrackLevelComplete(int level, std::string_view param1, std::string_view param2);
    static void TrackLevelFail(int level, std::string_view param1, std::string_view param2);
    static void TrackEvent(std::string_view eventName, std::initializer_list<std::string_view> parameters);
    static void TrackEvent(std::string_view eventName, float eventValue,
                           std::initializer_list<std::string_view> parameters);
    static void TrackShowShop();
    static void TrackOpenShop();
    static void TrackCloseShop();

protected:
    void OnCreate() override;

private:
    static void CheckInitialized();
    static std::string DesignId(std::string_view eventName,
                                std::initializer_list<std::string_view> parameters);

    static inline Ref<VelmoraAnalytics> _instance;
    bool _intitialized = false;
};

}  // namespace Velmora::Tracking
