/*
 * Puts a wrapper around SQLite's default VFS so that each successful file sync also schedules a
 * copy of the in-memory files to IndexedDB. Install registers the wrapper, Open lets the base
 * layer open the real file, and the shared method table forwards every call to it, with Sync
 * adding the write-back. Mount does the opposite copy, from IndexedDB into memory.
 */
#include "runtime/web/StoreSync.h"

#include <emscripten.h>
#include <sqlite3.h>

namespace {
using Callback = void (*)();

// The write-back starts once the current frame's work is done, so files SQLite makes and removes
// within one commit (its journal) have settled. One asked for while another runs is done once
// more after it, so the last commit is always kept.
// clang-format off
EM_JS(void, BrStoreWriteBack, (), {
    const sync = Module.brStoreSync || (Module.brStoreSync = {scheduled : false, running : false, again : false, done : 0});
    if (sync.running) {
        // Three requests during one run set the same flag, so they lead to a single further
        // write-back.
        sync.again = true;
        return;
    }
    if (sync.scheduled) return;
    sync.scheduled = true;
    setTimeout(() => {
        sync.scheduled = false;
        sync.running = true;
        FS.syncfs(false, (error) => {
            sync.running = false;
            if (error) console.error('belly-rumble: progress could not be kept in the browser: ' + error);
            else sync.done++;
            if (sync.again) {
                sync.again = false;
                _BrStoreWriteBackAgain();
            }
        });
    }, 0);
});

// `loaded` is called even when reading fails, after the error is logged, so startup goes on with
// whatever the folder holds.
EM_JS(void, BrStoreMount, (const char* folder, Callback loaded), {
    const path = UTF8ToString(folder);
    FS.mkdirTree(path);
    FS.mount(IDBFS, {}, path);
    FS.syncfs(true, (error) => {
        if (error) console.error('belly-rumble: kept progress could not be read: ' + error);
        getWasmTableEntry(loaded)();
    });
});

EM_JS(int, BrStoreSyncsDone, (), { return Module.brStoreSync ? Module.brStoreSync.done : 0; });
// clang-format on

sqlite3_vfs* base = nullptr;
// SQLite keeps the pointer it is given at registration, so this needs static lifetime.
sqlite3_vfs wrapper;

// An opened file is our methods' header followed by the base layer's file (kept 8-aligned).
struct alignas(8) SyncedFile {
    sqlite3_file file;
};
sqlite3_io_methods syncedMethods;
const sqlite3_io_methods* baseMethods = nullptr;

// SQLite allocates both parts as one block. With 4-byte pointers the header still takes 8 bytes,
// so the base file starts at offset 8.
sqlite3_file* Inner(sqlite3_file* file) {
    return reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + sizeof(SyncedFile));
}

int Sync(sqlite3_file* file, int flags) {
    const int result = baseMethods->xSync(Inner(file), flags);
    if (result == SQLITE_OK) BrStoreWriteBack();
    return result;
}

// A lambda without captures converts to the function pointer type of the field it is assigned to,
// so one macro fits methods with different arguments.
#define BR_FORWARD(name) [](sqlite3_file* f, auto... a) { return baseMethods->name(Inner(f), a...); }

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    sqlite3_file* inner = Inner(file);
    const int result = base->xOpen(base, name, inner, flags, outFlags);
    // SQLite calls xClose whenever pMethods is set, even after a failed open. Null therefore has
    // to be passed on as null, and a failed open that did set methods still gets the wrapper's.
    if (!inner->pMethods) {
        file->pMethods = nullptr;
        return result;
    }
    // Filled at the first successful open and shared by all later files, so the base layer must
    // use one method table for them.
    if (!baseMethods) {
        baseMethods = inner->pMethods;
        // Copying the whole table keeps iVersion, which tells SQLite which of the newer methods it
        // may call.
        syncedMethods = *baseMethods;
        syncedMethods.xClose = [](sqlite3_file* f) { return baseMethods->xClose(Inner(f)); };
        syncedMethods.xRead = BR_FORWARD(xRead);
        syncedMethods.xWrite = BR_FORWARD(xWrite);
        syncedMethods.xTruncate = BR_FORWARD(xTruncate);
        syncedMethods.xSync = Sync;
        syncedMethods.xFileSize = BR_FORWARD(xFileSize);
        syncedMethods.xLock = BR_FORWARD(xLock);
        syncedMethods.xUnlock = BR_FORWARD(xUnlock);
        syncedMethods.xCheckReservedLock = BR_FORWARD(xCheckReservedLock);
        syncedMethods.xFileControl = BR_FORWARD(xFileControl);
        syncedMethods.xSectorSize = BR_FORWARD(xSectorSize);
        syncedMethods.xDeviceCharacteristics = BR_FORWARD(xDeviceCharacteristics);
        syncedMethods.xShmMap = BR_FORWARD(xShmMap);
        syncedMethods.xShmLock = BR_FORWARD(xShmLock);
        syncedMethods.xShmBarrier = [](sqlite3_file* f) { baseMethods->xShmBarrier(Inner(f)); };
        syncedMethods.xShmUnmap = BR_FORWARD(xShmUnmap);
        syncedMethods.xFetch = BR_FORWARD(xFetch);
        syncedMethods.xUnfetch = BR_FORWARD(xUnfetch);
    }
    file->pMethods = &syncedMethods;
    return result;
}
}  // namespace

// Exported under a C name for the JavaScript callback above; no C++ code calls it, so without
// KEEPALIVE the linker could drop it.
extern "C" EMSCRIPTEN_KEEPALIVE void BrStoreWriteBackAgain() {
    BrStoreWriteBack();
}

void StoreSync::Mount(const char* folder, void (*loaded)()) {
    BrStoreMount(folder, loaded);
}

void StoreSync::Install() {
    // A second pass would find the wrapper as the default and make it its own base, and Open would
    // then call itself without end.
    if (base) return;
    base = sqlite3_vfs_find(nullptr);
    wrapper = *base;
    wrapper.zName = "belly-rumble-synced";
    // SQLite allocates this many bytes per file, so it must cover the header and the base layer's
    // part.
    wrapper.szOsFile = static_cast<int>(sizeof(SyncedFile)) + base->szOsFile;
    wrapper.xOpen = Open;
    // The 1 makes this the default VFS, used by connections that name none.
    sqlite3_vfs_register(&wrapper, 1);
}

int StoreSync::CompletedSyncs() {
    return BrStoreSyncsDone();
}
