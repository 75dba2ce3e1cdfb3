#include "app/SaveNotice.h"

#include "runtime/SqliteStore.h"

std::string_view SaveNotice::Text(const SqliteStore* store, double now) {
    if (!_shownSince && store && store->FailedCommits() > 0) {
        _shownSince = now;
        _text = "Progress could not be saved (" + store->LastWriteProblem() +
                "). It is kept and saved at the next chance.";
    }
    if (!_shownSince || now - *_shownSince >= ShownFor) return {};
    return _text;
}
