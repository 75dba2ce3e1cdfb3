/*
 * Makes a store in a temp folder the current one and remembers its predecessor, which the
 * destructor puts back.
 */
#include "support/TempStore.h"

#include <stdexcept>

TempStore::TempStore() : _previous(SqliteStore::Current()) {
    // A throw here comes before the install, so the previous store stays current.
    if (!_store.Open(_dir.Path())) throw std::runtime_error("cannot open a store in " + _dir.Path().string());
    SqliteStore::Install(&_store);
}

TempStore::~TempStore() {
    SqliteStore::Install(_previous);
}

void TempStore::Reopen() {
    _store.Close();
    if (!_store.Open(_dir.Path()))
        throw std::runtime_error("cannot reopen the store in " + _dir.Path().string());
}
