// Entry point: the shared LAN state, the dispatch, the declared configuration
// (built on its own thread with an 8 MiB stack), then the window on this thread.
#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>

#include "app/configuration.hpp"
#include "app/dispatch.hpp"
#include "app/fenetre.hpp"

namespace {

struct TravailConfiguration {
  std::optional<moltra::app::ConfigurationDeclaree> configuration;
};

void* construire(void* donnee) {
  auto* travail = static_cast<TravailConfiguration*>(donnee);
  try {
    travail->configuration = moltra::app::construire_configuration();
  } catch (...) {
    travail->configuration.reset();
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  moltra::app::Application application;
  moltra::lan::WifiRuntime runtime;
  moltra::app::PoolTaches pool;
  moltra::app::Contexte contexte{application, runtime, pool};

  TravailConfiguration travail;
  pthread_attr_t attributs;
  pthread_attr_init(&attributs);
  pthread_attr_setstacksize(&attributs, 8 * 1024 * 1024);
  pthread_t fil;
  const int code = pthread_create(&fil, &attributs, construire, &travail);
  pthread_attr_destroy(&attributs);
  if (code != 0) {
    std::fprintf(stderr, "unable to create thread with 8MiB stack: %s\n", std::strerror(code));
    return 101;
  }
  pthread_join(fil, nullptr);
  if (!travail.configuration) {
    std::fprintf(stderr, "the generated configuration failed during its creation\n");
    return 101;
  }

  if (auto erreur = moltra::app::executer_application(*travail.configuration, contexte, argc, argv)) {
    std::fprintf(stderr, "Erreur au démarrage de l'application MOLTRA: %s\n", erreur->c_str());
    return 101;
  }
  // The window is closed, so the application has ended: do not wait for async
  // commands (a download may take minutes) whose answers no page can receive.
  std::fflush(nullptr);
  std::_Exit(0);
}
