/*
 * Turns the store's first failed commit into one message for the player, then stays silent.
 */
#include "app/SaveNotice.h"

#include "runtime/store/SqliteStore.h"

std::optional<std::string> SaveNotice::Take(const SqliteStore* store) {
    if (_told || !store || store->FailedCommits() == 0) return std::nullopt;
    _told = true;
    return "Progress could not be saved (" + store->LastWriteProblem() +
           ").\nIt is kept and saved at the next chance.";
}
