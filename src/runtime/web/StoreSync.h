#pragma once

// Keeps the browser's copy of the store: the store's folder is IndexedDB's file system, whose
// files live in memory until written back. Every time SQLite makes a commit durable (its sync of
// a file), the folder is written back to IndexedDB, one write-back at a time, so a reload or a
// later visit finds every committed value.
class StoreSync {
public:
    // Mounts `folder` on IndexedDB; `loaded` is called once the kept files are back in it.
    static void Mount(const char* folder, void (*loaded)());
    // Makes SQLite's default file layer write the folder back after each sync. Before the store opens.
    static void Install();
    // Write-backs finished so far (the test hook reports it).
    static int CompletedSyncs();
};
