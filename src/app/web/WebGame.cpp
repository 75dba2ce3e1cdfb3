#include "app/web/WebGame.h"

#include <emscripten.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/GameWindow.h"
#include "game/characters/PlayerCharacter.h"
#include "game/flow/GameManager.h"
#include "game/food/Food.h"
#include "game/tutorial/MainTutorialManager.h"
#include "platform/Camera.h"
#include "platform/Navigation.h"
#include "platform/Screen.h"
#include "platform/Store.h"
#include "platform/Transform.h"
#include "platform/World.h"
#include "runtime/core/Host.h"
#include "runtime/data/DataLoader.h"
#include "runtime/web/StoreSync.h"

WebGame::WebGame() = default;
WebGame::~WebGame() = default;

bool WebGame::Start() {
    StoreSync::Install();
    HostOptions options;
    options.dataDirectory = StoreFolder;
    _host = std::make_unique<Host>(options);
    _loader = std::make_unique<DataLoader>(DataFolder);
    std::vector<LoadError> errors;
    const bool loaded =
        _loader->LoadAssetsAndTemplates(errors) && _loader->RegisterScenes(_host->Scenes(), errors);
    if (!loaded || !_host->Scenes().Has(0)) {
        std::fprintf(stderr, "error: belly-rumble: the game data has problems (see above)\n");
        return false;
    }
    _host->Scenes().LoadAdditive(0);
    if (!_loader->FailedScenes().empty()) {
        std::fprintf(stderr, "error: belly-rumble: a scene could not be built (see above)\n");
        return false;
    }
    WindowOptions window;
    // The browser paces the frames; the canvas fills the page, at the device's pixel ratio.
    window.capFrameRate = false;
    // Making the sound (the page's audio context, every sound synthesised) takes about a quarter
    // of a second: it waits until the game is on the screen (Frame). Nothing is heard before the
    // player's first touch anyway.
    window.sound = false;
    // clang-format off
    window.width = EM_ASM_INT({ return window.innerWidth; });
    window.height = EM_ASM_INT({ return window.innerHeight; });
    // clang-format on
    _window = std::make_unique<GameWindow>(*_host, window);
    return _window->Open();
}

void WebGame::Frame() {
    if (_framesTimed == SilentFrames) _window->OpenSound();
    const double start = emscripten_get_now();
    _window->Frame();
    _frameMilliseconds += emscripten_get_now() - start;
    ++_framesTimed;
}

void WebGame::PageHidden() {
    if (_window->Paused()) return;
    _window->SetPaused(true);
    _hiddenPause = true;
}

void WebGame::Resume() {
    if (!_hiddenPause) return;
    _hiddenPause = false;
    _window->SetPaused(false);
}

const char* WebGame::StateText() {
    static std::string text;
    const auto number = [](double v) { return std::to_string(v); };
    text = "{\"frame\":" + std::to_string(_host->FrameCount()) + ",\"time\":" + number(_host->Now());
    text += ",\"paused\":" + std::string(_window->Paused() ? "true" : "false");
    text += ",\"screen\":[" + std::to_string(Screen::Width()) + "," + std::to_string(Screen::Height()) + "]";
    const Camera* camera = Camera::Main();
    // Screen points count up from the bottom, in the canvas's pixels.
    const auto onScreen = [&](Vec3 world) {
        const Vec3 s = camera ? camera->WorldToScreenPoint(world) : Vec3{};
        return "[" + number(s.x) + "," + number(s.y) + "]";
    };
    if (const PlayerCharacter* player = PlayerCharacter::Instance()) {
        const Vec3 p = player->GetTransform().Position();
        text += ",\"player\":[" + number(p.x) + "," + number(p.y) + "," + number(p.z) + "]";
        text += ",\"playerOnScreen\":" + onScreen(p);
        // The nearest food still to be eaten, for tests that steer to it.
        const Food* nearest = nullptr;
        for (const Food* food : FindObjectsOfType<Food>()) {
            if (food->IsCollected()) continue;
            const Vec3 at = food->GetTransform().Position();
            if (!nearest || (at - p).Length() < (nearest->GetTransform().Position() - p).Length())
                nearest = food;
        }
        if (nearest) text += ",\"foodOnScreen\":" + onScreen(nearest->GetTransform().Position());
    }
    if (const MainTutorialManager* tutorial = MainTutorialManager::Instance())
        text += ",\"tutorialState\":" + std::to_string(static_cast<int>(tutorial->State()));
    text += ",\"tutorialDone\":" + std::to_string(Store::GetInt(GameManager::IOKey_IsTutorialDone, 0));
    text += ",\"storeSyncs\":" + std::to_string(StoreSync::CompletedSyncs());
    text += ",\"frameMilliseconds\":" + number(_frameMilliseconds) +
            ",\"framesTimed\":" + std::to_string(_framesTimed);
    // The navigation bridge answers: the floor under the middle of the arena, and a path from
    // there to a point beside it.
    if (NavMesh::HasMesh()) {
        NavMeshPath path;
        Vec3 ground;
        const bool sampled = NavMesh::SamplePosition(Vec3{}, ground);
        const bool found = sampled && NavMesh::CalculatePath(ground, ground + Vec3{3, 0, 3}, path);
        text += ",\"navigation\":{\"sampled\":" + std::string(sampled ? "true" : "false") +
                ",\"corners\":" + std::to_string(found ? path.CornerCount() : 0) + "}";
    }
    text += "}";
    return text.c_str();
}
