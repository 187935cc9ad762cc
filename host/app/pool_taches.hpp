#pragma once
// A small fixed pool for async commands; blocking work (curl, probes) runs here.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace moltra::app {

class PoolTaches {
 public:
  explicit PoolTaches(std::size_t nombre = 4);
  ~PoolTaches();  // runs what is queued, then joins
  PoolTaches(const PoolTaches&) = delete;
  PoolTaches& operator=(const PoolTaches&) = delete;

  void lancer(std::function<void()> tache);

 private:
  void boucle();

  std::mutex verrou_;
  std::condition_variable signal_;
  std::deque<std::function<void()>> file_;
  bool arret_ = false;
  std::vector<std::thread> fils_;
};

}  // namespace moltra::app
