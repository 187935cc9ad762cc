// The window "main" with its web view (GTK 3, WebKitGTK 4.1): the page is
// served from the embedded assets under moltra://app and reaches the host
// through one script message handler.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "app/adresses.hpp"
#include "app/fenetre.hpp"
#include "app/identite.hpp"
#include "app/pont.hpp"
#include "platform/dossiers.hpp"
#include "platform/processus.hpp"

#ifdef MOLTRA_FUMEE
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#endif

namespace moltra::app {

namespace {

// State shared by the handlers, made once in executer_application and never freed. jeton is the
// secret the bridge script carries; fil_principal is the GTK thread, which tells inline answers
// from pool-thread ones.
struct EtatFenetre {
  const ConfigurationDeclaree* configuration = nullptr;
  Contexte* contexte = nullptr;
  std::string jeton;
  std::thread::id fil_principal;
  WebKitWebView* vue = nullptr;  // weak: cleared by GObject when the view goes
};

// One pending answer: the reply handle and the context its value is made in.
struct Attente {
  // Holds its own references, taken in sur_message and released in envoyer_reponse.
  JSCContext* contexte_js;
  WebKitScriptMessageReply* reponse;
};

// Consumes the Attente: turns the result text from reponse_pont into a JS value in the message's
// context, replies, drops the value, the reply and the context, then deletes the struct. It must
// run once per Attente, on the main loop.
void envoyer_reponse(Attente* attente, const ResultatCommande& resultat) {
  const std::string texte = reponse_pont(resultat);
  JSCValue* valeur = jsc_value_new_from_json(attente->contexte_js, texte.c_str());
  // Replying after the view is gone is harmless: WebKit drops the reply.
  webkit_script_message_reply_return_value(attente->reponse, valeur);
  g_object_unref(valeur);
  webkit_script_message_reply_unref(attente->reponse);
  g_object_unref(attente->contexte_js);
  delete attente;
}

// Carries a copy of the result to the main loop, so it outlives the pool thread's call.
struct ReponseDifferee {
  Attente* attente;
  ResultatCommande resultat;
};

// The unique_ptr frees the struct once the answer is sent; G_SOURCE_REMOVE makes the idle source
// run only once.
gboolean envoyer_reponse_differee(gpointer donnee) {
  std::unique_ptr<ReponseDifferee> differee(static_cast<ReponseDifferee*>(donnee));
  envoyer_reponse(differee->attente, differee->resultat);
  return G_SOURCE_REMOVE;
}

#ifdef MOLTRA_FUMEE
// Smoke test only: an answer that comes from another thread half a second
// later, so that the test can destroy the view while it is pending.
bool differer_pour_fumee(const AppelPage& appel, const Repondre& repondre) {
  if (appel.nom != "fumee_differee") return false;
  // The thread holds its own copy of repondre; since it is not the main thread, the answer goes
  // through g_idle_add.
  std::thread([repondre] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    repondre(ResultatCommande::rien());
  }).detach();
  return true;
}
#endif

// Handler for the bridge channel. The Attente is made before any check, so every message, refused
// or accepted, gets exactly one reply; returning TRUE marks the message as handled.
gboolean sur_message(WebKitUserContentManager*, JSCValue* message,
                     WebKitScriptMessageReply* reponse, gpointer donnee) {
  auto* etat = static_cast<EtatFenetre*>(donnee);
  auto* attente = new Attente{JSC_CONTEXT(g_object_ref(jsc_value_get_context(message))),
                              webkit_script_message_reply_ref(reponse)};

  // Only the application's page in the top frame: the view must show our
  // origin and the message must carry the secret of the top-frame script.
  const char* uri = etat->vue != nullptr ? webkit_web_view_get_uri(etat->vue) : nullptr;
  // A value that cannot be turned into JSON gives nullptr and is refused; lire_appel is given
  // jeton, and a nullopt from it is refused the same way.
  char* json = jsc_value_to_json(message, 0);
  std::optional<AppelPage> appel = json != nullptr ? lire_appel(json, etat->jeton) : std::nullopt;
  g_free(json);
  // One refusal covers three cases: the view is gone (the weak pointer is null), the page is
  // outside the application's origin, or the call did not read.
  if (uri == nullptr || !est_adresse_application(uri) || !appel) {
    envoyer_reponse(attente, ResultatCommande::erreur(APPEL_REFUSE));
    return TRUE;
  }

  const std::thread::id principal = etat->fil_principal;
  // attente is captured as a raw pointer and deleted by envoyer_reponse, so this callback must be
  // called exactly once.
  Repondre repondre = [attente, principal](const ResultatCommande& resultat) {
    if (std::this_thread::get_id() == principal) {
      envoyer_reponse(attente, resultat);
      return;
    }
    // An async answer from a pool thread: WebKit is only touched on the main
    // loop. g_idle_add always queues, even once the loop has ended.
    g_idle_add(envoyer_reponse_differee, new ReponseDifferee{attente, resultat});
  };
#ifdef MOLTRA_FUMEE
  if (differer_pour_fumee(*appel, repondre)) return TRUE;
#endif
  // From here repondre owns the reply: traiter_commande calls it before returning or later from
  // the pool.
  traiter_commande(*etat->contexte, appel->nom, appel->arguments, std::move(repondre));
  return TRUE;
}

// Scheme handler for every request to the asset scheme. A path that chemin_actif rejects and a
// path with no embedded file both end as a 404 with the body "Introuvable"; found files get their
// type from type_mime, and HTML also gets the content-security policy header.
void servir_actif(WebKitURISchemeRequest* requete, gpointer donnee) {
  auto* etat = static_cast<EtatFenetre*>(donnee);
  const char* uri = webkit_uri_scheme_request_get_uri(requete);
  const std::optional<std::string> chemin = chemin_actif(uri != nullptr ? uri : "");
  std::optional<std::string> contenu;
  if (chemin) contenu = etat->contexte->app.lire_actif(*chemin);

  const bool trouve = contenu.has_value();
  // The string moves to the heap so GBytes points at its buffer without a copy; the free function
  // deletes it when the last GBytes reference goes, which can be after this function returns since
  // the stream keeps one.
  auto* octets = new std::string(trouve ? std::move(*contenu) : std::string("Introuvable"));
  GBytes* bytes = g_bytes_new_with_free_func(
      octets->data(), octets->size(), [](gpointer p) { delete static_cast<std::string*>(p); },
      octets);
  GInputStream* flux = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* reponse =
      webkit_uri_scheme_response_new(flux, static_cast<gint64>(g_bytes_get_size(bytes)));
  // type_mime sees the decoded path: the bare origin gives "index.html", hence "text/html;
  // charset=utf-8", and the rfind(..., 0) prefix test then adds the policy.
  const std::string type = trouve ? type_mime(*chemin) : "text/plain; charset=utf-8";
  webkit_uri_scheme_response_set_content_type(reponse, type.c_str());
  SoupMessageHeaders* entetes = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(entetes, "Content-Type", type.c_str());
  if (trouve && type.rfind("text/html", 0) == 0)
    soup_message_headers_append(entetes, "Content-Security-Policy",
                                etat->configuration->politique_securite.c_str());
  webkit_uri_scheme_response_set_http_headers(reponse, entetes);
  if (!trouve) webkit_uri_scheme_response_set_status(reponse, 404, "Not Found");
  webkit_uri_scheme_request_finish_with_response(requete, reponse);
  // The request keeps its own references to what it sends; these unrefs release only this
  // function's.
  g_object_unref(reponse);
  g_object_unref(flux);
  g_bytes_unref(bytes);
}

// TRUE means the decision was taken here; FALSE leaves it to WebKit's default handling.
gboolean sur_decision(WebKitWebView*, WebKitPolicyDecision* decision,
                      WebKitPolicyDecisionType genre, gpointer) {
  switch (genre) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
      auto* action = webkit_navigation_policy_decision_get_navigation_action(
          WEBKIT_NAVIGATION_POLICY_DECISION(decision));
      const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
      // Sub-frames and the main frame pass this test alike; about:, blob: and data: are kept out
      // of the main frame by the response case below.
      if (uri != nullptr && est_navigation_interne(uri))
        webkit_policy_decision_use(decision);
      else
        webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION: {
      // No second window: web links go to the system's browser.
      auto* action = webkit_navigation_policy_decision_get_navigation_action(
          WEBKIT_NAVIGATION_POLICY_DECISION(decision));
      const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
      // Only http and https links reach xdg-open, as a detached process; other schemes are
      // dropped, and the new window is refused either way.
      if (uri != nullptr && est_lien_web(uri))
        platform::lancer_programme_detache({"xdg-open", uri});
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE: {
      // The main frame shows the application and nothing else.
      auto* reponse = WEBKIT_RESPONSE_POLICY_DECISION(decision);
      // Responses for sub-frames and sub-resources are left to WebKit.
      if (!webkit_response_policy_decision_is_main_frame_main_resource(reponse)) return FALSE;
      const char* uri =
          webkit_uri_request_get_uri(webkit_response_policy_decision_get_request(reponse));
      if (uri != nullptr && est_adresse_application(uri)) return FALSE;
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
  }
  return FALSE;
}

// Website data and cache go under the local data folder, then IDENTIFIANT_BUNDLE, then "webview",
// so storage such as localStorage and IndexedDB persists between runs.
std::filesystem::path dossier_webview() {
  std::filesystem::path base;
  if (auto dossier = platform::dossier_donnees_locales())
    base = *dossier;
  else
    base = g_get_user_data_dir();  // GLib falls back to the password database's home
  return base / IDENTIFIANT_BUNDLE / "webview";
}

// Developer extras are on only in builds without NDEBUG.
WebKitSettings* creer_reglages() {
  WebKitSettings* reglages = webkit_settings_new();
  webkit_settings_set_enable_javascript(reglages, TRUE);
#ifdef NDEBUG
  webkit_settings_set_enable_developer_extras(reglages, FALSE);
#else
  webkit_settings_set_enable_developer_extras(reglages, TRUE);
#endif
  // WebKitGTK binds no zoom keys itself; keep page zoom fixed at 100 %.
  webkit_settings_set_zoom_text_only(reglages, FALSE);
  return reglages;
}

#ifdef MOLTRA_FUMEE
// Start-up smoke test only (the moltra-fumee target): once the page has
// loaded, call two commands through the real bridge, print what came back
// with the page's title and address as one JSON line, then wait for stdin to
// close before ending, so that the caller can inspect the window meanwhile.
constexpr const char* SCRIPT_FUMEE = R"JS(
window.addEventListener("load", function () {
  var violations = [];
  document.addEventListener("securitypolicyviolation", function (e) {
    violations.push(e.violatedDirective + " " + e.blockedURI);
  });
  var essayer = function (nom, args) {
    return window.__MOLTRA__.core.invoke(nom, args).then(
      function (v) { return { ok: true, valeur: v }; },
      function (e) { return { ok: false, erreur: e, type: typeof e }; });
  };
  var chercher = function (url) {
    return Promise.race([
      fetch(url).then(function (r) { return r.text(); }, function () { return "refuse"; }),
      new Promise(function (resolve) { setTimeout(function () { resolve("delai"); }, 3000); })]);
  };
  var dejaStocke = localStorage.getItem("moltra-fumee");
  localStorage.setItem("moltra-fumee", "1");
  var base = new Promise(function (resolve) {
    try {
      var r = indexedDB.open("moltra-fumee", 1);
      r.onupgradeneeded = function () { r.result.createObjectStore("t"); };
      r.onsuccess = function () { r.result.close(); resolve(true); };
      r.onerror = function () { resolve(String(r.error)); };
    } catch (e) { resolve(String(e)); }
  });
  // A message without the top-frame script's secret, as another frame would send.
  var sansSecret = window.webkit.messageHandlers.moltra.postMessage({ nom: "arreter_serveur_wifi", args: null });
  // A frame of another origin trying the channel directly.
  var cadre = new Promise(function (resolve) {
    window.addEventListener("message", function (e) { resolve(e.data); });
    var f = document.createElement("iframe");
    f.src = "data:text/html," + encodeURIComponent("<script>" +
      "var h = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.moltra;" +
      "if (!h) parent.postMessage('absent', '*'); else h.postMessage({ nom: 'arreter_serveur_wifi', args: null })" +
      ".then(function (r) { parent.postMessage(JSON.stringify(r), '*'); }," +
      " function (e) { parent.postMessage('rejet ' + e, '*'); });<\/script>");
    document.body.appendChild(f);
    setTimeout(function () { resolve("delai"); }, 3000);
  });
  // The interface's own script has run once it has put something in #root.
  var rendu = new Promise(function (resolve) {
    var debut = Date.now();
    (function attendre() {
      var racine = document.getElementById("root");
      if (racine && racine.childElementCount > 0) resolve(true);
      else if (Date.now() - debut > 8000) resolve(false);
      else setTimeout(attendre, 50);
    })();
  });
  // What the scheme handler answers, as the page's own fetch sees it.
  var entetes = Promise.all([fetch("/index.html"), fetch("/absent.txt")]).then(function (r) {
    return { csp: r[0].headers.get("Content-Security-Policy"),
             type: r[0].headers.get("Content-Type"), absent: r[1].status };
  }, function (e) { return String(e); });
  Promise.all([essayer("arreter_serveur_wifi"), essayer("inconnue", { x: 1 }),
               essayer("arreter_serveur_wifi", { port: "47820", extra: true }), base,
               chercher("https://192.0.2.1/"), chercher("http://127.0.0.1:__PORT__/fumee"),
               sansSecret, cadre, rendu, entetes])
    .then(function (r) {
      window.webkit.messageHandlers.fumee.postMessage(JSON.stringify({
        arreter: r[0], inconnue: r[1], arreter_extra: r[2], indexeddb: r[3],
        localstorage_avant: dejaStocke, hors_liste: r[4], boucle_locale: r[5],
        violations: violations, sans_secret: r[6], cadre_etranger: r[7],
        titre: document.title, url: location.href, racine_remplie: r[8], entetes: r[9],
        scripts: Array.prototype.map.call(document.querySelectorAll("script[src]"),
                                          function (e) { return e.getAttribute("src"); }),
        feuilles: Array.prototype.map.call(document.styleSheets, function (f) { return f.href; }),
        internes: typeof window.__MOLTRA_INTERNALS__.invoke,
        meme_fonction: window.__MOLTRA_INTERNALS__.invoke === window.__MOLTRA__.core.invoke,
        largeur: window.innerWidth, hauteur: window.innerHeight }));
    });
});
)JS";

struct Fumee {
  GtkWidget* fenetre;
  GtkWidget* vue;
};

// Prints "survie" to show the process lived on after the view went with an answer pending, then
// destroys the window, which ends gtk_main.
gboolean finir_fumee(gpointer donnee) {
  std::printf("survie\n");
  std::fflush(stdout);
  gtk_widget_destroy(static_cast<Fumee*>(donnee)->fenetre);
  return G_SOURCE_REMOVE;
}

// Destroys only the view; the 1500 ms timer outlasts the 500 ms delayed answer, so that answer
// arrives after the view is gone.
gboolean detruire_vue_fumee(gpointer donnee) {
  auto* fumee = static_cast<Fumee*>(donnee);
  gtk_widget_destroy(fumee->vue);
  g_timeout_add(1500, finir_fumee, fumee);
  return G_SOURCE_REMOVE;
}

gboolean sur_rapport_fumee(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply*,
                           gpointer donnee) {
  char* texte = jsc_value_to_string(message);
  if (texte != nullptr && std::string_view(texte) == "detruire") {
    // The view goes while "fumee_differee" is still pending.
    g_idle_add(detruire_vue_fumee, donnee);
  } else {
    std::printf("%s\n", texte != nullptr ? texte : "null");
    std::fflush(stdout);
  }
  g_free(texte);
  // FALSE: the report needs no reply.
  return FALSE;
}

// stdin: "detruire" destroys the view during a pending answer, then the
// window; end of input closes the window.
gboolean sur_entree_fumee(GIOChannel* canal, GIOCondition, gpointer donnee) {
  auto* fumee = static_cast<Fumee*>(donnee);
  gchar* ligne = nullptr;
  gsize taille = 0;
  // One line is read per wake-up of the watch.
  const GIOStatus statut = g_io_channel_read_line(canal, &ligne, &taille, nullptr, nullptr);
  const bool detruire = ligne != nullptr && std::string_view(ligne).starts_with("detruire");
  g_free(ligne);
  if (detruire) {
    webkit_web_view_evaluate_javascript(
        WEBKIT_WEB_VIEW(fumee->vue),
        "window.__MOLTRA__.core.invoke('fumee_differee').then(function () {}, function () {});"
        "window.webkit.messageHandlers.fumee.postMessage('detruire');",
        -1, nullptr, nullptr, nullptr, nullptr, nullptr);
    // Removing the watch ignores later input; the window then closes through finir_fumee.
    return G_SOURCE_REMOVE;
  }
  // NORMAL or AGAIN keeps watching; end of input or an error closes the window.
  if (statut == G_IO_STATUS_NORMAL || statut == G_IO_STATUS_AGAIN) return G_SOURCE_CONTINUE;
  gtk_widget_destroy(fumee->fenetre);
  return G_SOURCE_REMOVE;
}

void installer_fumee(GtkWidget* fenetre, GtkWidget* vue) {
  // Fumee is never freed: the watch and timers that use it may run until the loop ends.
  auto* fumee = new Fumee{fenetre, vue};
  WebKitUserContentManager* contenus =
      webkit_web_view_get_user_content_manager(WEBKIT_WEB_VIEW(vue));
  g_signal_connect(contenus, "script-message-with-reply-received::fumee",
                   G_CALLBACK(sur_rapport_fumee), fumee);
  webkit_user_content_manager_register_script_message_handler_with_reply(contenus, "fumee",
                                                                         nullptr);
  // The test serves a page on this loopback port, which connect-src allows.
  std::string source = SCRIPT_FUMEE;
  const char* port = std::getenv("MOLTRA_FUMEE_PORT");
  // Replaces the first "__PORT__", 8 being its length; with no MOLTRA_FUMEE_PORT it falls back to
  // "9".
  source.replace(source.find("__PORT__"), 8, port != nullptr ? port : "9");
  WebKitUserScript* script =
      webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(contenus, script);
  webkit_user_script_unref(script);
  // Descriptor 0 is stdin; the watch holds its own reference to the channel, so dropping ours does
  // not stop it.
  GIOChannel* entree = g_io_channel_unix_new(0);
  g_io_add_watch(entree, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), sur_entree_fumee,
                 fumee);
  g_io_channel_unref(entree);
}
#endif

}  // namespace

