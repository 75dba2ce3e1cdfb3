/*
 * Puts a shim between SQLite and its default file layer. Opening a file through the shim stores
 * the real layer's record behind the shim's own, and the file methods then find that record and
 * pass their calls on. Writes and syncs are counted on the way, which is where a kill or a full
 * disk takes effect. SQLite calls these hooks as plain functions, so the settings live in one
 * file-wide state that the FaultyDisk object resets and registers. The disk must exist before the
 * database is opened and outlive its connections.
 */
#include "support/FaultyDisk.h"

#include <sqlite3.h>

#include <csignal>
#include <cstring>
#include <stdexcept>

namespace {

struct State {
    // Null while no FaultyDisk lives, so it also marks whether the place is taken.
    sqlite3_vfs* real = nullptr;
    sqlite3_vfs shim{};
    bool full = false;
    int writes = 0;
    int killAt = -1;  // in writes since the start; -1: never
};
State state;

// Our file record, with the real layer's own record right behind it.
struct ShimFile {
    // Must stay the first member: SQLite hands back a sqlite3_file pointer, which is cast to the
    // whole ShimFile.
    sqlite3_file base;
    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_file* RealOf(sqlite3_file* file) {
    return reinterpret_cast<ShimFile*>(file)->Real();
}

// Runs before the call is passed on, so the fatal write never reaches the file. A killAt of -1
// never matches, as the count only grows from zero.
void CountWrite() {
    ++state.writes;
    if (state.writes == state.killAt) raise(SIGKILL);
}

int Close(sqlite3_file* f) {
    return RealOf(f)->pMethods->xClose(RealOf(f));
}
int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    return RealOf(f)->pMethods->xRead(RealOf(f), buffer, amount, offset);
}
int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    // Counted before the full check, so a refused write still counts and can be the one that
    // kills.
    CountWrite();
    if (state.full) return SQLITE_FULL;
    return RealOf(f)->pMethods->xWrite(RealOf(f), buffer, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return RealOf(f)->pMethods->xTruncate(RealOf(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    CountWrite();
    return RealOf(f)->pMethods->xSync(RealOf(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return RealOf(f)->pMethods->xFileSize(RealOf(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return RealOf(f)->pMethods->xLock(RealOf(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return RealOf(f)->pMethods->xUnlock(RealOf(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return RealOf(f)->pMethods->xCheckReservedLock(RealOf(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return RealOf(f)->pMethods->xFileControl(RealOf(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return RealOf(f)->pMethods->xSectorSize(RealOf(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return RealOf(f)->pMethods->xDeviceCharacteristics(RealOf(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return RealOf(f)->pMethods->xShmMap(RealOf(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return RealOf(f)->pMethods->xShmLock(RealOf(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    RealOf(f)->pMethods->xShmBarrier(RealOf(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return RealOf(f)->pMethods->xShmUnmap(RealOf(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return RealOf(f)->pMethods->xFetch(RealOf(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    return RealOf(f)->pMethods->xUnfetch(RealOf(f), offset, page);
}

// SQLite's unix files all speak version 3 of the file methods.
const sqlite3_io_methods Methods = {3,
                                    Close,
                                    Read,
                                    Write,
                                    Truncate,
                                    Sync,
                                    FileSize,
                                    Lock,
                                    Unlock,
                                    CheckReservedLock,
                                    FileControl,
                                    SectorSize,
                                    DeviceCharacteristics,
                                    ShmMap,
                                    ShmLock,
                                    ShmBarrier,
                                    ShmUnmap,
                                    Fetch,
                                    Unfetch};

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* shim = reinterpret_cast<ShimFile*>(file);
    // The real layer gets its own VFS and opens into the trailing record, never into the shim's.
    const int code = state.real->xOpen(state.real, name, shim->Real(), flags, outFlags);
    // SQLite calls xClose after a failed open if pMethods is set, so the shim mirrors what the
    // real layer left there.
    shim->base.pMethods = shim->Real()->pMethods ? &Methods : nullptr;
    return code;
}

}  // namespace

FaultyDisk::FaultyDisk() {
    if (state.real) throw std::logic_error("one faulty disk at a time");
    state = State{};
    state.real = sqlite3_vfs_find(nullptr);
    state.shim = *state.real;
    // SQLite allocates this many bytes for a file record; both records must fit, or Real() would
    // point past the memory.
    state.shim.szOsFile = static_cast<int>(sizeof(ShimFile)) + state.real->szOsFile;
    state.shim.zName = "faulty-disk";
    state.shim.pNext = nullptr;
    state.shim.xOpen = Open;
    sqlite3_vfs_register(&state.shim, 1);
}

FaultyDisk::~FaultyDisk() {
    sqlite3_vfs_unregister(&state.shim);
    state.real = nullptr;
}

void FaultyDisk::SetFull(bool full) {
    state.full = full;
}

void FaultyDisk::KillAtWrite(int n) {
    // Turns the relative count into an absolute one: after 4 writes, n = 1 gives 5, and the next
    // write kills.
    state.killAt = state.writes + n;
}

int FaultyDisk::Writes() const {
    return state.writes;
}
