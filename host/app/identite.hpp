#pragma once
// The host's declared identity and the fixed origin of the embedded interface.
namespace moltra::app {

inline constexpr const char* NOM_PRODUIT = "MOLTRA Crèche Solidaire Pro";
inline constexpr const char* VERSION = "2.2.0";
inline constexpr const char* IDENTIFIANT_BUNDLE = "com.moltra.creche-solidaire";
inline constexpr const char* NOM_PAQUET = "moltra-creche-solidaire";
inline constexpr const char* AUTEURS = "MOLTRA";
inline constexpr const char* DESCRIPTION = "MOLTRA Crèche Solidaire Pro — Application hors ligne Windows";

// Custom scheme serving the embedded interface. Never change it: the origin
// owns the users' IndexedDB and localStorage.
inline constexpr const char* SCHEMA_ACTIFS = "moltra";
inline constexpr const char* ORIGINE_ACTIFS = "moltra://app";

}  // namespace moltra::app
