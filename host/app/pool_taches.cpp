/*
 * A fixed set of threads takes tasks in order from one shared queue guarded by verrou_. lancer
 * queues a task and wakes one worker; the destructor raises arret_ and wakes all, and workers
 * leave only once the queue is empty.
 */
#include "app/pool_taches.hpp"

namespace moltra::app {

PoolTaches::PoolTaches(std::size_t nombre) {
  for (std::size_t i = 0; i < nombre; ++i) fils_.emplace_back([this] { boucle(); });
}

PoolTaches::~PoolTaches() {
  {
    std::lock_guard<std::mutex> garde(verrou_);
    arret_ = true;
  }
  signal_.notify_all();
  for (auto& f : fils_) f.join();
}

void PoolTaches::lancer(std::function<void()> tache) {
  {
    std::lock_guard<std::mutex> garde(verrou_);
    file_.push_back(std::move(tache));
  }
  signal_.notify_one();
}

void PoolTaches::boucle() {
  for (;;) {
    std::function<void()> tache;
    {
      std::unique_lock<std::mutex> garde(verrou_);
      signal_.wait(garde, [this] { return arret_ || !file_.empty(); });
      // The queue can be empty here only after a stop, so queued tasks still run first.
      if (file_.empty()) return;
      tache = std::move(file_.front());
      file_.pop_front();
    }
    // An exception must never escape a worker thread.
    try {
      tache();
    } catch (...) {
    }
  }
}

}  // namespace moltra::app
