// Retrieve at once: several models, for a window that fills many lists as it opens, each answered as its
// Retrieve would be, while the reads of those that read one plain select on one transaction object run at
// the same time, each on a connection and a thread of its own (Transaction::readAtOnce).
#include <algorithm>

#include "dwmodel/reader.h"
#include "dwmodel/storage.h"

namespace vt::dw {

// A model read at once with others raises no retrieverow; one whose owner watches every row reads alone.
bool DataStore::readsAtOnce() const {
    return tx_ && !def_->retrieve().empty() && !def_->retrieveAsNeeded() &&
           !(events_ && events_->watchesRows()) && readsOwnRowsOnly();
}

void DataStore::retrieveAtOnce(std::span<AtOnce> models) {
    // The models that read together: plain selects on the first such model's transaction object.
    Transaction* tx = nullptr;
    std::vector<AtOnce*> together;
    for (AtOnce& m : models) {
        if (!m.store->readsAtOnce() || (tx && m.store->tx_ != tx)) continue;
        tx = m.store->tx_;
        together.push_back(&m);
    }
    // Each one up to its read, in turn; those that end before reading are answered now.
    std::vector<RetrieveStatement> statements(together.size());
    std::vector<std::unique_ptr<RetrievedRows>> sinks(together.size());
    std::vector<Transaction::ReadAtOnce> reads;
    std::vector<size_t> reading;  // the place in `together` of each read
    for (size_t i = 0; i < together.size(); ++i) {
        DataStore& ds = *together[i]->store;
        if (const std::optional<long> ended = ds.startRetrieve(together[i]->args, statements[i])) {
            together[i]->answer = *ended;
            continue;
        }
        sinks[i] = std::make_unique<RetrievedRows>(*ds.store_, nullptr, ds.reader_->readsEnded);
        Transaction::ReadAtOnce& r = reads.emplace_back();
        r.sql = statements[i].select;
        r.params = statements[i].params;
        r.sink = sinks[i].get();
        reading.push_back(i);
    }
    if (tx && !tx->readAtOnce(reads)) {
        for (Transaction::ReadAtOnce& r : reads) {
            r.code = tx->queryCells(r.sql, r.params, *r.sink);
            r.rows = tx->SQLNRows, r.dbCode = tx->SQLDBCode, r.error = tx->SQLErrText;
        }
    }
    // Their ends in turn, each with its own read's outcome on the transaction object. A script run by an
    // earlier start or end may have retrieved a later model again: that retrieve ended its read here.
    for (size_t k = 0; k < reads.size(); ++k) {
        const size_t i = reading[k];
        DataStore& ds = *together[i]->store;
        tx->takeOutcome(reads[k]);
        if (reads[k].code >= 0 && statements[i].number == ds.reader_->readsEnded) ds.store_->trim();
        together[i]->answer = ds.endRetrieve(statements[i], reads[k].code);  // no nested reports to read
    }
    // The others retrieve as they always do.
    for (AtOnce& m : models)
        if (std::find(together.begin(), together.end(), &m) == together.end())
            m.answer = m.store->retrieve(m.args);
}

}  // namespace vt::dw
