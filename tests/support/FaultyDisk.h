#pragma once

// A disk under the real SQLite that fills up, or stops the process in the middle of a save, when a
// test says so. It wraps SQLite's own file layer and is the default one while it lives, so the
// store runs unchanged on top of it and every byte still reaches the real file.

class FaultyDisk {
public:
    FaultyDisk();
    ~FaultyDisk();  // SQLite's own file layer is the default again
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    // While full, every write of bytes fails as on a disk without space.
    void SetFull(bool full);
    // The n-th write operation from now (a write or a sync; 1 = the next) kills the process with
    // SIGKILL before it reaches the file, as kill -9 would at that moment.
    void KillAtWrite(int n);
    // Write operations since the disk was put in place.
    int Writes() const;
};