// Sets up in order: GTK, the bridge secret, the shared state, the web context with its scheme, the
// content manager with handler and script, the view, then the window. The page loads last and
// gtk_main blocks until the window is destroyed; nullopt means a normal end.
std::optional<std::string> executer_application(const ConfigurationDeclaree& configuration,
                                                Contexte& contexte, int argc, char** argv) {
  if (!gtk_init_check(&argc, &argv))
    return std::string("impossible d'ouvrir l'affichage (GTK n'a pas pu démarrer)");

  // With no secret, start-up ends here with an error, before any window exists.
  std::optional<std::string> jeton = generer_jeton_pont();
  if (!jeton) return std::string("aucune source d'aléa pour protéger le pont de commandes");

  // Lives until the process ends: late async answers may still reach it.
  auto* etat = new EtatFenetre{&configuration, &contexte, std::move(*jeton),
                               std::this_thread::get_id(), nullptr};

  const std::filesystem::path donnees = dossier_webview();
  const std::string dossier_donnees = donnees.string();
  const std::string dossier_cache = (donnees / "cache").string();
  // The context keeps its own reference to the manager, hence the unref right after.
  WebKitWebsiteDataManager* gestionnaire_donnees =
      webkit_website_data_manager_new("base-data-directory", dossier_donnees.c_str(),
                                      "base-cache-directory", dossier_cache.c_str(), nullptr);
  WebKitWebContext* contexte_web =
      webkit_web_context_new_with_website_data_manager(gestionnaire_donnees);
  g_object_unref(gestionnaire_donnees);
  // Before any web view exists, as WebKit requires.
  webkit_web_context_set_sandbox_enabled(contexte_web, TRUE);
  // etat is user data with no destroy notify, matching its process-long lifetime.
  webkit_web_context_register_uri_scheme(contexte_web, SCHEMA_ACTIFS, servir_actif, etat, nullptr);
  WebKitSecurityManager* securite = webkit_web_context_get_security_manager(contexte_web);
  // Registered as secure and CORS-enabled, so pages from the scheme count as a secure context and
  // its resources can be fetched with CORS.
  webkit_security_manager_register_uri_scheme_as_secure(securite, SCHEMA_ACTIFS);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(securite, SCHEMA_ACTIFS);

  WebKitUserContentManager* contenus = webkit_user_content_manager_new();
  // The signal detail must equal the name registered next; messages to any other name never reach
  // sur_message.
  g_signal_connect(contenus,
                   (std::string("script-message-with-reply-received::") + CANAL_PONT).c_str(),
                   G_CALLBACK(sur_message), etat);
  webkit_user_content_manager_register_script_message_handler_with_reply(contenus, CANAL_PONT,
                                                                         nullptr);
  // The script carries the secret and is injected at document start into the top frame only, so
  // sub-frames get no copy of it.
  const std::string source_pont = script_pont(etat->jeton);
  WebKitUserScript* pont =
      webkit_user_script_new(source_pont.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(contenus, pont);
  webkit_user_script_unref(pont);

  WebKitSettings* reglages = creer_reglages();
  GtkWidget* vue =
      GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", contexte_web,
                              "user-content-manager", contenus, "settings", reglages, nullptr));
  // The view holds its own references to the settings and the content manager.
  g_object_unref(reglages);
  g_object_unref(contenus);
  etat->vue = WEBKIT_WEB_VIEW(vue);
  // The weak pointer sets etat->vue to null when the view is finalised, which sur_message checks
  // before reading the URI.
  g_object_add_weak_pointer(G_OBJECT(vue), reinterpret_cast<gpointer*>(&etat->vue));
  g_signal_connect(vue, "decide-policy", G_CALLBACK(sur_decision), nullptr);

  const ConfigurationFenetre& f = configuration.fenetre;
  GtkWidget* fenetre = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(fenetre), f.titre.c_str());
  gtk_window_set_default_size(GTK_WINDOW(fenetre), f.largeur, f.hauteur);
  // Zero-initialised so that only the minimum size, flagged by GDK_HINT_MIN_SIZE, is read.
  GdkGeometry limites{};
  limites.min_width = f.largeur_min;
  limites.min_height = f.hauteur_min;
  gtk_window_set_geometry_hints(GTK_WINDOW(fenetre), nullptr, &limites, GDK_HINT_MIN_SIZE);
  gtk_window_set_resizable(GTK_WINDOW(fenetre), f.redimensionnable ? TRUE : FALSE);
  gtk_window_set_position(GTK_WINDOW(fenetre), f.centree ? GTK_WIN_POS_CENTER : GTK_WIN_POS_NONE);
  gtk_container_add(GTK_CONTAINER(fenetre), vue);
  // Destroying the window quits gtk_main, which lets this function return.
  g_signal_connect(fenetre, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

#ifdef MOLTRA_FUMEE
  installer_fumee(fenetre, vue);
#endif

  // Origin, then "/", then "index.html"; servir_actif maps this back to "index.html".
  const std::string page = configuration.origine_actifs + "/" + f.contenu;
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(vue), page.c_str());
  gtk_widget_show_all(fenetre);
  gtk_widget_grab_focus(vue);
  gtk_main();
  // The web context is released after the loop; etat stays allocated for late answers.
  g_object_unref(contexte_web);
  return std::nullopt;
}

}  // namespace moltra::app
