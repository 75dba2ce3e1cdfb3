// The browser version's entry point: the store's folder is brought back from IndexedDB, the
// navigation bridge is awaited, then the game starts and runs on the browser's animation frames.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <memory>

#include "app/web/WebGame.h"
#include "platform/Store.h"
#include "runtime/web/StoreSync.h"

namespace {
using Callback = void (*)();
std::unique_ptr<WebGame> game;

void Frame() {
    game->Frame();
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (event->hidden) game->PageHidden();
    return EM_FALSE;
}

// clang-format off
EM_JS(void, BrWaitForNavigation, (Callback ready), {
    globalThis.BrNavigation.ready.then(() => getWasmTableEntry(ready)(), (error) => {
        console.error('belly-rumble: the navigation library did not load: ' + error);
    });
});

// The page hears the game is running (its loading bar goes) or could not start.
EM_JS(void, BrReportStart, (int ok), { if (Module.onGameStart) Module.onGameStart(!!ok); });
// clang-format on

void StartGame() {
    game = std::make_unique<WebGame>();
    if (!game->Start()) {
        BrReportStart(0);
        return;
    }
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    BrReportStart(1);
    emscripten_set_main_loop(Frame, 0, 0);
}
}  // namespace

// Called by the page on the first touch, click or key after the page was hidden.
extern "C" EMSCRIPTEN_KEEPALIVE void BrResume() {
    if (game) game->Resume();
}

// The browser tests' view of the game.
extern "C" EMSCRIPTEN_KEEPALIVE const char* BrTestState() {
    return game ? game->StateText() : "{}";
}

// The browser tests keep a value through the game's own store, as progress is kept (the first
// lessons save nothing of their own), to see it come back after a reload.
extern "C" EMSCRIPTEN_KEEPALIVE void BrTestKeep(const char* key, int value) {
    Store::SetInt(key, value);
}

int main() {
    StoreSync::Mount(WebGame::StoreFolder, [] { BrWaitForNavigation(StartGame); });
    return 0;
}
