/*
 * Nests transactions on the store's engine: the one at depth 0 is a real transaction, those within
 * it are savepoints. The engine holds the shared depth and one stack of undo steps, and each
 * Transaction remembers the depth and stack size it began at, so that it ends just its own part.
 */
#include "platform/store/engine.h"
#include "platform/store/store.h"
#include "platform/store/store_state.h"

namespace nv {

Transaction::Transaction(Store& store) : store_(store), depth_(store.engine().transactionDepth) {
    sql::Engine& connection = store_.engine();
    if (depth_ == 0)
        connection.begin();
    else
        connection.execute("SAVEPOINT nested");
    firstUndo_ = connection.undoSteps.size();
    ++connection.transactionDepth;
}

Transaction::~Transaction() {
    if (open_)
        rollBack();
}

void Transaction::commit() {
    sql::Engine& connection = store_.engine();
    // Inner ones end first: with one still open inside the outermost, transactionDepth is 2 where
    // depth_ + 1 is 1, and this throws.
    if (!open_ || connection.transactionDepth != depth_ + 1)
        throw StoreError("存檔作業已經結束,或其中還有未結束的作業");
    // When this throws, open_ is still true and the destructor rolls back.
    connection.execute(depth_ == 0 ? "COMMIT" : "RELEASE nested");
    open_ = false;
    connection.transactionDepth = depth_;
    // A nested commit leaves its undo steps on the stack, because a rollback further out must
    // still run them.
    if (depth_ == 0) {
        ++store_.state_->commits;
        connection.undoSteps.clear();
        connection.endGuards();
    }
}

void Transaction::onRollback(std::function<void()> undo) {
    // Outside a transaction nothing can be rolled back, and the step is dropped.
    if (store_.inTransaction())
        store_.engine().undoSteps.push_back(std::move(undo));
}

void Transaction::rollBack() noexcept {
    sql::Engine& connection = store_.engine();
    connection.transactionDepth = depth_;
    try {
        if (connection.isInTransaction()) {
            connection.execute(depth_ == 0 ? "ROLLBACK" : "ROLLBACK TO nested");
            if (depth_ > 0)
                connection.execute("RELEASE nested");
        }
    } catch (const StoreError& error) {
        // The journal stays, and whoever reads the file next completes the rollback from it.
        qWarning("%s", error.what());
    }
    if (depth_ == 0)
        connection.endGuards();
    // Newest first, down to the steps of the enclosing transactions, which stay.
    while (connection.undoSteps.size() > firstUndo_) {
        const auto undo = std::move(connection.undoSteps.back());
        connection.undoSteps.pop_back();
        undo();
    }
}

} // namespace nv
