#pragma once

// The analytics service client. Events go to the runtime's analytics sink (JSON lines in
// analytics.jsonl in the data directory). The client needs no key: nothing leaves the machine.

#include <string_view>

// The service's own progression codes; Undefined is what an unknown game status maps to.
enum class ProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };

class AnalyticsClient {
public:
    AnalyticsClient() = delete;

    static void Initialize();
    static bool IsInitialized();
    // Play has started (once per run, after Initialize).
    static void StartPlay();

    // A progression event with one level name, or with three (the later ones may be empty).
    static void ProgressionEvent(ProgressionStatus status, std::string_view level1);
    static void ProgressionEvent(ProgressionStatus status, std::string_view level1, std::string_view level2,
                                 std::string_view level3);

    static void DesignEvent(std::string_view id);
    static void DesignEvent(std::string_view id, float value);
};
