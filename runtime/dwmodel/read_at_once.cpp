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
    // The models that read together: plain selects on the first such model's transaction object. A
    // script of one may destroy another (its window closed from a retrieveend): each is looked at only
    // while it lives, and one destroyed answers -1.
    Transaction* tx = nullptr;
    std::vector<AtOnce*> together;
    std::vector<std::weak_ptr<char>> lives;
    for (AtOnce& m : models) {
        if (!m.store->readsAtOnce() || (tx && m.store->tx_ != tx)) continue;
        tx = m.store->tx_;
        together.push_back(&m);
        lives.push_back(m.store->reader_->life);
    }
    std::vector<std::weak_ptr<char>> others;
    for (AtOnce& m : models)
        if (std::find(together.begin(), together.end(), &m) == together.end())
            others.push_back(m.store->reader_->life);
    auto alive = [&](size_t i) { return !lives[i].expired(); };
    // Each one up to its read, in turn; those that end before reading are answered now.
    std::vector<RetrieveStatement> statements(together.size());
    std::vector<std::unique_ptr<RetrievedRows>> sinks(together.size());
    for (size_t i = 0; i < together.size(); ++i) {
        together[i]->answer = -1;
        if (!alive(i)) continue;
        DataStore& ds = *together[i]->store;
        if (const std::optional<long> ended = ds.startRetrieve(together[i]->args, statements[i])) {
            if (alive(i)) together[i]->answer = *ended;
            continue;
        }
        sinks[i] = std::make_unique<RetrievedRows>(*ds.store_, nullptr, ds.reader_->readsEnded);
    }
    // The reads of those that still stand where their start left them: a later one's start may have
    // destroyed an earlier one, or ended its read (a retrieve, a reset, another definition).
    std::vector<Transaction::ReadAtOnce> reads;
    std::vector<size_t> reading;  // the place in `together` of each read
    for (size_t i = 0; i < together.size(); ++i) {
        if (!sinks[i]) continue;
        if (!alive(i) || statements[i].number != together[i]->store->reader_->readsEnded) {
            sinks[i].reset();
            if (alive(i)) together[i]->answer = together[i]->store->endRetrieve(statements[i], 0);
            continue;
        }
        Transaction::ReadAtOnce& r = reads.emplace_back();
        r.sql = statements[i].select;
        r.params = statements[i].params;
        r.sink = sinks[i].get();
        reading.push_back(i);
    }
    if (tx && !reads.empty() && !tx->readAtOnce(reads)) {
        for (Transaction::ReadAtOnce& r : reads) {
            r.code = tx->queryCells(r.sql, r.params, *r.sink);
            r.rows = tx->SQLNRows, r.dbCode = tx->SQLDBCode, r.error = tx->SQLErrText;
        }
    }
    // Their ends in turn, each with its own read's outcome on the transaction object. A script run by an
    // earlier end may have retrieved a later model again (that retrieve ended its read here) or destroyed
    // it.
    for (size_t k = 0; k < reads.size(); ++k) {
        const size_t i = reading[k];
        if (!alive(i)) continue;
        DataStore& ds = *together[i]->store;
        tx->takeOutcome(reads[k]);
        if (reads[k].code >= 0 && statements[i].number == ds.reader_->readsEnded) ds.store_->trim();
        together[i]->answer = ds.endRetrieve(statements[i], reads[k].code);  // no nested reports to read
    }
    // The others retrieve as they always do.
    size_t other = 0;
    for (AtOnce& m : models) {
        if (std::find(together.begin(), together.end(), &m) != together.end()) continue;
        m.answer = others[other++].expired() ? -1 : m.store->retrieve(m.args);
    }
}

}  // namespace vt::dw
